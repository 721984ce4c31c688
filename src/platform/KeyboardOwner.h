#pragma once
// Whether another program has the keyboard: the operator went over to it.
// A window this program shows or activates then must not take the keyboard
// from it. Asked of the X server, which knows at once; the program's own idea
// of being active follows a moment later.
class QWidget;

namespace platform {

// TRUE when a window of another program has the keyboard; FALSE when one of
// this program's windows has it, and while nobody has it (a window closing).
bool anotherProgramHasKeyboard();

// Raises and activates the window unless another program has the keyboard,
// the request sent the moment the X server last said where the keys are: a
// program held up between the question and the request would take the
// keyboard back from the program the operator went over to meanwhile. FALSE
// when another program has the keyboard.
bool activateUnlessAway(QWidget* pWindow);

} // namespace platform
