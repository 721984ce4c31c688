#pragma once
#include <QString>
#include <QStringList>

#include <functional>

// The files a definitions-file guard could not read whole (at start, or
// when the operator chose one to load) and said it leaves as they are.
// Every write of a file asks here (CTextFile, and every writer of its own:
// the logbook files, the DSP library's output wave), whatever command it
// comes from: one that would go over such a file is refused, whether it
// names the file by its own path, another spelling of it, a symbolic or a
// hard link, or the name the file was moved to. Files are told apart by
// what they are (device and number) and what they hold, not by how their
// paths are spelled nor when they were last touched.
class CRefusedFiles {
public:
    // The words for a refused write: strFile names the file as it is now
    // (where it was named, or the name it was moved to), strReachedBy the
    // path the write was given, lines what it would have written (none for
    // a file that is not text).
    using Words =
        std::function<QString(const QString& strFile, const QString& strReachedBy, const QStringList& lines)>;

    // The file at strPath, as it is now, is refused for pOwner, in place of
    // what pOwner refused before.
    static void Add(const void* pOwner, const QString& strPath, Words words);
    // The file at strPath, as it is now, is refused for the rest of the run
    // (one named damaged when it was chosen to load).
    static void AddForRun(const QString& strPath, Words words);
    static void Remove(const void* pOwner);
    // Why strPath may not be written, empty when it may.
    static QString Refusal(const QString& strPath, const QStringList& lines = {});
    // Forgets every refusal (a test's fresh start).
    static void Clear();
};
