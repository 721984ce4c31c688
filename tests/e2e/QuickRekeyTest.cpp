// PSK31 Brevio as its own process keys the simulated radio through FT-817
// Corvane, and the operator keys again at once: F1, Escape, F1 a moment
// apart. The second over must go on air with the radio keyed, as the
// simulator's journal shows it five seconds into it: its last PTT frame a
// PTT-on, and the transmitter status polls reading transmitting. And no
// PTT frame goes that the keys did not need: with FT-817 Corvane held up
// (stopped) while they are pressed, PSK31 Brevio's first PTT-on still waits
// in its queue when Escape comes, and is taken back there, so that the
// radio gets the PTT-off and the second PTT-on only, not a PTT-on and a
// PTT-off more.
#include "support/BrevioPtt.h"
#include "support/CorvaneProcess.h"
#include "support/Poll.h"
#include "support/ProbeClient.h"
#include "support/ProgramProcess.h"
#include "support/Simulator.h"
#include "support/TestEnvironment.h"
#include "support/WaveFiles.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/types.h>
#include <tuple>
#include <memory>
#include <string>

namespace {

using testsupport::kPttOff;
using testsupport::kPttOn;
using testsupport::kPttThroughCorvane;
using testsupport::kTxDelay;
using testsupport::Poll;

const QString kProbe = QStringLiteral("brevio-rekey-probe");
const QString kTxPaneShown = QStringLiteral("00000089 00000420 00000000");

class QuickRekey : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim = std::make_unique<testsupport::Simulator>();
        ASSERT_TRUE(sim->isRunning()) << sim->errorText().toStdString();
        corvane = std::make_unique<CorvaneProcess>(QString::fromUtf8(CORVANE_PROGRAM), sim->portPath());
        ASSERT_TRUE(corvane->WaitUntilServing()) << corvane->Diagnostics().toStdString();
        const QString recording = testsupport::dataFolder() + QStringLiteral("/silence.wav");
        ASSERT_TRUE(testsupport::WriteSilence(recording, 2 * 8000));
        brevio = std::make_unique<ProgramProcess>(QString::fromUtf8(BREVIO_PROBED_PROGRAM),
                                                  QStringLiteral("PSK31 Brevio"), QStringLiteral("BREVIO_DATA_DIR"));
        brevio->SetStoredValue(kPttThroughCorvane, 1);
        brevio->SetStoredValue(kTxDelay, 0);
        brevio->SetStoredValue(kTxPaneShown, 1);
        ASSERT_TRUE(brevio->Start({{QStringLiteral("BREVIO_AUTOSTART"), QStringLiteral("1")},
                                   {QStringLiteral("PSKMODEM117_SOUNDCARD_FILE"), recording},
                                   {QStringLiteral("BREVIO_PROBE"), kProbe}},
                                  {QStringLiteral("-nologo")}))
            << brevio->Diagnostics().toStdString();
        ASSERT_TRUE(Poll([&] {
            return !brevio->IsRunning() || probe.Ask(QStringLiteral("channel 1")) == QLatin1String("ok");
        }, 30000)) << brevio->Diagnostics().toStdString();
        ASSERT_TRUE(brevio->IsRunning()) << brevio->Diagnostics().toStdString();
        // Linked: the radio bar shows the dial.
        ASSERT_TRUE(Poll([&] { return sim->frames().count(kPttOn) == 0 && IsLinked(); }, 15000));
    }

    void TearDown() override
    {
        if (brevio && brevio->IsRunning())
            ProgramProcess::RequestClose(QStringLiteral("PSK31-Brevio-QT9XVK-Application"));
        if (brevio)
            brevio->WaitForExit(5000);
    }

    bool IsLinked() { return !probe.Ask(QStringLiteral("state")).contains(QLatin1String("radio=Radio")); }

    // The last PTT frame the radio got, and whether its last transmitter
    // status answer read transmitting.
    QByteArray LastPttFrame() const
    {
        const QList<QByteArray> frames = sim->frames();
        for (auto it = frames.crbegin(); it != frames.crend(); ++it)
            if (*it == kPttOn || *it == kPttOff)
                return *it;
        return {};
    }
    bool RadioTransmitting() const
    {
        const QList<testsupport::Simulator::Exchange> all = sim->exchanges();
        for (auto it = all.crbegin(); it != all.crend(); ++it)
            if (it->frame.size() == 5 && uint8_t(it->frame[4]) == 0xF7 && !it->reply.isEmpty())
                return uint8_t(it->reply[0]) != 0xFF;
        return false;
    }

    // The PTT frames the radio got from the frame at index from on.
    QList<QByteArray> PttFrames(qsizetype from) const
    {
        QList<QByteArray> ptt;
        for (const QByteArray& f : sim->frames().mid(from))
            if (f == kPttOn || f == kPttOff)
                ptt << f.toHex();
        return ptt;
    }

    // F1, Escape, F1 gapMs apart; then five seconds into the second over.
    // bHeld: FT-817 Corvane is stopped from before the first F1, with a
    // request of PSK31 Brevio's waiting for its answer, until after the
    // second.
    void RekeyAfter(int gapMs, bool bHeld)
    {
        SCOPED_TRACE(gapMs);
        ASSERT_EQ(probe.Ask(QStringLiteral("focus tx")).toStdString(), "CTxTextWindow");
        ASSERT_EQ(probe.Ask(QStringLiteral("type cq cq cq de test test test pse k cq cq cq de test test test pse k")),
                  QStringLiteral("ok"));
        const qsizetype ons = sim->frames().count(kPttOn);
        const qsizetype from = sim->frames().size();
        if (bHeld) {
            ASSERT_EQ(::kill(pid_t(corvane->Pid()), SIGSTOP), 0);
            // Waiting for half a second on end: an answer FT-817 Corvane wrote
            // just before it stopped has been read by then, and would free
            // the link for the first PTT-on after F1 (a busy machine).
            QElapsedTimer waiting;
            ASSERT_TRUE(Poll([&] {
                if (ProbeClient::Field(probe.Ask(QStringLiteral("state")), QStringLiteral("awaiting")) !=
                    QLatin1String("1")) {
                    waiting.invalidate();
                    return false;
                }
                if (!waiting.isValid())
                    waiting.start();
                return waiting.elapsed() >= 500;
            }, 8000)) << probe.Ask(QStringLiteral("state")).toStdString();
        }
        ASSERT_EQ(probe.Ask(QStringLiteral("key F1")), QStringLiteral("ok"));
        QThread::msleep(gapMs);
        ASSERT_EQ(probe.Ask(QStringLiteral("key Escape")), QStringLiteral("ok"));
        QThread::msleep(gapMs);
        ASSERT_EQ(probe.Ask(QStringLiteral("key F1")), QStringLiteral("ok"));
        if (bHeld) {
            // Nothing reached the radio meanwhile.
            EXPECT_TRUE(PttFrames(from).isEmpty());
            ASSERT_EQ(::kill(pid_t(corvane->Pid()), SIGCONT), 0);
        }
        // The second over is under way...
        ASSERT_TRUE(Poll([&] { return sim->frames().count(kPttOn) > ons &&
                                      probe.Ask(QStringLiteral("state")).startsWith(QLatin1String("tx=1 ")); },
                         5000));
        // ... and five seconds into it the radio is still keyed for it.
        QThread::msleep(5000);
        EXPECT_TRUE(probe.Ask(QStringLiteral("state")).startsWith(QLatin1String("tx=1 ")))
            << probe.Ask(QStringLiteral("state")).toStdString();
        EXPECT_EQ(LastPttFrame().toHex().toStdString(), kPttOn.toHex().toStdString());
        EXPECT_TRUE(Poll([&] { return RadioTransmitting(); }, 1000)) << "the status polls read receive";
        // Held up, the first PTT-on never left PSK31 Brevio: the PTT-off
        // (FT-817 Corvane sends it whatever it knows of the radio), then the
        // second over's PTT-on. Serving, the first PTT-on may have gone
        // before Escape, or been taken back.
        const QList<QByteArray> taken = {kPttOff.toHex(), kPttOn.toHex()};
        const QList<QByteArray> sent = {kPttOn.toHex(), kPttOff.toHex(), kPttOn.toHex()};
        const QList<QByteArray> ptt = PttFrames(from);
        if (bHeld)
            EXPECT_EQ(ptt, taken) << ptt.join(' ').toStdString();
        else
            EXPECT_TRUE(ptt == taken || ptt == sent) << ptt.join(' ').toStdString();
        // Escape ends it in receive.
        const qsizetype offs = sim->frames().count(kPttOff);
        ASSERT_EQ(probe.Ask(QStringLiteral("key Escape")), QStringLiteral("ok"));
        EXPECT_TRUE(Poll([&] { return sim->frames().count(kPttOff) > offs && !RadioTransmitting(); }, 5000));
        EXPECT_EQ(LastPttFrame().toHex().toStdString(), kPttOff.toHex().toStdString());
        EXPECT_TRUE(Poll([&] { return probe.Ask(QStringLiteral("state")).startsWith(QLatin1String("tx=0 over=0")); },
                         5000));
    }

    std::unique_ptr<testsupport::Simulator> sim;
    std::unique_ptr<CorvaneProcess> corvane;
    std::unique_ptr<ProgramProcess> brevio;
    ProbeClient probe{kProbe};
};

} // namespace

// One gap per case: each starts both programs anew, and stays within the
// time a case may take.
class QuickRekeyAt : public QuickRekey, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(QuickRekeyAt, F1EscapeF1EndsKeyed)
{
    RekeyAfter(std::get<0>(GetParam()), std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Gaps, QuickRekeyAt, ::testing::Combine(::testing::Values(50, 100, 200, 500), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
                             return std::to_string(std::get<0>(info.param)) + "Ms" +
                                    (std::get<1>(info.param) ? "CorvaneHeld" : "");
                         });
