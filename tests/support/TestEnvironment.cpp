/*
 * Derives the data and settings folders from one root set at startup, and resetEnvironment points
 * the settings store at its folder and then recreates both folders empty. The build tree comes
 * from an environment value or a compiled default, build-relative paths are cached as lasting C
 * strings, and time limits come from CORVANE_TEST_TIMEOUT.
 */
#include "support/TestEnvironment.h"

#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>

#include <map>
#include <mutex>
#include <string>

namespace testsupport {

namespace {
QString g_root;
}

void setRootFolder(const QString& root) { g_root = root; }
QString rootFolder() { return g_root; }
QString dataFolder() { return g_root + QStringLiteral("/data"); }
QString settingsFolder() { return g_root + QStringLiteral("/settings"); }

QString writeDataFile(const QString& name, const QByteArray& bytes)
{
    const QString path = dataFolder() + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

void resetEnvironment()
{
    // Drop the cached settings object first, so no value outlives its file.
    platform::SettingsStore::setRootForTesting(settingsFolder());
    for (const QString& folder : {dataFolder(), settingsFolder()}) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
}

QString buildDir()
{
    const QString dir = qEnvironmentVariable("CORVANE_BUILD_DIR");
    return dir.isEmpty() ? QStringLiteral(CORVANE_BUILD_DIR_DEFAULT) : dir;
}

const char* buildPath(const char* relative)
{
    static std::mutex mutex;
    // Map nodes never move, so each path's string is built on its first request only, stays in
    // place, and the returned pointer stays valid.
    static std::map<std::string, std::string> paths;
    const std::lock_guard<std::mutex> lock(mutex);
    auto [it, added] = paths.try_emplace(relative);
    if (added)
        it->second = (buildDir() + QLatin1Char('/') + QString::fromUtf8(relative)).toStdString();
    return it->second.c_str();
}

int testTimeLimitMs()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("CORVANE_TEST_TIMEOUT", &ok);
    // An unset, unparsable or non-positive value falls back to 60 s; "90" gives 90000 ms.
    return (ok && seconds > 0 ? seconds : 60) * 1000;
}

int longestWaitMs()
{
    return testTimeLimitMs() / 2;
}

} // namespace testsupport
