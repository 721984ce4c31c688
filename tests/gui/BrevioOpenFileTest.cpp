// Tx > Open File in the running program, with real keys: Alt+O in channel
// 1's transmit pane, the file's path typed into the chooser, then F2. A text
// file written in UTF-8 (as text files on this system are) and one written in
// Latin-1 both show their accented letters in the pane as written, and each
// such letter goes on air as the one character it is: the output wave file,
// decoded, holds the text.
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/BrevioPtt.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

const QString kText = QStringLiteral("Caf\u00e9 cr\u00e8me na\u00efve Zo\u00eb");

struct Row {
    const char* name;
    bool utf8;  // the file in UTF-8, else in Latin-1
};

const Row kRows[] = {{"Utf8", true}, {"Latin1", false}};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

class BrevioOpenFile : public testsupport::BrevioPanes<GuiTest>, public ::testing::WithParamInterface<Row> {
protected:
};

} // namespace

TEST_P(BrevioOpenFile, TheFileIsReadAsItWasWrittenAndSentSo)
{
    const QString output = Brevio().Folder() + QStringLiteral("/on-air.wav");
    testsupport::RecordOutput(Brevio(), output);
    Brevio().SetStoredValue(testsupport::kTxDelay, 0);
    const QString path = Brevio().Folder() + QStringLiteral("/words.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray bytes = GetParam().utf8 ? kText.toUtf8() : kText.toLatin1();
        ASSERT_EQ(file.write(bytes + "\n"), bytes.size() + 1);
    }
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));

    ExpectBox(BrevioProbe(), QStringLiteral("Open Text File"));
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+o"))) << Input().ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")).startsWith(QLatin1String("QFileDialog|")); }))
        << Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(Focused("QLineEdit")) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Type(path)) << Input().ErrorText().toStdString();
    // The first Return may go to the chooser's list of completions.
    const auto closed = [&] { return Ask(QStringLiteral("modal")) == QLatin1String("none"); };
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    if (!WaitFor(closed, 3000))
        ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitFor(closed)) << Ask(QStringLiteral("modal")).toStdString();
    EXPECT_TRUE(WaitFor([&] { return Text(kTx).startsWith(kText); })) << Text(kTx).toStdString();

    // Sent with Autostop: the whole text on air, each letter as itself.
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ASSERT_TRUE(Input().Key(QStringLiteral("F2")));
    ASSERT_TRUE(WaitFor([&] { return Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();
    ASSERT_TRUE(WaitFor([&] { return !Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();
    EXPECT_TRUE(Struck(kTx).startsWith(kText)) << Struck(kTx).toStdString();
    const QString onAir = OnAir(output);
    EXPECT_EQ(onAir.trimmed(), kText) << onAir.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, BrevioOpenFile, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });
