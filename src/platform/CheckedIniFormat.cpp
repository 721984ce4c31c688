#include "platform/CheckedIniFormat.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QIODevice>
#include <QTemporaryDir>

#include <mutex>

namespace platform {

namespace {
// Around what Qt writes: a file that has the first line and not the last
// was cut short, also where the cut fell between two lines. Files written
// before these lines were added have neither and are read as they are.
const QByteArray kFirstLine("; Settings, whole when the last line reads \"; end of settings\"");
const QByteArray kLastLine("; end of settings");

std::mutex g_errorMutex;
QString g_lastError;

void setError(const QString& why)
{
    std::lock_guard lock(g_errorMutex);
    g_lastError = why;
}

// Qt's own ini reading and writing is used through a file of its own in a
// private folder, so that the layout and the encoding of values stay the ones
// QSettings reads; only the bytes that reach the settings file are checked here.
bool readIni(QIODevice& device, QSettings::SettingsMap& map)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return false;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        QFile copy(path);
        const QByteArray bytes = device.readAll();
        if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.flush())
            return false;
    }
    QSettings ini(path, QSettings::IniFormat);
    for (const QString& key : ini.allKeys())
        map.insert(key, ini.value(key));
    return ini.status() == QSettings::NoError;
}

bool writeIni(QIODevice& device, const QSettings::SettingsMap& map)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        setError(QStringLiteral("no temporary folder could be made"));
        return false;
    }
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        QSettings ini(path, QSettings::IniFormat);
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            ini.setValue(it.key(), it.value());
        ini.sync();
        if (ini.status() != QSettings::NoError) {
            setError(QStringLiteral("the temporary copy could not be written"));
            return false;
        }
    }
    QFile made(path);
    if (!made.open(QIODevice::ReadOnly)) {
        setError(made.errorString());
        return false;
    }
    const QByteArray bytes = kFirstLine + "\n" + made.readAll() + kLastLine + "\n";
    // The temporary copy may be cut short in turn: it must read back as the
    // values it was given.
    {
        QSettings back(path, QSettings::IniFormat);
        if (back.allKeys().size() != map.size()) {
            setError(QStringLiteral("the temporary copy could not be written whole"));
            return false;
        }
    }
    if (device.write(bytes) != bytes.size()) {
        setError(device.errorString());
        return false;
    }
    // Buffered bytes reach the disk only here; QSettings would not notice
    // when they did not.
    if (auto* file = qobject_cast<QFileDevice*>(&device); file && !file->flush()) {
        setError(file->errorString());
        return false;
    }
    setError(QString());
    return true;
}
} // namespace

QSettings::Format CheckedIniFormat::format()
{
    static const QSettings::Format f = QSettings::registerFormat(QStringLiteral("ini"), readIni, writeIni);
    return f;
}

QString CheckedIniFormat::unreadableWhy(const QByteArray& bytes)
{
    const QString utf16 = QStringLiteral("it holds UTF-16 text, not the plain text of a settings file");
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return utf16;
    const qsizetype zeros = bytes.count('\0');
    // Without its mark, UTF-16 of plain text has a zero in every other byte.
    if (zeros > 0 && zeros * 2 + 2 >= bytes.size())
        return utf16;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0x7F)
            return QStringLiteral("it holds bytes that are not text");
    }
    // Every line the program writes ends with a line break: a file that
    // stops without one was cut short (a copy or a write broken off), and
    // read as it is its last value would be taken half. One whose last line
    // is the end line is whole, its line end left out by an editor.
    const bool marked = bytes.startsWith(kFirstLine);
    const bool endLine = bytes.trimmed().endsWith(kLastLine);
    if (!bytes.isEmpty() && !bytes.endsWith('\n') && !(marked && endLine))
        return QStringLiteral("it ends in the middle of a line, as a file cut short does");
    if (marked && !endLine)
        return QStringLiteral("it ends before its last line, as a file cut short does");
    return {};
}

QString CheckedIniFormat::lastError()
{
    std::lock_guard lock(g_errorMutex);
    return g_lastError;
}

} // namespace platform
