// What Tx > Open File takes from a file: the text in the encoding the file
// was written in, no text of a file that is none, and the start of a long one.
#include "brevio/core/TxFileText.h"
#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QLocale>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>
#include <sys/stat.h>

namespace {

const QString kWords = QStringLiteral("Caf\u00e9 cr\u00e8me\nna\u00efve Zo\u00eb\n");
const QString kTaken = QStringLiteral("Caf\u00e9 cr\u00e8me\r\nna\u00efve Zo\u00eb");

QByteArray Encoded(QStringConverter::Encoding encoding, const QString& text, bool bMark)
{
    QStringEncoder encoder(encoding, bMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

struct Row {
    const char* name;
    QByteArray bytes;
    CTxFileText::Outcome outcome;
    QString text;  // taken, when text
    const char* encoding;
    QString leftOut = QString();  // what PSK31 cannot send, in its order
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

class TxFileTextRows : public ::testing::TestWithParam<Row> {};

std::vector<Row> Rows()
{
    using O = CTxFileText::Outcome;
    QByteArray binary;
    for (int i = 0; i < 20000; ++i)
        binary += char((i * 37 + i / 7) & 0xFF);
    // Curly quotes and a dash as a Windows editor writes them, and as UTF-8.
    const QByteArray windows("N14 smart \x93quotes\x94 \x96 dash\r\n");
    const QString quoted = QStringLiteral("N14 smart \u201cquotes\u201d \u2013 dash");
    const QString unquoted = QStringLiteral("N14 smart quotes  dash");
    const QString quotes = QStringLiteral("\u201c\u201d\u2013");
    // Control characters a text may hold by mistake, and a backspace.
    // Four of them in 67 characters: a text still, not a program.
    static const char kControls[] =
        "page one\fpage two\x00 \x1b[1mbold\x7f\x0b over_\bstruck\x81 end of the page's text\n";
    const QByteArray controls(kControls, sizeof kControls - 1);
    return {
        {"Utf8", kWords.toUtf8(), O::Text, kTaken, "UTF-8"},
        {"Utf8WithMark", Encoded(QStringConverter::Utf8, kWords, true), O::Text, kTaken, "UTF-8"},
        // Latin-1's letters are where Windows-1252 has them.
        {"Latin1", kWords.toLatin1(), O::Text, kTaken, "Windows-1252"},
        {"Windows1252", windows, O::Text, unquoted, "Windows-1252", quotes},
        {"Utf8Quotes", (quoted + QLatin1Char('\n')).toUtf8(), O::Text, unquoted, "UTF-8", quotes},
        {"Utf16LittleEndianWithMark", Encoded(QStringConverter::Utf16LE, kWords, true), O::Text, kTaken, "UTF-16"},
        {"Utf16BigEndianWithMark", Encoded(QStringConverter::Utf16BE, kWords, true), O::Text, kTaken, "UTF-16"},
        {"Utf16WithoutMark", Encoded(QStringConverter::Utf16LE, kWords, false), O::Text, kTaken, "UTF-16"},
        {"Utf16Quotes", Encoded(QStringConverter::Utf16LE, quoted, true), O::Text, unquoted, "UTF-16", quotes},
        {"Utf32WithMark", Encoded(QStringConverter::Utf32LE, kWords, true), O::Text, kTaken, "UTF-32"},
        {"Utf32Quotes", Encoded(QStringConverter::Utf32BE, quoted, true), O::Text, unquoted, "UTF-32", quotes},
        // Line ends of every kind, a last line without one, a blank line kept.
        {"LineEnds", QByteArray("one\r\ntwo\rthree\n\nfour"), O::Text, QStringLiteral("one\r\ntwo\r\nthree\r\n\r\nfour"),
         "UTF-8"},
        {"TabsAndFormFeed", QByteArray("a\tb\fc\n"), O::Text, QStringLiteral("a\tbc"), "UTF-8", QStringLiteral("\f")},
        {"Controls", controls, O::Text, QStringLiteral("page onepage two [1mbold over_\bstruck end of the page's text"),
         "Windows-1252",
         QStringLiteral("\f") + QChar(0) + QStringLiteral("\x1b\x7f\x0b\u0081")},
        {"DosEndOfFile", QByteArray("hello\r\n\x1A"), O::Text, QStringLiteral("hello"), "UTF-8"},
        {"Empty", QByteArray(), O::Text, QString(), "UTF-8"},
        {"Binary", binary, O::NotText, QString(), ""},
        // A short file is judged as a long one with the same characters: a
        // few words with a stray control character or three are a text.
        {"ZeroInText", QByteArray("hello\0world\n", 12), O::Text, QStringLiteral("helloworld"), "UTF-8", QString(QChar(0))},
        {"Escape", QByteArray("bold \x1B[1mtext\n"), O::Text, QStringLiteral("bold [1mtext"), "UTF-8",
         QStringLiteral("\x1b")},
        {"ShortWithControls", QByteArray("cq\a de\x1b g4\fabc\v pse k\x7f\r73!\tgl\b"), O::Text,
         QStringLiteral("cq de g4abc pse k\r\n73!\tgl\b"), "UTF-8", QStringLiteral("\a\x1b\f\v\x7f")},
        // The first bytes of a program: no text however short.
        {"ShortProgram", QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0\x01\0\0\0\x10\x10\0\0\0\0\0\0@\0\0\0"
                                    "\0\0\0\0\x98\x31\0\0\0\0\0\0\0\0\0\0@\08\0\x0d\0@\0\x1f\0\x1e\0", 64),
         O::NotText, QString(), ""},
        // A mark that promises UTF-16 and bytes that break it.
        {"Utf16CutShort", QByteArray("\xFF\xFEH\0i\0!", 7), O::NotText, QString(), ""},
    };
}

TEST_P(TxFileTextRows, TakesTextAsWrittenAndNothingElse)
{
    const Row& row = GetParam();
    const CTxFileText::Result r = CTxFileText::FromBytes(row.bytes, true);
    ASSERT_EQ(int(r.outcome), int(row.outcome));
    if (row.outcome != CTxFileText::Outcome::Text)
        return;
    EXPECT_EQ(r.strText, row.text);
    EXPECT_EQ(r.strLeftOut, row.leftOut);
    EXPECT_EQ(r.strEncoding, QString::fromLatin1(row.encoding));
    EXPECT_FALSE(r.bCut);
}

INSTANTIATE_TEST_SUITE_P(Files, TxFileTextRows, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

QString WriteFile(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(testsupport::dataFolder()).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

// A megabyte of text: the first 65536 characters, a line end not split
// and none left at the end, and the file's size for the operator.
TEST(TxFileText, OfALongFileTheStartIsTakenAndSaid)
{
    QByteArray line = QByteArray(77, 'x') + "\r\n";  // 79 bytes a line
    QByteArray bytes;
    while (bytes.size() < 1068671)
        bytes += line;
    const QString path = WriteFile(QStringLiteral("long.txt"), bytes);
    ASSERT_FALSE(path.isEmpty());
    const CTxFileText::Result r = CTxFileText::Read(path);
    ASSERT_EQ(int(r.outcome), int(CTxFileText::Outcome::Text));
    EXPECT_TRUE(r.bCut);
    EXPECT_EQ(r.nFileBytes, bytes.size());
    // 65536 characters as the pane counts them, each line end one: 840
    // lines of 77 and their ends, and 16 of the next.
    EXPECT_EQ(r.strText.size() - r.strText.count(QStringLiteral("\r\n")), CTxFileText::kMaxChars);
    EXPECT_EQ(r.strText.count(QStringLiteral("\r\n")), 840);
    EXPECT_TRUE(QString::fromLatin1(bytes).startsWith(r.strText));
    EXPECT_FALSE(r.strText.endsWith(QLatin1Char('\r')) || r.strText.endsWith(QLatin1Char('\n')));
    EXPECT_EQ(CTxFileText::TakenMessage(path, r), QStringLiteral("Open File: 65,536 characters of long.txt"));
    EXPECT_EQ(CTxFileText::CutMessage(path, r),
              path + QStringLiteral("\nThe file holds %1 bytes. Only its first 65,536 characters were taken: that "
                                    "much takes hours to send.")
                         .arg(QLocale(QLocale::English).toString(bytes.size())));
}

// The cut counts what the pane holds: characters left out before it take
// no place, and those after it are not said; a file whose 65536th
// character is followed only by what is left out and its last line end is
// taken whole.
TEST(TxFileText, TheCutCountsTheCharactersThePaneHolds)
{
    const QByteArray head = QByteArray("\x93") + QByteArray(65534, 'a') + "\r\n";  // 65535 characters
    struct {
        const char* name;
        QByteArray tail;
        bool cut;
        QString leftOut;
    } const cases[] = {
        {"ends at the limit", "z\x94\x1b\r\n", false, QStringLiteral("\u201c\u201d\x1b")},
        {"goes on after it", "z\x94" "b\x96\r\n", true, QStringLiteral("\u201c")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CTxFileText::Result r = CTxFileText::FromBytes(head + c.tail, true);
        ASSERT_EQ(int(r.outcome), int(CTxFileText::Outcome::Text));
        EXPECT_EQ(r.bCut, c.cut);
        EXPECT_EQ(r.strLeftOut, c.leftOut);
        EXPECT_EQ(r.strText, QString(65534, QLatin1Char('a')) + QStringLiteral("\r\nz"));
        EXPECT_EQ(CTxFileText::TakenMessage(QStringLiteral("/x/a.txt"), r),
                  QStringLiteral("Open File: 65,536 characters of a.txt"));
    }
}

TEST(TxFileText, AShortFileIsTakenWhole)
{
    const QString path = WriteFile(QStringLiteral("short.txt"), kWords.toUtf8());
    ASSERT_FALSE(path.isEmpty());
    const CTxFileText::Result r = CTxFileText::Read(path);
    ASSERT_EQ(int(r.outcome), int(CTxFileText::Outcome::Text));
    EXPECT_EQ(r.strText, kTaken);
    EXPECT_FALSE(r.bCut);
    EXPECT_EQ(CTxFileText::TakenMessage(path, r), QStringLiteral("Open File: 20 characters of short.txt"));
}

// A file that is not there, and a named pipe, which would hold the reader.
TEST(TxFileText, WhatCannotBeReadSaysWhy)
{
    const QString missing = QDir(testsupport::dataFolder()).filePath(QStringLiteral("nothing.txt"));
    CTxFileText::Result r = CTxFileText::Read(missing);
    EXPECT_EQ(int(r.outcome), int(CTxFileText::Outcome::Unreadable));
    EXPECT_FALSE(r.strError.isEmpty());
    const QString fifo = QDir(testsupport::dataFolder()).filePath(QStringLiteral("pipe.txt"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    r = CTxFileText::Read(fifo);
    EXPECT_EQ(int(r.outcome), int(CTxFileText::Outcome::Unreadable));
    EXPECT_TRUE(r.strError.contains(QStringLiteral("pipe"))) << r.strError.toStdString();
    EXPECT_EQ(CTxFileText::NotTextMessage(QStringLiteral("/tmp/a.bin")),
              QStringLiteral("/tmp/a.bin\nThis is not a text file: nothing was taken from it."));
}

} // namespace
