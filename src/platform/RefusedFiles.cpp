#include "platform/RefusedFiles.h"

#include "platform/RegularFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <optional>
#include <utility>

namespace platform {

namespace {

// What a file holds, as far as it can be told.
struct Held {
    qint64 size = -1;
    // Empty when it could not be read.
    QByteArray digest;
    // Device and number: what tells a file whose bytes cannot be read.
    QString identity;
};

struct Refused {
    // Where the file was when it was named.
    QString path;
    Held held;
    QString when;
    RefusedFiles::Words words;
};

// Files are written from more than one thread (received text). Never
// destroyed: writes may still ask at the program's very end.
QMutex& mutex()
{
    static auto* one = new QMutex;
    return *one;
}

QList<Refused>& refused()
{
    static auto* all = new QList<Refused>;
    return *all;
}

struct KnownWhole {
    // Canonical.
    QString path;
    Held held;
};

QList<KnownWhole>& readWhole()
{
    static auto* all = new QList<KnownWhole>;
    return *all;
}

// Nothing when nothing is there.
std::optional<Held> heldAt(const QString& strPath)
{
    const QString identity = fileIdentity(strPath);
    if (identity.isEmpty())
        return std::nullopt;
    Held held;
    held.identity = identity;
    QFile file(strPath);
    if (openRegularFile(file)) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (hash.addData(&file) && file.error() == QFileDevice::NoError)
            held.digest = hash.result();
        held.size = file.size();
    } else {
        held.size = QFileInfo(strPath).size();
    }
    return held;
}

// Whether a file holding `now` is the one named as `named`. Bytes that
// cannot be read on either side leave only what the file is to go by.
bool isTheNamed(const Held& named, const Held& now)
{
    if (named.size != now.size)
        return false;
    if (!named.digest.isEmpty() && !now.digest.isEmpty())
        return named.digest == now.digest;
    return named.identity == now.identity;
}

} // namespace

QString RefusedFiles::Add(const QString& strPath, const QString& strWhen, Words words)
{
    const std::optional<Held> held = heldAt(strPath);
    if (!held)
        return {};
    const QMutexLocker lock(&mutex());
    for (const Refused& r : std::as_const(refused()))
        if (isTheNamed(r.held, *held))
            return r.when;
    refused().append(Refused{strPath, *held, strWhen, std::move(words)});
    return strWhen;
}

void RefusedFiles::ReadWhole(const QString& strPath)
{
    const QString canonical = QFileInfo(strPath).canonicalFilePath();
    const std::optional<Held> held = heldAt(strPath);
    if (canonical.isEmpty() || !held)
        return;
    const QMutexLocker lock(&mutex());
    QList<KnownWhole>& all = readWhole();
    for (KnownWhole& r : all)
        if (r.path == canonical) {
            r.held = *held;
            return;
        }
    all.append({canonical, *held});
}

QString RefusedFiles::Refusal(const QString& strPath, const QByteArray& bytes)
{
    QList<Refused> candidates;
    {
        const QMutexLocker lock(&mutex());
        if (refused().isEmpty())
            return {};
        // Nothing there yet: a new file goes over nothing.
        const QFileInfo info(strPath);
        if (!info.exists())
            return {};
        for (const Refused& r : std::as_const(refused()))
            if (r.held.size == info.size())
                candidates.append(r);
    }
    if (candidates.isEmpty())
        return {};
    // The bytes are read outside the lock: a writer thread may wait for it.
    const std::optional<Held> now = heldAt(strPath);
    if (!now)
        return {};
    {
        const QString canonical = QFileInfo(strPath).canonicalFilePath();
        const QMutexLocker lock(&mutex());
        for (const KnownWhole& r : std::as_const(readWhole()))
            if (r.path == canonical && isTheNamed(r.held, *now))
                return {};
    }
    for (const Refused& r : std::as_const(candidates)) {
        if (!isTheNamed(r.held, *now))
            continue;
        // Named where it was named while that still holds it; else as it is
        // reached now (moved away, or what was there replaced).
        const std::optional<Held> there = heldAt(r.path);
        QString file = r.path;
        if (!there || !isTheNamed(r.held, *there)) {
            file = QFileInfo(strPath).canonicalFilePath();
            if (file.isEmpty())
                file = strPath;
        }
        return r.words(file, strPath, bytes);
    }
    return {};
}

void RefusedFiles::Clear()
{
    const QMutexLocker lock(&mutex());
    refused().clear();
    readWhole().clear();
}

} // namespace platform
