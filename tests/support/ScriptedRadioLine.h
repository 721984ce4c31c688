#pragma once
// A radio on a serial line whose every reply byte comes at a moment the test
// sets, on a clock of the line's own, so that the same frames meet the same
// bytes whatever the machine's load:
//
//   testsupport::ScriptedRadioLine::install([&](const QByteArray& frame) {
//       return testsupport::ScriptedRadioLine::Answer{QByteArray::fromHex("10C4"), 300};
//   });
//   link.Open(QStringLiteral("COM1"), QStringLiteral("38400"), error);   // on the scripted line
//
// The radio hears a frame once its five bytes have crossed the line (eleven
// bits a byte at the speed the link set), and answers the frames in their
// order, as the FT-817 does: a reply's first byte comes its delay after the
// frame was heard, and never before the last byte of the reply ahead of it;
// each byte one character time after the one before.
//
// The line's clock moves only while a read waits for bytes, and then never
// faster than the real one: the link decides by the real clock when a read
// is cut short, and its decision falls before a byte the script holds back
// for longer. Writes, flushes and whatever the link does between two reads
// take none of it: a byte due a character time after another has not come
// when the link looks at the line right after taking the first.
#include "platform/SerialPort.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

namespace testsupport {

class ScriptedRadioLine final : public platform::SerialPort {
public:
    struct Answer {
        QByteArray reply;  // nothing: the frame goes unanswered
        int delayMs = 0;   // from hearing the frame to the reply's first byte
    };
    using Radio = std::function<Answer(const QByteArray& frame)>;

    // What happened on the line, on its clock (microseconds since it opened).
    struct Event {
        enum Kind { Heard, Read, Dropped } kind;
        int64_t atUs;
        QByteArray bytes;       // the frame heard, the bytes read or dropped
        QByteArray reply;       // Heard: the answer
        int64_t replyAtUs = 0;  // Heard: when its first byte comes
    };

    explicit ScriptedRadioLine(Radio radio);

    // Every port the program opens until the returned object goes is a new
    // line answered by radio; the last one made is line().
    class Installed {
    public:
        explicit Installed(Radio radio);
        ~Installed();
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;
        ScriptedRadioLine* line() const { return *m_pLine; }

    private:
        std::shared_ptr<ScriptedRadioLine*> m_pLine = std::make_shared<ScriptedRadioLine*>(nullptr);
    };

    bool open(const QString& portName, QString* error) override;
    bool configure(const platform::SerialLineSettings& settings, QString* error) override;
    bool setTimeouts(const platform::SerialTimeouts& timeouts, QString* error) override;
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    bool write(const uint8_t* data, int count, int* written, QString* error) override;
    bool read(uint8_t* data, int count, int* got, QString* error) override;
    int flushInput() override;
    bool setDtr(bool) override { return m_open; }
    bool setRts(bool) override { return m_open; }

    int64_t nowUs() const { return m_nowUs; }
    const QList<Event>& events() const { return m_events; }
    // The frames heard so far, oldest first.
    QList<QByteArray> frames() const;
    // One line an event: "+301.7 ms heard 00 55 00 00 BB -> 10 C4 at +601.7 ms".
    QString timeline() const;

private:
    struct Pending {
        int64_t dueUs;
        uint8_t byte;
    };
    // Moves the clock to nUntilUs in short steps of real time, calling the
    // wait hook after each as the system port does; FALSE when the read was
    // cut short first.
    bool WaitUntil(int64_t nUntilUs);
    int TakeDue(uint8_t* data, int nMax);

    Radio m_radio;
    bool m_open = false;
    int64_t m_nByteUs = 11000000 / 38400;
    platform::SerialTimeouts m_timeouts;
    int64_t m_nowUs = 0;
    int64_t m_sentUntilUs = 0;  // the last byte written has crossed the line
    // The read under way began at these moments of the real clock and the line's.
    std::chrono::steady_clock::time_point m_realAnchor;
    int64_t m_nAnchorUs = 0;
    QByteArray m_partial;  // bytes of a frame still to come
    std::deque<Pending> m_output;
    QList<Event> m_events;
};

} // namespace testsupport
