#pragma once
#include <QStringList>

class QWidget;

namespace testsupport {

// Texts of the labels under root (root included) that would show a mnemonic
// '&' as it stands: a label draws "&Find:" as "Find:" with F underlined only
// when it has a buddy to give the focus to.
QStringList literalMnemonics(const QWidget* root);

// Letters that two controls of the window underline, among those shown now
// (a property sheet's page that is not the current one is not shown),
// enabled or not (Apply comes on after a change): its buttons, group boxes,
// labels with a buddy and tabs. Alt and such a letter
// only moves the keyboard between the two, and the control the operator read
// it on is reached every other time, or not at all. One line per letter:
// "T: &Text... (QPushButton), &Tx text: (QLabel)".
QStringList mnemonicClashes(const QWidget* window);

// Titles of the window's own menu bars that Alt and a letter cannot open:
// a title with no underlined letter ("File", where the desktop's keys open
// "&File"). One line per title: "File (QMenuBar): no letter".
QStringList menuTitlesWithoutLetter(const QWidget* window);

// What the operator's keys meet in the window as it shows now: letters two
// of its controls underline (mnemonicClashes) and menu titles without a
// letter (menuTitlesWithoutLetter).
QStringList accessKeyProblems(const QWidget* window);

// The same for every page of the window's tab controls (a property
// sheet's pages), each made the current one in turn, and for the window
// as it is; the page each control showed is shown again after. One line
// per problem, with the page's title: "CW: Alt+A: ...".
QStringList accessKeyProblemsOfEveryPage(QWidget* window);

// From now on every window any test shows is looked at, and again each
// time a page of it comes up (a property sheet's, a tab's): a label showing
// its '&', two controls underlining one letter or a menu title without one
// fails the test that showed it. The platform's own choosers (file, colour,
// font) are not ours and are left alone.
void installMnemonicGuard();

} // namespace testsupport
