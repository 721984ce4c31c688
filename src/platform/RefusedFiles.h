#pragma once
// The files the programs leave as they are for the rest of the run: a
// definitions file a guard could not read (whole) when it read it, at start
// or in a window that reads it, and one a load named damaged. Such a file is
// known by what it holds, its size and its SHA-256: wherever it lies and by
// whatever name it is reached (its own path spelled otherwise, a link, the
// name it was moved to, a copy, a copy put back in its place), no write of
// the program goes over it while it holds those bytes. Once they changed (put
// right by hand, replaced by another file) it is written as before. One whose
// bytes could not be read when it was named is known by what it is (device
// and number) and its size instead.
//
// Every write of a file asks here, at the one door (openForWriting).
#include <QByteArray>
#include <QString>

#include <functional>

namespace platform {

class RefusedFiles {
public:
    // The words for a refused write: strFile names the file as it is now
    // (where it was named while that still holds it, else the path reached),
    // strReachedBy the path the write was given, bytes what it would have
    // written (empty when it is no text the program made, a library's file).
    using Words =
        std::function<QString(const QString& strFile, const QString& strReachedBy, const QByteArray& bytes)>;

    // The file at strPath, as it is now, is refused for the rest of the run,
    // found so strWhen ("when the program started"), which words say. The
    // same bytes refused already keep the words they had, of when they were
    // first found so. Returns when that was; empty when nothing is there.
    static QString Add(const QString& strPath, const QString& strWhen, Words words);
    // The file at strPath, as it is now, was read whole as a file of its own
    // kind: there, while it holds those bytes, it is no refused file, though
    // a copy of it was named in another file's place (band definitions put
    // where the favourites go).
    static void ReadWhole(const QString& strPath);
    // Why strPath may not be written, empty when it may.
    static QString Refusal(const QString& strPath, const QByteArray& bytes = {});
    // Forgets every refusal (a test's fresh start).
    static void Clear();
};

} // namespace platform
