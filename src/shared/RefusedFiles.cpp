#include "shared/RefusedFiles.h"

#include "platform/RegularFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <utility>

namespace {
struct Refused {
    const void* owner;
    // The file as it was read: its identity, and its size and time, so that
    // a new file given the number of one deleted is not taken for it.
    QString identity;
    qint64 size;
    QDateTime modified;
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

void removeOwner(const void* pOwner)
{
    refused().removeIf([pOwner](const Refused& r) { return r.owner == pOwner; });
}
} // namespace

void CRefusedFiles::Add(const void* pOwner, const QString& strPath, Words words)
{
    const QString identity = platform::fileIdentity(strPath);
    const QFileInfo info(strPath);
    const QMutexLocker lock(&mutex());
    removeOwner(pOwner);
    if (!identity.isEmpty())
        refused().append(Refused{pOwner, identity, info.size(), info.lastModified(), std::move(words)});
}

void CRefusedFiles::Remove(const void* pOwner)
{
    const QMutexLocker lock(&mutex());
    removeOwner(pOwner);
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
    const QFileInfo info(strPath);
    Words words;
    {
        const QMutexLocker lock(&mutex());
        for (const Refused& r : std::as_const(refused())) {
            if (identity == r.identity && info.size() == r.size && info.lastModified() == r.modified) {
                words = r.words;
                break;
            }
        }
    }
    return words ? words(strPath, lines) : QString();
}

void CRefusedFiles::Clear()
{
    const QMutexLocker lock(&mutex());
    refused().clear();
}
