/*
 * Pages in a tabbed modal dialog with OK, Cancel and Apply buttons. AddPage links each page back
 * to the sheet, so SetModified on a page enables Apply when any page is modified. The sheet's
 * first show lays it out, runs OnInitDialog to pick the start page, fixes its size and hands it to
 * ScrollToFit. A page's OnInitDialog runs once, on its first activation. OnSetActive runs each
 * time the current tab changes, but only after the sheet has been initialised.
 */
#include "shared/ui/PropertySheet.h"

#include "platform/Prompter.h"
#include "shared/ui/BaseDialog.h"
#include "shared/ui/FirstFocusText.h"
#include "shared/ui/ScrollToFit.h"

#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

CPropertyPage::CPropertyPage(unsigned nIDTemplate, QWidget* parent) : QWidget(parent), m_nIDTemplate(nIDTemplate) {}

CPropertyPage::~CPropertyPage() = default;

QWidget* CPropertyPage::GetDlgItem(unsigned nId) const
{
    // Searches every descendant and returns the first with that id, or null.
    for (QWidget* child : findChildren<QWidget*>())
        if (GetDlgCtrlID(child) == nId)
            return child;
    return nullptr;
}

void CPropertyPage::SetModified(bool bChanged)
{
    // Tells the sheet at once, so the Apply button follows every change of flag.
    m_bModified = bChanged;
    if (m_pSheet)
        m_pSheet->UpdateApplyButton();
}

bool CPropertyPage::UpdateData(bool bSaveAndValidate)
{
    // Only passes on the direction of the exchange. The result is always true.
    DoDataExchange(bSaveAndValidate);
    return true;
}

void CPropertyPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only shows and hides made by the program, such as a change of tab, reach OnShowWindow. Ones
    // made by the window system do not.
    if (!event->spontaneous())
        OnShowWindow(true);
}

void CPropertyPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        OnShowWindow(false);
}

CPropertySheet::CPropertySheet(const QString& strCaption, QWidget* pParent, unsigned iSelectPage)
    : QDialog(pParent), m_nStartPage(iSelectPage)
{
    setWindowTitle(strCaption);
    setSizeGripEnabled(false);
    // A sheet kept between openings opens again as it first did.
    CFirstFocusText::Install(this);
    m_pTab = new QTabWidget(this);
    m_pTab->setUsesScrollButtons(true);
    // The arrow keys move along the tabs: their scroll arrows are no stop of Tab.
    for (QToolButton* arrow : m_pTab->tabBar()->findChildren<QToolButton*>())
        arrow->setFocusPolicy(Qt::NoFocus);
    connect(m_pTab, &QTabWidget::currentChanged, this, &CPropertySheet::OnTabChanged);

    auto makeButton = [this](const QString& text, unsigned nId) {
        auto* button = new QPushButton(text, this);
        SetDlgCtrlID(button, nId);
        // With no auto-default, OK stays the only default button, so Return presses OK whichever
        // button has the keyboard.
        button->setAutoDefault(false);
        return button;
    };
    m_pOk = makeButton(QStringLiteral("OK"), platform::IDOK);
    m_pOk->setDefault(true);
    m_pCancel = makeButton(QStringLiteral("Cancel"), platform::IDCANCEL);
    m_pApply = makeButton(QStringLiteral("Appl&y"), ID_APPLY_NOW);
    // Stays disabled until some page reports a change.
    m_pApply->setEnabled(false);
    connect(m_pOk, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_pApply, &QPushButton::clicked, this, [this] { OnApplyNow(); });
}

CPropertySheet::~CPropertySheet() = default;

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    // Null and duplicate pages are ignored. The tab's title is the page's window title at the time
    // it is added.
    if (!pPage || m_pages.contains(pPage))
        return;
    pPage->m_pSheet = this;
    m_pages.append(pPage);
    m_pTab->addTab(pPage, pPage->windowTitle());
}

int CPropertySheet::GetPageIndex(const CPropertyPage* pPage) const
{
    for (int i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] == pPage)
            return i;
    // A page that was never added gives -1.
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(GetActiveIndex());
}

int CPropertySheet::GetActiveIndex() const
{
    return m_pTab->currentIndex();
}

bool CPropertySheet::SetActivePage(int nPage)
{
    CPropertyPage* page = GetPage(nPage);
    if (!page)
        return false;
    // OnInitDialog runs once per page, before the page is first made current.
    if (!page->m_bInitialised) {
        page->m_bInitialised = true;
        page->OnInitDialog();
    }
    // OnSetActive comes only through OnTabChanged, so it runs only when the index actually
    // changes.
    if (m_pTab->currentIndex() != nPage)
        m_pTab->setCurrentIndex(nPage);
    return true;
}

void CPropertySheet::OnTabChanged(int nIndex)
{
    // A tab chosen by the operator activates its page like SetActivePage.
    // Adding the first page makes it current too: that is no activation.
    CPropertyPage* page = GetPage(nIndex);
    if (!page || !m_bInitialised)
        return;
    if (!page->m_bInitialised) {
        page->m_bInitialised = true;
        page->OnInitDialog();
    }
    page->OnSetActive();
}

QWidget* CPropertySheet::GetDlgItem(unsigned nId) const
{
    for (QWidget* child : findChildren<QWidget*>())
        if (GetDlgCtrlID(child) == nId)
            return child;
    return nullptr;
}

void CPropertySheet::UpdateApplyButton()
{
    bool modified = false;
    // No pages, or none modified, leaves Apply disabled.
    for (const CPropertyPage* page : std::as_const(m_pages))
        modified = modified || page->IsModified();
    m_pApply->setEnabled(modified);
}

int CPropertySheet::DoModal()
{
    const int result = exec();
    // Any result other than IDOK, such as closing the window, reports IDCANCEL.
    return result == platform::IDOK ? platform::IDOK : platform::IDCANCEL;
}

void CPropertySheet::EndDialog(int nResult)
{
    done(nResult);
}

void CPropertySheet::LayOut()
{
    m_bLaidOut = true;
    // The tab control as large as its largest page, the buttons below it at
    // its right end.
    m_pTab->adjustSize();
    const QSize tab = m_pTab->sizeHint().expandedTo(m_pTab->minimumSizeHint());
    m_pTab->setGeometry(kMargin, kMargin, tab.width(), tab.height());
    int bottom = kMargin + tab.height();
    if (m_bButtons) {
        const int y = bottom + kMargin;
        int x = kMargin + tab.width() - kButtonWidth;
        // Placed right to left from the tab control's right edge, so the row reads OK, Cancel,
        // Apply from left to right.
        for (QPushButton* button : {m_pApply, m_pCancel, m_pOk}) {
            button->setGeometry(x, y, kButtonWidth, kButtonHeight);
            x -= kButtonWidth + kButtonGap;
        }
        bottom = y + kButtonHeight;
    } else {
        // A sheet without buttons ends at the tab control. The buttons still exist, hidden.
        for (QPushButton* button : {m_pApply, m_pCancel, m_pOk})
            button->hide();
    }
    resize(kMargin + tab.width() + kMargin, bottom + kMargin);
}

void CPropertySheet::EnsureInitialised()
{
    if (m_bInitialised)
        return;
    // Set before OnInitDialog, so tab changes made during it already count as activations.
    m_bInitialised = true;
    if (!m_bLaidOut)
        LayOut();
    OnInitDialog();
    // A sheet keeps the size its initialisation gave it, unless the screen
    // has less room.
    setFixedSize(size());
    // ScrollToFit gets the owner's frame as its guess, since this window may not be framed yet.
    ScrollToFit(this, OwnerFrame(this));
}

bool CPropertySheet::OnInitDialog()
{
    // A start page out of range falls back to the first page.
    if (!SetActivePage(int(m_nStartPage)))
        SetActivePage(0);
    return true;
}

void CPropertySheet::OnOK()
{
    // Clears the modified flags before closing with IDOK.
    OnApplyNow();
    EndDialog(platform::IDOK);
}

void CPropertySheet::OnCancel()
{
    EndDialog(platform::IDCANCEL);
}

void CPropertySheet::OnApplyNow()
{
    // Clears every page's flag, and then Apply becomes disabled.
    for (CPropertyPage* page : std::as_const(m_pages))
        page->m_bModified = false;
    UpdateApplyButton();
}

void CPropertySheet::showEvent(QShowEvent* event)
{
    // The dialog centres itself at its laid-out size; the initialisation
    // then moves and widens it from there.
    if (!m_bLaidOut)
        LayOut();
    QDialog::showEvent(event);
    // Runs after the base show, so the initialisation works from the dialog's centred position.
    EnsureInitialised();
    if (!event->spontaneous())
        OnShowWindow(true);
}
