#pragma once
#include <QString>
#include <QStringList>

#include <functional>

// The files a definitions-file guard could not read whole when the program
// started and said it leaves as they are. Every write of a text file asks
// here (CTextFile), whatever command it comes from: one that would go over
// such a file is refused, whether it names the file by its own path,
// another spelling of it, a symbolic or a hard link, or the name the file
// was moved to. Files are told apart by what they are (device and number),
// not by how their paths are spelled.
class CRefusedFiles {
public:
    // The words for a refused write, from the path the write was given and
    // the lines it would have written.
    using Words = std::function<QString(const QString& strReachedBy, const QStringList& lines)>;

    // The file at strPath, as it is now, is refused for pOwner, in place of
    // what pOwner refused before.
    static void Add(const void* pOwner, const QString& strPath, Words words);
    static void Remove(const void* pOwner);
    // Why strPath may not be written, empty when it may.
    static QString Refusal(const QString& strPath, const QStringList& lines);
    // Forgets every refusal (a test's fresh start).
    static void Clear();
};
