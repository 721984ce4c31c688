#pragma once
// Where the keyboard goes in a main window when the control holding it goes
// (a bar hidden or floated, a list of it closed), or when the window gets the
// keyboard back with no shown control to hold it. Its MDI child windows,
// minimised or closed, hand the keyboard on by the area's own rules.
// Left to Qt, the next control along the window's Tab order takes it: a
// list in an MDI child behind the one in front, which is brought forward by
// it, the toolbar's step box or a panel button, none of them the operator's
// choice, and his next key acts there. The window names the control that
// takes it instead (its front child); with none, no control has it.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class CKeyboardFallback : public QObject {
public:
    // home: the control to take the keyboard when pLeaving goes (nullptr:
    // the window gets it back); nullptr for none.
    using Home = std::function<QWidget*(const QWidget* pLeaving)>;
    CKeyboardFallback(QWidget* pWindow, Home home);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool InChildWindow(const QWidget* pWidget);
    void GiveHome(const QWidget* pLeaving);

    QPointer<QWidget> m_pWindow;
    Home m_home;
};
