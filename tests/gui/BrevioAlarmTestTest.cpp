// The alarm's Test in the running program, with real keys and clicks:
// Browser > Define Alarms, New, a find text typed as the operator writes it
// (upper case), Test, and the received text typed in: the Test shows the
// match the alarm finds on air. And its Speak on a computer without sound
// output: the reason, in a box titled as the wave file's error is.
#include "GuiTest.h"

#include <QMap>
#include <QString>
#include <gtest/gtest.h>

namespace {

struct Row {
    const char* find;
    const char* in;
    const char* result;
};

const Row kRows[] = {
    {"QT9XVK", "cq cq de qt9xvk pse k", "qt9xvk"},
    {"\\bVP8\\w+", "cq cq de vp8abc pse k", "vp8abc"},
};

class BrevioAlarmTest : public GuiTest {
protected:
    QString Ask(const QString& question) { return BrevioProbe().Ask(question); }
    bool Modal(const char* className)
    {
        return WaitFor([&] { return Ask(QStringLiteral("modal")).startsWith(QLatin1String(className) + QLatin1Char('|')); });
    }
};

} // namespace

TEST_F(BrevioAlarmTest, TheTestFindsWhatTheAlarmFinds)
{
    ASSERT_TRUE(StartBrevio());
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.find);
        ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("Browser > Define Alarms")));
        ASSERT_TRUE(Modal("CAlarmsDlg")) << Ask(QStringLiteral("modal")).toStdString();
        ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("action:New")));
        ASSERT_TRUE(Modal("CAlarmDlg")) << Ask(QStringLiteral("modal")).toStdString();
        ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CAlarmDlg>#1077")));  // Find
        ASSERT_TRUE(Input().Type(QString::fromLatin1(row.find))) << Input().ErrorText().toStdString();
        ASSERT_TRUE(WaitFor([&] { return Unescape(Ask(QStringLiteral("text CAlarmDlg>#1077"))) == QLatin1String(row.find); }))
            << Ask(QStringLiteral("text CAlarmDlg>#1077")).toStdString();
        ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CAlarmDlg>#1175")));  // Test
        ASSERT_TRUE(Modal("CAlarmTestDlg")) << Ask(QStringLiteral("modal")).toStdString();
        ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CAlarmTestDlg>#1175")));  // In
        ASSERT_TRUE(Input().Type(QString::fromLatin1(row.in))) << Input().ErrorText().toStdString();
        EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("text CAlarmTestDlg>#1176")) == QLatin1String(row.result); }))
            << Ask(QStringLiteral("text CAlarmTestDlg>#1176")).toStdString();
        for (const char* dialog : {"CAlarmTestDlg", "CAlarmDlg", "CAlarmsDlg"}) {
            ASSERT_TRUE(Modal(dialog)) << Ask(QStringLiteral("modal")).toStdString();
            ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
        }
        ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")) == QLatin1String("none"); }))
            << Ask(QStringLiteral("modal")).toStdString();
    }
}

namespace {

// No sound server to reach: the program cannot be heard.
class BrevioAlarmSpeak : public BrevioAlarmTest {
protected:
    QMap<QString, QString> ProgramEnvironment() const override
    {
        return {{QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/pulse/native")}};
    }
};

} // namespace

TEST_F(BrevioAlarmSpeak, SpeakWithoutSoundOutputSaysWhyInAnErrorBox)
{
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("Browser > Define Alarms")));
    ASSERT_TRUE(Modal("CAlarmsDlg")) << Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("action:New")));
    ASSERT_TRUE(Modal("CAlarmDlg")) << Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CAlarmDlg>#1158")));  // Text to speech
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CAlarmDlg>#1164")));  // Speech
    ASSERT_TRUE(Input().Type(QStringLiteral("dx alert"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Unescape(Ask(QStringLiteral("text CAlarmDlg>#1164"))) == QLatin1String("dx alert"); }))
        << Ask(QStringLiteral("text CAlarmDlg>#1164")).toStdString();
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CAlarmDlg>#1167")));  // Speak
    const auto box = AnswerBox(BrevioProbe(), QStringLiteral("Error"), QStringLiteral("Text-to-speech error: "));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->answer, QStringLiteral("OK"));
    EXPECT_TRUE(box->text.contains(QStringLiteral("sound output"))) << box->text.toStdString();
    ASSERT_TRUE(Modal("CAlarmDlg")) << Ask(QStringLiteral("modal")).toStdString();
}
