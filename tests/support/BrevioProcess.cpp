/*
 * Starts PSK31 Brevio with its probe as a process of its own, then waits on it through that probe.
 * The constructor writes a silent recording and the stored values into the program's folder before
 * Start, so they are there when the program starts. The probe name goes both to the client kept in
 * m_probe and to the program's environment, which is how the two reach each other. WaitUntilUp and
 * Transmit both poll the probe every 50 ms until their deadline.
 */
#include "support/BrevioProcess.h"

#include "support/BrevioPtt.h"
#include "support/TestEnvironment.h"
#include "support/WaveFiles.h"

#include <QElapsedTimer>
#include <QThread>

namespace {
// Channel 1's transmit pane (control 1056 of form 137) open, as the operator left it.
const QString kTxPaneShown = QStringLiteral("00000089 00000420 00000000");
} // namespace

BrevioProcess::BrevioProcess(const QString& program, const QString& probeName, const QMap<QString, QVariant>& settings)
    : ProgramProcess(program, QStringLiteral("PSK31 Brevio"), QStringLiteral("BREVIO_DATA_DIR")), m_probe(probeName)
{
    const QString recording = Folder() + QStringLiteral("/silence.wav");
    // Written before Start, because the environment below names this file as the sound card file.
    testsupport::WriteSilence(recording, 2 * 8000);
    SetStoredValue(testsupport::kPttThroughCorvane, 1);
    SetStoredValue(testsupport::kTxDelay, 0);
    // The caller's settings are stored after these, so one with the same key is written last.
    SetStoredValue(kTxPaneShown, 1);
    for (auto it = settings.begin(); it != settings.end(); ++it)
        SetStoredValue(it.key(), it.value());
    Start({{QStringLiteral("BREVIO_AUTOSTART"), QStringLiteral("1")},
           {QStringLiteral("PSKMODEM117_SOUNDCARD_FILE"), recording},
           {QStringLiteral("BREVIO_PROBE"), probeName}},
          {QStringLiteral("-nologo")});
}

bool BrevioProcess::WaitUntilUp(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        // A program that has ended fails at once instead of waiting out the timeout.
        if (!IsRunning())
            return false;
        // Any other answer, including none while the probe is not yet listening, means another try
        // after 50 ms.
        if (m_probe.Ask(QStringLiteral("channel 1")) == QLatin1String("ok"))
            return true;
        QThread::msleep(50);
    }
    return false;
}

QString BrevioProcess::State(const QString& field)
{
    return ProbeClient::Field(m_probe.Ask(QStringLiteral("state")), field);
}

bool BrevioProcess::Transmit(const QString& text, int timeoutMs)
{
    // The chain stops at the first answer that differs, so F1 is pressed only once the text went
    // into the transmit pane.
    if (m_probe.Ask(QStringLiteral("focus tx")) != QLatin1String("CTxTextWindow") ||
        m_probe.Ask(QStringLiteral("type ") + text) != QLatin1String("ok") ||
        m_probe.Ask(QStringLiteral("key F1")) != QLatin1String("ok"))
        return false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        // F1 need not key at once, so the state's tx field is polled until it reads 1.
        if (State(QStringLiteral("tx")) == QLatin1String("1"))
            return true;
        QThread::msleep(50);
    }
    return false;
}
