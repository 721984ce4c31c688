#pragma once
// Alt with a letter that no menu or button takes types nothing in any text
// field of the program, as on Windows: X11 hands the plain letter on with
// the key, which the fields would type ("j" for Alt+J). AltGr still types
// its sign. Watches the keys of the whole application, so a field or dialog
// of its own need do nothing; menus and buttons take their letters before a
// field sees the key. Asked after the program's other filters of keys
// (CKeyFilters' order), so that the window's own keys (the main window's
// digit-row keys) take theirs first.
#include <QObject>

class QKeyEvent;
class QWidget;

class CAltLetterKeys : public QObject {
public:
    static void Install();
    // Whether the key, reaching pTarget, is Alt with a letter (or another
    // sign) that a text field would type.
    static bool Withholds(const QWidget* pTarget, const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CAltLetterKeys();
};
