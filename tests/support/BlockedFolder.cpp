#include "support/BlockedFolder.h"

#include <QDir>
#include <QFile>

#include <utility>

namespace testsupport {

namespace {
QString asideOf(const QString& path)
{
    return path + QStringLiteral(".blocked");
}
} // namespace

BlockedFolder::BlockedFolder(QString path) : m_path(std::move(path))
{
    QDir().mkpath(m_path);
    if (!QDir().rename(m_path, asideOf(m_path)))
        return;
    QFile blocker(m_path);
    m_bBlocked = blocker.open(QIODevice::WriteOnly) && blocker.write("not a folder\n") > 0;
    if (!m_bBlocked)
        QDir().rename(asideOf(m_path), m_path);
}

BlockedFolder::~BlockedFolder()
{
    Restore();
}

bool BlockedFolder::Restore()
{
    if (!m_bBlocked)
        return true;
    if (!QFile::remove(m_path) || !QDir().rename(asideOf(m_path), m_path))
        return false;
    m_bBlocked = false;
    return true;
}

} // namespace testsupport
