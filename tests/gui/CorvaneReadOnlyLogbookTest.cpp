// FT-817 Corvane's logbook file made read-only (immutable: as root,
// permissions alone do not stop a write) while the program runs, contacts
// logged by keys in the Add Entry window: every Add says the file could not
// be written and why, the same true reason each time, never that the file
// is no logbook; Alt+A pressed again while the box is up (the box not yet on
// the screen, as on a busy machine) opens no second box and logs nothing
// twice; Reload says the same; once the file is writable again the kept
// contacts are in it, each once.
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

const QString kList = QStringLiteral("CLogbookView>COwnListCtrl");

// The callsigns the logbook file holds, read as another program would.
QStringList LoggedCalls(const QString& file)
{
    QStringList calls;
    const QString name = QStringLiteral("test logbook reader");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT Callsign FROM TABLEv010 ORDER BY rowid")))
                while (q.next())
                    calls << q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return calls;
}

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
};

} // namespace

TEST_F(CorvaneReadOnlyLogbook, EveryAddSaysTheFileCannotBeWrittenAndAltAOpensNoSecondBox)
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

    // The next, added with Alt+A, and Alt+A again while its box is up but
    // not yet on the screen: the keyboard is still in the Add Entry window.
    ASSERT_TRUE(WaitForActive(CorvaneProbe(), QStringLiteral("Logbook: Add Entry")));
    ASSERT_TRUE(TypeCall(QStringLiteral("DL3NEW")));
    ASSERT_TRUE(X().HoldWindowManager(true));
    ASSERT_TRUE(Input().Key(QStringLiteral("alt+a")));
    const bool boxUp = WaitFor([&] { return Ask(QStringLiteral("modal")).startsWith(QLatin1String("QMessageBox|")); });
    const bool pressedAgain = boxUp && Input().Key(QStringLiteral("alt+a"));
    ASSERT_TRUE(X().HoldWindowManager(false));
    ASSERT_TRUE(boxUp) << Ask(QStringLiteral("modal")).toStdString();
    ASSERT_TRUE(pressedAgain) << Input().ErrorText().toStdString();
    // Answered with a key that comes after the second Alt+A: a box that
    // Alt+A opened has shown by then.
    box = AnswerBox(CorvaneProbe(), QStringLiteral("FT-817 Corvane"), reason);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, told) << "the same reason as the first time";
    EXPECT_TRUE(WaitFor([&] { return Ask(QStringLiteral("modal")) == QLatin1String("none"); }))
        << "a second box: " << Ask(QStringLiteral("modal")).toStdString();
    EXPECT_EQ(BoxesSaying(reason), 2) << "one box for each Add";
    EXPECT_EQ(BoxesSaying(QStringLiteral("not an FT-817 Corvane logbook")), 0);

    // Reload says the same of the file.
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

    // Writable again: the kept contacts go in, each once.
    ASSERT_TRUE(Chattr("-i", logbook));
    EXPECT_TRUE(WaitFor([&] { return LoggedCalls(logbook) == QStringList({"DL1ABC", "DL2XYZ", "DL3NEW"}); }))
        << LoggedCalls(logbook).join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(ToList());
    ASSERT_TRUE(Input().Key(QStringLiteral("Menu")));
    ASSERT_TRUE(WaitFor([&] { return MenuOpen(); }));
    ASSERT_TRUE(Input().Key(QStringLiteral("r")));
    EXPECT_TRUE(WaitFor([&] {
        return Unescape(Ask(QStringLiteral("text ") + kList)).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() == 3;
    })) << Unescape(Ask(QStringLiteral("text ") + kList)).toStdString();
    ExpectNoUnexpectedBoxes();
}
