// Writes that fail on a real path (a regular file where the folder should
// be, as root passes every permission; a disk really full) are kept, told once per file, and
// written when the folder is there again: at the next try, by the timer, or
// at closing; closing tells what it still cannot write.
#include "shared/PendingWrites.h"
#include "shared/DefinitionFileGuard.h"
#include "shared/TextFile.h"

#include "platform/DataFolder.h"

#include "support/ScriptedPrompter.h"
#include "support/SmallDisk.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {
QString folder()
{
    return testsupport::dataFolder() + QStringLiteral("/sub");
}

QString fileIn(const QString& name)
{
    return folder() + QLatin1Char('/') + name;
}

// The folder's name taken by a regular file: every path through it fails.
void block()
{
    QDir(folder()).removeRecursively();
    QFile f(folder());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("in the way\n");
}

void unblock()
{
    QFile::remove(folder());
    ASSERT_TRUE(QDir().mkpath(folder()));
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

const QList<testsupport::ScriptedPrompter::Box>& boxes()
{
    return testsupport::prompter().m_boxes;
}
} // namespace

TEST(PendingWrites, AFailedWriteIsToldOnceKeptAndWrittenLater)
{
    block();
    const QString path = fileIn(QStringLiteral("list.txt"));
    CTextFile(path, false).WriteLines({QStringLiteral("first")}, false);
    CTextFile(path, false).WriteLines({QStringLiteral("second"), QStringLiteral("edit")}, false);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].text.startsWith(QStringLiteral("Error creating %1 ").arg(path))) << boxes()[0].text.toStdString();
    EXPECT_TRUE(boxes()[0].text.endsWith(CPendingWrites::KeptText()));
    EXPECT_TRUE(CPendingWrites::IsKept(path));

    // Still blocked: tried again, not told again.
    EXPECT_EQ(CPendingWrites::RetryKept(), 1);
    EXPECT_EQ(boxes().size(), 1);

    unblock();
    EXPECT_EQ(CPendingWrites::RetryKept(), 0);
    EXPECT_EQ(bytesOf(path), QByteArray("second\r\nedit"));
    EXPECT_FALSE(CPendingWrites::IsKept(path));

    // Written once: a new failure of the file is told again.
    block();
    CTextFile(path, false).WriteLines({QStringLiteral("third")}, false);
    EXPECT_EQ(boxes().size(), 2);
    // A quiet writer tells the operator itself: kept all the same.
    const QString quiet = fileIn(QStringLiteral("quiet.txt"));
    CTextFile(quiet, true).WriteLines({QStringLiteral("q")}, false);
    EXPECT_EQ(boxes().size(), 2);
    EXPECT_TRUE(CPendingWrites::IsKept(quiet));
}

TEST(PendingWrites, WritesThatFailedGoBeforeTheNextAppendAsTheyWouldHave)
{
    struct Case {
        bool firstAppends;
        QByteArray before;
        QByteArray after;
    };
    // Appends join with no line end between them; a first write that
    // replaces the file still replaces it when written later.
    const QList<Case> cases = {
        {true, "old\r\n", "old\r\none\r\ntwothree"},
        {false, "old\r\n", "one\r\ntwothree"},
    };
    for (const Case& c : cases) {
        unblock();
        const QString path = fileIn(QStringLiteral("log.txt"));
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(c.before);
        old.close();
        block();
        CTextFile(path, true).WriteLines({QStringLiteral("one"), QStringLiteral("two")}, c.firstAppends);
        CTextFile(path, true).WriteLines({QStringLiteral("three")}, true);
        ASSERT_TRUE(CPendingWrites::IsKept(path));
        // The folder back with the file as it was.
        QFile::remove(folder());
        ASSERT_TRUE(QDir().mkpath(folder()));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(c.before);
        old.close();
        CTextFile(path, true).WriteLines({QString()}, true);
        EXPECT_EQ(bytesOf(path), c.after) << c.firstAppends;
        EXPECT_FALSE(CPendingWrites::IsKept(path));
        // Nothing written twice by a later try.
        EXPECT_EQ(CPendingWrites::RetryKept(), 0);
        EXPECT_EQ(bytesOf(path), c.after);
    }
}

TEST(PendingWrites, TheTimerWritesWhatWasKept)
{
    CPendingWrites::SetRetryInterval(50);
    block();
    const QString path = fileIn(QStringLiteral("timed.txt"));
    CTextFile(path, false).WriteLines({QStringLiteral("kept")}, false);
    ASSERT_TRUE(CPendingWrites::IsKept(path));
    unblock();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bytesOf(path) == "kept"; }, testsupport::longestWaitMs()));
    EXPECT_FALSE(CPendingWrites::IsKept(path));
    CPendingWrites::SetRetryInterval(5000);
}

TEST(PendingWrites, ClosingWritesWhatItCanAndTellsWhatIsLost)
{
    block();
    const QString lost = fileIn(QStringLiteral("lost.txt"));
    CTextFile(lost, false).WriteLines({QStringLiteral("x")}, false);
    const QString saved = testsupport::dataFolder() + QStringLiteral("/saved.txt");
    bool writable = false;
    CPendingWrites::Write(saved, [&](QString* why) {
        if (writable) {
            QFile f(saved);
            return f.open(QIODevice::WriteOnly) && f.write("ok") == 2;
        }
        *why = QStringLiteral("the disk is full");
        return false;
    });
    ASSERT_EQ(boxes().size(), 2);
    EXPECT_EQ(boxes()[1].text, QStringLiteral("\"%1\" could not be written (the disk is full).\n").arg(saved) +
                                   CPendingWrites::KeptText());

    writable = true;
    const QString told = CPendingWrites::AtClose();
    EXPECT_EQ(bytesOf(saved), QByteArray("ok"));
    ASSERT_EQ(boxes().size(), 3);
    EXPECT_EQ(boxes()[2].text, told);
    EXPECT_TRUE(told.startsWith(QStringLiteral("This file could not be written:\n\"%1\" (").arg(lost)))
        << told.toStdString();
    EXPECT_TRUE(told.endsWith(QStringLiteral("What was not written is lost when the program ends.")));
    EXPECT_FALSE(told.contains(saved));

    // Nothing kept: closing says nothing.
    unblock();
    EXPECT_TRUE(CPendingWrites::AtClose().isEmpty());
    EXPECT_EQ(bytesOf(lost), QByteArray("x"));
    EXPECT_EQ(boxes().size(), 3);
}

using testsupport::SmallDisk;

TEST(PendingWrites, AFullDiskKeepsTheWriteUntilThereIsRoom)
{
    SmallDisk small(testsupport::dataFolder() + QStringLiteral("/small"));
    if (small.RanInItsOwnProcess())
        return;
    ASSERT_TRUE(small.IsMounted()) << small.ErrorText().toStdString();
    const QString disk = small.Folder();
    // Filled to the last byte.
    const QString filler = disk + QStringLiteral("/filler");
    {
        QFile f(filler);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (f.write(block) == block.size() && f.flush()) {
        }
    }
    const QString path = disk + QStringLiteral("/list.txt");
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("favourite %1").arg(i);
    CTextFile(path, false).WriteLines(lines, false);
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].text.contains(QStringLiteral("No space left on device"))) << boxes()[0].text.toStdString();
    EXPECT_TRUE(CPendingWrites::IsKept(path));
    EXPECT_EQ(CPendingWrites::RetryKept(), 1);

    ASSERT_TRUE(QFile::remove(filler));
    EXPECT_EQ(CPendingWrites::RetryKept(), 0);
    EXPECT_EQ(bytesOf(path), lines.join(QStringLiteral("\r\n")).toLatin1());
    EXPECT_EQ(boxes().size(), 1);
}

// The program's own folder could not be made at the first save (a file in
// its way); once the way is free, the kept write makes it and goes in.
TEST(PendingWrites, AKeptWriteMakesTheProgramsOwnFolderOnceItCan)
{
    const QString own = platform::dataFolder();
    const QString path = platform::dataFilePath(QStringLiteral("own list.txt"));
    ASSERT_TRUE(QDir(own).removeRecursively());
    {
        QFile inTheWay(own);
        ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    }
    CTextFile(path, false).WriteLines({QStringLiteral("kept")}, false);
    ASSERT_EQ(boxes().size(), 1);
    ASSERT_TRUE(CPendingWrites::IsKept(path));
    EXPECT_EQ(CPendingWrites::RetryKept(), 1);

    ASSERT_TRUE(QFile::remove(own));
    EXPECT_EQ(CPendingWrites::RetryKept(), 0);
    EXPECT_EQ(bytesOf(path), QByteArray("kept"));
    EXPECT_TRUE(CPendingWrites::AtClose().isEmpty());
}

TEST(PendingWrites, AFileFoundWhereNoneWasIsNotWrittenOver)
{
    // The folder out of reach at the start: the defaults written then are
    // kept. The operator's own file is there once the folder is back.
    block();
    const QString path = fileIn(QStringLiteral("own.txt"));
    CTextFile(path, false).WriteLines({QStringLiteral("defaults")}, false);
    ASSERT_EQ(boxes().size(), 1);
    unblock();
    {
        QFile own(path);
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("the operator's own");
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(CPendingWrites::RetryKept(), 1);
        EXPECT_EQ(bytesOf(path), QByteArray("the operator's own"));
        ASSERT_EQ(boxes().size(), 2) << "told once";
        EXPECT_EQ(boxes()[1].text, QStringLiteral("\"%1\" was not written: a file was found there that this program "
                                                  "did not read when it started; it is left as it is.")
                                       .arg(QDir::toNativeSeparators(path)));
    }
    EXPECT_TRUE(CPendingWrites::AtClose(false).contains(QStringLiteral("did not read when it started")));

    // A file that stays missing is written when the folder is back, and a
    // save made after the folder is back writes as ever.
    block();
    const QString fresh = fileIn(QStringLiteral("fresh.txt"));
    CTextFile(fresh, true).WriteLines({QStringLiteral("made here")}, false);
    unblock();
    CTextFile(path, true).WriteLines({QStringLiteral("saved after")}, false);
    EXPECT_EQ(CPendingWrites::RetryKept(), 0);
    EXPECT_EQ(bytesOf(fresh), QByteArray("made here"));
    EXPECT_EQ(bytesOf(path), QByteArray("saved after"));
}

// A definitions file that could not be read at the start (saved in UTF-16 by
// another editor) is never written over: what the operator added meanwhile is
// named as lost at closing with every other file closing cannot write, while
// the program runs or when a save is refused as it closes.
TEST(PendingWrites, ASaveRefusedOverAnUnreadFileIsNamedAsLostAtClosing)
{
    const QString path = fileIn(QStringLiteral("favourites.txt"));
    const QString refusal = QStringLiteral("The favourites were not saved: \"%1\" could not be read when the program "
                                           "started, and saving would replace the favourites it holds.")
                                .arg(QDir::toNativeSeparators(path));
    const QString lost = refusal + QStringLiteral("\nWhat was not saved is lost when the program ends.");
    const QStringList own = {QStringLiteral("#@filetype=4"), QStringLiteral("100 FAV_OWN"), QStringLiteral("-@-")};
    QByteArray utf16("\xff\xfe");
    for (const char c : own.join(QStringLiteral("\r\n")).toLatin1())
        utf16.append(c).append('\0');
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "refused as the program closes" : "refused while it runs");
        CPendingWrites::Reset();
        testsupport::prompter().clear();
        unblock();
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(utf16);
        }
        CDefinitionFileGuard guard(4, QStringLiteral("favourite"), {100}, nullptr);
        QStringList lines;
        ASSERT_EQ(guard.ReadDefault(path, lines), CDefinitionFileGuard::Result::kRefused);
        ASSERT_EQ(boxes().size(), 1);

        CDefinitionFileGuard::SetClosing(closing);
        EXPECT_FALSE(guard.MaySave(path));
        CDefinitionFileGuard::SetClosing(false);
        ASSERT_EQ(boxes().size(), closing ? 1 : 2) << "closing tells it once, in its own box";
        if (!closing)
            EXPECT_EQ(boxes()[1].text, refusal);
        EXPECT_TRUE(CPendingWrites::IsKept(path));
        EXPECT_EQ(CPendingWrites::RetryKept(), 1);
        EXPECT_EQ(CPendingWrites::AtClose(false), lost);
        EXPECT_EQ(bytesOf(path), utf16) << "left as it is";
    }

    // The operator took the unreadable file away: the next save goes in, and
    // closing has nothing to tell.
    ASSERT_TRUE(QFile::remove(path));
    CDefinitionFileGuard guard(4, QStringLiteral("favourite"), {100}, nullptr);
    QStringList lines;
    ASSERT_EQ(guard.ReadDefault(path, lines), CDefinitionFileGuard::Result::kMissing);
    EXPECT_TRUE(guard.MaySave(path));
    EXPECT_TRUE(guard.WriteDefault(path, own));
    EXPECT_FALSE(CPendingWrites::IsKept(path));
    EXPECT_TRUE(CPendingWrites::AtClose(false).isEmpty());
}
