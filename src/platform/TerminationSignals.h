#pragma once
// A program asked to end by the system (kill, Ctrl+C in its terminal, its
// terminal gone) gets to end as its operator ends it: the signal is handed
// to the user-interface thread, where the program does its own closing.
#include <functional>

class QObject;

namespace platform {

// From now on SIGTERM, SIGINT and SIGHUP call handler (with the signal's
// number) on the thread of context's event loop, once per signal received,
// instead of ending the process at once. Handled for as long as context
// lives; installed once per process (a second call replaces the handler).
void onTerminationSignal(QObject* context, std::function<void(int)> handler);

// Ends the process as the signal would have with no handler set (a second
// signal while the program already ends, or nothing left to end in order).
[[noreturn]] void endBySignal(int nSignal);

} // namespace platform
