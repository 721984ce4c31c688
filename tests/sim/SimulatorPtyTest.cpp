// bin/ft817-sim over a real pseudo-terminal, reached through the program's own
// serial port layer.
#include "platform/SerialPort.h"
#include "support/Simulator.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

using testsupport::Simulator;

namespace {

// The defaults match the line the default simulator answers on: 38400 with two stop bits. If
// opening fails, the failure is recorded and the unopened port is still returned, so the test goes
// on to its own checks.
std::unique_ptr<platform::SerialPort> openPort(const Simulator& sim, int baud = 38400, int stopBits = 2)
{
    auto port = platform::createSerialPort();
    QString error;
    if (!port->open(sim.portPath(), &error)) {
        ADD_FAILURE() << error.toStdString();
        return port;
    }
    platform::SerialLineSettings line;
    line.baud = baud;
    line.stopBits = stopBits;
    EXPECT_TRUE(port->configure(line, &error)) << error.toStdString();
    platform::SerialTimeouts t;
    // The simulator writes a reply a byte at a time: a busy machine may hold
    // it between two of them far longer than a radio's line would. The
    // whole read stays well short of the late answers the faults give.
    t.readInterval = 1000;
    t.readTotalMultiplier = 20;
    t.readTotalConstant = 400;
    port->setTimeouts(t, &error);
    return port;
}

QByteArray exchange(platform::SerialPort& port, const QByteArray& frame, int replyLength)
{
    // Bytes left over from an earlier answer, such as a late one that missed its read, are
    // discarded first so they cannot be taken as this frame's reply.
    port.flushInput();
    int written = 0;
    QString error;
    EXPECT_TRUE(port.write(reinterpret_cast<const uint8_t*>(frame.constData()), int(frame.size()), &written, &error));
    QByteArray reply(replyLength, '\0');
    int got = 0;
    EXPECT_TRUE(port.read(reinterpret_cast<uint8_t*>(reply.data()), replyLength, &got, &error));
    // The reply is cut to what arrived: an empty result means silence and a shorter one means a
    // cut reply, which the tests tell apart by size.
    reply.truncate(got);
    return reply;
}

// Opcode 0x03 after four zero bytes; the simulator answers it with five bytes.
const QByteArray kReadFrequency = QByteArray::fromHex("0000000003");

} // namespace

TEST(SimulatorProgram, AnswersOnlyAtItsOwnSpeedAnd8N2)
{
    Simulator sim;
    ASSERT_TRUE(sim.isRunning()) << sim.errorText().toStdString();

    // Only the last of the three opens matches the simulator's 38400 8N2; the first two differ in
    // speed and in stop bits respectively.
    auto port = openPort(sim, 9600);
    EXPECT_TRUE(exchange(*port, kReadFrequency, 5).isEmpty());
    port.reset(); // one client at a time: the port is opened exclusively
    port = openPort(sim, 38400, 1);
    EXPECT_TRUE(exchange(*port, kReadFrequency, 5).isEmpty());
    port.reset();
    port = openPort(sim, 38400, 2);
    EXPECT_EQ(exchange(*port, kReadFrequency, 5).toHex(), "0140700001");

    // The two unanswered frames are journaled too, three in all, and each wrong one carries a note
    // naming the line it came in on.
    ASSERT_TRUE(sim.waitForFrames(3));
    const auto log = sim.exchanges();
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log[0].note.contains(QStringLiteral("9600 8N2"))) << log[0].note.toStdString();
    EXPECT_TRUE(log[1].note.contains(QStringLiteral("38400 8N1"))) << log[1].note.toStdString();
    EXPECT_TRUE(log[0].reply.isEmpty());
    EXPECT_EQ(log[2].reply.toHex(), "0140700001");
    EXPECT_TRUE(log[2].note.isEmpty());
}

TEST(SimulatorProgram, OtherSpeedsAndTheStartupProbe)
{
    Simulator::Options o;
    o.baud = 4800;
    Simulator sim(o);
    ASSERT_TRUE(sim.isRunning()) << sim.errorText().toStdString();
    // The port must follow the simulator's own speed, which is 4800 here.
    auto port = openPort(sim, 4800);
    // Wake-up bytes get no answer, power-on one byte, then the frequency read.
    EXPECT_TRUE(exchange(*port, QByteArray(5, '\xFF'), 1).isEmpty());
    EXPECT_EQ(exchange(*port, QByteArray::fromHex("000000000F"), 1).size(), 1);
    EXPECT_EQ(exchange(*port, kReadFrequency, 5).toHex(), "0140700001");
}

TEST(SimulatorProgram, TunesAndKeepsEepromInStepOverTheWire)
{
    Simulator sim;
    ASSERT_TRUE(sim.isRunning()) << sim.errorText().toStdString();
    auto port = openPort(sim);
    EXPECT_EQ(exchange(*port, QByteArray::fromHex("0070350001"), 1).toHex(), "00");
    EXPECT_EQ(exchange(*port, QByteArray::fromHex("0100000007"), 1).toHex(), "00");
    // The frequency read now returns the four bytes the 0x01 frame carried, instead of the 01 40
    // 70 00 it starts with.
    EXPECT_EQ(exchange(*port, kReadFrequency, 5).toHex(), "0070350001");
    // 0xBB reads two bytes: the one at the address and the next.
    EXPECT_EQ(exchange(*port, QByteArray::fromHex("00590000BB"), 2).toHex(), "c200");
    // 40 m record of VFO A: 0x7D + 2 * 26 = 0xB1; mode in byte 0, frequency at +10.
    EXPECT_EQ(exchange(*port, QByteArray::fromHex("00B10000BB"), 2).at(0) & 0x07, 1);
    EXPECT_EQ(exchange(*port, QByteArray::fromHex("00BB0000BB"), 2).toHex(), "000a");
    EXPECT_EQ(exchange(*port, QByteArray::fromHex("00BD0000BB"), 2).toHex(), "bc0c");
    // This writes 0xBC at 0xBD and 0x16 at 0xBE, the last two of the four bytes at record + 10.
    // The next frequency read follows the change, with 0070350001 becoming 0070351001.
    EXPECT_EQ(exchange(*port, QByteArray::fromHex("00BDBC16BC"), 1).toHex(), "00");
    EXPECT_EQ(exchange(*port, kReadFrequency, 5).toHex(), "0070351001");
    EXPECT_EQ(exchange(*port, QByteArray::fromHex("0000000008"), 1).toHex(), "00");
    EXPECT_EQ(exchange(*port, QByteArray::fromHex("00000000F7"), 1).toHex(), "0c");
    EXPECT_EQ(exchange(*port, QByteArray::fromHex("00000000BD"), 2).size(), 2);
    EXPECT_EQ(exchange(*port, QByteArray::fromHex("0000000088"), 1).toHex(), "00");
    // The 0xF7 answer is 0c after the 0x08 frame and ff after the 0x88 frame.
    EXPECT_EQ(exchange(*port, QByteArray::fromHex("00000000F7"), 1).toHex(), "ff");

    // The snapshot shows the same radio without a word on the line.
    const int framesBefore = sim.exchanges().size();
    // The image is taken from the simulator without a frame on the line, as the unchanged exchange
    // count below checks.
    const QByteArray image = sim.eeprom();
    ASSERT_EQ(image.size(), 8192);
    EXPECT_EQ(uint8_t(image[0x59]), 0xC2);
    // Bytes 0xBB to 0xBE: the 00 0a read earlier over the wire, then the bc 16 written there.
    EXPECT_EQ(image.mid(0xB1 + 10, 4).toHex(), "000abc16");
    EXPECT_EQ(sim.eepromByte(0xB1) & 0x07, 1);
    EXPECT_EQ(sim.exchanges().size(), framesBefore);
}

TEST(SimulatorProgram, FramesSplitAcrossWritesAndStrayBytes)
{
    Simulator::Options o;
    // The frame gap is 100 ms: the 20 ms pause between the two writes stays below it, and the 250
    // ms pause after the stray byte goes past it.
    o.extraArguments << QStringLiteral("--frame-gap") << QStringLiteral("100");
    Simulator sim(o);
    ASSERT_TRUE(sim.isRunning()) << sim.errorText().toStdString();
    auto port = openPort(sim);
    int written = 0;
    QString error;
    const uint8_t head[2] = {0x00, 0x00};
    const uint8_t tail[3] = {0x00, 0x00, 0x03};
    port->write(head, 2, &written, &error);
    QThread::msleep(20);
    port->write(tail, 3, &written, &error);
    uint8_t reply[5] = {};
    int got = 0;
    port->read(reply, 5, &got, &error);
    EXPECT_EQ(got, 5);
    EXPECT_EQ(reply[0], 0x01);

    // A lone byte, then a pause: the next frame is still understood.
    const uint8_t stray = 0x42;
    port->write(&stray, 1, &written, &error);
    QThread::msleep(250);
    EXPECT_EQ(exchange(*port, kReadFrequency, 5).toHex(), "0140700001");
    // Exactly one journal line tells of the dropped byte, and the whole journal is printed on
    // failure.
    EXPECT_TRUE(sim.journalLines().filter(QStringLiteral("dropped 42")).size() == 1)
        << sim.journalLines().join(QLatin1Char('\n')).toStdString();
}

TEST(SimulatorProgram, FaultOptionsActOnTheChosenFrames)
{
    Simulator::Options o;
    // Each rule has count=1, so every faulted frame is followed by the same frame answered
    // normally.
    o.faults << QStringLiteral("no-answer:op=03,count=1") << QStringLiteral("short-reply:op=BB,keep=1,count=1")
             << QStringLiteral("late-answer:op=F7,delay=600,count=1");
    Simulator sim(o);
    ASSERT_TRUE(sim.isRunning()) << sim.errorText().toStdString();
    auto port = openPort(sim);
    EXPECT_TRUE(exchange(*port, kReadFrequency, 5).isEmpty());
    EXPECT_EQ(exchange(*port, kReadFrequency, 5).size(), 5);
    EXPECT_EQ(exchange(*port, QByteArray::fromHex("00550000BB"), 2).size(), 1);
    EXPECT_EQ(exchange(*port, QByteArray::fromHex("00550000BB"), 2).size(), 2);
    // The late status byte misses the read and is flushed before the next frame.
    EXPECT_TRUE(exchange(*port, QByteArray::fromHex("00000000F7"), 1).isEmpty());
    // With this pause, the 600 ms late byte arrives before the next exchange, whose flush drops
    // it, so the 0xE7 read gets only its own single byte.
    QThread::msleep(500);
    EXPECT_EQ(exchange(*port, QByteArray::fromHex("00000000E7"), 1).size(), 1);
    EXPECT_EQ(exchange(*port, kReadFrequency, 5).toHex(), "0140700001");

    const auto log = sim.exchanges();
    // Seven frames were sent: 0x03 twice, 0xBB twice, then one each of 0xF7, 0xE7 and 0x03. The
    // faulted ones sit at indexes 0, 2 and 4.
    ASSERT_GE(log.size(), 7);
    EXPECT_EQ(log[0].note, QStringLiteral("fault no-answer"));
    EXPECT_EQ(log[2].note, QStringLiteral("fault short-reply"));
    EXPECT_EQ(log[4].note, QStringLiteral("fault late-answer"));
    // The journal keeps the late reply, ff, even though the port's read had given up on it.
    EXPECT_EQ(log[4].reply.toHex(), "ff");
}

TEST(SimulatorProgram, JournalRecordsEveryFrameInOrderWithItsTime)
{
    Simulator sim;
    ASSERT_TRUE(sim.isRunning()) << sim.errorText().toStdString();
    auto port = openPort(sim);
    // 0x55 is an opcode that gets no answer. Each exchange asks for up to two bytes and takes
    // whatever comes.
    const QList<QByteArray> sent = {kReadFrequency, QByteArray::fromHex("00000000E7"),
                                    QByteArray::fromHex("0000000055"), QByteArray::fromHex("01020304BB")};
    for (const QByteArray& f : sent)
        exchange(*port, f, 2);
    ASSERT_TRUE(sim.waitForFrames(sent.size()));
    EXPECT_EQ(sim.frames(), sent);
    const auto log = sim.exchanges();
    EXPECT_TRUE(log[2].reply.isEmpty()) << "unknown opcode";
    for (int i = 1; i < log.size(); ++i)
        EXPECT_GE(log[i].elapsedMs, log[i - 1].elapsedMs);
    EXPECT_TRUE(sim.journalLines().value(0).startsWith(QLatin1Char('#')));
}

TEST(SimulatorProgram, RealtimePacesRepliesAtTheLineSpeed)
{
    Simulator::Options o;
    o.baud = 4800;
    o.realtime = true;
    Simulator sim(o);
    ASSERT_TRUE(sim.isRunning()) << sim.errorText().toStdString();
    auto port = openPort(sim, 4800);
    QElapsedTimer timer;
    timer.start();
    // The timer also covers writing the frame and the read, so only a lower bound is checked. 55
    // bits at 4800 bit/s take 11.46 ms, and elapsed() counts whole milliseconds, hence 11.
    EXPECT_EQ(exchange(*port, kReadFrequency, 5).size(), 5);
    // Five bytes of 11 bits at 4800 bit/s take 11.5 ms at least.
    EXPECT_GE(timer.elapsed(), 11);
}

TEST(SimulatorProgram, EepromFileLoadsPokesAndSavesOnStop)
{
    QTemporaryDir dir;
    const QString image = dir.filePath(QStringLiteral("ft817.bin"));
    {
        Simulator::Options o;
        o.eepromFile = image;
        // The poke is in address=value form, with hex on both sides; the saved file shows 0x81 at
        // 0x55.
        o.pokes << QStringLiteral("0055=81");
        Simulator sim(o);
        ASSERT_TRUE(sim.isRunning()) << sim.errorText().toStdString();
        auto port = openPort(sim);
        EXPECT_EQ(exchange(*port, kReadFrequency, 5).toHex(), "1448000008") << "VFO B from the poke";
        EXPECT_EQ(exchange(*port, QByteArray::fromHex("00790302BC"), 1).toHex(), "00");
        port->close();
        // Stopping the simulator is what writes the image back to the file, so the port is closed
        // and the simulator stopped before the file is read.
        sim.stop();
    }
    QFile f(image);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_EQ(bytes.size(), 8192);
    EXPECT_EQ(uint8_t(bytes[0x79]), 0x03);
    EXPECT_EQ(uint8_t(bytes[0x55]), 0x81);
    f.close();

    // The saved image is what the next run starts from.
    Simulator::Options o;
    o.eepromFile = image;
    Simulator sim(o);
    ASSERT_TRUE(sim.isRunning()) << sim.errorText().toStdString();
    auto port = openPort(sim);
    // The second run reads back both bytes of the earlier 0xBC write: 03 at 0x79 and 02 at 0x7A.
    EXPECT_EQ(exchange(*port, QByteArray::fromHex("00790000BB"), 2).toHex(), "0302");
}

TEST(SimulatorProgram, BadOptionsAreReportedAndNothingStarts)
{
    Simulator::Options o;
    o.faults << QStringLiteral("loud-answer");
    Simulator sim(o);
    // An unknown fault kind stops the simulator before it runs, with the reason given in
    // errorText.
    EXPECT_FALSE(sim.isRunning());
    EXPECT_TRUE(sim.errorText().contains(QStringLiteral("unknown fault"))) << sim.errorText().toStdString();
}
