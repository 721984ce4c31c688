#pragma once
// A named pipe for tests of what the programs do with a name that is no
// file, and a guard for code that might wait on it: the work runs on a
// thread of its own, and should it still run after the deadline, something
// is written into the pipe so that it ends and the test can report it.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

inline bool MakeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

inline bool IsFifo(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Runs work; true when it ended within ms. Otherwise the pipe at fifoPath is
// fed (as a reader waiting on it would be) until the work ends.
inline bool EndsWithin(int ms, const QString& fifoPath, const std::function<void()>& work)
{
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread runner(std::move(task));
    const bool inTime = done.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready;
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        const int fd = ::open(QFile::encodeName(fifoPath).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            (void)!::write(fd, "x\r\n", 3);
            ::close(fd);
        }
    }
    runner.join();
    return inTime;
}

} // namespace testsupport
