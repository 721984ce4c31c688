#pragma once
// As a dialog opens, the field that has the keyboard has its text selected,
// so that typing replaces what it shows instead of adding to it. The dialog
// base does this for its dialogs; a plain dialog asks for it with
// CFirstFocusText::Install.
#include <QObject>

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
    bool m_bPending = false;
};
