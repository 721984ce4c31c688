#include "platform/RegularFile.h"

#include "support/Fifo.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Place {
    const char* name;
    QString path;
    bool readable;
    const char* reasonPart;  // in notAFileReason and in the refusal; nullptr: none
};

// A folder holding an ordinary file, a link to it and a named pipe.
class RegularFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("cq de g4tst\r\n");
        f.close();
        ASSERT_TRUE(QFile::link(file, link));
        ASSERT_TRUE(testsupport::MakeFifo(fifo));
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("notes.txt"));
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    const QString fifo = dir.filePath(QStringLiteral("x.txt"));
};

} // namespace

// An ordinary file (or a link to one) is read; a pipe, a folder and a device
// are refused with their kind, at once: nothing waits for a writer.
TEST_F(RegularFile, OnlyOrdinaryFilesAreReadAndNothingWaits)
{
    const Place places[] = {
        {"a file", file, true, nullptr},
        {"a link to a file", link, true, nullptr},
        {"a named pipe", fifo, false, "it is a named pipe (FIFO), not a file"},
        {"a folder", dir.path(), false, "it is a folder, not a file"},
        {"a device", QStringLiteral("/dev/null"), false, "it is a device, not a file"},
        {"nothing", dir.filePath(QStringLiteral("missing.txt")), false, nullptr},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(platform::notAFileReason(p.path), p.reasonPart ? QString::fromLatin1(p.reasonPart) : QString());
        bool read = false;
        QByteArray bytes;
        QString why;
        const bool ended = testsupport::EndsWithin(5000, fifo, [&] { read = platform::readRegularFile(p.path, &bytes, &why); });
        ASSERT_TRUE(ended) << "the read waited for a writer";
        EXPECT_EQ(read, p.readable) << why.toStdString();
        if (p.readable) {
            EXPECT_EQ(bytes, QByteArray("cq de g4tst\r\n"));
        } else {
            EXPECT_TRUE(bytes.isEmpty());
            EXPECT_FALSE(why.isEmpty());
            if (p.reasonPart)
                EXPECT_EQ(why, QString::fromLatin1(p.reasonPart));
        }
    }
    EXPECT_TRUE(testsupport::IsFifo(fifo)) << "the pipe is left as it was";
}

// Adding goes only to an ordinary file that is there already: a pipe, a
// folder, a device and a missing file are refused before anything opens
// them (a device by its kind), and nothing is written into one or waits.
TEST_F(RegularFile, AddingGoesOnlyToAnOrdinaryFileThatIsThere)
{
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));

    struct Target {
        const char* name;
        QString path;
        bool added;
        bool opened;
        const char* reason;  // the refusal's exact words; nullptr: the system's
    };
    const Target targets[] = {
        {"a file", file, true, true, nullptr},
        {"a link to a file", link, true, true, nullptr},
        {"a named pipe", fifo, false, false, nullptr},
        {"a folder", dir.path(), false, false, nullptr},
        {"a device", QStringLiteral("/dev/null"), false, false, "it is a device, not a file"},
        {"nothing", missing, false, false, nullptr},
    };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        bool added = !t.added;
        platform::AppendFailure failure = platform::AppendFailure::None;
        QString why;
        const bool ended = testsupport::EndsWithin(5000, fifo, [&] {
            added = platform::appendToRegularFile(t.path, "de g4abc k\r\n", &why, &failure);
        });
        const bool opened = failure == platform::AppendFailure::None || failure == platform::AppendFailure::NotWritten;
        ASSERT_TRUE(ended) << "the addition waited for a reader";
        EXPECT_EQ(added, t.added) << why.toStdString();
        EXPECT_EQ(opened, t.opened);
        if (!t.added)
            EXPECT_FALSE(why.isEmpty());
        if (t.reason)
            EXPECT_EQ(why.toStdString(), t.reason);
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("cq de g4tst\r\nde g4abc k\r\nde g4abc k\r\n"));
    EXPECT_FALSE(QFile::exists(missing)) << "a missing file is not made here";
    EXPECT_TRUE(testsupport::IsFifo(fifo)) << "the pipe is left as it was";
}

// What is added on a line of its own starts one whatever the file's end: a
// file cut inside a line gets CR LF first, one cut between CR and LF the LF;
// the bytes it held stay exactly. Added after the last byte, it goes there.
TEST_F(RegularFile, AnAdditionOnItsOwnLineStartsOne)
{
    const struct Case {
        const char* name;
        QByteArray held;
        QByteArray ownLine;  // the file afterwards, on its own line
    } cases[] = {
        {"a line end", "<call:5>G3XYZ<EOR>\r\n\r\n", "<call:5>G3XYZ<EOR>\r\n\r\n<call:5>G0ABC<EOR>\r\n"},
        {"cut inside a field", "<EOR>\r\n\r\n<name:4>Ha", "<EOR>\r\n\r\n<name:4>Ha\r\n<call:5>G0ABC<EOR>\r\n"},
        {"cut inside a tag", "<EOR>\r\n\r\n<na", "<EOR>\r\n\r\n<na\r\n<call:5>G0ABC<EOR>\r\n"},
        {"cut after a CR", "<EOR>\r\n\r", "<EOR>\r\n\r\n<call:5>G0ABC<EOR>\r\n"},
        {"an LF of another program", "<EOR>\n", "<EOR>\n<call:5>G0ABC<EOR>\r\n"},
        {"empty", "", "<call:5>G0ABC<EOR>\r\n"},
    };
    const QString path = dir.filePath(QStringLiteral("log.adi"));
    for (const Case& c : cases) {
        for (const auto start : {platform::AppendStart::OnItsOwnLine, platform::AppendStart::AfterLastByte}) {
            const bool ownLine = start == platform::AppendStart::OnItsOwnLine;
            SCOPED_TRACE(std::string(c.name) + (ownLine ? ", on its own line" : ", after the last byte"));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.held);
            f.close();
            QString why;
            ASSERT_TRUE(platform::appendToRegularFile(path, "<call:5>G0ABC<EOR>\r\n", &why, nullptr,
                                                      platform::kLockWaitMs, start))
                << why.toStdString();
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), ownLine ? c.ownLine : c.held + "<call:5>G0ABC<EOR>\r\n");
        }
    }
}
