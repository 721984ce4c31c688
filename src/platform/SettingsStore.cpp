#include "platform/SettingsStore.h"
#include "platform/CheckedIniFormat.h"
#include "platform/Program.h"
#include "platform/StaleLockFiles.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaType>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <mutex>
#include <utility>

namespace platform {

namespace {
QString& testRoot()
{
    static QString root;
    return root;
}

// One settings object for the process: QSettings writes the file on sync, at
// exit and from the event loop, so a burst of values costs one write, not one
// each. The mutex lets worker threads read settings too.
std::recursive_mutex g_mutex;
std::unique_ptr<QSettings> g_settings;
QString g_settingsFor;
// Each value as this copy last read or wrote it. Writing back a value it
// never changed would undo another running copy's change to the file.
QHash<QString, QVariant> g_base;

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a == b)
        return true;
    // The file gives numbers back as text.
    const bool bytes = a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray;
    return !bytes && a.isValid() && b.isValid() && a.canConvert<QString>() && b.canConvert<QString>() &&
           a.toString() == b.toString();
}

// The settings file's folder out of reach when the program started (a file
// in its way): the file there, if any, was never read, so the values the
// start sets stand in a scratch file until the folder is there and the file
// still missing; a file found there then is left as it is.
QString g_standInFor;
std::unique_ptr<QTemporaryDir> g_standIn;
// The same for a file there that cannot be read as settings (another
// encoding, binary junk): why, as told to the operator.
QString g_unreadableWhy;

QString unreadableFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    return CheckedIniFormat::unreadableWhy(file.readAll());
}

std::unique_ptr<QSettings> openFileSettings()
{
    if (!testRoot().isEmpty())
        return std::make_unique<QSettings>(testRoot() + QLatin1Char('/') + program().name + QStringLiteral(".conf"),
                                           CheckedIniFormat::format());
    const QString path =
        QSettings(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(kOrganisation), program().name)
            .fileName();
    return std::make_unique<QSettings>(path, CheckedIniFormat::format());
}

bool folderReachable(const QString& path)
{
    return QDir().mkpath(QFileInfo(path).absolutePath());
}

// A run killed while it wrote the file leaves its lock, the locks it took
// to take over a stale one, and its half-made copy of the file beside it.
// The lock is taken over (one a running copy holds stays), and under it
// every copy there is a killed writer's.
void removeWhatKilledRunsLeft(const QString& path)
{
    if (!QFileInfo(path).absoluteDir().exists())
        return;
    StaleLockFiles::clear(path + QStringLiteral(".lock"), [&path] {
        const QFileInfo info(path);
        // Named as QSaveFile names them: the file's name, a dot, six characters.
        const QRegularExpression copy(QLatin1Char('^') + QRegularExpression::escape(info.fileName()) +
                                      QStringLiteral("\\.[A-Za-z0-9]{6}$"));
        QDir folder = info.absoluteDir();
        for (const QString& name : folder.entryList({info.fileName() + QStringLiteral(".??????")},
                                                    QDir::Files | QDir::Hidden | QDir::System))
            if (copy.match(name).hasMatch())
                folder.remove(name);
    });
}

std::unique_ptr<QSettings> openSettings()
{
    std::unique_ptr<QSettings> file = openFileSettings();
    g_standInFor.clear();
    g_standIn.reset();
    g_unreadableWhy.clear();
    const QString path = file->fileName();
    removeWhatKilledRunsLeft(path);
    if (QFileInfo::exists(path)) {
        g_unreadableWhy = unreadableFile(path);
        if (g_unreadableWhy.isEmpty())
            return file;
    } else if (folderReachable(path)) {
        return file;
    }
    auto standIn = std::make_unique<QTemporaryDir>();
    if (!standIn->isValid())
        return file;
    g_standInFor = path;
    g_standIn = std::move(standIn);
    return std::make_unique<QSettings>(g_standIn->filePath(QFileInfo(path).fileName()), QSettings::IniFormat);
}

// The stand-in's values written to the real file once its folder is there
// and no file unread here is in the way.
bool leaveStandIn(QString* pstrWhy);

QSettings& settings()
{
    static const bool atEnd = [] {
        qAddPostRoutine(&SettingsStore::finish);
        return true;
    }();
    Q_UNUSED(atEnd);
    const QString key = testRoot() + QLatin1Char('|') + program().name;
    if (!g_settings || g_settingsFor != key) {
        if (g_settings)
            g_settings->sync();
        g_settings = openSettings();
        g_settingsFor = key;
        g_base.clear();
    }
    return *g_settings;
}

// Why the file cannot be replaced, as a write of it would: the folder that
// is no folder, the file that may not be written.
QString whyNotWritable(const QString& path)
{
    QSaveFile probe(path);
    if (!probe.open(QIODevice::WriteOnly))
        return probe.errorString();
    // A full disk lets the file be made but not filled.
    if (probe.write("\n", 1) != 1 || !probe.flush())
        return probe.errorString();
    probe.cancelWriting();
    if (const QString why = CheckedIniFormat::lastError(); !why.isEmpty())
        return why;
    return QStringLiteral("it could not be written");
}

bool leaveStandIn(QString* pstrWhy)
{
    auto fail = [pstrWhy](const QString& why) {
        if (pstrWhy)
            *pstrWhy = why;
        return false;
    };
    if (QFileInfo::exists(g_standInFor))
        return fail(g_unreadableWhy.isEmpty()
                        ? QStringLiteral("a file was found there that this program did not read when it started; "
                                         "it is left as it is")
                        : QStringLiteral("it could not be read when the program started and is left as it is"));
    if (!folderReachable(g_standInFor))
        return fail(whyNotWritable(g_standInFor));
    auto real = std::make_unique<QSettings>(g_standInFor, CheckedIniFormat::format());
    for (const QString& key : g_settings->allKeys())
        real->setValue(key, g_settings->value(key));
    real->sync();
    if (real->status() != QSettings::NoError)
        return fail(whyNotWritable(g_standInFor));
    g_settings = std::move(real);
    g_standInFor.clear();
    g_standIn.reset();
    g_unreadableWhy.clear();
    return true;
}
} // namespace

QString SettingsStore::escapeName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (c == QLatin1Char('%'))
            out += QStringLiteral("%25");
        else if (c == QLatin1Char('/'))
            out += QStringLiteral("%2F");
        else if (c == QLatin1Char('\\'))
            out += QStringLiteral("%5C");
        else
            out += c;
    }
    return out;
}

QString SettingsStore::unescapeName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == QLatin1Char('%') && i + 2 < name.size()) {
            const QString code = name.mid(i + 1, 2).toUpper();
            if (code == QLatin1String("25")) { out += QLatin1Char('%'); i += 2; continue; }
            if (code == QLatin1String("2F")) { out += QLatin1Char('/'); i += 2; continue; }
            if (code == QLatin1String("5C")) { out += QLatin1Char('\\'); i += 2; continue; }
        }
        out += name[i];
    }
    return out;
}

static QString keyOf(const QString& section, const QString& name)
{
    return SettingsStore::escapeName(section) + QLatin1Char('/') + SettingsStore::escapeName(name);
}

QVariant SettingsStore::value(const QString& section, const QString& name, const QVariant& fallback)
{
    std::lock_guard lock(g_mutex);
    const QString key = keyOf(section, name);
    QSettings& s = settings();
    if (!s.contains(key))
        return fallback;
    const QVariant v = s.value(key);
    g_base.insert(key, v);
    return v;
}

void SettingsStore::setValue(const QString& section, const QString& name, const QVariant& value)
{
    std::lock_guard lock(g_mutex);
    const QString key = keyOf(section, name);
    QSettings& s = settings();
    if (auto it = g_base.constFind(key); it != g_base.constEnd() && sameValue(*it, value) && s.contains(key))
        return;
    s.setValue(key, value);
    g_base.insert(key, value);
}

bool SettingsStore::contains(const QString& section, const QString& name)
{
    std::lock_guard lock(g_mutex);
    return settings().contains(keyOf(section, name));
}

void SettingsStore::remove(const QString& section, const QString& name)
{
    std::lock_guard lock(g_mutex);
    settings().remove(keyOf(section, name));
    g_base.remove(keyOf(section, name));
}

QStringList SettingsStore::valueNames(const QString& section)
{
    std::lock_guard lock(g_mutex);
    QSettings& s = settings();
    s.beginGroup(escapeName(section));
    QStringList names;
    for (const QString& k : s.childKeys())
        names << unescapeName(k);
    s.endGroup();
    return names;
}

void SettingsStore::removeProgramKey()
{
    std::lock_guard lock(g_mutex);
    settings().clear();
    settings().sync();
    g_base.clear();
}

void SettingsStore::sync()
{
    std::lock_guard lock(g_mutex);
    settings().sync();
}

void SettingsStore::finish()
{
    std::lock_guard lock(g_mutex);
    if (g_settings)
        g_settings->sync();
    g_settings.reset();
}

bool SettingsStore::syncChecked(QString* pstrWhy)
{
    std::lock_guard lock(g_mutex);
    QSettings& current = settings();
    if (!g_standInFor.isEmpty())
        return leaveStandIn(pstrWhy);
    current.sync();
    if (current.status() == QSettings::NoError)
        return true;
    // A settings object keeps its first error for good. A new one on the same
    // file shares the values not yet written, and tells whether a write
    // works now.
    std::unique_ptr<QSettings> fresh = openFileSettings();
    std::swap(g_settings, fresh);
    fresh.reset();
    g_settings->sync();
    if (g_settings->status() == QSettings::NoError)
        return true;
    if (pstrWhy)
        *pstrWhy = whyNotWritable(g_settings->fileName());
    return false;
}

QString SettingsStore::fileName()
{
    std::lock_guard lock(g_mutex);
    const QString file = settings().fileName();
    return g_standInFor.isEmpty() ? file : g_standInFor;
}

QString SettingsStore::unreadableWhy()
{
    std::lock_guard lock(g_mutex);
    settings();
    return g_unreadableWhy;
}

void SettingsStore::setRootForTesting(const QString& folder)
{
    std::lock_guard lock(g_mutex);
    if (g_settings)
        g_settings->sync();
    g_settings.reset();
    g_base.clear();
    testRoot() = folder;
}

} // namespace platform
