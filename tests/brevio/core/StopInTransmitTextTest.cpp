// "[stop]" in a channel's transmit text, on the real engine with wave files
// in place of a sound card: the words before it go on air, the channel says
// "Stopping", the transmission ends, "[stop]" itself never goes on air, and
// the words after it wait for the operator's next start.
#include "FrameFixture.h"
#include "platform/Program.h"
#include "platform/Sleeper.h"
#include "brevio/core/DspCalls.h"
#include "brevio/core/RegisteredMessages.h"
#include "shared/RegisteredEvent.h"
#include "support/BrevioLog.h"
#include "support/BrevioProgram.h"
#include "support/TestEnvironment.h"
#include "support/WaveFiles.h"

#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#ifdef DSP_LIBRARY_REAL

namespace {

constexpr int kTransmit = 32801;          // "&Transmit", F1
constexpr int kTransmitAutostop = 32799;  // "Transmit with &Autostop", F2

class StopInTransmitText : public ::testing::Test {
protected:
    enum SecondF1 { None, BeforeEngineTransmits, BeforeStop, AtStop };

    // How fast the engine runs its wave files (0 flat out, 1 real time).
    virtual const char* FileSpeed() const { return "0"; }

    void SetUp() override
    {
        testsupport::BecomeBrevio(m_sleeper, FileSpeed());
        ASSERT_TRUE(testsupport::StartBrevioProgram(DSP_LIBRARY_REAL));
        frame = TheApp().GetMainFrame();
        channel = frame->GetChannelWindow(0);
        tx = channel->GetTxWindow();
        dir = testsupport::dataFolder();
        ASSERT_TRUE(testsupport::WriteSilence(dir + QStringLiteral("/silence.wav"), 800));
        // Every status text of the channel, in order, and still shown in its frame.
        auto* frameRx = dynamic_cast<CFrameRx*>(TheApp().GetChannelFrame(0));
        tx->SetStatusSink([this, frameRx](const QString& text) {
            statuses.append(text);
            if (frameRx)
                frameRx->SetStatusText(text);
            // Before "[stop]": once the engine echoed the over's first
            // character, as the next is pulled; at it: as it says so.
            const bool press =
                (pressWhen == AtStop && text == QLatin1String("Stopping")) ||
                (pressWhen == BeforeStop && text == QLatin1String("Sending, press Escape to stop") &&
                 tx->Sender().GetOnAirCount() > onAirAtStart);
            if (press) {
                // As a key press: between the engine's messages, not inside one.
                pressWhen = None;
                QTimer::singleShot(0, channel, [this] { PressF1Again(); });
            }
        });
    }

    void TearDown() override
    {
        frame->close();
        testsupport::EndBrevioProgram();
        platform::Sleeper::setInstance(nullptr);
        platform::setProgram(platform::corvaneIdentity());
        CurrentSettings().SetDefaults();
        PreviousSettings().SetDefaults();
    }

    // Silence in, what goes on air out to the file.
    void TransmitInto(const QString& file)
    {
        CPSK31Settings& s = CurrentSettings();
        s.m_bInputEnable = 1;
        testsupport::UseWaveFiles(s, dir + QStringLiteral("/silence.wav"), file);
        SaveAndBroadcastSettings();
    }

    // What channel 1 decodes of a file at 1200 Hz, once its window has taken
    // the channel as it does when it shows (on its timer, a second after it
    // last changed size). Taken in the middle of the file instead, as on a
    // busy machine, the window's own tuning would start the channel's
    // squelch afresh and lose what was on air just then.
    QString Decode(const QString& file)
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return fnIsRXChannelActive(0) == 1; }, testsupport::longestWaitMs() / 2))
            << "channel 1's window never took its channel";
        testsupport::MessageRecorder received(channel);
        fnSetRXFrequency(1200, 0, 0);
        fnSetSquelchThreshold(50, 0, 0);
        CPSK31Settings& s = CurrentSettings();
        s.m_strInputWaveFile = file;
        s.m_strOutputWaveFile = dir + QStringLiteral("/scratch.wav");
        TheApp().GetLogView()->Erase();
        SaveAndBroadcastSettings();
        EXPECT_TRUE(testsupport::WaitForLog(QStringLiteral("Status: [4] Input wave file finished reading.")));
        QCoreApplication::processEvents();
        QString decoded;
        for (const auto& m : received.Of(RegisteredMessage::nMsgCharRdy))
            if (m.lParam == 0)
                decoded += QChar(char(m.wParam));
        return decoded;
    }

    // What the channel showed as its own transmitted text (the echoes).
    static QString Echoed(const testsupport::MessageRecorder& recorder)
    {
        QString echoed;
        for (const auto& m : recorder.Of(RegisteredMessage::nMsgCharRdy))
            if (m.lParam == 1)
                echoed += QChar(char(m.wParam));
        return echoed;
    }

    // F1 during the over; it must find the over still going to stop it.
    void PressF1Again()
    {
        pressedDuringOver = frame->IsOverUnderWay() && !frame->IsOverEnding();
        channel->OnCommand(kTransmit);
    }

    // One over started with F1, until the engine is back in receive.
    QString Over(SecondF1 second)
    {
        TheApp().GetLogView()->Erase();
        statuses.clear();
        pressedDuringOver = false;
        onAirAtStart = tx->Sender().GetOnAirCount();
        pressWhen = second;
        testsupport::MessageRecorder echoes(channel);
        channel->OnCommand(kTransmit);
        if (second == BeforeEngineTransmits)
            PressF1Again();
        EXPECT_TRUE(testsupport::WaitForLog(QStringLiteral("Status: [0] In Receive mode")))
            << TheApp().GetLogView()->toPlainText().toStdString();
        QCoreApplication::processEvents();
        if (second != None)
            EXPECT_TRUE(pressedDuringOver) << "the second F1 came after the over";
        EXPECT_FALSE(frame->IsOverUnderWay()) << "an over was keyed with nothing to send";
        EXPECT_FALSE(frame->IsStartPending());
        return Echoed(echoes);
    }

    platform::FakeSleeper m_sleeper;
    CMainFrame* frame = nullptr;
    CFormRx* channel = nullptr;
    CTxTextWindow* tx = nullptr;
    QString dir;
    QStringList statuses;
    SecondF1 pressWhen = None;
    int onAirAtStart = 0;
    bool pressedDuringOver = false;
};

TEST_F(StopInTransmitText, WordsBeforeStopGoOutAndTheRestWaitsForTheNextStart)
{
    const QString first = dir + QStringLiteral("/first.wav");
    TransmitInto(first);
    const QString text = QStringLiteral("cq cq de qt9xvk [stop] after the stop pse k");
    tx->setPlainText(text);
    fnSetRXFrequency(1200, 0, 0);  // the channel transmits where it listens
    testsupport::MessageRecorder echoes(channel);

    // F1: no autostop, so only "[stop]" can end this transmission.
    channel->OnCommand(kTransmit);
    ASSERT_TRUE(testsupport::WaitForLog(QStringLiteral("Status: [0] In Receive mode")))
        << TheApp().GetLogView()->toPlainText().toStdString();
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->IsTransmitting());
    EXPECT_TRUE(statuses.contains(QStringLiteral("Stopping"))) << statuses.join(QLatin1Char('|')).toStdString();
    const qsizetype stopping = statuses.lastIndexOf(QStringLiteral("Stopping"));
    EXPECT_FALSE(statuses.mid(stopping).contains(QStringLiteral("Sending, press Escape to stop")))
        << statuses.join(QLatin1Char('|')).toStdString();
    // "[stop]" is marked sent; what follows it is not.
    EXPECT_EQ(tx->GetSentCount(), int(text.indexOf(QLatin1String("[stop]")) + 6));
    EXPECT_EQ(tx->GetUnsentCount(), int(QStringLiteral(" after the stop pse k").size()));
    EXPECT_EQ(Echoed(echoes), QStringLiteral("cq cq de qt9xvk "));

    const QString onAir = Decode(first);
    EXPECT_TRUE(onAir.contains(QLatin1String("de qt9xvk"))) << onAir.toStdString();
    EXPECT_FALSE(onAir.contains(QLatin1String("stop"))) << onAir.toStdString();
    EXPECT_FALSE(onAir.contains(QLatin1String("after"))) << onAir.toStdString();
    EXPECT_FALSE(onAir.contains(QLatin1String("pse"))) << onAir.toStdString();

    // The next start sends what waited, and only that.
    const QString second = dir + QStringLiteral("/second.wav");
    TransmitInto(second);
    TheApp().GetLogView()->Erase();
    statuses.clear();
    testsupport::MessageRecorder echoes2(channel);
    channel->OnCommand(kTransmitAutostop);
    ASSERT_TRUE(testsupport::WaitForLog(QStringLiteral("Status: [0] In Receive mode")))
        << TheApp().GetLogView()->toPlainText().toStdString();
    QCoreApplication::processEvents();
    EXPECT_FALSE(tx->HasUnsent());
    EXPECT_EQ(Echoed(echoes2), QStringLiteral(" after the stop pse k"));
    const QString rest = Decode(second);
    EXPECT_TRUE(rest.contains(QLatin1String("the stop pse"))) << rest.toStdString();
    EXPECT_FALSE(rest.contains(QLatin1String("qt9xvk"))) << rest.toStdString();
}

// A "[stop]" that stands at the sent boundary when the operator starts
// (typed there after the last transmission) is passed over: what follows it
// goes, and the transmission does not sit idle.
TEST_F(StopInTransmitText, AStopAtTheBoundaryWhenStartingIsPassedOver)
{
    const QString file = dir + QStringLiteral("/start.wav");
    TransmitInto(file);
    tx->setPlainText(QStringLiteral("[stop]cq cq de qt9xvk pse k"));
    fnSetRXFrequency(1200, 0, 0);  // the channel transmits where it listens
    testsupport::MessageRecorder echoes(channel);
    channel->OnCommand(kTransmitAutostop);
    ASSERT_TRUE(testsupport::WaitForLog(QStringLiteral("Status: [0] In Receive mode")))
        << TheApp().GetLogView()->toPlainText().toStdString();
    QCoreApplication::processEvents();
    EXPECT_FALSE(tx->HasUnsent());
    EXPECT_EQ(Echoed(echoes), QStringLiteral("cq cq de qt9xvk pse k"));
    const QString onAir = Decode(file);
    EXPECT_TRUE(onAir.contains(QLatin1String("de qt9xvk pse"))) << onAir.toStdString();
    EXPECT_FALSE(onAir.contains(QLatin1String("stop"))) << onAir.toStdString();
}

// With a CW identification after every transmission, the identification
// that follows the stop carries no text: the words after "[stop]" still
// wait for the operator.
TEST_F(StopInTransmitText, IdentificationAfterTheStopTakesNoTextAlong)
{
    CPSK31Settings& s = CurrentSettings();
    s.m_strCWString = QStringLiteral("QT9XVK");
    frame->SetSendCWId(true);
    const QString file = dir + QStringLiteral("/cw.wav");
    TransmitInto(file);
    const QString text = QStringLiteral("aa [stop] bbbb");
    tx->setPlainText(text);
    fnSetRXFrequency(1200, 0, 0);  // the channel transmits where it listens
    channel->OnCommand(kTransmit);
    // The first status 0 starts the identification; its own ends it all.
    ASSERT_TRUE(testsupport::WaitForLog(QStringLiteral("Status: [0] In Receive mode")))
        << TheApp().GetLogView()->toPlainText().toStdString();
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->IsTransmitting());
    EXPECT_EQ(tx->GetUnsentCount(), int(QStringLiteral(" bbbb").size()));
    EXPECT_EQ(fnGetTXCharsRemaining(), 0) << "text was handed to the engine during the identification";
}

// The engine at four times real time: as on air, each echo comes while the
// character before it still goes out, and what it pulls keeps the over going.
class StopInTransmitTextPaced : public StopInTransmitText {
protected:
    const char* FileSpeed() const override { return "4"; }
};

// F1 during the over ends it with what the engine already holds. A
// "[stop]" ahead stays off the air, and so does all that follows it.
TEST_F(StopInTransmitTextPaced, SecondF1EndsTheOverAndNothingGoesPastTheStop)
{
    struct Case {
        const char* name;
        SecondF1 second;
    };
    const Case cases[] = {{"F1 again before the engine says it transmits", BeforeEngineTransmits},
                          {"F1 again before [stop]", BeforeStop},
                          {"F1 again at [stop]", AtStop}};
    const QString before = QStringLiteral("cq cq cq de qt9xvk qt9xvk ");
    const QString text = before + QStringLiteral("[stop] after the stop");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir + QStringLiteral("/f1-%1.wav").arg(int(c.second));
        TransmitInto(file);
        tx->setPlainText(text);
        fnSetRXFrequency(1200, 0, 0);  // the channel transmits where it listens
        const QString echoed = Over(c.second);
        EXPECT_TRUE(before.startsWith(echoed)) << echoed.toStdString();
        if (c.second != AtStop) {
            EXPECT_LT(echoed.size(), before.size()) << "the over went on to the stop";
            EXPECT_EQ(tx->GetSentCount(), int(echoed.size()));
        } else {
            EXPECT_EQ(echoed, before);
            EXPECT_EQ(tx->GetSentCount(), int(before.size()) + 6);
        }
        // What did not go waits for the next start.
        EXPECT_TRUE(tx->toPlainText().mid(tx->GetSentCount()).endsWith(QLatin1String(" after the stop")));
        const QString onAir = Decode(file);
        EXPECT_FALSE(onAir.contains(QLatin1String("stop"))) << onAir.toStdString();
        EXPECT_FALSE(onAir.contains(QLatin1String("after"))) << onAir.toStdString();
        tx->Clear();
    }
}

// Two "[stop]"s: F1 again before the first ends the over; each later start
// goes on to the next "[stop]" and no further, F1 at it or not.
TEST_F(StopInTransmitTextPaced, EveryStopEndsItsOverAfterASecondF1)
{
    const QString file = dir + QStringLiteral("/two.wav");
    TransmitInto(file);
    const QString before = QStringLiteral("aa bb cc dd ee ff ");
    tx->setPlainText(before + QStringLiteral("[stop] gg hh [stop] ii kk"));
    fnSetRXFrequency(1200, 0, 0);  // the channel transmits where it listens

    const QString first = Over(BeforeStop);
    EXPECT_TRUE(before.startsWith(first)) << first.toStdString();
    EXPECT_LT(first.size(), before.size()) << first.toStdString();
    EXPECT_EQ(first + Over(None), before);
    EXPECT_EQ(Over(AtStop), QStringLiteral(" gg hh "));
    EXPECT_EQ(tx->GetUnsentCount(), int(QStringLiteral(" ii kk").size()));
}

} // namespace

#endif
