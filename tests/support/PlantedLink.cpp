/*
 * Plants a symbolic link in the temporary folder that points at a marker file under the test root.
 * Untouched later checks that the file still holds its marker bytes and that the link is still a
 * link.
 */
#include "support/PlantedLink.h"

#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

namespace testsupport {

namespace {
const QByteArray kTheirs = "theirs";
}

PlantedLink::PlantedLink(const QString& name)
    : m_strOthers(rootFolder() + QStringLiteral("/someone else's file")),
      m_strLink(QDir::tempPath() + QLatin1Char('/') + name)
{
    QFile other(m_strOthers);
    if (!other.open(QIODevice::WriteOnly) || other.write(kTheirs) != kTheirs.size())
        return;
    other.close();
    // A leftover file of that name is removed first, since QFile::link will not replace an
    // existing file.
    QFile::remove(m_strLink);
    m_bPlanted = QFile::link(m_strOthers, m_strLink);
}

PlantedLink::~PlantedLink()
{
    QFile::remove(m_strLink);
}

bool PlantedLink::Untouched() const
{
    QFile other(m_strOthers);
    return other.open(QIODevice::ReadOnly) && other.readAll() == kTheirs && QFileInfo(m_strLink).isSymLink();
}

bool PlantedLink::OwnersOnly(const QString& folder)
{
    const QFileInfo info(folder);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The folder passes only if it is a directory, is not the temporary folder itself, has the
    // test root's owner, and grants nothing to group or others.
    return info.isDir() && info.canonicalFilePath() != QFileInfo(QDir::tempPath()).canonicalFilePath() &&
           info.ownerId() == QFileInfo(rootFolder()).ownerId() && (info.permissions() & others) == 0;
}

} // namespace testsupport
