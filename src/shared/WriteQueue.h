#pragma once
// Files written on a thread of their own, one after another in the order
// they were handed over: a save the window asks for does not hold the
// window while the disk works, however much the file holds.
#include <functional>

class CWriteQueue {
public:
    using Job = std::function<void()>;
    // Runs job on the writer thread once every job handed over before it
    // has run. A job tells the window's thread its outcome by a queued call
    // to the application object.
    static void Post(Job job);
    // Waits until every job handed over so far has run and, on the window's
    // thread, what they told it has been taken in: the closing program's
    // saves are all in their files, or kept, before it says what is lost.
    static void Wait();
};
