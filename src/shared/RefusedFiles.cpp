#include "shared/RefusedFiles.h"

#include "platform/RegularFile.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <optional>
#include <utility>

namespace {
// Refusals added for the rest of the run have this owner.
const char kRun = 0;

struct Refused {
    const void* owner;
    // Where the file was when it was named.
    QString path;
    // What it is (device and number) and what it held then: a new file
    // given the number of one deleted holds something else, while one only
    // touched (a sync tool, a copy keeping times) is still the file named.
    QString identity;
    qint64 size;
    // Empty when it could not be read: then it is told by what it is alone.
    QByteArray digest;
    CRefusedFiles::Words words;
};

// Text files are written from more than one thread (received text).
// Neither is ever destroyed: guards that live as long as the program leave
// at its very end.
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

std::optional<Refused> named(const void* pOwner, const QString& strPath, CRefusedFiles::Words words)
{
    const QString identity = platform::fileIdentity(strPath);
    if (identity.isEmpty())
        return std::nullopt;
    QByteArray bytes;
    const bool read = platform::readRegularFile(strPath, &bytes);
    return Refused{pOwner, strPath, identity, read ? bytes.size() : QFileInfo(strPath).size(),
                   read ? QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) : QByteArray(), std::move(words)};
}

// Whether the file at strPath, whose identity is that of r, still holds
// what it held when named. One that cannot be read now is taken for it.
bool holdsTheSame(const Refused& r, const QString& strPath)
{
    if (QFileInfo(strPath).size() != r.size)
        return false;
    if (r.digest.isEmpty())
        return true;
    QByteArray bytes;
    if (!platform::readRegularFile(strPath, &bytes))
        return true;
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) == r.digest;
}
} // namespace

void CRefusedFiles::Add(const void* pOwner, const QString& strPath, Words words)
{
    std::optional<Refused> one = named(pOwner, strPath, std::move(words));
    const QMutexLocker lock(&mutex());
    refused().removeIf([pOwner](const Refused& r) { return r.owner == pOwner; });
    if (one)
        refused().append(std::move(*one));
}

void CRefusedFiles::AddForRun(const QString& strPath, Words words)
{
    std::optional<Refused> one = named(&kRun, strPath, std::move(words));
    if (!one)
        return;
    const QMutexLocker lock(&mutex());
    refused().removeIf([&one](const Refused& r) { return r.owner == &kRun && r.identity == one->identity; });
    refused().append(std::move(*one));
}

void CRefusedFiles::Remove(const void* pOwner)
{
    const QMutexLocker lock(&mutex());
    refused().removeIf([pOwner](const Refused& r) { return r.owner == pOwner; });
}

QString CRefusedFiles::Refusal(const QString& strPath, const QStringList& lines)
{
    {
        const QMutexLocker lock(&mutex());
        if (refused().isEmpty())
            return {};
    }
    // Nothing there yet: a new file goes over nothing.
    const QString identity = platform::fileIdentity(strPath);
    if (identity.isEmpty())
        return {};
    QList<Refused> candidates;
    {
        const QMutexLocker lock(&mutex());
        for (const Refused& r : std::as_const(refused()))
            if (r.identity == identity)
                candidates.append(r);
    }
    // The bytes are read outside the lock: a writer thread may wait for it.
    for (const Refused& r : std::as_const(candidates)) {
        if (!holdsTheSame(r, strPath))
            continue;
        // Named as it is now: by the name it was moved to when its own
        // path holds another file.
        QString file = r.path;
        if (platform::fileIdentity(r.path) != identity) {
            file = QFileInfo(strPath).canonicalFilePath();
            if (file.isEmpty())
                file = strPath;
        }
        return r.words(file, strPath, lines);
    }
    return {};
}

void CRefusedFiles::Clear()
{
    const QMutexLocker lock(&mutex());
    refused().clear();
}
