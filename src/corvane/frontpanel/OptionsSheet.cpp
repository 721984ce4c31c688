/*
 * Builds the program options sheet: ten pages with a list on the left that holds each page's title
 * and its indented keywords, and picking an item shows that page. The shared settings from
 * GetSettings are read into every page by LoadPages and written back by StorePages. ApplyChanges
 * then tells the display view, its children, the main frame and an optional tree-style handler to
 * redraw. OK and Apply Now first run CheckPages; Cancel reloads the stored settings. Load imports
 * only colours from an options file; Save exports all settings. The active page index is kept in
 * the registry between runs.
 */
#include "corvane/frontpanel/OptionsSheet.h"

#include "corvane/core/MainFrame.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/core/Settings.h"
#include "corvane/frontpanel/ColourSchemes.h"
#include "corvane/frontpanel/DisplayView.h"
#include "corvane/frontpanel/OptionsBands.h"
#include "corvane/frontpanel/OptionsBarMeters.h"
#include "corvane/frontpanel/OptionsDisplayControls.h"
#include "corvane/frontpanel/OptionsExchange.h"
#include "corvane/frontpanel/OptionsFaceplate.h"
#include "corvane/frontpanel/OptionsFrequencyDisplay.h"
#include "corvane/frontpanel/OptionsRanges.h"
#include "corvane/frontpanel/OptionsSchemes.h"
#include "corvane/frontpanel/OptionsTuningDial.h"
#include "corvane/frontpanel/OptionsVarious.h"
#include "platform/DataFolder.h"
#include "platform/Prompter.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "shared/TextFile.h"
#include "shared/ui/BaseDialog.h"
#include "shared/ui/OwnFileDialog.h"
#include "shared/ui/PageSelectorList.h"
#include "shared/ui/WaitCursor.h"

#include <QDir>
#include <QListWidget>
#include <QTabWidget>

namespace {
// Registry value holding the last active page index; RunProgramOptions writes it to choose the
// page the sheet opens on.
const QString kOptionsPage = QStringLiteral("Options page");

// A function-local static, so the handler exists before first use; it stays empty until
// SetTreeStyleHandler is called, and ApplyChanges skips it while empty.
std::function<void()>& treeStyleHandler()
{
    static std::function<void()> handler;
    return handler;
}
} // namespace

void COptionsSheet::SetTreeStyleHandler(std::function<void()> handler)
{
    treeStyleHandler() = std::move(handler);
}

COptionsSheet::COptionsSheet(QWidget* pParent, unsigned iSelectPage)
    : CPropertySheet(QStringLiteral("Program Options"), pParent, iSelectPage),
      m_pSchemes(new COptionsSchemes),
      m_pFrequencyDisplay(new COptionsFrequencyDisplay),
      m_pTuningDial(new COptionsTuningDial),
      m_pBarMeters(new COptionsBarMeters),
      m_pDisplayControls(new COptionsDisplayControls),
      m_pFaceplate(new COptionsFaceplate),
      m_pVarious(new COptionsVarious),
      m_pBands(new COptionsBands),
      m_pRanges(new COptionsRanges),
      m_pExchange(new COptionsExchange)
{
    // The order of AddPage fixes each page's index, which the selector's item data and the
    // remembered registry value both use.
    for (COptionsPage* page : std::initializer_list<COptionsPage*>{
             m_pSchemes, m_pFrequencyDisplay, m_pTuningDial, m_pBarMeters, m_pDisplayControls, m_pFaceplate,
             m_pVarious, m_pBands, m_pRanges, m_pExchange})
        AddPage(page);
}

COptionsSheet::~COptionsSheet()
{
    // The selector is made in OnInitDialog, so it is still null here if the sheet was never shown,
    // and deleting null does nothing.
    delete m_pSelector;
}

COptionsPage* COptionsSheet::GetOptionsPage(int nPage) const
{
    return static_cast<COptionsPage*>(GetPage(nPage));
}

bool COptionsSheet::OnInitDialog()
{
    const bool result = CPropertySheet::OnInitDialog();

    // Room for the selector at the left; the sheet stays centred.
    move(pos().x() - kSelectorWidth / 2, pos().y());
    resize(width() + kSelectorWidth, height());

    const QRect tab = GetTabControl()->geometry();
    // The rectangle is taken before the children move, so it lies in the freed strip: it starts at
    // the tab's left and ends one pixel short of kSelectorWidth minus that margin. For example, a
    // tab at x = 7 with a width of 150 gives 7..142, leaving the same 7-pixel gap before the moved
    // tab at 157.
    const QRect selector(QPoint(tab.left(), tab.top()), QPoint(kSelectorWidth - tab.left() - 1, tab.bottom()));

    // Top-level windows owned by the sheet are skipped; the selector does not exist yet, so it is
    // not moved.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            child->move(child->x() + kSelectorWidth, child->y());

    m_pSelector = new CPageSelectorList(this);
    SetDlgCtrlID(m_pSelector, IDC_SELECTOR);
    m_pSelector->setGeometry(selector);
    m_pSelector->show();

    // Each page is activated once, last to first, before the start page is picked and LoadPages
    // fills them all.
    for (int i = GetPageCount() - 1; i >= 0; --i)
        SetActivePage(i);

    // GetStartPage is used only when the registry has no value; an index outside the page range
    // falls back to page 0.
    int start = GetRegistry().GetInt(kOptionsPage, int(GetStartPage()));
    if (start < 0 || start >= GetPageCount())
        start = 0;
    SetActivePage(start);

    QListWidget* schemes = m_pSchemes->GetList();
    schemes->addItems(PresetSchemeNames());
    schemes->setCurrentRow(0);

    // Each page adds its title and then its keywords, indented four spaces, and every item's data
    // is the page index. remembered takes the start page's title row, so the selection shows the
    // title and not one of its keywords.
    int remembered = -1;
    for (int i = 0; i < GetPageCount(); ++i) {
        COptionsPage* page = GetOptionsPage(i);
        QStringList keywords;
        page->GetKeywords(keywords);
        const int title = m_pSelector->AddString(page->windowTitle());
        m_pSelector->SetItemData(title, i);
        if (remembered < 0 && i == start)
            remembered = title;
        for (const QString& keyword : std::as_const(keywords))
            m_pSelector->SetItemData(m_pSelector->AddString(QStringLiteral("    ") + keyword), i);
    }
    m_pSelector->SetCurSel(remembered);
    m_pSelector->setFocus(Qt::OtherFocusReason);

    // Runs last, so every page shows the current settings and starts unmodified.
    LoadPages(GetSettings());
    return result;
}

void COptionsSheet::LoadPages(CSettings& settings)
{
    for (int i = 0; i < GetPageCount(); ++i) {
        COptionsPage* page = GetOptionsPage(i);
        page->ReadFromSettings(settings);
        // Cleared after reading, so a page that marks itself modified while being filled starts
        // clean.
        page->SetModified(false);
    }
}

void COptionsSheet::StorePages(CSettings& settings)
{
    // Only these eight pages are written back; the schemes and exchange pages are not part of this
    // list.
    for (COptionsPage* page : std::initializer_list<COptionsPage*>{m_pBands, m_pBarMeters, m_pFaceplate,
                                                                   m_pDisplayControls, m_pFrequencyDisplay,
                                                                   m_pRanges, m_pTuningDial, m_pVarious})
        page->WriteToSettings(settings);
}

// With bStore the pages are first copied into the settings; without it the current settings are
// only redrawn, as Cancel and Load need. The view and all its descendants get the redraw message
// before the main frame, and the tuning range is restored last.
void COptionsSheet::ApplyChanges(bool bStore)
{
    const CWaitCursor wait;
    if (bStore) {
        StorePages(GetSettings());
        for (int i = 0; i < GetPageCount(); ++i)
            GetPage(i)->SetModified(false);
    }
    CDisplayView* view = GetDisplayView();
    if (view) {
        SendRegisteredMessage(view, RegisteredMessage::nMsgRedrawNew);
        for (QWidget* child : view->findChildren<QWidget*>())
            SendRegisteredMessage(child, RegisteredMessage::nMsgRedrawNew);
    }
    if (treeStyleHandler())
        treeStyleHandler()();
    if (CMainFrame* frame = GetMainFrame())
        SendRegisteredMessage(frame, RegisteredMessage::nMsgRedrawNew);
    if (view)
        view->RestoreTuningRange();
}

bool COptionsSheet::CheckPages()
{
    // Bar meters are checked before ranges; the first failing page is brought to front so its
    // error can be seen.
    if (!m_pBarMeters->CheckPeakHold(this)) {
        SetActivePage(m_pBarMeters);
        return false;
    }
    if (m_pRanges->CheckRanges(this))
        return true;
    SetActivePage(m_pRanges);
    return false;
}

void COptionsSheet::OnOK()
{
    if (!CheckPages())
        return;
    ApplyChanges(true);
    // Save keeps the settings for later runs; Apply Now does not, so Cancel can still undo it.
    GetSettings().Save();
    GetRegistry().WriteInt(kOptionsPage, GetActiveIndex());
    EndDialog(platform::IDOK);
}

void COptionsSheet::OnApplyNow()
{
    if (!CheckPages())
        return;
    // Nothing is saved here, so a later Cancel reloads the settings and drops what was applied.
    ApplyChanges(true);
}

void COptionsSheet::OnCancel()
{
    // The registry still holds the options as they were before the sheet:
    // reading them back undoes every preview.
    GetSettings().Load();
    // The reloaded settings are redrawn without writing the pages back over them.
    ApplyChanges(false);
    GetRegistry().WriteInt(kOptionsPage, GetActiveIndex());
    EndDialog(platform::IDCANCEL);
}

// Keeps the selector on the active page when the page changes some other way. If the current item
// already belongs to that page, whether title or keyword, it stays. Otherwise the first matching
// item is selected, which is the page's title, and scrolled to the top. The return value is the
// event's result.
int COptionsSheet::OnSelect()
{
    if (!m_pSelector)
        return 0;
    const int active = GetActiveIndex();
    const int sel = m_pSelector->GetCurSel();
    if (sel >= 0 && m_pSelector->GetItemData(sel) == active)
        return 0;
    for (int i = 0; i < m_pSelector->GetCount(); ++i) {
        if (m_pSelector->GetItemData(i) == active) {
            m_pSelector->SetCurSel(i);
            m_pSelector->SetTopIndex(i);
            break;
        }
    }
    return 0;
}

// Copies only colours and the button lamp setting: the 15 S-meter and 9 Tx meter colours plus the
// single fields.
void COptionsSheet::CopyColours(const CSettings& from, CSettings& to)
{
    to.m_colFreqBackground = from.m_colFreqBackground;
    to.m_colFreqForeground = from.m_colFreqForeground;
    to.m_colSMeterBar = from.m_colSMeterBar;
    for (int i = 0; i < 15; ++i)
        to.m_colSMeter[i] = from.m_colSMeter[i];
    to.m_colTxBarMeterBackground = from.m_colTxBarMeterBackground;
    to.m_colTxBarMeterForeground = from.m_colTxBarMeterForeground;
    for (int i = 0; i < 9; ++i)
        to.m_colTxMeter[i] = from.m_colTxMeter[i];
    to.m_colDspBackground = from.m_colDspBackground;
    to.m_colDspForeground = from.m_colDspForeground;
    to.m_colTuningDialBackground = from.m_colTuningDialBackground;
    to.m_colTuningDialForeground = from.m_colTuningDialForeground;
    to.m_colTuningDialSliderColour = from.m_colTuningDialSliderColour;
    to.m_colColButtonFace = from.m_colColButtonFace;
    to.m_colColButtonText = from.m_colColButtonText;
    to.m_colColButtonFaceSel = from.m_colColButtonFaceSel;
    to.m_colColButtonTextSel = from.m_colColButtonTextSel;
    to.m_nButtonLED = from.m_nButtonLED;
}

int COptionsSheet::OnLoad()
{
    const CWaitCursor wait;
    QString path = platform::dataFilePath(SettingsFileName());
    if (!ChooseTextFileToOpen(this, path))
        return 0;
    QStringList lines;
    CTextFile file(path, false);
    file.ReadLines(lines);
    if (!file.IsOk())
        return 0;  // the file has said why
    // Anything else would put the registry's colours over what the pages show.
    if (!CSettings::IsOptionsFile(lines)) {
        platform::messageBox(this,
                             QStringLiteral("%1 is not a user options file.\n \nNothing was loaded.")
                                 .arg(QDir::toNativeSeparators(path)),
                             windowTitle(), platform::MB_OK | platform::MB_ICONERROR);
        return 0;
    }
    // Colours the file does not hold stay as the registry has them, and so
    // do those it holds no colour for: those are named.
    CSettings loaded;
    loaded.Load();
    QStringList refused;
    loaded.ImportColours(lines, refused);
    CopyColours(loaded, GetSettings());
    LoadPages(GetSettings());
    ApplyChanges(false);
    // The pages were refilled without any edit, so the schemes page is marked modified by hand.
    GetPage(kSchemes)->SetModified(true);
    if (!refused.isEmpty()) {
        // Each refused line is shortened to single spaces before it is listed in the message.
        for (QString& line : refused)
            line = line.simplified();
        platform::messageBox(this,
                             QStringLiteral("These lines of %1 hold no colour (a number from 0 to 16777215; the "
                                            "button lamp 0 or 1), so they were not loaded:\n \n%2\n \n"
                                            "Those keep the colours stored before; the others were loaded.")
                                 .arg(QDir::toNativeSeparators(path), refused.join(QLatin1Char('\n'))),
                             windowTitle(), platform::MB_OK | platform::MB_ICONWARNING);
    }
    return 0;
}

int COptionsSheet::OnSave()
{
    const CWaitCursor wait;
    QString path = platform::dataFilePath(SettingsFileName());
    if (!ChooseTextFileToSave(this, path))
        return 0;
    QStringList lines;
    // Every setting is exported, not only colours, under a header naming the options file kind.
    GetSettings().ExportLines(lines);
    CTextFile::AddHeader(lines, CSettings::kOptionsFileKind);
    CTextFile(path, false).WriteLines(lines, false);
    return 0;
}

void COptionsSheet::ApplySelectedScheme()
{
    const CWaitCursor wait;
    const QListWidgetItem* item = m_pSchemes->GetList()->currentItem();
    // Nothing happens unless there is a current item that is also selected.
    if (!item || !item->isSelected())
        return;
    ApplyPresetScheme(item->text(), GetSettings());
    // Bands and Various are written first because LoadPages below overwrites every page from the
    // settings; this keeps their unapplied edits, which ApplyChanges then stores again.
    m_pBands->WriteToSettings(GetSettings());
    m_pVarious->WriteToSettings(GetSettings());
    LoadPages(GetSettings());
    ApplyChanges(true);
}

// Handles the selector's and file buttons' registered messages; any other event goes to the base
// sheet.
bool COptionsSheet::event(QEvent* event)
{
    if (auto* m = CRegisteredEvent::As(event, RegisteredMessage::nMsgSelect)) {
        m->SetResult(OnSelect());
        return true;
    }
    if (auto* m = CRegisteredEvent::As(event, RegisteredMessage::nMsgLoad)) {
        m->SetResult(OnLoad());
        return true;
    }
    if (auto* m = CRegisteredEvent::As(event, RegisteredMessage::nMsgSave)) {
        m->SetResult(OnSave());
        return true;
    }
    return CPropertySheet::event(event);
}

void COptionsSheet::OnShowWindow(bool bShow)
{
    if (!bShow || !m_pSelector)
        return;
    // The selector is made kEdge taller than the tab at each end and moved down by kEdge. Once its
    // height matches, later shows change nothing, so it is not moved down again.
    const int wanted = GetTabControl()->height() + 2 * kEdge;
    if (m_pSelector->height() != wanted)
        m_pSelector->setGeometry(m_pSelector->x(), m_pSelector->y() + kEdge, m_pSelector->width(), wanted);
}

int RunProgramOptions(QWidget* pParent, int nPage)
{
    // A negative nPage keeps the page remembered from the last run.
    if (nPage >= 0)
        GetRegistry().WriteInt(kOptionsPage, nPage);
    COptionsSheet sheet(pParent, 0);
    return sheet.DoModal();
}
