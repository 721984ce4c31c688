// A definitions file the guard could not read whole at start, or named
// damaged when it was chosen to load, is written by no write of the program
// at all while it holds the bytes it held then, whatever writes it and by
// whatever name it reaches the file: its own path spelled otherwise, a
// symbolic link to it or to its folder, a hard link, the name it was moved
// to, a copy of it, a copy put back in its place; nor once only its times
// changed; nor after the guard that named it wrote a new file in its place,
// nor by the word of another guard. A file whose bytes changed and every
// other file are written as before; a write kept from before is not put over
// it later either.
#include "shared/DefinitionFileGuard.h"

#include "platform/RefusedFiles.h"
#include "platform/RegularFile.h"
#include "shared/PendingWrites.h"
#include "shared/TaggedLines.h"
#include "shared/TextFile.h"
#include "support/BlockedFolder.h"
#include "support/ReachedFile.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTime>
#include <gtest/gtest.h>

#include <functional>
#include <string>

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

// The words of a refused write: the file named as it is now (strFile: its
// own path, or the name it was moved to), and the name it was reached by
// when that is another; strWhen when it was named damaged.
QString refusal(const QString& strFile, const QString& strReachedBy, bool bOwnKind,
                const QString& strWhen = QStringLiteral("when the program started"))
{
    const QString file = QDir::toNativeSeparators(strFile);
    QString text = bOwnKind ? QStringLiteral("The things were not saved: \"%1\" could not be read whole %2, and "
                                             "saving would replace the things it holds.")
                                  .arg(file, strWhen)
                            : QStringLiteral("\"%1\" was not written: it is the thing definitions file that "
                                             "could not be read whole %2, and the program leaves it as it is.")
                                  .arg(file, strWhen);
    if (QDir::cleanPath(strReachedBy) != QDir::cleanPath(strFile))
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
                EXPECT_EQ(prompter().m_boxes[0].text.toStdString(),
                          refusal(reached.file, reached.path, w.ownKind).toStdString());
                EXPECT_EQ(prompter().m_boxes[0].caption, QStringLiteral("Error"));
                EXPECT_EQ(FileBytesAt(reached.file), damagedBytes());
                EXPECT_EQ(FileBytesAt(reached.path), damagedBytes());
                EXPECT_FALSE(CPendingWrites::IsKept(reached.path)) << "nothing kept to go over it later";
                // Quiet: refused all the same, and said to the caller only.
                CTextFile quiet(reached.path, true);
                quiet.WriteLines(w.lines, w.append);
                EXPECT_TRUE(quiet.IsRefused());
                EXPECT_EQ(quiet.GetLastError().toStdString(),
                          refusal(reached.file, reached.path, w.ownKind).toStdString());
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

// The damaged file's times changed while its bytes did not (touched, as an
// editor that saves unchanged, a sync tool, a restore or a copy that keeps
// times do; its mode changed), here or after it was moved away: still the
// file named, still refused, and named as it is now. Its own number holding
// other bytes (rewritten in place, as a new file given a deleted one's
// number would) is another file and is written. Each is compared byte for
// byte after the write.
TEST(RefusedFiles, AChangeOfItsTimesLeavesItRefusedNewBytesUnderItsNumberDoNot)
{
    const QString moved = QFileInfo(thingsPath()).absolutePath() + QStringLiteral("/moved away.txt");
    auto setTime = [](const QString& path, const QDateTime& when) {
        QFile file(path);
        return file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime);
    };
    const QDateTime hourOn = QDateTime::currentDateTime().addSecs(3600);
    const struct {
        const char* what;
        // Changes the file; where it is then.
        std::function<QString()> change;
        bool refused;
    } cases[] = {
        {"touched an hour on", [&] { return setTime(thingsPath(), hourOn) ? thingsPath() : QString(); }, true},
        {"its times set back, as a copy that keeps them",
         [&] {
             return setTime(thingsPath(), QDateTime(QDate(2001, 5, 4), QTime(3, 2, 1))) ? thingsPath() : QString();
         },
         true},
        {"its mode changed",
         [] {
             return QFile::setPermissions(thingsPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                        ? thingsPath()
                        : QString();
         },
         true},
        {"moved away and touched",
         [&] { return QFile::rename(thingsPath(), moved) && setTime(moved, hourOn) ? moved : QString(); }, true},
        {"moved away, a whole file written at its name, and touched",
         [&] {
             if (!QFile::rename(thingsPath(), moved))
                 return QString();
             CTextFile whole(thingsPath(), false);
             whole.WriteLines(thingLines(), false);
             return whole.IsOk() && setTime(moved, hourOn) ? moved : QString();
         },
         true},
        {"rewritten in place with other bytes of its size",
         [] {
             QByteArray other = damagedBytes();
             other.replace("THREE", "THRE3");
             return writeBytes(thingsPath(), other) ? thingsPath() : QString();
         },
         false},
        {"rewritten in place, longer",
         [] { return writeBytes(thingsPath(), damagedBytes() + "\r\n") ? thingsPath() : QString(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(moved);
        Started started;
        ASSERT_TRUE(started.guard.IsDamaged());
        const QString identity = platform::fileIdentity(thingsPath());
        const QString file = c.change();
        ASSERT_FALSE(file.isEmpty());
        ASSERT_EQ(platform::fileIdentity(file), identity) << "the same file, by its number";
        const QByteArray before = FileBytesAt(file);
        prompter().clear();
        CTextFile write(file, false);
        write.WriteLines(thingLines(), false);
        if (c.refused) {
            EXPECT_TRUE(write.IsRefused());
            EXPECT_EQ(FileBytesAt(file), damagedBytes()) << "written over";
            ASSERT_EQ(prompter().m_boxes.size(), 1);
            EXPECT_EQ(prompter().m_boxes[0].text.toStdString(), refusal(file, file, true).toStdString());
        } else {
            EXPECT_TRUE(write.IsOk());
            EXPECT_EQ(FileBytesAt(file), TaggedLines::ToBytes(thingLines()));
            EXPECT_NE(before, FileBytesAt(file));
            EXPECT_TRUE(prompter().m_boxes.isEmpty()) << prompter().m_boxes.value(0).text.toStdString();
        }
    }
    QFile::remove(moved);
}

// A file a guard names damaged when the operator chose it to load (read by
// a collection's load, checked whole, checked for a cut, or told damaged
// after the caller's own look at its lines): from then on no write of the
// program goes over it, by any name, for the rest of the run (the window
// that loaded it closed), said with the ordinary save's words and when it
// was named. A whole file chosen to load is written as before.
TEST(RefusedFiles, AFileNamedDamagedWhenChosenToLoadIsWrittenByNoWrite)
{
    const QString chosen = QFileInfo(thingsPath()).absolutePath() + QStringLiteral("/chosen.txt");
    const QString loaded = QStringLiteral("when it was chosen to load");
    using Guard = CDefinitionFileGuard;
    const struct {
        const char* what;
        std::function<void(const Guard&)> name;
    } namings[] = {
        {"read by a load", [&](const Guard& g) {
             QStringList lines;
             EXPECT_EQ(g.Read(chosen, lines), Guard::Result::kRefused);
         }},
        {"checked whole", [&](const Guard& g) { EXPECT_FALSE(g.CheckWhole(chosen)); }},
        {"checked for a cut", [&](const Guard& g) { EXPECT_FALSE(g.CheckCutShort(chosen)); }},
        {"told damaged by its caller", [&](const Guard& g) {
             QStringList lines;
             CTextFile(chosen, true).ReadLines(lines);
             g.TellDamaged(chosen, g.Damage(lines));
         }},
    };
    const struct {
        const char* what;
        QStringList lines;
        bool append;
        bool ownKind;
    } writes[] = {
        {"the file's own kind", thingLines(), false, true},
        {"other text", {"some text"}, false, false},
        {"an addition at its end", {"one more line"}, true, false},
    };
    for (const auto& naming : namings) {
        SCOPED_TRACE(naming.what);
        CPendingWrites::Reset();
        platform::RefusedFiles::Clear();
        ASSERT_TRUE(writeBytes(chosen, damagedBytes()));
        {
            const Guard guard{kKind, QStringLiteral("thing"), {100}, &contentsOf, {.titleCode = 100}};
            naming.name(guard);
        }
        for (const testsupport::Reach& way : testsupport::Reaches()) {
            for (const auto& w : writes) {
                SCOPED_TRACE(std::string(way.name) + ", " + w.what);
                const testsupport::Reached reached = way.make(chosen);
                const QByteArray before = FileBytesAt(reached.path);
                prompter().clear();
                CTextFile file(reached.path, false);
                file.WriteLines(w.lines, w.append);
                if (way.same) {
                    EXPECT_TRUE(file.IsRefused());
                    EXPECT_EQ(FileBytesAt(reached.file), damagedBytes()) << "written over";
                    EXPECT_EQ(FileBytesAt(reached.path), damagedBytes()) << "written over";
                    ASSERT_EQ(prompter().m_boxes.size(), 1);
                    EXPECT_EQ(prompter().m_boxes[0].text.toStdString(),
                              refusal(reached.file, reached.path, w.ownKind, loaded).toStdString());
                    EXPECT_FALSE(CPendingWrites::IsKept(reached.path));
                } else {
                    EXPECT_TRUE(file.IsOk());
                    const QByteArray written = TaggedLines::ToBytes(w.lines);
                    EXPECT_EQ(FileBytesAt(reached.path), w.append ? before + written : written);
                    EXPECT_EQ(FileBytesAt(chosen), damagedBytes());
                }
                reached.undo();
            }
        }
    }

    // Whole, it is named nothing and written.
    platform::RefusedFiles::Clear();
    prompter().clear();
    QByteArray whole = damagedBytes();
    whole.replace("100 THREE\r\n", "100 THREE\r\n-@-\r\n");
    ASSERT_TRUE(writeBytes(chosen, whole));
    const Guard guard{kKind, QStringLiteral("thing"), {100}, &contentsOf, {.titleCode = 100}};
    QStringList lines;
    ASSERT_EQ(guard.Read(chosen, lines), Guard::Result::kRead);
    EXPECT_TRUE(guard.CheckWhole(chosen));
    CTextFile file(chosen, false);
    file.WriteLines(thingLines(), false);
    EXPECT_TRUE(file.IsOk());
    EXPECT_EQ(FileBytesAt(chosen), TaggedLines::ToBytes(thingLines()));
    QFile::remove(chosen);
}

// The damaged file moved away, and its guard then wrote a new file in its
// place and read it back, and went away: the moved file, still holding what
// it held when it was named, is refused by every write by any name as
// before, in the words of when it was named; the new file is written.
TEST(RefusedFiles, AFileMovedAwayStaysRefusedAfterItsGuardWroteANewOneInItsPlace)
{
    const QString moved = QFileInfo(thingsPath()).absolutePath() + QStringLiteral("/things.bad");
    QFile::remove(moved);
    {
        Started started;
        ASSERT_TRUE(started.guard.IsDamaged());
        ASSERT_TRUE(QFile::rename(thingsPath(), moved));
        ASSERT_TRUE(started.guard.WriteDefault(thingsPath(), thingLines()));
        QStringList lines;
        ASSERT_EQ(started.guard.ReadDefault(thingsPath(), lines), CDefinitionFileGuard::Result::kRead);
        ASSERT_FALSE(started.guard.IsUnread());
    }
    for (const testsupport::Reach& way : testsupport::Reaches()) {
        SCOPED_TRACE(way.name);
        const testsupport::Reached reached = way.make(moved);
        const QByteArray before = FileBytesAt(reached.path);
        prompter().clear();
        CTextFile file(reached.path, false);
        file.WriteLines(thingLines(), false);
        if (way.same) {
            EXPECT_TRUE(file.IsRefused());
            EXPECT_EQ(FileBytesAt(reached.path), damagedBytes()) << "written over";
            ASSERT_EQ(prompter().m_boxes.size(), 1);
            EXPECT_EQ(prompter().m_boxes[0].text.toStdString(),
                      refusal(testsupport::NamedFile(thingsPath(), damagedBytes(), reached.path), reached.path, true)
                          .toStdString());
        } else {
            EXPECT_TRUE(file.IsOk());
            EXPECT_NE(FileBytesAt(reached.path), before);
            EXPECT_EQ(FileBytesAt(moved), damagedBytes());
        }
        reached.undo();
    }
    CTextFile again(thingsPath(), false);
    again.WriteLines(thingLines(), false);
    EXPECT_TRUE(again.IsOk()) << again.GetLastError().toStdString();
    QFile::remove(moved);
}

// A whole file of another kind put in the things file's place (a copy of the
// others file) is refused there and by every other name; the others file it
// was copied from, read whole by its own guard, is still written where it is.
TEST(RefusedFiles, TheFileACopyInAnotherPlaceWasMadeFromIsWrittenWhereItWasReadWhole)
{
    constexpr int kOtherKind = 2;
    const QByteArray others = TaggedLines::ToBytes({kRule, "#", "200 FIRST", "-@-", "#", kRule, "#@filetype=2"});
    const QString othersPath = QFileInfo(thingsPath()).absolutePath() + QStringLiteral("/Others.txt");
    const QString copyPath = QFileInfo(thingsPath()).absolutePath() + QStringLiteral("/Others copy.txt");
    ASSERT_TRUE(writeBytes(othersPath, others));
    ASSERT_TRUE(writeBytes(thingsPath(), others));
    ASSERT_TRUE(writeBytes(copyPath, others));
    CDefinitionFileGuard things{kKind, QStringLiteral("thing"), {100}, &contentsOf};
    CDefinitionFileGuard otherGuard{kOtherKind, QStringLiteral("other"), {200}, nullptr};
    QStringList lines;
    things.ReadDefault(thingsPath(), lines);
    ASSERT_TRUE(things.IsUnread());
    otherGuard.ReadDefault(othersPath, lines);
    ASSERT_FALSE(otherGuard.IsUnread());
    prompter().clear();

    const QStringList newOthers = {kRule, "#", "200 SECOND", "-@-", "#", kRule, "#@filetype=2"};
    for (const QString& path : {thingsPath(), copyPath}) {
        SCOPED_TRACE(path.toStdString());
        CTextFile refused(path, true);
        refused.WriteLines(newOthers, false);
        EXPECT_TRUE(refused.IsRefused());
        EXPECT_EQ(FileBytesAt(path), others);
    }
    CTextFile own(othersPath, true);
    own.WriteLines(newOthers, false);
    EXPECT_FALSE(own.IsRefused()) << own.GetLastError().toStdString();
    EXPECT_TRUE(own.IsOk());
    EXPECT_EQ(FileBytesAt(othersPath), TaggedLines::ToBytes(newOthers));
    EXPECT_EQ(FileBytesAt(thingsPath()), others);
}
