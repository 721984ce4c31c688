#include "shared/ui/MdiCaption.h"

#include "shared/ui/KeyFilters.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace {
// Ctrl+Tab is the area's own: it picks a window while Ctrl is held and
// brings it to the front as Ctrl goes up. That step runs as one switch.
class CAreaTabKeys : public QObject {
public:
    CAreaTabKeys(CMdiCaption* pCaption, QMdiArea* pArea, QWidget* pMain)
        : QObject(pCaption), m_pCaption(pCaption), m_pArea(pArea), m_pMain(pMain)
    {
        CKeyFilters::Add(CKeyFilters::WindowKeys, this,
                         [this](QObject* watched, QEvent* event) { return eventFilter(watched, event); });
        // The area's own filter of the application's keys, installed as it
        // was made, would switch windows before the switch is wrapped.
        CKeyFilters::ComeFirst();
    }

private:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !m_pArea || !m_pMain || widget->window() != m_pMain)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress) {
            if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (key->modifiers() & Qt::ControlModifier))
                m_bTabbed = true;
            else if (key->key() == Qt::Key_Control)
                m_bTabbed = false;
            return false;
        }
        if (key->key() != Qt::Key_Control || !m_bTabbed)
            return false;
        m_bTabbed = false;
        // The area's own handling, inside the switch; when it comes round
        // to the area afterwards, nothing is left for it to do.
        m_pCaption->Switch(nullptr, [&] { static_cast<QObject*>(m_pArea.data())->eventFilter(watched, event); });
        return false;
    }

    CMdiCaption* m_pCaption;
    QPointer<QMdiArea> m_pArea;
    QPointer<QWidget> m_pMain;
    bool m_bTabbed = false;
};
} // namespace

// A maximised window reads every new title of the main window and adds its
// own name to it when it is not there: behind the window the title names,
// it must not see that title come.
class CMdiCaption::CTitleOver : public QObject {
public:
    explicit CTitleOver(QObject* pParent) : QObject(pParent) {}
    void Set(QWidget* pMain, const QString& title)
    {
        // Installed last, asked first.
        pMain->installEventFilter(this);
        m_bHiding = true;
        pMain->setWindowTitle(title);
        m_bHiding = false;
        pMain->removeEventFilter(this);
    }

private:
    bool eventFilter(QObject*, QEvent* event) override
    {
        return m_bHiding && event->type() == QEvent::WindowTitleChange;
    }
    bool m_bHiding = false;
};

CMdiCaption::CMdiCaption(QMdiArea* pArea, QWidget* pMain)
    : CMdiWindowWatcher(pArea, pArea), m_pArea(pArea), m_pMain(pMain), m_strProgram(pMain ? pMain->windowTitle() : QString()),
      m_pTitleOver(new CTitleOver(this))
{
    if (pArea)
        connect(pArea, &QMdiArea::subWindowActivated, this, [this] { CorrectLater(); });
    if (pArea && pMain)
        new CAreaTabKeys(this, pArea, pMain);
}

QMdiSubWindow* CMdiCaption::Maximised() const
{
    QMdiSubWindow* active = m_pArea ? m_pArea->activeSubWindow() : nullptr;
    return active && active->isVisible() && active->isMaximized() ? active : nullptr;
}

QMdiSubWindow* CMdiCaption::Front() const
{
    if (QMdiSubWindow* maximised = Maximised())
        return maximised;
    QMdiSubWindow* active = m_pArea ? m_pArea->activeSubWindow() : nullptr;
    if (!active || !active->isVisible() || active->isMinimized())
        return nullptr;
    // An area that keeps each window's state as it activates it shows a
    // window at its normal size over a maximised one: that one is in front.
    const QList<QMdiSubWindow*> windows = m_pArea->subWindowList();
    const bool overMaximised = std::any_of(windows.cbegin(), windows.cend(), [active](const QMdiSubWindow* w) {
        return w != active && w->isVisible() && w->isMaximized();
    });
    return overMaximised ? active : nullptr;
}

QString CMdiCaption::ComposeWith(const QString& child) const
{
    return child.isEmpty() ? m_strProgram : QStringLiteral("%1 - [%2]").arg(m_strProgram, child);
}

QString CMdiCaption::Compose() const
{
    QMdiSubWindow* front = Front();
    return ComposeWith(front ? front->windowTitle() : QString());
}

void CMdiCaption::Retitle(QMdiSubWindow* pFrame, const QString& title)
{
    // The area keeps, per maximised child, the main title it found and
    // builds on it. Blank, the child has the area add nothing; the main
    // title set meanwhile is then what the area finds, and already names
    // the child when it gets its title back.
    ++m_nBusy;
    pFrame->setWindowTitle(QString());
    if (m_pMain)
        m_pMain->setWindowTitle(ComposeWith(title));
    pFrame->setWindowTitle(title);
    --m_nBusy;
}

void CMdiCaption::SetChildTitle(QMdiSubWindow* pFrame, const QString& title)
{
    if (!pFrame || pFrame->windowTitle() == title)
        return;
    if (pFrame == Maximised() && m_pMain)
        Retitle(pFrame, title);
    else
        pFrame->setWindowTitle(title);
}

void CMdiCaption::SwitchThrough(CMdiCaption* pCaption, QMdiSubWindow* pFrame, const std::function<void()>& run)
{
    if (pCaption)
        pCaption->Switch(pFrame, run);
    else
        run();
}

void CMdiCaption::Switch(QMdiSubWindow* pFrame, const std::function<void()>& run)
{
    if (!m_pMain || !m_pArea) {
        run();
        return;
    }
    ++m_nBusy;
    // The maximised child gives back the main title it found when it goes:
    // told that the title changed, it takes the one shown now, so that
    // giving it back changes nothing.
    QMdiSubWindow* before = Maximised();
    if (before) {
        QEvent changed(QEvent::WindowTitleChange);
        QCoreApplication::sendEvent(m_pMain, &changed);
    }
    // Blank while it comes to the front, the new one adds nothing either.
    // Not told which one comes (the area's own Ctrl+Tab), every other one
    // is blanked.
    struct Blanked {
        QPointer<QMdiSubWindow> frame;
        QString title;
    };
    QList<Blanked> blanked;
    const QList<QMdiSubWindow*> coming = pFrame ? QList<QMdiSubWindow*>{pFrame} : m_pArea->subWindowList();
    for (QMdiSubWindow* frame : coming) {
        if (!pFrame && frame == before)
            continue;
        blanked.append({frame, frame->windowTitle()});
        frame->setWindowTitle(QString());
    }
    run();
    QMdiSubWindow* front = Maximised();
    QString frontTitle;
    for (const Blanked& b : std::as_const(blanked)) {
        if (!b.frame)
            continue;
        if (b.frame == front && !b.title.isEmpty())
            frontTitle = b.title;
        else
            b.frame->setWindowTitle(b.title);
    }
    if (!frontTitle.isEmpty()) {
        m_pMain->setWindowTitle(ComposeWith(frontTitle));
        front->setWindowTitle(frontTitle);
    } else {
        Correct();
    }
    --m_nBusy;
}

void CMdiCaption::Correct()
{
    if (!m_pMain || m_pMain->windowTitle() == Compose())
        return;
    QMdiSubWindow* front = Maximised();
    if (front && !front->windowTitle().isEmpty())
        Retitle(front, front->windowTitle());
    else if (Front())
        m_pTitleOver->Set(m_pMain, Compose());
    else
        m_pMain->setWindowTitle(m_strProgram);
}

void CMdiCaption::CorrectLater()
{
    // The area is in the middle of a change while it tells of it.
    if (m_nBusy || m_bPending)
        return;
    m_bPending = true;
    QTimer::singleShot(0, this, [this] {
        m_bPending = false;
        if (!m_nBusy)
            Correct();
    });
}

bool CMdiCaption::ChildWindowEvent(QMdiSubWindow* pChild, QEvent* event)
{
    Q_UNUSED(pChild);
    switch (event->type()) {
    case QEvent::WindowStateChange:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowTitleChange:
        CorrectLater();
        break;
    default:
        break;
    }
    return false;
}
