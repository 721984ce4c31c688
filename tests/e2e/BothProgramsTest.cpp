// The two programs together on the simulated radio: FT-817 Corvane runs as its
// own process on the FT-817 simulator; PSK31 Brevio's main frame runs here on
// the real engine (wave files in place of a sound card) and reaches Corvane
// over the programs' local socket, as on an operator's desktop. What counts is
// what arrives on the radio's CAT line (the simulator's journal) and what
// Brevio shows of the radio.
#include "support/BrevioPtt.h"
#include "support/CorvaneProcess.h"
#include "support/ProbeClient.h"

#include "platform/Program.h"
#include "brevio/core/DspLibrary.h"
#include "brevio/core/FormRx.h"
#include "brevio/core/LogView.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31App.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/RadioToolBar.h"
#include "brevio/core/TxTextWindow.h"
#include "support/BrevioProgram.h"
#include "support/ScriptedPrompter.h"
#include "support/Simulator.h"
#include "support/TestEnvironment.h"
#include "support/WaveFiles.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStatusBar>
#include <QStringList>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <utility>

namespace {

constexpr int kRadioFrequency = 14070000;  // the simulator's VFO at start
constexpr int kSMeter = 7;
constexpr int kAlc = 12;                   // bit 31 of the status word set while keyed

// Lets both programs work (this one's timers and engine messages) until the
// condition holds or the time is up.
bool WaitFor(const std::function<bool()>& condition, int ms = testsupport::longestWaitMs())
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

QByteArray Frame(const char* hex)
{
    return QByteArray::fromHex(hex);
}

int CountFrames(const testsupport::Simulator& sim, const QByteArray& frame)
{
    return int(sim.frames().count(frame));
}

class BothPrograms : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::Simulator::Options o;
        o.sMeter = kSMeter;
        o.extraArguments << QStringLiteral("--alc") << QString::number(kAlc);
        // AGC Slow in the radio's menu byte (bits 0-1; bit 6 set: unlocked).
        o.pokes << QStringLiteral("0057=C2");
        o.faults << RadioFaults();
        o.pokes << RadioPokes();
        m_sim = std::make_unique<testsupport::Simulator>(o);
        ASSERT_TRUE(m_sim->isRunning()) << m_sim->errorText().toStdString();

        if (CorvaneProbe().isEmpty())
            m_corvane = std::make_unique<CorvaneProcess>(QString::fromUtf8(CORVANE_PROGRAM), m_sim->portPath());
        else
            m_corvane = std::make_unique<CorvaneProcess>(
                QString::fromUtf8(CORVANE_PROBED_PROGRAM), m_sim->portPath(),
                QMap<QString, QString>{{QStringLiteral("CORVANE_PROBE"), CorvaneProbe()}});
        ASSERT_TRUE(m_corvane->WaitUntilServing()) << m_corvane->Diagnostics().toStdString();
        // It started from the settings the test gave it.
        EXPECT_TRUE(m_corvane->StoredValue(QStringLiteral("Startup Flag")).isValid());
        EXPECT_EQ(m_corvane->StoredValue(QStringLiteral("Startup port")).toString(), m_sim->portPath());

        StartBrevio();
    }

    void TearDown() override
    {
        StopBrevio();
        m_corvane.reset();
        m_sim.reset();
    }

    // Brevio as configured by its operator: PTT through FT-817 Corvane, a
    // silent recording in, the transmitted signal out to a file.
    void StartBrevio()
    {
        qputenv("PSKMODEM117_FILE_SPEED", "1");  // real time: a transmission lasts as on air
        platform::setProgram(platform::brevioIdentity());
        const QString dir = testsupport::dataFolder();
        ASSERT_TRUE(testsupport::WriteSilence(dir + QStringLiteral("/silence.wav"), 30 * 8000));
        CPSK31Settings& s = CurrentSettings();
        s.SetDefaults();
        s.m_bPTTFT817 = 1;
        testsupport::UseWaveFiles(s, dir + QStringLiteral("/silence.wav"), dir + QStringLiteral("/transmitted.wav"));
        s.Save();
        PreviousSettings() = s;

        ASSERT_TRUE(testsupport::StartBrevioProgram(DSP_LIBRARY_REAL));
        m_frame = TheApp().GetMainFrame();
        ASSERT_NE(m_frame, nullptr);
        m_bar = m_frame->GetRadioBar();
        ASSERT_NE(m_bar, nullptr);
        m_brevioStarted = true;
        // Wave-file input is never remembered: switched on as in the options.
        CurrentSettings().m_bInputEnable = 1;
        SaveAndBroadcastSettings();
        ASSERT_TRUE(BrevioLog().contains(QStringLiteral("Mode .........: 0F"))) << BrevioLog().toStdString();
        ASSERT_TRUE(BrevioLog().contains(QStringLiteral("Starting .....: OK"))) << BrevioLog().toStdString();
    }

    void StopBrevio()
    {
        if (!m_brevioStarted)
            return;
        m_brevioStarted = false;
        m_frame->close();
        testsupport::EndBrevioProgram();
        platform::setProgram(platform::corvaneIdentity());
        CurrentSettings().SetDefaults();
        PreviousSettings().SetDefaults();
        m_frame = nullptr;
        m_bar = nullptr;
    }

    QString BrevioLog() const
    {
        return TheApp().GetLogView() ? TheApp().GetLogView()->toPlainText() : QString();
    }

    bool RadioSaw(const QByteArray& frame, int ms = testsupport::longestWaitMs()) const
    {
        return WaitFor([&] { return CountFrames(*m_sim, frame) > 0; }, ms);
    }

    // Brevio's requests are answered later, as events: linked once its
    // probe found FT-817 Corvane.
    bool Linked() const
    {
        return WaitFor([&] { return m_frame->IsRadioLinked(); });
    }

    // The probe asked last has its answer.
    bool Probed() const
    {
        return WaitFor([&] { return !m_frame->IsProbingRadioProgram(); });
    }

    bool LogSays(const QString& line, int ms = testsupport::longestWaitMs()) const
    {
        return WaitFor([&] { return BrevioLog().contains(line); }, ms);
    }

    virtual QStringList RadioFaults() const { return {}; }
    // EEPROM bytes of the radio before it serves ("ADDR=HEX").
    virtual QStringList RadioPokes() const { return {}; }
    // FT-817 Corvane with its probe, listening under this name ("": without).
    virtual QString CorvaneProbe() const { return {}; }

    std::unique_ptr<testsupport::Simulator> m_sim;
    std::unique_ptr<CorvaneProcess> m_corvane;
    CMainFrame* m_frame = nullptr;
    CRadioToolBar* m_bar = nullptr;
    bool m_brevioStarted = false;
};

TEST_F(BothPrograms, KeyingInBrevioKeysTheRadioThroughCorvane)
{
    ASSERT_TRUE(Linked());
    EXPECT_EQ(m_frame->GetRadioProgram(), 1);
    const QByteArray pttOn = Frame("0000000008");
    const QByteArray pttOff = Frame("0000000088");
    EXPECT_EQ(CountFrames(*m_sim, pttOn), 0);

    CFormRx* channel1 = m_frame->GetChannelWindow(0);
    ASSERT_NE(channel1, nullptr);
    CTxTextWindow* tx = channel1->GetTxWindow();
    tx->setPlainText(QStringLiteral("CQ CQ"));
    channel1->SetAutoStop(true);
    fnSetTXFrequency(1200);
    m_frame->SetTxChannel(0);
    tx->SendNext();
    m_frame->StartTransmit(true);
    EXPECT_TRUE(LogSays(QStringLiteral("Switching radio to Tx"))) << BrevioLog().toStdString();
    // Corvane keyed the radio before it answered.
    EXPECT_EQ(CountFrames(*m_sim, pttOn), 1);
    EXPECT_EQ(CountFrames(*m_sim, pttOff), 0);

    // While on the air Brevio's radio bar shows the transmit meters Corvane
    // reads from the radio: ALC 12 in bits 28-31 of the status word.
    int meter = -1;
    ASSERT_TRUE(WaitFor([&] {
        if (m_frame->IsTransmitting() && m_bar->IsMeterTransmit())
            meter = m_bar->GetMeterValue();
        return meter >= 0 && (meter & 0x0F) == kAlc;
    })) << "last transmit meter " << meter << "\n" << BrevioLog().toStdString();
    EXPECT_GT(meter >> 4, 0) << "PWR reading";

    // The text is sent; the transmitter stops and the radio is unkeyed.
    ASSERT_TRUE(WaitFor([&] { return BrevioLog().contains(QStringLiteral("Switching radio to Rx")); }, 20000))
        << BrevioLog().toStdString();
    EXPECT_FALSE(tx->HasUnsent());
    ASSERT_TRUE(RadioSaw(pttOff));
    const QList<QByteArray> frames = m_sim->frames();
    EXPECT_EQ(frames.count(pttOn), 1);
    EXPECT_EQ(frames.count(pttOff), 1);
    EXPECT_LT(frames.indexOf(pttOn), frames.indexOf(pttOff));

    // Back in receive: the S-meter again.
    EXPECT_TRUE(WaitFor([&] { return !m_bar->IsMeterTransmit() && m_bar->GetMeterValue() == kSMeter; }));
    EXPECT_TRUE(m_frame->IsRadioLinked());
}

TEST_F(BothPrograms, BrevioReadsTheRadioStatusAndTunesItThroughCorvane)
{
    ASSERT_TRUE(Linked());
    QComboBox* agc = m_bar->GetAgcCombo();
    ASSERT_NE(agc, nullptr);

    // The 200 ms poll: the radio's frequency, S-meter and AGC, and its
    // preamplifier (Corvane reports IPO, the preamplifier switched off).
    ASSERT_TRUE(WaitFor([&] {
        return m_bar->GetFrequency() == kRadioFrequency && m_bar->GetMeterValue() == kSMeter &&
               agc->currentData().toInt() == 2;
    })) << m_bar->GetFrequency() << " S" << m_bar->GetMeterValue() << " AGC " << agc->currentData().toInt();
    EXPECT_EQ(m_bar->GetFrequencyText(), QStringLiteral("14.070.000"));
    EXPECT_FALSE(m_bar->IsMeterTransmit());
    EXPECT_TRUE(m_frame->IsRadioPreamp());
    EXPECT_FALSE(m_frame->IsRadioAtt());
    EXPECT_FALSE(m_frame->IsRadioDig());
    EXPECT_TRUE(agc->isEnabled());

    // Frequency Up and Down: 200 Hz steps, set on the radio and read back.
    m_frame->OnCommand(32813);
    EXPECT_TRUE(RadioSaw(Frame("0140702001")));
    EXPECT_TRUE(WaitFor([&] { return m_bar->GetFrequency() == kRadioFrequency + 200; })) << m_bar->GetFrequency();
    m_frame->OnCommand(32814);
    EXPECT_TRUE(WaitFor([&] { return m_bar->GetFrequency() == kRadioFrequency; })) << m_bar->GetFrequency();
    EXPECT_EQ(CountFrames(*m_sim, Frame("0140700001")), 1);

    // A frequency from Brevio (a favourite): 10 Hz units on the radio; the
    // reply is the frequency of Corvane's last poll, the next poll shows the new one.
    m_frame->RadioCommand(10, 7035005);
    EXPECT_TRUE(RadioSaw(Frame("0070350001")));
    EXPECT_TRUE(WaitFor([&] { return m_bar->GetFrequency() == 7035000; })) << m_bar->GetFrequency();

    // The switches: DIG mode, attenuator, preamplifier off, AGC Fast.
    m_frame->OnCommand(130);
    EXPECT_TRUE(RadioSaw(Frame("0A00000007")));
    EXPECT_TRUE(WaitFor([&] { return m_frame->IsRadioDig(); }));
    EXPECT_FALSE(m_frame->IsCommandEnabled(130));

    m_frame->OnCommand(113);
    EXPECT_TRUE(WaitFor([&] { return m_frame->IsRadioAtt(); }));
    m_frame->OnCommand(114);
    EXPECT_TRUE(WaitFor([&] { return !m_frame->IsRadioPreamp(); }));

    agc->setCurrentIndex(agc->findData(1));
    emit agc->activated(agc->currentIndex());
    EXPECT_TRUE(WaitFor([&] { return (m_sim->eepromByte(0x57) & 0x03) == 1; })) << int(m_sim->eepromByte(0x57));
    agc->setCurrentIndex(agc->findData(3));  // shown until the poll says otherwise
    EXPECT_TRUE(WaitFor([&] { return agc->currentData().toInt() == 1; }));
    EXPECT_TRUE(m_frame->IsRadioLinked());
}

// Favourite Up and Down with both programs idle and the radio quick: FT-817
// Corvane answers a frequency set with the frequency of its last poll, from
// before the change; the radio is tuned (the journal), the polls show it,
// and nothing says that it was not.
TEST_F(BothPrograms, AFavouriteCarriedOutIsNeverToldAsNotTuned)
{
    ASSERT_TRUE(Linked());
    ASSERT_TRUE(WaitFor([&] { return m_bar->GetFrequency() == kRadioFrequency; })) << m_bar->GetFrequency();
    QStringList said;
    QObject::connect(m_frame->statusBar(), &QStatusBar::messageChanged,
                     [&said](const QString& text) { said << text; });
    const struct {
        int command;
        const char* frame;
        int hz;
    } steps[] = {
        {32817, "0140701501", 14070150},  // Up from 14.070.000
        {32817, "0181001501", 18100150},  // Up again
        {32818, "0140701501", 14070150},  // Down
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.hz);
        const int before = CountFrames(*m_sim, Frame(step.frame));
        m_frame->OnCommand(step.command);
        EXPECT_TRUE(WaitFor([&] { return CountFrames(*m_sim, Frame(step.frame)) == before + 1; }))
            << m_corvane->Diagnostics().toStdString();
        // Settled by the poll that shows it: only a set not shown by then
        // is told as not tuned.
        EXPECT_TRUE(WaitFor([&] { return m_bar->GetFrequency() == step.hz && !m_frame->IsTuningUnconfirmed(); }))
            << m_bar->GetFrequency();
        for (const QString& text : std::as_const(said))
            EXPECT_FALSE(text.startsWith(QStringLiteral("The radio was not tuned"))) << text.toStdString();
    }
    EXPECT_TRUE(m_frame->IsRadioLinked());
}

TEST_F(BothPrograms, CorvaneAnswersZeroWhileItCloses)
{
    ASSERT_TRUE(Linked());
    // Corvane asks whether to power the radio down before it closes; while
    // that question is open it still answers, with 0.
    ASSERT_TRUE(m_corvane->RequestClose());
    QElapsedTimer clock;
    clock.start();
    std::optional<uint32_t> answer;
    while (clock.elapsed() < 10000) {
        answer = CorvaneProcess::Send(2, 0);
        if (answer && *answer == 0)
            break;
        QThread::msleep(20);
    }
    ASSERT_TRUE(answer.has_value()) << m_corvane->Diagnostics().toStdString();
    ASSERT_EQ(*answer, 0u);
    EXPECT_TRUE(m_corvane->IsRunning());
    EXPECT_EQ(CorvaneProcess::Send(9, 0), std::optional<uint32_t>(0));

    // Keying now reaches Corvane, which does nothing; Brevio drops the link.
    m_frame->PttOn();
    EXPECT_TRUE(WaitFor([&] { return !m_frame->IsRadioLinked(); }));
    EXPECT_EQ(m_bar->GetFrequencyText(), QStringLiteral("Radio"));
    EXPECT_FALSE(m_bar->GetAgcCombo()->isEnabled());
    EXPECT_FALSE(m_frame->IsCommandEnabled(32813));
    // Its probe finds the program but no link.
    m_frame->ProbeRadioProgram();
    EXPECT_TRUE(Probed());
    EXPECT_FALSE(m_frame->IsRadioLinked());
    EXPECT_EQ(CountFrames(*m_sim, Frame("0000000008")), 0);
}

TEST_F(BothPrograms, ClosingCorvaneUnkeysTheRadioItKeyedForBrevio)
{
    ASSERT_TRUE(Linked());
    const QByteArray pttOn = Frame("0000000008");
    const QByteArray pttOff = Frame("0000000088");
    CFormRx* channel1 = m_frame->GetChannelWindow(0);
    CTxTextWindow* tx = channel1->GetTxWindow();
    tx->setPlainText(QStringLiteral("CQ CQ CQ de QT9XVK QT9XVK QT9XVK pse k"));
    channel1->SetAutoStop(true);
    m_frame->SetTxChannel(0);
    tx->SendNext();
    m_frame->StartTransmit(true);
    ASSERT_TRUE(LogSays(QStringLiteral("Switching radio to Tx"))) << BrevioLog().toStdString();
    ASSERT_EQ(CountFrames(*m_sim, pttOn), 1);

    // From the moment Corvane starts closing Brevio can no longer unkey the
    // radio through it: Corvane does so itself.
    ASSERT_TRUE(m_corvane->RequestClose());
    EXPECT_TRUE(RadioSaw(pttOff)) << m_corvane->Diagnostics().toStdString();
    EXPECT_FALSE(BrevioLog().contains(QStringLiteral("Switching radio to Rx")));
    EXPECT_EQ(CountFrames(*m_sim, pttOff), 1);
    const QList<QByteArray> frames = m_sim->frames();
    EXPECT_LT(frames.indexOf(pttOn), frames.indexOf(pttOff));
}

// A radio that never acknowledges PTT: Corvane cannot key it.
class BothProgramsPttRefused : public BothPrograms {
protected:
    QStringList RadioFaults() const override { return {QStringLiteral("no-answer:op=08")}; }
};

// F1 in channel 1 as the operator presses it, with text typed.
void PressTransmit(CMainFrame* frame, const QString& text)
{
    CFormRx* channel1 = frame->GetChannelWindow(0);
    channel1->GetTxWindow()->setPlainText(text);
    frame->OnCommand(32801);
}

const QString kPttRefused = QStringLiteral(
    "FT-817 Corvane could not switch the radio to transmit: it is not running or it has lost the radio.\n"
    "Nothing was transmitted.");
// Corvane serves on and reads the radio: it could not key it now.
const QString kPttNotNow = QStringLiteral(
    "FT-817 Corvane could not switch the radio to transmit now: the radio may be scanning (a scanning radio is not "
    "keyed), FT-817 Corvane may be busy with the radio (one of its own windows is using it), or the radio did not "
    "take the command.\nNothing was transmitted; stop the scan if the radio scans, then try again.");

TEST_F(BothProgramsPttRefused, BrevioSaysSoAndDoesNotTransmit)
{
    ASSERT_TRUE(Linked());
    testsupport::prompter().clear();
    PressTransmit(m_frame, QStringLiteral("CQ CQ"));
    const QByteArray pttOn = Frame("0000000008");
    const QByteArray pttOff = Frame("0000000088");
    // Told, once, in a box; nothing goes to the transmitter, and a radio that
    // keyed without answering is unkeyed again.
    const auto& boxes = testsupport::prompter().m_boxes;
    ASSERT_TRUE(WaitFor([&] { return !boxes.isEmpty(); })) << BrevioLog().toStdString();
    EXPECT_EQ(CountFrames(*m_sim, pttOn), 1);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, kPttNotNow);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("PSK31 Brevio"));
    EXPECT_TRUE(RadioSaw(pttOff));
    CTxTextWindow* tx = m_frame->GetChannelWindow(0)->GetTxWindow();
    EXPECT_EQ(tx->GetSentCount(), 0);
    EXPECT_TRUE(tx->HasUnsent());
    for (const QString& line : BrevioLog().split(QLatin1Char('\n')))
        EXPECT_FALSE(line.endsWith(QStringLiteral("Switching radio to Tx"))) << line.toStdString();
    EXPECT_TRUE(BrevioLog().contains(QStringLiteral("Switching radio to Tx failed: FT-817 Corvane could not key the radio now")));
    WaitFor([] { return false; }, 1000);
    EXPECT_FALSE(m_frame->IsTransmitting());
    // One request it could not carry out does not end the link.
    EXPECT_TRUE(m_frame->IsRadioLinked());
}

// A radio scanning by itself (scan up in its menu byte, as its own panel
// starts it): Corvane refuses the PTT-on with the same 0 as when it is busy,
// and Brevio's words name the scan among the reasons.
class BothProgramsRadioScanning : public BothPrograms {
protected:
    QStringList RadioPokes() const override { return {QStringLiteral("0079=40")}; }
    QString CorvaneProbe() const override { return QStringLiteral("both-programs-scanning-probe"); }
};

TEST_F(BothProgramsRadioScanning, F1IsRefusedAndTheBoxNamesTheScan)
{
    ASSERT_TRUE(Linked());
    // Corvane's polls have read the radio scanning: the scan has moved it.
    ASSERT_TRUE(WaitFor([&] { return m_bar->GetFrequency() > kRadioFrequency; }))
        << m_corvane->Diagnostics().toStdString();
    testsupport::prompter().clear();
    PressTransmit(m_frame, QStringLiteral("CQ CQ"));
    const auto& boxes = testsupport::prompter().m_boxes;
    ASSERT_TRUE(WaitFor([&] { return !boxes.isEmpty(); })) << BrevioLog().toStdString();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, kPttNotNow);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("PSK31 Brevio"));
    EXPECT_EQ(CountFrames(*m_sim, Frame("0000000008")), 0);
    EXPECT_EQ(m_frame->statusBar()->currentMessage(),
              QStringLiteral("Not transmitting: FT-817 Corvane could not key the radio now"));
    CTxTextWindow* tx = m_frame->GetChannelWindow(0)->GetTxWindow();
    EXPECT_EQ(tx->GetSentCount(), 0);
    EXPECT_TRUE(tx->HasUnsent());
    EXPECT_FALSE(m_frame->IsTransmitting());
    EXPECT_TRUE(m_frame->IsRadioLinked());
    // Refused for the scan, as FT-817 Corvane says in its status bar.
    ProbeClient corvane(CorvaneProbe());
    EXPECT_TRUE(corvane.Ask(QStringLiteral("status")).contains(QLatin1String("the FT-817 is scanning")))
        << corvane.Ask(QStringLiteral("status")).toStdString();
}

// A favourite asked of a scanning radio: FT-817 Corvane refuses it (the scan
// would undo it) and answers with the frequency as it stands. No frequency
// goes to the radio, and PSK31 Brevio says that the radio was not tuned.
TEST_F(BothProgramsRadioScanning, AFavouriteRefusedIsToldAsNotTuned)
{
    ASSERT_TRUE(Linked());
    ASSERT_TRUE(WaitFor([&] { return m_bar->GetFrequency() > kRadioFrequency; }))
        << m_corvane->Diagnostics().toStdString();
    const auto setFrames = [&] {
        int n = 0;
        for (const QByteArray& f : m_sim->frames())
            n += f.size() == 5 && f[4] == '\x01';
        return n;
    };
    const int setsBefore = setFrames();
    m_frame->OnCommand(32817);
    ASSERT_TRUE(WaitFor([&] { return m_frame->IsTuningUnconfirmed(); }));
    ASSERT_TRUE(WaitFor([&] { return !m_frame->IsTuningUnconfirmed(); }));
    EXPECT_TRUE(m_frame->statusBar()->currentMessage().startsWith(
        QStringLiteral("The radio was not tuned: FT-817 Corvane left it on ")))
        << m_frame->statusBar()->currentMessage().toStdString();
    EXPECT_EQ(setFrames(), setsBefore);
    EXPECT_TRUE(m_frame->IsRadioLinked());
}

TEST_F(BothPrograms, ARadioLostToCorvaneShowsAsALostLinkAndIsNotKeyed)
{
    ASSERT_TRUE(WaitFor([&] { return m_bar->GetFrequency() == kRadioFrequency; }));
    // The radio goes away: Corvane's polls fail from now on.
    m_sim->stop();
    ASSERT_TRUE(WaitFor([&] { return !m_frame->IsRadioLinked(); }, 15000)) << m_corvane->Diagnostics().toStdString();
    EXPECT_EQ(m_bar->GetFrequencyText(), QStringLiteral("Radio"));
    // Its probe finds Corvane, but no radio behind it.
    m_frame->ProbeRadioProgram();
    EXPECT_TRUE(Probed());
    EXPECT_FALSE(m_frame->IsRadioLinked());

    testsupport::prompter().clear();
    PressTransmit(m_frame, QStringLiteral("CQ CQ"));
    const auto& boxes = testsupport::prompter().m_boxes;
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, kPttRefused);
    EXPECT_EQ(m_frame->GetChannelWindow(0)->GetTxWindow()->GetSentCount(), 0);
    WaitFor([] { return false; }, 1000);
    EXPECT_FALSE(m_frame->IsTransmitting());
    EXPECT_TRUE(m_corvane->IsRunning());
}

} // namespace

namespace {

// One lost reply to the PTT-off frame, or none ever heard.
class BothProgramsPttOffLostOnce : public BothPrograms {
protected:
    QStringList RadioFaults() const override { return {QStringLiteral("no-answer:op=88,count=1")}; }
};

class BothProgramsPttOffNeverHeard : public BothPrograms {
protected:
    QStringList RadioFaults() const override { return {QStringLiteral("no-answer:op=88")}; }
    QString CorvaneProbe() const override { return QStringLiteral("both-programs-corvane-probe"); }
};

// An over of a few characters sent to its end.
void SendOver(CMainFrame* frame)
{
    CFormRx* channel1 = frame->GetChannelWindow(0);
    channel1->GetTxWindow()->setPlainText(QStringLiteral("CQ"));
    channel1->SetAutoStop(true);
    frame->SetTxChannel(0);
    channel1->GetTxWindow()->SendNext();
    frame->StartTransmit(true);
}

} // namespace

// The radio does not answer Corvane's first PTT-off frame: Corvane sends it
// again, and the radio is in receive at the next poll; Brevio is answered as
// usual and says nothing.
TEST_F(BothProgramsPttOffLostOnce, TheUnansweredPttOffIsSentAgainUntilTheRadioReadsReceive)
{
    ASSERT_TRUE(Linked());
    testsupport::prompter().clear();
    SendOver(m_frame);
    ASSERT_TRUE(WaitFor([&] { return BrevioLog().contains(QStringLiteral("Switching radio to Rx")); }, 20000))
        << BrevioLog().toStdString();
    EXPECT_TRUE(WaitFor([&] { return testsupport::UnkeyedAndPolledInReceive(m_sim->exchanges()); }, 5000))
        << "the radio stays transmitting";
    EXPECT_EQ(CountFrames(*m_sim, Frame("0000000088")), 2);
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
    EXPECT_TRUE(m_frame->IsRadioLinked());
}

// A radio that never returns to receive: both programs tell their operator
// that it may still be transmitting.
TEST_F(BothProgramsPttOffNeverHeard, BothProgramsSayTheRadioMayStillBeTransmitting)
{
    ASSERT_TRUE(Linked());
    testsupport::prompter().clear();
    SendOver(m_frame);
    ASSERT_TRUE(WaitFor([&] { return BrevioLog().contains(QStringLiteral("Switching radio to Rx")); }, 20000))
        << BrevioLog().toStdString();
    // Told once FT-817 Corvane has answered the PTT-off and its status.
    const auto& boxes = testsupport::prompter().m_boxes;
    ASSERT_TRUE(WaitFor([&] { return !boxes.isEmpty(); })) << BrevioLog().toStdString();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, QStringLiteral("FT-817 Corvane could not switch the radio back to receive: it may still "
                                            "be transmitting.\nSwitch it to receive at the radio."));
    EXPECT_TRUE(BrevioLog().contains(QStringLiteral("Switching radio to Rx failed: the radio may still be transmitting")));
    // Said in FT-817 Corvane's status bar (and again while its polls find
    // the radio transmitting).
    ProbeClient corvane(CorvaneProbe());
    EXPECT_TRUE(WaitFor([&] {
        return corvane.Ask(QStringLiteral("status")).section(QLatin1Char('|'), 0, 0).endsWith(
            QStringLiteral("it may still be transmitting."));
    }, 5000)) << corvane.Ask(QStringLiteral("status")).toStdString();
    EXPECT_GE(CountFrames(*m_sim, Frame("0000000088")), 2) << "sent again";
    EXPECT_TRUE(m_corvane->IsRunning());
}

namespace {

// The radio deaf to every PTT-off frame of the end of the over (FT-817
// Corvane sends three), and to no later one.
class BothProgramsPttOffsLost : public BothPrograms {
protected:
    QStringList RadioFaults() const override { return {QStringLiteral("no-answer:op=88,count=3")}; }
};

const QString kMayTransmit = QStringLiteral(
    "FT-817 Corvane could not switch the radio back to receive: it may still be transmitting.\n"
    "Switch it to receive at the radio.");
const QString kBackInReceive = QStringLiteral(
    "The radio is back in receive: FT-817 Corvane has since confirmed it.\nIt is no longer transmitting.");

// PSK31 Brevio tells its operator that the radio may still be transmitting
// (fault does what leads to it, mend what ends it while the box is up); once
// the journal reads the radio back in receive, the box still up says that it
// is; the next over is held back until the box is answered (the operator may
// be at the radio), and no longer once it is.
void ExpectTheBoxToSayTheRadioIsBackInReceive(CMainFrame* frame, testsupport::Simulator& sim,
                                              const std::function<void()>& fault, const std::function<void()>& mend,
                                              const QString& told = kMayTransmit)
{
    testsupport::ScriptedPrompter& prompter = testsupport::prompter();
    prompter.clear();
    bool inReceive = false, amended = false, heldBack = false;
    prompter.m_whileBoxShown = [&](const QString&) {
        const qsizetype from = sim.exchanges().size();
        mend();
        inReceive = WaitFor([&] { return testsupport::UnkeyedAndPolledInReceive(sim.exchanges(), from); }, 30000);
        // Brevio's polls go on while its box is up.
        amended = WaitFor([&] { return !prompter.m_amendments.isEmpty(); }, 15000);
        heldBack = frame->IsWarningRadioMayTransmit();
    };
    fault();
    ASSERT_TRUE(WaitFor([&] { return !prompter.m_boxes.isEmpty(); }, 60000)) << "no box";
    EXPECT_EQ(prompter.m_boxes[0].text, told);
    EXPECT_TRUE(inReceive) << "the radio stays transmitting";
    EXPECT_TRUE(amended) << "the box still says the radio may be transmitting";
    ASSERT_EQ(prompter.m_amendments.size(), 1);
    EXPECT_EQ(prompter.m_amendments[0].text, told);
    EXPECT_EQ(prompter.m_amendments[0].newText, kBackInReceive);
    EXPECT_EQ(prompter.m_amendments[0].caption, platform::program().name);
    EXPECT_FALSE(prompter.m_amendments[0].caption.isEmpty());
    EXPECT_TRUE(heldBack) << "an over could start before the box was answered";
    EXPECT_FALSE(frame->IsWarningRadioMayTransmit()) << "still held back once the box was answered";
    EXPECT_FALSE(testsupport::ReadsTransmitting(sim.exchanges()));
    EXPECT_FALSE(frame->statusBar()->currentMessage().contains(QStringLiteral("may still be transmitting")))
        << frame->statusBar()->currentMessage().toStdString();
}

} // namespace

// The line unplugged during the over and plugged back while PSK31 Brevio's
// box is up: FT-817 Corvane returns the radio it finds transmitting to
// receive, and PSK31 Brevio's box and status bar say so.
TEST_F(BothPrograms, TheLineUnpluggedDuringAnOverThenBackLeavesNoWordThatTheRadioMayTransmit)
{
    ASSERT_TRUE(WaitFor([&] { return m_bar->GetFrequency() == kRadioFrequency; }));
    CFormRx* channel1 = m_frame->GetChannelWindow(0);
    channel1->GetTxWindow()->setPlainText(QStringLiteral("CQ CQ CQ de QT9XVK QT9XVK QT9XVK CQ CQ CQ de QT9XVK QT9XVK "
                                                         "QT9XVK CQ CQ CQ de QT9XVK QT9XVK QT9XVK pse k"));
    m_frame->SetTxChannel(0);
    channel1->GetTxWindow()->SendNext();
    m_frame->StartTransmit(true);
    ASSERT_TRUE(WaitFor([&] { return testsupport::ReadsTransmitting(m_sim->exchanges()); }, 5000));
    ExpectTheBoxToSayTheRadioIsBackInReceive(
        m_frame, *m_sim, [&] { ASSERT_TRUE(m_sim->unplug()); }, [&] { ASSERT_TRUE(m_sim->plugBack()); });
    EXPECT_EQ(m_frame->statusBar()->currentMessage(),
              QStringLiteral("Transmission stopped: the radio stopped answering FT-817 Corvane; FT-817 Corvane has "
                             "since confirmed that the radio is back in receive"));
    EXPECT_TRUE(m_frame->IsRadioLinked());
}

// FT-817 Corvane stopped during the over (the link lost) and continued
// while PSK31 Brevio's box is up: it returns the radio of the connection
// PSK31 Brevio gave up to receive, and PSK31 Brevio's box and status bar say so.
TEST_F(BothPrograms, CorvaneStoppedDuringAnOverThenContinuedLeavesNoWordThatTheRadioMayTransmit)
{
    ASSERT_TRUE(WaitFor([&] { return m_bar->GetFrequency() == kRadioFrequency; }));
    CFormRx* channel1 = m_frame->GetChannelWindow(0);
    channel1->GetTxWindow()->setPlainText(QStringLiteral("CQ CQ CQ de QT9XVK QT9XVK QT9XVK CQ CQ CQ de QT9XVK QT9XVK "
                                                         "QT9XVK CQ CQ CQ de QT9XVK QT9XVK QT9XVK pse k"));
    m_frame->SetTxChannel(0);
    channel1->GetTxWindow()->SendNext();
    m_frame->StartTransmit(true);
    ASSERT_TRUE(WaitFor([&] { return testsupport::ReadsTransmitting(m_sim->exchanges()); }, 5000));
    const pid_t corvane = pid_t(m_corvane->Pid());
    ExpectTheBoxToSayTheRadioIsBackInReceive(
        m_frame, *m_sim, [&] { ASSERT_EQ(::kill(corvane, SIGSTOP), 0); },
        [&] { ASSERT_EQ(::kill(corvane, SIGCONT), 0); },
        QStringLiteral("The link to FT-817 Corvane was lost while it had the radio keyed: the radio may still be "
                       "transmitting.\nSwitch it to receive at the radio."));
    EXPECT_EQ(m_frame->statusBar()->currentMessage(),
              QStringLiteral("Transmission stopped: the link to FT-817 Corvane was lost; FT-817 Corvane has since "
                             "confirmed that the radio is back in receive"));
    EXPECT_TRUE(m_corvane->IsRunning());
}

// Every PTT-off frame of the over's end unheard: FT-817 Corvane tries again
// when its poll finds the radio transmitting, and PSK31 Brevio's box says
// so once the radio reads receive.
TEST_F(BothProgramsPttOffsLost, TheBoxSaysTheRadioIsBackInReceiveOnceItIs)
{
    ASSERT_TRUE(Linked());
    ExpectTheBoxToSayTheRadioIsBackInReceive(m_frame, *m_sim, [&] { SendOver(m_frame); }, [] {});
    EXPECT_GE(CountFrames(*m_sim, Frame("0000000088")), 4);
    EXPECT_TRUE(m_frame->IsRadioLinked());
}
