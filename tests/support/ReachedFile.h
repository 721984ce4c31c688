#pragma once
// The ways an operator's save can reach a file other than by its own path:
// another spelling of the path, a symbolic link to it or to its folder, a
// hard link, the name it was moved to, a copy of it, and a copy of it put
// back in its place (cp -p and mv, as a restore or an editor that saves by
// renaming does): a file is known by what it holds. And the files that are
// not it (a copy with one byte changed, another file beside it). Each makes
// what it needs beside the file and gives the path a save is given, and
// where the file's bytes are then.
//
//   for (const testsupport::Reach& way : testsupport::Reaches()) {
//       const testsupport::Reached reached = way.make(path);
//       ... save to reached.path ...
//       EXPECT_EQ(testsupport::FileBytesAt(reached.file), damagedBytes);
//       reached.undo();
//   }
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <functional>
#include <unistd.h>
#include <vector>

namespace testsupport {

struct Reached {
    // The path a save is given.
    QString path;
    // Where the file reached is now (moved: the new name).
    QString file;
    // Puts everything back as it was (the file under its own path).
    std::function<void()> undo;
};

struct Reach {
    const char* name;
    // Reaches the file itself: a save there must not write it.
    bool same;
    std::function<Reached(const QString& path)> make;
};

inline QByteArray FileBytesAt(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where a refusal names a file it leaves as it is: where it was named
// (strNamedAt) while that still holds its bytes, else where the write
// reached it.
inline QString NamedFile(const QString& strNamedAt, const QByteArray& bytes, const QString& strReachedBy)
{
    if (FileBytesAt(strNamedAt) == bytes)
        return strNamedAt;
    const QString canonical = QFileInfo(strReachedBy).canonicalFilePath();
    return canonical.isEmpty() ? strReachedBy : canonical;
}

// A copy of the file that keeps its times and mode, as cp -p makes one.
inline bool CopyKeepingTimes(const QString& from, const QString& to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return false;
    QFile copy(to);
    const QFileInfo info(from);
    return copy.open(QIODevice::ReadWrite) &&
           copy.setFileTime(info.lastModified(), QFileDevice::FileModificationTime) &&
           copy.setFileTime(info.lastRead(), QFileDevice::FileAccessTime);
}

// The file put back by a copy of itself: the same bytes under a new number.
inline bool PutBackByACopy(const QString& path)
{
    const QString copy = path + QStringLiteral(".tmp");
    return CopyKeepingTimes(path, copy) &&
           std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) == 0;
}

inline const std::vector<Reach>& Reaches()
{
    static const std::vector<Reach> all = {
        {"its own path", true, [](const QString& path) { return Reached{path, path, [] {}}; }},
        {"another spelling of its path", true,
         [](const QString& path) {
             const QFileInfo info(path);
             const QString spelled = info.absolutePath() + QStringLiteral("/../") + info.dir().dirName() +
                                     QStringLiteral("//./") + info.fileName();
             return Reached{spelled, path, [] {}};
         }},
        {"a symbolic link to it", true,
         [](const QString& path) {
             const QString link = QFileInfo(path).absolutePath() + QStringLiteral("/reached by a link.txt");
             QFile::remove(link);
             QFile::link(path, link);
             return Reached{link, path, [link] { QFile::remove(link); }};
         }},
        {"a symbolic link to its folder", true,
         [](const QString& path) {
             const QFileInfo info(path);
             const QString link = QDir::tempPath() + QStringLiteral("/reached folder link");
             QFile::remove(link);
             QFile::link(info.absolutePath(), link);
             return Reached{link + QLatin1Char('/') + info.fileName(), path, [link] { QFile::remove(link); }};
         }},
        {"a hard link to it", true,
         [](const QString& path) {
             const QString link = QFileInfo(path).absolutePath() + QStringLiteral("/reached by a hard link.txt");
             QFile::remove(link);
             (void)::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData());
             return Reached{link, path, [link] { QFile::remove(link); }};
         }},
        {"the name it was moved to", true,
         [](const QString& path) {
             const QString moved = QFileInfo(path).absolutePath() + QStringLiteral("/moved away.txt");
             QFile::remove(moved);
             QFile::rename(path, moved);
             return Reached{moved, moved, [path, moved] { QFile::rename(moved, path); }};
         }},
        {"a copy of it", true,
         [](const QString& path) {
             const QString copy = QFileInfo(path).absolutePath() + QStringLiteral("/a copy.txt");
             CopyKeepingTimes(path, copy);
             return Reached{copy, path, [copy] { QFile::remove(copy); }};
         }},
        {"a copy of it put back in its place", true,
         [](const QString& path) {
             PutBackByACopy(path);
             return Reached{path, path, [] {}};
         }},
        {"a copy of it with one byte changed", false,
         [](const QString& path) {
             const QString copy = QFileInfo(path).absolutePath() + QStringLiteral("/a changed copy.txt");
             QByteArray bytes = FileBytesAt(path);
             bytes[bytes.size() / 2] = bytes[bytes.size() / 2] == 'x' ? 'y' : 'x';
             QFile file(copy);
             if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                 file.write(bytes);
             return Reached{copy, path, [copy] { QFile::remove(copy); }};
         }},
        {"another file beside it", false,
         [](const QString& path) {
             const QString other = QFileInfo(path).absolutePath() + QStringLiteral("/another file.txt");
             QFile::remove(other);
             return Reached{other, path, [other] { QFile::remove(other); }};
         }},
    };
    return all;
}

} // namespace testsupport
