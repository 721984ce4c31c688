// The program on the real engine with wave files in place of a sound card:
// channel 1 transmits its text into a file, and the program started on that
// file decodes it into channel 1's window; an input file that loops while an
// over goes out leaves the over and its recording whole.
#include "FrameFixture.h"
#include "platform/Program.h"
#include "platform/Sleeper.h"
#include "brevio/core/RegisteredMessages.h"
#include "shared/RegisteredEvent.h"
#include "support/BrevioLog.h"
#include "support/BrevioProgram.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"
#include "support/WaveDecoder.h"
#include "support/WaveFiles.h"

#include <QFile>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

#ifdef DSP_LIBRARY_REAL

namespace {

class WaveFileEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::BecomeBrevio(m_sleeper, FileSpeed());
        ASSERT_TRUE(testsupport::StartBrevioProgram(DSP_LIBRARY_REAL));
        frame = TheApp().GetMainFrame();
        channel1 = frame->GetChannelWindow(0);
        ASSERT_TRUE(TheApp().GetChannelFrame(0)->isVisible());
    }

    void TearDown() override
    {
        if (frame)
            frame->close();
        testsupport::EndBrevioProgram();
        platform::Sleeper::setInstance(nullptr);
        platform::setProgram(platform::corvaneIdentity());
        CurrentSettings().SetDefaults();
        PreviousSettings().SetDefaults();
    }

    // Channel 1 sends the text with Autostop; true once it is back in receive.
    bool Transmit(const QString& text)
    {
        CTxTextWindow* tx = channel1->GetTxWindow();
        tx->setPlainText(text);
        channel1->SetAutoStop(true);
        fnSetTXFrequency(1200);  // the channel window's transmit frequency
        frame->SetTxChannel(0);
        tx->SendNext();
        frame->StartTransmit(true);
        return testsupport::WaitForLog(QStringLiteral("Status: [0] In Receive mode"));
    }

    // Files as fast as the engine can go (each case runs in a process of
    // its own, where the engine reads this once).
    virtual const char* FileSpeed() const { return "0"; }

    platform::FakeSleeper m_sleeper;
    CMainFrame* frame = nullptr;
    CFormRx* channel1 = nullptr;
};

TEST_F(WaveFileEndToEnd, ChannelOneDecodesTheTextOfAWaveFile)
{
    const QString dir = testsupport::dataFolder();
    const QString silence = dir + QStringLiteral("/silence.wav");
    const QString signal = dir + QStringLiteral("/signal.wav");
    ASSERT_TRUE(testsupport::WriteSilence(silence, 800));

    // Transmit: silence in, the signal out to a file, as the options set it.
    CPSK31Settings& s = CurrentSettings();
    s.m_bInputEnable = 1;
    testsupport::UseWaveFiles(s, silence, signal);
    SaveAndBroadcastSettings();
    ASSERT_TRUE(TheApp().GetLogView()->toPlainText().contains(QStringLiteral("Mode .........: 0F")));

    const QString text = QStringLiteral("CQ CQ de QT9XVK pse k");
    ASSERT_TRUE(Transmit(text));
    EXPECT_FALSE(channel1->GetTxWindow()->HasUnsent());
    EXPECT_TRUE(QFile(signal).size() > 44 + 8000);

    // Receive: the program reads the file on channel 1, tuned to the over,
    // once its window has taken the channel as it does when it shows (on
    // its timer, a second after it last changed size). Taken in the middle
    // of the file instead, as on a busy machine, the window's own tuning
    // would start the channel's squelch afresh and lose what was on air.
    ASSERT_TRUE(QTest::qWaitFor([] { return fnIsRXChannelActive(0) == 1; }, testsupport::longestWaitMs() / 2))
        << "channel 1's window never took its channel";
    testsupport::MessageRecorder received(channel1);
    fnSetRXFrequency(1200, 0, 0);
    fnSetSquelchThreshold(50, 0, 0);
    // No sound card here: the output goes to a scratch file as well.
    s.m_strInputWaveFile = signal;
    s.m_strOutputWaveFile = dir + QStringLiteral("/scratch.wav");
    TheApp().GetLogView()->Erase();
    SaveAndBroadcastSettings();
    ASSERT_TRUE(TheApp().GetLogView()->toPlainText().contains(QStringLiteral("Starting .....: OK")));
    ASSERT_TRUE(testsupport::WaitForLog(QStringLiteral("Status: [4] Input wave file finished reading.")));
    QCoreApplication::processEvents();
    QString decoded;
    for (const auto& m : received.Of(RegisteredMessage::nMsgCharRdy))
        if (m.lParam == 0)
            decoded += QChar(char(m.wParam));
    EXPECT_TRUE(decoded.contains(text)) << decoded.toStdString() << "\n" << TheApp().GetLogView()->toPlainText().toStdString();
    EXPECT_TRUE(frame->IsDataFlowing());
}

// Files at twenty times real time: the recording is as long as the over
// took, not as long as a flat-out engine spun while a busy machine ran the
// rest of the test, and it is decoded within its wait.
class WaveFileLoopingInput : public WaveFileEndToEnd {
protected:
    const char* FileSpeed() const override { return "20"; }
};

TEST_F(WaveFileLoopingInput, AnInputFileThatLoopsLeavesTheOverAndItsRecordingWhole)
{
    // Half a second of input, played again and again while the over lasts
    // many times as long.
    const QString dir = testsupport::dataFolder();
    const QString input = dir + QStringLiteral("/short.wav");
    const QString output = dir + QStringLiteral("/on-air.wav");
    ASSERT_TRUE(testsupport::WriteSilence(input, 4000));
    CPSK31Settings& s = CurrentSettings();
    s.m_bInputEnable = 1;
    s.m_bInputRepeat = 1;
    testsupport::UseWaveFiles(s, input, output);
    SaveAndBroadcastSettings();
    ASSERT_TRUE(TheApp().GetLogView()->toPlainText().contains(QStringLiteral("Mode .........: 0F")));
    ASSERT_TRUE(testsupport::WaitForLog(QStringLiteral("Status: [4] Input wave file finished reading.")));

    TheApp().GetLogView()->Erase();
    const QString text = QStringLiteral("one two three four five six seven eight nine ten eleven twelve thirteen");
    ASSERT_TRUE(Transmit(text));
    const QString log = TheApp().GetLogView()->toPlainText();
    EXPECT_GE(log.count(QStringLiteral("Status: [4] Input wave file finished reading.")), 2)
        << "the over did not span the input's loops:\n" << log.toStdString();
    EXPECT_FALSE(channel1->GetTxWindow()->HasUnsent());
    EXPECT_TRUE(frame->IsDataFlowing());

    // The recording holds the whole over: it went on air whole, and the
    // file was not begun anew at a loop. The engine, running flat out on
    // files, is stopped first: it would go on filling the recording while
    // it is decoded, and on a busy machine outrun the decoding.
    fnStopSoundCard();
    QString error;
    const QString onAir = testsupport::DecodeWaveFile(output, &error);
    ASSERT_FALSE(onAir.isNull()) << error.toStdString();
    EXPECT_EQ(onAir, text) << log.toStdString();
}

} // namespace

#endif
