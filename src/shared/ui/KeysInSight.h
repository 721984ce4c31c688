#pragma once
// Keys land only where the operator can see them. Qt leaves the keyboard
// with parts of a shown window that are out of sight: a window of the window
// area hidden while it had the keyboard hands it on among its own hidden
// controls, and a window made active again gives it back to the control
// that had it last, shown or not; typing there went into a transmit pane
// nobody saw. A key that reaches such a part goes to the nearest shown part
// around it that takes keys, as if typed there (the Super Browser's view
// opens its hidden panel with it); with none, the key is refused. The
// keyboard itself is moved off such a part as soon as it is found there.
// A key the program hands on as typed (CKeyFilters::HandOn) is the
// keyboard's too. It sees a key before the window's own keys and those of
// the program (CKeyFilters' order), which then see it where it belongs.
#include <QObject>

class QWidget;

class CKeysInSight : public QObject {
public:
    static void Install();

    // Where a key that reaches pWidget belongs: pWidget itself while it
    // shows, or while its window does not (a window being built, or one
    // of a test); else the nearest shown part around it that takes keys,
    // not beyond a window of the window area; nullptr for none.
    static QWidget* KeyTarget(QWidget* pWidget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CKeysInSight();
    void CheckSoon();
    void MoveKeyboardFrom(QWidget* pHidden);

    bool m_bCheckPending = false;
};
