// The "Program Options" sheet: the page it opens on, the selector list that
// follows the tabs, Apply / OK / Cancel against the global options and the
// registry, the user-options file, the preset schemes and their export.
#include "corvane/frontpanel/OptionsSheet.h"

#include "OptionsTestSupport.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/frontpanel/ColourSchemes.h"
#include "corvane/frontpanel/OptionsBands.h"
#include "corvane/frontpanel/OptionsBarMeters.h"
#include "corvane/frontpanel/OptionsExchange.h"
#include "corvane/frontpanel/OptionsFrequencyDisplay.h"
#include "corvane/frontpanel/OptionsRanges.h"
#include "corvane/frontpanel/OptionsSchemes.h"
#include "corvane/frontpanel/OptionsVarious.h"
#include "platform/DataFolder.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "shared/TextFile.h"
#include "shared/edit/FrequencyEdit.h"
#include "shared/ui/ListExport.h"
#include "shared/ui/OneLineField.h"
#include "shared/ui/OwnComboBox.h"
#include "shared/ui/PageSelectorList.h"
#include "support/MnemonicGuard.h"
#include "support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QScrollArea>
#include <gtest/gtest.h>

using optionstest::resetOptions;

namespace {
// Registry key under which the sheet remembers the page it was on.
const QString kOptionsPage = QStringLiteral("Options page");

class OptionsSheet : public ::testing::Test {
protected:
    void SetUp() override { resetOptions(); }
    // The sheet goes before the options are reset, and the tree style handler and viewer launcher
    // are cleared so a test's recorder cannot reach the next test.
    void TearDown() override
    {
        sheet.reset();
        resetOptions();
        COptionsSheet::SetTreeStyleHandler({});
        CListExport::SetViewerLauncher({});
    }
    // Builds and shows a new sheet and processes events once, so work the sheet posts while
    // opening is done before the test looks at it.
    COptionsSheet& open()
    {
        sheet = std::make_unique<COptionsSheet>(nullptr);
        sheet->show();
        QApplication::processEvents();
        return *sheet;
    }
    QPushButton* button(unsigned id) const { return qobject_cast<QPushButton*>(sheet->GetDlgItem(id)); }
    // Text of the selector list's current line.
    QString selectedLine() const
    {
        CPageSelectorList* list = sheet->GetSelectorList();
        return list->GetText(list->GetCurSel());
    }
    std::unique_ptr<COptionsSheet> sheet;
};
} // namespace

TEST_F(OptionsSheet, OpensOnTheStoredPageWithItsTitleLineSelected)
{
    // Page 7 is Band Plans in the title order Schemes, Frequency Display, Tuning Dial, Tx Meters,
    // Buttons, Faceplate, Various, Band Plans.
    GetRegistry().WriteInt(kOptionsPage, 7);
    open();
    EXPECT_EQ(sheet->GetActiveIndex(), COptionsSheet::kBandPlans);
    EXPECT_EQ(selectedLine(), QStringLiteral("Band Plans"));
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Program Options"));
}

TEST_F(OptionsSheet, AStoredPageOutsideTheSheetOpensTheSchemesPage)
{
    // A stored page below 0 or past the last index 9 falls back to page 0, and the fixture opens a
    // new sheet for each value.
    for (int stored : {-1, 10, 99}) {
        GetRegistry().WriteInt(kOptionsPage, stored);
        open();
        EXPECT_EQ(sheet->GetActiveIndex(), 0) << stored;
        EXPECT_EQ(selectedLine(), QStringLiteral("Schemes"));
    }
}

TEST_F(OptionsSheet, TheSelectorListsEveryPageWithItsKeywordsIndented)
{
    open();
    CPageSelectorList* list = sheet->GetSelectorList();
    ASSERT_TRUE(list);
    // 42 lines: the 10 page titles plus 32 indented keyword lines.
    EXPECT_EQ(list->GetCount(), 42);
    const QStringList expectedStart = {"Schemes", "    Preset schemes", "Frequency Display", "    Clock",
                                       "    Colours", "    Rx text", "    Tx text", "Tuning Dial"};
    for (int i = 0; i < expectedStart.size(); ++i)
        EXPECT_EQ(list->GetText(i), expectedStart[i]);
    QStringList titles;
    // Only unindented lines are titles; each title's item data is its page index, counted in list
    // order.
    for (int i = 0; i < list->GetCount(); ++i) {
        if (!list->GetText(i).startsWith(QLatin1Char(' '))) {
            titles << list->GetText(i);
            EXPECT_EQ(list->GetItemData(i), titles.size() - 1);
        }
    }
    EXPECT_EQ(titles, (QStringList{"Schemes", "Frequency Display", "Tuning Dial", "Tx Meters", "Buttons",
                                   "Faceplate", "Various", "Band Plans", "Rx Ranges", "Exchange <->"}));
    // Keyword lines carry their page's index too, so the last line, "Save to file", points at page
    // 9, Exchange.
    EXPECT_EQ(list->GetText(list->GetCount() - 1), QStringLiteral("    Save to file"));
    EXPECT_EQ(list->GetItemData(list->GetCount() - 1), 9);
}

TEST_F(OptionsSheet, TheSelectorTakesTheStripBesideTheMovedTabs)
{
    open();
    const QRect tab = sheet->GetTabControl()->geometry();
    const QRect list = sheet->GetSelectorList()->geometry();
    // The tab control is moved right by the selector's width, and the list fills that strip inside
    // the margins.
    EXPECT_EQ(tab.left(), CPropertySheet::kMargin + COptionsSheet::kSelectorWidth);
    EXPECT_EQ(list.left(), CPropertySheet::kMargin);
    EXPECT_EQ(list.width(), COptionsSheet::kSelectorWidth - 2 * CPropertySheet::kMargin);
    // Shown: as tall as the tabs plus an edge above and below.
    EXPECT_EQ(list.top(), tab.top() + COptionsSheet::kEdge);
    EXPECT_EQ(list.height(), tab.height() + 2 * COptionsSheet::kEdge);
    EXPECT_GT(button(platform::IDOK)->x(), COptionsSheet::kSelectorWidth);
    // On a screen narrower than the sheet (the test's is 800 wide) its
    // controls scroll, laid out as on a wide one.
    const auto* scroll = sheet->findChild<QScrollArea*>(QStringLiteral("screenFit"));
    // When the sheet is put inside a scroll area named "screenFit", the form is that area's
    // widget; otherwise it is the sheet itself. Either way its width ends one margin past the
    // tabs.
    const QWidget* form = scroll ? scroll->widget() : sheet.get();
    EXPECT_EQ(form->width(), tab.right() + 1 + CPropertySheet::kMargin);
}

TEST_F(OptionsSheet, ATabMovesTheSelectionToItsTitleButAKeywordLineStaysSelected)
{
    open();
    CPageSelectorList* list = sheet->GetSelectorList();
    // Changing the tab selects the page's title line.
    sheet->GetTabControl()->setCurrentIndex(COptionsSheet::kVarious);
    QApplication::processEvents();
    EXPECT_EQ(selectedLine(), QStringLiteral("Various"));

    int keyword = -1;
    for (int i = 0; i < list->GetCount(); ++i)
        if (list->GetText(i) == QStringLiteral("    Rx text"))
            keyword = i;
    ASSERT_GE(keyword, 0);
    // Choosing a keyword line opens its page, Frequency Display, but the selection stays on the
    // keyword instead of jumping to the title.
    list->setCurrentRow(keyword);  // the operator's choice
    QApplication::processEvents();
    EXPECT_EQ(sheet->GetActiveIndex(), COptionsSheet::kFrequencyDisplay);
    EXPECT_EQ(selectedLine(), QStringLiteral("    Rx text"));
}

TEST_F(OptionsSheet, ApplyFollowsTheChangedPagesAndStoresIntoTheOptionsButNotTheRegistry)
{
    open();
    // Apply is disabled until some page is modified.
    QPushButton* apply = button(CPropertySheet::ID_APPLY_NOW);
    EXPECT_FALSE(apply->isEnabled());
    COwnComboBox* band80 = sheet->GetBandsPage()->GetCombo(0);
    band80->SetCurSel(1);
    emit band80->activated(1);
    EXPECT_TRUE(apply->isEnabled());
    // Apply writes to the global options, clears every page's modified flag and disables itself
    // again.
    apply->click();
    EXPECT_FALSE(apply->isEnabled());
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        EXPECT_FALSE(sheet->GetPage(i)->IsModified()) << i;
    EXPECT_EQ(GetSettings().m_eBand80M, 1);
    CSettings stored;
    // The registry still holds the default 0, because Apply does not save.
    stored.Load();
    EXPECT_EQ(stored.m_eBand80M, 0);
}

TEST_F(OptionsSheet, OkSavesEverythingAndRemembersThePage)
{
    open();
    COwnComboBox* band2 = sheet->GetBandsPage()->GetCombo(3);
    // The selection is changed without an activated signal, and OK still stores what the combo
    // shows: choice 1 of the 2 m list, stored as 7.
    band2->SetCurSel(1);
    sheet->SetActivePage(COptionsSheet::kRxRanges);
    button(platform::IDOK)->click();
    EXPECT_EQ(sheet->result(), platform::IDOK);
    CSettings stored;
    stored.Load();
    EXPECT_EQ(stored.m_eBand2M, 7);
    // OK saves to the registry and remembers the active page.
    EXPECT_EQ(GetRegistry().GetInt(kOptionsPage, -1), COptionsSheet::kRxRanges);
}

TEST_F(OptionsSheet, AnInvertedReceiveRangeIsRefusedWhereItIsEntered)
{
    open();
    // The sheet is moved to another page so the refusal has to bring Rx Ranges forward.
    sheet->SetActivePage(COptionsSheet::kSchemes);
    COptionsRanges* ranges = sheet->GetRangesPage();
    // HF from 50 MHz to 33 MHz: no frequency could lie in it.
    ranges->GetEdit(0)->SetFrequency(50000000);
    ranges->GetEdit(0)->Validate();
    ranges->SetModified();
    const int stored = GetSettings().m_nFreqRanges[0];
    testsupport::prompter().m_boxes.clear();
    // Apply and OK refuse alike: one error box each time, the sheet stays open on Rx Ranges, and
    // the range in the global options is unchanged.
    for (unsigned id : {unsigned(CPropertySheet::ID_APPLY_NOW), unsigned(platform::IDOK)}) {
        SCOPED_TRACE(id);
        button(id)->click();
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        const auto box = testsupport::prompter().m_boxes.takeFirst();
        EXPECT_EQ(box.text, "The HF range starts above its end (50.000.00 MHz to 33.000.00 MHz).\n \n"
                            "Enter a low edge below the high edge.")
            << box.text.toStdString();
        EXPECT_EQ(box.caption, "Rx Ranges") << box.text.toStdString();
        // Only the icon bits of the box style are compared.
        EXPECT_EQ(box.style & 0xF0, platform::MB_ICONERROR);
        EXPECT_TRUE(sheet->isVisible()) << "the sheet stays open";
        EXPECT_EQ(sheet->GetActiveIndex(), COptionsSheet::kRxRanges) << "on the page that holds the range";
        EXPECT_EQ(GetSettings().m_nFreqRanges[0], stored) << "nothing was stored";
    }
    // Put right, it is taken.
    ranges->GetEdit(0)->SetFrequency(1800000);
    ranges->GetEdit(0)->Validate();
    button(platform::IDOK)->click();
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
    EXPECT_EQ(sheet->result(), platform::IDOK);
    EXPECT_EQ(GetSettings().m_nFreqRanges[0], 1800000);
}

// "0." typed as the HF low edge: once the keyboard leaves the field it shows
// the zero it holds, and OK's refusal quotes it as the field shows it.
TEST_F(OptionsSheet, AZeroLowEdgeShowsAndIsQuotedAsZero)
{
    open();
    sheet->SetActivePage(COptionsSheet::kRxRanges);
    // The window is activated and waited for so that keyboard focus and Tab behave as for an
    // operator.
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    CFrequencyEdit* low = sheet->GetRangesPage()->GetEdit(0);
    low->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return low->hasFocus(); }));
    QTest::keyClicks(low, QStringLiteral("0."));
    // Tab moves the focus away, and the field then shows the zero it holds.
    QTest::keyClick(low, Qt::Key_Tab);
    ASSERT_FALSE(low->hasFocus());
    EXPECT_EQ(low->text(), "__0.000.00 MHz");
    EXPECT_EQ(low->GetFrequency(), 0u);
    testsupport::prompter().m_boxes.clear();
    button(platform::IDOK)->click();
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    // The refusal quotes the low edge as 0.000.00 MHz, below the 0.1 MHz the radio receives.
    EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
              "The HF range (0.000.00 MHz to 33.000.00 MHz) holds frequencies the FT-817 cannot receive.\n \n"
              "It receives 0.1-56, 76-154 and 420-470 MHz.");
    EXPECT_EQ(low->text(), "__0.000.00 MHz") << "the refusal leaves what it quotes";
}

// A receive range that reaches past what the radio receives is refused with
// the radio's limits: 999 MHz as the 70 cm high edge, a 6 m range into the
// gap above 56 MHz.
TEST_F(OptionsSheet, AReceiveRangeBeyondTheRadioIsRefusedWithItsLimits)
{
    open();
    COptionsRanges* ranges = sheet->GetRangesPage();
    // Edit 11 is the 70 cm high edge and edit 7 the 6 m high edge; each case gives a value past
    // the radio's limits.
    const struct {
        int edit;
        uint32_t hz;
        const char* text;
    } cases[] = {
        {11, 999000000, "The 70 cms range (420.000.00 MHz to 999.000.00 MHz) holds frequencies the FT-817 cannot receive.\n \nIt receives 0.1-56, 76-154 and 420-470 MHz."},
        {7, 60000000, "The 6 m range (33.000.00 MHz to 60.000.00 MHz) holds frequencies the FT-817 cannot receive.\n \nIt receives 0.1-56, 76-154 and 420-470 MHz."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The value before the case is kept and put back afterwards, so each case starts from a
        // valid table.
        const int stored = GetSettings().m_nFreqRanges[c.edit];
        ranges->GetEdit(c.edit)->SetFrequency(c.hz);
        ranges->GetEdit(c.edit)->Validate();
        ranges->SetModified();
        testsupport::prompter().m_boxes.clear();
        button(platform::IDOK)->click();
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        const auto box = testsupport::prompter().m_boxes.takeFirst();
        EXPECT_EQ(box.text, QString::fromLatin1(c.text)) << box.text.toStdString();
        EXPECT_EQ(box.caption, "Rx Ranges");
        EXPECT_EQ(box.style & 0xF0, platform::MB_ICONERROR);
        EXPECT_TRUE(sheet->isVisible()) << "the sheet stays open";
        EXPECT_EQ(GetSettings().m_nFreqRanges[c.edit], stored) << "nothing was stored";
        ranges->GetEdit(c.edit)->SetFrequency(uint32_t(stored));
        ranges->GetEdit(c.edit)->Validate();
    }
    // The radio's own limits are taken.
    ranges->GetEdit(5)->SetFrequency(430000000);
    ranges->GetEdit(5)->Validate();
    button(platform::IDOK)->click();
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
    EXPECT_EQ(GetSettings().m_nFreqRanges[5], 430000000);
}

TEST_F(OptionsSheet, CancelUndoesThePreviewsWrittenStraightIntoTheOptions)
{
    // The registry gets a known S meter colour and mono switch, and the global options are loaded
    // from it before the sheet opens.
    CSettings saved;
    saved.m_colSMeter[4] = 0x112233;
    saved.m_bTxMeterMono = 0;
    saved.Save();
    GetSettings().Load();
    open();
    // A meter colour and the mono switch go into the global options at once.
    testsupport::prompter().m_colours.push_back(QColor(0x44, 0x55, 0x66));
    sheet->GetFrequencyDisplayPage()->OnSMeterColour(4);
    // QColor(0x44, 0x55, 0x66) becomes COLORREF 0x665544: red in the low byte, blue in the high
    // byte.
    EXPECT_EQ(GetSettings().m_colSMeter[4], 0x665544u);
    sheet->SetActivePage(COptionsSheet::kTxMeters);
    qobject_cast<QRadioButton*>(sheet->GetBarMetersPage()->GetDlgItem(COptionsBarMeters::IDC_MONO))->click();
    EXPECT_EQ(GetSettings().m_bTxMeterMono, 1);
    sheet->SetActivePage(COptionsSheet::kFaceplate);
    // Cancel is pressed on Faceplate; it puts back the previews written into the global options
    // and still remembers the page.
    button(platform::IDCANCEL)->click();
    EXPECT_EQ(sheet->result(), platform::IDCANCEL);
    EXPECT_EQ(GetSettings().m_colSMeter[4], 0x112233u);
    EXPECT_EQ(GetSettings().m_bTxMeterMono, 0);
    EXPECT_EQ(GetRegistry().GetInt(kOptionsPage, -1), COptionsSheet::kFaceplate);
}

TEST_F(OptionsSheet, LoadingAFileTakesOnlyTheColoursAndCancelPutsThemBack)
{
    CSettings registry;
    registry.m_colColButtonFace = 0x445566;
    registry.Save();
    GetSettings().Load();
    // A file of every option, with colours and non-colours changed.
    CSettings file = registry;
    file.m_colColButtonFace = 0x778899;
    file.m_colFreqBackground = 0x010203;
    file.m_colTxMeter[8] = 0x0A0B0C;
    file.m_nButtonLED = 1;
    file.m_strPort = QStringLiteral("COM4");
    file.m_bArrowKeys = 1;
    file.m_eBand70CM = 10;
    QStringList lines;
    file.ExportLines(lines);
    lines.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("m_colColButtonFace ")); });
    // The header marks the file as type 2, the same type the save test finds in its last line.
    CTextFile::AddHeader(lines, 2);
    const QString path = platform::dataFilePath(QStringLiteral("mine.txt"));
    CTextFile(path, true).WriteLines(lines, false);

    open();
    testsupport::prompter().m_files.push_back(path);
    // The load request is posted to the sheet as the exchange page's load button does.
    // processEvents delivers it, and the chooser takes the queued path.
    PostRegisteredMessage(sheet->GetExchangePage()->GetSheet(), RegisteredMessage::nMsgLoad);
    QApplication::processEvents();
    // The colours and the lamp style are taken from the file. The port, arrow keys and 70 cm band
    // keep what the global options held.
    EXPECT_EQ(GetSettings().m_colFreqBackground, 0x010203u);
    EXPECT_EQ(GetSettings().m_colTxMeter[8], 0x0A0B0Cu);
    EXPECT_EQ(GetSettings().m_nButtonLED, 1);
    EXPECT_EQ(GetSettings().m_strPort, QStringLiteral("COM1"));
    EXPECT_EQ(GetSettings().m_bArrowKeys, 0);
    EXPECT_EQ(GetSettings().m_eBand70CM, 8);
    // The line the file lacks keeps the registry's colour.
    EXPECT_EQ(GetSettings().m_colColButtonFace, 0x445566u);
    // The load marks page 0 and enables Apply, so the operator can still keep or drop the change.
    EXPECT_TRUE(sheet->GetPage(0)->IsModified());
    EXPECT_TRUE(button(CPropertySheet::ID_APPLY_NOW)->isEnabled());

    // Cancel puts the loaded colours and the lamp style back.
    button(platform::IDCANCEL)->click();
    EXPECT_EQ(GetSettings().m_colFreqBackground, CSettings().m_colFreqBackground);
    EXPECT_EQ(GetSettings().m_nButtonLED, 0);
}

// A file whose colour lines hold no colour ("abc", beyond 0xFFFFFF or 32
// bits, negative) or a lamp beyond its two styles loads the rest and names
// those lines: no colour wraps round, the panel is never drawn in a colour
// the file did not give.
TEST_F(OptionsSheet, LoadingRefusesValuesThatAreNoColourAndNamesTheirLines)
{
    CSettings registry;
    registry.Save();
    GetSettings().Load();
    QStringList lines;
    CSettings().ExportLines(lines);
    const struct {
        const char* label;
        const char* value;
    } bad[] = {
        {"m_colDspForeground", "abc"},
        {"m_colDspBackground", "99999999999"},
        {"m_colFreqForeground", "-5"},
        {"m_colTxBarMeterForeground", "16777216"},
        {"m_nButtonLED", "7"},
    };
    // Each bad value replaces the whole line of its label in the exported default options.
    for (const auto& b : bad)
        for (QString& line : lines)
            if (line.startsWith(CSettings::Label(b.label)))
                line = CSettings::Label(b.label) + QLatin1Char(' ') + QString::fromLatin1(b.value);
    // 16777215 is 0xFFFFFF, the highest colour accepted; 16777216 in the bad list is one above it.
    for (QString& line : lines)
        if (line.startsWith(CSettings::Label("m_colFreqBackground")))
            line = CSettings::Label("m_colFreqBackground") + QStringLiteral(" 16777215");
    CTextFile::AddHeader(lines, 2);
    const QString path = platform::dataFilePath(QStringLiteral("odd.txt"));
    CTextFile(path, true).WriteLines(lines, false);

    open();
    testsupport::prompter().m_files.push_back(path);
    PostRegisteredMessage(sheet->GetExchangePage()->GetSheet(), RegisteredMessage::nMsgLoad);
    QApplication::processEvents();
    // The good line loads while each bad line leaves the value the registry gave.
    EXPECT_EQ(GetSettings().m_colFreqBackground, 0xFFFFFFu) << "a good colour is loaded";
    EXPECT_EQ(GetSettings().m_colDspForeground, registry.m_colDspForeground);
    EXPECT_EQ(GetSettings().m_colDspBackground, registry.m_colDspBackground);
    EXPECT_EQ(GetSettings().m_colFreqForeground, registry.m_colFreqForeground);
    EXPECT_EQ(GetSettings().m_colTxBarMeterForeground, registry.m_colTxBarMeterForeground);
    EXPECT_EQ(GetSettings().m_nButtonLED, registry.m_nButtonLED);
    // One box names the file and every refused line as "label value", and does not name the good
    // line.
    ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
    const auto box = testsupport::prompter().m_boxes[0];
    EXPECT_EQ(box.caption, QStringLiteral("Program Options"));
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("These lines of %1 hold no colour").arg(path))) << box.text.toStdString();
    for (const auto& b : bad)
        EXPECT_TRUE(box.text.contains(QStringLiteral("%1 %2").arg(CSettings::Label(b.label), QString::fromLatin1(b.value))))
            << b.label << " is not named: " << box.text.toStdString();
    EXPECT_FALSE(box.text.contains(QStringLiteral("m_colFreqBackground"))) << box.text.toStdString();
}

// The peak hold times take what they show or nothing: a time typed beyond
// its range is refused at Apply and OK with the range, on the Tx Meters
// page, and nothing is stored.
TEST_F(OptionsSheet, APeakHoldTimeOutsideItsRangeIsRefusedNotChanged)
{
    open();
    COptionsBarMeters* page = sheet->GetBarMetersPage();
    auto* hang = qobject_cast<QLineEdit*>(page->GetDlgItem(COptionsBarMeters::IDC_HANG_EDIT));
    auto* decay = qobject_cast<QLineEdit*>(page->GetDlgItem(COptionsBarMeters::IDC_DECAY_EDIT));
    ASSERT_TRUE(hang && decay);
    const int storedHang = GetSettings().m_nTxMeterDecayHang;
    const int storedDecay = GetSettings().m_nTxMeterDecayRate;
    // Each case types a value, then presses Apply and OK; both are refused with the range and the
    // value entered, or with a note that nothing was entered.
    const struct {
        QLineEdit* edit;
        const char* typed;
        const char* text;
    } cases[] = {
        {hang, "99999", "The hang time must be from 1 to 3000 ms, not 99999."},
        {decay, "0", "The decay rate must be from 1 to 500 ms, not 0."},
        {hang, "", "The hang time must be from 1 to 3000 ms; none was entered."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts on Schemes, so the refusal has to switch to Tx Meters.
        sheet->SetActivePage(COptionsSheet::kSchemes);
        c.edit->clear();
        QTest::keyClicks(c.edit, QString::fromLatin1(c.typed));
        for (unsigned id : {unsigned(CPropertySheet::ID_APPLY_NOW), unsigned(platform::IDOK)}) {
            testsupport::prompter().m_boxes.clear();
            button(id)->click();
            ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
            EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
                      QString::fromLatin1(c.text) + QStringLiteral("\n \nEnter a time in that range."));
            EXPECT_EQ(testsupport::prompter().m_boxes[0].caption, QStringLiteral("Tx Meters"));
            EXPECT_TRUE(sheet->isVisible()) << "the sheet stays open";
            EXPECT_EQ(sheet->GetActiveIndex(), COptionsSheet::kTxMeters);
            EXPECT_EQ(GetSettings().m_nTxMeterDecayHang, storedHang) << "nothing was stored";
            EXPECT_EQ(GetSettings().m_nTxMeterDecayRate, storedDecay) << "nothing was stored";
        }
        // 250 is inside both ranges, 1 to 3000 and 1 to 500, so the next case starts with both
        // fields valid.
        c.edit->clear();
        QTest::keyClicks(c.edit, QStringLiteral("250"));
    }
    testsupport::prompter().m_boxes.clear();
    // With both fields at 250, OK takes them without a box.
    button(platform::IDOK)->click();
    EXPECT_TRUE(testsupport::prompter().m_boxes.isEmpty());
    EXPECT_EQ(GetSettings().m_nTxMeterDecayHang, 250);
    EXPECT_EQ(GetSettings().m_nTxMeterDecayRate, 250);
}

// The Rx text holds 32 characters: a longer text pasted is cut to them, and
// said under the field; neither label text breaks its line.
TEST_F(OptionsSheet, ALongRxTextPastedIsCutAndSaid)
{
    open();
    sheet->SetActivePage(COptionsSheet::kFrequencyDisplay);
    QApplication::processEvents();
    auto* rx = qobject_cast<QLineEdit*>(sheet->GetFrequencyDisplayPage()->GetDlgItem(COptionsFrequencyDisplay::IDC_RX_STRING));
    ASSERT_TRUE(rx);
    rx->setFocus();
    // Everything is selected so the paste replaces the whole field.
    rx->selectAll();
    QApplication::clipboard()->setText(QString(100, QLatin1Char('r')));
    rx->paste();
    QApplication::processEvents();
    EXPECT_EQ(rx->text(), QString(32, QLatin1Char('r')));
    // Only visible field notes count; exactly one must say that the text was cut.
    const QList<CFieldNote*> notes = sheet->findChildren<CFieldNote*>();
    QStringList said;
    for (const CFieldNote* note : notes)
        if (note->isVisible())
            said << note->text();
    EXPECT_EQ(said, QStringList{QStringLiteral("Cut to 32 characters: the field holds no more")});
}

TEST_F(OptionsSheet, ACancelledChooserLoadsNothing)
{
    open();
    const COLORREF before = GetSettings().m_colFreqBackground;
    // With no file queued both choosers are cancelled: each call returns 0, nothing loads and page
    // 0 stays unmodified. Both choosers are still counted.
    EXPECT_EQ(sheet->OnLoad(), 0);
    EXPECT_EQ(sheet->OnSave(), 0);
    EXPECT_EQ(GetSettings().m_colFreqBackground, before);
    EXPECT_FALSE(sheet->GetPage(0)->IsModified());
    EXPECT_EQ(testsupport::prompter().m_chooserCaptions.size(), 2);
}

TEST_F(OptionsSheet, SavingWritesEveryOptionAsItStandsBehindAUserOptionsHeader)
{
    open();
    // The change is made in the global options directly, and the save writes the options as they
    // stand.
    GetSettings().m_bArrowKeys = 1;
    const QString path = platform::dataFilePath(COptionsSheet::SettingsFileName());
    testsupport::prompter().m_files.push_back(path);
    sheet->GetExchangePage()->OnSave();
    QApplication::processEvents();
    QStringList lines;
    CTextFile(path, true).ReadLines(lines);
    EXPECT_TRUE(lines.contains(QStringLiteral("#   Contents ..: User options")));
    EXPECT_EQ(lines.last(), QStringLiteral("#@filetype=2"));
    // Each option is written as its label padded with dots, a colon and the value.
    EXPECT_TRUE(lines.contains(QStringLiteral("m_bArrowKeys .................: 1")));
    const qsizetype options = std::count_if(lines.cbegin(), lines.cend(),
                                            [](const QString& l) { return l.startsWith(QStringLiteral("m_")); });
    // One line starting with "m_" is written for each settings row.
    EXPECT_EQ(options, CSettings::RowCount());
}

TEST_F(OptionsSheet, ASchemeAppliesItsColoursAndKeepsWhatTheBandAndVariousPagesShow)
{
    int treeStyles = 0;
    // The handler counts how often a scheme asks for the tree style to be applied.
    COptionsSheet::SetTreeStyleHandler([&] { ++treeStyles; });
    open();
    // The 40 m choice and the tree switch are set on their pages without Apply. Applying the
    // scheme must keep them, shown here as m_eBand40M 3 and m_bTreeSingleExpand 1.
    sheet->GetBandsPage()->GetCombo(1)->SetCurSel(1);  // 40 m: 7.0 - 7.3, not yet applied
    sheet->SetActivePage(COptionsSheet::kVarious);
    qobject_cast<QCheckBox*>(sheet->GetVariousPage()->GetDlgItem(COptionsVarious::IDC_TREE_SINGLE))->setChecked(true);
    QListWidget* list = sheet->GetSchemesPage()->GetList();
    EXPECT_EQ(list->count(), 7);
    EXPECT_EQ(list->currentRow(), 0);
    // Row 6 is the last of the seven schemes.
    list->setCurrentRow(6);
    sheet->GetSchemesPage()->OnApplyScheme();
    EXPECT_EQ(GetSettings().m_nButtonLED, 1);
    EXPECT_EQ(GetSettings().m_colColButtonFace, 0x008000u);
    EXPECT_EQ(GetSettings().m_eBand40M, 3);
    EXPECT_EQ(GetSettings().m_bTreeSingleExpand, 1);
    EXPECT_EQ(treeStyles, 1);
    // The pages show the scheme and nothing waits to be applied.
    EXPECT_EQ(sheet->GetFrequencyDisplayPage()->GetSMeterColour(0), 0x00FF80u);
    // The pages are reloaded with the scheme, so Apply is disabled.
    EXPECT_FALSE(button(CPropertySheet::ID_APPLY_NOW)->isEnabled());
    // Not saved until OK.
    CSettings stored;
    stored.Load();
    // The registry still holds lamp style 0, because a scheme is only saved with OK.
    EXPECT_EQ(stored.m_nButtonLED, 0);
}

TEST_F(OptionsSheet, TheSchemeExportShowsTheColoursThePagesHold)
{
    QString opened;
    // The launcher records the path the export would open instead of opening a viewer.
    CListExport::SetViewerLauncher([&](const QString& path) {
        opened = path;
        return true;
    });
    open();
    // The export's button is for the program's makers: hidden.
    EXPECT_TRUE(sheet->GetSchemesPage()->GetDlgItem(COptionsSchemes::IDC_DEFINITION)->isHidden());
    testsupport::prompter().m_colours.push_back(QColor(0x12, 0x34, 0x56));
    sheet->GetFrequencyDisplayPage()->OnColourButton(COptionsFrequencyDisplay::IDC_BACKGROUND);
    sheet->GetSchemesPage()->OnCreateDefinition();
    ASSERT_TRUE(opened.endsWith(QStringLiteral("/VE817 Colour Scheme.txt")));
    QStringList lines;
    CTextFile(opened, true).ReadLines(lines);
    // The export has 76 lines. The file is removed afterwards so it does not stay in the folder.
    ASSERT_EQ(lines.size(), 76);
    EXPECT_EQ(lines[0], QStringLiteral("//"));
    EXPECT_EQ(lines[12], QStringLiteral("\t0x00563412,\t//\tBackground"));
    QFile::remove(opened);
}

TEST_F(OptionsSheet, RunProgramOptionsOpensOnTheRequestedPage)
{
    int seen = -1;
    // Each handler answers the next modal sheet, noting the page it opened on before closing it.
    optionstest::whenModal<COptionsSheet>([&](COptionsSheet* s) {
        seen = s->GetActiveIndex();
        s->OnCancel();
    });
    EXPECT_EQ(RunProgramOptions(nullptr, COptionsSheet::kVarious), platform::IDCANCEL);
    EXPECT_EQ(seen, COptionsSheet::kVarious);
    optionstest::whenModal<COptionsSheet>([&](COptionsSheet* s) {
        seen = s->GetActiveIndex();
        s->OnOK();
    });
    // Without a page argument the sheet opens on the page remembered when the first run was
    // cancelled, Various.
    EXPECT_EQ(RunProgramOptions(nullptr), platform::IDOK);
    EXPECT_EQ(seen, COptionsSheet::kVarious);
}

// Under a real display with CORVANE_SCREENSHOT_DIR set the sheet is
// photographed as an operator sees it (docs/ holds these, taken with
//   CORVANE_SCREENSHOT_DIR=docs QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x900x24'
//     build/tests/corvane_frontpanel_tests --gtest_filter='OptionsSheet.Photograph*');
// otherwise the pages are only rendered.
TEST_F(OptionsSheet, PhotographOfThePages)
{
    GetSettings().Load();  // the sounds' default paths in the program folder
    ApplyPresetScheme(QStringLiteral("Seaweed"), GetSettings());
    GetRegistry().WriteInt(kOptionsPage, COptionsSheet::kFrequencyDisplay);
    open();
    const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
    // Photographs are taken only when a folder is named and the platform is xcb; otherwise each
    // page is only grabbed as a widget.
    const bool real = !dir.isEmpty() && QGuiApplication::platformName() == QLatin1String("xcb");
    const struct {
        int page;
        const char* name;
    } shots[] = {{COptionsSheet::kFrequencyDisplay, "corvane-options-frequency-display"},
                 {COptionsSheet::kTxMeters, "corvane-options-tx-meters"},
                 {COptionsSheet::kVarious, "corvane-options-various"},
                 {COptionsSheet::kRxRanges, "corvane-options-rx-ranges"}};
    for (const auto& shot : shots) {
        sheet->SetActivePage(shot.page);
        QApplication::processEvents();
        const QImage image = sheet->grab().toImage();
        EXPECT_FALSE(image.isNull());
        // The grabbed image must be the sheet's size scaled by its device pixel ratio.
        EXPECT_EQ(image.size(), sheet->size() * sheet->devicePixelRatio());
        if (!real)
            continue;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        // The test waits 400 ms after the window is exposed before grabbing the screen.
        QTest::qWait(400);
        const QRect frame = sheet->frameGeometry();
        // grabWindow with window 0 grabs the screen, cut to the frame rectangle so the window
        // decorations are included.
        const QPixmap photo = sheet->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        EXPECT_TRUE(photo.save(dir + QLatin1Char('/') + QLatin1String(shot.name) + QStringLiteral(".png")));
    }
}

// On every page no two controls underline the same letter (with the
// sheet's own buttons and tabs): Alt and the letter reaches the control
// that shows it, "Tx text" by Alt+T on Frequency Display, not "Text...".
TEST_F(OptionsSheet, NoTwoControlsOfAPageUnderlineOneLetter)
{
    COptionsSheet& s = open();
    QStringList found;
    for (int i = 0; i < s.GetPageCount(); ++i) {
        // Each page is made active and laid out before its controls are checked for clashing
        // mnemonics.
        ASSERT_TRUE(s.SetActivePage(i));
        QApplication::processEvents();
        // Every clash is prefixed with the page's title, so the failure message names the page.
        for (const QString& clash : testsupport::mnemonicClashes(&s))
            found << s.GetPage(i)->windowTitle() + QStringLiteral(": ") + clash;
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}
