#pragma once
// Each time a dialog opens, the keyboard is in its first field with that
// field's text selected, so that typing replaces what it shows instead of
// adding to it. A dialog kept between openings (hidden, then shown again)
// opens the same way, not with the keyboard on the control last used: the
// first field is the one the keyboard was given as the dialog first opened.
// The dialog base does this for its dialogs; a plain dialog asks for it with
// CFirstFocusText::Install.
#include <QObject>
#include <QPointer>

class QWidget;

class CFirstFocusText : public QObject {
public:
    // Selects the text of the window's focus field now: a line edit, a spin
    // box or an editable combo box; a masked edit (the frequency fields)
    // places its caret by its own rule and is left alone.
    static void SelectFocusText(QWidget* pWindow);
    // Each time the dialog is shown, once it has become active (the window
    // system gives the keyboard to its first field after it shows).
    static void Install(QWidget* pDialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CFirstFocusText(QWidget* pDialog);
    // Shown again: the keyboard back to the first field, its text selected
    // before a key can reach it. False when there is no such field (the
    // window system then gives the keyboard as it did the first time).
    bool ToFirstField(QWidget* pDialog);

    bool m_bPending = false;
    bool m_bOpened = false;
    QPointer<QWidget> m_pFirstField;
};
