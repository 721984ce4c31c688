// pttoff_bench: how long the other program's PTT-off waits while the front
// panel's poll waits for a reply the radio leaves unanswered or answers late.
//
//   pttoff_bench [overs=20]
//
// bin/ft817-sim (at 38400 baud, replies paced at the line speed) leaves one
// reply in three unanswered, then, in a second run, answers one in three
// 1.2 s late. Each over the other program keys the radio over the local
// socket, the panel polls, and as soon as the radio holds back a read the
// PTT-off request is written. Printed for each over: from the request to the
// PTT-off at the radio, from the held read's frame to it (the radio's clock),
// and that read's own time-out. Goal: the PTT-off at the radio within 500 ms
// of the request.
#include "corvane/core/CatLink.h"
#include "corvane/core/RadioApp.h"
#include "corvane/core/RadioWait.h"
#include "corvane/core/Settings.h"
#include "corvane/frontpanel/RadioPanel.h"
#include "corvane/frontpanel/RemoteCommand.h"
#include "platform/LocalMessaging.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QTime>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr uint32_t kFrequency = 14070000;
constexpr int kGoalMs = 500;

struct Exchange {
    QTime clock;     // time of day the frame came
    qint64 elapsedMs = 0;
    QByteArray frame;
    bool fault = false;
};

// The simulator's journal, read afresh each time.
class Journal {
public:
    explicit Journal(QString path) : m_path(std::move(path)) {}

    QList<Exchange> exchanges() const
    {
        static const QRegularExpression re(QStringLiteral(
            R"(^(\S+) \+(\d+)ms ((?:[0-9A-F]{2} ){4}[0-9A-F]{2}) -> (?:-|(?:[0-9A-F]{2} ?)+?)(?: \[(.*)\])?$)"));
        QList<Exchange> list;
        for (const QString& line : lines()) {
            const auto m = re.match(line);
            if (!m.hasMatch())
                continue;
            Exchange e;
            e.clock = QTime::fromString(m.captured(1), QStringLiteral("HH:mm:ss.zzz"));
            e.elapsedMs = m.captured(2).toLongLong();
            e.frame = QByteArray::fromHex(m.captured(3).toLatin1());
            e.fault = m.captured(4).startsWith(QLatin1String("fault"));
            list << e;
        }
        return list;
    }
    int count(const QString& text) const { return int(lines().filter(text).size()); }

private:
    QStringList lines() const
    {
        QFile f(m_path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList all = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'));
        // The last line may still be under way.
        all.removeLast();
        return all;
    }
    QString m_path;
};

struct Panel final : CRemotePanel {
    uint32_t GetFrequency() const override { return kFrequency; }
    void SetFrequency(uint32_t) override {}
    void PollRadio(bool) override {}
    bool IsAttenuatorOn() const override { return false; }
    bool IsIpoOn() const override { return false; }
    bool IsNarrowOn() const override { return false; }
    bool IsNoiseBlankerOn() const override { return false; }
    uint8_t GetMode() const override { return 0x0A; }
    int GetSMeter() const override { return 3; }
    int GetAgc() const override { return 0; }
    bool IsShowingTxMeter() const override { return false; }
    int GetTxMeter() const override { return 0; }
    int GetAlcMeter() const override { return 0; }
};

// The link's read time-out for the reply to that frame: 500 ms and 200 a byte.
int ReadTimeOutMs(const QByteArray& frame)
{
    const uint8_t op = uint8_t(frame.at(4));
    return 500 + 200 * (op == 0x03 ? 5 : (op == 0xBB || op == 0xBD) ? 2 : 1);
}

void Request(QLocalSocket& socket, uint32_t command)
{
    uchar bytes[12];
    qToLittleEndian<uint32_t>(CRemoteCommand::WM_REMOTE_COMMAND, bytes);
    qToLittleEndian<uint32_t>(command, bytes + 4);
    qToLittleEndian<int32_t>(0, bytes + 8);
    // Past any buffering of this side: the window's thread may be in a poll.
    if (::write(int(socket.socketDescriptor()), bytes, sizeof bytes) != qsizetype(sizeof bytes))
        std::fprintf(stderr, "pttoff_bench: the request was not written\n");
}

bool Answered(QLocalSocket& socket)
{
    QElapsedTimer clock;
    clock.start();
    while (socket.bytesAvailable() < 4 && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        socket.waitForReadyRead(5);
    }
    if (socket.bytesAvailable() < 4)
        return false;
    socket.read(4);
    return true;
}

struct Over {
    qint64 fromRequestMs = -1;
    qint64 fromFrameMs = -1;
    int timeOutMs = 0;
    QByteArray held;
};

// The delays of every over against a radio with that fault.
std::vector<Over> Run(const char* fault, int overs)
{
    std::vector<Over> result;
    QTemporaryDir dir;
    const QString journalPath = dir.filePath(QStringLiteral("journal.txt"));
    QProcess sim;
    const QString simPath = QCoreApplication::applicationDirPath() + QStringLiteral("/ft817-sim");
    sim.start(simPath, {QStringLiteral("--print-path"), QStringLiteral("--exit-with-parent"), QStringLiteral("--realtime"),
                        QStringLiteral("--baud"), QStringLiteral("38400"), QStringLiteral("--journal"), journalPath,
                        QStringLiteral("--faults-disarmed"), QStringLiteral("--fault"), QString::fromLatin1(fault)});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "pttoff_bench: cannot start %s\n", qPrintable(simPath));
        return result;
    }
    const QString port = QString::fromLocal8Bit(sim.readLine()).trimmed();
    const Journal journal(journalPath);
    bool armed = false;
    const auto arm = [&](bool on) {
        if (armed == on)
            return;
        const QString seen = on ? QStringLiteral("# faults armed") : QStringLiteral("# faults disarmed");
        const int before = journal.count(seen);
        ::kill(pid_t(sim.processId()), SIGUSR2);
        QElapsedTimer clock;
        clock.start();
        while (journal.count(seen) == before && clock.elapsed() < 3000)
            QThread::msleep(2);
        armed = on;
    };

    CRadioApp app;
    CCatLink& link = app.GetCatLink();
    QString error;
    if (!link.Open(port, QStringLiteral("38400"), error)) {
        std::fprintf(stderr, "pttoff_bench: %s\n", qPrintable(error));
        return result;
    }
    Panel stand;
    CRemoteCommand::Hooks hooks;
    hooks.panel = [&stand]() -> CRemotePanel* { return &stand; };
    hooks.closing = [] { return false; };
    CRemoteCommand remote(link, hooks);
    remote.RadioRead(false, false);
    platform::LocalEndpoint endpoint;
    endpoint.setHandler([&](uint32_t message, uint32_t wParam, int32_t lParam) -> uint32_t {
        return message == CRemoteCommand::WM_REMOTE_COMMAND ? remote.Handle(wParam, lParam, endpoint.currentClient()) : 0;
    });
    remote.AttachTo(&endpoint);
    const QString name = QStringLiteral("pttoff-bench-%1").arg(QCoreApplication::applicationPid());
    if (!endpoint.listen(name)) {
        std::fprintf(stderr, "pttoff_bench: cannot listen as %s\n", qPrintable(name));
        return result;
    }
    QLocalSocket client;
    client.connectToServer(platform::LocalEndpoint::socketPath(name));
    QElapsedTimer connecting;
    connecting.start();
    while (endpoint.connectionCount() < 1 && connecting.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    CSettings settings;
    settings.SetDefaults();
    CRadioPanelHost host;
    CRadioPanel panel(link, settings, &host);
    panel.PollRadio(false);

    for (int over = 0; over < overs; ++over) {
        Request(client, CRemoteCommand::REMOTE_PTT_ON);
        if (!Answered(client))
            break;
        const qsizetype from = journal.exchanges().size();
        qsizetype held = -1;
        QTime asked;
        bool done = false;
        arm(true);
        link.SetWaitHook([&] {
            CRadioWait::WhileWaiting();
            if (done)
                return;
            const QList<Exchange> all = journal.exchanges();
            if (held < 0) {
                if (all.size() > from && all.last().fault) {
                    Request(client, CRemoteCommand::REMOTE_PTT_OFF);
                    asked = QTime::currentTime();
                    held = all.size() - 1;
                }
                return;
            }
            for (qsizetype i = held + 1; i < all.size() && !done; ++i)
                done = uint8_t(all[i].frame.at(4)) == 0x88;
            if (done)
                arm(false);
        });
        for (int polls = 0; polls < 20 && !done; ++polls)
            panel.PollRadio(false);
        link.SetWaitHook(&CRadioWait::WhileWaiting);
        arm(false);
        Answered(client);
        const QList<Exchange> all = journal.exchanges();
        Over o;
        for (qsizetype i = std::max<qsizetype>(held + 1, 0); held >= 0 && i < all.size(); ++i) {
            if (uint8_t(all[i].frame.at(4)) == 0x88) {
                o.fromRequestMs = asked.msecsTo(all[i].clock);
                o.fromFrameMs = all[i].elapsedMs - all[held].elapsedMs;
                o.timeOutMs = ReadTimeOutMs(all[held].frame);
                o.held = all[held].frame;
                break;
            }
        }
        result.push_back(o);
        // The late replies still owed come among these polls.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 1600)
            panel.PollRadio(false);
    }
    remote.AttachTo(nullptr);
    link.Close();
    sim.terminate();
    sim.waitForFinished(2000);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const int overs = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    struct Kind {
        const char* name;
        const char* fault;
    };
    const Kind kinds[] = {{"one reply in three unanswered", "no-answer:every=3"},
                          {"one reply in three 1.2 s late", "late-answer:delay=1200,every=3"}};
    std::printf("pttoff_bench: %d overs a radio, the other program's PTT-off asked for while a read waits\n", overs);
    for (const Kind& kind : kinds) {
        const std::vector<Over> all = Run(kind.fault, overs);
        std::printf("%s (%s)\n", kind.name, kind.fault);
        std::printf("  over  held read        request->PTT-off  frame->PTT-off  read time-out\n");
        std::vector<qint64> delays;
        int missing = 0;
        for (size_t i = 0; i < all.size(); ++i) {
            const Over& o = all[i];
            if (o.fromRequestMs < 0) {
                ++missing;
                std::printf("  %4zu  no PTT-off seen\n", i + 1);
                continue;
            }
            delays.push_back(o.fromRequestMs);
            std::printf("  %4zu  %s  %10lld ms  %10lld ms  %9d ms\n", i + 1, o.held.toHex(' ').constData(),
                        static_cast<long long>(o.fromRequestMs), static_cast<long long>(o.fromFrameMs), o.timeOutMs);
        }
        if (delays.empty()) {
            std::printf("  no PTT-off measured\n");
            continue;
        }
        std::sort(delays.begin(), delays.end());
        qint64 sum = 0;
        for (qint64 d : delays)
            sum += d;
        const auto over = std::count_if(delays.begin(), delays.end(), [](qint64 d) { return d > kGoalMs; });
        std::printf("  request->PTT-off  mean %lld ms  median %lld ms  max %lld ms; over %d ms: %lld of %zu%s\n",
                    static_cast<long long>(sum / qint64(delays.size())),
                    static_cast<long long>(delays[delays.size() / 2]), static_cast<long long>(delays.back()), kGoalMs,
                    static_cast<long long>(over), delays.size(),
                    missing ? qPrintable(QStringLiteral(", %1 overs without a PTT-off").arg(missing)) : "");
    }
    return 0;
}
