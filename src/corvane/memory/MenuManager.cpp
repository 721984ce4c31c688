#include "corvane/memory/MenuManager.h"

#include "corvane/core/SettingWrites.h"
#include "corvane/core/RegisteredMessages.h"
#include "corvane/core/CatLink.h"
#include "corvane/core/MainFrame.h"
#include "corvane/core/RadioWait.h"
#include "corvane/memory/MenuPages.h"
#include "corvane/memory/ToolSupport.h"
#include "platform/Prompter.h"
#include "platform/Sleeper.h"
#include "shared/RegisteredEvent.h"
#include "shared/Registry.h"
#include "shared/ui/BaseDialog.h"
#include "shared/ui/PageSelectorList.h"
#include "shared/ui/WaitCursor.h"

#include <QMetaObject>
#include <QPushButton>
#include <QTabWidget>

CMenuManager::CMenuManager(QWidget* pParent, CCatLink* pLink)
    : CPropertySheet(QStringLiteral("FT-817 Manager"), pParent, 0), m_pLink(ToolSupport::Link(pLink))
{
    AddPage(new CMenuAntenna(pLink));
    AddPage(new CMenuBattery(pLink));
    AddPage(new CMenuCW(pLink));
    AddPage(new CMenuDigPkt(pLink));
    AddPage(new CMenuDisplay(pLink));
    AddPage(new CMenuMicrophone(pLink));
    AddPage(new CMenuSSBCarrier(pLink));
    AddPage(new CMenuTx(pLink));
    AddPage(new CMenuTuning(pLink));
    AddPage(new CMenuVarious(pLink));
}

CMenuManager::~CMenuManager()
{
    delete m_pRefresh;
    delete m_pSelector;
}

CMenuPage* CMenuManager::GetMenuPage(int nPage) const
{
    return static_cast<CMenuPage*>(GetPage(nPage));
}

bool CMenuManager::OnInitDialog()
{
    const bool result = CPropertySheet::OnInitDialog();

    // Room for the selector at the left; the sheet stays centred.
    move(pos().x() - kSelectorWidth / 2, pos().y());
    resize(width() + kSelectorWidth, height());

    const QRect tab = GetTabControl()->geometry();
    const QRect cancel = GetDlgItem(platform::IDCANCEL)->geometry();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            child->move(child->x() + kSelectorWidth, child->y());

    m_pSelector = new CPageSelectorList(this);
    SetDlgCtrlID(m_pSelector, IDC_SELECTOR);
    m_pSelector->setGeometry(QRect(QPoint(tab.left(), tab.top()), QPoint(kSelectorWidth - tab.left() - 1, tab.bottom())));
    m_pSelector->setFont(font());
    m_pSelector->show();

    m_pRefresh = new QPushButton(QStringLiteral("&Refresh"), this);
    SetDlgCtrlID(m_pRefresh, ID_REFRESH);
    m_pRefresh->setAutoDefault(false);
    m_pRefresh->setGeometry(tab.left() + kSelectorWidth, cancel.top(), cancel.width(), cancel.height());
    m_pRefresh->setFont(font());
    m_pRefresh->show();
    connect(m_pRefresh, &QPushButton::clicked, this, &CMenuManager::OnRefresh);

    // Every page window made once, so that each can be read.
    for (int i = GetPageCount() - 1; i >= 0; --i)
        SetActivePage(i);
    int start = GetRegistry().GetInt(PageValueName(), int(GetStartPage()));
    if (start < 0 || start >= GetPageCount())
        start = 0;
    SetActivePage(start);

    int remembered = -1;
    for (int i = 0; i < GetPageCount(); ++i) {
        CMenuPage* page = GetMenuPage(i);
        const int title = m_pSelector->AddString(page->windowTitle());
        m_pSelector->SetItemData(title, i);
        if (i == start)
            remembered = title;
        QStringList keywords;
        page->GetKeywords(keywords);
        for (const QString& keyword : std::as_const(keywords))
            m_pSelector->SetItemData(m_pSelector->AddString(QStringLiteral("    ") + keyword), i);
    }
    m_pSelector->SetCurSel(remembered);
    m_pSelector->setFocus(Qt::OtherFocusReason);

    if (!ReadAllPages(QStringLiteral("Reading the FT-817's settings. Waiting for the radio to answer...")))
        // Given up before the sheet showed: it goes as Cancel goes.
        QMetaObject::invokeMethod(this, &CMenuManager::OnCancel, Qt::QueuedConnection);
    return result;
}

QWidget* CMenuManager::WaitParent()
{
    return isVisible() || !parentWidget() ? static_cast<QWidget*>(this) : parentWidget();
}

bool CMenuManager::ReadAllPages(const QString& strWaiting)
{
    const CRadioWait wait(m_pLink, WaitParent(), windowTitle(), strWaiting);
    for (int i = 0; i < GetPageCount() && !wait.Cancelled(); ++i) {
        // A PTT-off asked meanwhile does not wait for every page.
        CRadioWait::ServeUrgent();
        ReadPage(GetMenuPage(i));
    }
    return !wait.Cancelled();
}

void CMenuManager::ReadPage(CMenuPage* pPage)
{
    pPage->ReadFromRadio();
    pPage->SetModifiedFlag(false);
}

void CMenuManager::OnApplyNow()
{
    const CWaitCursor cursor;
    CSettingWrites notTaken(m_pLink);
    // Of the page under way when Cancel came: cut short by the Cancel, not
    // refused or left unanswered by the radio.
    QStringList cutUnknown;
    QStringList cutUnsent;
    bool written = false;
    bool writesDone = false;
    bool cancelled = false;
    {
        const CRadioWait wait(m_pLink, WaitParent(), windowTitle(),
                              QStringLiteral("Writing the changes to the FT-817. Waiting for the radio to answer..."));
        int next = 0;
        for (; next < GetPageCount() && !wait.Cancelled(); ++next) {
            CMenuPage* page = GetMenuPage(next);
            if (page->IsModified()) {
                page->Writes().Clear();
                page->WriteToRadio();
                // Named with the page they are on: "HF (Antenna)".
                const auto named = [page](const QStringList& settings) {
                    QStringList out;
                    for (const QString& setting : settings)
                        out << QStringLiteral("%1 (%2)").arg(setting, page->windowTitle());
                    return out;
                };
                if (wait.Cancelled()) {
                    cutUnsent << named(page->Writes().NotRead()) << named(page->Writes().CutUnsent());
                    cutUnknown << named(page->Writes().NotTaken()) << named(page->Writes().Unanswered())
                               << named(page->Writes().CutSent());
                } else {
                    notTaken.Add(named(page->Writes().NotTaken()), named(page->Writes().NotRead()), {},
                                 named(page->Writes().Unanswered()));
                }
                written = true;
            }
        }
        // A Cancel among the reads of settings left as they were, after the
        // last change had gone in, kept no change from the radio.
        bool changeCut = !cutUnknown.isEmpty() || !cutUnsent.isEmpty();
        for (int i = next; i < GetPageCount() && !changeCut; ++i)
            changeCut = GetMenuPage(i)->IsModified();
        writesDone = !wait.Cancelled() || !changeCut;
        // The radio takes a moment to settle; what is read back then is what
        // it really took.
        if (written && !wait.Cancelled()) {
            if (m_pLink)
                m_pLink->Pause(kSettleMs);
            else
                platform::sleepMs(kSettleMs);
        }
        for (int i = 0; written && i < GetPageCount() && !wait.Cancelled(); ++i) {
            CMenuPage* page = GetMenuPage(i);
            if (page->IsModified())
                ReadPage(page);
        }
        cancelled = wait.Cancelled();
    }
    if (!written) {
        // Nothing to write went through as well: an earlier notice goes.
        CMainFrame::ActionSucceeded();
        return;
    }
    if (cancelled) {
        // Pages not read back keep the operator's changes, for another Apply.
        // A Cancel once every change had gone out gave up only the reading
        // back: the changes are in the radio as far as it answered.
        QStringList parts;
        if (!writesDone)
            parts << QStringLiteral("Writing to the FT-817 was given up. Pages not yet read back still show your "
                                    "changes.");
        else if (notTaken.Text().isEmpty())
            parts << QStringLiteral("The changes were written to the FT-817; Cancel came while they were read back. "
                                    "Pages not read back show your changes, settings whose reading was cut short "
                                    "show as unknown.");
        else
            parts << QStringLiteral("Cancel came while the changes were read back. Pages not read back show your "
                                    "changes, settings whose reading was cut short show as unknown.");
        if (!cutUnknown.isEmpty())
            parts << CSettingWrites::CutSentText(cutUnknown);
        if (!cutUnsent.isEmpty())
            parts << CSettingWrites::CutUnsentText(cutUnsent);
        if (!notTaken.Text().isEmpty())
            parts << notTaken.Text();
        platform::messageBox(this, parts.join(QStringLiteral("\n \n")), QStringLiteral("FT-817 Manager"),
                             platform::MB_ICONWARNING);
        return;
    }
    // A change the radio did not confirm must not look applied, and one that
    // was never sent must not look refused.
    if (!notTaken.Report()) {
        const QString first = notTaken.NotTaken().isEmpty() && notTaken.Unanswered().isEmpty()
            ? QStringLiteral("The FT-817 gave no sure answer to every read, so not every change was written.")
            : QStringLiteral("The FT-817 did not confirm every change.");
        platform::messageBox(this, first + QLatin1Char(' ') + ShownText() + QStringLiteral("\n \n") + notTaken.Text(),
                             QStringLiteral("FT-817 Manager"), platform::MB_ICONWARNING);
    }
}

QString CMenuManager::ShownText()
{
    // A page read back with every setting answered shows the radio; one the
    // radio did not answer for shows what was read before, and its settings
    // not read as unknown.
    QStringList unsure;
    for (int i = 0; i < GetPageCount(); ++i) {
        CMenuPage* page = GetMenuPage(i);
        if (!page->Fields().AllReadConfirmed())
            unsure << page->windowTitle();
    }
    if (unsure.isEmpty())
        return QStringLiteral("The pages now show what the radio holds.");
    return QStringLiteral("The pages show what was last read from the radio; it gave no sure answer when these were "
                          "read, and what it did not give shows as unknown: %1.")
        .arg(unsure.join(QStringLiteral(", ")));
}

void CMenuManager::OnOK()
{
    OnApplyNow();
    GetRegistry().WriteInt(PageValueName(), GetActiveIndex());
    EndDialog(platform::IDOK);
}

void CMenuManager::OnCancel()
{
    GetRegistry().WriteInt(PageValueName(), GetActiveIndex());
    // What an earlier Apply left unwritten no longer stands for an operator
    // who has left the sheet.
    CMainFrame::ActionSucceeded();
    EndDialog(platform::IDCANCEL);
}

void CMenuManager::OnRefresh()
{
    const CWaitCursor cursor;
    if (!ReadAllPages(QStringLiteral("Reading the FT-817's settings. Waiting for the radio to answer...")))
        return;
    // Every setting read for certain: the pages show the radio as it is, and
    // a notice about an earlier Apply would now read as its state.
    for (int i = 0; i < GetPageCount(); ++i)
        if (!GetMenuPage(i)->Fields().AllReadConfirmed())
            return;
    CMainFrame::ActionSucceeded();
}

int CMenuManager::OnSelect()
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

bool CMenuManager::event(QEvent* event)
{
    if (auto* m = CRegisteredEvent::As(event, RegisteredMessage::nMsgSelect)) {
        m->SetResult(OnSelect());
        return true;
    }
    return CPropertySheet::event(event);
}

void CMenuManager::OnShowWindow(bool bShow)
{
    if (!bShow || !m_pSelector)
        return;
    const int wanted = GetTabControl()->height() + 2 * kEdge;
    if (m_pSelector->height() != wanted)
        m_pSelector->setGeometry(m_pSelector->x(), m_pSelector->y() + kEdge, m_pSelector->width(), wanted);
}
