/*
 * Reads Ctrl and Ctrl+Shift digit-row keys as macro slots 0-19 and words the status text for a
 * slot that has no macro.
 */
#include "brevio/core/MacroKeys.h"

#include "platform/KeyboardKeys.h"

#include <QKeyEvent>

int MacroSlotOfKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (!(modifiers & Qt::ControlModifier) || (modifiers & Qt::AltModifier))
        return -1;
    // With Shift a layout names the key after its other sign.
    const int digit = platform::digitRowKey(event);
    if (digit < 0)
        return -1;
    // Shift adds ten: Ctrl+Shift+3 gives slot 13.
    return digit + ((modifiers & Qt::ShiftModifier) ? 10 : 0);
}

QString NoMacroOnKeyText(int nSlot)
{
    // Slot 13 reads "Ctrl+Shift+3", slot 4 reads "Ctrl+4".
    return QStringLiteral("No macro on %1%2: Macros > Manager makes them")
        .arg(nSlot >= 10 ? QStringLiteral("Ctrl+Shift+") : QStringLiteral("Ctrl+"))
        .arg(nSlot % 10);
}
