#pragma once
// The system asking the program to end (SIGTERM, SIGINT, SIGHUP: a logout, a
// kill, Ctrl-C in its terminal), turned into a call on the thread of a Qt
// object, so the program can end in order rather than wherever the signal
// found it.
#include <functional>

class QObject;

namespace platform {

// From now on each of the three signals calls handler (the signal's number)
// on the thread of context, between two events. A handler that returns
// FALSE leaves the signal its default action (the program ends at once), and
// so does every signal after the first.
void setTerminationHandler(QObject* context, std::function<bool(int nSignal)> handler);

} // namespace platform
