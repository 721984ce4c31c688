/*
 * Drives the main frame's sound card handling through a FrameFixture, whose recording engine keeps
 * each call the frame makes as text and whose log lines can be read back. Each test sets fields of
 * the shared current settings and then triggers a start, a menu command, an options apply or an
 * engine message. It then checks the recorded calls, the logged block or the prompter's message
 * boxes. CurrentSettings and PreviousSettings are shared by every fixture, so tests that rely on
 * the frame applying only changes copy one into the other after each step. Block picks out the
 * most recent logged block that begins with a given line.
 */
#include "FrameFixture.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using testsupport::FrameFixture;

namespace {

// Returns the block starting at the last line equal to first, up to and including the first empty
// line after it, or up to the end of the log if none follows; an absent first line gives an empty
// list. Taking the last match means a second start is checked rather than the first. Example:
// {"a", "Starting soundcard", "x", "", "b"} gives {"Starting soundcard", "x", ""}.
QStringList Block(const QStringList& lines, const QString& first)
{
    const int start = int(lines.lastIndexOf(first));
    if (start < 0)
        return {};
    QStringList out;
    for (int i = start; i < lines.size(); ++i) {
        out.append(lines[i]);
        if (lines[i].isEmpty())
            break;
    }
    return out;
}

TEST(Soundcard, StartLogsItsBlockAndStartsInReceive)
{
    FrameFixture f;
    CPSK31Settings& s = CurrentSettings();
    // Echo output off and echo input on: the reverse of what the next test, which leaves both
    // alone, shows.
    s.m_bSoundcardEchoOutput = 0;
    s.m_bSoundcardEchoInput = 1;
    s.m_bInputEnable = 1;  // with no file name: no input lines
    f.frame->StartSoundcard();
    // The trailing empty QString is the blank line that Block keeps at the end of the block.
    const QStringList expected = {QStringLiteral("Starting soundcard"), QStringLiteral("------------------"),
                                  QStringLiteral("Echo Input ...: Yes"), QStringLiteral("Echo Output ..: No"),
                                  QStringLiteral("Mode .........: 18"), QStringLiteral("Soundcard ....: 0"),
                                  QStringLiteral("Starting .....: OK"), QString()};
    EXPECT_EQ(Block(f.LogLines(), QStringLiteral("Starting soundcard")), expected);
    // Exactly two engine calls are made: the start itself, then an abort of the transmitter, which
    // leaves the card in receive.
    ASSERT_EQ(f.dsp.Calls().size(), 2);
    // startsWith leaves anything after the fourth argument unchecked.
    EXPECT_TRUE(f.dsp.Calls()[0].startsWith(QStringLiteral("fnStartSoundCardEx(ptr, 0, 50, 24)")));
    EXPECT_EQ(f.dsp.Calls()[1], QStringLiteral("fnAbortTX()"));
}

TEST(Soundcard, WaveFilesSetTheirModeBits)
{
    FrameFixture f;
    CPSK31Settings& s = CurrentSettings();
    s.m_bInputEnable = 1;
    s.m_strInputWaveFile = QStringLiteral("/data/in.wav");
    s.m_nInputOffset = 3;
    s.m_bOutputEnable = 1;
    s.m_strOutputWaveFile = QStringLiteral("/data/out.wav");
    // The recording engine reports this length for the input file, and the frame logs it under the
    // input file's lines.
    f.dsp.SetInputLength(12345);
    f.frame->StartSoundcard();
    const QStringList block = Block(f.LogLines(), QStringLiteral("Starting soundcard"));
    // The output limit of 100 and append of 0 come from settings this test leaves untouched.
    const QStringList expected = {QStringLiteral("Starting soundcard"), QStringLiteral("------------------"),
                                  QStringLiteral("Input file ...: /data/in.wav"), QStringLiteral("  Offset .....: 3"),
                                  QStringLiteral("  Length .....: 12345"), QStringLiteral("  Status .....: OK"),
                                  QStringLiteral("Output file ..: /data/out.wav"), QStringLiteral("  Limit ......: 100"),
                                  QStringLiteral("  Append .....: 0"), QStringLiteral("  Status .....: OK"),
                                  QStringLiteral("Echo Input ...: No"), QStringLiteral("Echo Output ..: Yes"),
                                  QStringLiteral("Mode .........: 07"), QStringLiteral("Soundcard ....: 0"),
                                  QStringLiteral("Starting .....: OK"), QString()};
    EXPECT_EQ(block, expected);
    // The input path goes to the engine with the settings' offset as its last argument.
    EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnSetInputWavePath")),
              QStringList{QStringLiteral("fnSetInputWavePath(/data/in.wav, ptr, 3)")});
    // A file the engine refuses leaves its bit clear and shows the engine's text.
    f.dsp.SetResult("fnSetInputWavePath", 1);
    // The tab in the engine's text appears as a space in the logged status line checked below.
    f.dsp.SetError("Can't\topen");
    f.frame->StartSoundcard();
    EXPECT_TRUE(Block(f.LogLines(), QStringLiteral("Starting soundcard")).contains(QStringLiteral("  Status .....: Can't open")));
    // The transmitter is aborted last on this second start too.
    EXPECT_TRUE(f.dsp.Calls().last() == QStringLiteral("fnAbortTX()"));
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStartSoundCardEx")).last().endsWith(QStringLiteral(", 6)")));
}

TEST(Soundcard, FailureToStartIsReported)
{
    FrameFixture f;
    // A start result of 21, with the engine's error text, makes the start fail.
    f.dsp.SetResult("fnStartSoundCardEx", 21);
    f.dsp.SetError("No device");
    CurrentSettings().m_nSoundcardNum = 2;
    // The prompter is shared, so earlier boxes are dropped and the count below covers this start
    // alone.
    testsupport::prompter().clear();
    f.frame->StartSoundcard();
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text, QStringLiteral("Error starting soundcard 2: No device"));
    EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, QStringLiteral("Soundcard"));
    EXPECT_TRUE(f.LogLines().contains(QStringLiteral("Starting .....: No device")));
    // Even after a failed start, the transmitter is aborted last.
    EXPECT_EQ(f.dsp.Calls().last(), QStringLiteral("fnAbortTX()"));
}

TEST(Soundcard, StartCommandStopsWhileDataFlows)
{
    FrameFixture f;
    // An FFT-ready message from the engine marks data as flowing, after which the Start command
    // shows checked.
    f.Engine(CMainFrame::WM_FFT_READY, 0, 0);
    ASSERT_TRUE(f.frame->IsCommandChecked(32771));
    // With data flowing, the command stops the card, logs the stop and unchecks itself; a second
    // use starts the card again.
    f.frame->OnCommand(32771);
    EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnStopSoundCard")).size(), 1);
    EXPECT_FALSE(f.frame->IsCommandChecked(32771));
    EXPECT_TRUE(f.LogLines().contains(QStringLiteral("Stopping soundcard")));
    f.frame->OnCommand(32771);
    EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnStartSoundCardEx")).size(), 1);
}

// Stopped during an over, the card would lose what it still holds of it,
// struck as sent: the over ends first, as Escape ends it, and the card stops
// (or, for changed options, starts again) once the engine reports the end.
TEST(Soundcard, DuringAnOverTheCardStopsOnceTheOverHasEnded)
{
    // Each row says how the stop is asked for and how many stops and starts must follow the over's
    // end. StartTwice cancels the stop, so nothing follows; Options restarts the card on its new
    // number.
    const struct {
        const char* name;
        bool options;  // a changed sound card applied, else Soundcard > Start
        bool startAgain;  // Soundcard > Start again before the over ended
        int stops;
        int starts;
    } rows[] = {{"Start", false, false, 1, 0}, {"StartTwice", false, true, 0, 0}, {"Options", true, false, 1, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a fresh fixture, but the settings are shared and are put back at the row's
        // end.
        FrameFixture f;
        CurrentSettings().m_nTxDelay = 0;
        // Anything set before this copy counts as unchanged when OnOptions compares the two,
        // leaving only the card number as a change in the Options row.
        PreviousSettings() = CurrentSettings();
        // Data flows, text is queued and transmit is toggled; the engine's status 1 then puts the
        // frame in an over.
        f.Engine(CMainFrame::WM_FFT_READY, 0, 0);
        f.forms[0]->GetTxWindow()->setPlainText(QStringLiteral("CQ CQ"));
        f.forms[0]->ToggleTransmit();
        f.Engine(CMainFrame::WM_DSP_STATUS, 1, 0);
        ASSERT_TRUE(f.frame->IsTransmitting());
        // Calls made while the over began are dropped, so the counts below cover only the stop
        // request and what follows it.
        f.dsp.Clear();
        if (row.options) {
            CurrentSettings().m_nSoundcardNum = 1;
            f.frame->OnOptions(0);
        } else {
            f.frame->OnCommand(32771);
            EXPECT_FALSE(f.frame->IsCommandChecked(32771));
            if (row.startAgain)
                f.frame->OnCommand(32771);
        }
        EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnAbortTX")).size(), 1) << "the over ends as Escape ends it";
        EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStopSoundCard")).isEmpty()) << "stopped during the over";
        EXPECT_TRUE(f.frame->IsOverEnding());
        // The engine reports status 0, the over's end; Process runs the work the frame put off
        // until then.
        f.Engine(CMainFrame::WM_DSP_STATUS, 0, 0);
        f.Process();
        EXPECT_FALSE(f.frame->IsOverUnderWay());
        EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnStopSoundCard")).size(), row.stops);
        EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnStartSoundCardEx")).size(), row.starts);
        // Restores the shared settings for the next row.
        CurrentSettings().m_nSoundcardNum = 0;
        PreviousSettings() = CurrentSettings();
    }
}

TEST(Soundcard, OptionsApplyOnlyWhatChanged)
{
    FrameFixture f;
    CPSK31Settings& c = CurrentSettings();
    f.frame->OnOptions(1);  // forced: restarts nothing, sets the CW id and the autosave timer
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStartSoundCardEx")).isEmpty());
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnSetClockErrorAdjustment")).isEmpty());
    EXPECT_FALSE(f.frame->IsTimerActive(105));

    f.dsp.Clear();
    // Only the clock adjustment differs from PreviousSettings, so it is the single call made.
    c.m_nSoundcardClockAdjust = 12;
    f.frame->OnOptions(0);
    EXPECT_EQ(f.dsp.Calls(), QStringList{QStringLiteral("fnSetClockErrorAdjustment(12)")});
    // Taking the new settings as previous keeps each later step from seeing this step's change
    // again.
    PreviousSettings() = c;

    f.dsp.Clear();
    // A different card number stops the card and starts it again.
    c.m_nSoundcardNum = 1;
    f.frame->OnOptions(0);
    EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnStopSoundCard")).size(), 1);
    EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnStartSoundCardEx")).size(), 1);
    PreviousSettings() = c;

    f.dsp.Clear();
    // PTT mode 7 is logged as Invalid in the COM port block, and the port is set before any other
    // call.
    c.m_nPTTMode = 7;
    c.m_nPTTPort = 2;
    f.frame->OnOptions(0);
    EXPECT_EQ(f.dsp.Calls().first(), QStringLiteral("fnSetComPort(2, 7)"));
    // The six lines from the last COM port heading form the whole block, its blank line included.
    const QStringList lines = f.LogLines();
    const int at = int(lines.lastIndexOf(QStringLiteral("Setting COM port")));
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines.mid(at, 6), (QStringList{QStringLiteral("Setting COM port"), QStringLiteral("----------------"),
                                             QStringLiteral("Port number ...: 2"), QStringLiteral("Mode ..........: Invalid"),
                                             QStringLiteral("Status ........: OK"), QString()}));
    PreviousSettings() = c;

    // Enabling autosave starts timer 105 with a 60000 ms interval.
    c.m_bAutosaveEnable = 1;
    f.frame->OnOptions(0);
    EXPECT_TRUE(f.frame->IsTimerActive(105));
    EXPECT_EQ(f.frame->TimerInterval(105), 60000);
    PreviousSettings() = c;
    // A new autosave folder leaves the timer running.
    c.m_strAutosaveDir = QStringLiteral("/elsewhere");
    f.frame->OnOptions(0);
    EXPECT_TRUE(f.frame->IsTimerActive(105));
    // PreviousSettings still holds the old folder, so this apply sees both the folder change and
    // the disable; turning autosave off stops the timer.
    c.m_bAutosaveEnable = 0;
    f.frame->OnOptions(0);
    EXPECT_FALSE(f.frame->IsTimerActive(105));
}

TEST(Soundcard, UnrelatedChangeAfterApplyingWaveInputDoesNotRestartTheCard)
{
    FrameFixture f;
    CPSK31Settings& c = CurrentSettings();
    c.m_bInputEnable = 1;
    c.m_strInputWaveFile = QStringLiteral("/data/in.wav");
    // Applying settings with wave input enabled starts the card once.
    SaveAndBroadcastSettings();
    EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnStartSoundCardEx")).size(), 1);
    f.dsp.Clear();
    // Only the display mode changes after the broadcast, so a restart here would mean the wave
    // input was taken as changed a second time.
    c.m_nDisplayMode = 1;  // nothing to do with the sound card
    SaveAndBroadcastSettings();
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStopSoundCard")).isEmpty());
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStartSoundCardEx")).isEmpty());
}

TEST(Soundcard, InputRepeatRewindsTheInputAloneAtTheEndOfTheFile)
{
    FrameFixture f;
    // Status 4 from the engine, logged as the input file finishing, rewinds nothing while input
    // repeat is off.
    f.Engine(CMainFrame::WM_DSP_STATUS, 4, 0);
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnRewindInput")).isEmpty());
    CurrentSettings().m_bInputRepeat = 1;
    // With repeat on, the same status rewinds the input exactly once.
    f.Engine(CMainFrame::WM_DSP_STATUS, 4, 0);
    EXPECT_EQ(f.dsp.Calls(QStringLiteral("fnRewindInput")).size(), 1);
    // The card, the transmitter and the output file are left as they are.
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStartSoundCardEx")).isEmpty());
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnStopSoundCard")).isEmpty());
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnSetOutputWavePath")).isEmpty());
    EXPECT_TRUE(f.dsp.Calls(QStringLiteral("fnAbortTX")).isEmpty());
    EXPECT_TRUE(f.LogLines().contains(QStringLiteral("Status: [4] Input wave file finished reading.")));
}

} // namespace
