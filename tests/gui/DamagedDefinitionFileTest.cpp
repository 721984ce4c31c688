// Each program started on a definitions file that was cut short (PSK31
// Brevio's macros without the last macro's end line, FT-817 Corvane's band
// definitions cut at 1,500 bytes inside a band set, its memory archive
// without the last end line or cut inside its last record): it says at
// start which file, which record and where it stops, shows what it could
// read, and the ordinary save by keys (the Macros Manager's OK after a new
// macro, the Custom Bands Manager's OK) and the Memory Manager's Archive >
// Save to file onto that very file are refused with a word and leave the
// file byte for byte as it was. The Tags Manager and the Alarms window over
// such a file, or one made read-only, stay open after their refused OK, and
// their Cancel takes the new entry back.
#include "GuiTest.h"
#include "platform/RegularFile.h"
#include "support/TagFiles.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

const QString kMacrosManager = QStringLiteral("CMacrosManagerDialog");

class DamagedDefinitionFile : public GuiTest {
protected:
    std::optional<Window> Shown(ProbeClient& probe, const QString& cls)
    {
        for (const Window& w : ParseGeometry(probe.Ask(QStringLiteral("geometry"))))
            if (w.className == cls && w.state != QLatin1String("hidden"))
                return w;
        return std::nullopt;
    }
    QString Text(ProbeClient& probe, const QString& target)
    {
        return Unescape(probe.Ask(QStringLiteral("text ") + target));
    }
    QRect Rect(ProbeClient& probe, const QString& target)
    {
        return ParseRect(probe.Ask(QStringLiteral("locate ") + target));
    }
    static bool Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }
};

// One record of the memory archive as the program writes it: USB, its label
// shown, the receive frequency in 10 Hz units.
QByteArray archiveRecord(const char* label, uint32_t hz)
{
    uint8_t bytes[26] = {0x81, 0x00, 0x00, 0x00, 0x80};
    const uint32_t tenHz = hz / 10;
    bytes[10] = uint8_t(tenHz >> 24);
    bytes[11] = uint8_t(tenHz >> 16);
    bytes[12] = uint8_t(tenHz >> 8);
    bytes[13] = uint8_t(tenHz);
    const QByteArray text = QByteArray(label).leftJustified(8, ' ', true);
    for (int i = 0; i < 8; ++i)
        bytes[18 + i] = uint8_t(text[i]);
    QByteArray digits;
    for (uint8_t b : bytes)
        digits += QByteArray::number(b).rightJustified(3, '0');
    return "#\r\n119 " + digits + "\r\n120 1\r\n-@-\r\n";
}

// Eight channels behind the program's banner, "PSK30" the last.
QByteArray ArchiveFile()
{
    const QByteArray rule(60, '#');
    QByteArray bytes = rule + "\r\n#\r\n#   FT-817 Corvane by QT9XVK\r\n#\r\n#   Contents ..: Memory archive\r\n#\r\n" +
                       rule + "\r\n#\r\n";
    const char* labels[] = {"CALL", "NET", "PSK20", "PSK40", "PSK80", "FT8", "BEACON", "PSK30"};
    for (int i = 0; i < 8; ++i)
        bytes += archiveRecord(labels[i], 7000000 + 10000 * uint32_t(i));
    return bytes + "#\r\n" + rule + "\r\n#@filetype=5";
}

QByteArray Sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Four macros as the program writes them, "Station info" the last.
QByteArray MacrosFile()
{
    const QString rule(60, QLatin1Char('#'));
    QStringList lines{rule, "#", "#   PSK31 Brevio by QT9XVK", "#", "#   Contents ..: Macro definitions",
                      "#",  rule, "#"};
    const QStringList titles = {"CQ", "Answer", "Bye", "Station info"};
    for (const QString& title : titles)
        lines << "#" << "100 " + title << "104 " + title.left(3) << "102 0" << "103 1" << "101 text of " + title
              << "-@-";
    lines << "#" << rule << "#@filetype=1";
    return lines.join(QStringLiteral("\r\n")).toLatin1();
}

// A definitions file of PSK31 Brevio as the program writes it: its banner
// of the kind, the records, its closing lines.
QByteArray DefinitionsFile(int kind, const char* contents, const QStringList& records)
{
    const QString rule(60, QLatin1Char('#'));
    QStringList lines{rule, "#", "#   PSK31 Brevio by QT9XVK", "#", QStringLiteral("#   Contents ..: %1").arg(QLatin1String(contents)),
                      "#",  rule};
    lines << records << "#" << rule << QStringLiteral("#@filetype=%1").arg(kind);
    return lines.join(QStringLiteral("\r\n")).toLatin1();
}

// Two tags of the operator's, "Rig" and "Net".
QByteArray TagsFile()
{
    QStringList records;
    for (const char* title : {"Rig", "Net"})
        records << "#" << QStringLiteral("100 %1").arg(QLatin1String(title)) << "102 0" << "103 1" << "104 0" << "106 "
                << "-@-";
    return DefinitionsFile(0, "Tag definitions", records);
}

// Two alarms, "Beta" and "Gamma".
QByteArray AlarmsFile()
{
    QStringList records{"#", "200 1"};
    for (const char* title : {"Beta", "Gamma"})
        records << "#" << "100 " << QStringLiteral("101 %1").arg(QString::fromLatin1(title).toLower()) << "106 "
                << QStringLiteral("102 %1").arg(QLatin1String(title)) << "103 " << "104 1" << "105 1" << "-@-";
    return DefinitionsFile(3, "Alarm definitions", records);
}

bool Chattr(const char* flag, const QString& path)
{
    return QProcess::execute(QStringLiteral("chattr"), {QString::fromLatin1(flag), path}) == 0;
}

// A definitions window of PSK31 Brevio whose save the file refuses.
struct RefusedSaveCase {
    const char* name;
    const char* file;
    QByteArray (*bytes)();
    const char* menu;
    const char* window;
    const char* caption;
    const char* editor;
    // What is typed into the editor for the new entry, a tab for the Tab
    // key; the editor's default button then takes Return.
    const char* typed;
    const char* notSaved;
    // Cut inside its last record (told at start), or whole and made
    // immutable (as root: the one way to refuse root a write).
    bool damaged;
};

const RefusedSaveCase kRefusedSaveCases[] = {
    {"TagsCut", "PSK31 Brevio Tags v2.txt", TagsFile, "Tags > Manager", "CTagsManagerDialog", "Tags Manager",
     "CTagEditorDialog", "Qrg", "The tags were not saved:", true},
    {"TagsReadOnly", "PSK31 Brevio Tags v2.txt", TagsFile, "Tags > Manager", "CTagsManagerDialog", "Tags Manager",
     "CTagEditorDialog", "Qrg", "The tags were not saved:", false},
    {"AlarmsCut", "PSK31 Brevio Alarms.txt", AlarmsFile, "Browser > Define Alarms", "CAlarmsDlg",
     "Super Browser Alarms", "CAlarmDlg", "Qrg\tqrg", "The alarms were not saved:", true},
    {"AlarmsReadOnly", "PSK31 Brevio Alarms.txt", AlarmsFile, "Browser > Define Alarms", "CAlarmsDlg",
     "Super Browser Alarms", "CAlarmDlg", "Qrg\tqrg", "The alarms were not saved:", false},
};

void PrintTo(const RefusedSaveCase& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedSave : public DamagedDefinitionFile, public ::testing::WithParamInterface<RefusedSaveCase> {
protected:
    QString Ask(const QString& question) { return BrevioProbe().Ask(question); }
    void TearDown() override
    {
        if (m_bFrozen)
            Chattr("-i", m_path);
        DamagedDefinitionFile::TearDown();
    }
    // The case's file as the program finds it at start, cut inside its last
    // record after its title's line or whole and made immutable, and the
    // program up with the start's word answered. A caller returns when
    // this failed or skipped.
    void StartOverTheFile()
    {
        const RefusedSaveCase& c = GetParam();
        m_path = BrevioDataFolder() + QLatin1Char('/') + QLatin1String(c.file);
        m_bytes = c.bytes();
        if (c.damaged) {
            const qsizetype last = m_bytes.lastIndexOf("\r\n-@-");
            ASSERT_GT(last, 0);
            m_bytes.truncate(m_bytes.lastIndexOf("\r\n", last - 1));
        }
        QDir().mkpath(BrevioDataFolder());
        ASSERT_TRUE(Write(m_path, m_bytes));
        if (!c.damaged) {
            m_bFrozen = Chattr("+i", m_path);
            if (!m_bFrozen)
                GTEST_SKIP() << "chattr could not make the file immutable (not root, or a file system without it)";
        }
        ASSERT_TRUE(LaunchBrevio());
        if (c.damaged) {
            ASSERT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Error"), QStringLiteral("cannot be read whole")).has_value())
                << Brevio().Diagnostics().toStdString();
        }
        ASSERT_TRUE(WaitUntilActive(BrevioProbe(), StartMs()));
    }

    QString m_path;
    QByteArray m_bytes;
    bool m_bFrozen = false;
    int BoxesSaying(const QString& words)
    {
        int n = 0;
        for (const Box& box : Boxes(BrevioProbe()))
            n += box.text.contains(words);
        return n;
    }
};

} // namespace

// Tags > Manager and Browser > Define Alarms over a file cut inside its last
// record or made read-only: a new entry "Qrg" by keys, and OK. The save is
// refused with a word and the window stays open on the entry, marked
// unsaved; Escape and "really cancel ?" Yes take it back: not on the tags
// bar, not listed when the window is opened again, the file byte for byte
// as it was, and the program closes without naming anything as lost,
// leaving the file as it was.
TEST_P(RefusedSave, TheWindowStaysOpenAndItsCancelTakesTheWorkBack)
{
    const RefusedSaveCase& c = GetParam();
    StartOverTheFile();
    if (IsSkipped() || HasFatalFailure())
        return;
    const QString& path = m_path;
    const QByteArray& bytes = m_bytes;
    const QString window = QString::fromLatin1(c.window);
    const QString list = window + QStringLiteral(">COwnListCtrl");
    const bool tags = window == QLatin1String("CTagsManagerDialog");
    const QString kept = tags ? QStringLiteral("Rig") : QStringLiteral("Beta");
    if (tags) {
        ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("tag Rig")) != QLatin1String("none"); }))
            << Ask(QStringLiteral("tag Rig")).toStdString();
    }
    auto open = [&] {
        return ChooseMenu(BrevioProbe(), QString::fromLatin1(c.menu)) && WaitUntilWindowActive(BrevioProbe(), window) &&
               WaitFor([&] { return Text(BrevioProbe(), list).contains(kept); });
    };

    // A new entry, by keys.
    ASSERT_TRUE(open()) << Ask(QStringLiteral("geometry")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Insert")));
    ASSERT_TRUE(WaitUntilWindowActive(BrevioProbe(), QString::fromLatin1(c.editor)));
    const QStringList parts = QString::fromLatin1(c.typed).split(QLatin1Char('\t'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            ASSERT_TRUE(Input().Key(QStringLiteral("Tab")));
        ASSERT_TRUE(Input().Type(parts[i]));
    }
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitUntilWindowActive(BrevioProbe(), window));
    ASSERT_TRUE(WaitFor([&] { return Text(BrevioProbe(), list).contains(QLatin1String("Qrg")); }))
        << Text(BrevioProbe(), list).toStdString();

    // OK by its letter: refused, said, and the window still open on it.
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+o")));
    const std::optional<Box> refused = AnswerBox(BrevioProbe(), QStringLiteral("Error"), QString::fromLatin1(c.notSaved));
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(WaitUntilWindowActive(BrevioProbe(), window)) << "the window closed on what it could not save";
    EXPECT_EQ(Shown(BrevioProbe(), window).value_or(Window{}).title, QLatin1String(c.caption) + QStringLiteral(" *"));
    EXPECT_TRUE(Text(BrevioProbe(), list).contains(QLatin1String("Qrg")));
    EXPECT_EQ(testsupport::FileBytes(path), bytes);

    // Escape, and Yes to "really cancel ?": gone. (A window that closed at
    // OK goes on to show what became of the entry.)
    if (Shown(BrevioProbe(), window).has_value()) {
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
        ASSERT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Cancel"),
                              QStringLiteral("You have outstanding changes - really cancel ?"), QStringLiteral("y")));
        ASSERT_TRUE(WaitFor([&] { return !Shown(BrevioProbe(), window).has_value(); }));
    }
    if (tags) {
        EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("tag Rig")) != QLatin1String("none"); }));
        EXPECT_EQ(Ask(QStringLiteral("tag Qrg")), QStringLiteral("none")) << "the cancelled tag is on the tags bar";
    }
    ASSERT_TRUE(WaitUntilActive(BrevioProbe(), WaitMs()));
    ASSERT_TRUE(open());
    EXPECT_FALSE(Text(BrevioProbe(), list).contains(QLatin1String("Qrg"))) << "the cancelled entry is listed again";
    EXPECT_EQ(Shown(BrevioProbe(), window).value_or(Window{}).title, QLatin1String(c.caption));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitFor([&] { return !Shown(BrevioProbe(), window).has_value(); }));
    EXPECT_EQ(testsupport::FileBytes(path), bytes);

    // Closed: nothing to name as lost, the file as it was.
    ASSERT_TRUE(ProgramProcess::RequestClose(QString::fromLatin1(kBrevioIdentifier)));
    EXPECT_TRUE(Brevio().WaitForExit(WaitMs())) << "a question or box held the closing: "
                                               << Brevio().Diagnostics().toStdString();
    EXPECT_EQ(BoxesSaying(QStringLiteral("lost")), 0);
    EXPECT_EQ(BoxesSaying(QString::fromLatin1(c.notSaved)), 1) << "told at the refusal only";
    EXPECT_FALSE(Brevio().Diagnostics().contains(QLatin1String("lost when the program ends")))
        << Brevio().Diagnostics().toStdString();
    EXPECT_EQ(testsupport::FileBytes(path), bytes);
}

// The same windows left by OK with nothing changed, at once and after a new
// entry was refused and cancelled, by OK's letter and by Return: nothing is
// lost, so the window closes once the refusal is answered, the file as it
// was, and closing the program names nothing as lost.
TEST_P(RefusedSave, OkWithNothingChangedCloses)
{
    const RefusedSaveCase& c = GetParam();
    StartOverTheFile();
    if (IsSkipped() || HasFatalFailure())
        return;
    const QString& path = m_path;
    const QByteArray& bytes = m_bytes;
    const QString window = QString::fromLatin1(c.window);
    const QString list = window + QStringLiteral(">COwnListCtrl");
    const QString kept = window == QLatin1String("CTagsManagerDialog") ? QStringLiteral("Rig") : QStringLiteral("Beta");
    auto open = [&] {
        return ChooseMenu(BrevioProbe(), QString::fromLatin1(c.menu)) && WaitUntilWindowActive(BrevioProbe(), window) &&
               WaitFor([&] { return Text(BrevioProbe(), list).contains(kept); });
    };
    auto okCloses = [&](const QString& key) {
        SCOPED_TRACE(key.toStdString());
        ASSERT_TRUE(open()) << Ask(QStringLiteral("geometry")).toStdString();
        EXPECT_EQ(Shown(BrevioProbe(), window).value_or(Window{}).title, QLatin1String(c.caption));
        ASSERT_TRUE(Input().Key(key));
        ASSERT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Error"), QString::fromLatin1(c.notSaved)).has_value());
        EXPECT_TRUE(WaitFor([&] { return !Shown(BrevioProbe(), window).has_value(); }))
            << "the window stayed open with nothing changed: " << Ask(QStringLiteral("geometry")).toStdString();
        ASSERT_TRUE(WaitUntilActive(BrevioProbe(), WaitMs()));
        EXPECT_EQ(testsupport::FileBytes(path), bytes);
    };
    okCloses(QStringLiteral("alt+o"));

    // A new entry refused at OK, then cancelled.
    ASSERT_TRUE(open());
    ASSERT_TRUE(Input().Key(QStringLiteral("Insert")));
    ASSERT_TRUE(WaitUntilWindowActive(BrevioProbe(), QString::fromLatin1(c.editor)));
    const QStringList parts = QString::fromLatin1(c.typed).split(QLatin1Char('\t'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            ASSERT_TRUE(Input().Key(QStringLiteral("Tab")));
        ASSERT_TRUE(Input().Type(parts[i]));
    }
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitUntilWindowActive(BrevioProbe(), window));
    ASSERT_TRUE(WaitFor([&] { return Text(BrevioProbe(), list).contains(QLatin1String("Qrg")); }));
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+o")));
    ASSERT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Error"), QString::fromLatin1(c.notSaved)).has_value());
    ASSERT_TRUE(WaitUntilWindowActive(BrevioProbe(), window));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(
        AnswerBox(BrevioProbe(), QStringLiteral("Cancel"), QStringLiteral("really cancel ?"), QStringLiteral("y")));
    ASSERT_TRUE(WaitFor([&] { return !Shown(BrevioProbe(), window).has_value(); }));
    ASSERT_TRUE(WaitUntilActive(BrevioProbe(), WaitMs()));

    okCloses(QStringLiteral("Return"));

    ASSERT_TRUE(ProgramProcess::RequestClose(QString::fromLatin1(kBrevioIdentifier)));
    EXPECT_TRUE(Brevio().WaitForExit(WaitMs())) << Brevio().Diagnostics().toStdString();
    EXPECT_EQ(BoxesSaying(QStringLiteral("lost")), 0);
    EXPECT_EQ(testsupport::FileBytes(path), bytes);
}

INSTANTIATE_TEST_SUITE_P(Windows, RefusedSave, ::testing::ValuesIn(kRefusedSaveCases),
                         [](const ::testing::TestParamInfo<RefusedSaveCase>& info) { return std::string(info.param.name); });

// "PSK31 Brevio Macros v2.txt" with only the last "-@-" removed: told at
// start, three macros shown, and OK after a new macro refused, the file as
// it was.
TEST_F(DamagedDefinitionFile, BrevioNamesACutMacrosFileAndNoSaveWritesOverIt)
{
    const QString path = BrevioDataFolder() + QStringLiteral("/PSK31 Brevio Macros v2.txt");
    QByteArray bytes = MacrosFile();
    const qsizetype end = bytes.lastIndexOf("\r\n-@-");
    ASSERT_GT(end, 0);
    bytes.remove(end, 5);
    QDir().mkpath(BrevioDataFolder());
    ASSERT_TRUE(Write(path, bytes));

    ASSERT_TRUE(LaunchBrevio());
    const std::optional<Box> told =
        AnswerBox(BrevioProbe(), QStringLiteral("Error"), QStringLiteral("cannot be read whole"));
    ASSERT_TRUE(told.has_value()) << Brevio().Diagnostics().toStdString();
    EXPECT_TRUE(told->text.contains(QStringLiteral(
        "PSK31 Brevio Macros v2.txt\" cannot be read whole (it ends in the middle of a macro, as a file cut short "
        "does: the 4th macro, \"Station info\", begins at line 31 and stops at line 35 with no end line \"-@-\").")))
        << told->text.toStdString();
    EXPECT_TRUE(told->text.contains(QStringLiteral("changes to the macros are not saved in it until it is moved away")))
        << told->text.toStdString();
    ASSERT_TRUE(WaitUntilActive(BrevioProbe(), StartMs()));
    EXPECT_EQ(testsupport::FileBytes(path), bytes);

    // Macros > Manager by its letters: the three whole macros.
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+m")) && Input().Key(QStringLiteral("m")));
    ASSERT_TRUE(WaitUntilWindowActive(BrevioProbe(), kMacrosManager)) << BrevioProbe().Ask("geometry").toStdString();
    const QString list = kMacrosManager + QStringLiteral(">COwnListCtrl");
    ASSERT_TRUE(WaitFor([&] { return Text(BrevioProbe(), list).contains(QLatin1String("Bye")); }))
        << Text(BrevioProbe(), list).toStdString();
    EXPECT_FALSE(Text(BrevioProbe(), list).contains(QLatin1String("Station info")));

    // File > New by its letters, a macro typed, its OK.
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+f")) && Input().Key(QStringLiteral("n")));
    ASSERT_TRUE(WaitUntilWindowActive(BrevioProbe(), QStringLiteral("CMacroEditorDialog")));
    ASSERT_TRUE(Input().Type(QStringLiteral("Net call")) && Input().Key(QStringLiteral("Tab")) &&
                Input().Type(QStringLiteral("Net")) && Input().Key(QStringLiteral("Tab")) &&
                Input().Type(QStringLiteral("qrz net")));
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:OK")));
    ASSERT_TRUE(WaitUntilWindowActive(BrevioProbe(), kMacrosManager));
    ASSERT_TRUE(WaitFor([&] { return Text(BrevioProbe(), list).contains(QLatin1String("Net call")); }));

    // The manager's OK by its letter: refused, said, the file as it was.
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+o")));
    const std::optional<Box> refused =
        AnswerBox(BrevioProbe(), QStringLiteral("Error"), QStringLiteral("The macros were not saved:"));
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->text.contains(QStringLiteral("could not be read whole when the program started")))
        << refused->text.toStdString();
    EXPECT_EQ(testsupport::FileBytes(path), bytes);
    // Still open, the new macro in it, to be kept elsewhere.
    EXPECT_TRUE(WaitUntilWindowActive(BrevioProbe(), kMacrosManager));
    EXPECT_TRUE(Text(BrevioProbe(), list).contains(QLatin1String("Net call")));
    EXPECT_EQ(testsupport::FileBytes(path), bytes);
}

// The same cut macros file: a macro made in the manager, its OK refused,
// then Escape and "really cancel ?" Yes by keys: the macro is gone from the
// program (not on the macros bar, not in the manager opened again, its
// title free again), and once the damaged file is moved away the next save
// writes the macros without it.
TEST_F(DamagedDefinitionFile, BrevioForgetsAMacroCancelledAfterItsSaveWasRefused)
{
    const QString path = BrevioDataFolder() + QStringLiteral("/PSK31 Brevio Macros v2.txt");
    QByteArray bytes = MacrosFile();
    const qsizetype end = bytes.lastIndexOf("\r\n-@-");
    ASSERT_GT(end, 0);
    bytes.remove(end, 5);
    QDir().mkpath(BrevioDataFolder());
    ASSERT_TRUE(Write(path, bytes));
    ASSERT_TRUE(LaunchBrevio());
    ASSERT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Error"), QStringLiteral("cannot be read whole")).has_value())
        << Brevio().Diagnostics().toStdString();
    ASSERT_TRUE(WaitUntilActive(BrevioProbe(), StartMs()));

    const QString list = kMacrosManager + QStringLiteral(">COwnListCtrl");
    auto openManager = [&] {
        return Input().Key(QStringLiteral("alt+m")) && Input().Key(QStringLiteral("m")) &&
               WaitUntilWindowActive(BrevioProbe(), kMacrosManager) &&
               WaitFor([&] { return Text(BrevioProbe(), list).contains(QLatin1String("Bye")); });
    };
    auto newMacro = [&](const QString& title, const QString& shortTitle) {
        return Input().Key(QStringLiteral("alt+f")) && Input().Key(QStringLiteral("n")) &&
               WaitUntilWindowActive(BrevioProbe(), QStringLiteral("CMacroEditorDialog")) && Input().Type(title) &&
               Input().Key(QStringLiteral("Tab")) && Input().Type(shortTitle) && Input().Key(QStringLiteral("Tab")) &&
               Input().Type(QStringLiteral("qrz net")) && ClickOn(BrevioProbe(), QStringLiteral("button:OK")) &&
               WaitUntilWindowActive(BrevioProbe(), kMacrosManager) &&
               WaitFor([&] { return Text(BrevioProbe(), list).contains(title); });
    };
    ASSERT_TRUE(openManager()) << BrevioProbe().Ask("geometry").toStdString();
    ASSERT_TRUE(newMacro(QStringLiteral("Net call"), QStringLiteral("Net")));
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+o")));
    ASSERT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Error"), QStringLiteral("The macros were not saved:")).has_value());
    ASSERT_TRUE(WaitUntilWindowActive(BrevioProbe(), kMacrosManager));
    EXPECT_EQ(Shown(BrevioProbe(), kMacrosManager).value_or(Window{}).title, QStringLiteral("Macros Manager *"));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    const std::optional<Box> asked = AnswerBox(BrevioProbe(), QStringLiteral("Cancel"),
                                               QStringLiteral("You have outstanding changes - really cancel ?"),
                                               QStringLiteral("y"));
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->answer, QStringLiteral("Yes"));
    ASSERT_TRUE(WaitFor([&] { return !Shown(BrevioProbe(), kMacrosManager).has_value(); }));

    EXPECT_TRUE(WaitFor([&] { return Rect(BrevioProbe(), QStringLiteral("CMacrosBar>item:[2] Bye")).isValid(); }))
        << Text(BrevioProbe(), QStringLiteral("CMacrosBar>QListWidget")).toStdString();
    EXPECT_FALSE(Rect(BrevioProbe(), QStringLiteral("CMacrosBar>item:[3] Net")).isValid())
        << "the cancelled macro is on the bar: " << Text(BrevioProbe(), QStringLiteral("CMacrosBar>QListWidget")).toStdString();
    ASSERT_TRUE(WaitUntilActive(BrevioProbe(), WaitMs()));
    ASSERT_TRUE(openManager());
    EXPECT_FALSE(Text(BrevioProbe(), list).contains(QLatin1String("Net call")));
    // Its title free again: no "Title in Use".
    ASSERT_TRUE(newMacro(QStringLiteral("Net call"), QStringLiteral("Net")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Cancel"), QStringLiteral("really cancel ?"), QStringLiteral("y")));
    ASSERT_TRUE(WaitFor([&] { return !Shown(BrevioProbe(), kMacrosManager).has_value(); }));
    EXPECT_EQ(testsupport::FileBytes(path), bytes);

    // The damaged file moved away: the next save writes what the program
    // holds, without the cancelled macro.
    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".damaged")));
    ASSERT_TRUE(WaitUntilActive(BrevioProbe(), WaitMs()));
    ASSERT_TRUE(openManager());
    ASSERT_TRUE(newMacro(QStringLiteral("Other"), QStringLiteral("Oth")));
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+o")));
    ASSERT_TRUE(WaitFor([&] { return !Shown(BrevioProbe(), kMacrosManager).has_value(); }));
    const QString written = QString::fromLatin1(testsupport::FileBytes(path));
    EXPECT_TRUE(written.contains(QStringLiteral("\r\n100 Other\r\n"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("\r\n100 Bye\r\n"))) << written.toStdString();
    EXPECT_FALSE(written.contains(QStringLiteral("Net call"))) << written.toStdString();
    ExpectNoUnexpectedBoxes();
}

// FT-817 Corvane's band definitions cut at 1,500 bytes, inside a band set
// after three whole ones: told at start, and the Custom Bands Manager's OK
// with nothing changed is refused, the file as it was.
TEST_F(DamagedDefinitionFile, CorvaneNamesACutBandsFileAndNoSaveWritesOverIt)
{
    // A data folder of a used FT-817 Corvane, closed as the window system
    // asks it to, with Continue in its "Closing..." question.
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(Corvane().RequestClose());
    ASSERT_TRUE(Input().WaitForWindow(Corvane().Pid(), QStringLiteral("^Closing\\.\\.\\.$")) != 0u);
    ASSERT_TRUE(WaitForActive(CorvaneProbe(), QStringLiteral("Closing...")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(Corvane().WaitForExit(WaitMs())) << Corvane().Diagnostics().toStdString();

    // The band sets as Load Defaults writes them, cut.
    QFile defaults(QDir(testsupport::buildDir()).filePath(QStringLiteral("bin/FT-817 Default Band Definitions.txt")));
    ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
    const QByteArray bytes = defaults.readAll().left(1500);
    ASSERT_TRUE(bytes.endsWith("\r\n201 31")) << bytes.right(40).toStdString();
    const QString path = Corvane().Folder() + QStringLiteral("/data/FT-817 Band Definitions.txt");
    ASSERT_TRUE(Write(path, bytes));

    ASSERT_TRUE(Corvane().Restart());
    const std::optional<Box> told =
        AnswerBox(CorvaneProbe(), QStringLiteral("Error"), QStringLiteral("cannot be read whole"));
    ASSERT_TRUE(told.has_value()) << Corvane().Diagnostics().toStdString();
    EXPECT_TRUE(told->text.contains(QStringLiteral(
        "FT-817 Band Definitions.txt\" cannot be read whole (it ends in the middle of a band set, as a file cut short "
        "does: the 4th band set, \"Broadcast Shortwave\", begins at line 119 and stops at line 141 with no end line "
        "\"@D@\").")))
        << told->text.toStdString();
    ASSERT_TRUE(Corvane().WaitUntilServing(StartMs())) << Corvane().Diagnostics().toStdString();
    ASSERT_TRUE(WaitUntilActive(CorvaneProbe(), WaitMs()));
    EXPECT_EQ(testsupport::FileBytes(path), bytes);

    // Bands > Manager (Ctrl+B): the three whole sets; OK with nothing changed.
    ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+b")));
    ASSERT_TRUE(WaitForActive(CorvaneProbe(), QStringLiteral("Custom Bands Manager")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    const std::optional<Box> refused =
        AnswerBox(CorvaneProbe(), QStringLiteral("Error"), QStringLiteral("The band sets were not saved:"));
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->text.contains(QStringLiteral("could not be read whole when the program started")))
        << refused->text.toStdString();
    ASSERT_TRUE(WaitUntilActive(CorvaneProbe(), WaitMs()));
    EXPECT_EQ(testsupport::FileBytes(path), bytes);
}

// FT-817 Corvane's memory archive without its last "-@-", and cut inside its
// last record: the Memory Manager names the 8th channel and shows 7; Archive
// > Save to file by keys, Return on the file the chooser offers (that very
// archive) and Yes to replacing it: refused with the ordinary save's word,
// saying the Memory Manager named it, the archive byte for byte as it was,
// the manager still open with its 7 channels. Put back by a copy of itself
// (cp -p and mv: the same bytes under a new number), it is refused the same
// way; saved to another file, the channels are written there.
namespace {
class ArchiveSaveToFile : public DamagedDefinitionFile, public ::testing::WithParamInterface<int> {};
} // namespace

TEST_P(ArchiveSaveToFile, LeavesTheDamagedArchiveAsItIs)
{
    ASSERT_TRUE(StartCorvane());
    const QString data = Corvane().Folder() + QStringLiteral("/data");
    const QString path = data + QStringLiteral("/FT-817 Memory Archive.txt");
    const QByteArray whole = ArchiveFile();
    QByteArray noEnd = whole;
    noEnd.remove(noEnd.lastIndexOf("\r\n-@-"), 5);
    const QByteArray cut = whole.left(whole.lastIndexOf("\r\n120 1") + 5);
    const QString other = data + QStringLiteral("/kept elsewhere.txt");
    QDir().mkpath(data);

    const struct {
        const char* what;
        QByteArray bytes;
        const char* told;
    } damages[] = {
        {"the last end line removed", noEnd,
         "the 8th memory channel begins at line 38 and stops at line 39 with no end line \"-@-\")"},
        {"cut inside the last record", cut,
         "the 8th memory channel begins at line 38 and stops at line 39 with no end line \"-@-\")"},
    };
    {
        const auto& d = damages[GetParam()];
        ASSERT_TRUE(Write(path, d.bytes));
        QFile::remove(other);
        const QByteArray before = Sha256(testsupport::FileBytes(path));

        // Memory > Manager by its letters: the 8th channel named, 7 shown.
        ASSERT_TRUE(Input().Key(QStringLiteral("alt+m")) && Input().Key(QStringLiteral("m")));
        const std::optional<Box> told =
            AnswerBox(CorvaneProbe(), QStringLiteral("Error"), QStringLiteral("cannot be read whole"));
        ASSERT_TRUE(told.has_value()) << Corvane().Diagnostics().toStdString();
        EXPECT_TRUE(told->text.contains(QLatin1String(d.told))) << told->text.toStdString();
        EXPECT_TRUE(told->text.contains(QStringLiteral("The program leaves the file as it is: changes to the memory "
                                                       "channels are not saved in it until it is moved away.")))
            << told->text.toStdString();
        ASSERT_TRUE(WaitFor([&] {
            return CorvaneProbe().Ask(QStringLiteral("memory-ready")).startsWith(QStringLiteral("title="));
        })) << CorvaneProbe().Ask(QStringLiteral("memory-ready")).toStdString();
        const auto archive = [&] {
            return CorvaneProbe().Ask(QStringLiteral("memory-list archive")).split(QLatin1Char(';'));
        };
        ASSERT_EQ(archive().size(), 7) << archive().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(archive().join(QLatin1Char(';')).contains(QLatin1String("PSK30")));

        // Archive > Save to file by its letters; the chooser offers the
        // archive itself: Return, and Yes to replacing it.
        const auto chooserUp = [&] {
            for (const Box& box : Boxes(CorvaneProbe()))
                if (box.kind == QLatin1String("save file") && !box.answered)
                    return ActiveTitle(CorvaneProbe()) == QLatin1String("Save Memory Definitions");
            return false;
        };
        ExpectBox(CorvaneProbe(), QStringLiteral("Save Memory Definitions"));
        ASSERT_TRUE(WaitForActive(CorvaneProbe(), QStringLiteral("Memory Manager")));
        ASSERT_TRUE(Input().Key(QStringLiteral("alt+a")) && Input().Key(QStringLiteral("v")));
        ASSERT_TRUE(WaitFor(chooserUp)) << CorvaneProbe().Ask(QStringLiteral("focus")).toStdString();
        ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
        const std::optional<Box> replace =
            AnswerBox(CorvaneProbe(), QStringLiteral("Save Memory Definitions"),
                      QStringLiteral("FT-817 Memory Archive.txt already exists.\nDo you want to replace it?"),
                      QStringLiteral("y"));
        ASSERT_TRUE(replace.has_value());
        EXPECT_EQ(replace->answer, QStringLiteral("Yes"));
        const std::optional<Box> refused =
            AnswerBox(CorvaneProbe(), QStringLiteral("Error"), QStringLiteral("The memory channels were not saved:"));
        EXPECT_EQ(Sha256(testsupport::FileBytes(path)), before)
            << "the archive was written over: " << testsupport::FileBytes(path).count("\r\n-@-") << " channels";
        ASSERT_TRUE(refused.has_value());
        const QString refusal = QStringLiteral("The memory channels were not saved: \"%1\" could not be read whole "
                                               "when the Memory Manager read it, and saving would replace the memory "
                                               "channels it holds.\nTo keep what was not saved, save it to another "
                                               "file.")
                                    .arg(path);
        EXPECT_EQ(refused->text, refusal);
        ASSERT_TRUE(WaitFor([&] {
            return CorvaneProbe().Ask(QStringLiteral("memory-ready")).startsWith(QStringLiteral("title="));
        })) << "the Memory Manager closed";
        EXPECT_EQ(archive().size(), 7);

        // Put back by a copy of itself, then the same keys, Yes again.
        const QString copy = data + QStringLiteral("/a.tmp");
        const QString number = platform::fileIdentity(path);
        ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-p"), path, copy}), 0);
        ASSERT_EQ(QProcess::execute(QStringLiteral("mv"), {copy, path}), 0);
        ASSERT_EQ(Sha256(testsupport::FileBytes(path)), before);
        ASSERT_NE(platform::fileIdentity(path), number) << "the same file number: not a copy put back";
        ASSERT_TRUE(WaitForActive(CorvaneProbe(), QStringLiteral("Memory Manager")));
        ASSERT_TRUE(Input().Key(QStringLiteral("alt+a")) && Input().Key(QStringLiteral("v")));
        ASSERT_TRUE(WaitFor(chooserUp)) << CorvaneProbe().Ask(QStringLiteral("focus")).toStdString();
        ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
        ASSERT_TRUE(AnswerBox(CorvaneProbe(), QStringLiteral("Save Memory Definitions"),
                              QStringLiteral("FT-817 Memory Archive.txt already exists.\nDo you want to replace it?"),
                              QStringLiteral("y")));
        const std::optional<Box> putBack =
            AnswerBox(CorvaneProbe(), QStringLiteral("Error"), QStringLiteral("The memory channels were not saved:"));
        EXPECT_EQ(Sha256(testsupport::FileBytes(path)), before)
            << "the archive put back was written over: " << testsupport::FileBytes(path).count("\r\n-@-")
            << " channels";
        ASSERT_TRUE(putBack.has_value());
        EXPECT_EQ(putBack->text, refusal);
        ASSERT_TRUE(WaitFor([&] {
            return CorvaneProbe().Ask(QStringLiteral("memory-ready")).startsWith(QStringLiteral("title="));
        })) << "the Memory Manager closed";

        // Saved to another file, by the same keys: written, all 7 channels.
        ASSERT_TRUE(WaitForActive(CorvaneProbe(), QStringLiteral("Memory Manager")));
        ASSERT_TRUE(Input().Key(QStringLiteral("alt+a")) && Input().Key(QStringLiteral("v")));
        ASSERT_TRUE(WaitFor(chooserUp));
        ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+a")) && Input().Type(other) && Input().Key(QStringLiteral("Return")));
        ASSERT_TRUE(WaitFor([&] { return QFile::exists(other) && !chooserUp(); }));
        const QByteArray kept = testsupport::FileBytes(other);
        EXPECT_EQ(kept.count("\r\n-@-"), 7) << kept.toStdString();
        EXPECT_TRUE(kept.endsWith("#@filetype=5"));
        EXPECT_EQ(Sha256(testsupport::FileBytes(path)), before);

        // Closed without saving; the archive still as it was.
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
        ASSERT_TRUE(WaitUntilActive(CorvaneProbe()));
        EXPECT_EQ(Sha256(testsupport::FileBytes(path)), before);
    }
    ExpectNoUnexpectedBoxes();
}

INSTANTIATE_TEST_SUITE_P(Corvane, ArchiveSaveToFile, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 0 ? "TheLastEndLineRemoved" : "CutInsideTheLastRecord");
                         });

// FT-817 Corvane's files whole at start; copies cut inside their last record
// chosen to load by keys: a memory list (Memory Manager, Memory > Load from
// file) and favourites (Favourites > Manager, Load). Each load names the
// copy damaged and takes nothing; the next save by keys onto it (Memory >
// Save to file, the manager's Save), Yes to "... already exists. Do you want
// to replace it?", is refused with the ordinary save's word, saying when it
// was named, and the copy stays byte for byte as it was. Memory > Save to
// file offers a name of its own, not the archive: Return on it writes that
// file and leaves the archive as it was.
TEST_F(DamagedDefinitionFile, CorvaneAFileALoadNamedDamagedIsLeftByTheNextSave)
{
    ASSERT_TRUE(StartCorvane());
    const QString data = Corvane().Folder() + QStringLiteral("/data");
    const QString archivePath = data + QStringLiteral("/FT-817 Memory Archive.txt");
    const QString lists = Corvane().Folder() + QStringLiteral("/lists");
    QDir().mkpath(lists);
    const QByteArray whole = ArchiveFile();
    ASSERT_TRUE(Write(archivePath, whole));
    const QString memcut = lists + QStringLiteral("/memcut.txt");
    const QByteArray cut = whole.left(whole.lastIndexOf("\r\n120 1") + 5);
    ASSERT_TRUE(Write(memcut, cut));
    const auto chooserUp = [&](const QString& title) {
        for (const Box& box : Boxes(CorvaneProbe()))
            if ((box.kind == QLatin1String("save file") || box.kind == QLatin1String("open file")) && !box.answered)
                return ActiveTitle(CorvaneProbe()) == title;
        return false;
    };
    const auto choose = [&](const QString& title, const QString& path) {
        return WaitFor([&] { return chooserUp(title); }) && Input().Key(QStringLiteral("ctrl+a")) &&
               Input().Type(path) && Input().Key(QStringLiteral("Return"));
    };
    const QString refused = QStringLiteral("The %1s were not saved: \"%2\" could not be read whole when it was "
                                           "chosen to load, and saving would replace the %1s it holds.\nTo keep "
                                           "what was not saved, save it to another file.");

    // Memory > Manager by its letters, then Memory > Load from file.
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+m")) && Input().Key(QStringLiteral("m")));
    ASSERT_TRUE(WaitFor([&] {
        return CorvaneProbe().Ask(QStringLiteral("memory-ready")).startsWith(QStringLiteral("title="));
    })) << CorvaneProbe().Ask(QStringLiteral("memory-ready")).toStdString();
    ExpectBox(CorvaneProbe(), QStringLiteral("Load Memory Definitions"));
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+m")) && Input().Key(QStringLiteral("l")));
    ASSERT_TRUE(choose(QStringLiteral("Load Memory Definitions"), memcut));
    const std::optional<Box> named =
        AnswerBox(CorvaneProbe(), QStringLiteral("Error"), QStringLiteral("No entries loaded"));
    ASSERT_TRUE(named.has_value());
    EXPECT_TRUE(named->text.contains(QStringLiteral("The file cannot be read whole: it ends in the middle of a memory "
                                                    "channel, as a file cut short does: the 8th memory channel")))
        << named->text.toStdString();

    // Memory > Save to file onto it: Yes to replacing it, and refused.
    ExpectBox(CorvaneProbe(), QStringLiteral("Save Memory Definitions"));
    ASSERT_TRUE(WaitForActive(CorvaneProbe(), QStringLiteral("Memory Manager")));
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+m")) && Input().Key(QStringLiteral("v")));
    ASSERT_TRUE(choose(QStringLiteral("Save Memory Definitions"), memcut));
    ASSERT_TRUE(AnswerBox(CorvaneProbe(), QStringLiteral("Save Memory Definitions"),
                          QStringLiteral("memcut.txt already exists.\nDo you want to replace it?"), QStringLiteral("y")));
    const std::optional<Box> memoryRefused =
        AnswerBox(CorvaneProbe(), QStringLiteral("Error"), QStringLiteral("The memory channels were not saved:"));
    EXPECT_EQ(Sha256(testsupport::FileBytes(memcut)), Sha256(cut))
        << "written over: " << testsupport::FileBytes(memcut).count("\r\n-@-") << " channels";
    ASSERT_TRUE(memoryRefused.has_value());
    EXPECT_EQ(memoryRefused->text, refused.arg(QStringLiteral("memory channel"), memcut));

    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitUntilActive(CorvaneProbe()));

    // Favourites > Manager: Load of a cut copy, then Save onto it.
    const QString favcut = lists + QStringLiteral("/favcut.txt");
    QByteArray favourites = testsupport::FileBytes(data + QStringLiteral("/FT-817 Favourites.txt"));
    ASSERT_GT(favourites.count("\r\n-@-"), 4);
    favourites.truncate(favourites.lastIndexOf("\r\n-@-"));
    favourites.truncate(favourites.lastIndexOf("\r\n"));
    ASSERT_TRUE(Write(favcut, favourites));
    ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Favourites > Manager")));
    ASSERT_TRUE(WaitForActive(CorvaneProbe(), QStringLiteral("Manage Favourites")));
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+l")));
    ASSERT_TRUE(AnswerBox(CorvaneProbe(), QStringLiteral("Load Favourites"), QStringLiteral("Continue?"),
                          QStringLiteral("y")));
    ExpectBox(CorvaneProbe(), QStringLiteral("Load Favourite Definitions"));
    ASSERT_TRUE(choose(QStringLiteral("Load Favourite Definitions"), favcut));
    ASSERT_TRUE(AnswerBox(CorvaneProbe(), QStringLiteral("Error"), QStringLiteral("cannot be read whole")).has_value());
    ASSERT_TRUE(WaitForActive(CorvaneProbe(), QStringLiteral("Manage Favourites")));
    ExpectBox(CorvaneProbe(), QStringLiteral("Save Favourite Definitions"));
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+s")));
    ASSERT_TRUE(choose(QStringLiteral("Save Favourite Definitions"), favcut));
    ASSERT_TRUE(AnswerBox(CorvaneProbe(), QStringLiteral("Save Favourite Definitions"),
                          QStringLiteral("favcut.txt already exists.\nDo you want to replace it?"), QStringLiteral("y")));
    const std::optional<Box> favouritesRefused =
        AnswerBox(CorvaneProbe(), QStringLiteral("Error"), QStringLiteral("The favourites were not saved:"));
    EXPECT_EQ(Sha256(testsupport::FileBytes(favcut)), Sha256(favourites)) << "written over";
    ASSERT_TRUE(favouritesRefused.has_value());
    EXPECT_EQ(favouritesRefused->text, refused.arg(QStringLiteral("favourite"), favcut));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitUntilActive(CorvaneProbe()));
    EXPECT_EQ(Sha256(testsupport::FileBytes(memcut)), Sha256(cut));
    ExpectNoUnexpectedBoxes();
}

// PSK31 Brevio started on its tags cut inside the last record (told at
// start), the file then put back by a copy of itself (cp -p and mv: the
// same bytes under a new number), and Rx > Save To File by keys onto it,
// Yes to replacing it: refused with the word that the program leaves it as
// it is, the tags file byte for byte as it was; saved to another file, the
// received text is written there.
TEST_F(DamagedDefinitionFile, BrevioTagsPutBackByACopyOfThemselvesAreLeftByRxSaveToFile)
{
    const QString path = BrevioDataFolder() + QStringLiteral("/PSK31 Brevio Tags v2.txt");
    QByteArray bytes = TagsFile();
    const qsizetype last = bytes.lastIndexOf("\r\n-@-");
    ASSERT_GT(last, 0);
    bytes.truncate(bytes.lastIndexOf("\r\n", last - 1));
    QDir().mkpath(BrevioDataFolder());
    ASSERT_TRUE(Write(path, bytes));
    ASSERT_TRUE(LaunchBrevio());
    ASSERT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Error"), QStringLiteral("cannot be read whole")).has_value())
        << Brevio().Diagnostics().toStdString();
    ASSERT_TRUE(WaitUntilActive(BrevioProbe(), StartMs()));

    const QString copy = BrevioDataFolder() + QStringLiteral("/a.tmp");
    const QString number = platform::fileIdentity(path);
    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-p"), path, copy}), 0);
    ASSERT_EQ(QProcess::execute(QStringLiteral("mv"), {copy, path}), 0);
    const QByteArray before = Sha256(testsupport::FileBytes(path));
    ASSERT_EQ(before, Sha256(bytes));
    ASSERT_NE(platform::fileIdentity(path), number) << "the same file number: not a copy put back";

    // Received text to save, then Rx > Save To File (Alt+Y), the tags file
    // typed into the chooser.
    const QString rx = QStringLiteral("CFrameRx:1>CRxTextWindow");
    ASSERT_TRUE(WaitFor([&] { return !Text(BrevioProbe(), rx).isEmpty(); })) << "nothing received";
    const auto chooserUp = [&] { return BrevioProbe().Ask(QStringLiteral("chooser")) != QLatin1String("none"); };
    const auto save = [&](const QString& to) {
        return Input().Key(QStringLiteral("alt+y")) && WaitFor(chooserUp) && Input().Key(QStringLiteral("ctrl+a")) &&
               Input().Type(to) && Input().Key(QStringLiteral("Return"));
    };
    ExpectBox(BrevioProbe(), QString(), QStringLiteral("Rich Text Files"));
    ASSERT_TRUE(save(path)) << BrevioProbe().Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Save As"),
                          QStringLiteral("PSK31 Brevio Tags v2.txt already exists.\nDo you want to replace it?"),
                          QStringLiteral("y")));
    const std::optional<Box> refused =
        AnswerBox(BrevioProbe(), QStringLiteral("Error"), QStringLiteral("was not written:"));
    EXPECT_EQ(Sha256(testsupport::FileBytes(path)), before)
        << "the tags file was written over: " << testsupport::FileBytes(path).left(40).toStdString();
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->text,
              QStringLiteral("\"%1\" was not written: it is the tag definitions file that could not be read whole "
                             "when the program started, and the program leaves it as it is.\nTo keep what was not "
                             "saved, save it to another file.")
                  .arg(path));
    ASSERT_TRUE(WaitUntilActive(BrevioProbe(), WaitMs()));

    // Saved to another file by the same keys: written.
    const QString other = BrevioDataFolder() + QStringLiteral("/kept elsewhere.rtf");
    ASSERT_TRUE(save(other));
    ASSERT_TRUE(WaitFor([&] { return testsupport::FileBytes(other).startsWith("{\\rtf1"); }))
        << testsupport::FileBytes(other).left(40).toStdString();
    EXPECT_EQ(Sha256(testsupport::FileBytes(path)), before);
    ExpectNoUnexpectedBoxes();
}

// FT-817 Corvane started on its favourites cut inside the last record (told
// at start), the file then moved away to fav.bad and a new favourites file
// written in its place by the Favourites Manager's OK, a new root folder
// typed in by keys: the moved file is still the one named damaged.
namespace {
class CorvaneMovedAwayFavourites : public DamagedDefinitionFile {
protected:
    // Up with the favourites moved away and written anew; a caller returns
    // when this failed.
    void StartMovedAway()
    {
        // A data folder of a used FT-817 Corvane, closed with Continue in
        // its "Closing..." question; its favourites cut.
        ASSERT_TRUE(StartCorvane());
        ASSERT_TRUE(Corvane().RequestClose());
        ASSERT_TRUE(Input().WaitForWindow(Corvane().Pid(), QStringLiteral("^Closing\\.\\.\\.$")) != 0u);
        ASSERT_TRUE(WaitForActive(CorvaneProbe(), QStringLiteral("Closing...")));
        ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
        ASSERT_TRUE(Corvane().WaitForExit(WaitMs())) << Corvane().Diagnostics().toStdString();
        m_data = Corvane().Folder() + QStringLiteral("/data");
        m_path = m_data + QStringLiteral("/FT-817 Favourites.txt");
        m_moved = m_data + QStringLiteral("/fav.bad");
        m_damaged = testsupport::FileBytes(m_path);
        ASSERT_GT(m_damaged.count("\r\n-@-"), 4);
        m_damaged.truncate(m_damaged.lastIndexOf("\r\n-@-"));
        m_damaged.truncate(m_damaged.lastIndexOf("\r\n"));
        ASSERT_TRUE(Write(m_path, m_damaged));

        ASSERT_TRUE(Corvane().Restart());
        const std::optional<Box> told =
            AnswerBox(CorvaneProbe(), QStringLiteral("Error"), QStringLiteral("cannot be read whole"));
        ASSERT_TRUE(told.has_value()) << Corvane().Diagnostics().toStdString();
        EXPECT_TRUE(told->text.contains(QStringLiteral("FT-817 Favourites.txt\" cannot be read whole")))
            << told->text.toStdString();
        ASSERT_TRUE(Corvane().WaitUntilServing(StartMs())) << Corvane().Diagnostics().toStdString();
        ASSERT_TRUE(WaitUntilActive(CorvaneProbe(), WaitMs()));
        ASSERT_EQ(testsupport::FileBytes(m_path), m_damaged);

        // Moved away, and Favourites > Manager by its letters: a new root
        // folder named by keys, then OK writes a new favourites file.
        ASSERT_TRUE(QFile::rename(m_path, m_moved));
        m_before = Sha256(m_damaged);
        ASSERT_TRUE(Input().Key(QStringLiteral("alt+u")) && Input().Key(QStringLiteral("m")));
        ASSERT_TRUE(WaitForActive(CorvaneProbe(), QStringLiteral("Manage Favourites")));
        ASSERT_TRUE(Input().Key(QStringLiteral("alt+r")));
        // The new folder's name is edited in place.
        ASSERT_TRUE(WaitFor([&] {
            return CorvaneProbe().Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 0, 0).endsWith(
                QLatin1String("LineEdit"));
        })) << CorvaneProbe().Ask(QStringLiteral("focus")).toStdString();
        ASSERT_TRUE(Input().Key(QStringLiteral("ctrl+a")) && Input().Type(QStringLiteral("Kept")) &&
                    Input().Key(QStringLiteral("Return")));
        ASSERT_TRUE(WaitForActive(CorvaneProbe(), QStringLiteral("Manage Favourites *")));
        ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("button:OK")));
        ASSERT_TRUE(WaitFor([&] { return QFile::exists(m_path); })) << "no new favourites file";
        ASSERT_TRUE(WaitUntilActive(CorvaneProbe(), WaitMs()));
        const QByteArray written = testsupport::FileBytes(m_path);
        EXPECT_TRUE(written.endsWith("#@filetype=4")) << written.right(40).toStdString();
        EXPECT_EQ(Sha256(testsupport::FileBytes(m_moved)), m_before);
    }

    // What a write over the moved file, reached as strFile, says.
    static QString Refusal(const QString& strFile)
    {
        return QStringLiteral("\"%1\" was not written: it is the favourite definitions file that could not be read "
                              "whole when the program started, and the program leaves it as it is.\nTo keep what "
                              "was not saved, save it to another file.")
            .arg(strFile);
    }

    QString m_data;
    QString m_path;
    QString m_moved;
    QByteArray m_damaged;
    QByteArray m_before;
};
} // namespace

// Program Options > Exchange <-> > Save by keys onto fav.bad, Yes to
// replacing it: refused with the word that names it and says it was found
// damaged at start, fav.bad byte for byte as it was; the same keys onto
// another file write the options there.
TEST_F(CorvaneMovedAwayFavourites, ProgramOptionsSaveLeavesThem)
{
    StartMovedAway();
    if (HasFatalFailure())
        return;
    const auto chooserUp = [&] {
        for (const Box& box : Boxes(CorvaneProbe()))
            if (box.kind == QLatin1String("save file") && !box.answered)
                return ActiveTitle(CorvaneProbe()) == QLatin1String("Save As");
        return false;
    };
    const auto save = [&](const QString& to) {
        return Input().Key(QStringLiteral("alt+s")) && WaitFor(chooserUp) && Input().Key(QStringLiteral("ctrl+a")) &&
               Input().Type(to) && Input().Key(QStringLiteral("Return"));
    };

    // F8, and the last page of the list, where the options are saved.
    ASSERT_TRUE(Input().Key(QStringLiteral("F8")));
    ASSERT_TRUE(WaitForActive(CorvaneProbe(), QStringLiteral("Program Options")));
    ASSERT_TRUE(WaitFor([&] {
        return CorvaneProbe().Ask(QStringLiteral("focus")).startsWith(QLatin1String("CPageSelectorList|"));
    })) << CorvaneProbe().Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("End")));
    ASSERT_TRUE(WaitFor([&] {
        return CentreOf(CorvaneProbe(), QStringLiteral("button:Save")) != QPoint();
    }));

    ExpectBox(CorvaneProbe(), QString(), QStringLiteral("Text Files"));
    ASSERT_TRUE(save(m_moved)) << CorvaneProbe().Ask(QStringLiteral("modal")).toStdString();
    const std::optional<Box> replace =
        AnswerBox(CorvaneProbe(), QStringLiteral("Save As"),
                  QStringLiteral("fav.bad already exists.\nDo you want to replace it?"), QStringLiteral("y"));
    ASSERT_TRUE(replace.has_value());
    EXPECT_EQ(replace->answer, QStringLiteral("Yes"));
    const std::optional<Box> refused =
        AnswerBox(CorvaneProbe(), QStringLiteral("Error"), QStringLiteral("was not written:"));
    EXPECT_EQ(Sha256(testsupport::FileBytes(m_moved)), m_before)
        << "fav.bad was written over: " << testsupport::FileBytes(m_moved).left(200).toStdString();
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->text, Refusal(m_moved));
    ASSERT_TRUE(WaitForActive(CorvaneProbe(), QStringLiteral("Program Options")));

    // Saved to another file by the same keys: written.
    const QString other = m_data + QStringLiteral("/options elsewhere.txt");
    ASSERT_TRUE(save(other));
    ASSERT_TRUE(WaitFor([&] { return testsupport::FileBytes(other).contains("Contents ..: User options"); }))
        << testsupport::FileBytes(other).left(300).toStdString();
    EXPECT_EQ(Sha256(testsupport::FileBytes(m_moved)), m_before);
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitUntilActive(CorvaneProbe()));
    EXPECT_EQ(Sha256(testsupport::FileBytes(m_moved)), m_before);
    ExpectNoUnexpectedBoxes();
}

// The S-meter chart (View > S-Meter History by its letters), its menu's
// Print by its letter, and the print dialog's file named by keys: a hard
// link to fav.bad, Yes to overwriting it: refused with the word that names
// it, fav.bad byte for byte as it was; printed to another file, the chart
// is written there.
TEST_F(CorvaneMovedAwayFavourites, ChartPrintedToAFileLeavesThemByAHardLink)
{
    StartMovedAway();
    if (HasFatalFailure())
        return;
    const QString link = m_data + QStringLiteral("/chart.pdf");
    ASSERT_EQ(QProcess::execute(QStringLiteral("ln"), {m_moved, link}), 0);
    ASSERT_EQ(platform::fileIdentity(link), platform::fileIdentity(m_moved)) << "not a hard link";

    ASSERT_TRUE(Input().Key(QStringLiteral("alt+v")) && Input().Key(QStringLiteral("h")));
    ASSERT_TRUE(WaitFor([&] { return CentreOf(CorvaneProbe(), QStringLiteral("CChartView")) != QPoint(); }));
    const QString fileField = QStringLiteral("filename");
    // The output file's field offers the names of its folder that begin
    // with what is typed, in a list that takes the next Return: a name
    // there waits for the list and closes it first.
    const auto listed = [&] { return Shown(CorvaneProbe(), QStringLiteral("QListView")).has_value(); };
    const auto print = [&](const QString& to, bool bThere) {
        if (!(ClickOn(CorvaneProbe(), QStringLiteral("CChartView"), XInput::kRight) &&
              WaitFor([&] { return CentreOf(CorvaneProbe(), QStringLiteral("action:Print")) != QPoint(); }) &&
              Input().Key(QStringLiteral("p")) && WaitForActive(CorvaneProbe(), QStringLiteral("Print")) &&
              FocusOn(CorvaneProbe(), fileField) && Input().Key(QStringLiteral("ctrl+a")) && Input().Type(to) &&
              WaitFor([&] { return Text(CorvaneProbe(), fileField) == to; })))
            return false;
        if (bThere && !(WaitFor(listed) && Input().Key(QStringLiteral("Return")) && WaitFor([&] { return !listed(); })))
            return false;
        return Input().Key(QStringLiteral("Return"));
    };
    ASSERT_TRUE(print(link, true)) << CorvaneProbe().Ask(QStringLiteral("modal")).toStdString();
    // The print dialog's own question, default No.
    ASSERT_TRUE(WaitFor([&] { return CorvaneProbe().Ask(QStringLiteral("modal")).startsWith(QLatin1String("QMessageBox|")); }))
        << CorvaneProbe().Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("y")));
    const std::optional<Box> refused =
        AnswerBox(CorvaneProbe(), QStringLiteral("Error"), QStringLiteral("was not written:"));
    EXPECT_EQ(Sha256(testsupport::FileBytes(m_moved)), m_before)
        << "fav.bad was written over: " << testsupport::FileBytes(m_moved).left(40).toStdString();
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->text, Refusal(link));
    ASSERT_TRUE(WaitUntilActive(CorvaneProbe(), WaitMs()));

    // Printed to another file by the same keys: written.
    const QString other = m_data + QStringLiteral("/chart elsewhere.pdf");
    ASSERT_TRUE(print(other, false));
    ASSERT_TRUE(WaitFor([&] { return testsupport::FileBytes(other).startsWith("%PDF"); }))
        << testsupport::FileBytes(other).left(40).toStdString();
    ASSERT_TRUE(WaitUntilActive(CorvaneProbe(), WaitMs()));
    EXPECT_EQ(Sha256(testsupport::FileBytes(m_moved)), m_before);
    EXPECT_EQ(Sha256(testsupport::FileBytes(link)), m_before);
    ExpectNoUnexpectedBoxes();
}
