#pragma once
// Waits, from a test's own thread, for what another process does: the
// condition is asked every 50 ms until it holds or ms have passed.
#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace testsupport {

inline bool Poll(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace testsupport
