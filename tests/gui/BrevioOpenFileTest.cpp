// Tx > Open File in the running program, with real keys: Alt+O in channel
// 1's transmit pane, the file's path typed into the chooser, then F2. A text
// file written in UTF-8 (as text files on this system are), one written in
// Latin-1, one an editor saved as "Unicode" (UTF-16, with and without its
// byte-order mark) and one in UTF-32 with its mark all show their accented
// letters in the pane as written, and each such letter goes on air as the
// one character it is: the output wave file, decoded, holds the text. A
// Windows editor's curly quotes and dash (Windows-1252) are read as those
// signs, not as control codes, and are left out with the same word as the
// same signs in a UTF-8 file; control characters in a file (a form feed, a
// zero byte, an escape) are left out and said, never sent. The channel's
// bar counts what the pane took. A file that is no text is refused with a
// word and puts nothing in the pane; of a long one the start goes in and the
// operator is told; a hidden transmit pane is shown with the text. The
// Beacon's Open reads a file the same way, and its over sends what its box
// shows.
#include "GuiTest.h"
#include "support/BrevioPanes.h"
#include "support/BrevioPtt.h"

#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QRect>
#include <QString>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

const QString kText = QStringLiteral("Caf\u00e9 cr\u00e8me na\u00efve Zo\u00eb");
const QString kQuoted = QStringLiteral("N14 smart \u201cquotes\u201d \u2013 dash");
const QString kUnquoted = QStringLiteral("N14 smart quotes  dash");
const QString kQuotesLeftOut =
    QStringLiteral("Left out: \u201c\u201d\u2013 (PSK31 sends only Western European letters and signs)");
// Two stray control characters in 36: a text still.
const QByteArray kControls("N14 cq cq\f de qt9xvk\0 qt9xvk\x1b pse k\n", 36);
const QString kWithoutControls = QStringLiteral("N14 cq cq de qt9xvk qt9xvk pse k");
const QString kControlsLeftOut = QStringLiteral(
    "Left out: form feed, NUL, ESC (PSK31 sends no control characters but line ends, tabs and backspaces)");
// A few words with three stray ones in 29 bytes: judged as they would be in
// a page of text, a text too.
const QByteArray kShortControls("cq\a de\x1b g4abc\f pse\v k\x7f 73 gl\n");
const QString kShortWithoutControls = QStringLiteral("cq de g4abc pse k 73 gl");
const QString kShortControlsLeftOut = QStringLiteral("Left out: BEL, ESC, form feed, vertical tab, DEL (PSK31 sends no "
                                                     "control characters but line ends, tabs and backspaces)");

QByteArray Encoded(const QString& text, QStringConverter::Encoding encoding, bool bMark)
{
    QStringEncoder encoder(encoding, bMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

QByteArray Windows1252(const QString& text)
{
    QByteArray bytes = text.toLatin1();
    const struct {
        char16_t sign;
        char byte;
    } signs[] = {{0x201C, '\x93'}, {0x201D, '\x94'}, {0x2013, '\x96'}};
    for (qsizetype i = 0; i < text.size(); ++i)
        for (const auto& s : signs)
            if (text[i].unicode() == s.sign)
                bytes[i] = s.byte;
    return bytes;
}

struct Row {
    const char* name;
    QByteArray bytes;  // the file
    QString pane;      // what the pane takes, and what goes on air
    QString note;      // what is said left out, empty: nothing
};

const Row kRows[] = {
    {"Utf8", (kText + QLatin1Char('\n')).toUtf8(), kText, QString()},
    {"Latin1", (kText + QLatin1Char('\n')).toLatin1(), kText, QString()},
    {"Utf16", Encoded(kText + QLatin1Char('\n'), QStringConverter::Utf16LE, true), kText, QString()},
    {"Utf16WithoutMark", Encoded(kText + QLatin1Char('\n'), QStringConverter::Utf16LE, false), kText, QString()},
    {"Utf32", Encoded(kText + QLatin1Char('\n'), QStringConverter::Utf32LE, true), kText, QString()},
    {"Windows1252", Windows1252(kQuoted + QStringLiteral("\r\n")), kUnquoted, kQuotesLeftOut},
    {"Utf8Quotes", (kQuoted + QLatin1Char('\n')).toUtf8(), kUnquoted, kQuotesLeftOut},
    {"Utf32Quotes", Encoded(kQuoted, QStringConverter::Utf32BE, true), kUnquoted, kQuotesLeftOut},
    {"ControlCharacters", kControls, kWithoutControls, kControlsLeftOut},
    {"ShortWithControlCharacters", kShortControls, kShortWithoutControls, kShortControlsLeftOut},
};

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
    // The path typed into the chooser that is up, Return.
    void Choose(const QString& path)
    {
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
    // Alt+O where the keyboard is, the path typed into the chooser, Return.
    void Open(const QString& path)
    {
        ExpectBox(BrevioProbe(), QStringLiteral("Open Text File"));
        ASSERT_TRUE(Input().Key(QStringLiteral("alt+o"))) << Input().ErrorText().toStdString();
        Choose(path);
    }
    QString Note() { return Text(QStringLiteral("CFieldNote")); }
    // The message pane of channel 1's bar.
    QString ChannelMessage()
    {
        return Unescape(Ask(QStringLiteral("text CFrameRx:1>QStatusBar"))).section(QLatin1Char('|'), 1, 1);
    }
};

class BrevioOpenFile : public OpenFile, public ::testing::WithParamInterface<Row> {};

} // namespace

TEST_P(BrevioOpenFile, TheFileIsReadAsItWasWrittenAndSentSo)
{
    const Row& row = GetParam();
    const QString output = Brevio().Folder() + QStringLiteral("/on-air.wav");
    testsupport::RecordOutput(Brevio(), output);
    Brevio().SetStoredValue(testsupport::kTxDelay, 0);
    const QString path = WriteFile(QStringLiteral("words.txt"), row.bytes);
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    Open(path);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(WaitFor([&] { return Text(kTx) == row.pane; })) << Text(kTx).toStdString();
    if (row.note.isEmpty())
        EXPECT_EQ(Ask(QStringLiteral("text CFieldNote")), QStringLiteral("none"));
    else
        EXPECT_TRUE(WaitFor([&] { return Note() == row.note; })) << Note().toStdString();
    // The count is what the pane took, not what the file held.
    EXPECT_EQ(ChannelMessage(), QStringLiteral("Open File: %1 characters of words.txt").arg(row.pane.size()));

    // Sent with Autostop: the whole text on air, each letter as itself.
    ASSERT_TRUE(FocusOn(BrevioProbe(), kTx));
    ASSERT_TRUE(Input().Key(QStringLiteral("F2")));
    ASSERT_TRUE(WaitFor([&] { return Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();
    ASSERT_TRUE(WaitFor([&] { return !Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();
    EXPECT_TRUE(Struck(kTx).startsWith(row.pane)) << Struck(kTx).toStdString();
    const QString onAir = OnAir(output);
    EXPECT_EQ(onAir.trimmed(), row.pane) << onAir.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, BrevioOpenFile, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// A Windows editor's file with control characters in it, for the Beacon.
const QByteArray kBeaconFile = Windows1252(QStringLiteral("N14 \u201cq\u201d \u2013")) +
                               QByteArray("\f de qt9xvk\0 qt9xvk\x1b pse k", 26);  // two stray controls in 35
const QString kBeaconShown = QStringLiteral("N14 q  de qt9xvk qt9xvk pse k");

class BeaconOpen : public OpenFile {
protected:
    // The Beacon window opened, the file chosen by its Open, the note up;
    // what goes on air recorded into the returned file.
    QString OpenInBeacon()
    {
        const QString output = Brevio().Folder() + QStringLiteral("/on-air.wav");
        testsupport::RecordOutput(Brevio(), output);
        Brevio().SetStoredValue(testsupport::kTxDelay, 0);
        const QString path = WriteFile(QStringLiteral("beacon.txt"), kBeaconFile);
        EXPECT_FALSE(path.isEmpty());
        EXPECT_TRUE(StartBrevio());
        EXPECT_TRUE(ChooseMenu(BrevioProbe(), QStringLiteral("Tx > Beacon")));
        EXPECT_TRUE(WaitUntilWindowActive(BrevioProbe(), QStringLiteral("CBeaconDlg")));
        ExpectBox(BrevioProbe(), QString(), QStringLiteral("Text Files"));
        EXPECT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:Open")));
        Choose(path);
        // The window manager hands the keyboard back to the Beacon a moment
        // after the chooser has gone.
        EXPECT_TRUE(WaitUntilWindowActive(BrevioProbe(), QStringLiteral("CBeaconDlg")));
        const QString box = QStringLiteral("CBeaconDlg>QPlainTextEdit");
        EXPECT_TRUE(WaitFor([&] { return Text(box) == kBeaconShown; })) << Text(box).toStdString();
        EXPECT_TRUE(WaitFor([&] {
            return Note() == QStringLiteral("Left out: \u201c\u201d\u2013, form feed, NUL, ESC (PSK31 sends only "
                                            "Western European letters and signs, and no control characters but "
                                            "line ends, tabs and backspaces)");
        })) << Note().toStdString();
        return output;
    }
    // Once: the over ends at the "[stop]" the beacon puts after the text.
    void ExpectOneOverOfWhatTheBoxShows(const QString& output)
    {
        ASSERT_TRUE(WaitFor([&] { return Transmitting(); })) << Ask(QStringLiteral("state")).toStdString();
        ASSERT_TRUE(WaitFor([&] { return !Ask(QStringLiteral("state")).contains(QLatin1String(" over=1 ")); }, StartMs()))
            << Ask(QStringLiteral("state")).toStdString();
        const QString onAir = OnAir(output);
        EXPECT_EQ(onAir.trimmed(), kBeaconShown) << onAir.toStdString();
    }
};

// The Beacon's Open on a Windows editor's file with control characters in
// it: the box shows the signs PSK31 can send and says what it left out, and
// Start, by its key, sends what the box shows.
TEST_F(BeaconOpen, TheBeaconOpensAFileAsOpenFileDoesAndSendsWhatItShows)
{
    const QString output = OpenInBeacon();
    if (HasFailure())
        return;
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+s")));
    ExpectOneOverOfWhatTheBoxShows(output);
}

// The note lies over the Beacon's buttons for a few seconds; a click on
// Start where the note covers it still starts the beacon.
TEST_F(BeaconOpen, AClickOnAButtonUnderTheLeftOutNoteReachesTheButton)
{
    const QString output = OpenInBeacon();
    if (HasFailure())
        return;
    const QRect note = ParseRect(Ask(QStringLiteral("locate CFieldNote")));
    const QRect start = ParseRect(Ask(QStringLiteral("locate button:Start")));
    const QRect under = note.intersected(start);
    ASSERT_FALSE(under.isEmpty()) << "the note no longer lies over Start: move the click";
    ASSERT_TRUE(Input().Click(under.center())) << Input().ErrorText().toStdString();
    ExpectOneOverOfWhatTheBoxShows(output);
}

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
// pane comes up with the file's first 65,536 characters (the guide's
// figure), and a box tells that the rest was left out.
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
                               QStringLiteral("Only its first 65,536 characters were taken"));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->text.contains(
        QStringLiteral("The file holds %1 bytes.").arg(QLocale(QLocale::English).toString(bytes.size()))))
        << box->text.toStdString();
    // 840 lines of 77 and 16 of the next, as the file has them: 65,536
    // characters as the pane counts them, a line end one.
    QString expected;
    for (int i = 0; i < 840; ++i)
        expected += QString(77, QLatin1Char('x')) + QLatin1Char('\n');
    expected += QString(16, QLatin1Char('x'));
    EXPECT_NE(Ask(QStringLiteral("locate ") + kTx), QStringLiteral("none")) << "the transmit pane stays hidden";
    EXPECT_EQ(Text(kTx), expected);
}
