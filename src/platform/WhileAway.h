#pragma once
// The operator may go over to another program while a run of ours goes on.
// A modal window of ours shown then is made active by Qt and the window
// manager: it takes the keyboard from the program he works in, and a key
// meant there (Escape ending an over) reaches our window instead. So while
// he is away, what a run shows waits for him without taking the keyboard.
class QDialog;
class QEvent;
class QWidget;

namespace platform {

// What the operator does at a window (keys, the mouse, drags and drops,
// touch, the window manager's close button), as a modal window blocks it.
bool isInputEvent(const QEvent* pEvent);

// Shows a window that stands for a run under way (its Cancel gives the run
// up) and blocks input to the program's other windows while it is shown.
// Application-modal while the operator is here, and made active once it is on
// the screen if he still is (he may click over to another program while it
// maps); while he is away it shows without being made active and the
// program's other windows are blocked by swallowing their input, so he finds
// it there when he comes back.
void showRunWindow(QWidget* pWindow);

// The same window shown without blocking the program's other windows: the
// run decides itself what input they take while it lasts. Made active once
// it is on the screen, unless the operator is away or has a menu of the
// program open.
void showRunWindowBeside(QWidget* pWindow);

// Runs a dialog that stands for a run as QDialog::exec() does (its result),
// shown as showRunWindow() shows it.
int execRunWindow(QDialog* pDialog);

// Before a box that stands in the operator's way (a run's outcome): while he
// is away, the program asks for his attention through the parent's window
// and returns once one of its windows has the keyboard again (what he
// clicks or types at the program meanwhile is swallowed, as a modal box
// would). At once while he is here, or when no window of ours is shown
// that he could come back to.
void waitForOperator(QWidget* pParent);

} // namespace platform
