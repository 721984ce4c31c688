// Wave files told apart by their header, and a sound with nowhere to be
// heard refused with the reason rather than taken as played.
#include "platform/Sound.h"

#include "support/Fifo.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace {

// No sound server to reach, set before anything asks for one.
const bool kNoSoundServer = qputenv("PULSE_SERVER", "unix:/nonexistent/pulse/native");

// Returns the two bytes of v low byte first, as RIFF stores its numbers; 8000 (0x1F40) gives 0x40
// then 0x1F.
QByteArray U16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray U32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Lays out a chunk as its four-character id, the body's length, the body, and one zero pad byte
// when that length is odd; the stated length leaves the pad out, so the five-byte LIST body below
// takes 4 + 4 + 5 + 1 = 14 bytes.
QByteArray Chunk(const char* id, const QByteArray& body)
{
    QByteArray c = QByteArray(id, 4) + U32(quint32(body.size())) + body;
    if (body.size() % 2)
        c += '\0';
    return c;
}

// Builds the 16-byte format body: tag (1 integer samples, 3 floating point), channels, rate, bytes
// a second, bytes a frame, bits; Format(1, 2, 44100, 8) gives 88200 and 2.
QByteArray Format(quint16 tag, quint16 channels, quint32 rate, quint16 bits)
{
    return U16(tag) + U16(channels) + U32(rate) + U32(rate * channels * bits / 8) + U16(channels * bits / 8) + U16(bits);
}

// The RIFF size counts what follows it: the four bytes of "WAVE" and every chunk.
QByteArray Riff(const QByteArray& chunks)
{
    return QByteArray("RIFF") + U32(quint32(4 + chunks.size())) + QByteArray("WAVE") + chunks;
}

} // namespace

TEST(Sound, AWaveFileIsToldByItsHeader)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 400 non-zero bytes, an even count, so the data chunk needs no pad.
    const QByteArray samples(400, '\x10');
    // Four files that must play, one of them with an extra chunk to be stepped over with its pad,
    // then files refused for their header, for a format body missing or cut to 10 of its 16 bytes,
    // for an encoding that cannot be played, and for no or empty sound data.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* problem;  // a part of the reason; nullptr: plays
    } cases[] = {
        {"16-bit mono", Riff(Chunk("fmt ", Format(1, 1, 8000, 16)) + Chunk("data", samples)), nullptr},
        {"8-bit stereo", Riff(Chunk("fmt ", Format(1, 2, 44100, 8)) + Chunk("data", samples)), nullptr},
        {"32-bit float", Riff(Chunk("fmt ", Format(3, 1, 48000, 32)) + Chunk("data", samples)), nullptr},
        {"a chunk before the sound, of odd length",
         Riff(Chunk("fmt ", Format(1, 1, 8000, 16)) + Chunk("LIST", QByteArray(5, 'x')) + Chunk("data", samples)),
         nullptr},
        {"text", QByteArray("cq cq de g4tst\r\n"), "not a wave file"},
        {"empty", QByteArray(), "not a wave file"},
        {"another RIFF kind", QByteArray("RIFF") + U32(4) + QByteArray("AVI ") + Chunk("data", samples),
         "not a wave file"},
        {"no form", Riff(Chunk("data", samples)), "does not say how its sound is stored"},
        {"form cut short", Riff(Chunk("fmt ", Format(1, 1, 8000, 16).left(10))), "does not say how its sound is stored"},
        {"compressed", Riff(Chunk("fmt ", Format(2, 1, 8000, 4)) + Chunk("data", samples)), "cannot be played"},
        {"24-bit", Riff(Chunk("fmt ", Format(1, 1, 48000, 24)) + Chunk("data", samples)), "cannot be played"},
        {"16-bit float", Riff(Chunk("fmt ", Format(3, 1, 48000, 16)) + Chunk("data", samples)), "cannot be played"},
        {"no channels", Riff(Chunk("fmt ", Format(1, 0, 8000, 16)) + Chunk("data", samples)), "cannot be played"},
        {"no sound", Riff(Chunk("fmt ", Format(1, 1, 8000, 16))), "holds no sound"},
        {"no samples", Riff(Chunk("fmt ", Format(1, 1, 8000, 16)) + Chunk("data", QByteArray())), "holds no sound"},
    };
    // Every case reuses one path; Truncate keeps a shorter file, such as the empty one, from
    // keeping bytes of the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("sound.wav"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        const QString problem = platform::waveFileProblem(path);
        if (c.problem)
            EXPECT_TRUE(problem.contains(QLatin1String(c.problem))) << problem.toStdString();
        else
            EXPECT_EQ(problem, QString());
    }
    // Nothing there, and a pipe that would hold the program: refused at once.
    EXPECT_FALSE(platform::waveFileProblem(dir.filePath(QStringLiteral("missing.wav"))).isEmpty());
    // Opening a FIFO for reading waits for a writer that never comes here, so the check must name
    // the pipe instead of reading it, or the test would hang.
    const QString fifo = dir.filePath(QStringLiteral("pipe.wav"));
    ASSERT_TRUE(testsupport::MakeFifo(fifo));
    EXPECT_TRUE(platform::waveFileProblem(fifo).contains(QLatin1String("pipe"))) << platform::waveFileProblem(fifo).toStdString();
}

TEST(Sound, AWaveFileWithNowhereToBeHeardIsRefusedWithTheReason)
{
    // kNoSoundServer is set while statics are made, before any test runs, pointing PULSE_SERVER at
    // a socket that does not exist.
    ASSERT_TRUE(kNoSoundServer);
    const QString missing = platform::soundOutputMissingReason();
    ASSERT_FALSE(missing.isEmpty()) << "this computer plays sound although no sound server can be reached";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ding.wav"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 1600 zero bytes of 16-bit mono at 8000 Hz: 800 samples, a tenth of a second.
    file.write(Riff(Chunk("fmt ", Format(1, 1, 8000, 16)) + Chunk("data", QByteArray(1600, '\0'))));
    file.close();
    bool toldLater = false;
    // The reason comes back from the call itself, the same one soundOutputMissingReason gave, and
    // the callback for a later report is never run.
    EXPECT_EQ(platform::playWave(path, [&](const QString&) { toldLater = true; }), missing);
    EXPECT_FALSE(toldLater);
    // A file that is no wave file says so first: a better output would not help.
    const QString none = platform::playWave(dir.filePath(QStringLiteral("missing.wav")));
    EXPECT_FALSE(none.isEmpty());
    EXPECT_NE(none, missing);
}
