// FT-817 Corvane under real keys with its data folder not writable (a
// regular file in its place, as root passes every permission): favourites
// added meanwhile are told once, kept, written once the folder is back (or
// at closing), and there after a restart; closing while it still cannot
// write them says they are lost.
#include "GuiTest.h"
#include "support/BlockedFolder.h"
#include "support/TagFiles.h"
#include "support/LogbookLook.h"

#include <QFile>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

using testsupport::LoggedCalls;

class CorvaneFailedSaves : public GuiTest {
protected:
    // What was kept goes out a moment after the folder is back, not after
    // the program's own few seconds: the wait for it tells the same.
    QMap<QString, QString> ProgramEnvironment() const override
    {
        return {{QStringLiteral("CORVANE_PROBE_RETRY_MS"), QStringLiteral("300")}};
    }
    QString Ask(const QString& question) { return CorvaneProbe().Ask(question); }
    QString DataFolder() { return Corvane().Folder() + QStringLiteral("/data"); }
    QByteArray Favourites() { return testsupport::FileBytes(DataFolder() + QStringLiteral("/FT-817 Favourites.txt")); }
    bool WaitForActive(const QString& title, ProbeClient* probe = nullptr)
    {
        ProbeClient& p = probe ? *probe : CorvaneProbe();
        return WaitFor([&] { return p.Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 2, 2) == title; });
    }
    // Favourites > Add in the copy behind the probe, the title typed over
    // the one proposed, Return.
    bool AddFavourite(const QString& title, ProbeClient* probe = nullptr)
    {
        ProbeClient& p = probe ? *probe : CorvaneProbe();
        const QString field = QStringLiteral("CAddFavouriteDialog>#1099");
        return ChooseMenu(p, QStringLiteral("Favourites > Add")) && WaitForActive(QStringLiteral("Add Favourite"), &p) &&
               FocusOn(p, field) && Input().Key(QStringLiteral("End shift+Home")) && Input().Type(title) &&
               Input().Key(QStringLiteral("Return")) && WaitUntilActive(p);
    }
    // The favourite in the navigator of the copy behind the probe.
    bool InNavigator(const QString& title, ProbeClient& probe)
    {
        const QRect group = ParseRect(probe.Ask(QStringLiteral("navigator-group Favourites")));
        return group.isValid() && Input().Click(group.center()) &&
               WaitFor([&] { return CentreOf(probe, QStringLiteral("CFavouritesTree>item:") + title) != QPoint(); });
    }
    int BoxesSaying(const QString& words)
    {
        int n = 0;
        for (const Box& box : Boxes(CorvaneProbe()))
            n += box.text.contains(words);
        return n;
    }
    // File > Exit, and Return in its closing box.
    bool Exit()
    {
        return ChooseMenu(CorvaneProbe(), QStringLiteral("File > Exit")) &&
               Input().WaitForWindow(Corvane().Pid(), QStringLiteral("^Closing\\.\\.\\.$")) != 0u &&
               WaitForActive(QStringLiteral("Closing...")) && Input().Key(QStringLiteral("Return"));
    }
};

const QString kNotWritten = QStringLiteral("FT-817 Favourites.txt Not a directory");

} // namespace

TEST_F(CorvaneFailedSaves, FavouritesTheFolderCannotTakeAreKeptAndThereAfterARestart)
{
    ASSERT_TRUE(StartCorvane());
    {
        testsupport::BlockedFolder blocked(DataFolder());
        ASSERT_TRUE(blocked.IsBlocked());
        ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Favourites > Add")));
        ASSERT_TRUE(WaitForActive(QStringLiteral("Add Favourite")));
        ASSERT_TRUE(FocusOn(CorvaneProbe(), QStringLiteral("CAddFavouriteDialog>#1099")));
        ASSERT_TRUE(Input().Key(QStringLiteral("End shift+Home")) && Input().Type(QStringLiteral("FAV_ONE")));
        ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
        const auto box = AnswerBox(CorvaneProbe(), QStringLiteral("Error"), kNotWritten);
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->text.contains(QStringLiteral("kept and written as soon as the file can be written")))
            << box->text.toStdString();
        ASSERT_TRUE(WaitUntilActive(CorvaneProbe()));
        ASSERT_TRUE(AddFavourite(QStringLiteral("FAV_TWO")));
        EXPECT_EQ(BoxesSaying(kNotWritten), 1) << "told once";
        ASSERT_TRUE(blocked.Restore());
    }
    // Written by itself a moment after the folder is back.
    EXPECT_TRUE(WaitFor([&] { return Favourites().contains("FAV_ONE") && Favourites().contains("FAV_TWO"); }))
        << Favourites().constData();

    // Blocked again until the end: closing says what is lost.
    {
        testsupport::BlockedFolder blocked(DataFolder());
        ASSERT_TRUE(blocked.IsBlocked());
        ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Favourites > Add")));
        ASSERT_TRUE(WaitForActive(QStringLiteral("Add Favourite")));
        ASSERT_TRUE(FocusOn(CorvaneProbe(), QStringLiteral("CAddFavouriteDialog>#1099")));
        ASSERT_TRUE(Input().Key(QStringLiteral("End shift+Home")) && Input().Type(QStringLiteral("FAV_LOST")));
        ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
        ASSERT_TRUE(AnswerBox(CorvaneProbe(), QStringLiteral("Error"), kNotWritten));
        ASSERT_TRUE(WaitUntilActive(CorvaneProbe()));
        ASSERT_TRUE(Exit());
        const auto lost = AnswerBox(CorvaneProbe(), QStringLiteral("Error"), QStringLiteral("FT-817 Favourites.txt"));
        ASSERT_TRUE(lost);
        EXPECT_TRUE(lost->text.contains(QStringLiteral("What was not written is lost when the program ends.")))
            << lost->text.toStdString();
        ASSERT_TRUE(Corvane().WaitForExit(StartMs())) << Corvane().Diagnostics().toStdString();
    }
    EXPECT_FALSE(Favourites().contains("FAV_LOST"));

    // Started again: the kept favourites are there and tune the radio.
    ASSERT_TRUE(RestartCorvane());
    ASSERT_TRUE(InNavigator(QStringLiteral("FAV_TWO"), CorvaneProbe()));
    // The list is read whole at the start: with FAV_TWO shown, FAV_LOST would be too.
    EXPECT_FALSE(ParseRect(Ask(QStringLiteral("locate CFavouritesTree>item:FAV_LOST"))).isValid());
}

// A favourites file the program could not read at start (saved in UTF-16 by
// another editor): a favourite added by keys is refused with a word of how
// to keep it, the file stays as it was, and closing names the favourite as
// lost instead of ending with no word.
TEST_F(CorvaneFailedSaves, AFavouriteRefusedOverAnUnreadFileIsNamedAsLostAtClosing)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(AddFavourite(QStringLiteral("FAV_OWN")));
    ASSERT_TRUE(WaitFor([&] { return Favourites().contains("FAV_OWN"); }));
    ASSERT_TRUE(Exit());
    ASSERT_TRUE(Corvane().WaitForExit(WaitMs())) << Corvane().Diagnostics().toStdString();
    const QString path = DataFolder() + QStringLiteral("/FT-817 Favourites.txt");
    const QByteArray utf16 = testsupport::InUtf16(Favourites());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(utf16) == utf16.size());
    }

    ASSERT_TRUE(Corvane().Restart());
    ASSERT_TRUE(AnswerBox(CorvaneProbe(), QStringLiteral("Error"), QStringLiteral("is not a favourite definitions file")))
        << Corvane().Diagnostics().toStdString();
    ASSERT_TRUE(Corvane().WaitUntilServing(StartMs())) << Corvane().Diagnostics().toStdString();
    ASSERT_TRUE(WaitUntilActive(CorvaneProbe(), WaitMs()));

    const QString refused = QStringLiteral("The favourites were not saved:");
    ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("Favourites > Add")));
    ASSERT_TRUE(WaitForActive(QStringLiteral("Add Favourite")));
    ASSERT_TRUE(FocusOn(CorvaneProbe(), QStringLiteral("CAddFavouriteDialog>#1099")));
    ASSERT_TRUE(Input().Key(QStringLiteral("End shift+Home")) && Input().Type(QStringLiteral("FAV_U16")));
    ASSERT_TRUE(Input().Key(QStringLiteral("Return")));
    const auto box = AnswerBox(CorvaneProbe(), QStringLiteral("Error"), refused);
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->text.contains(QStringLiteral("Favourites > Manager > Save"))) << box->text.toStdString();
    ASSERT_TRUE(WaitUntilActive(CorvaneProbe()));
    EXPECT_EQ(testsupport::FileBytes(path), utf16);

    ASSERT_TRUE(Exit());
    const auto lost = AnswerBox(CorvaneProbe(), QStringLiteral("Error"), refused);
    ASSERT_TRUE(lost) << Corvane().Diagnostics().toStdString();
    EXPECT_TRUE(lost->text.contains(QStringLiteral("What was not saved is lost when the program ends.")))
        << lost->text.toStdString();
    ASSERT_TRUE(Corvane().WaitForExit(WaitMs())) << Corvane().Diagnostics().toStdString();
    EXPECT_EQ(testsupport::FileBytes(path), utf16) << "left as it was";
    EXPECT_EQ(BoxesSaying(refused), 2) << "once at Add, once at closing";
}

// Two copies on the same data folder (-MultiOK), each adding favourites in
// turn: neither writes its list over the other's, and each shows the
// other's once it has saved.
TEST_F(CorvaneFailedSaves, TwoCopiesKeepEachOthersFavourites)
{
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(AddFavourite(QStringLiteral("FAV_ONE")));
    ASSERT_TRUE(WaitFor([&] { return Favourites().contains("FAV_ONE"); }));
    ASSERT_TRUE(StartSecondCorvane());
    ASSERT_TRUE(AddFavourite(QStringLiteral("FAV_TWO"), &BrevioProbe()));
    ASSERT_TRUE(WaitFor([&] { return Favourites().contains("FAV_TWO"); }));
    EXPECT_TRUE(Favourites().contains("FAV_ONE"));

    // Back in the first copy, which read the file before FAV_TWO was there.
    QString why;
    ASSERT_TRUE(ActivateCorvane(&why)) << why.toStdString();
    ASSERT_TRUE(AddFavourite(QStringLiteral("FAV_THREE")));
    ASSERT_TRUE(WaitFor([&] { return Favourites().contains("FAV_THREE"); }));
    EXPECT_TRUE(Favourites().contains("FAV_TWO")) << "the second copy's favourite was written over";
    EXPECT_TRUE(Favourites().contains("FAV_ONE"));
    EXPECT_TRUE(InNavigator(QStringLiteral("FAV_TWO"), CorvaneProbe()));
}

namespace {
// Whether the logbook file holds its table, read as another program would.
bool HasLogbookTable(const QString& file)
{
    bool found = false;
    const QString name = QStringLiteral("test table look");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (QFile::exists(file) && db.open())
            found = db.tables().contains(QStringLiteral("TABLEv010"));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return found;
}

} // namespace

// A contact logged by keys while the data folder cannot be written: told
// once with the file and why, kept, in the logbook once the folder is back;
// one logged while it stays blocked is named as lost at closing.
TEST_F(CorvaneFailedSaves, AContactTheLogbookCannotTakeIsKeptAndToldAtClosingWhenLost)
{
    const QString notWritten = QStringLiteral("FT-817 Logbook.mdb\" could not be written (Not a directory)");
    ASSERT_TRUE(StartCorvane());
    const QString logbook = DataFolder() + QStringLiteral("/FT-817 Logbook.mdb");
    ASSERT_TRUE(ChooseMenu(CorvaneProbe(), QStringLiteral("View > Logbook Display")));
    // Ready once its table is there: the file comes a moment before it, and
    // a folder blocked between the two would refuse the table instead.
    ASSERT_TRUE(WaitFor([&] { return HasLogbookTable(logbook); }));
    auto logByKeys = [&](const QString& call) {
        return WaitUntilActive(CorvaneProbe()) && Input().Key(QStringLiteral("Insert")) &&
               WaitForActive(QStringLiteral("Logbook: Add Entry")) &&
               FocusOn(CorvaneProbe(), QStringLiteral("CLogbookAdd>#1424")) &&
               Input().Key(QStringLiteral("ctrl+a")) && Input().Type(call) && Input().Key(QStringLiteral("Return"));
    };
    {
        testsupport::BlockedFolder blocked(DataFolder());
        ASSERT_TRUE(blocked.IsBlocked());
        ASSERT_TRUE(logByKeys(QStringLiteral("DL1ABC")));
        const auto box = AnswerBox(CorvaneProbe(), QStringLiteral("FT-817 Corvane"), notWritten);
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->text.startsWith(QStringLiteral("Error adding Logbook entry: "))) << box->text.toStdString();
        // Cancel puts the window aside; the contact is not lost with it.
        ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("CLogbookAdd>#2")));
        ASSERT_TRUE(WaitFor([&] { return !ParseRect(Ask(QStringLiteral("locate CLogbookAdd>#2"))).isValid(); }));
        ASSERT_TRUE(blocked.Restore());
    }
    EXPECT_TRUE(WaitFor([&] { return LoggedCalls(logbook).contains(QStringLiteral("DL1ABC")); }))
        << LoggedCalls(logbook).join(QLatin1Char(',')).toStdString();

    {
        testsupport::BlockedFolder blocked(DataFolder());
        ASSERT_TRUE(blocked.IsBlocked());
        ASSERT_TRUE(logByKeys(QStringLiteral("DL2XYZ")));
        ASSERT_TRUE(AnswerBox(CorvaneProbe(), QStringLiteral("FT-817 Corvane"), notWritten));
        ASSERT_TRUE(Exit());
        const auto lost = AnswerBox(CorvaneProbe(), QStringLiteral("Error"),
                                    QStringLiteral("These logbook entries could not be added to"));
        ASSERT_TRUE(lost);
        EXPECT_TRUE(lost->text.contains(QStringLiteral("DL2XYZ"))) << lost->text.toStdString();
        EXPECT_TRUE(lost->text.contains(QStringLiteral("What was not written is lost when the program ends.")));
        ASSERT_TRUE(Corvane().WaitForExit(StartMs())) << Corvane().Diagnostics().toStdString();
    }
    EXPECT_EQ(LoggedCalls(logbook), QStringList({QStringLiteral("DL1ABC")}));
}
