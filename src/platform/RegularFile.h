#pragma once
// Files the operator names (in a chooser, in a settings field, as a data
// file) are read and replaced only when they are ordinary files. A named
// pipe holds the reading thread until someone writes into it, a device may
// never answer or act on being opened (a serial port keys a transmitter), a
// folder has no lines: each is refused with a word, and nothing here waits.
#include <QFile>
#include <QIODevice>
#include <QString>

namespace platform {

// What keeps the path from being taken as a file: "it is a named pipe
// (FIFO), not a file" and the like. Empty for an ordinary file (or a link to
// one) and for a path where nothing is.
QString notAFileReason(const QString& path);

// What tells the file at the path from another put there in its place (its
// device and number, the link followed); empty where nothing is.
QString fileIdentity(const QString& path);

// Opens file (named already) for reading, after its kind was checked, so
// that neither the open nor a read waits for a writer or a device: false, with why set to the
// reason or the system's error, when it is no ordinary file or cannot be
// opened.
bool openRegularFile(QFile& file, QString* why = nullptr);

// The whole of an ordinary file, read as above.
bool readRegularFile(const QString& path, QByteArray* bytes, QString* why = nullptr);

// Adds bytes at the end of an ordinary file that is there already and waits
// until they are on the disk: what it held before is never touched, and a
// write that fails is taken back, leaving the file as it was. While another
// program holds the file locked (flock or a POSIX lock) it waits up to
// nLockWaitMs for it to let go, then gives up. False, with why, when it is
// a file the program leaves as it is (openForWriting), no ordinary file,
// stays locked, or the bytes could not all be written; pFailure tells how
// far it got.
// With OnItsOwnLine what is added starts a line: a file that ends inside a
// line (cut by a crash or a full disk) gets its line end first, CR LF, or
// the LF after a lone CR; the bytes before it stay as they were.
constexpr int kLockWaitMs = 1000;
enum class AppendStart { AfterLastByte, OnItsOwnLine };
enum class AppendFailure { None, Refused, NotOpened, NotWritten };
bool appendToRegularFile(const QString& path, const QByteArray& bytes, QString* why = nullptr,
                         AppendFailure* pFailure = nullptr, int nLockWaitMs = kLockWaitMs,
                         AppendStart start = AppendStart::AfterLastByte);

} // namespace platform
