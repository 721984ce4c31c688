#pragma once
// How late a process got to run on this machine while the object lived: the
// longest a 10 ms sleep of a thread of the test's own overslept. A busy
// machine delays every timer and every process about as much, whatever the
// program under test does; a time measured between two processes' doings
// may be longer by that for each process that takes part, and no more.
//
//   const testsupport::Lateness late;
//   ... what is timed ...
//   EXPECT_LT(interval, 320 + late.SlackMs(2)) << late.Describe();
//
// A waking thread is let in quickly even on a loaded machine, so that figure
// misses how long a process with work to do waits for a core. For the
// processes named with Watch, the kernel's own count of that wait (their
// main thread's run delay in /proc/<pid>/schedstat) is added as it is.
#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace testsupport {

class Lateness {
public:
    Lateness()
        : m_thread([this] {
              while (!m_stop) {
                  const auto start = std::chrono::steady_clock::now();
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
                  const qint64 over = std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - start)
                                          .count() - 10;
                  m_longest = std::max<qint64>(m_longest, over);
              }
          })
    {
    }
    ~Lateness()
    {
        m_stop = true;
        m_thread.join();
    }
    Lateness(const Lateness&) = delete;
    Lateness& operator=(const Lateness&) = delete;

    qint64 LongestMs() const { return m_longest; }
    // A process whose main thread's waiting for a core counts from now on.
    void Watch(qint64 pid)
    {
        if (pid > 0)
            m_watched.append({pid, RunDelayNs(pid)});
    }
    // What the machine may add to a time that so many processes take part
    // in, and the watched processes waited for a core.
    qint64 SlackMs(int processes) const { return processes * m_longest + WaitedMs(); }
    QString Describe() const
    {
        QString text = QStringLiteral("a process ran up to %1 ms late").arg(m_longest.load());
        if (!m_watched.isEmpty())
            text += QStringLiteral("; the watched processes waited %1 ms for a core").arg(WaitedMs());
        return text;
    }

private:
    // Nanoseconds the process's main thread has waited to run; -1 unknown.
    static qint64 RunDelayNs(qint64 pid)
    {
        QFile f(QStringLiteral("/proc/%1/schedstat").arg(pid));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QList<QByteArray> fields = f.readAll().simplified().split(' ');
        return fields.size() >= 2 ? fields[1].toLongLong() : -1;
    }
    qint64 WaitedMs() const
    {
        qint64 ns = 0;
        for (const auto& [pid, start] : m_watched) {
            const qint64 now = RunDelayNs(pid);
            if (start >= 0 && now >= start)
                ns += now - start;
        }
        return ns / 1000000;
    }

    QList<QPair<qint64, qint64>> m_watched;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_longest{0};
    std::thread m_thread;
};

} // namespace testsupport
