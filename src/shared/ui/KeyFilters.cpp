/*
 * One filter of the whole application asks a list of filters, sorted by stage, in turn, and the
 * first that returns true stops the event. Add and Remove edit the list. HandOn delivers a key to
 * a widget as the window system would, keeping it on a stack meanwhile so that FromKeyboard counts
 * it as typed.
 */
#include "shared/ui/KeyFilters.h"

#include "shared/MenuBarKeyboard.h"
#include "shared/ui/AltLetterKeys.h"
#include "shared/ui/FocusReturn.h"
#include "shared/ui/HelpKey.h"
#include "shared/ui/KeysInSight.h"

#include "platform/ClosedWindowKeys.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QEvent>
#include <QKeyCombination>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

QPointer<CKeyFilters>& chain()
{
    static QPointer<CKeyFilters> installed;
    return installed;
}

// The keys being handed on, innermost last.
QList<const QEvent*>& handedOn()
{
    static QList<const QEvent*> events;
    return events;
}

void Send(QWidget* pTarget, QEvent* event)
{
    handedOn().append(event);
    QCoreApplication::sendEvent(pTarget, event);
    handedOn().removeLast();
}

// What the window system does with a key typed into the window before its
// control sees it: a shortcut of the window takes it, unless the control
// claims it. A floating bar's keys are its main window's too.
bool RunShortcut(QWidget* pTarget, const QKeySequence& keys)
{
    // Only shortcuts and actions that are children of these windows are searched, the window's own
    // first; the first enabled match runs.
    QList<QWidget*> windows{pTarget->window()};
    if (auto* dock = qobject_cast<QDockWidget*>(pTarget->window()); dock && dock->isFloating() && dock->parentWidget())
        windows << dock->parentWidget()->window();
    // Window and application contexts match anywhere; a widget shortcut matches only the target,
    // and WidgetWithChildren also the target's descendants.
    const auto inContext = [pTarget](Qt::ShortcutContext context, const QObject* pOwner) {
        if (context == Qt::WindowShortcut || context == Qt::ApplicationShortcut)
            return true;
        const auto* owner = qobject_cast<const QWidget*>(pOwner);
        return owner && (owner == pTarget || (context == Qt::WidgetWithChildrenShortcut && owner->isAncestorOf(pTarget)));
    };
    for (QWidget* window : windows) {
        for (QShortcut* shortcut : window->findChildren<QShortcut*>()) {
            if (shortcut->isEnabled() && shortcut->keys().contains(keys) &&
                inContext(shortcut->context(), shortcut->parent())) {
                emit shortcut->activated();
                return true;
            }
        }
        for (QAction* action : window->findChildren<QAction*>()) {
            if (action->isEnabled() && action->shortcuts().contains(keys) &&
                inContext(action->shortcutContext(), action->parent())) {
                action->trigger();
                return true;
            }
        }
    }
    return false;
}

} // namespace

CKeyFilters::CKeyFilters() : QObject(QCoreApplication::instance()) {}

CKeyFilters* CKeyFilters::Chain()
{
    if (!chain() && QCoreApplication::instance()) {
        chain() = new CKeyFilters;
        QCoreApplication::instance()->installEventFilter(chain());
    }
    return chain();
}

void CKeyFilters::Install(std::function<void()> help)
{
    if (!Chain())
        return;
    platform::takeKeysOfClosedWindows();
    CMenuBarKeyboard::InstallMenuLetters();
    CKeysInSight::Install();
    if (help)
        CHelpKey::Install(std::move(help));
    CAltLetterKeys::Install();
    CFocusReturn::Install();
}

void CKeyFilters::Add(Stage stage, QObject* pOwner, Filter filter)
{
    CKeyFilters* keys = Chain();
    if (!keys || !pOwner || !filter)
        return;
    QList<Entry>& entries = keys->m_entries;
    // Entries of owners already destroyed are swept out here and in Remove, not when the owner
    // dies.
    entries.removeIf([](const Entry& e) { return !e.owner; });
    // Inserted before the first entry of a later stage, so it comes after all of its own: HelpKey
    // added to [MenuLetters, WindowKeys, FocusReturn] lands between WindowKeys and FocusReturn.
    const auto after = std::find_if(entries.begin(), entries.end(), [stage](const Entry& e) { return e.stage > stage; });
    entries.insert(after, Entry{stage, pOwner, std::move(filter)});
}

void CKeyFilters::Remove(const QObject* pOwner)
{
    if (CKeyFilters* keys = chain())
        keys->m_entries.removeIf([pOwner](const Entry& e) { return !e.owner || e.owner == pOwner; });
}

void CKeyFilters::ComeFirst()
{
    // Installing a filter again moves it to the front.
    if (CKeyFilters* keys = chain())
        QCoreApplication::instance()->installEventFilter(keys);
}

void CKeyFilters::HandOn(QWidget* pTarget, const QKeyEvent& key)
{
    QPointer<QWidget> target(pTarget);
    if (!target)
        return;
    // Only a press looks for a shortcut; a release goes straight to the target.
    if (key.type() == QEvent::KeyPress) {
        // An ignored ShortcutOverride comes first, as the window system sends one; a control that
        // accepts it claims the key for itself.
        QKeyEvent claim(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.nativeScanCode(),
                        key.nativeVirtualKey(), key.nativeModifiers(), key.text(), key.isAutoRepeat(),
                        ushort(key.count()));
        claim.ignore();
        Send(target, &claim);
        // Handling the claim may have destroyed the target.
        if (!target)
            return;
        if (!claim.isAccepted() && RunShortcut(target, QKeySequence(QKeyCombination(key.modifiers(), Qt::Key(key.key())))))
            return;
    }
    QKeyEvent typed(key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                    key.nativeModifiers(), key.text(), key.isAutoRepeat(), ushort(key.count()));
    if (target)
        Send(target, &typed);
}

bool CKeyFilters::FromKeyboard(const QEvent* event)
{
    // Matched by address, so an event counts only while HandOn is sending that very object.
    return event->spontaneous() || handedOn().contains(event);
}

bool CKeyFilters::eventFilter(QObject* watched, QEvent* event)
{
    // A copy: a filter may come or go while an event is asked about.
    const QList<Entry> entries = m_entries;
    // An entry whose owner is gone is skipped; when no filter takes the event, Qt delivers it as
    // usual.
    for (const Entry& e : entries)
        if (e.owner && e.filter(watched, event))
            return true;
    return false;
}
