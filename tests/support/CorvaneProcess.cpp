/*
 * Starts FT-817 Corvane as a process of its own that connects to a given radio port without a
 * human, and talks to it by local message. The constructor stores the start-up port and speed and
 * sets m_bAuto to 0. It then adds the caller's stored values and starts the program with the radio
 * port in CORVANE_EXTRA_PORTS and CORVANE_AUTOCONNECT set. The variables and arguments are kept
 * for Restart. WaitUntilServing polls Send until it gets a nonzero answer.
 */
#include "support/CorvaneProcess.h"

#include "platform/LocalMessaging.h"
#include "support/LinkRequest.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QThread>

CorvaneProcess::CorvaneProcess(const QString& program, const QString& radioPort,
                               const QMap<QString, QString>& environment, const QMap<QString, QVariant>& stored,
                               const QStringList& arguments)
    : ProgramProcess(program, QStringLiteral("FT-817 Corvane"), QStringLiteral("CORVANE_DATA_DIR"))
{
    // Where the radio answered last time; one try there, no search.
    SetStoredValue(QStringLiteral("Startup port"), radioPort);
    SetStoredValue(QStringLiteral("Startup speed"), QStringLiteral("38400"));
    SetStoredValue(QStringLiteral("CStartup::m_bAuto"), 0);
    for (auto it = stored.begin(); it != stored.end(); ++it)
        SetStoredValue(it.key(), it.value());
    QMap<QString, QString> variables = environment;
    variables.insert(QStringLiteral("CORVANE_EXTRA_PORTS"), radioPort);
    variables.insert(QStringLiteral("CORVANE_AUTOCONNECT"), QStringLiteral("1"));
    // Kept so that Restart can start the program again with the same variables and arguments.
    m_variables = variables;
    m_arguments = arguments;
    Start(variables, arguments);
}

std::optional<uint32_t> CorvaneProcess::Send(uint32_t command, int32_t argument, int timeoutMs)
{
    return platform::LocalClient::sendTo(QString::fromLatin1(kIdentifier), testsupport::kRemoteCommand, command, argument, timeoutMs);
}

bool CorvaneProcess::WaitUntilServing(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (!IsRunning())
            return false;
        const std::optional<uint32_t> frequency = Send(2, 0, 1000);
        // No answer and an answer of zero both mean it is not serving yet.
        if (frequency && *frequency != 0)
            return true;
        QThread::msleep(50);
    }
    return false;
}
