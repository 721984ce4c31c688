#pragma once
#include <QString>

#include <functional>

namespace platform {

// What a process killed while it held a lock file (QLockFile's) leaves
// behind: the lock itself, and the locks it takes while it removes a stale
// one ("<lock>.rmlock", "<lock>.rmlock.rmlock" ...), which nothing looks at
// again once the lock they guarded is gone.
class StaleLockFiles {
public:
    // Takes over and removes each of them whose holder has gone; one that a
    // live process holds is left to it. whileHeld runs with the lock held
    // here (taken over or free), not when a live process holds it. True when
    // the lock was free or taken over.
    static bool clear(const QString& lockPath, const std::function<void()>& whileHeld = {});

    // A lock file that holds no owner (its process was killed between making
    // it and writing its name in it) is stale once this old; younger, its
    // maker may be about to write.
    static constexpr int kNamelessStaleMs = 1000;
};

} // namespace platform
