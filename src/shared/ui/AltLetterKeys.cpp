#include "shared/ui/AltLetterKeys.h"

#include "shared/ui/KeyFilters.h"

#include "platform/KeyboardKeys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace {
QPointer<CAltLetterKeys>& installed()
{
    static QPointer<CAltLetterKeys> keys;
    return keys;
}
} // namespace

CAltLetterKeys::CAltLetterKeys() : QObject(QCoreApplication::instance()) {}

void CAltLetterKeys::Install()
{
    if (installed() || !QCoreApplication::instance())
        return;
    CAltLetterKeys* keys = new CAltLetterKeys;
    installed() = keys;
    CKeyFilters::Add(CKeyFilters::AltLetters, keys,
                     [keys](QObject* watched, QEvent* event) { return keys->eventFilter(watched, event); });
}

bool CAltLetterKeys::Withholds(const QWidget* pTarget, const QKeyEvent& event)
{
    // A field that takes typed text (line, text and spin fields, editable
    // combo boxes; not one that is read-only) is one that takes input methods.
    if (!pTarget || !pTarget->testAttribute(Qt::WA_InputMethodEnabled) || !platform::isAltCommand(event))
        return false;
    // Alt with Backspace, Return, arrows and the like keeps what it does.
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

bool CAltLetterKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        Withholds(static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}
