#include "shared/ui/MdiCaption.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>

CMdiCaption::CMdiCaption(QMdiArea* pArea, QWidget* pMain)
    : CMdiWindowWatcher(pArea, pArea), m_pArea(pArea), m_pMain(pMain), m_strProgram(pMain ? pMain->windowTitle() : QString())
{
    if (pArea)
        connect(pArea, &QMdiArea::subWindowActivated, this, [this] { CorrectLater(); });
}

QMdiSubWindow* CMdiCaption::Maximised() const
{
    QMdiSubWindow* active = m_pArea ? m_pArea->activeSubWindow() : nullptr;
    return active && active->isVisible() && active->isMaximized() ? active : nullptr;
}

QString CMdiCaption::ComposeWith(const QString& child) const
{
    return child.isEmpty() ? m_strProgram : QStringLiteral("%1 - [%2]").arg(m_strProgram, child);
}

QString CMdiCaption::Compose() const
{
    QMdiSubWindow* front = Maximised();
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
    if (!pFrame || !m_pMain) {
        run();
        return;
    }
    ++m_nBusy;
    // The maximised child gives back the main title it found when it goes:
    // told that the title changed, it takes the one shown now, so that
    // giving it back changes nothing.
    if (Maximised()) {
        QEvent changed(QEvent::WindowTitleChange);
        QCoreApplication::sendEvent(m_pMain, &changed);
    }
    // Blank while it comes to the front, the new one adds nothing either.
    const QString title = pFrame->windowTitle();
    pFrame->setWindowTitle(QString());
    run();
    if (pFrame == Maximised() && !title.isEmpty()) {
        m_pMain->setWindowTitle(ComposeWith(title));
        pFrame->setWindowTitle(title);
    } else {
        pFrame->setWindowTitle(title);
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
