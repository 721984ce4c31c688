// An input wave file on Repeat in the running program, set as the operator
// sets it (Options > Wave Files: Enable ticked, Apply), while channel 1 sends
// an over many times as long as the file: the file plays again and again, and
// the over goes out whole (F2, Autostop) into the output wave file, which
// holds all of it once.
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/BrevioPtt.h"
#include "support/WaveFiles.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

const QString kEnded = QStringLiteral("Status: [4] Input wave file finished reading.");

class BrevioLoopingInput : public testsupport::BrevioPanes<GuiTest> {
protected:
    QString LogText() { return Text(QStringLiteral("CPSK31BrevioView")); }
};

} // namespace

TEST_F(BrevioLoopingInput, TheOverAndItsRecordingStayWhole)
{
    const QString input = Brevio().Folder() + QStringLiteral("/one second.wav");
    ASSERT_TRUE(testsupport::WriteSilence(input, 8000));
    const QString output = Brevio().Folder() + QStringLiteral("/on-air.wav");
    testsupport::RecordOutput(Brevio(), output);
    Brevio().SetStoredValue(testsupport::kTxDelay, 0);
    Brevio().SetStoredValue(QStringLiteral("PSK31Options 2.2 PSK31 m_strInputWaveFile ......:"), input);
    Brevio().SetStoredValue(QStringLiteral("PSK31Options 2.2 PSK31 m_bInputRepeat ..........:"), 1);
    ASSERT_TRUE(StartBrevio());

    // Options > Wave Files: the input from the file, applied.
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ASSERT_TRUE(Input().Key(QStringLiteral("F8")));
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("item:Wave Files")));
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CPSK31PageWavefiles>#1463")));  // Input: Enable
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("CPSK31PageWavefiles>#1471")));  // Apply
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitFor([&] { return !ParseRect(Ask(QStringLiteral("locate CPSK31PageWavefiles"))).isValid(); }));

    // The log tells the file in use and its first end.
    const auto toggleLog = [&] { return ChooseMenu(BrevioProbe(), QStringLiteral("Log > Display")); };
    ASSERT_TRUE(toggleLog());
    ASSERT_TRUE(WaitFor([&] { return LogText().contains(QStringLiteral("Input file ...: ") + input); }))
        << LogText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return LogText().contains(kEnded); })) << LogText().toStdString();
    const qsizetype endsBefore = LogText().count(kEnded);
    ASSERT_TRUE(toggleLog());
    ASSERT_TRUE(WaitFor([&] { return !ParseRect(Ask(QStringLiteral("locate CPSK31BrevioView"))).isValid(); }));

    // An over of many seconds, sent with Autostop.
    const QString text = QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ASSERT_TRUE(Input().Type(text)) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Text(kTx) == text; })) << Text(kTx).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("F2")));
    ASSERT_TRUE(WaitFor([&] { return Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();
    ASSERT_TRUE(WaitFor([&] { return !Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();
    EXPECT_EQ(Struck(kTx), text);
    ASSERT_TRUE(toggleLog());
    ASSERT_TRUE(WaitFor([&] { return LogText().contains(kEnded); }));
    EXPECT_GE(LogText().count(kEnded) - endsBefore, 2) << "the over did not span the input's loops";

    EXPECT_EQ(OnAir(output), text);
}
