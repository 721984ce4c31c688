// A definitions file the guard could not read whole at start is written by
// no write of the program at all, whatever writes it and by whatever name it
// reaches the file: its own path spelled otherwise, a symbolic link to it or
// to its folder, a hard link, the name it was moved to. A copy of it and
// every other file are written as before; a write kept from before is not
// put over it later either.
#include "shared/DefinitionFileGuard.h"

#include "shared/PendingWrites.h"
#include "shared/TaggedLines.h"
#include "shared/TextFile.h"
#include "support/BlockedFolder.h"
#include "support/ReachedFile.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

using testsupport::FileBytesAt;
using testsupport::prompter;

constexpr int kKind = 1;

QString contentsOf(int nKind)
{
    return nKind == kKind ? QStringLiteral("Thing definitions") : QString();
}

const QString kRule(60, QLatin1Char('#'));

// Three things, the last one's end line gone.
QByteArray damagedBytes()
{
    return TaggedLines::ToBytes({kRule, "#", "#   Contents ..: Thing definitions", "#", kRule, "#", "#", "100 ONE",
                                 "-@-", "#", "100 TWO", "-@-", "#", "100 THREE", "#", kRule, "#@filetype=1"});
}

// What a save of things writes.
QStringList thingLines()
{
    return {kRule, "#", "100 NEW", "-@-", "#", kRule, "#@filetype=1"};
}

QString thingsPath()
{
    const QString folder = testsupport::dataFolder() + QStringLiteral("/things");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/Things.txt");
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The guard of the things file, read at start.
struct Started {
    Started()
    {
        writeBytes(thingsPath(), damagedBytes());
        QStringList lines;
        guard.ReadDefault(thingsPath(), lines);
        prompter().clear();
    }
    CDefinitionFileGuard guard{kKind, QStringLiteral("thing"), {100}, &contentsOf, {.titleCode = 100}};
};

QString refusal(const QString& strReachedBy, bool bOwnKind)
{
    const QString file = QDir::toNativeSeparators(thingsPath());
    QString text = bOwnKind ? QStringLiteral("The things were not saved: \"%1\" could not be read whole when the "
                                             "program started, and saving would replace the things it holds.")
                                  .arg(file)
                            : QStringLiteral("\"%1\" was not written: it is the thing definitions file that "
                                             "could not be read whole when the program started, and the program "
                                             "leaves it as it is.")
                                  .arg(file);
    if (QDir::cleanPath(strReachedBy) != QDir::cleanPath(thingsPath()))
        text += QStringLiteral("\n\"%1\" is that file by another name.").arg(QDir::toNativeSeparators(strReachedBy));
    return text + QStringLiteral("\nTo keep what was not saved, save it to another file.");
}

} // namespace

TEST(RefusedFiles, NoWriteGoesOverADamagedFileByAnyNameAndOtherFilesAreWrittenAsBefore)
{
    Started started;
    ASSERT_TRUE(started.guard.IsDamaged());
    const struct {
        const char* what;
        QStringList lines;
        bool append;
        bool ownKind;
    } writes[] = {
        {"the file's own kind", thingLines(), false, true},
        {"other text", {"some text", "of another kind"}, false, false},
        {"an addition at its end", {"one more line"}, true, false},
    };
    for (const testsupport::Reach& way : testsupport::Reaches()) {
        for (const auto& w : writes) {
            SCOPED_TRACE(std::string(way.name) + ", " + w.what);
            const testsupport::Reached reached = way.make(thingsPath());
            const QByteArray before = FileBytesAt(reached.path);
            prompter().clear();
            CPendingWrites::Reset();
            CTextFile file(reached.path, false);
            file.WriteLines(w.lines, w.append);
            if (way.same) {
                EXPECT_FALSE(file.IsOk());
                EXPECT_TRUE(file.IsRefused());
                ASSERT_EQ(prompter().m_boxes.size(), 1);
                EXPECT_EQ(prompter().m_boxes[0].text, refusal(reached.path, w.ownKind));
                EXPECT_EQ(prompter().m_boxes[0].caption, QStringLiteral("Error"));
                EXPECT_EQ(FileBytesAt(reached.file), damagedBytes());
                EXPECT_FALSE(CPendingWrites::IsKept(reached.path)) << "nothing kept to go over it later";
                // Quiet: refused all the same, and said to the caller only.
                CTextFile quiet(reached.path, true);
                quiet.WriteLines(w.lines, w.append);
                EXPECT_TRUE(quiet.IsRefused());
                EXPECT_EQ(quiet.GetLastError(), refusal(reached.path, w.ownKind));
                EXPECT_EQ(prompter().m_boxes.size(), 1);
                EXPECT_EQ(FileBytesAt(reached.file), damagedBytes());
            } else {
                EXPECT_TRUE(file.IsOk());
                EXPECT_FALSE(file.IsRefused());
                EXPECT_TRUE(prompter().m_boxes.isEmpty());
                const QByteArray written = TaggedLines::ToBytes(w.lines);
                EXPECT_EQ(FileBytesAt(reached.path), w.append ? before + written : written);
                EXPECT_EQ(FileBytesAt(thingsPath()), damagedBytes());
            }
            reached.undo();
        }
    }
}

// A file that is no file of the kind at all is refused with its own words.
TEST(RefusedFiles, AFileOfAnotherKindIsRefusedAsNotRead)
{
    writeBytes(thingsPath(), "not a thing at all\r\n-@-\r\n");
    CDefinitionFileGuard guard{kKind, QStringLiteral("thing"), {100}, &contentsOf};
    QStringList lines;
    guard.ReadDefault(thingsPath(), lines);
    ASSERT_TRUE(guard.IsUnread());
    prompter().clear();
    CTextFile file(thingsPath(), false);
    file.WriteLines(thingLines(), false);
    ASSERT_TRUE(file.IsRefused());
    EXPECT_EQ(file.GetLastError(),
              QStringLiteral("The things were not saved: \"%1\" could not be read when the program started, and "
                             "saving would replace the things it holds.\nTo keep what was not saved, save it to "
                             "another file.")
                  .arg(QDir::toNativeSeparators(thingsPath())));
    EXPECT_EQ(FileBytesAt(thingsPath()), QByteArray("not a thing at all\r\n-@-\r\n"));
}

// Moved away, the damaged file stays as it is under its new name, and its
// own path takes the program's saves again, the first and every later one,
// even when the new file there gets the number the old one had.
TEST(RefusedFiles, MovedAwayOrDeletedTheOwnPathIsWrittenAgain)
{
    Started started;
    const QString moved = thingsPath() + QStringLiteral(".damaged");
    ASSERT_TRUE(QFile::rename(thingsPath(), moved));
    for (int i = 0; i < 3; ++i) {
        CTextFile file(thingsPath(), false);
        file.WriteLines(thingLines(), false);
        EXPECT_TRUE(file.IsOk()) << i;
    }
    EXPECT_EQ(FileBytesAt(thingsPath()), TaggedLines::ToBytes(thingLines()));
    CTextFile over(moved, false);
    over.WriteLines(thingLines(), false);
    EXPECT_TRUE(over.IsRefused());
    EXPECT_EQ(FileBytesAt(moved), damagedBytes());

    // Deleted: a new file may be given its number.
    ASSERT_TRUE(QFile::remove(moved) && QFile::remove(thingsPath()));
    for (int i = 0; i < 3; ++i) {
        CTextFile file(thingsPath(), false);
        file.WriteLines(thingLines(), false);
        EXPECT_TRUE(file.IsOk()) << i;
    }
    EXPECT_TRUE(prompter().m_boxes.size() == 1) << "only the write over the moved file was refused";
}

// A write that could not go in before the start read the file (its folder
// out of reach), kept to be tried again, is not put over it once the
// folder is back.
TEST(RefusedFiles, AWriteKeptFromBeforeIsNotPutOverItLater)
{
    writeBytes(thingsPath(), damagedBytes());
    {
        QStringList read;
        CTextFile(thingsPath(), false).ReadLines(read);
    }
    {
        testsupport::BlockedFolder blocked(QFileInfo(thingsPath()).absolutePath());
        ASSERT_TRUE(blocked.IsBlocked());
        CTextFile(thingsPath(), true).WriteLines(thingLines(), false);
        ASSERT_TRUE(CPendingWrites::IsKept(thingsPath()));
    }
    CDefinitionFileGuard guard{kKind, QStringLiteral("thing"), {100}, &contentsOf};
    QStringList lines;
    guard.ReadDefault(thingsPath(), lines);
    ASSERT_TRUE(guard.IsDamaged());
    EXPECT_EQ(CPendingWrites::RetryKept(), 1);
    EXPECT_EQ(FileBytesAt(thingsPath()), damagedBytes());
}
