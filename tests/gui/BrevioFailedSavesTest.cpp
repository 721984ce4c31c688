// PSK31 Brevio under real clicks and keys with its data folder or its
// settings folder not writable (a regular file in its place, as root cannot
// be stopped by permissions), then writable again, across a restart: a tag
// value, a macro and an option made meanwhile are told once, kept, and
// written at the next chance or at closing; what closing cannot write is
// told too.
#include "GuiTest.h"
#include "support/BlockedFolder.h"
#include "support/BrevioPanes.h"
#include "support/MacroFiles.h"
#include "support/TagFiles.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <optional>

#include <csignal>
#include <sys/types.h>

namespace {

const QString kManager = QStringLiteral("CMacrosManagerDialog");
const QString kOptions = QStringLiteral("CPSK31Options");

class BrevioFailedSaves : public testsupport::BrevioPanes<GuiTest> {
protected:
    std::optional<Window> Shown(const QString& cls)
    {
        for (const Window& w : ParseGeometry(Ask(QStringLiteral("geometry"))))
            if (w.className == cls && w.state != QLatin1String("hidden"))
                return w;
        return std::nullopt;
    }
    QRect Rect(const QString& target) { return ParseRect(Ask(QStringLiteral("locate ") + target)); }
    QString Message() { return Unescape(Ask(QStringLiteral("status"))).section(QLatin1Char('|'), 0, 0); }
    // The Tags bar's value of a tag, and where it is typed.
    QString BarValue(const QString& title) { return Ask(QStringLiteral("tag ") + title).section(QLatin1Char('|'), 1); }
    QRect BarCell(const QString& title)
    {
        return ParseRect(Ask(QStringLiteral("tag ") + title).section(QLatin1Char('|'), 0, 0));
    }
    QString DataFile(const QString& name)
    {
        return QString::fromLatin1(testsupport::FileBytes(BrevioDataFolder() + QLatin1Char('/') + name));
    }
    // The boxes of this test whose text holds the words.
    int BoxesSaying(const QString& words)
    {
        int n = 0;
        for (const Box& box : Boxes(BrevioProbe()))
            n += box.text.contains(words);
        return n;
    }
    // Closed as the window system asks it to, and started again on the same
    // settings and data folders.
    bool Close()
    {
        return ProgramProcess::RequestClose(QString::fromLatin1(kBrevioIdentifier)) && Brevio().WaitForExit(WaitMs());
    }
    bool Choose(const QString& path)
    {
        for (const QString& item : path.split(QStringLiteral(" > ")))
            if (!ClickOn(BrevioProbe(), QStringLiteral("action:") + item))
                return false;
        return WaitFor([&] { return !MenuOpen(); });
    }
    // A tag value typed in the Tags bar and ended with Return.
    bool TypeTag(const QString& title, const QString& value)
    {
        const QRect cell = BarCell(title);
        return cell.isValid() && Input().Click(cell.center()) && Focused("CInPlaceEdit") && Input().Type(value) &&
               Input().Key(QStringLiteral("Return"));
    }
    // A new macro made in the open Macros Manager with File > New.
    bool NewMacro(const QString& title)
    {
        if (!Choose(QStringLiteral("File > New")) ||
            !WaitFor([&] { return Shown(QStringLiteral("CMacroEditorDialog")).has_value(); }) ||
            !Focused("QLineEdit"))
            return false;
        return Input().Type(title) && Input().Key(QStringLiteral("Tab")) && Input().Type(QStringLiteral("x")) &&
               Input().Key(QStringLiteral("Tab")) && Input().Type(QStringLiteral("text of ") + title) &&
               ClickOn(BrevioProbe(), QStringLiteral("button:OK")) &&
               WaitFor([&] { return !Shown(QStringLiteral("CMacroEditorDialog")).has_value(); }) &&
               WaitFor([&] { return Shown(kManager).value_or(Window{}).title == QLatin1String("Macros Manager *"); });
    }
    // A check box clicked on its box, as the operator does (its far end
    // takes no click), until it shows the click taken.
    bool Tick(const QString& text)
    {
        const QString target = QStringLiteral("button:") + text;
        QString before;
        QRect box;
        const bool shown = WaitFor([&] {
            before = Ask(QStringLiteral("checked ") + target);
            box = ParseRect(Ask(QStringLiteral("locate ") + target));
            return (before == QLatin1String("0") || before == QLatin1String("1")) && box.isValid();
        });
        EXPECT_TRUE(shown) << "no check box " << text.toStdString() << " shows: " << Ask(QStringLiteral("geometry")).toStdString();
        return shown && Input().Click(QPoint(box.left() + 8, box.center().y())) &&
               WaitFor([&] { return Ask(QStringLiteral("checked ") + target) != before; });
    }
    bool MacrosFileHolds(const QString& title)
    {
        return DataFile(QStringLiteral("PSK31 Brevio Macros v2.txt")).contains(QStringLiteral("\r\n100 ") + title + QStringLiteral("\r\n"));
    }
};

} // namespace

// My Callsign typed with the data folder not writable: one box names the
// file and why (it used to come twice), the Tags bar goes on showing the
// value, and with the folder writable again it is written as the program
// closes: it is there after a restart (it used to be empty).
TEST_F(BrevioFailedSaves, ATagValueWhoseSaveFailedIsWrittenLater)
{
    Brevio().SetStoredValue(QStringLiteral("CTagsBar::m_bShowOwn"), 1);
    ASSERT_TRUE(StartBrevio());
    const QString notSaved = QStringLiteral("The tags were not saved:");
    {
        testsupport::BlockedFolder blocked(BrevioDataFolder());
        ASSERT_TRUE(blocked.IsBlocked());
        ASSERT_TRUE(TypeTag(QStringLiteral("My Callsign"), QStringLiteral("QT9ABC")));
        const std::optional<Box> box = AnswerBox(BrevioProbe(), QStringLiteral("Error"), notSaved);
        ASSERT_TRUE(box.has_value());
        EXPECT_TRUE(box->text.contains(QStringLiteral("PSK31 Brevio Tags v2.txt\" could not be written (Not a directory)")))
            << box->text.toStdString();
        // No second box follows (one came a second later, the same).
        EXPECT_FALSE(WaitFor([&] { return BoxesSaying(notSaved) > 1; }, 3000));
        EXPECT_EQ(BarValue(QStringLiteral("My Callsign")), QStringLiteral("QT9ABC"));
        ASSERT_TRUE(blocked.Restore());
    }
    ASSERT_TRUE(Close()) << Brevio().Diagnostics().toStdString();
    EXPECT_EQ(BoxesSaying(notSaved), 1);
    ASSERT_TRUE(StartBrevio());
    EXPECT_TRUE(WaitFor([&] { return BarValue(QStringLiteral("My Callsign")) == QLatin1String("QT9ABC"); }))
        << BarValue(QStringLiteral("My Callsign")).toStdString();
    EXPECT_TRUE(DataFile(QStringLiteral("PSK31 Brevio Tags v2.txt")).contains(QStringLiteral("100 My Callsign\r\n102 1\r\n103 1\r\n104 0\r\n106 QT9ABC\r\n")));
}

// The Macros Manager's OK with the macros file not writable says so and
// stays open with the new macro; OK with the folder writable again saves
// it. A macro left unsaved when the manager is cancelled (Escape, "really
// cancel ?" Yes) is gone: not on the macros bar, not in the manager opened
// again, not written as the program closes, and closing, with the folder
// writable or not, has nothing to say of it.
TEST_F(BrevioFailedSaves, AMacroWhoseSaveFailedIsKept)
{
    ASSERT_TRUE(testsupport::WriteMacros(BrevioDataFolder(), 2, QStringLiteral("text %1")));
    ASSERT_TRUE(StartBrevio());
    const QString notSaved = QStringLiteral("The macros were not saved:");
    auto openManager = [&] {
        return Choose(QStringLiteral("Macros > Manager")) && WaitFor([&] { return Shown(kManager).has_value(); }) &&
               WaitFor([&] { return Text(kManager + QStringLiteral(">COwnListCtrl")).contains(QLatin1String("Macro 1")); });
    };
    {
        ASSERT_TRUE(openManager());
        testsupport::BlockedFolder blocked(BrevioDataFolder());
        ASSERT_TRUE(blocked.IsBlocked());
        ASSERT_TRUE(NewMacro(QStringLiteral("Rig")));
        ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:OK")));
        const std::optional<Box> box = AnswerBox(BrevioProbe(), QStringLiteral("Error"), notSaved);
        ASSERT_TRUE(box.has_value());
        EXPECT_TRUE(box->text.contains(QStringLiteral("could not be written (Not a directory)"))) << box->text.toStdString();
        EXPECT_TRUE(WaitFor([&] { return Shown(kManager).value_or(Window{}).title == QLatin1String("Macros Manager *"); }))
            << "the manager closed on what it could not save";
        ASSERT_TRUE(blocked.Restore());
        ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:OK")));
        ASSERT_TRUE(WaitFor([&] { return !Shown(kManager).has_value(); }));
        EXPECT_TRUE(MacrosFileHolds(QStringLiteral("Rig")));
    }
    {
        ASSERT_TRUE(openManager());
        testsupport::BlockedFolder blocked(BrevioDataFolder());
        ASSERT_TRUE(blocked.IsBlocked());
        ASSERT_TRUE(NewMacro(QStringLiteral("Antenna")));
        ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:OK")));
        ASSERT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Error"), notSaved).has_value());
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
        ASSERT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Cancel"), QStringLiteral("really cancel ?"), QStringLiteral("y")));
        ASSERT_TRUE(WaitFor([&] { return !Shown(kManager).has_value(); }));
        EXPECT_TRUE(WaitFor([&] { return Rect(QStringLiteral("CMacrosBar>item:[2] x")).isValid(); }))
            << Text(QStringLiteral("CMacrosBar>QListWidget")).toStdString();
        EXPECT_FALSE(Rect(QStringLiteral("CMacrosBar>item:[3] x")).isValid())
            << "the cancelled macro is on the bar: " << Text(QStringLiteral("CMacrosBar>QListWidget")).toStdString();
        ASSERT_TRUE(openManager());
        EXPECT_FALSE(Text(kManager + QStringLiteral(">COwnListCtrl")).contains(QLatin1String("Antenna")));
        EXPECT_EQ(Shown(kManager).value_or(Window{}).title, QStringLiteral("Macros Manager"));
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
        ASSERT_TRUE(WaitFor([&] { return !Shown(kManager).has_value(); }));
        ASSERT_TRUE(blocked.Restore());
    }
    ASSERT_TRUE(Close()) << Brevio().Diagnostics().toStdString();
    EXPECT_FALSE(MacrosFileHolds(QStringLiteral("Antenna"))) << "the cancelled macro written as the program closed";
    EXPECT_TRUE(MacrosFileHolds(QStringLiteral("Rig")));

    ASSERT_TRUE(StartBrevio());
    ASSERT_TRUE(openManager());
    EXPECT_FALSE(Text(kManager + QStringLiteral(">COwnListCtrl")).contains(QLatin1String("Antenna")));
    {
        testsupport::BlockedFolder blocked(BrevioDataFolder());
        ASSERT_TRUE(blocked.IsBlocked());
        ASSERT_TRUE(NewMacro(QStringLiteral("Weather")));
        ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:OK")));
        ASSERT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Error"), notSaved).has_value());
        ASSERT_TRUE(Input().Key(QStringLiteral("Escape")));
        ASSERT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Cancel"), QStringLiteral("really cancel ?"), QStringLiteral("y")));
        ASSERT_TRUE(WaitFor([&] { return !Shown(kManager).has_value(); }));
        // Nothing was lost: the program ends without a word.
        ASSERT_TRUE(ProgramProcess::RequestClose(QString::fromLatin1(kBrevioIdentifier)));
        ASSERT_TRUE(Brevio().WaitForExit(WaitMs())) << Brevio().Diagnostics().toStdString();
    }
    EXPECT_FALSE(MacrosFileHolds(QStringLiteral("Weather")));
    EXPECT_TRUE(MacrosFileHolds(QStringLiteral("Rig")));
}

// A macros file the program could not read at start (saved in UTF-16 by
// another editor): a macro made in the manager is refused, and the program
// ended by the system (kill -TERM) with the manager still open on it ends,
// naming the macro as lost on its error output, with no box no one is there
// to answer; the file is as it was.
TEST_F(BrevioFailedSaves, AMacroRefusedOverAnUnreadFileIsNamedAsLostWhenEndedBySignal)
{
    ASSERT_TRUE(testsupport::WriteMacros(BrevioDataFolder(), 2, QStringLiteral("text %1")));
    const QString path = BrevioDataFolder() + QStringLiteral("/PSK31 Brevio Macros v2.txt");
    const QByteArray utf16 = testsupport::InUtf16(testsupport::FileBytes(path));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(utf16) == utf16.size());
    }
    ASSERT_TRUE(LaunchBrevio());
    ASSERT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Error"), QStringLiteral("is not a macro definitions file")))
        << Brevio().Diagnostics().toStdString();
    ASSERT_TRUE(WaitUntilActive(BrevioProbe(), WaitMs()));

    const QString notSaved = QStringLiteral("The macros were not saved:");
    ASSERT_TRUE(Choose(QStringLiteral("Macros > Manager")));
    ASSERT_TRUE(WaitFor([&] { return Shown(kManager).has_value(); }));
    ASSERT_TRUE(NewMacro(QStringLiteral("Lost")));
    ASSERT_TRUE(ClickOn(BrevioProbe(), QStringLiteral("button:OK")));
    ASSERT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Error"), notSaved).has_value());
    ASSERT_TRUE(WaitFor([&] { return Shown(kManager).value_or(Window{}).title == QLatin1String("Macros Manager *"); }));

    ASSERT_EQ(::kill(pid_t(Brevio().Pid()), SIGTERM), 0);
    ASSERT_TRUE(Brevio().WaitForExit(WaitMs())) << Brevio().Diagnostics().toStdString();
    const QString output = Brevio().Diagnostics();
    EXPECT_TRUE(output.contains(notSaved)) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("What was not saved is lost when the program ends."))) << output.toStdString();
    EXPECT_EQ(BoxesSaying(notSaved), 1) << "told at the refusal only";
    EXPECT_EQ(testsupport::FileBytes(path), utf16) << "left as it was";
}

// Autosave's "Enable" ticked in Options with the settings file not writable:
// one box names the file and why (nothing was said), a second change says
// nothing more, and the program closing with the folder writable again
// writes them: both are on after a restart (they were back to 0). Closing
// while it still cannot write says that the changes are lost.
TEST_F(BrevioFailedSaves, SettingsThatCouldNotBeWrittenAreToldAndWrittenAtClosing)
{
    const QString settingsFolder = Brevio().Folder() + QStringLiteral("/settings/QT9XVK");
    const QString enable = QStringLiteral("PSK31Options 2.2 PSK31 m_bAutosaveEnable .......:");
    const QString append = QStringLiteral("PSK31Options 2.2 PSK31 m_bAutosaveAppend .......:");
    const QString notSaved = QStringLiteral("The settings were not saved:");
    ASSERT_TRUE(StartBrevio());
    auto openAutosave = [&] {
        return Choose(QStringLiteral("Tools > Options")) && WaitFor([&] { return Shown(kOptions).has_value(); }) &&
               ClickOn(BrevioProbe(), kOptions + QStringLiteral(">item:Autosave"));
    };
    {
        ASSERT_TRUE(openAutosave());
        testsupport::BlockedFolder blocked(settingsFolder);
        ASSERT_TRUE(blocked.IsBlocked());
        ASSERT_TRUE(Tick(QStringLiteral("Enable")));
        const std::optional<Box> box = AnswerBox(BrevioProbe(), QStringLiteral("Error"), notSaved);
        ASSERT_TRUE(box.has_value());
        EXPECT_TRUE(box->text.contains(QStringLiteral("PSK31 Brevio.ini\" could not be written (Not a directory)")))
            << box->text.toStdString();
        // Append unticked: applied, and nothing more said.
        ASSERT_TRUE(Tick(QStringLiteral("Append (if not checked then existing files are overwritten)")));
        EXPECT_EQ(BoxesSaying(notSaved), 1);
        ASSERT_TRUE(blocked.Restore());
    }
    ASSERT_TRUE(Close()) << Brevio().Diagnostics().toStdString();
    EXPECT_EQ(BoxesSaying(notSaved), 1);
    EXPECT_EQ(Brevio().StoredValue(enable).toInt(), 1);
    EXPECT_EQ(Brevio().StoredValue(append).toInt(), 0);

    ASSERT_TRUE(StartBrevio());
    {
        ASSERT_TRUE(openAutosave());
        testsupport::BlockedFolder blocked(settingsFolder);
        ASSERT_TRUE(blocked.IsBlocked());
        ASSERT_TRUE(Tick(QStringLiteral("Enable")));
        ASSERT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Error"), notSaved).has_value());
        ASSERT_TRUE(ProgramProcess::RequestClose(QString::fromLatin1(kBrevioIdentifier)));
        const std::optional<Box> lost = AnswerBox(BrevioProbe(), QStringLiteral("Error"), notSaved);
        ASSERT_TRUE(lost.has_value());
        EXPECT_TRUE(lost->text.contains(QStringLiteral("The changes made since they were last saved are lost.")))
            << lost->text.toStdString();
        ASSERT_TRUE(Brevio().WaitForExit(WaitMs())) << Brevio().Diagnostics().toStdString();
    }
    EXPECT_EQ(Brevio().StoredValue(enable).toInt(), 1) << "the change made while it could not be written is lost";
}

// Ended by the system (kill -TERM: a shutdown, a logout) while a tag value
// it could not write is kept: PSK31 Brevio ends at once and says on its
// error output what is lost, as no one may be there to answer a box (it
// waited on one until someone pressed OK).
TEST_F(BrevioFailedSaves, EndedBySignalTheLossIsToldOnTheErrorOutput)
{
    Brevio().SetStoredValue(QStringLiteral("CTagsBar::m_bShowOwn"), 1);
    ASSERT_TRUE(StartBrevio());
    const QString notSaved = QStringLiteral("The tags were not saved:");
    testsupport::BlockedFolder blocked(BrevioDataFolder());
    ASSERT_TRUE(blocked.IsBlocked());
    ASSERT_TRUE(TypeTag(QStringLiteral("My Callsign"), QStringLiteral("QT9ABC")));
    ASSERT_TRUE(AnswerBox(BrevioProbe(), QStringLiteral("Error"), notSaved).has_value());

    ASSERT_EQ(::kill(pid_t(Brevio().Pid()), SIGTERM), 0);
    EXPECT_TRUE(Brevio().WaitForExit(WaitMs())) << "waits on a box: " << Ask(QStringLiteral("modal")).toStdString();
    EXPECT_EQ(BoxesSaying(notSaved), 1);
    const QString output = Brevio().Diagnostics();
    EXPECT_TRUE(output.contains(QStringLiteral("PSK31 Brevio Tags v2.txt\" could not be written (Not a directory)")) &&
                output.contains(QStringLiteral("What was not saved is lost when the program ends.")))
        << output.toStdString();
}
