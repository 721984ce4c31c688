/*
 * Runs posted jobs in order on one detached thread that Post starts on first use. The thread takes
 * jobs from a shared deque under one mutex. Wait blocks until the deque is empty and no job is
 * running, and then, on the application thread, delivers the queued calls the jobs posted.
 */
#include "shared/WriteQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace {
struct Queue {
    std::mutex mutex;
    std::condition_variable more;
    std::condition_variable idle;
    std::deque<CWriteQueue::Job> jobs;
    // True while a job runs outside the lock, so Wait cannot return between a job's removal from
    // the deque and its end.
    bool running = false;
    bool started = false;
};

// Never destroyed: the thread may still wait for work while the program's
// statics go, and a closing program has waited for its saves already.
Queue& queue()
{
    static Queue* q = new Queue;
    return *q;
}

void run()
{
    Queue& q = queue();
    std::unique_lock lock(q.mutex);
    for (;;) {
        q.more.wait(lock, [&] { return !q.jobs.empty(); });
        CWriteQueue::Job job = std::move(q.jobs.front());
        q.jobs.pop_front();
        q.running = true;
        lock.unlock();
        job();
        // The job's captured data is destroyed before the lock is taken again and running is
        // cleared, so Wait returns only after it is gone.
        job = nullptr;
        lock.lock();
        q.running = false;
        if (q.jobs.empty())
            q.idle.notify_all();
    }
}
} // namespace

void CWriteQueue::Post(Job job)
{
    Queue& q = queue();
    const std::lock_guard lock(q.mutex);
    if (!q.started) {
        // Set under the lock, so first Posts made at the same moment still start only one thread.
        q.started = true;
        std::thread(run).detach();
    }
    q.jobs.push_back(std::move(job));
    q.more.notify_one();
}

void CWriteQueue::Wait()
{
    Queue& q = queue();
    {
        std::unique_lock lock(q.mutex);
        q.idle.wait(lock, [&] { return q.jobs.empty() && !q.running; });
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::sendPostedEvents(app, QEvent::MetaCall);
}
