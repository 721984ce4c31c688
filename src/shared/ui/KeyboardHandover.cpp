#include "shared/ui/KeyboardHandover.h"

#include "shared/ui/KeyFilters.h"

#include "platform/KeyboardOwner.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <utility>

namespace {
QPointer<CKeyboardHandover>& current()
{
    static QPointer<CKeyboardHandover> handover;
    return handover;
}
} // namespace

CKeyboardHandover::CKeyboardHandover(QWidget* pWindow) : QObject(QCoreApplication::instance()), m_pWindow(pWindow)
{
    m_clock.start();
    CKeyFilters::Add(CKeyFilters::KeyboardHandover, this,
                     [this](QObject* watched, QEvent* event) { return eventFilter(watched, event); });
    QTimer::singleShot(kLongestMs, this, [this] {
        if (!m_bActive)
            End();
    });
}

void CKeyboardHandover::Expect(QWidget* pWindow)
{
    if (!pWindow || !QCoreApplication::instance())
        return;
    if (current())
        current()->End();
    pWindow = pWindow->window();
    if (pWindow->isActiveWindow())
        return;
    current() = new CKeyboardHandover(pWindow);
}

bool CKeyboardHandover::Waiting() const
{
    return m_pWindow && m_pWindow->isVisible() && m_clock.elapsed() < kLongestMs &&
           !platform::anotherProgramHasKeyboard();
}

void CKeyboardHandover::End()
{
    CKeyFilters::Remove(this);
    m_held.clear();
    m_pWindow = nullptr;
    deleteLater();
}

void CKeyboardHandover::Hold(const QKeyEvent& event)
{
    m_held.append({int(event.type()), event.key(), event.modifiers(), event.nativeScanCode(),
                   event.nativeVirtualKey(), event.nativeModifiers(), event.text(), event.isAutoRepeat(),
                   ushort(event.count())});
}

void CKeyboardHandover::Replay()
{
    if (!m_pWindow) {
        End();
        return;
    }
    const QList<Key> held = std::exchange(m_held, {});
    CKeyFilters::Remove(this);
    for (const Key& k : held) {
        // Where the window's own keys go now: its control with the keyboard.
        QWidget* target = m_pWindow ? QApplication::focusWidget() : nullptr;
        if (!target || target->window() != m_pWindow)
            target = m_pWindow;
        if (!target)
            break;
        const QKeyEvent typed(QEvent::Type(k.type), k.key, k.modifiers, k.scanCode, k.virtualKey, k.nativeModifiers,
                              k.text, k.autoRepeat, k.count);
        CKeyFilters::HandOn(target, typed);
    }
    End();
}

bool CKeyboardHandover::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (m_pWindow && watched == m_pWindow && type == QEvent::WindowActivate && !m_bActive) {
        m_bActive = true;
        if (m_held.isEmpty()) {
            End();
            return false;
        }
        // After what the window does as it gets the keyboard (a first
        // field's text selected, itself on a queued call), as typed keys
        // would come.
        QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, [this] { Replay(); }); });
        return false;
    }
    const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
    if (!key && type != QEvent::MouseButtonPress)
        return false;
    if (!m_pWindow || (!m_bActive && !Waiting())) {
        End();
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    const bool inWindow = widget->window() == m_pWindow;
    // A click elsewhere, or a menu the operator opened meanwhile: his choice.
    if (type == QEvent::MouseButtonPress || (!inWindow && QApplication::activePopupWidget())) {
        if (!inWindow)
            End();
        return false;
    }
    // Once the window has the keyboard, a key elsewhere means the operator
    // has gone there.
    if (!inWindow && m_bActive) {
        End();
        return false;
    }
    // The window's own keys go to it, behind those held for it.
    if (inWindow && m_held.isEmpty())
        return false;
    // The release of a key pressed before (the key that opened the window)
    // goes where its press went.
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyRelease && !m_pressed.contains(keyEvent->key()))
        return false;
    // Neither a shortcut of the window left nor its control acts on the key;
    // once the window has it, keys typed since come behind those held.
    if (type == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (type == QEvent::KeyPress)
        m_pressed.insert(keyEvent->key());
    Hold(*keyEvent);
    return true;
}
