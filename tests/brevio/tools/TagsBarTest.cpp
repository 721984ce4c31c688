// The tags bar in the main frame: values typed in place reach the store at
// once and the tags file a second after the last edit, per-channel values
// follow the active window, own-station rows fold away, locators picked
// from received text reach the main frame, and the values a macro needs.
#include "ToolsFixture.h"

#include "platform/DataFolder.h"
#include "brevio/core/RegisteredMessages.h"
#include "brevio/display/EditableListCtrl.h"
#include "brevio/tools/TagsBar.h"
#include "shared/Registry.h"
#include "support/BlockedFolder.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>

namespace {

class TagsBarTest : public testsupport::ToolsFixture {
protected:
    CTagsBar* Bar()
    {
        auto* bar = dynamic_cast<CTagsBar*>(Frame()->GetTagsBar());
        EXPECT_NE(bar, nullptr);
        return bar;
    }
    CEditableListCtrl* List() { return Bar()->GetList(); }
    int Row(const QString& title)
    {
        for (int r = 0; r < List()->GetItemCount(); ++r)
            if (List()->GetItemText(r, 0) == title)
                return r;
        return -1;
    }
    // Clicks the value cell of a row and types into the box that opens.
    void Type(const QString& title, const QString& text)
    {
        CEditableListCtrl* list = List();
        const int row = Row(title);
        // ASSERT inside a void helper returns only from the helper. The calling test goes on with
        // the failure recorded, and its next step then reports against a missing editor.
        ASSERT_GE(row, 0) << title.toStdString();
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        // Clicking the centre of the column 1 cell opens the in-place editor. keyClicks sends each
        // character as its own keystroke, and the burst test shows the store takes every one of
        // them.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_NE(list->GetEditor(), nullptr);
        QTest::keyClicks(list->GetEditor(), text);
    }
    // Column 0 reads "Tag" or a channel caption. Column 1 reads "Value", or "Value *" while the
    // store holds values that the tags file does not.
    QString Heading(int column) { return List()->headerItem()->text(column); }
    // This is the file in the data folder that the bar writes. Tests check that it exists, read
    // its bytes, or load it into a fresh store.
    static QString TagsFile() { return platform::dataFilePath(QStringLiteral("PSK31 Brevio Tags v2.txt")); }
};

// The list shows the tags in store order, then one My station row. Tags that get no row are left
// out of that order.
TEST_F(TagsBarTest, RowsInStoreOrderWithMyStationAndEditableFlags)
{
    // Off gets a 0 in the fourth argument where Rig gets a 1. The count of 11 rows shows Off has
    // no row: nine built-in rows, then Rig, then My station.
    Tags().Add(QStringLiteral("Off"), QString(), 0, 0, 0);
    Tags().Add(QStringLiteral("Rig"), QString(), 0, 1, 0);
    Bar()->FillList(Tags());
    CEditableListCtrl* list = List();
    ASSERT_EQ(list->GetItemCount(), 11);
    EXPECT_EQ(list->GetItemText(0, 0), QStringLiteral("Callsign"));
    EXPECT_EQ(list->GetItemImage(0), CTagsBar::ImageLocked);
    EXPECT_EQ(list->GetItemText(9, 0), QStringLiteral("Rig"));
    EXPECT_EQ(list->GetItemImage(9), CTagsBar::ImageTag);
    // The item data is not the row number: Rig sits in row 9 but carries 19.
    EXPECT_EQ(intptr_t(list->GetItemData(9)), 19);
    EXPECT_EQ(list->GetItemText(10, 0), QStringLiteral("My station"));
    // The My station row carries -1 and the own rows under it carry values below -1, so the sign
    // and size of the data tell the row kinds apart.
    EXPECT_EQ(intptr_t(list->GetItemData(10)), -1);
    EXPECT_EQ(list->GetItemImage(10), CTagsBar::ImageMyStationClosed);
    EXPECT_TRUE(list->IsRowEditable(9));
    // The My station row cannot be edited. EditSubLabel gives null for its value cell, so no
    // editor opens there.
    EXPECT_FALSE(list->IsRowEditable(10));
    EXPECT_EQ(list->EditSubLabel(10, 1), nullptr);
    EXPECT_EQ(Heading(0), QStringLiteral("Tag"));
    EXPECT_EQ(Heading(1), QStringLiteral("Value"));
    // The value column takes the rest of the width.
    EXPECT_EQ(list->columnWidth(0) + list->columnWidth(1), list->viewport()->width());
}

TEST_F(TagsBarTest, PerChannelValueCommittedAndWrittenOnSwitchAndShownAgainOnReturn)
{
    // Per-channel is turned on in the settings directly. The caption counts channels from one, so
    // channel 0 shows as "Channel: 1".
    CurrentSettings().m_bTagsPerChannel = 1;
    Bar()->SelectChannel(0);
    EXPECT_EQ(Heading(0), QStringLiteral("Channel: 1"));
    Type(QStringLiteral("Name"), QStringLiteral("Ann"));
    // Activated within the second, before the queued notices were handled.
    Bar()->SelectChannel(1);
    // Switching channel commits the typed text to channel 0 only. It also writes the file at once
    // instead of waiting for the one-second timer, so nothing is left pending.
    EXPECT_EQ(Tags().GetValue(QStringLiteral("Name"), 0), QStringLiteral("Ann"));
    EXPECT_TRUE(Tags().GetValue(QStringLiteral("Name"), 1).isEmpty());
    EXPECT_TRUE(QFile::exists(TagsFile()));
    EXPECT_FALSE(Bar()->IsSavePending());
    // Channel 1 is captioned "Channel: 2". Column 1 is back to "Value" because the file already
    // holds everything.
    EXPECT_EQ(Heading(0), QStringLiteral("Channel: 2"));
    EXPECT_EQ(Heading(1), QStringLiteral("Value"));
    EXPECT_TRUE(List()->GetItemText(Row(QStringLiteral("Name")), 1).isEmpty());
    // Process drains the notices the edit queued. The last check shows that handling them late
    // does not copy Ann into channel 1.
    Process();
    // Coming back to channel 0 reads Ann again from the store.
    Bar()->SelectChannel(0);
    EXPECT_EQ(List()->GetItemText(Row(QStringLiteral("Name")), 1), QStringLiteral("Ann"));
    EXPECT_TRUE(Tags().GetValue(QStringLiteral("Name"), 1).isEmpty());
}

TEST_F(TagsBarTest, OwnStationValuesStayThroughChannelSwitches)
{
    CurrentSettings().m_bTagsPerChannel = 1;
    // Sending nMsgTag with 0 and -1 to the bar opens the own-station rows, as the next assert
    // requires. My Callsign has no row until then.
    SendRegisteredMessage(Bar(), RegisteredMessage::nMsgTag, 0, -1);
    ASSERT_TRUE(Bar()->IsShowOwn());
    Type(QStringLiteral("My Callsign"), QStringLiteral("QT9XVK"));
    Process();
    // Own-station values are kept once for all channels. The value typed while channel 0 was shown
    // reads back on channel 12, and the switches leave it in place.
    Bar()->SelectChannel(2);
    Bar()->SelectChannel(12);
    EXPECT_EQ(List()->GetItemText(Row(QStringLiteral("My Callsign")), 1), QStringLiteral("QT9XVK"));
    EXPECT_EQ(Tags().GetValue(QStringLiteral("My Callsign"), 12), QStringLiteral("QT9XVK"));
    QFile file(TagsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds the My Callsign record followed by its value line, with CRLF line ends.
    EXPECT_TRUE(file.readAll().contains("100 My Callsign\r\n102 1\r\n103 1\r\n104 0\r\n106 QT9XVK\r\n"));
}

TEST_F(TagsBarTest, BurstOfEditsWritesTheFileOnceASecondAfterTheLast)
{
    Type(QStringLiteral("QTH"), QStringLiteral("L"));
    // Process between the batches lets the bar handle each change. The second batch goes to the
    // same editor, which is still open.
    Process();
    QTest::keyClicks(List()->GetEditor(), QStringLiteral("ee"));
    Process();
    // The star and the running timer show the write is due but not done, and the file does not
    // exist yet.
    EXPECT_EQ(Heading(1), QStringLiteral("Value *"));
    EXPECT_TRUE(Bar()->IsSaveTimerActive());
    EXPECT_FALSE(QFile::exists(TagsFile()));
    // The store has every keystroke already.
    EXPECT_EQ(Tags().GetValue(QStringLiteral("QTH"), -1), QStringLiteral("Lee"));
    // QTRY polls for up to 3 s, so the check does not hang on the timer firing at an exact moment.
    // Once the write is done the star goes.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(TagsFile()), 3000);
    EXPECT_EQ(Heading(1), QStringLiteral("Value"));
    EXPECT_FALSE(Bar()->IsSavePending());
}

TEST_F(TagsBarTest, DoubleClickOnMyStationTogglesTheOwnRowsAndTheRegistryValue)
{
    CEditableListCtrl* list = List();
    const int row = Row(QStringLiteral("My station"));
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    // A double click on the title cell of My station toggles the own rows. A double click on any
    // other title sends that tag to the active window instead, as the next test shows.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    Process();
    EXPECT_TRUE(Bar()->IsShowOwn());
    // The default passed is the opposite of the value expected, so a missing registry key fails
    // the check instead of passing by chance. The same holds for the closing check below.
    EXPECT_EQ(CRegistry().GetInt(QStringLiteral("CTagsBar::m_bShowOwn"), 0), 1);
    EXPECT_EQ(list->GetItemImage(row), CTagsBar::ImageMyStationOpen);
    // Opening adds nine own rows right under My station: 10 rows become 19.
    EXPECT_EQ(list->GetItemCount(), 19);
    EXPECT_EQ(list->GetItemImage(row + 1), CTagsBar::ImageOwn);
    EXPECT_LT(intptr_t(list->GetItemData(row + 1)), -1);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    Process();
    EXPECT_FALSE(Bar()->IsShowOwn());
    EXPECT_EQ(CRegistry().GetInt(QStringLiteral("CTagsBar::m_bShowOwn"), 1), 0);
    // Closing folds them away again: 19 rows go back to 10.
    EXPECT_EQ(list->GetItemCount(), 10);
}

TEST_F(TagsBarTest, DoubleClickOnATagTitleTypesItIntoTheActiveWindow)
{
    auto* target = new QWidget;
    // The target widget is made the active MDI child so that the double click has a window to
    // reach. The Recorder keeps the registered messages the target receives.
    QMdiSubWindow* sub = Frame()->GetMdiArea()->addSubWindow(target);
    sub->show();
    Frame()->GetMdiArea()->setActiveSubWindow(sub);
    testsupport::Recorder recorder(target);
    CEditableListCtrl* list = List();
    const QRect cell = list->visualRect(list->model()->index(2, 0));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(recorder.Of(RegisteredMessage::nMsgTag).size(), 1);
    // Double-clicking the title of the third row sends one nMsgTag whose lParam is 2.
    EXPECT_EQ(recorder.Of(RegisteredMessage::nMsgTag)[0].lParam, 2);
    // A value cell is not a title.
    const QRect value = list->visualRect(list->model()->index(2, 1));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, value.center());
    // The count stays at 1.
    EXPECT_EQ(recorder.Of(RegisteredMessage::nMsgTag).size(), 1);
}

TEST_F(TagsBarTest, PickedLocatorIsStoredAndAnnouncedToTheMainFrame)
{
    // Recording on the frame catches the nMsgLocator the bar sends to it.
    testsupport::Recorder recorder(Frame());
    // Name is no locator tag, so the value is stored as given, in lower case. Because it reads as
    // a locator, the frame is still told, with the text in upper case.
    Bar()->SetTagValue(QStringLiteral("Name"), QStringLiteral("jo01aa"));
    EXPECT_EQ(Tags().GetValue(QStringLiteral("Name"), -1), QStringLiteral("jo01aa"));
    EXPECT_EQ(List()->GetItemText(Row(QStringLiteral("Name")), 1), QStringLiteral("jo01aa"));
    const auto sent = recorder.Of(RegisteredMessage::nMsgLocator);
    ASSERT_EQ(sent.size(), 1);
    ASSERT_NE(sent[0].lParam, 0);
    // lParam carries the address of a QString.
    EXPECT_EQ(*reinterpret_cast<const QString*>(sent[0].lParam), QStringLiteral("JO01AA"));
    Bar()->SetTagValue(QStringLiteral("Name"), QStringLiteral("Ann"));
    // "Ann" is no locator, so the frame gets no second message.
    EXPECT_EQ(recorder.Of(RegisteredMessage::nMsgLocator).size(), 1);
}

TEST_F(TagsBarTest, ALocatorTagRefusesWhatIsNoLocator)
{
    // A Locator tag stores the upper-case form of a valid locator.
    Bar()->SetTagValue(QStringLiteral("Locator"), QStringLiteral("io91wm"));
    EXPECT_EQ(Tags().GetValue(QStringLiteral("Locator"), -1), QStringLiteral("IO91WM"));
    // The prompter collects message boxes instead of showing them. It is cleared so that only the
    // boxes from the next step count.
    testsupport::prompter().clear();
    // Picked from received text.
    Bar()->SetTagValue(QStringLiteral("Locator"), QStringLiteral("ZZ99zz"));
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.startsWith(QStringLiteral("\"ZZ99zz\" is not a locator")));
    EXPECT_EQ(Tags().GetValue(QStringLiteral("Locator"), -1), QStringLiteral("IO91WM"));
    // Typed in place: nothing is said or undone while the operator types,
    // Enter included...
    testsupport::prompter().clear();
    Type(QStringLiteral("Locator"), QStringLiteral("ZZ99zz"));
    // The QPointer goes null when the editor is deleted. That lets the test see when the edit has
    // ended.
    QPointer<CInPlaceEdit> editor = List()->GetEditor();
    QTest::keyClick(editor, Qt::Key_Return);
    Process();
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), QStringLiteral("ZZ99zz"));
    EXPECT_EQ(List()->GetItemText(Row(QStringLiteral("Locator")), 1), QStringLiteral("ZZ99zz"));
    // ... once the edit ends, the value of before comes back and the status
    // bar says why, with no box.
    List()->setFocus();
    Process();
    // Moving focus to the list ends the edit and deletes the editor.
    EXPECT_FALSE(editor);
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
    EXPECT_EQ(Tags().GetValue(QStringLiteral("Locator"), -1), QStringLiteral("IO91WM"));
    EXPECT_EQ(List()->GetItemText(Row(QStringLiteral("Locator")), 1), QStringLiteral("IO91WM"));
    EXPECT_TRUE(Frame()->statusBar()->currentMessage().startsWith(QStringLiteral("\"ZZ99zz\" is not a locator")))
        << Frame()->statusBar()->currentMessage().toStdString();
    // A locator typed in lower case stays, in upper case.
    Type(QStringLiteral("Locator"), QStringLiteral("jo01aa"));
    List()->setFocus();
    // Moving focus away ends this edit too. A valid locator is kept and upper-cased, and it raises
    // no box or status message.
    Process();
    EXPECT_EQ(Tags().GetValue(QStringLiteral("Locator"), -1), QStringLiteral("JO01AA"));
    EXPECT_EQ(List()->GetItemText(Row(QStringLiteral("Locator")), 1), QStringLiteral("JO01AA"));
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
}

// Typed in place: a locator kept with Enter is the one a refused value
// gives back, and a locator half typed never reaches the store.
TEST_F(TagsBarTest, ARefusedLocatorGivesBackTheLocatorLastKept)
{
    // Each case types a valid locator and presses Enter, then types a refused one over it. The
    // second case starts from an empty value, so the value given back is the one kept with Enter,
    // not the one from before the edit.
    const struct {
        const char* title;
        const char* before;
        const char* kept;     // typed, then Enter
        const char* refused;  // typed over it (Ctrl+A), then Enter
        const char* after;    // once the edit has ended
    } cases[] = {
        {"Locator", "IO91WM", "JO01aa", "XX99zz", "JO01AA"},
        {"Locator", "", "JN18du", "XX99zz", "JN18DU"},
        {"My Locator", "IO91WM", "JO01aa", "XX99zz", "JO01AA"},
    };
    // The own rows are opened so that My Locator has a row to type into.
    SendRegisteredMessage(Bar(), RegisteredMessage::nMsgTag, 0, -1);
    ASSERT_TRUE(Bar()->IsShowOwn());
    for (const auto& c : cases) {
        const QString title = QString::fromLatin1(c.title);
        // SCOPED_TRACE labels any failure inside the loop with the case being run.
        SCOPED_TRACE(QStringLiteral("%1: %2, %3, %4").arg(title, QLatin1String(c.before), QLatin1String(c.kept),
                                                          QLatin1String(c.refused)).toStdString());
        ASSERT_TRUE(Tags().SetValue(title, QString::fromLatin1(c.before), -1));
        // RefreshValues brings the list in line with the value just set in the store.
        Bar()->RefreshValues();
        Type(title, QString::fromLatin1(c.kept));
        QPointer<CInPlaceEdit> editor = List()->GetEditor();
        QTest::keyClick(editor, Qt::Key_Return);
        Process();
        ASSERT_TRUE(editor);
        // Enter commits: the editor, still open, and the store both hold the upper-case form.
        EXPECT_EQ(editor->text(), QString::fromLatin1(c.after));
        EXPECT_EQ(Tags().GetValue(title, -1), QString::fromLatin1(c.after));
        // Ctrl+A selects the whole text, so the refused value replaces the kept one instead of
        // being added to it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QString::fromLatin1(c.refused));
        QTest::keyClick(editor, Qt::Key_Return);
        Process();
        List()->setFocus();
        Process();
        EXPECT_FALSE(editor);
        EXPECT_EQ(List()->GetItemText(Row(title), 1), QString::fromLatin1(c.after));
        EXPECT_EQ(Tags().GetValue(title, -1), QString::fromLatin1(c.after));
        EXPECT_TRUE(Frame()->statusBar()->currentMessage().startsWith(
            QStringLiteral("\"%1\" is not a locator").arg(QLatin1String(c.refused))))
            << Frame()->statusBar()->currentMessage().toStdString();
    }
    // "IO91" on the way to something that is no locator: neither the store
    // nor the file ever holds it, and the locator kept before comes back.
    Type(QStringLiteral("My Locator"), QStringLiteral("IO91"));
    // The half-typed "IO91" never reaches the store, which still holds JO01AA from the last case.
    Process();
    EXPECT_EQ(Tags().GetValue(QStringLiteral("My Locator"), -1), QStringLiteral("JO01AA"));
    // SaveIfNeeded writes any outstanding values now, so the file check does not wait on the
    // timer.
    Bar()->SaveIfNeeded();
    CTagStore saved;
    saved.Load(TagsFile());
    EXPECT_EQ(saved.GetValue(QStringLiteral("My Locator"), -1), QStringLiteral("JO01AA"));
    // Appending gives "IO91ZZ". That text is refused when the edit ends, and the locator kept
    // before comes back.
    QTest::keyClicks(List()->GetEditor(), QStringLiteral("ZZ"));
    List()->setFocus();
    Process();
    EXPECT_EQ(List()->GetItemText(Row(QStringLiteral("My Locator")), 1), QStringLiteral("JO01AA"));
    EXPECT_EQ(Tags().GetValue(QStringLiteral("My Locator"), -1), QStringLiteral("JO01AA"));
}

TEST_F(TagsBarTest, OwnStationValuePickedFromTextReachesTheFile)
{
    // Setting an own-station value from text marks a save as pending but does not write it.
    // SaveIfNeeded then writes it.
    Bar()->SetTagValue(QStringLiteral("My Locator"), QStringLiteral("IO91WM"));
    EXPECT_TRUE(Bar()->IsSavePending());
    Bar()->SaveIfNeeded();
    CTagStore back;
    back.Load(TagsFile());
    EXPECT_EQ(back.GetValue(QStringLiteral("My Locator"), -1), QStringLiteral("IO91WM"));
}

TEST_F(TagsBarTest, PerChannelOffKeepsCaptionAndValuesOnSwitch)
{
    // With per-channel off, the -1 slot is the value every channel shares.
    Tags().SetValue(QStringLiteral("Name"), QStringLiteral("Common"), -1);
    Bar()->RefreshValues();
    Bar()->SelectChannel(2);
    EXPECT_EQ(Heading(0), QStringLiteral("Tag"));
    EXPECT_EQ(List()->GetItemText(Row(QStringLiteral("Name")), 1), QStringLiteral("Common"));
    // The caption and the values do not follow the switch, yet the bar still records channel 2 as
    // the channel shown.
    EXPECT_EQ(Bar()->GetShownChannel(), 2);
}

TEST_F(TagsBarTest, TurningPerChannelOnWhileTheFirstBrowserSlotIsActive)
{
    Bar()->SelectChannel(10);
    // The value is set only for slot 10, while per-channel is still off.
    Tags().SetValue(QStringLiteral("Name"), QStringLiteral("Slot"), 10);
    // This command, sent twice, turns per-channel on and then off again, as the setting and the
    // captions show. Channel 10 is captioned "Browser: 1", and its own value appears at once.
    Frame()->OnCommand(33514);
    EXPECT_EQ(CurrentSettings().m_bTagsPerChannel, 1);
    EXPECT_EQ(Heading(0), QStringLiteral("Browser: 1"));
    EXPECT_EQ(List()->GetItemText(Row(QStringLiteral("Name")), 1), QStringLiteral("Slot"));
    Frame()->OnCommand(33514);
    EXPECT_EQ(Heading(0), QStringLiteral("Tag"));
    // With per-channel off again, the shared Name value shows, which is empty here.
    EXPECT_TRUE(List()->GetItemText(Row(QStringLiteral("Name")), 1).isEmpty());
}

TEST_F(TagsBarTest, ValuesForAMacroAndBack)
{
    Tags().SetValue(QStringLiteral("Name"), QStringLiteral("Ann"), -1);
    Tags().SetValue(QStringLiteral("My Callsign"), QStringLiteral("QT9XVK"), -1);
    Bar()->RefreshValues();
    QStringList values;
    // Matching is case-insensitive ("name" finds Name). A title with no tag gets an empty string
    // in its place, so the values stay aligned with the titles.
    Bar()->LookupValues({QStringLiteral("name"), QStringLiteral("My Callsign"), QStringLiteral("nothing")}, values);
    EXPECT_EQ(values, QStringList({QStringLiteral("Ann"), QStringLiteral("QT9XVK"), QString()}));

    QStringList titles, own;
    // GetOwnTitlesAndValues gives the nine own titles, with My Callsign first, without opening the
    // own rows. The bar keeps its 10 rows.
    Bar()->GetOwnTitlesAndValues(titles, own);
    EXPECT_EQ(titles.size(), 9);
    EXPECT_EQ(own.first(), QStringLiteral("QT9XVK"));
    EXPECT_FALSE(Bar()->IsShowOwn());
    EXPECT_EQ(List()->GetItemCount(), 10);

    // Titles are again matched case-insensitively ("my name" sets My Name). The own value reaches
    // the store and the file at once, and the own rows stay closed.
    Bar()->SetValuesFromMacro({QStringLiteral("NAME"), QStringLiteral("my name")},
                              {QStringLiteral("Bob"), QStringLiteral("Jo")}, true);
    EXPECT_EQ(Tags().GetValue(QStringLiteral("Name"), -1), QStringLiteral("Bob"));
    EXPECT_EQ(Tags().GetValue(QStringLiteral("My Name"), -1), QStringLiteral("Jo"));
    EXPECT_FALSE(Bar()->IsShowOwn());
    CTagStore back;
    back.Load(TagsFile());
    EXPECT_EQ(back.GetValue(QStringLiteral("My Name"), -1), QStringLiteral("Jo"));
    // GetValueText reads the value of a row by its index.
    EXPECT_EQ(Bar()->GetValueText(Row(QStringLiteral("Name"))), QStringLiteral("Bob"));
}

TEST_F(TagsBarTest, ClearValuesFromTheContextMenuKeepsOwnStationValues)
{
    Tags().SetValue(QStringLiteral("Name"), QStringLiteral("Ann"), -1);
    Tags().SetValue(QStringLiteral("My Name"), QStringLiteral("Jo"), -1);
    // The own rows are opened so the menu action has own values it must keep.
    SendRegisteredMessage(Bar(), RegisteredMessage::nMsgTag, 0, -1);
    QStringList texts;
    // The static menu runner takes the place of showing the menu. The lambda records each action's
    // text and returns the action whose data is 33538 as the one picked. It is reset to null right
    // after, because it holds a reference to the local texts.
    CTagsBar::SetMenuRunner([&texts](QMenu& menu, const QPoint&) -> QAction* {
        QAction* clear = nullptr;
        for (QAction* a : menu.actions()) {
            texts << a->text();
            if (a->data().toInt() == 33538)
                clear = a;
        }
        return clear;
    });
    // A mouse context-menu event at (5, 5) in the list, with its global position mapped from the
    // list.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), List()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(List(), &event);
    CTagsBar::SetMenuRunner(nullptr);
    // The separator appears as an action with empty text.
    EXPECT_EQ(texts, QStringList({QStringLiteral("&Manager"), QString(), QStringLiteral("&Clear Values"),
                                  QStringLiteral("&Per-channel Tags")}));
    // Process runs what the pick queued. Afterwards the other values are cleared, own-station
    // values are kept, and the save is pending rather than done.
    Process();
    EXPECT_TRUE(Tags().GetValue(QStringLiteral("Name"), -1).isEmpty());
    EXPECT_EQ(Tags().GetValue(QStringLiteral("My Name"), -1), QStringLiteral("Jo"));
    EXPECT_TRUE(List()->GetItemText(Row(QStringLiteral("Name")), 1).isEmpty());
    EXPECT_TRUE(Bar()->IsSavePending());
}

// With the data folder not writable, a value typed stays pending: one box
// says which file and why, a second try says it in the status bar only, and
// the value is written at the next chance once the folder can be written,
// and otherwise when the frame closes.
TEST_F(TagsBarTest, AValueWhoseSaveFailedIsSavedAtTheNextChanceAndTheFailureToldOnce)
{
    SendRegisteredMessage(Bar(), RegisteredMessage::nMsgTag, 0, -1);
    ASSERT_TRUE(Bar()->IsShowOwn());
    // fileHolds looks for the My Callsign record with the given value as its value line.
    auto fileHolds = [](const QByteArray& value) {
        QFile file(TagsFile());
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("100 My Callsign\r\n102 1\r\n103 1\r\n104 0\r\n106 " + value + "\r\n");
    };
    {
        // BlockedFolder keeps the data folder from being written for its scope. Restore undoes
        // that.
        testsupport::BlockedFolder blocked(testsupport::dataFolder());
        ASSERT_TRUE(blocked.IsBlocked());
        testsupport::prompter().clear();
        Type(QStringLiteral("My Callsign"), QStringLiteral("QT9ABC"));
        QTest::keyClick(List()->GetEditor(), Qt::Key_Return);
        List()->setFocus();
        Process();
        // Wait up to 3 s for the timer to fire and the try to end. Afterwards the pending flag is
        // off even though the write failed; the failure survives in the star and in
        // IsDefaultBehind.
        QTRY_VERIFY_WITH_TIMEOUT(!Bar()->IsSaveTimerActive() && !Bar()->IsSavePending(), 3000);
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, QStringLiteral("Error"));
        // The box names the file with native separators and gives the system's reason.
        EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
                  QStringLiteral("The tags were not saved: \"%1\" could not be written (Not a directory).\n"
                                 "They are kept and saved again at the next change and when the program closes.")
                      .arg(QDir::toNativeSeparators(TagsFile())));
        EXPECT_EQ(Heading(1), QStringLiteral("Value *"));
        EXPECT_TRUE(Tags().IsDefaultBehind());

        // The next chance, still failing: the status bar only.
        Bar()->SelectChannel(1);
        Bar()->SaveIfNeeded();
        EXPECT_EQ(testsupport::prompter().m_boxes.size(), 1);
        EXPECT_TRUE(Frame()->statusBar()->currentMessage().startsWith(QStringLiteral("The tags were not saved")))
            << Frame()->statusBar()->currentMessage().toStdString();
        EXPECT_EQ(Heading(1), QStringLiteral("Value *"));

        ASSERT_TRUE(blocked.Restore());
        // Once the folder is restored, the next chance writes the kept value, clears the star and
        // the behind flag, and raises no box.
        Bar()->SaveIfNeeded();
        EXPECT_TRUE(fileHolds("QT9ABC"));
        EXPECT_EQ(Heading(1), QStringLiteral("Value"));
        EXPECT_FALSE(Tags().IsDefaultBehind());
        EXPECT_EQ(testsupport::prompter().m_boxes.size(), 1);
    }

    // Failing again, the first failure is told again; closing writes it.
    {
        testsupport::BlockedFolder blocked(testsupport::dataFolder());
        ASSERT_TRUE(blocked.IsBlocked());
        // The prompter is cleared, so the single box counted below shows that a failure after a
        // success is boxed again.
        testsupport::prompter().clear();
        Type(QStringLiteral("My Callsign"), QStringLiteral("QT9XYZ"));
        QTest::keyClick(List()->GetEditor(), Qt::Key_Return);
        List()->setFocus();
        Process();
        QTRY_VERIFY_WITH_TIMEOUT(!Bar()->IsSaveTimerActive() && !Bar()->IsSavePending(), 3000);
        EXPECT_EQ(testsupport::prompter().m_boxes.size(), 1);
        ASSERT_TRUE(blocked.Restore());
    }
    // Closing the frame writes the value still behind, with the folder restored. The one box
    // counted afterwards comes from the second block, so closing adds none.
    Frame()->close();
    EXPECT_TRUE(fileHolds("QT9XYZ"));
    QStringList texts;
    for (const auto& box : testsupport::prompter().m_boxes)
        texts << box.text;
    EXPECT_EQ(testsupport::prompter().m_boxes.size(), 1) << texts.join("\n").toStdString();
}

} // namespace
