/*
 * Runs a given action when F1 with no modifier is pressed in any widget, through one filter in the
 * HelpKey stage of the key chain. A later Install replaces the earlier filter and its action.
 */
#include "shared/ui/HelpKey.h"

#include "shared/ui/KeyFilters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {
QPointer<CHelpKey>& installed()
{
    static QPointer<CHelpKey> key;
    return key;
}
} // namespace

CHelpKey::CHelpKey(std::function<void()> run) : QObject(QCoreApplication::instance()), m_run(std::move(run)) {}

void CHelpKey::Install(std::function<void()> run)
{
    // The old filter's chain entry goes with it, since the chain skips entries whose owner is
    // gone. With no action, F1 is left to the controls.
    delete installed().data();
    if (!run || !QCoreApplication::instance())
        return;
    CHelpKey* key = new CHelpKey(std::move(run));
    installed() = key;
    CKeyFilters::Add(CKeyFilters::HelpKey, key,
                     [key](QObject* watched, QEvent* event) { return key->eventFilter(watched, event); });
}

bool CHelpKey::IsInstalled()
{
    return !installed().isNull();
}

bool CHelpKey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Held down, the key would open the guide again and again.
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            if (!key->isAutoRepeat() && m_run) {
                const auto run = m_run;  // the guide's message box may end this filter
                run();
            }
            // Taken even when it repeats, so a held F1 reaches no control either.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
