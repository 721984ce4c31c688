// The digital-mode program's options sheet: its pages and page list, the
// immediate apply of every change, reloading, hiding and what it remembers.
#include "OptionsFixture.h"

#include "brevio/tools/options/PSK31PageAutosave.h"
#include "brevio/tools/options/PSK31PageCW.h"
#include "brevio/tools/options/PSK31PageDisplay.h"
#include "shared/Registry.h"
#include "shared/ui/PageSelectorList.h"
#include "support/MnemonicGuard.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

using testsupport::OptionsFixture;

namespace {

// Adds nothing to OptionsFixture, which provides Open, Click, Process, Broadcasts, Stored, m_sheet
// and m_main.
class OptionsSheet : public OptionsFixture {};

// Returns the list's texts in row order, so index i of the result is row i of the list.
QStringList ListLines(const CPageSelectorList* list)
{
    QStringList lines;
    for (int i = 0; i < list->GetCount(); ++i)
        lines << list->GetText(i);
    return lines;
}

// QStringList::indexOf gives -1 for a missing line. A caller's ASSERT_GT(…, 0) therefore also
// catches a line that is absent.
int LineIndex(const CPageSelectorList* list, const QString& text)
{
    return int(ListLines(list).indexOf(text));
}

} // namespace

TEST_F(OptionsSheet, FirstStartOpensOnAutosaveWithEveryPageAndTopicListed)
{
    // With no page stored, the sheet opens on autosave.
    CPSK31Options* sheet = Open();
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Options: Changes applied immediately"));
    EXPECT_EQ(sheet->GetActiveIndex(), CPSK31Options::kAutosave);
    ASSERT_EQ(sheet->GetPageCount(), 16);
    const QStringList captions = {"Autosave",     "CW ID",           "Waterfall Display", "Waterfall Data",
                                  "Locator Square", "Logbook 1",     "Logbook 2",         "Tx/Rx Layout",
                                  "Tx",           "Rx",              "Signal / Squelch",  "PTT Control",
                                  "Sound Card",   "Super Browser 1", "Super Browser 2",   "Wave Files"};
    // captions is indexed by page number, and each page's window title must equal its entry.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(sheet->GetPage(i)->windowTitle(), captions[i]) << i;

    CPageSelectorList* list = sheet->GetPageList();
    ASSERT_NE(list, nullptr);
    // The list's control id is checked as it stands.
    EXPECT_EQ(GetDlgCtrlID(list), 110u);
    const QStringList lines = ListLines(list);
    // Each caption followed by its topic lines, indented, "@" one level deeper.
    const QStringList start = {"Autosave",
                               "CW ID",
                               "Waterfall Display",
                               "    Appearance",
                               "    Mode",
                               "        Waterfall",
                               "        Spectrum",
                               "        Input",
                               "    Passband range",
                               "    Radio frequency",
                               "    Screensaver",
                               "Waterfall Data",
                               "    Smoothing",
                               "    Waterfall",
                               "Locator Square",
                               "    Automatic insert",
                               "    Units",
                               "Logbook 1",
                               "    Filenames",
                               "        Enable",
                               "        Include Rx text",
                               "    Confirm",
                               "Logbook 2",
                               "    FindWindowEx()",
                               "        Class Name",
                               "    PostMessage()",
                               "        Message Id",
                               "        LPARAM",
                               "        WPARAM"};
    EXPECT_EQ(lines.mid(0, start.size()), start);
    const QStringList end = {"Super Browser 2", "    Format", "    Thresholds", "Wave Files", "    Input",
                             "    Output"};
    EXPECT_EQ(lines.mid(lines.size() - end.size()), end);
    // The list holds the 16 page captions plus 51 topic lines, 67 rows in all.
    EXPECT_EQ(lines.size(), 16 + 51);
    EXPECT_TRUE(lines.contains(QStringLiteral("    Slash zero (\u00d8)")));
    // Every line opens its own page.
    for (int i = 0; i < list->GetCount(); ++i) {
        const int page = list->GetItemData(i);
        ASSERT_GE(page, 0);
        ASSERT_LT(page, 16);
        if (!lines[i].startsWith(QLatin1Char(' ')))
            EXPECT_EQ(lines[i], captions[page]);
    }
    EXPECT_EQ(list->GetCurSel(), 0);

    // The list sits left of the tabs, which moved right by its width.
    const int extra = sheet->GetListExtra();
    const QFontMetrics metrics(sheet->font());
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    EXPECT_EQ(extra, std::max(widest, list->sizeHintForColumn(0)) + 25);
    // Room for every line beside the scroll bar.
    EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0));
    const QRect tab = sheet->GetTabControl()->geometry();
    // The tabs start at kMargin + extra. The list runs from kMargin up to extra − 1, so right() +
    // 1 equals extra.
    EXPECT_EQ(tab.left(), CPropertySheet::kMargin + extra);
    EXPECT_EQ(list->geometry().left(), CPropertySheet::kMargin);
    EXPECT_EQ(list->geometry().right() + 1, extra);
    // Shown: the list's top is the tab control's top plus the 3-D edge.
    EXPECT_EQ(list->geometry().top(), tab.top() + CPSK31Options::kEdge);
    EXPECT_EQ(list->geometry().height(), tab.height());
    // The sheet's width is the two margins plus the tab width plus extra.
    EXPECT_EQ(sheet->width(), CPropertySheet::kMargin + tab.width() + CPropertySheet::kMargin + extra);

    // Not placed before: centred at its new size, i.e. half the list left of
    // where it would have been without it.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QPoint centre = sheet->frameGeometry().center();
        EXPECT_LE(std::abs(centre.x() - screen->availableGeometry().center().x()), 2);
    }
}

TEST_F(OptionsSheet, RememberedPageIsReducedModuloTheCount)
{
    // With 16 pages, a stored 18 gives 18 mod 16 = 2, which is kDisplay, and the list selects that
    // page's caption.
    GetRegistry().WriteInt(CPSK31Options::SelectPageValue(), 18);
    CPSK31Options* sheet = Open();
    EXPECT_EQ(sheet->GetActiveIndex(), CPSK31Options::kDisplay);
    EXPECT_EQ(sheet->GetPageList()->GetText(sheet->GetPageList()->GetCurSel()), QStringLiteral("Waterfall Display"));
    // Resetting destroys the sheet, so the next Open builds a new one that reads the new stored
    // value.
    m_sheet.reset();
    // A stored -3 opens page 0.
    GetRegistry().WriteInt(CPSK31Options::SelectPageValue(), -3);
    EXPECT_EQ(Open()->GetActiveIndex(), 0);
}

TEST_F(OptionsSheet, TopicLineOpensItsPageAndKeepsTheSelectionTabMovesItToTheCaption)
{
    CPSK31Options* sheet = Open();
    CPageSelectorList* list = sheet->GetPageList();
    const int mode = LineIndex(list, QStringLiteral("    Mode"));
    ASSERT_GT(mode, 0);
    // Selecting a topic line turns to its page, but the selection stays on that topic line instead
    // of moving to the caption.
    list->setCurrentRow(mode);  // as a click does
    Process();
    EXPECT_EQ(sheet->GetActiveIndex(), CPSK31Options::kDisplay);
    EXPECT_EQ(list->GetCurSel(), mode);
    // Focus is checked only when the sheet is the active window; without a window manager it may
    // never become active.
    EXPECT_TRUE(list->hasFocus() || !sheet->isActiveWindow());

    // Changing the tab from the tab bar moves the list's selection to the new page's caption line.
    sheet->GetTabControl()->tabBar()->setCurrentIndex(CPSK31Options::kFFT);
    Process();
    EXPECT_EQ(sheet->GetActiveIndex(), CPSK31Options::kFFT);
    EXPECT_EQ(list->GetText(list->GetCurSel()), QStringLiteral("Waterfall Data"));

    // Turning to a page from outside moves the list to its caption too.
    sheet->SetActivePage(CPSK31Options::kLogbook);
    Process();
    EXPECT_EQ(list->GetText(list->GetCurSel()), QStringLiteral("Logbook 1"));
}

TEST_F(OptionsSheet, ATickSavesEverythingAndAnnouncesItOnce)
{
    CPSK31Options* sheet = Open();
    // A value no page holds, changed elsewhere but not saved, is saved with it.
    CurrentSettings().m_bTagsPerChannel = 1;
    QStringList captionsSeen;
    // At the moment of the broadcast the caption ends with " *". Afterwards the star is gone
    // again.
    m_main->m_onMessage = [&](uint32_t msg) {
        if (msg == RegisteredMessage::nMsgOptions)
            captionsSeen << sheet->windowTitle();
    };
    Click(sheet->GetAutosavePage(), CPSK31PageAutosave::IDC_ENABLE);
    EXPECT_EQ(Broadcasts(), 1);
    EXPECT_EQ(captionsSeen, QStringList{QStringLiteral("Options: Changes applied immediately *")});
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Options: Changes applied immediately"));
    EXPECT_EQ(CurrentSettings().m_bAutosaveEnable, 1);
    EXPECT_EQ(Stored().m_bAutosaveEnable, 1);
    EXPECT_EQ(Stored().m_bTagsPerChannel, 1);
    // The previous values now equal what was applied.
    EXPECT_EQ(PreviousSettings().m_bAutosaveEnable, 1);
    // The locator message is posted, so it comes afterwards.
    EXPECT_EQ(m_main->Count(RegisteredMessage::nMsgLocator), 0);
    Process();
    EXPECT_EQ(m_main->Count(RegisteredMessage::nMsgLocator), 1);
    EXPECT_EQ(Broadcasts(), 1);
}

TEST_F(OptionsSheet, ReloadChangesControlsButNeitherSavesNorAnnounces)
{
    CPSK31Options* sheet = Open();
    // LoadAllPages copies CurrentSettings into the controls. With display mode 1, the radio button
    // one after IDC_MODE_WATERFALL is checked.
    CurrentSettings().m_bAutosaveEnable = 1;
    CurrentSettings().m_nDisplayMode = 1;
    sheet->LoadAllPages();
    Process();
    EXPECT_TRUE(IsChecked(sheet->GetAutosavePage(), CPSK31PageAutosave::IDC_ENABLE));
    EXPECT_TRUE(IsChecked(sheet->GetDisplayPage(), CPSK31PageDisplay::IDC_MODE_WATERFALL + 1));
    // A reload broadcasts nothing, and storage still holds the old autosave value.
    EXPECT_EQ(Broadcasts(), 0);
    EXPECT_EQ(Stored().m_bAutosaveEnable, 0);
    EXPECT_TRUE(sheet->IsOptionsInitialised());
    // After the reload an apply request is served again.
    SendRegisteredMessage(sheet, RegisteredMessage::nMsgUpdate);
    EXPECT_EQ(Broadcasts(), 1);
}

TEST_F(OptionsSheet, ChangesAnnouncedElsewhereReloadEveryPage)
{
    // The sheet is held in a static so the capture-free refresher lambda can reach it.
    static CPSK31Options* s_sheet = nullptr;
    s_sheet = Open();
    SetOptionsPagesRefresher([] { s_sheet->LoadAllPages(); });
    CurrentSettings().m_nCWSpeed = 3;
    // SaveAndBroadcastSettings calls the refresher, which reloads the pages. CW speed 3 checks the
    // button two after IDC_SPEED_1.
    SaveAndBroadcastSettings();
    // The refresher is cleared before the sheet goes away so that a later broadcast cannot call
    // into a destroyed sheet.
    SetOptionsPagesRefresher(nullptr);
    EXPECT_TRUE(IsChecked(s_sheet->GetCWPage(), CPSK31PageCW::IDC_SPEED_1 + 2));
    EXPECT_EQ(Broadcasts(), 1);
}

TEST_F(OptionsSheet, ApplyBeforeInitialisationDoesNothing)
{
    // A sheet that was built but never opened ignores nMsgUpdate until it is initialised.
    CPSK31Options sheet;
    SendRegisteredMessage(&sheet, RegisteredMessage::nMsgUpdate);
    EXPECT_EQ(Broadcasts(), 0);
    EXPECT_FALSE(sheet.IsOptionsInitialised());
}

TEST_F(OptionsSheet, ClosingHidesAndKeepsPageAndValues)
{
    CPSK31Options* sheet = Open();
    sheet->SetActivePage(CPSK31Options::kDisplay);
    // The grid click is applied at once, and the unchecked box is what must survive the hide.
    Click(sheet->GetDisplayPage(), CPSK31PageDisplay::IDC_GRID);
    // Closing hides the sheet but does not destroy it, so the same object keeps its page and its
    // control values.
    sheet->close();
    Process();
    EXPECT_FALSE(sheet->isVisible());
    // An Escape sent while the sheet is hidden does not stop showNormal from showing it again.
    QTest::keyClick(sheet, Qt::Key_Escape);
    sheet->showNormal();
    Process();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->GetActiveIndex(), CPSK31Options::kDisplay);
    EXPECT_FALSE(IsChecked(sheet->GetDisplayPage(), CPSK31PageDisplay::IDC_GRID));
    // Escape hides too.
    QTest::keyClick(sheet, Qt::Key_Escape);
    Process();
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(OptionsSheet, PageAndPositionComeBackAfterARestart)
{
    CPSK31Options* sheet = Open();
    sheet->SetActivePage(CPSK31Options::kLogbookExt);
    sheet->move(120, 80);
    Process();
    const QPoint where = sheet->frameGeometry().topLeft();
    // Destroying the sheet writes the active page and the frame's geometry to the registry. The
    // stored left and top match the frame's top-left, and the width is positive.
    m_sheet.reset();
    EXPECT_EQ(GetRegistry().GetInt(CPSK31Options::SelectPageValue(), -1), CPSK31Options::kLogbookExt);
    const RECT stored = GetRegistry().GetRect(CPSK31Options::GeometryValue(), RECT{0, 0, 0, 0});
    EXPECT_EQ(int(stored.left), where.x());
    EXPECT_EQ(int(stored.top), where.y());
    EXPECT_GT(stored.right - stored.left, 0);

    // Restored before it is shown, where it was.
    sheet = Open(false);
    EXPECT_EQ(sheet->GetActiveIndex(), CPSK31Options::kLogbookExt);
    EXPECT_EQ(sheet->pos(), where);
    // A run that never shows the sheet keeps the stored place.
    m_sheet.reset();
    const RECT again = GetRegistry().GetRect(CPSK31Options::GeometryValue(), RECT{0, 0, 0, 0});
    EXPECT_EQ(int(again.left), where.x());
}

TEST_F(OptionsSheet, NegativeRememberedPositionIsClampedToZero)
{
    // A stored rectangle at (-50, -20) is clamped, so the sheet opens at (0, 0).
    GetRegistry().WriteRect(CPSK31Options::GeometryValue(), RECT{-50, -20, 400, 300});
    CPSK31Options* sheet = Open(false);
    EXPECT_EQ(sheet->pos(), QPoint(0, 0));
}

// Under a real display with CORVANE_SCREENSHOT_DIR set the sheet is
// photographed as an operator sees it (docs/ holds these, taken with
//   CORVANE_SCREENSHOT_DIR=docs QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x900x24'
//     build/tests/brevio_tools_tests --gtest_filter='OptionsSheet.Photograph*').
TEST_F(OptionsSheet, PhotographOfThePages)
{
    const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
    // Skipped unless the directory variable is set and the platform is xcb.
    if (dir.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "screenshots are taken under a real display only";
    CurrentSettings().m_strLocator = QStringLiteral("IO91WM");
    CurrentSettings().m_strAutosaveDir = QStringLiteral("/home/operator/PSK31 logs");
    CPSK31Options* sheet = Open();
    const struct {
        int page;
        const char* name;
    } shots[] = {{CPSK31Options::kDisplay, "brevio-options-waterfall-display"},
                 {CPSK31Options::kRxTx, "brevio-options-tx-rx-layout"},
                 {CPSK31Options::kPTT, "brevio-options-ptt"}};
    // For each shot the test turns to the page, waits for exposure and then 400 ms for painting.
    // It grabs the sheet's frame rectangle from the whole screen, so the title bar is included,
    // and saves it as name.png in the directory.
    for (const auto& shot : shots) {
        sheet->SetActivePage(shot.page);
        QApplication::processEvents();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet));
        QTest::qWait(400);
        const QRect frame = sheet->frameGeometry();
        const QPixmap photo = sheet->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        EXPECT_TRUE(photo.save(dir + QLatin1Char('/') + QLatin1String(shot.name) + QStringLiteral(".png")));
    }
}

// On every page no two controls underline the same letter (with the
// sheet's own buttons and tabs): Alt and the letter reaches the control
// that shows it.
TEST_F(OptionsSheet, NoTwoControlsOfAPageUnderlineOneLetter)
{
    // Each page is made active before the check, so only its controls, together with the sheet's
    // own buttons and tabs, are tested. Every clash found is collected with the page title and
    // printed together on failure.
    CPSK31Options* sheet = Open();
    QStringList found;
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        sheet->SetActivePage(i);
        Process();
        for (const QString& clash : testsupport::mnemonicClashes(sheet))
            found << sheet->GetPage(i)->windowTitle() + QStringLiteral(": ") + clash;
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}
