// The logbook's windows on a real logbook file: the view of template 318 in
// a main frame, its commands, the Sort and Filter dialogs that drive it,
// deletion with its question, and the entry window with a radio reading of
// the test's choosing.
#include "corvane/core/MainFrame.h"
#include "corvane/core/RadioApp.h"
#include "corvane/organisers/LogbookAdd.h"
#include "corvane/organisers/LogbookDatabase.h"
#include "corvane/organisers/LogbookRequests.h"
#include "corvane/organisers/LogbookSortFilterDialogs.h"
#include "corvane/organisers/LogbookView.h"
#include "shared/Registry.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/BaseDialog.h"
#include "shared/ui/OwnComboBox.h"
#include "shared/ui/OwnListCtrl.h"
#include "platform/DataFolder.h"
#include "shared/PendingWrites.h"
#include "support/BlockedFolder.h"
#include "support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Builds a broken-down time in one fixed month so that stored entries differ only by day and hour.
// The newest-first order can then be read from the day alone. tm_year and tm_mon keep the std::tm
// offsets: years since 1900, and months counted from 0.
std::tm tmAt(int day, int hour)
{
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = 2;
    t.tm_mday = day;
    t.tm_hour = hour;
    return t;
}

// Writes one entry straight into the logbook database without any window, so a test can fill the
// file before the view opens. The ASSERT_TRUE inside this void helper ends only the helper on
// failure, not the calling test.
void store(const QString& call, const std::tm& when, const QString& mode, const QString& comment = QString())
{
    CLogbookRequest r;
    r.strCallsign = call;
    r.strMode = mode;
    r.strComment = comment;
    r.utc = when;
    ASSERT_TRUE(GetLogbookDatabase().Add(r));
}

// Collects one column of every row in display order, so a single check compares the whole visible
// order. Column 1 holds the callsign, as the heading check in the first test fixes.
QStringList listColumn(const COwnListCtrl* list, int c)
{
    QStringList texts;
    for (int i = 0; i < list->GetItemCount(); ++i)
        texts << list->GetItemText(i, c);
    return texts;
}

// Runs the view's update handler for one command, as a menu would. A command counts as enabled
// only when the handler both set the state and set it on, so an id the handler ignores reads as
// disabled.
bool enabled(const CLogbookView* view, unsigned id)
{
    CCmdUI ui;
    ui.m_nID = id;
    view->OnUpdateCommand(ui);
    return ui.m_bEnableSet && ui.m_bEnabled;
}

// A main window with the logbook template, the way the program has it.
class LogbookWindows : public ::testing::Test {
protected:
    // The logbook template is installed before the app creates its templates. The frame is made
    // main and shown before any test opens a view inside it.
    void SetUp() override
    {
        InstallLogbookTemplate();
        app = std::make_unique<CRadioApp>();
        app->CreateTemplates();
        frame = std::make_unique<CMainFrame>();
        frame->LoadFrame(128);
        frame->MakeMainFrame();
        frame->show();
    }
    // The radio and clock hooks are cleared first because the derived fixture's radio hook
    // captures this fixture. The frame then goes before the app that owns the templates, and the
    // database is reset last.
    void TearDown() override
    {
        CLogbookAdd::SetRadioSource(nullptr);
        CLogbookAdd::SetClock(nullptr);
        frame.reset();
        app.reset();
        ResetLogbookDatabase();
    }
    // Opens the logbook through its template and returns the view that exists afterwards. The
    // document check is an EXPECT, so a failure is reported but the caller still receives whatever
    // GetLogbookView gives, which may be null.
    CLogbookView* openView()
    {
        CDocument* document = app->GetTemplate(CRadioApp::IDR_LOGBOOK)->OpenDocumentFile(true);
        EXPECT_NE(document, nullptr);
        return GetLogbookView();
    }
    // Days are stored out of order (1, 5, 3, 2, 4), so newest-first listing gives dl1xyz, K1ZZ,
    // OH2BH, DL1ABC, G4ABC. The mixed-case callsigns make the callsign sort order depend on case.
    void storeFive()
    {
        store("G4ABC", tmAt(1, 10), "CW", "first");
        store("dl1xyz", tmAt(5, 10), "USB", "50% QSB");
        store("OH2BH", tmAt(3, 10), "FM");
        store("DL1ABC", tmAt(2, 10), "USB");
        store("K1ZZ", tmAt(4, 10), "CW");
    }

    std::unique_ptr<CRadioApp> app;
    std::unique_ptr<CMainFrame> frame;
};

} // namespace

TEST_F(LogbookWindows, TheViewStartsMinimisedWithItsColumnsAndCreatesTheLogbook)
{
    CLogbookView* view = openView();
    ASSERT_NE(view, nullptr);
    CLogbookFrame* logFrame = GetLogbookFrame();
    ASSERT_NE(logFrame, nullptr);
    // With no logbook file yet, opening creates it and shows no message box.
    EXPECT_TRUE(logFrame->isMinimized());
    EXPECT_EQ(logFrame->windowTitle(), "Logbook");
    EXPECT_TRUE(QFile::exists(CLogbookDatabase::DefaultPath()));
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
    COwnListCtrl* list = view->GetList();
    EXPECT_EQ(list->GetItemCount(), 0);
    QStringList headers;
    for (int c = 0; c < list->GetColumnCount(); ++c)
        headers << list->GetColumnHeading(c);
    // This heading order fixes the column indices the other tests use: 0 date, 1 callsign, 2
    // frequency, 3 mode, 6 comment.
    EXPECT_EQ(headers, QStringList({"Date UTC", "Callsign", "Frequency", "Mode", "Power", "QTH", "Comment"}));
    EXPECT_EQ(view->GetQuery().strOrder, "order by [DateTime] DESC");

    // Closing only puts it aside.
    logFrame->showNormal();
    logFrame->close();
    // After close, the same frame object is still the logbook frame, so the window is kept rather
    // than destroyed.
    EXPECT_EQ(GetLogbookFrame(), logFrame);
    EXPECT_TRUE(logFrame->isMinimized());
}

TEST_F(LogbookWindows, SortAndFilterDialogsApplyAtOnceAndStayOpen)
{
    storeFive();
    CLogbookView* view = openView();
    ASSERT_EQ(view->GetList()->GetItemCount(), 5);
    // No sort has been chosen, so the rows follow the default descending DateTime order: day 5
    // first and day 1 last.
    EXPECT_EQ(listColumn(view->GetList(), 1), QStringList({"dl1xyz", "K1ZZ", "OH2BH", "DL1ABC", "G4ABC"}));
    // With no filter and no selection, neither Remove Filter nor Delete is offered.
    EXPECT_FALSE(enabled(view, CLogbookView::ID_LOGBOOK_REMOVE_FILTER));
    EXPECT_FALSE(enabled(view, CLogbookView::ID_LOGBOOK_DELETE));

    CLogbookSortDialog sort(view, view->GetList());
    sort.show();
    // The first sort combo holds exactly the seven column headings. The second combo starts with
    // an empty item, so its indices are shifted by one: Callsign is 1 in Field(0) but 2 in
    // Field(1).
    EXPECT_EQ(sort.Field(0)->count(), 7) << "the first key cannot be empty";
    EXPECT_EQ(sort.Field(0)->currentText(), "Date UTC");
    EXPECT_EQ(sort.Field(1)->itemText(0), "");
    // Second is the descending choice and First the ascending one, as the order text checked
    // further on shows.
    EXPECT_TRUE(sort.Second(0)->isChecked()) << "the first key starts descending";
    EXPECT_TRUE(sort.First(1)->isChecked());
    sort.Field(0)->SetCurSel(3);  // Mode
    sort.First(0)->setChecked(true);
    sort.Field(1)->SetCurSel(2);  // Callsign
    sort.Second(1)->setChecked(true);
    // Button id 1 applies the choice without closing the dialog.
    qobject_cast<QPushButton*>(sort.GetDlgItem(1))->click();
    EXPECT_TRUE(sort.isVisible());
    EXPECT_EQ(view->GetQuery().strOrder, "order by [Mode] ASC, [Callsign] DESC");
    // Traced: Mode ascending groups CW (G4ABC, K1ZZ), FM (OH2BH) and USB (dl1xyz, DL1ABC).
    // Callsign descending then puts K1ZZ before G4ABC, and dl1xyz before DL1ABC because lowercase
    // d compares above uppercase D.
    EXPECT_EQ(listColumn(view->GetList(), 1), QStringList({"K1ZZ", "G4ABC", "OH2BH", "dl1xyz", "DL1ABC"}));
    sort.close();

    CLogbookFilterDialog filter(view, view->GetList());
    filter.show();
    // Rows after the first start inactive: their value box and their radio buttons stay disabled
    // until a field is picked in that row.
    EXPECT_FALSE(filter.Value(1)->isEnabled());
    EXPECT_FALSE(filter.Second(2)->isEnabled());
    EXPECT_TRUE(filter.First(0)->isChecked()) << "contains";
    filter.Field(0)->SetCurSel(3);  // Mode
    // The filter's field combo has no empty item, so index 3 is Mode, as in the first sort combo.
    // The lowercase "us" still keeps the two USB rows, so this contains match ignores case.
    filter.Value(0)->setText("us");
    filter.Value(1)->setText("ignored: row 2 has no field");
    qobject_cast<QPushButton*>(filter.GetDlgItem(1))->click();
    // The filter keeps the sort chosen before, so dl1xyz still comes before DL1ABC.
    EXPECT_EQ(listColumn(view->GetList(), 1), QStringList({"dl1xyz", "DL1ABC"}));
    EXPECT_TRUE(enabled(view, CLogbookView::ID_LOGBOOK_REMOVE_FILTER));

    // Row 2 comes alive when a field is chosen in it.
    filter.Field(1)->SetCurSel(2);  // Callsign
    // SetCurSel alone does not wake the row. Only the activated signal, as sent by a user's pick,
    // enables its value box.
    emit filter.Field(1)->activated(2);
    EXPECT_TRUE(filter.Value(1)->isEnabled());
    filter.Value(1)->setText("DL1ABC");
    filter.Second(1)->setChecked(true);  // exact
    qobject_cast<QPushButton*>(filter.GetDlgItem(1))->click();
    EXPECT_EQ(listColumn(view->GetList(), 1), QStringList({"DL1ABC"}));
    // Both rows are joined with AND, and the values are bound as parameters instead of being
    // written into the SQL text.
    EXPECT_EQ(view->GetQuery().strFilter, "WHERE ([Mode] GLOB ?) AND ([Callsign] GLOB ?)");

    // Remove, then Cancel: the list stays unfiltered.
    qobject_cast<QPushButton*>(filter.GetDlgItem(CLogbookFilterDialog::IDC_REMOVE))->click();
    EXPECT_TRUE(filter.isVisible());
    // Button id 2 closes the dialog. The removal done just before stands, because Cancel does not
    // bring the filter back.
    qobject_cast<QPushButton*>(filter.GetDlgItem(2))->click();
    EXPECT_FALSE(filter.isVisible());
    EXPECT_EQ(view->GetList()->GetItemCount(), 5);
    EXPECT_FALSE(enabled(view, CLogbookView::ID_LOGBOOK_REMOVE_FILTER));
    EXPECT_EQ(view->GetQuery().strOrder, "order by [Mode] ASC, [Callsign] DESC") << "the order stays";

    // The view's own command removes a filter as well.
    CLogbookFilterRequest request;
    // A request names its field by the heading text. With no match type set, "K1" keeps only K1ZZ,
    // the one callsign holding it.
    request.strCaption[0] = "Callsign";
    request.strValue[0] = "K1";
    view->OnLogbookFilter(request);
    EXPECT_EQ(view->GetList()->GetItemCount(), 1);
    // OnCommand reports the command as handled, and the full five rows return.
    EXPECT_TRUE(view->OnCommand(CLogbookView::ID_LOGBOOK_REMOVE_FILTER));
    EXPECT_EQ(view->GetList()->GetItemCount(), 5);
}

TEST_F(LogbookWindows, DeletesTheSelectedEntriesAfterAsking)
{
    storeFive();
    CLogbookView* view = openView();
    COwnListCtrl* list = view->GetList();
    // In newest-first order, rows 1 and 3 are K1ZZ and DL1ABC.
    list->SelectItem(1, true);
    list->SelectItem(3, true);
    ASSERT_TRUE(enabled(view, CLogbookView::ID_LOGBOOK_DELETE));

    // The scripted prompter answers the next question with No, so the first Delete must leave all
    // five rows.
    testsupport::prompter().m_answers = {platform::IDNO};
    view->OnCommand(CLogbookView::ID_LOGBOOK_DELETE);
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    const auto& box = testsupport::prompter().m_boxes[0];
    // The count in the question is the number of selected rows, here 2.
    EXPECT_EQ(box.text, "You are about to delete 2 record(s).\n \nIf you click Yes you will not be able to undo this "
                        "Delete operation.\nAre you sure you want to delete these records?");
    EXPECT_EQ(box.caption, "Delete");
    EXPECT_EQ(box.style, platform::MB_YESNO | platform::MB_ICONQUESTION);
    EXPECT_EQ(list->GetItemCount(), 5);

    testsupport::prompter().m_answers = {platform::IDYES};
    view->OnCommand(CLogbookView::ID_LOGBOOK_DELETE);
    // Yes removes K1ZZ and DL1ABC and keeps the rest in order. With the selection gone, Delete is
    // disabled again.
    EXPECT_EQ(listColumn(list, 1), QStringList({"dl1xyz", "OH2BH", "G4ABC"}));
    EXPECT_FALSE(enabled(view, CLogbookView::ID_LOGBOOK_DELETE));
}

// Entries another SQLite program wrote without a UniqueID (empty, or none
// at all) are deleted as chosen, each the one listed, and nothing else goes.
TEST_F(LogbookWindows, EntriesWithoutAUniqueIdAreDeletedAsChosen)
{
    storeFive();
    {
        const QString name = QStringLiteral("raw");
        {
            // A separately named connection reads and writes the same file behind the view's back.
            // The inner block destroys the database handle and the query before removeDatabase,
            // because Qt expects no live handles when a connection is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(CLogbookDatabase::DefaultPath());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            // G4ABC and OH2BH get an empty UniqueID, and K1ZZ gets NULL.
            ASSERT_TRUE(q.exec("UPDATE [TABLEv010] SET [UniqueID] = '' WHERE [Callsign] IN ('G4ABC', 'OH2BH')"));
            ASSERT_TRUE(q.exec("UPDATE [TABLEv010] SET [UniqueID] = NULL WHERE [Callsign] = 'K1ZZ'"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    CLogbookView* view = openView();
    COwnListCtrl* list = view->GetList();
    ASSERT_EQ(listColumn(list, 1), QStringList({"dl1xyz", "K1ZZ", "OH2BH", "DL1ABC", "G4ABC"}));
    // Rows 1 and 2 are K1ZZ (NULL id) and OH2BH (empty id). G4ABC also has an empty id but is not
    // selected, so its survival shows the rows are not matched by that id.
    list->SelectItem(1, true);
    list->SelectItem(2, true);
    testsupport::prompter().m_answers = {platform::IDYES};
    view->OnCommand(CLogbookView::ID_LOGBOOK_DELETE);
    EXPECT_EQ(listColumn(list, 1), QStringList({"dl1xyz", "DL1ABC", "G4ABC"}));
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1) << "only the question";
    // Reading the file again shows that the three remaining rows are what is stored, not only what
    // the list shows.
    view->OnCommand(CLogbookView::ID_LOGBOOK_RELOAD);
    EXPECT_EQ(listColumn(list, 1), QStringList({"dl1xyz", "DL1ABC", "G4ABC"})) << "gone from the file";
}

// A foreign file in the logbook's place keeps the logbook closed; once it
// is moved away, Reload, Sort and Filter open the logbook by themselves, and
// while it is still there each of them says why the list stays empty.
TEST_F(LogbookWindows, ReloadOpensTheLogbookOnceTheForeignFileIsGone)
{
    const QString path = CLogbookDatabase::DefaultPath();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The explicit length keeps the embedded zero bytes, and the filler makes the file
        // non-empty. The result is a file the logbook must refuse to take as its own.
        f.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(1000, 'Z'));
    }
    CLogbookView* view = openView();
    ASSERT_NE(view, nullptr);
    // The refusal is reported once, when the window opens, and the view still comes up with an
    // empty list.
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1) << "said once as the window opens";
    EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.startsWith("Couldn't open Logbook database: "));

    CLogbookSortRequest sort;
    sort.strKey[0] = "Callsign";
    sort.bAscending[0] = 1;
    CLogbookFilterRequest filter;
    filter.strCaption[0] = "Callsign";
    filter.strValue[0] = "G";
    // Reload, Sort and Filter are run in turn against the refused file. Each must give its own
    // message rather than an empty list with no explanation.
    const std::function<void()> commands[] = {
        [&] { view->OnCommand(CLogbookView::ID_LOGBOOK_RELOAD); },
        [&] { view->OnLogbookSort(sort); },
        [&] { view->OnLogbookFilter(filter); },
    };
    for (const auto& command : commands) {
        // Messages are cleared before each command, so each one is counted alone.
        testsupport::prompter().m_boxes.clear();
        command();
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1) << "an empty list without a word";
        EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.contains("is not an FT-817 Corvane logbook"))
            << testsupport::prompter().m_boxes[0].text.toStdString();
    }

    ASSERT_TRUE(QFile::rename(path, path + ".old"));
    // The empty filter request is sent before the messages are cleared, so whatever it reports
    // does not count against the Reload that follows.
    view->OnLogbookFilter(CLogbookFilterRequest{});
    testsupport::prompter().m_boxes.clear();
    view->OnCommand(CLogbookView::ID_LOGBOOK_RELOAD);
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
    // With the foreign file moved aside, Reload opens or creates the logbook itself and stays
    // silent.
    EXPECT_TRUE(GetLogbookDatabase().IsOpen());
    store("G4ABC", tmAt(1, 10), "CW");
    view->OnLogbookSort(sort);
    // The sort request alone reloads the list, which then shows the entry stored after the
    // database opened.
    EXPECT_EQ(listColumn(view->GetList(), 1), QStringList({"G4ABC"}));
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
}

// "Date UTC" is typed as the list shows it: a contains value of the shown
// date (or a part of it, or the time), an exact value of the whole shown
// text; the stored form is taken too.
TEST_F(LogbookWindows, ADateIsFilteredAsTheListShowsIt)
{
    storeFive();
    CLogbookView* view = openView();
    ASSERT_EQ(view->GetList()->GetItemCount(), 5);
    // The row of OH2BH is looked up instead of assumed, and the date cell is read exactly as the
    // list displays it.
    const int oh2bh = int(listColumn(view->GetList(), 1).indexOf("OH2BH"));
    ASSERT_GE(oh2bh, 0);
    const QString shown = view->GetList()->GetItemText(oh2bh, 0);
    const QDateTime when(QDate(2024, 3, 3), QTime(10, 0), Qt::UTC);
    ASSERT_EQ(shown, CLogbookDatabase::DateText(when));
    // This is the date part in the system locale's short form, which differs from one machine to
    // another. That is why the cases below are built from it rather than written out.
    const QString shownDate = QLocale::system().toString(when.date(), QLocale::ShortFormat);

    CLogbookFilterDialog dialog(view, view->GetList());
    dialog.show();
    // Traced over the cases: the exact full shown text and a contained short date match only
    // OH2BH. The time part after the last space matches all five, since every entry was stored at
    // 10:00. The stored text form is accepted both as contains and as exact. An exact short date
    // matches nothing, because exact compares the whole cell. A year absent from the data matches
    // nothing.
    const struct {
        QString value;
        bool exact;
        QStringList calls;
    } cases[] = {
        {shown, true, {"OH2BH"}},
        {shownDate, false, {"OH2BH"}},
        {shown.section(' ', -1), false, {"dl1xyz", "K1ZZ", "OH2BH", "DL1ABC", "G4ABC"}},
        {"2024-03-03", false, {"OH2BH"}},
        {"2024-03-03 10:00:00", true, {"OH2BH"}},
        {shownDate, true, {}},
        {"1999", false, {}},
    };
    // Each case sets the field back to Date UTC and changes only the value and the match type,
    // then applies, so every case filters from the full list.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        dialog.Field(0)->SetCurSel(0);  // Date UTC
        ASSERT_EQ(dialog.Field(0)->currentText(), "Date UTC");
        dialog.Value(0)->setText(c.value);
        (c.exact ? dialog.Second(0) : dialog.First(0))->setChecked(true);
        qobject_cast<QPushButton*>(dialog.GetDlgItem(1))->click();
        EXPECT_EQ(listColumn(view->GetList(), 1), c.calls);
    }
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
}

TEST(LogbookAddTexts, PowerAndSignalReports)
{
    // Only levels 0 to 3 have a text. Level 4 and a negative level both give an empty string.
    const std::pair<int, const char*> power[] = {{0, "5.0 W"}, {1, "2.5 W"}, {2, "1.0 W"}, {3, "0.5 W"}, {4, ""}, {-1, ""}};
    for (const auto& [level, text] : power)
        EXPECT_EQ(CLogbookAdd::PowerText(level), text) << level;
    // Readings above 9 are shown as steps over S9 that fit (s − 9) × 10 dB: 10 gives +10 and 15
    // gives +60.
    const std::pair<int, const char*> signal[] = {{0, "S0"}, {9, "S9"}, {10, "S9+10db"}, {15, "S9+60db"}};
    for (const auto& [s, text] : signal)
        EXPECT_EQ(CLogbookAdd::SignalText(s), text) << s;
}

namespace {
// An entry window whose radio readings and clock come from the test instead of a radio.
class LogbookAddWindow : public LogbookWindows {
protected:
    void SetUp() override
    {
        LogbookWindows::SetUp();
        // Synchronisation is turned on in the registry before any entry window is built, since
        // each test constructs its window after SetUp.
        GetRegistry().WriteInt("CLogbookAdd::m_bSync", 1);
        // The hook copies the member reading on every call. Tests change reading between timer
        // ticks to simulate the radio, and the hook always reports success.
        CLogbookAdd::SetRadioSource([this](CLogbookAdd::RadioReading& r) {
            r = reading;
            return true;
        });
        // 2024-03-12 21:04:05 UTC
        CLogbookAdd::SetClock([] { return std::time_t(1710277445); });
        reading.strFrequency = "7.012.500";
        reading.nMode = 0x82;  // CW with the further flag
        reading.nPowerLevel = 1;
        reading.nSMeter = 10;
    }
    CLogbookAdd::RadioReading reading;
};
} // namespace

TEST_F(LogbookAddWindow, FollowsTheRadioWhileSynchronising)
{
    CLogbookAdd add(frame.get());
    add.show();
    // The timer handler is called directly, so one call equals one poll of the radio.
    add.OnTimer();
    EXPECT_TRUE(add.IsSync());
    EXPECT_TRUE(add.DateEdit()->text().endsWith(" UTC"));
    EXPECT_TRUE(add.DateEdit()->text().contains("21:04:05")) << add.DateEdit()->text().toStdString();
    EXPECT_EQ(add.GetUtc().tm_hour, 21);
    EXPECT_EQ(add.Frequency()->text(), "7.012.500");
    // Power level 1 is shown through PowerText as 2.5 W.
    EXPECT_EQ(add.Power()->text(), "2.5 W");
    EXPECT_EQ(add.Mode()->currentText(), "CW");
    // While synchronising, every field the radio supplies is locked, and the one-shot Sync button
    // is disabled.
    EXPECT_TRUE(add.Frequency()->isReadOnly());
    EXPECT_TRUE(add.Power()->isReadOnly());
    EXPECT_FALSE(add.Mode()->isEnabled());
    EXPECT_FALSE(add.SyncButton()->isEnabled());
    EXPECT_TRUE(add.DateEdit()->isReadOnly());
    QStringList modes;
    for (int i = 0; i < add.Mode()->count(); ++i)
        modes << add.Mode()->itemText(i);
    // The mode list is alphabetical and does not follow the radio's mode numbers.
    EXPECT_EQ(modes, QStringList({"AM", "CW", "CWR", "DIG", "FM", "LSB", "PKT", "USB", "WFM"}));

    // A mode without an item keeps the selection; a power level outside 0-3 empties the field.
    reading.nMode = 5;
    reading.nPowerLevel = 7;
    add.OnTimer();
    EXPECT_EQ(add.Mode()->currentText(), "CW");
    EXPECT_EQ(add.Power()->text(), "");

    // Hidden, it does not follow.
    add.hide();
    reading.strFrequency = "14.070.000";
    add.OnTimer();
    EXPECT_EQ(add.Frequency()->text(), "7.012.500");
    add.show();
    add.OnTimer();
    EXPECT_EQ(add.Frequency()->text(), "14.070.000");

    // The signal button takes the S-meter once per click: 10 becomes S9+10db, and after the
    // reading changes to 9 a second click gives S9.
    add.SignalButton()->click();
    EXPECT_EQ(add.Signal()->text(), "S9+10db");
    reading.nSMeter = 9;
    add.SignalButton()->click();
    EXPECT_EQ(add.Signal()->text(), "S9");

    // Synchronisation off: the fields are the operator's, and Sync works once.
    add.SyncCheck()->click();
    EXPECT_FALSE(add.IsSync());
    // Turning sync off is written straight to the registry as 0.
    EXPECT_EQ(GetRegistry().GetInt("CLogbookAdd::m_bSync", 1), 0);
    EXPECT_FALSE(add.Frequency()->isReadOnly());
    EXPECT_TRUE(add.Mode()->isEnabled());
    EXPECT_TRUE(add.SyncButton()->isEnabled());
    reading.strFrequency = "3.560.000";
    // With sync off, the timer leaves the typed frequency alone. Only the Sync button copies the
    // radio's current reading in.
    add.OnTimer();
    EXPECT_EQ(add.Frequency()->text(), "14.070.000");
    add.SyncButton()->click();
    EXPECT_EQ(add.Frequency()->text(), "3.560.000");
}

TEST_F(LogbookAddWindow, AddsEntriesThroughTheViewAndListsThemNewestFirst)
{
    CLogbookView* view = openView();
    CLogbookAdd add(frame.get());
    add.show();
    add.OnTimer();
    add.Callsign()->setText("VP8LP");
    add.Signal()->setText("S7");
    add.Comment()->setText("Falklands");
    // Button id 1 and OnOK both add an entry, so this adds two with the same fields and different
    // callsigns.
    qobject_cast<QPushButton*>(add.GetDlgItem(1))->click();
    add.Callsign()->setText("3Y0J");
    add.OnOK();
    EXPECT_TRUE(add.isVisible()) << "Add leaves the window open";
    EXPECT_EQ(add.Comment()->text(), "Falklands") << "and every field as it was";
    ASSERT_EQ(add.List()->GetItemCount(), 2);
    // The window's own list shows the newest entry first: 3Y0J before VP8LP.
    EXPECT_EQ(listColumn(add.List(), 1), QStringList({"3Y0J", "VP8LP"}));
    // Unlike the date box, the list's date cell carries no " UTC" suffix.
    EXPECT_FALSE(add.List()->GetItemText(0, 0).contains("UTC"));
    EXPECT_EQ(add.List()->GetItemText(0, 2), "7.012.500");
    EXPECT_EQ(add.List()->GetItemText(0, 3), "CW");

    ASSERT_EQ(view->GetList()->GetItemCount(), 2) << "the view lists each as it is added";
    // The two entries get distinct row ids even though they were added within the same clock
    // second.
    EXPECT_NE(view->GetRowIds()[0], view->GetRowIds()[1]);
    // Row 1 of the view is VP8LP, the first added, and its comment sits in column 6.
    EXPECT_EQ(view->GetList()->GetItemText(1, 6), "Falklands");
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
}

TEST_F(LogbookAddWindow, AddsWithoutALogbookWindowAndBeforeAnySynchronisation)
{
    // Sync is off before construction, so the window starts unsynchronised and no timer tick has
    // supplied a time.
    GetRegistry().WriteInt("CLogbookAdd::m_bSync", 0);
    CLogbookAdd add(frame.get());
    add.show();
    EXPECT_FALSE(add.IsSync());
    add.Callsign()->setText("G0XYZ");
    add.Frequency()->setText("145.500.000");
    add.OnOK();
    ASSERT_EQ(add.List()->GetItemCount(), 1);
    EXPECT_EQ(GetLogbookView(), nullptr);

    QList<CLogbookDatabase::Row> rows;
    // The rows are read straight from the database, with no view open, to show the entry reached
    // the file.
    ASSERT_TRUE(GetLogbookDatabase().Reload(100, {}, rows));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].columns[1], "G0XYZ");
    // The date comes from the test clock at the moment of the add, even though the timer never
    // ran.
    EXPECT_EQ(rows[0].columns[0],
              CLogbookDatabase::DateText(QDateTime(QDate(2024, 3, 12), QTime(21, 4, 5), Qt::UTC)))
        << "logged at the time of the Add, not at no date";
    EXPECT_EQ(add.List()->GetItemText(0, 0), rows[0].columns[0]);
}

// The data folder out of reach: the contact is kept (and listed, so that it
// is not added twice), told, and in the logbook once the folder is back.
TEST_F(LogbookAddWindow, AContactTheLogbookCannotTakeIsKeptAndStoredOnceItCan)
{
    CLogbookView* view = openView();
    CLogbookAdd add(frame.get());
    add.show();
    add.OnTimer();
    add.Callsign()->setText("DL1ABC");
    {
        // Blocking the data folder lasts only for this scope. Its end brings the folder back.
        testsupport::BlockedFolder blocked(platform::dataFolder());
        ASSERT_TRUE(blocked.IsBlocked());
        add.OnOK();
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.contains("FT-817 Logbook.mdb\" could not be written"))
            << testsupport::prompter().m_boxes[0].text.toStdString();
        // The refused contact is still listed in the entry window, and one write is kept for a
        // later retry.
        EXPECT_EQ(listColumn(add.List(), 1), QStringList({"DL1ABC"}));
        EXPECT_EQ(CPendingWrites::RetryKept(), 1);
    }
    // Once the folder is back, the retry stores the kept write and leaves nothing kept.
    EXPECT_EQ(CPendingWrites::RetryKept(), 0);
    // Reloading shows the contact in the file itself.
    view->OnCommand(CLogbookView::ID_LOGBOOK_RELOAD);
    EXPECT_EQ(listColumn(view->GetList(), 1), QStringList({"DL1ABC"}));
}
