#pragma once
// A folder on a small file system of its own (a tmpfs), for a disk that is
// really full; unmounted at the end. A process that may mount (root) mounts
// it where it runs. One that may not runs the whole test case again in a
// process of its own, in a user and mount namespace where it may, and takes
// that run's outcome for the case's: so the case runs everywhere, as any
// user, without any right to mount.
//
//   TEST(Files, AFullDisk...)
//   {
//       testsupport::SmallDisk small(testsupport::dataFolder() + "/small", "size=16k");
//       if (small.RanInItsOwnProcess())
//           return;
//       ASSERT_TRUE(small.IsMounted()) << small.ErrorText().toStdString();
//       testsupport::SmallDisk::Fill(small.Folder() + "/filler");
//       ...
//   }
#include <QString>

namespace testsupport {

class SmallDisk {
public:
    // folder: where the file system is mounted (made when missing); size:
    // tmpfs's option ("size=64k").
    explicit SmallDisk(const QString& folder, const char* size = "size=64k");
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    QString Folder() const { return m_folder; }
    bool IsMounted() const { return m_mounted; }
    // The case ran whole in a process of its own, where the file system
    // could be mounted, and its failures were told here: it ends here.
    bool RanInItsOwnProcess() const { return m_ranElsewhere; }
    // Why no small file system could be had, each way tried.
    QString ErrorText() const { return m_error; }
    // More (or less) room, keeping what it holds.
    bool Resize(const char* size);

    // Fills the disk to the last byte with the file given.
    static void Fill(const QString& filler);

private:
    QString m_folder;
    QString m_error;
    bool m_mounted = false;
    bool m_ranElsewhere = false;
};

} // namespace testsupport
