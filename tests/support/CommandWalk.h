#pragma once
#include <QString>
#include <functional>

class QAction;
class QWidget;

namespace testsupport {

// Triggers a menu command and hands inspect each window it opens: a modal
// one as it comes up, then cancelled; one that stays open, then closed.
// Fails the test when the command keeps opening dialogs.
void lookAtWhatACommandOpens(QAction* action, const QString& command, QWidget* mainWindow,
                             const std::function<void(QWidget*, const QString&)>& inspect);

} // namespace testsupport
