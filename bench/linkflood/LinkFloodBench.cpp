// linkflood_bench: the memory of each program while a client of its local
// socket asks on and never takes its answers, reconnecting whenever it is
// dropped (as a program that keeps trying would).
//
//   linkflood_bench [--seconds N]
//
// Each program starts afresh (its own settings, data and runtime folders),
// FT-817 Corvane on bin/ft817-sim, PSK31 Brevio on a silent recording, off
// the screen unless QT_QPA_PLATFORM names another platform. Once it serves,
// its resident memory is read from /proc; then the client writes requests
// (message 1090, command 2) as fast as the program takes them for N seconds
// (default 30). Printed each 5 s: the memory, the requests taken, how often
// the client was dropped. Goal: the memory grows by less than 8 MB over the
// flood (without a bound on what one client may owe it grew by 52 MB in a
// minute), and comes back within 8 MB of the start once the client goes.
#include "platform/LocalMessaging.h"
#include "support/BareLocalSocket.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

constexpr double kGoalMb = 8.0;

QByteArray Request(uint32_t message, uint32_t wParam, int32_t lParam)
{
    uchar bytes[12];
    qToLittleEndian<uint32_t>(message, bytes);
    qToLittleEndian<uint32_t>(wParam, bytes + 4);
    qToLittleEndian<int32_t>(lParam, bytes + 8);
    return QByteArray(reinterpret_cast<const char*>(bytes), 12);
}

// Resident memory in MB, or -1.
double ResidentMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Two seconds of silence, 8000 Hz mono, 16 bits.
bool WriteSilence(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const quint32 samples = 16000;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    file.write(QByteArray(int(samples * 2), '\0'));
    return file.error() == QFile::NoError;
}

struct Program {
    const char* name;
    QString identifier;
    uint32_t readyCommand;  // answered non-zero once the program serves
};

bool Flood(const Program& p, const QString& program, const QString& folder, const QStringList& extraEnv,
           int seconds)
{
    for (const char* sub : {"home/.config/QT9XVK", "home/.local/share", "run", "data"})
        QDir(folder).mkpath(QLatin1String(sub));
    QFile::setPermissions(folder + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), folder + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/home/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), folder + QStringLiteral("/home/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder + QStringLiteral("/run"));
    for (const QString& pair : extraEnv)
        env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    // This process finds the program where it does.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder + QStringLiteral("/run")));

    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(folder + QStringLiteral("/output.txt"));
    process.start(program, {});
    if (!process.waitForStarted(10000)) {
        std::printf("%-16s could not be started\n", p.name);
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    bool serving = false;
    while (!serving && clock.elapsed() < 60000 && process.state() == QProcess::Running) {
        const std::optional<uint32_t> a = platform::LocalClient::sendTo(p.identifier, 1090, p.readyCommand, 0, 1000);
        serving = a && *a != 0;
        if (!serving)
            QThread::msleep(100);
    }
    if (!serving) {
        std::printf("%-16s did not come up (see %s/output.txt)\n", p.name, qPrintable(folder));
        return false;
    }
    QThread::msleep(3000);  // settled
    const qint64 pid = process.processId();
    const double start = ResidentMb(pid);
    QByteArray burst;
    for (int i = 0; i < 512; ++i)
        burst += Request(1090, 2, 0);
    qint64 sent = 0;
    int drops = 0;
    double peak = start;
    auto client = std::make_unique<testsupport::BareLocalSocket>(p.identifier);
    clock.restart();
    qint64 nextReport = 5000;
    while (clock.elapsed() < qint64(seconds) * 1000 && process.state() == QProcess::Running) {
        const qint64 n = client->Connected() ? client->Send(burst) : -1;
        if (n < 0) {
            ++drops;
            client = std::make_unique<testsupport::BareLocalSocket>(p.identifier);
        } else if (n == 0) {
            QThread::usleep(200);
        }
        sent += std::max<qint64>(n, 0);
        if (clock.elapsed() >= nextReport) {
            const double now = ResidentMb(pid);
            peak = std::max(peak, now);
            std::printf("%-16s %4llds %8.1f MB %10lld requests %6d drops\n", p.name, nextReport / 1000, now,
                        sent / 12, drops);
            std::fflush(stdout);
            nextReport += 5000;
        }
    }
    peak = std::max(peak, ResidentMb(pid));
    client.reset();
    QThread::msleep(3000);
    const double after = ResidentMb(pid);
    process.terminate();
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    const bool met = start > 0 && peak - start < kGoalMb && after - start < kGoalMb;
    std::printf("%-16s start %.1f MB, peak %.1f MB (+%.1f), after the client went %.1f MB: %s\n", p.name, start,
                peak, peak - start, after, met ? "met" : "MISSED");
    std::fflush(stdout);
    return met;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int seconds = 30;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--seconds") && i + 1 < args.size()) {
            seconds = std::max(5, args[++i].toInt());
        } else {
            std::fprintf(stderr, "usage: linkflood_bench [--seconds N]\n");
            return 2;
        }
    }
    const QString bin = QCoreApplication::applicationDirPath();
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 1;
    std::printf("Both programs while a client asks on and never takes its answers (%d s each; goal: under "
                "%.0f MB more)\n",
                seconds, kGoalMb);

    bool met = true;
    // FT-817 Corvane on the simulator, connecting by itself to where the
    // radio answered last.
    QProcess sim;
    sim.start(bin + QStringLiteral("/ft817-sim"),
              {QStringLiteral("--print-path"), QStringLiteral("--exit-with-parent")});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
        std::printf("cannot start %s/ft817-sim\n", qPrintable(bin));
        return 1;
    }
    const QString port = QString::fromLocal8Bit(sim.readLine()).trimmed();
    const QString corvaneFolder = scratch.filePath(QStringLiteral("corvane"));
    {
        QDir().mkpath(corvaneFolder + QStringLiteral("/home/.config/QT9XVK"));
        QSettings stored(corvaneFolder + QStringLiteral("/home/.config/QT9XVK/FT-817 Corvane.ini"),
                         QSettings::IniFormat);
        stored.setValue(QStringLiteral("Options/Startup port"), port);
        stored.setValue(QStringLiteral("Options/Startup speed"), QStringLiteral("38400"));
        stored.setValue(QStringLiteral("Options/CStartup::m_bAuto"), 0);
    }
    met = Flood({"FT-817 Corvane", QStringLiteral("VE817-Corvane-QT9XVK-Application"), 2},
                bin + QStringLiteral("/FT-817 Corvane"), corvaneFolder,
                {QStringLiteral("CORVANE_AUTOCONNECT=1"), QStringLiteral("CORVANE_EXTRA_PORTS=") + port,
                 QStringLiteral("CORVANE_DATA_DIR=") + corvaneFolder + QStringLiteral("/data")},
                seconds) &&
          met;
    sim.kill();
    sim.waitForFinished(5000);

    const QString brevioFolder = scratch.filePath(QStringLiteral("brevio"));
    QDir().mkpath(brevioFolder);
    const QString silence = brevioFolder + QStringLiteral("/silence.wav");
    if (!WriteSilence(silence)) {
        std::printf("cannot write %s\n", qPrintable(silence));
        return 1;
    }
    met = Flood({"PSK31 Brevio", QStringLiteral("PSK31-Brevio-QT9XVK-Application"), 14},
                bin + QStringLiteral("/PSK31 Brevio"), brevioFolder,
                {QStringLiteral("BREVIO_AUTOSTART=1"), QStringLiteral("PSKMODEM117_SOUNDCARD_FILE=") + silence,
                 QStringLiteral("BREVIO_DATA_DIR=") + brevioFolder + QStringLiteral("/data")},
                seconds) &&
          met;
    std::printf("goal (under %.0f MB more in each program): %s\n", kGoalMb, met ? "met" : "MISSED");
    return met ? 0 : 2;
}
