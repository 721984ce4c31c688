#pragma once
// The ways an operator's save can reach a file other than by its own path:
// another spelling of the path, a symbolic link to it or to its folder, a
// hard link, and the name it was moved to; and the files that are not it (a
// copy, another file beside it). Each makes what it needs beside the file
// and gives the path a save is given, and where the file's bytes are then.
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
        {"a copy of it", false,
         [](const QString& path) {
             const QString copy = QFileInfo(path).absolutePath() + QStringLiteral("/a copy.txt");
             QFile::remove(copy);
             QFile::copy(path, copy);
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
