#pragma once
// The display a program shows on can go while it runs: its X server ends (a
// logout, a remote display dropped). Qt's window-system support then ends
// the process itself, by exit() from inside the event loop, so main never
// goes on: what the program holds would be left to the destruction of
// static objects, in an order nobody chose (Qt's own statics go first, and a
// database, a thread or a file of the program's then ends on what is gone).
#include <functional>

namespace platform {

// From now on, when the process is ended so (exit() on the user-interface
// thread while the application object still lives), handler runs first, on
// that thread, before any static object is destroyed, and closes what the
// program holds: its files, its database, its ports, its threads. Nobody is
// there to answer a box (each is answered as when the program is ended by a
// signal). The windows stay as they are until the process ends: the handler
// must not touch one (close, hide, delete it, change its title or cursor)
// nor run the event loop, since both speak to the window system, whose
// library then ends the process again under the handler or faults. The
// settings are written after it. Called on the user-interface thread; a
// second call replaces the handler.
void onDisplayGone(std::function<void()> handler);

// The program ends without its display: nothing may wait for events now.
bool displayGone();

// From the handler, while the program is not whole yet (its start-up): the
// settings are written and the process ends at once, nothing more destroyed,
// with the status the window system's end gives, as a signal would end it.
[[noreturn]] void endAtOnce();

} // namespace platform
