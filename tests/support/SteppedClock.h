#pragma once
// The computer's clock as a program started under libfaketime sees it,
// stepped while the program runs, as a clock is when the computer sets it
// from a time server: the time of day jumps, the steady clock
// (CLOCK_MONOTONIC, which every timer and wait counts on) runs on
// untouched. Only the programs given its environment see the step.
//
//   SteppedClock clock;
//   if (const QString why = SteppedClock::Unsupported(); !why.isEmpty())
//       GTEST_SKIP() << why.toStdString();
//   ASSERT_TRUE(clock.IsReady()) << clock.ErrorText().toStdString();
//   environment.insert(clock.Environment());     // before the program starts
//   ASSERT_TRUE(clock.Step(QStringLiteral("-1h")));
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <ostream>

namespace testsupport {

// A step of the wall clock a program is run through.
struct ClockStep {
    const char* name;
    const char* offset;  // libfaketime's words, from the real time
};

inline constexpr ClockStep kClockSteps[] = {
    {"BackAnHour", "-1h"},
    {"OnADay", "+1d"},
};

inline void PrintTo(const ClockStep& step, std::ostream* os)
{
    *os << step.name;
}

class SteppedClock {
public:
    // At the real time.
    SteppedClock();

    // Why programs started by this test process cannot run on such a clock
    // (libfaketime hangs at their start beside a sanitizer's runtime), or "".
    static QString Unsupported();

    // The library found and the clock's file written; the reason otherwise.
    bool IsReady() const { return m_strError.isEmpty(); }
    QString ErrorText() const { return m_strError; }

    // The variables a program is started with to run on this clock.
    QMap<QString, QString> Environment() const;

    // The time of day set to the real time plus the offset, in libfaketime's
    // words ("-1h", "+1d", "+0"): not added to the last step. The file is
    // replaced whole, so a program never reads half of it.
    bool Step(const QString& offset);
    // The offset of the last step, in seconds.
    qint64 OffsetSeconds() const { return m_nOffset; }
    // The time of day the programs on this clock read now, as seconds since
    // 1970.
    qint64 ProgramSeconds() const;

private:
    QString Path() const;

    QTemporaryDir m_dir;
    QString m_strLibrary;
    QString m_strError;
    qint64 m_nOffset = 0;
};

} // namespace testsupport
