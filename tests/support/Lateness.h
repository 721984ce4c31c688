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
    // What the machine may add to a time that so many processes take part in.
    qint64 SlackMs(int processes) const { return processes * m_longest; }
    QString Describe() const { return QStringLiteral("a process ran up to %1 ms late").arg(m_longest.load()); }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_longest{0};
    std::thread m_thread;
};

} // namespace testsupport
