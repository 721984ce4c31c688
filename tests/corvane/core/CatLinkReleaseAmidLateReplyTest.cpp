// A PTT-off asked for while a read waits for a radio that answers it late:
// the read is cut short and the PTT-off goes next; the radio, which answers
// its frames in turn, sends the late reply first, then the PTT-off's
// acknowledgement and the status that confirms it, each byte a character
// time after the one before. The late reply costs the release nothing: the
// radio, back in receive, is confirmed so at the first try, and no read of
// the run takes a byte of another frame's reply for its own.
//
// On a scripted line, so that the bytes meet the same reads every time: the
// link looks at the line right after taking a byte, before the next has
// crossed it.
#include "CatLinkTestSupport.h"

#include "support/ScriptedRadioLine.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

using namespace cattest;
using testsupport::ScriptedRadioLine;

namespace {

const QByteArray kPttOff = hex("00 00 00 00 88");
const QByteArray kTxStatus = hex("00 00 00 00 F7");

QByteArray Pair(uint8_t first, uint8_t second)
{
    return QByteArray(1, char(first)) + char(second);
}

// The FT-817 as far as these cases need it: the frames of the run's kind
// (every read, with allReadsLate) answered lateMs late, everything else
// after the turnaround.
struct Ft817 {
    bool keyed = false;
    uint8_t lateOpcode = 0;
    bool allReadsLate = false;
    int lateMs = 0;
    int turnaroundMs = 0;
    bool dropNext = false;  // the next frame of the run's kind goes unanswered
    bool pairsLikeAcknowledgements = false;  // pairs whose first byte is 00

    ScriptedRadioLine::Answer Answer(const QByteArray& frame)
    {
        const uint8_t op = uint8_t(frame[4]);
        const bool read = op == 0x03 || op == 0xE7 || op == 0xF7 || op == 0xBB || op == 0xBD;
        const int delay = op == lateOpcode || (allReadsLate && read) ? lateMs : turnaroundMs;
        if (op == lateOpcode && std::exchange(dropNext, false))
            return {};
        switch (op) {
        case 0x08:
        case 0x88: {
            const bool on = op == 0x08;
            const bool already = keyed == on;
            keyed = on;
            return {QByteArray(1, already ? '\xF0' : '\x00'), delay};
        }
        case 0xF7:
            // Bit 7 clear while keyed, the power meter below.
            return {QByteArray(1, keyed ? '\x0C' : '\xFF'), delay};
        case 0xE7:
            return {hex("05"), delay};
        case 0x03:
            return {hex("01 40 70 00 0A"), delay};
        case 0xBB:
            // Each pair its own bytes, an acknowledgement's only where asked.
            return {Pair(pairsLikeAcknowledgements ? 0x00 : uint8_t(0x10 + frame[1]), uint8_t(0xC4 - frame[1])),
                    delay};
        default:
            return {hex("00"), delay};
        }
    }
};

// One step of a run of this program's, of the kind whose replies come late.
struct HeldRead {
    const char* name;
    uint8_t opcode;
    // The step at the given address; FALSE when the link reported a
    // failure. The bytes it took land in got.
    std::function<bool(CCatLink&, uint8_t, QByteArray& got)> step;
};

const HeldRead kEepromPair{"EEPROM pair", 0xBB, [](CCatLink& link, uint8_t at, QByteArray& got) {
                               uint8_t first = 0, second = 0;
                               const bool ok = link.ReadEeprom(0x01, at, first, second);
                               got = Pair(first, second);
                               return ok;
                           }};
const HeldRead kFrequency{"frequency and mode", 0x03, [](CCatLink& link, uint8_t, QByteArray& got) {
                              uint32_t frequency = 0;
                              uint8_t mode = 0;
                              const bool ok = link.ReadFrequencyAndMode(frequency, mode);
                              got = QByteArray(reinterpret_cast<const char*>(&frequency), 4) + char(mode);
                              return ok;
                          }};
const HeldRead kTransmitter{"TX status", 0xF7, [](CCatLink& link, uint8_t, QByteArray& got) {
                                uint8_t status = 0;
                                const bool ok = link.ReadTxStatus(status);
                                got = QByteArray(1, char(status));
                                return ok;
                            }};
const HeldRead kWrite{"EEPROM write", 0xBC, [](CCatLink& link, uint8_t at, QByteArray& got) {
                          got.clear();
                          return link.WriteEepromWord(0x0100 | at, 0x11, 0x22);
                      }};

struct ReleaseCase {
    const char* name;
    const HeldRead* read;
    int baud = 38400;
    int lateMs = 300;
    int turnaroundMs = 0;
    bool allReadsLate = false;  // the release's own status reads too
    int askedAfterMs = 0;       // into the read's wait, on the line's clock
    bool own = false;           // the Transmit window's PTT-off (else the other program's)
    bool dropped = false;       // the radio never answers the read cut short
    bool readsTimeOut = false;  // later than the link waits for a reply: the run's reads fail
    bool pairsLikeAcknowledgements = false;
};

void PrintTo(const ReleaseCase& c, std::ostream* os)
{
    *os << c.name;
}

class CatLinkReleaseAmidLateReply : public ::testing::TestWithParam<ReleaseCase> {
protected:
    void TearDown() override { CRadioApp::SetIoLogSink(nullptr); }

    platform::FakeSleeper sleeper;
    RecordingLog log;
};

} // namespace

TEST_P(CatLinkReleaseAmidLateReply, TheReleaseIsConfirmedAtTheFirstTryAndNoReadTakesAnotherFramesBytes)
{
    const ReleaseCase& c = GetParam();
    platform::Sleeper::setInstance(&sleeper);
    Ft817 radio;
    radio.turnaroundMs = c.turnaroundMs;
    const ScriptedRadioLine::Installed installed([&radio](const QByteArray& frame) { return radio.Answer(frame); });
    CCatLink link;
    QString error;
    ASSERT_TRUE(link.Open(QStringLiteral("COM1"), QString::number(c.baud), error)) << error.toStdString();
    ScriptedRadioLine& line = *installed.line();
    CRadioApp::SetIoLogSink(&log);
    ASSERT_TRUE(link.SetPtt(true));
    ASSERT_TRUE(radio.keyed);

    // The PTT-off, asked for once the read to hold back has gone out: into
    // this program's own queue (the Transmit window), or waiting for the
    // hook that serves the other program.
    std::optional<bool> confirmed;
    bool wanted = false;
    qsizetype held = -1;  // the frame of the read cut short
    link.SetUrgentWaiting([&] { return wanted; });
    link.SetUrgentHook([&] {
        if (std::exchange(wanted, false))
            confirmed = link.ReturnToReceive();
    });
    bool armed = false;
    link.SetWaitHook([&] {
        const QList<QByteArray> frames = line.frames();
        if (!armed || held >= 0 || uint8_t(frames.last()[4]) != c.read->opcode ||
            line.nowUs() - line.events().last().atUs < int64_t(c.askedAfterMs) * 1000)
            return;
        held = frames.size() - 1;
        if (c.own)
            link.QueueUrgent([&] { confirmed = link.ReturnToReceive(); });
        else
            wanted = true;
    });

    // A run whose steps the radio answers late, before and after the one
    // the PTT-off comes during.
    QStringList taken;
    const auto runStep = [&](uint8_t at) {
        const qsizetype from = line.frames().size();
        QByteArray got;
        const bool ok = c.read->step(link, at, got);
        // What the radio answered to the last frame of the step's kind.
        QByteArray truth;
        qsizetype heard = 0;
        for (const ScriptedRadioLine::Event& e : line.events())
            if (e.kind == ScriptedRadioLine::Event::Heard && heard++ >= from && uint8_t(e.bytes[4]) == c.read->opcode)
                truth = e.reply;
        // A write whose acknowledgement was cut short is not sent again.
        if (c.read->opcode == 0xBC)
            return;
        if (!ok) {
            if (!c.readsTimeOut)
                taken << QStringLiteral("step %1 failed").arg(at);
        } else if (got != truth) {
            taken << QStringLiteral("step %1 took %2, the radio answered %3")
                         .arg(at)
                         .arg(QString::fromLatin1(got.toHex(' ')), QString::fromLatin1(truth.toHex(' ')));
        }
    };
    radio.lateOpcode = c.read->opcode;
    radio.allReadsLate = c.allReadsLate;
    radio.pairsLikeAcknowledgements = c.pairsLikeAcknowledgements;
    radio.lateMs = c.lateMs;
    runStep(0x10);
    radio.dropNext = c.dropped;
    armed = true;
    runStep(0x12);
    runStep(0x14);
    const QString story = QStringLiteral("%1\n-- the link's log:\n%2").arg(line.timeline(), log.texts().join(QLatin1Char('\n')));

    ASSERT_GE(held, 0) << "no read was held back\n" << story.toStdString();
    const QList<QByteArray> frames = line.frames();
    ASSERT_TRUE(confirmed.has_value()) << "no PTT-off\n" << story.toStdString();
    EXPECT_FALSE(radio.keyed);
    EXPECT_TRUE(*confirmed) << "answered as not back in receive\n" << story.toStdString();
    EXPECT_FALSE(link.IsKnownTransmitting()) << story.toStdString();
    // Next after the read cut short, and confirmed at the first try.
    EXPECT_EQ(frames.mid(held + 1, 2), (QList<QByteArray>{kPttOff, kTxStatus})) << story.toStdString();
    EXPECT_EQ(frames.count(kPttOff), 1) << story.toStdString();
    // Every step of the run took its own reply.
    EXPECT_TRUE(taken.isEmpty()) << taken.join(QLatin1Char('\n')).toStdString() << "\n" << story.toStdString();
}

// Reads 300-420 ms late at the radio's line speeds, the PTT-off from the
// other program or the Transmit window, asked for as the read begins or late
// in its wait; the runs' other kinds of read and write; the release's own
// status reads late too; a late pair whose first byte reads as an
// acknowledgement; a late reply that comes only after the PTT-off's
// acknowledgement was given up, and one that never comes. Taken a byte at a
// time, all but two leave the release unconfirmed or a read with another
// frame's bytes; a TX status late as the release's own reads are, and a
// reply that never comes, are the paths the count of owed bytes must not
// spoil.
const ReleaseCase kCases[] = {
    {.name = "PairLate300", .read = &kEepromPair},
    {.name = "PairLate420", .read = &kEepromPair, .lateMs = 420},
    {.name = "PairLate300TransmitWindow", .read = &kEepromPair, .own = true},
    {.name = "PairLate420At4800Turnaround5", .read = &kEepromPair, .baud = 4800, .lateMs = 420, .turnaroundMs = 5},
    {.name = "PairLate350At9600TransmitWindow", .read = &kEepromPair, .baud = 9600, .lateMs = 350, .turnaroundMs = 2,
     .own = true},
    {.name = "PairLate420AskedLate", .read = &kEepromPair, .lateMs = 420, .askedAfterMs = 400},
    {.name = "PairLate300EveryReadLate", .read = &kEepromPair, .allReadsLate = true},
    {.name = "PairLate300FirstByteLikeAnAcknowledgement", .read = &kEepromPair, .pairsLikeAcknowledgements = true},
    {.name = "FrequencyLate300", .read = &kFrequency},
    {.name = "TxStatusLate300", .read = &kTransmitter},
    {.name = "WriteAcknowledgementLate300", .read = &kWrite},
    {.name = "PairLate1200", .read = &kEepromPair, .lateMs = 1200, .readsTimeOut = true},
    {.name = "PairUnanswered", .read = &kEepromPair, .dropped = true},
};

INSTANTIATE_TEST_SUITE_P(Timings, CatLinkReleaseAmidLateReply, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReleaseCase>& info) { return std::string(info.param.name); });
