#pragma once
// A control that steps while a button or key is held learns of the release
// only if the release reaches it. A window that comes up over it (a box, the
// wait for the radio) takes that release: the hold ends with the window.
#include <QEvent>
#include <QWidget>

inline bool HoldEndsWith(const QWidget& widget, const QEvent& event)
{
    return (event.type() == QEvent::ActivationChange && !widget.isActiveWindow()) ||
           (event.type() == QEvent::EnabledChange && !widget.isEnabled());
}
