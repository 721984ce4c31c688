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
    return {
        {"Utf8", kWords.toUtf8(), O::Text, kTaken, "UTF-8"},
        {"Utf8WithMark", Encoded(QStringConverter::Utf8, kWords, true), O::Text, kTaken, "UTF-8"},
        {"Latin1", kWords.toLatin1(), O::Text, kTaken, "Latin-1"},
        {"Utf16LittleEndianWithMark", Encoded(QStringConverter::Utf16LE, kWords, true), O::Text, kTaken, "UTF-16"},
        {"Utf16BigEndianWithMark", Encoded(QStringConverter::Utf16BE, kWords, true), O::Text, kTaken, "UTF-16"},
        {"Utf16WithoutMark", Encoded(QStringConverter::Utf16LE, kWords, false), O::Text, kTaken, "UTF-16"},
        {"Utf32WithMark", Encoded(QStringConverter::Utf32LE, kWords, true), O::Text, kTaken, "UTF-32"},
        // Line ends of every kind, a last line without one, a blank line kept.
        {"LineEnds", QByteArray("one\r\ntwo\rthree\n\nfour"), O::Text, QStringLiteral("one\r\ntwo\r\nthree\r\n\r\nfour"),
         "UTF-8"},
        {"TabsAndFormFeed", QByteArray("a\tb\fc\n"), O::Text, QStringLiteral("a\tb\fc"), "UTF-8"},
        {"DosEndOfFile", QByteArray("hello\r\n\x1A"), O::Text, QStringLiteral("hello"), "UTF-8"},
        {"Empty", QByteArray(), O::Text, QString(), "UTF-8"},
        {"Binary", binary, O::NotText, QString(), ""},
        {"ZeroInText", QByteArray("hello\0world\n", 12), O::NotText, QString(), ""},
        {"Escape", QByteArray("bold \x1B[1mtext\n"), O::NotText, QString(), ""},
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
    EXPECT_LE(r.strText.size(), CTxFileText::kMaxChars);
    EXPECT_GE(r.strText.size(), CTxFileText::kMaxChars - 2);
    EXPECT_TRUE(QString::fromLatin1(bytes).startsWith(r.strText));
    EXPECT_FALSE(r.strText.endsWith(QLatin1Char('\r')) || r.strText.endsWith(QLatin1Char('\n')));
    // 65536 characters of 79-character lines: 829 lines and 45 of the next,
    // each line end one character in the pane.
    EXPECT_EQ(CTxFileText::TakenMessage(path, r), QStringLiteral("Open File: 64,707 characters of long.txt"));
    EXPECT_EQ(CTxFileText::CutMessage(path, r),
              path + QStringLiteral("\nThe file holds %1 bytes. Only its first 64,707 characters were taken: that "
                                    "much takes hours to send.")
                         .arg(QLocale(QLocale::English).toString(bytes.size())));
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
