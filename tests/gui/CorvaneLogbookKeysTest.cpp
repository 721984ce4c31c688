// FT-817 Corvane's logbook worked with the keyboard alone, with real keys, at
// both screen sizes (at 1024x768 the logbook toolbar's buttons lie behind its
// overflow): in the logbook list the Menu key or Shift+F10 opens the list's
// menu of the toolbar's commands, each chosen by its letter, and Insert and
// Delete run Toggle Add and Delete. Each command does what its button does:
// Reload reads what another program added, Apply Filter and Remove Filter
// narrow and widen the list, Sort opens its dialog, Toggle Add the entry
// window, Delete asks first and deletes the chosen contact from the file.
// The entry window opened again takes the next call typed at once.
#include "support/LogbookLook.h"
#include "GuiTest.h"

#include <QDir>
#include <QFile>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

using testsupport::LoggedCalls;
using testsupport::WriteLogbook;
using testsupport::LogbookContact;

const QString kList = QStringLiteral("CLogbookView>COwnListCtrl");

class CorvaneLogbookKeys : public GuiTest, public ::testing::WithParamInterface<QSize> {
protected:
    QSize ScreenSize() const override { return GetParam(); }
    QString Ask(const QString& question) { return CorvaneProbe().Ask(question); }
    QString Logbook() { return Corvane().Folder() + QStringLiteral("/data/FT-817 Logbook.mdb"); }
    // The callsigns the logbook list shows, top to bottom.
    QStringList ListedCalls()
    {
        QStringList calls;
        for (const QString& row : Unescape(Ask(QStringLiteral("text ") + kList)).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            calls << row.section(QLatin1Char('\t'), 1, 1);
        return calls;
    }
    bool Shows(const QString& className)
    {
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.className == className && w.state != QLatin1String("hidden"))
                return true;
        return false;
    }
    bool MenuOpen() { return Shows(QStringLiteral("QMenu")); }
    bool InList() { return HasFocus(CorvaneProbe(), kList); }
    // The keyboard into the logbook list as the operator takes it there:
    // View > Logbook Display by its letters brings the logbook forward.
    bool ToList()
    {
        for (int attempt = 0; attempt < 2 && !InList(); ++attempt) {
            if (!WaitUntilActive(CorvaneProbe()) || !Input().Key(QStringLiteral("alt+v")) ||
                !WaitFor([&] { return MenuOpen(); }) || !Input().Key(QStringLiteral("o")))
                return false;
            WaitFor([&] { return InList(); }, attempt == 0 ? 3000 : WaitMs());
        }
        return InList();
    }
    // The list's menu opened by the keys, and its item chosen by its letter.
    bool Choose(const QString& menuKey, const QString& letter)
    {
        return ToList() && Input().Key(menuKey) && WaitFor([&] { return MenuOpen(); }) &&
               Input().Key(letter) && WaitFor([&] { return !MenuOpen(); });
    }
    // The row of the callsign made the current and only selected one by
    // keys: the first row (Home alone leaves a current row unselected, an
    // arrow key selects the row it goes to), then Down until it is.
    bool SelectCall(const QString& call)
    {
        if (!ToList() || !Input().Key(QStringLiteral("Home Down Up")) || !WaitFor([&] { return CurrentRow() == 0; }))
            return false;
        for (int row = 0; row < 10; ++row) {
            if (ListedCalls().value(row) == call)
                return true;
            if (!Input().Key(QStringLiteral("Down")) || !WaitFor([&] { return CurrentRow() == row + 1; }))
                return false;
        }
        return false;
    }
    // The current row's index, from the probe's rows marks; -1 for none.
    int CurrentRow()
    {
        const QStringList rows = Ask(QStringLiteral("rows ") + kList).split(QLatin1Char(','));
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].endsWith(QLatin1String("SC")))
                return i;
        return -1;
    }
};

} // namespace

TEST_P(CorvaneLogbookKeys, EveryLogbookCommandIsReachedFromTheListByKeys)
{
    // Contacts another program wrote, before the logbook is opened.
    ASSERT_TRUE(StartCorvane());
    ASSERT_TRUE(QDir().mkpath(Corvane().Folder() + QStringLiteral("/data")));
    ASSERT_TRUE(WriteLogbook(Logbook(), {testsupport::LogbookTable(), LogbookContact("G4ABC", "2024-03-01 10:00:00"),
                                         LogbookContact("DL1XYZ", "2024-03-02 10:00:00"),
                                         LogbookContact("DL1ABC", "2024-03-03 10:00:00")}));
    ASSERT_TRUE(ToList()) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_EQ(ListedCalls(), QStringList({"DL1ABC", "DL1XYZ", "G4ABC"}));

    const QString deleteAsked = QStringLiteral("You are about to delete 1 record(s).\n \nIf you click Yes you will not be "
                                               "able to undo this Delete operation.\nAre you sure you want to delete these "
                                               "records?");
    struct Row {
        const char* name;
        // The keys and whatever the command's window asks; the reason when
        // they did not do what the command does.
        std::function<QString()> run;
    };
    const Row rows[] = {
        {"Menu key, R: Reload reads what another program added",
         [&] {
             if (!WriteLogbook(Logbook(), {LogbookContact("VK2NEW", "2024-03-04 10:00:00")}))
                 return QStringLiteral("the test could not add VK2NEW");
             if (!Choose(QStringLiteral("Menu"), QStringLiteral("r")))
                 return QStringLiteral("no menu, or it stayed");
             return WaitFor([&] { return ListedCalls() == QStringList({"VK2NEW", "DL1ABC", "DL1XYZ", "G4ABC"}); })
                        ? QString()
                        : ListedCalls().join(QLatin1Char(','));
         }},
        {"Shift+F10, F: Apply Filter narrows the list",
         [&] {
             if (!Choose(QStringLiteral("shift+F10"), QStringLiteral("f")) || !WaitForActive(CorvaneProbe(), QStringLiteral("Filter")))
                 return QStringLiteral("no Filter dialog");
             // "Where" Callsign, contains "DL1": OK applies, Cancel closes.
             if (!Input().Key(QStringLiteral("alt+w")) ||
                 !WaitFor([&] { return HasFocus(CorvaneProbe(), QStringLiteral("CLogbookFilterDialog>#1360")); }) ||
                 !Input().Key(QStringLiteral("c")) ||
                 !WaitFor([&] { return Unescape(Ask(QStringLiteral("text CLogbookFilterDialog>#1360"))) == QLatin1String("Callsign"); }) ||
                 !Input().Key(QStringLiteral("Tab")) ||
                 !WaitFor([&] { return HasFocus(CorvaneProbe(), QStringLiteral("CLogbookFilterDialog>#1432")); }) ||
                 !Input().Type(QStringLiteral("DL1")) || !Input().Key(QStringLiteral("Return")))
                 return QStringLiteral("the filter was not typed: ") + Ask(QStringLiteral("focus"));
             if (!WaitFor([&] { return ListedCalls() == QStringList({"DL1ABC", "DL1XYZ"}); }))
                 return ListedCalls().join(QLatin1Char(','));
             return Input().Key(QStringLiteral("Escape")) && WaitFor([&] { return !Shows(QStringLiteral("CLogbookFilterDialog")); })
                        ? QString()
                        : QStringLiteral("the Filter dialog stayed");
         }},
        {"Menu key, M: Remove Filter widens it again",
         [&] {
             if (!Choose(QStringLiteral("Menu"), QStringLiteral("m")))
                 return QStringLiteral("no menu, or it stayed");
             return WaitFor([&] { return ListedCalls().size() == 4; }) ? QString() : ListedCalls().join(QLatin1Char(','));
         }},
        {"Menu key, S: Sort opens its dialog",
         [&] {
             if (!Choose(QStringLiteral("Menu"), QStringLiteral("s")) || !WaitForActive(CorvaneProbe(), QStringLiteral("Sort")))
                 return QStringLiteral("no Sort dialog");
             return Input().Key(QStringLiteral("Escape")) && WaitFor([&] { return !Shows(QStringLiteral("CLogbookSortDialog")); })
                        ? QString()
                        : QStringLiteral("the Sort dialog stayed");
         }},
        {"Menu key, A: Toggle Add shows the entry window",
         [&] {
             if (!Choose(QStringLiteral("Menu"), QStringLiteral("a")) ||
                 !WaitForActive(CorvaneProbe(), QStringLiteral("Logbook: Add Entry")))
                 return QStringLiteral("no entry window");
             return Input().Key(QStringLiteral("Escape")) && WaitFor([&] { return !Shows(QStringLiteral("CLogbookAdd")); })
                        ? QString()
                        : QStringLiteral("the entry window stayed");
         }},
        {"Insert: Toggle Add from the list",
         [&] {
             if (!ToList() || !Input().Key(QStringLiteral("Insert")) ||
                 !WaitForActive(CorvaneProbe(), QStringLiteral("Logbook: Add Entry")))
                 return QStringLiteral("no entry window");
             return Input().Key(QStringLiteral("Escape")) && WaitFor([&] { return !Shows(QStringLiteral("CLogbookAdd")); })
                        ? QString()
                        : QStringLiteral("the entry window stayed");
         }},
        {"Menu key, D: Delete asks and deletes the chosen contact",
         [&] {
             if (!SelectCall(QStringLiteral("DL1XYZ")))
                 return QStringLiteral("DL1XYZ not chosen: ") + Ask(QStringLiteral("selected ") + kList);
             if (!Choose(QStringLiteral("Menu"), QStringLiteral("d")))
                 return QStringLiteral("no menu, or it stayed");
             const std::optional<Box> box = AnswerBox(CorvaneProbe(), QStringLiteral("Delete"), deleteAsked);
             if (!box || box->answer != QLatin1String("Yes"))
                 return QStringLiteral("not asked, or not answered Yes");
             return WaitFor([&] { return !LoggedCalls(Logbook()).contains(QStringLiteral("DL1XYZ")) &&
                                         !ListedCalls().contains(QStringLiteral("DL1XYZ")); })
                        ? QString()
                        : LoggedCalls(Logbook()).join(QLatin1Char(','));
         }},
        {"Delete: the same from the list's key",
         [&] {
             if (!SelectCall(QStringLiteral("G4ABC")))
                 return QStringLiteral("G4ABC not chosen: ") + Ask(QStringLiteral("selected ") + kList);
             if (!Input().Key(QStringLiteral("Delete")))
                 return Input().ErrorText();
             const std::optional<Box> box = AnswerBox(CorvaneProbe(), QStringLiteral("Delete"), deleteAsked);
             if (!box || box->answer != QLatin1String("Yes"))
                 return QStringLiteral("not asked, or not answered Yes");
             return WaitFor([&] { return LoggedCalls(Logbook()) == QStringList({"DL1ABC", "VK2NEW"}) &&
                                         ListedCalls() == QStringList({"VK2NEW", "DL1ABC"}); })
                        ? QString()
                        : LoggedCalls(Logbook()).join(QLatin1Char(','));
         }},
    };
    for (const Row& row : rows) {
        const QString why = row.run();
        ExpectRow(row.name, why.isEmpty(), why, nullptr);
    }
}

// The entry window keeps its fields for the next contact. Opened again it
// has the keyboard in Callsign with its text selected, wherever the keyboard
// was as it was hidden (here on Cancel, clicked after Add), so that the next
// call typed at once replaces the last one, and Return logs it as typed.
TEST_P(CorvaneLogbookKeys, TheNextCallTypedAtOnceIsLoggedAsTyped)
{
    ASSERT_TRUE(StartCorvane());
    const QString callsign = QStringLiteral("CLogbookAdd>#1424");
    auto openEntry = [&] {
        return ToList() && Input().Key(QStringLiteral("Insert")) &&
               WaitForActive(CorvaneProbe(), QStringLiteral("Logbook: Add Entry"));
    };
    ASSERT_TRUE(openEntry()) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(WaitFor([&] { return HasFocus(CorvaneProbe(), callsign); })) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Type(QStringLiteral("QT3PPC")));
    ASSERT_TRUE(WaitFor([&] { return Ask(QStringLiteral("text ") + callsign) == QLatin1String("QT3PPC"); }));
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("CLogbookAdd>#1")));
    ASSERT_TRUE(WaitFor([&] { return LoggedCalls(Logbook()) == QStringList({"QT3PPC"}); }))
        << LoggedCalls(Logbook()).join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(ClickOn(CorvaneProbe(), QStringLiteral("CLogbookAdd>#2")) &&
                WaitFor([&] { return !Shows(QStringLiteral("CLogbookAdd")); }));

    ASSERT_TRUE(openEntry()) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Type(QStringLiteral("QT7HBU")) && Input().Key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitFor([&] { return LoggedCalls(Logbook()) == QStringList({"QT3PPC", "QT7HBU"}); }))
        << "the file holds " << LoggedCalls(Logbook()).join(QLatin1Char(',')).toStdString() << "; the keyboard is in "
        << Ask(QStringLiteral("focus")).toStdString() << "; Callsign reads \""
        << Ask(QStringLiteral("text ") + callsign).toStdString() << "\"";
}

// Return logs the contact and the entry window stays, its fields kept for
// the next one: the next call typed at once replaces the last one, and is
// logged as typed.
TEST_P(CorvaneLogbookKeys, TheNextCallTypedAfterReturnIsLoggedAsTyped)
{
    ASSERT_TRUE(StartCorvane());
    const QString callsign = QStringLiteral("CLogbookAdd>#1424");
    ASSERT_TRUE(ToList() && Input().Key(QStringLiteral("Insert")) &&
                WaitForActive(CorvaneProbe(), QStringLiteral("Logbook: Add Entry")))
        << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(WaitFor([&] { return HasFocus(CorvaneProbe(), callsign); })) << Ask(QStringLiteral("focus")).toStdString();
    ASSERT_TRUE(Input().Type(QStringLiteral("QT3PPC")) && Input().Key(QStringLiteral("Return")));
    ASSERT_TRUE(WaitFor([&] { return LoggedCalls(Logbook()) == QStringList({"QT3PPC"}); }))
        << LoggedCalls(Logbook()).join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(Shows(QStringLiteral("CLogbookAdd")));

    ASSERT_TRUE(Input().Type(QStringLiteral("QT7HBU")) && Input().Key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitFor([&] { return LoggedCalls(Logbook()).size() == 2; }));
    EXPECT_EQ(LoggedCalls(Logbook()), QStringList({"QT3PPC", "QT7HBU"}))
        << "the keyboard is in " << Ask(QStringLiteral("focus")).toStdString() << "; Callsign reads \""
        << Ask(QStringLiteral("text ") + callsign).toStdString() << "\"";
}

INSTANTIATE_TEST_SUITE_P(Screens, CorvaneLogbookKeys, kScreenSizes, ScreenSizeName);
