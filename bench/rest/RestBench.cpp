// rest_bench: how much of a core PSK31 Brevio takes at rest, receiving and
// drawing but with nobody at the keys, as the operator leaves it running.
//
//   rest_bench [--seconds N] [--runs R]
//
// Four cases, each a fresh start of the program (its own settings, data and
// runtime folders) on a recording in place of the sound card:
//   1. the Super Browser in front (20 channels) on a busy band: 24 stations
//      (the minute busyband_soak writes);
//   2. the same on the demonstration recording (three stations, pskdemo);
//   3. the main window as it first starts (channel 1 and the waterfall) on
//      the busy band;
//   4. the same on the demonstration recording.
// After 12 s to settle, the program's CPU time over N seconds (default 30)
// from /proc, the whole program and its window thread, R times (default 3,
// each a fresh start): a machine's own stirrings move a single figure by a
// fifth, so the median is what is judged, with the lowest and highest shown.
// Goals: under 3 % of a core for case 1 and under 2 % for case 4.
//
// Run it on the display the figures are for (Xvfb as the sweeps run it,
// 1600x1000), on an idle machine: a loaded one inflates every figure. The
// program, pskdemo and busyband_soak are taken from the bench's own folder.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <unistd.h>

namespace {

// utime + stime in clock ticks of /proc/<pid>/stat or .../task/<tid>/stat.
long long Ticks(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = f.readAll();
    // The command name is in parentheses and may hold blanks.
    const int close = line.lastIndexOf(')');
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // Fields from the state on: utime and stime are the 12th and 13th.
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

bool Run(const QString& program, const QStringList& args, const QString& folder)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(program, args);
    return p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

struct Figures {
    double process = -1;
    double window = -1;
};

Figures Measure(const QString& program, const QString& recording, bool browser, const QString& folder, int seconds)
{
    QDir(folder).mkpath(QStringLiteral("home/.config/QT9XVK"));
    QDir(folder).mkpath(QStringLiteral("run"));
    QFile::setPermissions(folder + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (browser) {
        // As left at the last close: the Super Browser alone, maximised.
        QFile ini(folder + QStringLiteral("/home/.config/QT9XVK/PSK31 Brevio.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            return {};
        ini.write("; Settings, whole when the last line reads \"; end of settings\"\n[Options]\n"
                  "Started%20at%20least%20once=1\nViews%20-%20Visible=\"0,0,0,0,1\"\nViews%20-%20Maximised=1\n"
                  "; end of settings\n");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), folder + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/home/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), folder + QStringLiteral("/home/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder + QStringLiteral("/run"));
    env.insert(QStringLiteral("PSKMODEM117_SOUNDCARD_FILE"), recording);
    env.insert(QStringLiteral("BREVIO_AUTOSTART"), QStringLiteral("1"));
    QProcess brevio;
    brevio.setProcessEnvironment(env);
    brevio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    brevio.start(program, {});
    if (!brevio.waitForStarted(10000))
        return {};
    const QString pid = QString::number(brevio.processId());
    QThread::msleep(12000);
    const QString all = QStringLiteral("/proc/%1/stat").arg(pid);
    const QString window = QStringLiteral("/proc/%1/task/%1/stat").arg(pid);
    const long long a0 = Ticks(all), w0 = Ticks(window);
    QElapsedTimer clock;
    clock.start();
    QThread::msleep(unsigned(seconds) * 1000);
    const long long a1 = Ticks(all), w1 = Ticks(window);
    const double elapsed = double(clock.nsecsElapsed()) / 1e9;
    brevio.terminate();
    if (!brevio.waitForFinished(20000)) {
        brevio.kill();
        brevio.waitForFinished(5000);
    }
    if (a0 < 0 || a1 < 0 || w0 < 0 || w1 < 0)
        return {};
    const double hz = double(sysconf(_SC_CLK_TCK));
    return {100.0 * double(a1 - a0) / hz / elapsed, 100.0 * double(w1 - w0) / hz / elapsed};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int seconds = 30;
    int runs = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--seconds") && i + 1 < args.size())
            seconds = std::max(5, args[++i].toInt());
        else if (args[i] == QStringLiteral("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else {
            std::fprintf(stderr, "usage: rest_bench [--seconds N] [--runs R]\n");
            return 2;
        }
    }
    const QString bin = QCoreApplication::applicationDirPath();
    const QString program = bin + QStringLiteral("/PSK31 Brevio");
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 1;
    const QString demo = scratch.filePath(QStringLiteral("demo.wav"));
    const QString busy = scratch.filePath(QStringLiteral("minute.wav"));
    if (!Run(bin + QStringLiteral("/pskdemo"), {demo}, scratch.path()) ||
        !Run(bin + QStringLiteral("/busyband_soak"), {QStringLiteral("--minutes"), QStringLiteral("1"),
                                                      QStringLiteral("--folder"), scratch.path()},
             scratch.path())) {
        std::fprintf(stderr, "cannot make the recordings with %s/pskdemo and busyband_soak\n", qPrintable(bin));
        return 1;
    }
    std::printf("PSK31 Brevio at rest (%s%s, %d s measured after 12 s, median of %d starts)\n",
                qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("default platform"))),
                qEnvironmentVariableIsEmpty("DISPLAY") ? "" : qPrintable(QStringLiteral(" on ") + qEnvironmentVariable("DISPLAY")),
                seconds, runs);
    std::printf("%-48s %10s %14s %16s %8s\n", "case", "% of core", "lowest-highest", "window thread %", "goal");
    struct Case {
        const char* name;
        QString recording;
        bool browser;
        double goal; // 0: none
    };
    const Case cases[] = {{"Super Browser, 20 channels, busy band", busy, true, 3.0},
                          {"Super Browser, 20 channels, demonstration", demo, true, 0},
                          {"main window (channel 1, waterfall), busy band", busy, false, 0},
                          {"main window (channel 1, waterfall), demonstration", demo, false, 2.0}};
    bool met = true;
    int n = 0;
    for (const Case& c : cases) {
        std::vector<Figures> all;
        for (int r = 0; r < runs; ++r) {
            const Figures f = Measure(program, c.recording, c.browser, scratch.filePath(QString::number(n++)), seconds);
            if (f.process < 0)
                break;
            all.push_back(f);
        }
        if (int(all.size()) < runs) {
            std::printf("%-48s could not be measured\n", c.name);
            met = false;
            continue;
        }
        std::sort(all.begin(), all.end(), [](const Figures& a, const Figures& b) { return a.process < b.process; });
        const Figures& median = all[all.size() / 2];
        const bool ok = c.goal <= 0 || median.process < c.goal;
        met = met && ok;
        const QString range = QString::asprintf("%.2f-%.2f", all.front().process, all.back().process);
        std::printf("%-48s %10.2f %14s %16.2f %8s\n", c.name, median.process, qPrintable(range), median.window,
                    c.goal > 0 ? (ok ? "met" : "MISSED") : "");
        std::fflush(stdout);
    }
    std::printf("goals (under 3 %% with the Super Browser on the busy band, under 2 %% for the main window on the "
                "demonstration): %s\n",
                met ? "met" : "MISSED");
    return met ? 0 : 2;
}
