// An alarm's wave file and speech on a computer that cannot play them, with
// the program's own sound and speech engine: the Alarm window's Play, "..."
// and Speak, and an alarm firing, each say why nothing is heard.
#include "brevio/display/Alarm.h"
#include "brevio/display/AlarmActions.h"
#include "brevio/display/AlarmDlg.h"

#include "brevio/core/PSK31App.h"
#include "brevio/core/PSK31Settings.h"
#include "platform/Program.h"
#include "platform/Sound.h"
#include "shared/TextToSpeech.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"
#include "support/WaveFiles.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace {

// No sound server to reach, set before anything asks for one: these tests
// see a computer without sound output whatever this one has.
const bool kNoSoundServer = qputenv("PULSE_SERVER", "unix:/nonexistent/pulse/native");

// Each test starts from default settings, no alarm actions instance and the default speech engine,
// with a silent wave file that passes the wave check, so any error shown can come only from the
// missing sound output.
class AlarmSounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If setting the variable failed, the tests would run against this computer's real sound
        // setup, so stop here.
        ASSERT_TRUE(kNoSoundServer);
        platform::setProgram(platform::brevioIdentity());
        CurrentSettings().SetDefaults();
        CAlarmActions::SetInstance(nullptr);
        CTextToSpeech::SetEngineName(QString());
        // This reason text is built into every expected message below; an empty one means sound
        // plays here and none of these errors would appear.
        m_missing = platform::soundOutputMissingReason();
        ASSERT_FALSE(m_missing.isEmpty()) << "this computer plays sound although no sound server can be reached";
        m_wave = testsupport::dataFolder() + QStringLiteral("/ding.wav");
        // The file is accepted below, so a failure to play it is due to the output and not to the
        // file itself.
        ASSERT_TRUE(testsupport::WriteSilence(m_wave, 800));
        ASSERT_EQ(platform::waveFileProblem(m_wave), QString());
    }
    void TearDown() override
    {
        // Later tests run under the other identity, so it is restored whatever this test did.
        platform::setProgram(platform::corvaneIdentity());
    }
    // Returns a copy of the message boxes the shared prompter has recorded so far, in the order
    // they were shown.
    static QList<testsupport::ScriptedPrompter::Box> Boxes() { return testsupport::prompter().m_boxes; }

    QString m_missing;
    QString m_wave;
};

} // namespace

TEST_F(AlarmSounds, PlayChooseAndSpeakInTheAlarmWindowSayWhyNothingIsHeard)
{
    CAlarmDlg dialog(nullptr, true, {});
    dialog.show();
    // Play is ticked first, and the Play button is expected to be enabled once a file has been
    // chosen.
    QTest::mouseClick(dialog.Check(CAlarmDlg::IDC_PLAY), Qt::LeftButton);
    // The wave error is a fixed prefix, a newline, then the reason text without anything after it.
    const QString playError = QStringLiteral("Error playing .wav file -\n") + m_missing;

    // Chosen with "...", the file plays at once.
    testsupport::prompter().m_files = {m_wave};
    // The prompter answers the file dialog with the prepared file, so one error box is expected
    // from this click alone.
    QTest::mouseClick(dialog.Control(CAlarmDlg::IDC_BROWSE), Qt::LeftButton);
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes()[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(Boxes()[0].text, playError);

    ASSERT_TRUE(dialog.Control(CAlarmDlg::IDC_PLAY_BUTTON)->isEnabled());
    QTest::mouseClick(dialog.Control(CAlarmDlg::IDC_PLAY_BUTTON), Qt::LeftButton);
    ASSERT_EQ(Boxes().size(), 2);
    EXPECT_EQ(Boxes()[1].caption, QStringLiteral("Error"));
    EXPECT_EQ(Boxes()[1].text, playError);

    QTest::mouseClick(dialog.Check(CAlarmDlg::IDC_SPEECH), Qt::LeftButton);
    dialog.Edit(CAlarmDlg::IDC_SPEECH_TEXT)->setText(QStringLiteral("DX alert"));
    // Only the start of the speech message is compared, since more text may follow the reason.
    QTest::mouseClick(dialog.Control(CAlarmDlg::IDC_SPEAK_BUTTON), Qt::LeftButton);
    ASSERT_EQ(Boxes().size(), 3) << "told once, however it is found";
    EXPECT_EQ(Boxes()[2].caption, QStringLiteral("Error")) << "titled as the wave file's error";
    EXPECT_TRUE(Boxes()[2].text.startsWith(QStringLiteral("Text-to-speech error: ") + m_missing))
        << Boxes()[2].text.toStdString();
}

// No speech engine at all: Speak shows the engine's start-up failure, once,
// titled as that failure is.
TEST_F(AlarmSounds, SpeakWithoutAnEngineShowsTheFailureOfItsStart)
{
    // An unknown engine name followed by a fresh initialise leaves no engine, which the assertion
    // below confirms.
    CTextToSpeech::SetEngineName(QStringLiteral("no-such-speech-engine"));
    TheApp().Speech().Initialise(nullptr);
    ASSERT_FALSE(TheApp().Speech().HasEngine());
    CAlarmDlg dialog(nullptr, true, {});
    dialog.show();
    QTest::mouseClick(dialog.Check(CAlarmDlg::IDC_SPEECH), Qt::LeftButton);
    dialog.Edit(CAlarmDlg::IDC_SPEECH_TEXT)->setText(QStringLiteral("DX alert"));
    QTest::mouseClick(dialog.Control(CAlarmDlg::IDC_SPEAK_BUTTON), Qt::LeftButton);
    ASSERT_EQ(Boxes().size(), 1);
    // This caption differs from the "Error" shown when an engine exists but sound cannot be heard.
    EXPECT_EQ(Boxes()[0].caption, QStringLiteral("Initialization"));
    EXPECT_TRUE(Boxes()[0].text.startsWith(QStringLiteral("Text-to-speech error: "))) << Boxes()[0].text.toStdString();
    // The default engine is restored and initialised again so later tests do not inherit the
    // missing engine.
    CTextToSpeech::SetEngineName(QString());
    TheApp().Speech().Initialise(nullptr);
}

TEST_F(AlarmSounds, AnAlarmFiringSaysWhatCouldNotBeHeard)
{
    CAlarm alarm;
    alarm.SetTitle(QStringLiteral("DX call"));
    alarm.SetExpression(QStringLiteral("dx"));
    alarm.SetEnabled(1);
    // Both wave and speech are set, so one firing should produce two boxes: the wave error first,
    // then the speech error.
    alarm.SetFlags(CAlarm::kPlayWave | CAlarm::kSpeak | CAlarm::kAddChannel);
    alarm.SetWaveFile(m_wave);
    alarm.SetSpeechText(QStringLiteral("DX"));
    // Firing twice checks that the second firing reports again; the prompter is cleared each time
    // so indexes start at zero.
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        testsupport::prompter().clear();
        alarm.Fire(3, QStringLiteral("dx"));
        ASSERT_EQ(Boxes().size(), 2);
        EXPECT_EQ(Boxes()[0].caption, QStringLiteral("Error"));
        // When an alarm fires, the wave error is followed by a blank line, the alarm's title in
        // quotes and the file path.
        EXPECT_EQ(Boxes()[0].text, QStringLiteral("Error playing .wav file -\n") + m_missing +
                                       QStringLiteral("\n\nAlarm \"DX call\": ") + m_wave);
        EXPECT_EQ(Boxes()[1].caption, QStringLiteral("Error"));
        EXPECT_TRUE(Boxes()[1].text.startsWith(QStringLiteral("Text-to-speech error: ") + m_missing))
            << Boxes()[1].text.toStdString();
    }
}
