// What a test reads of a program's stored settings is what the file holds at
// that moment: the program rewrites it whenever it likes, also at the same
// size and within one tick of the file system's clock (a port 8080 made
// 8081). And a value a test stores keeps what the program wrote.
#include "support/ProgramProcess.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

const QString kHost = QStringLiteral("CDxClusterDialog::m_strHost");

// The file rewritten as another process writes it, with the time stamp it
// had: two writes within one tick of a coarse clock.
bool RewriteInTheSameTick(const QString& path, const QByteArray& from, const QByteArray& to)
{
    QFile current(path);
    if (!current.open(QIODevice::ReadOnly))
        return false;
    const QDateTime stamp = QFileInfo(path).lastModified();
    QByteArray bytes = current.readAll();
    current.close();
    if (!bytes.contains(from))
        return false;
    bytes.replace(from, to);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    QFile written(path);
    return written.open(QIODevice::ReadOnly) && written.setFileTime(stamp, QFileDevice::FileModificationTime) &&
           QFileInfo(path).lastModified() == stamp;
}

} // namespace

TEST(StoredSettings, AreReadAsTheFileHoldsThemNow)
{
    ProgramProcess program(QStringLiteral("/bin/true"), QStringLiteral("Stored Settings"),
                           QStringLiteral("STORED_SETTINGS_DATA"));
    const QString path = program.Folder() + QStringLiteral("/settings/QT9XVK/Stored Settings.ini");
    program.SetStoredValue(kHost, QStringLiteral("dxspots.invalid:8080"));
    ASSERT_EQ(program.StoredValue(kHost).toString().toStdString(), "dxspots.invalid:8080");

    ASSERT_TRUE(RewriteInTheSameTick(path, "8080", "8081"));
    EXPECT_EQ(program.StoredValue(kHost).toString().toStdString(), "dxspots.invalid:8081")
        << program.StoredText().toStdString();

    // Storing another value keeps the rewrite.
    ASSERT_TRUE(RewriteInTheSameTick(path, "8081", "8082"));
    program.SetStoredValue(QStringLiteral("Startup speed"), QStringLiteral("38400"));
    EXPECT_EQ(program.StoredValue(kHost).toString().toStdString(), "dxspots.invalid:8082")
        << program.StoredText().toStdString();
    EXPECT_EQ(program.StoredValue(QStringLiteral("Startup speed")).toString().toStdString(), "38400");
}
