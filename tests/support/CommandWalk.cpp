/*
 * Triggers a command and hands each window it opens to the caller's inspect. A 30 ms timer catches
 * modal dialogs while the command's own event loop runs, and inspects and rejects each one. After
 * trigger returns, every newly visible top-level window other than the main one is inspected and
 * closed.
 */
#include "support/CommandWalk.h"
#include "support/ScriptedPrompter.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace testsupport {

void lookAtWhatACommandOpens(QAction* action, const QString& command, QWidget* mainWindow,
                             const std::function<void(QWidget*, const QString&)>& inspect)
{
    // Windows already visible are recorded, so only those the command opened are handled
    // afterwards.
    QSet<QWidget*> before;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            before << w;
    int cancelled = 0;
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // The count stops at 21, one past the limit the check below allows.
        if (!modal || cancelled > 20)
            return;
        ++cancelled;
        // One look at a time: the watchdog waits for it.
        watchdog.stop();
        inspect(modal, command);
        watchdog.start(30);
        // Straight out, past any question a dialog asks on Cancel.
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->QDialog::done(QDialog::Rejected);
        else
            modal->close();
    });
    watchdog.start(30);
    action->trigger();
    QApplication::processEvents();
    watchdog.stop();
    EXPECT_LE(cancelled, 20) << command.toStdString() << " keeps opening dialogs";
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !before.contains(w) && w != mainWindow) {
            inspect(w, command);
            w->close();
        }
    }
    QApplication::processEvents();
    // The prompter's record is cleared so that what this command asked is not counted with the
    // next.
    prompter().clear();
}

} // namespace testsupport
