#pragma once
// Whether another program has the keyboard: the operator went over to it.
// A window this program shows or activates then must not take the keyboard
// from it. Asked of the X server, which knows at once; the program's own idea
// of being active follows a moment later.
namespace platform {

// TRUE when a window of another program has the keyboard; FALSE when one of
// this program's windows has it, and while nobody has it (a window closing).
bool anotherProgramHasKeyboard();

} // namespace platform
