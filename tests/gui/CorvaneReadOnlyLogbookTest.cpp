// FT-817 Corvane's logbook file made read-only (immutable: as root,
// permissions alone do not stop a write) while the program runs, contacts
// logged by keys in the Add Entry window: every Add says the file could not
// be written and why, the same true reason each time, never that the file
// is no logbook, one box at a time: the program's tries to store the kept
// contacts, every few seconds behind the box, show none of their own (they
// showed "not an FT-817 Corvane logbook" over it), and Alt+A pressed twice
// logs the contact once. Reload says the same of the file; once it is
// writable again the kept contacts go in while the box is still up, each
// once, and the keyboard is back in the Add Entry window after each box.
//
// The logbook read-only when the program opens it, and writable later: once
// the kept contact is in, the next Add and a Delete by keys go into the
// file at once without a word.
#include "support/LogbookLook.h"
#include "support/ReadOnlyMount.h"
#include "GuiTest.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <optional>

namespace {

using testsupport::LoggedCalls;
using testsupport::LogbookContact;

const QString kList = QStringLiteral("CLogbookView>COwnListCtrl");

bool Chattr(const char* flag, const QString& path)
{
    return QProcess::execute(QStringLiteral("chattr"), {QString::fromLatin1(flag), path}) == 0;
}

class CorvaneReadOnlyLogbook : public GuiTest {
protected:
    QString Ask(const QString& question) { return CorvaneProbe().Ask(question); }
    QString Logbook() { return Corvane().Folder() + QStringLiteral("/data/FT-817 Logbook.mdb"); }
    bool Shows(const QString& className)
    {
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.className == className && w.state != QLatin1String("hidden"))
                return true;
        return false;
    }
    bool MenuOpen() { return Shows(QStringLiteral("QMenu")); }
    // View > Logbook Display by its letters until the list has the keyboard.
    bool ToList()
    {
        for (int attempt = 0; attempt < 2 && !HasFocus(CorvaneProbe(), kList); ++attempt) {
            if (!WaitUntilActive(CorvaneProbe()) || !Input().Key(QStringLiteral("alt+v")) ||
                !WaitFor([&] { return MenuOpen(); }) || !Input().Key(QStringLiteral("o")))
                return false;
            WaitFor([&] { return HasFocus(CorvaneProbe(), kList); }, attempt == 0 ? 3000 : WaitMs());
        }
        return HasFocus(CorvaneProbe(), kList);
    }
    // The callsign typed into the Add Entry window, which has the keyboard.
    bool TypeCall(const QString& call)
    {
        return Input().Key(QStringLiteral("alt+c")) &&
               WaitFor([&] { return HasFocus(CorvaneProbe(), QStringLiteral("CLogbookAdd>#1424")); }) &&
               Input().Key(QStringLiteral("ctrl+a")) && Input().Type(call) &&
               WaitFor([&] { return Unescape(Ask(QStringLiteral("text CLogbookAdd>#1424"))) == call; });
    }
    // The boxes shown so far whose text holds the part.
    int BoxesSaying(const QString& part)
    {
        int n = 0;
        for (const Box& box : Boxes(CorvaneProbe()))
            n += box.text.contains(part) ? 1 : 0;
        return n;
    }
    // Those of a failed Add.
    int AddBoxes() { return BoxesSaying(QStringLiteral("Error adding Logbook entry: ")); }
    // The callsigns the logbook list shows, top to bottom.
    QStringList ListedCalls()
    {
        QStringList calls;
        for (const QString& row : Unescape(Ask(QStringLiteral("text ") + kList)).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            calls << row.section(QLatin1Char('\t'), 1, 1);
        return calls;
    }
    // The list's first row the current and only selected one, by keys (Home
    // alone leaves the current row unselected, an arrow key selects).
    bool SelectFirst()
    {
        return ToList() && Input().Key(QStringLiteral("Home Down Up")) &&
               WaitFor([&] {
                   return Ask(QStringLiteral("rows ") + kList).section(QLatin1Char(','), 0, 0).endsWith(QLatin1String("SC"));
               });
    }
};

} // namespace

TEST_F(CorvaneReadOnlyLogbook, EveryAddSaysTheFileCannotBeWrittenOneBoxAtATime)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(ToList()) << Ask(QStringLiteral("focus")).toStdString();
    const QString logbook = Logbook();
    ASSERT_TRUE(Input().Key(QStringLiteral("Insert")));
    ASSERT_TRUE(WaitForActive(CorvaneProbe(), QStringLiteral("Logbook: Add Entry")));
    ASSERT_TRUE(TypeCall(QStringLiteral("DL1ABC")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitFor([&] { return LoggedCalls(logbook) == QStringList({"DL1ABC"}); }))
        << LoggedCalls(logbook).join(QLatin1Char(',')).toStdString();

    ASSERT_TRUE(Chattr("+i", logbook)) << "chattr could not make the logbook immutable";
    struct Unfreeze {
        QString path;
        ~Unfreeze() { Chattr("-i", path); }
    } unfreeze{logbook};

    const QString told = QStringLiteral("Error adding Logbook entry: \"%1\" could not be written (Operation not permitted). "
                                        "The entry is kept and added to the logbook as soon as the file can be written, "
                                        "and when the program closes.")
                             .arg(QDir::toNativeSeparators(logbook));
    const QString reason = QStringLiteral("could not be written (Operation not permitted)");
    // The first contact the file refuses: told with the file's reason.
    ASSERT_TRUE(TypeCall(QStringLiteral("DL2XYZ")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    std::optional<Box> box = AnswerBox(CorvaneProbe(), QStringLiteral("FT-817 Corvane"), reason);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, told);

    // Reload, from the list's menu, says the same of the file.
    ASSERT_TRUE(WaitForActive(CorvaneProbe(), QStringLiteral("Logbook: Add Entry")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitFor([&] { return !Shows(QStringLiteral("CLogbookAdd")); }));
    ASSERT_TRUE(ToList()) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Menu")));
    ASSERT_TRUE(WaitFor([&] { return MenuOpen(); }));
    ASSERT_TRUE(Input().Key(QStringLiteral("r")));
    box = AnswerBox(CorvaneProbe(), QStringLiteral("FT-817 Corvane"), QStringLiteral("Error reading Logbook table: "));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, QStringLiteral("Error reading Logbook table: \"%1\" could not be written (Operation not "
                                        "permitted). Reload reads it once the file can be written.")
                             .arg(QDir::toNativeSeparators(logbook)));

    // The next contact, Alt+A pressed twice: one Add, its box with the same
    // reason, and no other box while it is up, until the kept contacts are
    // in the file once it can be written again.
    ASSERT_TRUE(ToList());
    ASSERT_TRUE(Input().Key(QStringLiteral("Insert")));
    ASSERT_TRUE(WaitForActive(CorvaneProbe(), QStringLiteral("Logbook: Add Entry")));
    ASSERT_TRUE(TypeCall(QStringLiteral("DL3NEW")));
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+a alt+a")));
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")).startsWith(QLatin1String("QMessageBox|")); }));
    ASSERT_TRUE(Chattr("-i", logbook));
    EXPECT_TRUE(WaitFor([&] { return LoggedCalls(logbook) == QStringList({"DL1ABC", "DL2XYZ", "DL3NEW"}); }))
        << LoggedCalls(logbook).join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(AddBoxes(), 2) << "one box for each Add";
    EXPECT_EQ(BoxesSaying(QStringLiteral("not an FT-817 Corvane logbook")), 0);
    box = AnswerBox(CorvaneProbe(), QStringLiteral("FT-817 Corvane"), reason);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, told) << "the same reason as the first time";
    EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")) == QLatin1String("none"); }))
        << "a second box: " << Ask(QStringLiteral("modal")).toStdString();
    EXPECT_EQ(AddBoxes(), 2);
    ASSERT_TRUE(WaitForActive(CorvaneProbe(), QStringLiteral("Logbook: Add Entry")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitFor([&] { return !Shows(QStringLiteral("CLogbookAdd")); }));

    // Read again, the logbook lists them.
    ASSERT_TRUE(ToList());
    ASSERT_TRUE(Input().Key(QStringLiteral("Menu")));
    ASSERT_TRUE(WaitFor([&] { return MenuOpen(); }));
    ASSERT_TRUE(Input().Key(QStringLiteral("r")));
    EXPECT_TRUE(WaitFor([&] {
        return Unescape(Ask(QStringLiteral("text ") + kList)).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() == 3;
    })) << Unescape(Ask(QStringLiteral("text ") + kList)).toStdString();
    ExpectNoUnexpectedBoxes();
}

TEST_F(CorvaneReadOnlyLogbook, ReadOnlyWhenOpenedThenWritableAddsAndDeletesAtOnceWithoutAWord)
{
    testsupport::ReadOnlyMount readOnly;
    if (readOnly.RanInItsOwnProcess())
        return;
    ASSERT_TRUE(readOnly.CanMount()) << readOnly.ErrorText().toStdString();
    ASSERT_TRUE(StartCorvane());
    // Contacts logged before, the file read-only when the logbook is opened.
    const QString logbook = Logbook();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(logbook).absolutePath()));
    ASSERT_TRUE(testsupport::WriteLogbook(logbook, {testsupport::LogbookTable(),
                                                    LogbookContact("G4ABC", "2024-03-01 10:00:00"),
                                                    LogbookContact("OH2BH", "2024-03-02 10:00:00")}));
    ASSERT_TRUE(readOnly.Block(logbook)) << readOnly.ErrorText().toStdString();
    ASSERT_TRUE(ToList()) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(WaitFor([&] { return ListedCalls() == QStringList({"OH2BH", "G4ABC"}); }))
        << ListedCalls().join(QLatin1Char(',')).toStdString();

    // An Add is kept, and said with the file's reason.
    ASSERT_TRUE(Input().Key(QStringLiteral("Insert")));
    ASSERT_TRUE(WaitForActive(CorvaneProbe(), QStringLiteral("Logbook: Add Entry")));
    ASSERT_TRUE(TypeCall(QStringLiteral("DL1ABC")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    const QString reason = QStringLiteral("could not be written (%1)").arg(testsupport::ReadOnlyMount::Reason());
    std::optional<Box> box = AnswerBox(CorvaneProbe(), QStringLiteral("FT-817 Corvane"), reason);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, QStringLiteral("Error adding Logbook entry: \"%1\" %2. The entry is kept and added to the "
                                        "logbook as soon as the file can be written, and when the program closes.")
                             .arg(QDir::toNativeSeparators(logbook), reason));

    // Writable: the kept contact goes in, and then the next Add at once,
    // with no box (a kept one would be stored too, a few seconds later,
    // after its box).
    ASSERT_TRUE(readOnly.Free(logbook)) << readOnly.ErrorText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return LoggedCalls(logbook) == QStringList({"G4ABC", "OH2BH", "DL1ABC"}); }))
        << LoggedCalls(logbook).join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(WaitForActive(CorvaneProbe(), QStringLiteral("Logbook: Add Entry")));
    ASSERT_TRUE(TypeCall(QStringLiteral("DL2XYZ")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitFor([&] { return LoggedCalls(logbook) == QStringList({"G4ABC", "OH2BH", "DL1ABC", "DL2XYZ"}); }))
        << LoggedCalls(logbook).join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(Ask(QStringLiteral("modal")), QStringLiteral("none"));
    EXPECT_EQ(AddBoxes(), 1) << "only the Add while the file was read-only";
    ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
    ASSERT_TRUE(WaitFor([&] { return !Shows(QStringLiteral("CLogbookAdd")); }));

    // Delete of the newest listed contact, by keys: gone from the file,
    // without a word.
    ASSERT_TRUE(ToList());
    ASSERT_TRUE(WaitFor([&] { return ListedCalls().size() == 4; })) << ListedCalls().join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(SelectFirst()) << Ask(QStringLiteral("rows ") + kList).toStdString();
    const QString chosen = ListedCalls().value(0);
    ASSERT_TRUE(chosen == QLatin1String("DL1ABC") || chosen == QLatin1String("DL2XYZ")) << chosen.toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Delete")));
    box = AnswerBox(CorvaneProbe(), QStringLiteral("Delete"), QStringLiteral("You are about to delete 1 record(s)."));
    ASSERT_TRUE(box);
    ASSERT_EQ(box->answer, QStringLiteral("Yes"));
    EXPECT_TRUE(WaitFor([&] { return LoggedCalls(logbook).size() == 3 && !LoggedCalls(logbook).contains(chosen); }))
        << LoggedCalls(logbook).join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(WaitFor([&] { return ListedCalls().size() == 3 && !ListedCalls().contains(chosen); }))
        << ListedCalls().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(BoxesSaying(QStringLiteral("Error deleting Logbook entries")), 0);
    ExpectNoUnexpectedBoxes();
}

// The logbook made immutable under the running program, a Delete by keys:
// refused midway, and the list, read again, empty with the word that the
// file can be read once it can be written. Made writable again, the list
// shows the contacts again by itself, and the next Delete goes in.
TEST_F(CorvaneReadOnlyLogbook, AfterARefusedDeleteTheListShowsTheContactsOnceTheFileIsWritable)
{
    ASSERT_TRUE(StartCorvane());
    const QString logbook = Logbook();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(logbook).absolutePath()));
    ASSERT_TRUE(testsupport::WriteLogbook(logbook, {testsupport::LogbookTable(),
                                                    LogbookContact("G4ABC", "2024-03-01 10:00:00"),
                                                    LogbookContact("OH2BH", "2024-03-02 10:00:00")}));
    ASSERT_TRUE(ToList()) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(WaitFor([&] { return ListedCalls() == QStringList({"OH2BH", "G4ABC"}); }))
        << ListedCalls().join(QLatin1Char(',')).toStdString();

    if (!Chattr("+i", logbook))
        GTEST_SKIP() << "chattr could not make the logbook immutable (not root, or a file system without it)";
    struct Unfreeze {
        QString path;
        ~Unfreeze() { Chattr("-i", path); }
    } unfreeze{logbook};
    ASSERT_TRUE(SelectFirst()) << Ask(QStringLiteral("rows ") + kList).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Delete")));
    std::optional<Box> box =
        AnswerBox(CorvaneProbe(), QStringLiteral("Delete"), QStringLiteral("You are about to delete 1 record(s)."));
    ASSERT_TRUE(box);
    ASSERT_EQ(box->answer, QStringLiteral("Yes"));
    ASSERT_TRUE(AnswerBox(CorvaneProbe(), QStringLiteral("FT-817 Corvane"),
                          QStringLiteral("Error deleting Logbook entries: ")));
    box = AnswerBox(CorvaneProbe(), QStringLiteral("FT-817 Corvane"), QStringLiteral("Error reading Logbook table: "));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, QStringLiteral("Error reading Logbook table: \"%1\" could not be written (Operation not "
                                        "permitted). Reload reads it once the file can be written.")
                             .arg(QDir::toNativeSeparators(logbook)));
    EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")) == QLatin1String("none"); }));
    EXPECT_EQ(ListedCalls(), QStringList());

    // Writable: the contacts come back without a key pressed.
    ASSERT_TRUE(Chattr("-i", logbook));
    EXPECT_TRUE(WaitFor([&] { return ListedCalls() == QStringList({"OH2BH", "G4ABC"}); }))
        << "the list stayed empty: " << ListedCalls().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(LoggedCalls(logbook), QStringList({"G4ABC", "OH2BH"}));

    // And the Delete now goes in, without a word.
    ASSERT_TRUE(SelectFirst()) << Ask(QStringLiteral("rows ") + kList).toStdString();
    ASSERT_TRUE(Input().Key(QStringLiteral("Delete")));
    box = AnswerBox(CorvaneProbe(), QStringLiteral("Delete"), QStringLiteral("You are about to delete 1 record(s)."));
    ASSERT_TRUE(box);
    EXPECT_TRUE(WaitFor([&] { return LoggedCalls(logbook) == QStringList({"G4ABC"}); }))
        << LoggedCalls(logbook).join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(WaitFor([&] { return ListedCalls() == QStringList({"G4ABC"}); }))
        << ListedCalls().join(QLatin1Char(',')).toStdString();
    ExpectNoUnexpectedBoxes();
}
