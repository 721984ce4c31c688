/*
 * A simulated serial port. write cuts the bytes into five-byte frames, asks the Radio callback for
 * each answer, and queues every reply byte with the moment it falls due on the line's own clock.
 * read hands over the bytes already due; when none are due, it moves that clock on in short
 * real-time steps until a byte falls due, a timeout ends, or the read is cut. Only WaitUntil moves
 * the clock, and read anchors it to the real clock when it starts. Each frame heard, read and drop
 * is logged as an Event for frames() and timeline().
 */
#include "support/ScriptedRadioLine.h"

#include <QStringList>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace testsupport {

namespace {
// The longest step of the line's clock between two looks for a cut and two
// calls of the wait hook (the system port's are 50 ms; finer here, so a cut
// falls soon after the link decides on it).
constexpr int64_t kStepUs = 5000;
// Bytes left over from a write wait in m_partial until a later write completes their frame.
constexpr int kFrameBytes = 5;

QString Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ')).toUpper();
}

QString Ms(int64_t us)
{
    // Microseconds on the line's clock shown as milliseconds with one decimal: 301700 gives
    // "+301.7 ms".
    return QStringLiteral("+%1 ms").arg(double(us) / 1000.0, 0, 'f', 1);
}
} // namespace

ScriptedRadioLine::ScriptedRadioLine(Radio radio) : m_radio(std::move(radio)) {}

ScriptedRadioLine::Installed::Installed(Radio radio)
{
    // The factory holds a copy of the shared pointer, so line() sees every line it makes; the
    // program owns each line, not this object.
    std::shared_ptr<ScriptedRadioLine*> made = m_pLine;
    platform::setSerialPortFactory([radio = std::move(radio), made]() -> std::unique_ptr<platform::SerialPort> {
        // Each port opened is a fresh line with its own clock and queues, and each gets its own
        // copy of radio.
        auto line = std::make_unique<ScriptedRadioLine>(radio);
        *made = line.get();
        return line;
    });
}

ScriptedRadioLine::Installed::~Installed()
{
    // Once this object goes, no factory is left set.
    platform::setSerialPortFactory(nullptr);
}

bool ScriptedRadioLine::open(const QString&, QString*)
{
    m_open = true;
    return true;
}

// At 38400 baud a byte takes 11000000 / 38400 = 286 µs after integer division; a baud of zero or
// less keeps the previous byte time.
bool ScriptedRadioLine::configure(const platform::SerialLineSettings& settings, QString*)
{
    // Eleven bits a byte: start, eight data, two stop.
    if (settings.baud > 0)
        m_nByteUs = 11000000 / settings.baud;
    return true;
}

bool ScriptedRadioLine::setTimeouts(const platform::SerialTimeouts& timeouts, QString*)
{
    m_timeouts = timeouts;
    return true;
}

bool ScriptedRadioLine::write(const uint8_t* data, int count, int* written, QString* error)
{
    *written = 0;
    // The write is refused when the line is closed or when isInterrupted() is true, and *written
    // stays 0.
    if (!m_open || isInterrupted()) {
        if (error)
            *error = QStringLiteral("The line is not open");
        return false;
    }
    *written = count;
    // The bytes cross the line one after another, behind any still crossing.
    int64_t crossedUs = std::max(m_nowUs, m_sentUntilUs);
    // Counting starts at now or at the end of the previous write's last byte, whichever is later,
    // because writes do not move the clock.
    for (int i = 0; i < count; ++i) {
        crossedUs += m_nByteUs;
        m_partial.append(char(data[i]));
        if (m_partial.size() < kFrameBytes)
            continue;
        const QByteArray frame = m_partial.left(kFrameBytes);
        m_partial.remove(0, kFrameBytes);
        const Answer answer = m_radio(frame);
        // Example: a frame crossed at 1430 µs with a delay of 300 ms gives 301430; if the reply
        // ahead ends at 302000, this reply waits for it, and its first byte is due one byte time
        // later, at 302286.
        int64_t dueUs = crossedUs + int64_t(answer.delayMs) * 1000;
        if (!m_output.empty())
            dueUs = std::max(dueUs, m_output.back().dueUs);
        Event heard{Event::Heard, crossedUs, frame, answer.reply, 0};
        for (const char b : answer.reply) {
            dueUs += m_nByteUs;
            // replyAtUs stays 0 for a frame that gets no answer.
            if (heard.replyAtUs == 0)
                heard.replyAtUs = dueUs;
            m_output.push_back({dueUs, uint8_t(b)});
        }
        m_events << heard;
    }
    m_sentUntilUs = crossedUs;
    return true;
}

int ScriptedRadioLine::TakeDue(uint8_t* data, int nMax)
{
    int n = 0;
    // Hands over only the bytes due by the current clock, in order and at most nMax, without
    // moving the clock.
    while (n < nMax && !m_output.empty() && m_output.front().dueUs <= m_nowUs) {
        data[n++] = m_output.front().byte;
        m_output.pop_front();
    }
    return n;
}

bool ScriptedRadioLine::WaitUntil(int64_t nUntilUs)
{
    while (m_nowUs < nUntilUs) {
        // The cut is checked before each step, so a cut read stops without moving the clock
        // further.
        if (isReadCut())
            return false;
        // A wait from 0 to 12 ms moves through 5, 10 and then 12 ms.
        m_nowUs += std::min(nUntilUs - m_nowUs, kStepUs);
        // Never ahead of the real clock; behind it no more than the machine
        // was late to wake this thread.
        std::this_thread::sleep_until(m_realAnchor + std::chrono::microseconds(m_nowUs - m_nAnchorUs));
        // The wait hook runs only when no byte is due yet at the new time.
        if (m_output.empty() || m_output.front().dueUs > m_nowUs)
            waiting();
    }
    return true;
}

bool ScriptedRadioLine::read(uint8_t* data, int count, int* got, QString* error)
{
    *got = 0;
    if (!m_open) {
        if (error)
            *error = QStringLiteral("The line is not open");
        return false;
    }
    // As the system port reads: whatever has come, then a wait bounded by the
    // total time, and once a byte came by the gap between two.
    const int64_t startUs = m_nowUs;
    // WaitUntil sleeps until this anchor plus the line time passed, so the line's clock never runs
    // ahead of the real one during this read.
    m_realAnchor = std::chrono::steady_clock::now();
    m_nAnchorUs = m_nowUs;
    // Both timeout fields are in milliseconds: a multiplier of 10 and a constant of 100 with 5
    // bytes asked give 150000 µs.
    const int64_t totalUs = (int64_t(m_timeouts.readTotalMultiplier) * count + m_timeouts.readTotalConstant) * 1000;
    while (*got < count) {
        const int n = TakeDue(data + *got, count - *got);
        if (n > 0) {
            *got += n;
            continue;
        }
        int64_t untilUs = startUs + totalUs;
        // Once a byte has come, the interval timeout, counted from now, bounds the wait for the
        // next byte, within the total.
        if (*got > 0 && m_timeouts.readInterval > 0)
            untilUs = std::min(untilUs, m_nowUs + int64_t(m_timeouts.readInterval) * 1000);
        if (untilUs <= m_nowUs)
            break;
        // If the next byte falls due within the bound, the read waits just until it and loops to
        // take it; otherwise it waits out the bound and stops.
        const bool comes = !m_output.empty() && m_output.front().dueUs <= untilUs;
        if (!WaitUntil(comes ? m_output.front().dueUs : untilUs) || !comes)
            break;
    }
    // Every read is logged, even one that got nothing, and a timeout still returns true with *got
    // below count.
    m_events << Event{Event::Read, m_nowUs, QByteArray(reinterpret_cast<const char*>(data), *got), {}, 0};
    return true;
}

int ScriptedRadioLine::flushInput()
{
    QByteArray dropped;
    // Only bytes already due are dropped; bytes due later survive the flush and arrive afterwards.
    while (!m_output.empty() && m_output.front().dueUs <= m_nowUs) {
        dropped.append(char(m_output.front().byte));
        m_output.pop_front();
    }
    if (!dropped.isEmpty())
        m_events << Event{Event::Dropped, m_nowUs, dropped, {}, 0};
    return int(dropped.size());
}

QList<QByteArray> ScriptedRadioLine::frames() const
{
    QList<QByteArray> heard;
    for (const Event& e : m_events)
        if (e.kind == Event::Heard)
            heard << e.bytes;
    return heard;
}

QString ScriptedRadioLine::timeline() const
{
    QStringList lines;
    for (const Event& e : m_events) {
        switch (e.kind) {
        case Event::Heard:
            lines << QStringLiteral("%1 heard %2 -> %3").arg(Ms(e.atUs), Hex(e.bytes),
                                                               e.reply.isEmpty() ? QStringLiteral("nothing")
                                                                                 : Hex(e.reply) + QStringLiteral(" at ") +
                                                                                       Ms(e.replyAtUs));
            break;
        case Event::Read:
            lines << QStringLiteral("%1 read %2").arg(Ms(e.atUs), e.bytes.isEmpty() ? QStringLiteral("nothing")
                                                                                     : Hex(e.bytes));
            break;
        case Event::Dropped:
            lines << QStringLiteral("%1 dropped %2").arg(Ms(e.atUs), Hex(e.bytes));
            break;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace testsupport
