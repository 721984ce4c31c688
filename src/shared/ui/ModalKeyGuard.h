#pragma once
// While a modal window of the program is up, the keys typed into a window it
// blocks start nothing. Qt drops such a key, but looks for a shortcut it
// stands for first: a button's Alt+letter or a window's key in a blocked
// window still ran its command, so a second box could open over the first
// (the window under a new box keeps the keyboard until the box is on the
// screen, and the operator may click back into it). Watches the keys of the
// whole application, so a window of its own need do nothing.
#include <QObject>

class QWidget;

class CModalKeyGuard : public QObject {
public:
    static void Install();
    // Whether a modal window now blocks the window that pTarget lies in.
    static bool IsBlocked(const QWidget* pTarget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CModalKeyGuard();
};
