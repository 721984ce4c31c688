#include "platform/DataFolder.h"
#include "support/BlockedFolder.h"
#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QFile>
#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <thread>
#include <gtest/gtest.h>

TEST(DataFolder, FollowsEnvironmentOverride)
{
    EXPECT_EQ(platform::dataFolder(), testsupport::dataFolder());
    EXPECT_EQ(platform::dataFilePath(QStringLiteral("FT-817 Favourites.txt")),
              testsupport::dataFolder() + QStringLiteral("/FT-817 Favourites.txt"));
}

TEST(DataFolder, AtomicWriteKeepsOldFileOnFailure)
{
    const QString path = platform::dataFilePath(QStringLiteral("x.txt"));
    ASSERT_TRUE(platform::writeFileAtomically(path, "first"));
    QString error;
    // A folder that does not exist: the write fails and reports why.
    EXPECT_FALSE(platform::writeFileAtomically(testsupport::dataFolder() + QStringLiteral("/missing/y.txt"), "z", &error));
    EXPECT_FALSE(error.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("first"));
}

TEST(DataFolder, AtomicWriteThatRunsOutOfRoomKeepsTheOldFile)
{
    const QString path = platform::dataFilePath(QStringLiteral("log.adi"));
    ASSERT_TRUE(platform::writeFileAtomically(path, QByteArray(100, 'a')));
    // A file-size limit refuses the bytes past it (for root too); the new
    // content is short enough to sit in the device's buffer until the end.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 150;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool ok = platform::writeFileAtomically(path, QByteArray(200, 'b'), &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(100, 'a'));
}

// The program remakes its data folder whenever it uses it; a test that
// blocks and restores the folder meanwhile must still get it back each time.
TEST(DataFolder, ABlockedFolderComesBackWhileTheProgramKeepsRemakingIt)
{
    const QString folder = platform::dataFolder();
    ASSERT_TRUE(platform::writeFileAtomically(folder + QStringLiteral("/kept.txt"), "kept"));
    std::atomic<bool> done{false};
    std::thread program([&] {
        while (!done)
            platform::dataFolder();
    });
    int blocked = 0;
    int restored = 0;
    for (int i = 0; i < 300; ++i) {
        testsupport::BlockedFolder block(folder);
        blocked += block.IsBlocked();
        restored += block.Restore();
    }
    done = true;
    program.join();
    EXPECT_EQ(blocked, 300);
    EXPECT_EQ(restored, 300);
    QFile kept(folder + QStringLiteral("/kept.txt"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << "the folder back is not the one blocked";
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral(".blocked")));
}
