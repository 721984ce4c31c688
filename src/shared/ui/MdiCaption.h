#pragma once
// The main window's title names the maximised child window after the
// program's own title, "Program - [Child]", as an MDI frame does, or the
// child shown at its normal size over it, which is then in front. Left to
// itself the MDI area puts the bare program title up for a moment each time
// one maximised window gives way to another (the old one going back to its
// normal size gives the title back before the new one takes it) and leaves
// the title stale in some switches: the operator saw the bare title during
// every switch, and the two windows' titles together ("Program - [Old] -
// [New]") at the area's own Ctrl+Tab until the new window had painted. This
// keeps the title true throughout: switches (Ctrl+Tab among them) and the
// maximised window's retitling go through it, and it puts the title right
// after any other change of the windows.
#include "shared/ui/MdiWindowWatcher.h"

#include <QPointer>
#include <QString>
#include <functional>

class QEvent;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

class CMdiCaption : public CMdiWindowWatcher {
public:
    // pMain is the area's top-level window; its title now is the program's own.
    CMdiCaption(QMdiArea* pArea, QWidget* pMain);

    // The title the main window is to show now.
    QString Compose() const;
    // Runs a switch of the area's windows (activating, maximising, showing,
    // hiding) that is to end with pFrame in front (null: whichever the run
    // brings there): the title goes from the old state to the new one in
    // one step.
    void Switch(QMdiSubWindow* pFrame, const std::function<void()>& run);
    // The same through pCaption, or the switch run as it is where the main
    // window has no caption (yet).
    static void SwitchThrough(CMdiCaption* pCaption, QMdiSubWindow* pFrame, const std::function<void()>& run);
    // Gives a child window a new title; the main window's title follows in
    // one step when the child is the maximised one.
    void SetChildTitle(QMdiSubWindow* pFrame, const QString& title);

protected:
    bool ChildWindowEvent(QMdiSubWindow* pChild, QEvent* event) override;

private:
    QMdiSubWindow* Maximised() const;
    // The window the title names: the maximised one in front, or one shown
    // at its normal size over a maximised one.
    QMdiSubWindow* Front() const;
    QString ComposeWith(const QString& child) const;
    // The maximised child's title through a blank one, so that the area
    // adds nothing of its own to the main window's title meanwhile.
    void Retitle(QMdiSubWindow* pFrame, const QString& title);
    void Correct();
    void CorrectLater();

    class CTitleOver;

    QPointer<QMdiArea> m_pArea;
    QPointer<QWidget> m_pMain;
    QString m_strProgram;
    CTitleOver* m_pTitleOver;
    int m_nBusy = 0;
    bool m_bPending = false;
};
