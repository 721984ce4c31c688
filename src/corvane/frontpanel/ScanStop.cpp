#include "corvane/frontpanel/ScanStop.h"

#include "corvane/core/CatLink.h"
#include "corvane/core/MainFrame.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/RadioWait.h"
#include "corvane/core/SettingWrites.h"
#include "corvane/frontpanel/DisplayView.h"
#include "corvane/frontpanel/RadioMainFrame.h"
#include "corvane/frontpanel/RadioPanel.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <utility>

CScanStop::CScanStop(Panel panel, QObject* pParent) : QObject(pParent), m_panel(std::move(panel))
{
    m_look.setInterval(kLookMs);
    connect(&m_look, &QTimer::timeout, this, &CScanStop::Look);
}

CScanStop::~CScanStop() = default;

CScanStop& CScanStop::Get()
{
    // One per main window, gone with it: a stop still to be carried out is
    // never sent to the radio of a later run.
    static QPointer<CScanStop> stop;
    QObject* frame = GetMainFrame();
    if (!stop || stop->parent() != frame) {
        stop = new CScanStop({[]() -> CCatLink* {
                                  CRadioApp* app = GetRadioApp();
                                  return app ? &app->GetCatLink() : nullptr;
                              },
                              [] {
                                  const CDisplayView* view = GetDisplayView();
                                  return view && view->IsScanning();
                              },
                              [] {
                                  const CDisplayView* view = GetDisplayView();
                                  return view ? view->GetRenderedPolls() : 0;
                              }},
                             frame);
    }
    return *stop;
}

QString CScanStop::PmsSetting()
{
    return QStringLiteral("PMS");
}

QString CScanStop::StillScanningText()
{
    return QStringLiteral("The FT-817 still scans: it has not taken the Stop. The Stop is sent again until it does.");
}

QString CScanStop::PendingCaptionSuffix()
{
    return QStringLiteral(" (Still scanning: Stop not taken yet)");
}

QString CScanStop::StoppedText()
{
    return QStringLiteral("The FT-817 has stopped scanning.");
}

bool CScanStop::Stop(bool bPmsOff)
{
    if (m_pStartRun) {
        // The link is the start's: the start gives up and stops the radio.
        m_bStopAsked = true;
        m_bPmsOff = m_bPmsOff || bPmsOff;
        m_pStartRun->Cancel();
        return false;
    }
    m_bStartSent = false;
    m_bPmsOff = m_bPmsOff || bPmsOff;
    if (Try()) {
        SetPending(false);
        return true;
    }
    SetPending(true);
    return false;
}

bool CScanStop::PanelOlderThanStop() const
{
    return m_bTaken && m_panel.renderedPolls && m_panel.renderedPolls() == m_nPollsAtTaken;
}

void CScanStop::OnStartSent()
{
    m_bStartSent = true;
    m_nPollsAtStart = m_panel.renderedPolls ? m_panel.renderedPolls() : 0;
    UpdateMainWindowCommands();
}

void CScanStop::UpdateMainWindowCommands()
{
    // The toolbar's Stop shows at once whether it is there to take, not at
    // its next look a moment later.
    if (auto* frame = qobject_cast<CRadioMainFrame*>(GetMainFrame()); frame && parent() == frame)
        frame->UpdateFrameCommands();
}

CScanStop::Starting::Starting(CScanStop& stop, CRadioWait& run, QWidget* pWindow) : m_stop(stop), m_run(run)
{
    m_stop.m_pStartRun = &run;
    m_stop.m_pStartWindow = pWindow;
    m_stop.m_bStopAsked = false;
    run.TakeInput([&stop](QObject* pReceiver, QEvent* pEvent) { return stop.AdmitsWhileStarting(pReceiver, pEvent); });
    m_stop.UpdateMainWindowCommands();
}

CScanStop::Starting::~Starting()
{
    m_run.TakeInput(nullptr);
    m_stop.m_pStartRun = nullptr;
    m_stop.m_pStartWindow = nullptr;
    m_stop.UpdateMainWindowCommands();
}

namespace {
bool isStopAction(const QAction* pAction)
{
    return pAction && pAction->property("commandId").toUInt() == CRadioMainFrame::ID_SCAN_STOP;
}

// A Stop button of a window, or the toolbar's.
bool isStopButton(const QObject* pReceiver)
{
    const auto* widget = qobject_cast<const QWidget*>(pReceiver);
    if (!widget)
        return false;
    if (const auto* tool = qobject_cast<const QToolButton*>(widget); tool && isStopAction(tool->defaultAction()))
        return true;
    return widget->property(CScanStop::kStopsScan).toBool();
}

bool isEnter(const QKeyEvent* pKey)
{
    return (pKey->key() == Qt::Key_Return && pKey->modifiers() == Qt::NoModifier) ||
           (pKey->key() == Qt::Key_Enter && pKey->modifiers() == Qt::KeypadModifier);
}

// The keys that move in a menu without choosing from it.
bool movesInMenu(int nKey)
{
    switch (nKey) {
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Home:
    case Qt::Key_End: case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Escape: case Qt::Key_Alt:
        return true;
    default:
        return false;
    }
}

// What a key chooses in a menu: the active item, or the item of its letter.
const QAction* chosenByKey(const QMenu* pMenu, const QKeyEvent* pKey)
{
    if (isEnter(pKey) || pKey->key() == Qt::Key_Space)
        return pMenu->activeAction();
    const QString text = pKey->text();
    if (text.size() != 1 || !text[0].isLetterOrNumber())
        return nullptr;
    const QKeySequence letter(QStringLiteral("Alt+") + text.toUpper());
    for (const QAction* a : pMenu->actions())
        if (a->isVisible() && QKeySequence::mnemonic(a->text()) == letter)
            return a;
    return nullptr;
}
} // namespace

bool CScanStop::AdmitsWhileStarting(QObject* pReceiver, QEvent* pEvent)
{
    auto* widget = qobject_cast<QWidget*>(pReceiver);
    auto* menu = qobject_cast<QMenu*>(pReceiver);
    const bool menuBar = qobject_cast<QMenuBar*>(pReceiver) != nullptr;
    switch (pEvent->type()) {
    case QEvent::Shortcut:
        // The Stop's own keys, and the menu bar's letters to the Scanning menu.
        return isStopAction(qobject_cast<QAction*>(pReceiver)) || menuBar;
    case QEvent::ShortcutOverride:
        // Sorted out below, as a shortcut or as a key press.
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(pEvent);
        // Return in the scan window (or over it, in the wait window) stops,
        // as the window's Stop button does, whatever control has the keys;
        // Escape, which would close the window once the start is over, gives
        // the start up as the wait window's Cancel does.
        QWidget* window = widget ? widget->window() : nullptr;
        if ((isEnter(key) || (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)) && window &&
            (window == m_pStartWindow || window->objectName() == QLatin1String("RadioWait"))) {
            if (pEvent->type() == QEvent::KeyPress && !key->isAutoRepeat())
                Stop();
            return false;
        }
        if (menuBar)
            return true;
        if (menu) {
            if (movesInMenu(key->key()))
                return true;
            const QAction* chosen = chosenByKey(menu, key);
            return chosen && (chosen->menu() || isStopAction(chosen));
        }
        return isStopButton(pReceiver) && (key->key() == Qt::Key_Space || isEnter(key));
    }
    case QEvent::MouseButtonRelease:
        if (menu) {
            // Only the Stop is chosen from a menu; a menu of its own opens.
            const QAction* chosen = menu->actionAt(static_cast<QMouseEvent*>(pEvent)->position().toPoint());
            return !chosen || chosen->isSeparator() || chosen->menu() || isStopAction(chosen);
        }
        [[fallthrough]];
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
    case QEvent::ToolTip:
        return menu || menuBar || isStopButton(pReceiver);
    default:
        return false;
    }
}

bool CScanStop::IsStartUnread() const
{
    return m_bStartSent && m_panel.renderedPolls && m_panel.renderedPolls() == m_nPollsAtStart;
}

void CScanStop::Forget()
{
    m_bPmsOff = false;
    m_bTaken = false;
    if (m_bPending)
        CMainFrame::WithdrawNotice(StillScanningText());
    SetPending(false);
}

bool CScanStop::Try()
{
    m_nPollsAtTry = m_panel.renderedPolls ? m_panel.renderedPolls() : 0;
    CCatLink* link = m_panel.link ? m_panel.link() : nullptr;
    if (!link)
        return true;
    CSettingWrites writes(link);
    if (!writes.Write(CRadioPanel::ScanSetting(), [link] { link->StopScanning(); })) {
        CMainFrame::ShowNotice(StillScanningText());
        return false;
    }
    m_bTaken = true;
    m_nPollsAtTaken = m_nPollsAtTry;
    emit StopTaken();
    if (std::exchange(m_bPmsOff, false))
        writes.Write(PmsSetting(), [link] { link->DisablePms(); });
    writes.Report();
    if (m_bPending)
        CMainFrame::ShowNotice(StoppedText());
    return true;
}

void CScanStop::Look()
{
    if (!m_bPending)
        return;
    // Tried again only on a fresh reading of the radio: one unplugged, or
    // silent, is not asked while its polls fail; it is once it answers again.
    if (m_panel.renderedPolls && m_panel.renderedPolls() == m_nPollsAtTry)
        return;
    if (m_panel.isScanning && !m_panel.isScanning()) {
        // The last try went in after all (its read-back was lost).
        CMainFrame::ShowNotice(StoppedText());
        if (std::exchange(m_bPmsOff, false)) {
            if (CCatLink* link = m_panel.link ? m_panel.link() : nullptr)
                CSettingWrites::WriteOne(link, PmsSetting(), [link] { link->DisablePms(); });
        }
        SetPending(false);
        return;
    }
    CCatLink* link = m_panel.link ? m_panel.link() : nullptr;
    if (link && !CRadioWait::LinkFree(*link))
        return;
    if (Try())
        SetPending(false);
}

void CScanStop::SetPending(bool bPending)
{
    if (bPending)
        m_look.start();
    else
        m_look.stop();
    if (bPending == m_bPending)
        return;
    m_bPending = bPending;
    emit PendingChanged(bPending);
}
