// Tx > Open File in the running program, with real keys: Alt+O in channel
// 1's transmit pane, the file's path typed into the chooser, then F2. A text
// file written in UTF-8 (as text files on this system are), one written in
// Latin-1, one an editor saved as "Unicode" (UTF-16, with and without its
// byte-order mark) and one in UTF-32 with its mark all show their accented
// letters in the pane as written, and each such letter goes on air as the
// one character it is: the output wave file, decoded, holds the text. A
// file that is no text is refused with a word and puts nothing in the pane;
// of a long one the start goes in and the operator is told; a hidden
// transmit pane is shown with the text.
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/BrevioPtt.h"

#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QString>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

const QString kText = QStringLiteral("Caf\u00e9 cr\u00e8me na\u00efve Zo\u00eb");

enum class Encoding { Utf8, Latin1, Utf16, Utf16WithoutMark, Utf32 };

struct Row {
    const char* name;
    Encoding encoding;
};

const Row kRows[] = {{"Utf8", Encoding::Utf8},
                     {"Latin1", Encoding::Latin1},
                     {"Utf16", Encoding::Utf16},
                     {"Utf16WithoutMark", Encoding::Utf16WithoutMark},
                     {"Utf32", Encoding::Utf32}};

QByteArray Encoded(const QString& text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Latin1:
        return text.toLatin1();
    case Encoding::Utf16:
    case Encoding::Utf16WithoutMark: {
        QStringEncoder utf16(QStringConverter::Utf16LE, encoding == Encoding::Utf16 ? QStringConverter::Flag::WriteBom
                                                                                    : QStringConverter::Flag::Default);
        return utf16.encode(text);
    }
    case Encoding::Utf32: {
        QStringEncoder utf32(QStringConverter::Utf32LE, QStringConverter::Flag::WriteBom);
        return utf32.encode(text);
    }
    }
    return {};
}

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

class OpenFile : public testsupport::BrevioPanes<GuiTest> {
protected:
    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = Brevio().Folder() + QLatin1Char('/') + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }
    // Alt+O where the keyboard is, the path typed into the chooser, Return.
    void Open(const QString& path)
    {
        ExpectBox(BrevioProbe(), QStringLiteral("Open Text File"));
        ASSERT_TRUE(Input().Key(QStringLiteral("alt+o"))) << Input().ErrorText().toStdString();
        ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")).startsWith(QLatin1String("QFileDialog|")); }))
            << Ask(QStringLiteral("modal")).toStdString();
        ASSERT_TRUE(Focused("QLineEdit")) << Ask(QStringLiteral("focus")).toStdString();
        ASSERT_TRUE(Input().Type(path)) << Input().ErrorText().toStdString();
        // The first Return may go to the chooser's list of completions.
        const auto closed = [&] { return !Ask(QStringLiteral("modal")).startsWith(QLatin1String("QFileDialog|")); };
        ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
        if (!WaitFor(closed, 3000))
            ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
        ASSERT_TRUE(WaitFor(closed)) << Ask(QStringLiteral("modal")).toStdString();
    }
};

class BrevioOpenFile : public OpenFile, public ::testing::WithParamInterface<Row> {};

} // namespace

TEST_P(BrevioOpenFile, TheFileIsReadAsItWasWrittenAndSentSo)
{
    const QString output = Brevio().Folder() + QStringLiteral("/on-air.wav");
    testsupport::RecordOutput(Brevio(), output);
    Brevio().SetStoredValue(testsupport::kTxDelay, 0);
    const QString path = WriteFile(QStringLiteral("words.txt"), Encoded(kText + QLatin1Char('\n'), GetParam().encoding));
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    Open(path);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(WaitFor([&] { return Text(kTx) == kText; })) << Text(kTx).toStdString();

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

// A program's file (20 KB of bytes of every value) is no text: a box says
// so and the pane stays as it was, with nothing to send.
TEST_F(OpenFile, AFileThatIsNoTextIsRefusedWithAWord)
{
    QByteArray bytes;
    for (int i = 0; i < 20094; ++i)
        bytes += char((i * 37 + i / 7) & 0xFF);
    const QString path = WriteFile(QStringLiteral("program.bin"), bytes);
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ASSERT_TRUE(Input().Type(QStringLiteral("cq de")));
    ASSERT_TRUE(WaitFor([&] { return Text(kTx) == QLatin1String("cq de"); })) << Text(kTx).toStdString();
    Open(path);
    if (HasFatalFailure())
        return;
    const auto box = AnswerBox(BrevioProbe(), QStringLiteral("Open Text File"),
                               QStringLiteral("This is not a text file: nothing was taken from it."));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->text.startsWith(path)) << box->text.toStdString();
    EXPECT_EQ(Text(kTx), QStringLiteral("cq de"));
}

// A megabyte of text from the receive pane, the transmit pane hidden: the
// pane comes up with the file's first 65536 characters, and a box tells
// that the rest was left out.
TEST_F(OpenFile, OfALongFileTheStartGoesIntoThePaneShownAndItIsSaid)
{
    QByteArray line = QByteArray(77, 'x') + "\r\n";
    QByteArray bytes;
    while (bytes.size() < 1068671)
        bytes += line;
    const QString path = WriteFile(QStringLiteral("long.txt"), bytes);
    ASSERT_FALSE(path.isEmpty());
    // Channel 1's transmit pane (control 1056 of form 137) hidden.
    Brevio().SetStoredValue(QStringLiteral("00000089 00000420 00000000"), 0);
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kRx));
    ASSERT_EQ(Ask(QStringLiteral("locate ") + kTx), QStringLiteral("none")) << "the transmit pane shows at the start";
    Open(path);
    if (HasFatalFailure())
        return;
    const auto box = AnswerBox(BrevioProbe(), QStringLiteral("Open Text File"),
                               QStringLiteral("Only its first 64,707 characters were taken"));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->text.contains(
        QStringLiteral("The file holds %1 bytes.").arg(QLocale(QLocale::English).toString(bytes.size()))))
        << box->text.toStdString();
    // 829 lines of 77 and 45 of the next, as the file has them.
    QString expected;
    for (int i = 0; i < 829; ++i)
        expected += QString(77, QLatin1Char('x')) + QLatin1Char('\n');
    expected += QString(45, QLatin1Char('x'));
    EXPECT_NE(Ask(QStringLiteral("locate ") + kTx), QStringLiteral("none")) << "the transmit pane stays hidden";
    EXPECT_EQ(Text(kTx), expected);
}
