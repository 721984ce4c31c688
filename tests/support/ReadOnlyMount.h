#pragma once
// Files and folders that no one can write, root included, and that become
// writable again, as on a file system mounted read-only: each is mounted
// over itself, read-only ("Read-only file system"). A process that may
// mount (root) mounts where it runs; one that may not runs the whole case
// again in a user and mount namespace of its own (OwnNamespace.h), as
// SmallDisk does, so the case runs as any user. What is mounted is taken
// off at the end.
//
// A file or folder already open for writing is still written through what
// was opened: only what is opened afterwards finds it read-only (a folder
// refuses every new file in it at once).
//
//   TEST(Logbook, ReadOnlyAtStart...)
//   {
//       testsupport::ReadOnlyMount readOnly;
//       if (readOnly.RanInItsOwnProcess())
//           return;
//       ASSERT_TRUE(readOnly.CanMount()) << readOnly.ErrorText().toStdString();
//       ASSERT_TRUE(readOnly.Block(file)) << readOnly.ErrorText().toStdString();
//       ...
//       ASSERT_TRUE(readOnly.Free(file)) << readOnly.ErrorText().toStdString();
//   }
#include <QString>
#include <QStringList>

namespace testsupport {

class ReadOnlyMount {
public:
    ReadOnlyMount();
    ~ReadOnlyMount();
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;

    bool CanMount() const { return m_bCanMount; }
    // The case ran whole in a process of its own and its failures were
    // told here: it ends here.
    bool RanInItsOwnProcess() const { return m_bRanElsewhere; }
    // Why the last step failed.
    QString ErrorText() const { return m_error; }

    // The file or folder (it must be there) read-only from now on.
    bool Block(const QString& path);
    // A file or folder inside a blocked folder writable again, the rest of
    // the folder staying read-only.
    bool Open(const QString& path);
    // Writable again: what Block or Open mounted there taken off, with
    // whatever was mounted inside it since.
    bool Free(const QString& path);

    // The system's words for a write refused so.
    static QString Reason();

private:
    bool BindOverItself(const QString& path, bool bReadOnly);

    QStringList m_mounted;  // in the order mounted
    QString m_error;
    bool m_bCanMount = false;
    bool m_bRanElsewhere = false;
};

} // namespace testsupport
