#pragma once
// Keys and clicks that come while the program runs its events without input
// (as it does while it waits for the radio) are held back in the window
// system's queue. On X11 that queue hands them on only once another event
// comes from the X server: a key pressed during a wait went to the program
// only when the mouse next moved, however long the program idled meanwhile.

namespace platform {

// After events were run without input: makes sure input held back meanwhile
// is handed on as soon as the program runs its events with input again.
// Does nothing where no input waits for a further event.
void releaseHeldInput();

} // namespace platform
