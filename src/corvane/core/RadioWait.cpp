#include "corvane/core/RadioWait.h"

#include "corvane/core/CatLink.h"
#include "platform/DisplayGone.h"
#include "platform/HeldInput.h"
#include "platform/WhileAway.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QWidget>
#include <utility>

namespace {
// The innermost run the operator may give up; null outside one.
CRadioWait* g_current = nullptr;
// The hook does not run inside itself (a handler run by it that waits too).
bool g_inHook = false;
// The program ends: a run begun from now on is given up before it starts.
bool g_allGivenUp = false;

// A button pressed by its access key clicks on a timer a moment later; that
// timer must not fire while an exchange waits, or what the click writes is
// refused by the busy link (and told as the radio's silence). Its timer
// repeats until it has clicked, so held back now it clicks once the wait is over.
class HoldButtonTimers final : public QObject {
protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        return pEvent->type() == QEvent::Timer && qobject_cast<QAbstractButton*>(pObject);
    }
};

} // namespace

// Sorts the input of a run that takes some (TakeInput) while it lasts.
class CRadioWait::InputSorter final : public QObject {
public:
    InputSorter(CRadioWait& run, std::function<bool(QObject*, QEvent*)> admits)
        : m_run(run), m_admits(std::move(admits))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputSorter() override
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* pReceiver, QEvent* pEvent) override
    {
        // A window of the window system hands its input on to its widgets,
        // where it is sorted; a shortcut goes to an action.
        if (!platform::isInputEvent(pEvent) || !m_admits ||
            (!pReceiver->isWidgetType() && pEvent->type() != QEvent::Shortcut))
            return false;
        if (m_admits(pReceiver, pEvent) || InWaitWindow(pReceiver))
            return false;
        // Taken, so that no shortcut fires for the key either.
        if (pEvent->type() == QEvent::ShortcutOverride)
            pEvent->accept();
        // A click elsewhere leaves the wait window in front with the
        // keyboard, as a modal one is left.
        if (pEvent->type() == QEvent::MouseButtonPress && m_run.m_pDialog && m_run.m_pDialog->isVisible()) {
            m_run.m_pDialog->raise();
            m_run.m_pDialog->activateWindow();
        }
        return true;
    }

private:
    CRadioWait& m_run;
    std::function<bool(QObject*, QEvent*)> m_admits;
};

CRadioWait::CRadioWait(CCatLink* pLink, QWidget* pParent, const QString& strCaption, const QString& strText)
    : m_pLink(pLink), m_pParent(pParent), m_strCaption(strCaption), m_strText(strText), m_pOuter(g_current)
{
    m_clock.start();
    m_bCancel = g_allGivenUp;
    g_current = this;
    if (m_pLink) {
        m_pOuterInterrupt = m_pLink->GetInterruptFlag();
        m_pLink->SetInterruptFlag(&m_bCancel);
    }
}

CRadioWait::~CRadioWait()
{
    if (m_pLink)
        m_pLink->SetInterruptFlag(m_pOuterInterrupt);
    g_current = m_pOuter;
}

void CRadioWait::SetOwnWindow(QWidget* pWindow)
{
    m_pOwnWindow = pWindow;
}

void CRadioWait::TakeInput(std::function<bool(QObject*, QEvent*)> admits)
{
    m_pSorter.reset();
    if (admits)
        m_pSorter = std::make_unique<InputSorter>(*this, std::move(admits));
}

bool CRadioWait::TakingInput()
{
    for (const CRadioWait* wait = g_current; wait; wait = wait->m_pOuter)
        if (wait->m_pSorter)
            return true;
    return false;
}

bool CRadioWait::InWaitWindow(const QObject* pReceiver)
{
    for (const CRadioWait* wait = g_current; wait; wait = wait->m_pOuter) {
        const QWidget* window = wait->m_pDialog.get();
        for (const QObject* o = pReceiver; window && o; o = o->parent())
            if (o == window)
                return true;
    }
    return false;
}

void CRadioWait::ShowIfSlow()
{
    if (m_pOwnWindow || m_pDialog || m_bCancel.load() || m_clock.elapsed() < kShowAfterMs)
        return;
    // A menu the operator opened meanwhile (a run that takes some input
    // lets him) would close under a window shown now: it waits for the menu.
    if (TakingInput() && QApplication::activePopupWidget())
        return;
    m_pDialog = std::make_unique<QProgressDialog>(m_strText, QStringLiteral("Cancel"), 0, 0, m_pParent.data());
    m_pDialog->setObjectName(QStringLiteral("RadioWait"));
    m_pDialog->setWindowTitle(m_strCaption);
    m_pDialog->setAutoClose(false);
    m_pDialog->setAutoReset(false);
    m_pDialog->setMinimumDuration(0);
    QObject::connect(m_pDialog.get(), &QProgressDialog::canceled, m_pDialog.get(), [this] { m_bCancel = true; });
    // A run that takes some input of the other windows leaves them unblocked.
    if (TakingInput())
        platform::showRunWindowBeside(m_pDialog.get());
    else
        platform::showRunWindow(m_pDialog.get());
}

bool CRadioWait::IsRunning()
{
    return g_current != nullptr;
}

bool CRadioWait::LinkFree(const CCatLink& link)
{
    return !link.IsBusy() && !IsRunning();
}

bool CRadioWait::AllGivenUp()
{
    return g_allGivenUp;
}

void CRadioWait::CancelAll()
{
    g_allGivenUp = true;
    for (CRadioWait* wait = g_current; wait; wait = wait->m_pOuter)
        wait->m_bCancel = true;
}

void CRadioWait::ServeUrgent()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!g_current || g_inHook || !app || QThread::currentThread() != app->thread())
        return;
    if (CCatLink* link = g_current->m_pLink)
        link->ServeUrgent();
}

void CRadioWait::BetweenSteps()
{
    if (!g_current)
        return;
    ServeUrgent();
    if (!g_current)
        return;
    // A pause of the link fills itself with the wait hook, and what runs
    // meanwhile finds the link busy, as during an exchange.
    if (g_current->m_pLink)
        g_current->m_pLink->Pause(1);
    else
        WhileWaiting();
}

void CRadioWait::WhileWaiting()
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without a display the windows cannot go on: the exchange only waits.
    if (!app || QThread::currentThread() != app->thread() || g_inHook || platform::displayGone())
        return;
    g_inHook = true;
    if (g_current) {
        g_current->ShowIfSlow();
        if (g_current->m_pDialog && g_current->m_pDialog->wasCanceled())
            g_current->m_bCancel = true;
    }
    // Input and other programs' requests could start what cannot run now;
    // with the wait window up, input goes to it alone.
    const QWidget* modal = QApplication::activeModalWidget();
    // A run that takes some input sorts it as it comes (InputSorter).
    const bool answering = (g_current && ((g_current->m_pDialog && g_current->m_pDialog->isVisible()) ||
                                          (g_current->m_pOwnWindow && g_current->m_pOwnWindow->isVisible()))) ||
                           (!g_current && modal && modal->property(kAnswersWhileWaiting).toBool()) ||
                           TakingInput();
    if (answering) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } else {
        HoldButtonTimers hold;
        app->installEventFilter(&hold);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
        app->removeEventFilter(&hold);
    }
    // What the operator pressed meanwhile is handled once the wait is over,
    // not only when the mouse next moves.
    if (!answering)
        platform::releaseHeldInput();
    g_inHook = false;
}
