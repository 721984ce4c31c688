#include "shared/TextFile.h"

#include "shared/PendingWrites.h"
#include "support/Fifo.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace {
QString pathOf(const QString& name)
{
    return testsupport::dataFolder() + QLatin1Char('/') + name;
}
} // namespace

// A named pipe or a device under a file's name is refused with its kind,
// at once, for reading, appending and replacing: the reader never waits for
// a writer, and the pipe is not replaced by a file.
TEST(TextFile, ANameThatIsNoFileIsRefusedWithoutWaiting)
{
    QDir().mkpath(testsupport::dataFolder());
    const QString fifo = pathOf(QStringLiteral("x.txt"));
    ASSERT_TRUE(testsupport::MakeFifo(fifo));
    const struct {
        const char* what;
        QString path;
        const char* kind;
    } places[] = {
        {"a named pipe", fifo, "it is a named pipe (FIFO), not a file"},
        {"a device", QStringLiteral("/dev/null"), "it is a device, not a file"},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.what);
        testsupport::prompter().clear();
        CPendingWrites::Reset();
        CTextFile file(p.path, false);
        QStringList lines;
        ASSERT_TRUE(testsupport::EndsWithin(5000, fifo, [&] { file.ReadLines(lines); })) << "the read waited";
        EXPECT_FALSE(file.IsOk());
        EXPECT_TRUE(lines.isEmpty());
        ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
        EXPECT_EQ(testsupport::prompter().m_boxes[0].text,
                  QStringLiteral("Error opening %1 - %2").arg(p.path, QString::fromLatin1(p.kind)));

        for (const bool append : {false, true}) {
            SCOPED_TRACE(append ? "appended" : "replaced");
            testsupport::prompter().clear();
            CPendingWrites::Reset();
            CTextFile out(p.path, false);
            ASSERT_TRUE(testsupport::EndsWithin(5000, fifo, [&] { out.WriteLines({QStringLiteral("73")}, append); }))
                << "the write waited";
            EXPECT_FALSE(out.IsOk());
            EXPECT_EQ(out.GetLastError(), QString::fromLatin1(p.kind));
            // A write that fails off the window's thread is told from it.
            ASSERT_TRUE(QTest::qWaitFor([] { return !testsupport::prompter().m_boxes.isEmpty(); }, 5000));
            ASSERT_EQ(testsupport::prompter().m_boxes.size(), 1);
            EXPECT_TRUE(testsupport::prompter().m_boxes[0].text.contains(QString::fromLatin1(p.kind)))
                << testsupport::prompter().m_boxes[0].text.toStdString();
        }
    }
    EXPECT_TRUE(testsupport::IsFifo(fifo)) << "the pipe was replaced by a file";
    CPendingWrites::Reset();
}
