// What a definitions file holds is the base against which another copy's
// changes are told apart from this copy's: a save kept while the folder was
// out of reach and written later by the retry is that base from then on.
#include "shared/DefinitionFileGuard.h"

#include "shared/PendingWrites.h"
#include "shared/TextFile.h"
#include "support/BlockedFolder.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The kind number the guard is built for; contentsOf gives text for this kind only.
constexpr int kKind = 1;

QString contentsOf(int nKind)
{
    return nKind == kKind ? QStringLiteral("Test definitions") : QString();
}

// Builds a minimal definitions file: each name becomes "#", "100 name" and "-@-", followed by the
// filetype line naming kKind.
QStringList fileOf(const QStringList& names)
{
    QStringList lines;
    for (const QString& name : names)
        lines << QStringLiteral("#") << QStringLiteral("100 ") + name << QStringLiteral("-@-");
    lines << QStringLiteral("#@filetype=%1").arg(kKind);
    return lines;
}

// Reads the file back and keeps the names from its "100 " lines; mid(4) drops the code and its
// space.
QStringList namesOnDisk(const QString& path)
{
    CTextFile file(path, true);
    QStringList lines;
    file.ReadLines(lines);
    QStringList names;
    for (const QString& line : lines)
        if (line.startsWith(QStringLiteral("100 ")))
            names << line.mid(4);
    return names;
}

} // namespace

TEST(DefinitionFileGuard, AKeptSaveWrittenLaterIsTheBaseOfTheNextSave)
{
    const QString folder = testsupport::dataFolder() + QStringLiteral("/guarded");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Things.txt");
    CTextFile(path, true).WriteLines(fileOf({"ONE"}), false);
    CDefinitionFileGuard guard(kKind, QStringLiteral("thing"), {100}, &contentsOf);
    QStringList lines;
    ASSERT_EQ(guard.ReadDefault(path, lines), CDefinitionFileGuard::Result::kRead);
    testsupport::prompter().clear();

    auto save = [&](QStringList out) {
        EXPECT_FALSE(guard.TakeInOthers(path, out)) << "nothing of another copy";
        return guard.WriteDefault(path, out);
    };
    {
        // While the folder is blocked the save fails and is kept for a retry.
        testsupport::BlockedFolder blocked(folder);
        ASSERT_TRUE(blocked.IsBlocked());
        EXPECT_FALSE(save(fileOf({"ONE", "X"})));
    }
    // RetryKept returns how many writes are still kept, so 0 means the kept save reached disk.
    ASSERT_EQ(CPendingWrites::RetryKept(), 0) << "the retry wrote it";
    ASSERT_EQ(namesOnDisk(path), (QStringList{"ONE", "X"}));

    // The base is now ONE and X, so X's removal counts as this copy's change: it stays removed and
    // no box mentions another copy.
    EXPECT_TRUE(save(fileOf({"ONE"})));
    EXPECT_EQ(namesOnDisk(path), QStringList{"ONE"}) << "X stays removed";
    for (const auto& box : testsupport::prompter().m_boxes)
        EXPECT_FALSE(box.text.contains(QStringLiteral("another copy"))) << box.text.toStdString();
    // Clears kept writes so that later tests start with none.
    CPendingWrites::Reset();
}
