#include "support/SteppedClock.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace testsupport {

namespace {
// "-1h" in seconds; false for what libfaketime would not read as an offset.
bool OffsetInSeconds(const QString& offset, qint64* seconds)
{
    if (offset.size() < 2 || (offset[0] != QLatin1Char('+') && offset[0] != QLatin1Char('-')))
        return false;
    QString number = offset.mid(1);
    qint64 unit = 1;
    const QChar last = number.back();
    if (!last.isDigit()) {
        switch (last.toLatin1()) {
        case 'm': unit = 60; break;
        case 'h': unit = 3600; break;
        case 'd': unit = 86400; break;
        default: return false;
        }
        number.chop(1);
    }
    bool ok = false;
    const qint64 n = number.toLongLong(&ok);
    if (!ok)
        return false;
    *seconds = (offset[0] == QLatin1Char('-') ? -n : n) * unit;
    return true;
}

// The sanitizer runtime this process runs with as a shared library (the
// programs a sanitized test starts run with it too), or "".
QString SanitizerRuntime()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype path = line.indexOf('/');
        if (path >= 0 && (line.contains("libclang_rt.asan") || line.contains("/libasan.so")))
            return QString::fromLocal8Bit(line.mid(path).trimmed());
    }
    return {};
}
} // namespace

QString SteppedClock::Unsupported()
{
    if (SanitizerRuntime().isEmpty())
        return {};
    return QStringLiteral("libfaketime hangs at the start of a program that runs with the sanitizer's runtime");
}

SteppedClock::SteppedClock()
{
#ifdef CORVANE_FAKETIME_LIBRARY
    m_strLibrary = QStringLiteral(CORVANE_FAKETIME_LIBRARY);
#endif
    if (m_strLibrary.isEmpty() || !QFileInfo::exists(m_strLibrary))
        m_strError = QStringLiteral("libfaketime is not installed (scripts/setup installs the package faketime)");
    else if (!m_dir.isValid())
        m_strError = QStringLiteral("no folder for the clock's file: ") + m_dir.errorString();
    else if (!Step(QStringLiteral("+0")))
        m_strError = QStringLiteral("cannot write ") + Path();
}

QString SteppedClock::Path() const
{
    return m_dir.filePath(QStringLiteral("faketime.rc"));
}

QMap<QString, QString> SteppedClock::Environment() const
{
    return {
        {QStringLiteral("LD_PRELOAD"), m_strLibrary},
        {QStringLiteral("FAKETIME_TIMESTAMP_FILE"), Path()},
        // Read at every look at the clock, so a step shows at once.
        {QStringLiteral("FAKETIME_NO_CACHE"), QStringLiteral("1")},
        // As a real step leaves it: the steady clock runs on.
        {QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1")},
    };
}

bool SteppedClock::Step(const QString& offset)
{
    qint64 seconds = 0;
    if (!OffsetInSeconds(offset, &seconds))
        return false;
    QSaveFile file(Path());
    if (!file.open(QIODevice::WriteOnly) || file.write(offset.toLatin1() + '\n') < 0 || !file.commit())
        return false;
    m_nOffset = seconds;
    return true;
}

qint64 SteppedClock::ProgramSeconds() const
{
    return QDateTime::currentSecsSinceEpoch() + m_nOffset;
}

} // namespace testsupport
