#pragma once
#include <QStringList>

class QWidget;

namespace testsupport {

// Texts of the labels under root (root included) that would show a mnemonic
// '&' as it stands: a label draws "&Find:" as "Find:" with F underlined only
// when it has a buddy to give the focus to.
QStringList literalMnemonics(const QWidget* root);

// Letters that two controls of the window underline, among those shown now
// (a property sheet's page that is not the current one is not shown): its
// buttons, group boxes, labels with a buddy and tabs. Alt and such a letter
// only moves the keyboard between the two, and the control the operator read
// it on is reached every other time, or not at all. One line per letter:
// "T: &Text... (QPushButton), &Tx text: (QLabel)".
QStringList mnemonicClashes(const QWidget* window);

// From now on every window any test shows is looked at; a label showing its
// '&' fails the test that showed it.
void installMnemonicGuard();

} // namespace testsupport
