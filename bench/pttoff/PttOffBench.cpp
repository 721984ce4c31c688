// pttoff_bench: how long the other program's PTT-off waits while the front
// panel's poll waits for a reply the radio leaves unanswered or answers late,
// and while one of FT-817 Corvane's runs goes on (Save Changes, clone
// restore, the FT-817 Manager's Apply) on a quick radio and on one whose
// every reply is 150 ms late.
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
#include "corvane/core/MemoryChannelList.h"
#include "corvane/memory/CloneFile.h"
#include "corvane/memory/CloneMemoryRestore.h"
#include "corvane/memory/MemoryTransfer.h"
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
#include <atomic>
#include <functional>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Panel::GetFrequency reports this for every query; nothing in this file sets the radio to it.
constexpr uint32_t kFrequency = 14070000;
// Each request-to-PTT-off delay is compared with this; only delays strictly greater count as over,
// so exactly 500 ms still meets the goal.
constexpr int kGoalMs = 500;

// One parsed journal line: the simulator's time of day when the frame came, its "+N ms" count, the
// five command bytes, and whether the line's bracketed note begins with "fault".
struct Exchange {
    QTime clock;     // time of day the frame came
    // The simulator's own millisecond count, so the difference between two of these is time on the
    // radio's side, independent of this process's clock.
    qint64 elapsedMs = 0;
    QByteArray frame;
    bool fault = false;
};

// The simulator's journal, read afresh each time.
class Journal {
public:
    // Holds only the path; every query rereads the file, so exchanges written since the last call
    // are always included.
    explicit Journal(QString path) : m_path(std::move(path)) {}

    QList<Exchange> exchanges() const
    {
        // The groups are the time of day, the +N ms count, exactly five hex bytes of the frame,
        // then the reply (or "-" when none) and an optional bracketed note. Marker lines such as
        // "# faults armed" do not match and are skipped here, but count() still sees them.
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
            // Five bytes from the hex text, so frame.at(4), used throughout, is the frame's last
            // byte.
            e.frame = QByteArray::fromHex(m.captured(3).toLatin1());
            e.fault = m.captured(4).startsWith(QLatin1String("fault"));
            list << e;
        }
        return list;
    }
    // Counts whole lines containing the text, marker lines included; arm() uses it to see the
    // simulator's "# faults armed" or "disarmed" line appear.
    int count(const QString& text) const { return int(lines().filter(text).size()); }

private:
    QStringList lines() const
    {
        // A journal that cannot be opened yet reads as no lines.
        QFile f(m_path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Text ending in a newline splits into a last piece that is empty, and an empty file gives
        // one empty piece; removeLast drops that piece or a half-written line alike.
        QStringList all = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'));
        // The last line may still be under way.
        all.removeLast();
        return all;
    }
    QString m_path;
};

// Answers every panel query from CRemoteCommand with fixed values and ignores SetFrequency and
// PollRadio, so remote commands need no window here.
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
    // The fifth byte picks the multiplier: 0x03 gives 500 + 200·5 = 1500 ms, 0xBB or 0xBD give 900
    // ms, any other byte gives 700 ms. The result is only printed beside each held read.
    const uint8_t op = uint8_t(frame.at(4));
    return 500 + 200 * (op == 0x03 ? 5 : (op == 0xBB || op == 0xBD) ? 2 : 1);
}

// Writes twelve little-endian bytes: the message, the command, then a zero lParam, the same three
// fields the endpoint handler below receives.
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

// Waits up to 5 s for a 4-byte answer and turns the event loop meanwhile, because the endpoint
// that answers lives on this same thread. The answer is read and dropped; only its arrival counts.
bool Answered(QLocalSocket& socket)
{
    QElapsedTimer clock;
    clock.start();
    while (socket.bytesAvailable() < 4 && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        socket.waitForReadyRead(5);
    }
    // Callers stop their overs when a PTT-on goes unanswered; after a PTT-off the result is
    // ignored.
    if (socket.bytesAvailable() < 4)
        return false;
    socket.read(4);
    return true;
}

// A value of -1 in both delays means no PTT-off frame was found after a held read in that over;
// main prints such overs as missing.
struct Over {
    qint64 fromRequestMs = -1;
    qint64 fromFrameMs = -1;
    int timeOutMs = 0;
    QByteArray held;
};

// The delays of every over against a radio with that fault.
std::vector<Over> Run(const char* fault, int overs)
{
    // Stays empty when the simulator, the link or the endpoint cannot be set up, and main then
    // reports that no PTT-off was measured.
    std::vector<Over> result;
    QTemporaryDir dir;
    const QString journalPath = dir.filePath(QStringLiteral("journal.txt"));
    QProcess sim;
    const QString simPath = QCoreApplication::applicationDirPath() + QStringLiteral("/ft817-sim");
    // Faults start disarmed so that opening the link and the first polls go through cleanly; arm()
    // turns them on only once the radio is keyed.
    sim.start(simPath, {QStringLiteral("--print-path"), QStringLiteral("--exit-with-parent"), QStringLiteral("--realtime"),
                        QStringLiteral("--baud"), QStringLiteral("38400"), QStringLiteral("--journal"), journalPath,
                        QStringLiteral("--faults-disarmed"), QStringLiteral("--fault"), QString::fromLatin1(fault)});
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "pttoff_bench: cannot start %s\n", qPrintable(simPath));
        return result;
    }
    const QString port = QString::fromLocal8Bit(sim.readLine()).trimmed();
    const Journal journal(journalPath);
    // Mirrors the simulator's fault state. Each SIGUSR2 toggles that state, so arm() sends one
    // only when the wanted state differs, then waits up to 3 s for the matching marker line to be
    // counted once more.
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
    // Only the remote-command message reaches CRemoteCommand, along with the client that sent it;
    // any other message is answered 0.
    endpoint.setHandler([&](uint32_t message, uint32_t wParam, int32_t lParam) -> uint32_t {
        return message == CRemoteCommand::WM_REMOTE_COMMAND ? remote.Handle(wParam, lParam, endpoint.currentClient()) : 0;
    });
    remote.AttachTo(&endpoint);
    // The process id in the name keeps two benches on one machine from taking the same socket.
    const QString name = QStringLiteral("pttoff-bench-%1").arg(QCoreApplication::applicationPid());
    if (!endpoint.listen(name)) {
        std::fprintf(stderr, "pttoff_bench: cannot listen as %s\n", qPrintable(name));
        return result;
    }
    QLocalSocket client;
    client.connectToServer(platform::LocalEndpoint::socketPath(name));
    QElapsedTimer connecting;
    connecting.start();
    // The server accepts connections only while events turn, so this pumps them until the endpoint
    // counts the client or 3 s pass.
    while (endpoint.connectionCount() < 1 && connecting.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    CSettings settings;
    settings.SetDefaults();
    CRadioPanelHost host;
    // The front panel whose polls are measured shares the link with the remote commands; its first
    // poll runs on a quiet radio, before any over.
    CRadioPanel panel(link, settings, &host);
    panel.PollRadio(false);

    for (int over = 0; over < overs; ++over) {
        Request(client, CRemoteCommand::REMOTE_PTT_ON);
        if (!Answered(client))
            break;
        // The journal size before faults are armed: only entries after this index can be this
        // over's held read.
        const qsizetype from = journal.exchanges().size();
        qsizetype held = -1;
        QTime asked;
        bool done = false;
        arm(true);
        // Runs each time the link waits for a reply. Until a read is held, it writes the PTT-off
        // as soon as the newest journal entry after from is a fault. After that it looks past the
        // held entry for a frame whose fifth byte is 0x88, counts that frame as the PTT-off, and
        // disarms faults so the remaining polls finish quickly.
        link.SetWaitHook([&] {
            // Called first so the usual waiting work still happens while the hook watches the
            // journal.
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
        // At most 20 polls; done ends them as soon as the PTT-off frame shows.
        for (int polls = 0; polls < 20 && !done; ++polls)
            panel.PollRadio(false);
        // Restoring the plain hook before arm(false) stops the later settling polls from writing
        // requests or reading the journal.
        link.SetWaitHook(&CRadioWait::WhileWaiting);
        arm(false);
        // Consumes the PTT-off's answer so it is not taken for the next PTT-on's answer.
        Answered(client);
        const QList<Exchange> all = journal.exchanges();
        Over o;
        // Skipped entirely when no read was held (held stays -1), which leaves the over at -1.
        // fromRequestMs compares this side's time of day with the journal's; fromFrameMs uses only
        // the simulator's counts, e.g. a held read at +10500 ms and the PTT-off at +10740 ms give
        // 240 ms.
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
        // 1600 ms of polls outlast the 1.2 s late replies, so they are journaled before the next
        // over records its from.
        while (settle.elapsed() < 1600)
            panel.PollRadio(false);
    }
    // The endpoint is detached from the remote commands before the link they use closes.
    remote.AttachTo(nullptr);
    link.Close();
    sim.terminate();
    sim.waitForFinished(2000);
    return result;
}

// One of the program's runs, made of the same exchanges as the window's.
struct StepRun {
    const char* name;
    // Runs with a CRadioWait alive for its whole duration and issues the link traffic that the
    // PTT-off has to get in between.
    std::function<void(CCatLink&)> run;
    // Made ready before the run, the radio quick (empty: nothing).
    std::function<void(CCatLink&)> prepare;
};

// The clone file the next restore writes back.
QList<CloneFile::Line>& CloneLines()
{
    // Shared by the clone restore's two steps: prepare fills it and run hands it to
    // CCloneMemoryRestore.
    static QList<CloneFile::Line> lines;
    return lines;
}

// A repeater record (26 bytes), its last byte told apart.
QByteArray Record(int nTag)
{
    // The same 26 bytes every time except the last, which is set to the digit of nTag mod 10: nTag
    // 23 gives '3', so consecutive tags always differ in that byte.
    QByteArray bytes = QByteArray::fromHex("8544004B8100080000000000DE5BD40000EA6052505420523720");
    bytes[25] = char('0' + nTag % 10);
    return bytes;
}

// The memory section as the radio holds it now, read pair by pair, with
// some channels changed: what a clone file to restore holds.
QList<CloneFile::Line> MemoryLines(CCatLink& link, int nTag)
{
    QList<CloneFile::Line> lines;
    const CloneFile::Section& section = CloneFile::GetSection(CloneFile::MEMORY);
    // Read once a radio: only the changed channels differ from run to run.
    static const CCatLink* readFrom = nullptr;
    // Kept across calls together with the link it was read from; a different link address starts a
    // fresh read.
    static QByteArray area;
    if (readFrom != &link) {
        readFrom = &link;
        area.clear();
        // Reads pair by pair from nFirst up to nLast; each step appends two bytes, so area index i
        // holds the byte at nFirst + i.
        for (uint32_t address = section.nFirst; address <= section.nLast; address += 2) {
            uint8_t first = 0, second = 0;
            link.ReadEepromConfirmed(uint16_t(address), first, second);
            area.append(char(first)).append(char(second));
        }
    }
    // For channels 20 to 27, writes a record and sets the channel's used bit, so the restore has
    // eight real changes to write.
    for (int channel = 20; channel < 28; ++channel) {
        const QByteArray record = Record(nTag + channel);
        // Offsets into area, which starts at section.nFirst.
        const uint32_t at = MemoryGeometry::ChannelAddress(channel) - section.nFirst;
        for (int i = 0; i < record.size(); ++i)
            area[qsizetype(at + uint32_t(i))] = record[i];
        const uint32_t used = MemoryGeometry::UsedByteAddress(channel) - section.nFirst;
        area[qsizetype(used)] = char(uint8_t(area[qsizetype(used)]) | (1u << MemoryGeometry::UsedBit(channel)));
    }
    // Builds one line per pair. A line whose address equals nLast has no second byte: nFirst 0 and
    // nLast 4 give lines at 0, 2 and 4, and only the first two carry a second byte.
    for (uint32_t address = section.nFirst; address <= section.nLast; address += 2) {
        CloneFile::Line line;
        line.nSection = CloneFile::MEMORY;
        line.nAddress = address;
        line.nFirst = uint8_t(area[qsizetype(address - section.nFirst)]);
        line.bSecond = address < section.nLast;
        line.nSecond = line.bSecond ? uint8_t(area[qsizetype(address + 1 - section.nFirst)]) : 0;
        lines << line;
    }
    return lines;
}

const StepRun kStepRuns[] = {
    {"Save Changes (8 channels written)",
     [](CCatLink& link) {
         // Rises with every run, so Record differs from the previous run's and the eight channels
         // really change.
         static int tag = 0;
         ++tag;
         CRadioMemoryList& list = GetRadioApp()->GetMemoryList();
         for (int channel = 10; channel < 18; ++channel) {
             CMemoryChannel* c = list.GetChannel(channel);
             QString text;
             // Each byte becomes three decimal digits (a byte of 7 as "007"), the text form
             // SetRawFromText is given.
             for (char b : Record(tag + channel))
                 text += QString::asprintf("%03u", unsigned(uint8_t(b)));
             c->SetRawFromText(text);
             c->SetHasFrequency(true);
             c->SetEmpty(false);
             c->SetModified(true);
         }
         const CRadioWait wait(&link, nullptr, QStringLiteral("Save Changes"), QStringLiteral("Writing"));
         CMemoryTransfer::WriteChanged(list, nullptr);
         // Clearing every modified flag afterwards leaves the next run to write only the eight
         // channels it marks.
         for (int channel = 0; channel < list.GetCount(); ++channel)
             list.GetChannel(channel)->SetModified(false);
     }},
    {"clone restore (the memories, 8 channels changed)",
     [](CCatLink& link) {
         const CRadioWait wait(&link, nullptr, QStringLiteral("Clone"), QStringLiteral("Restoring"));
         CCloneMemoryRestore restore(link, CloneLines());
         // The step callback lets CRadioWait::BetweenSteps run and then returns true each time;
         // the second callback ignores its value.
         restore.Run([] {
             CRadioWait::BetweenSteps();
             return true;
         }, [](uint32_t) {});
     },
     [](CCatLink& link) {
         static int tag = 0;
         CloneLines() = MemoryLines(link, ++tag);
     }},
    {"FT-817 Manager's Apply (verified writes of settings)",
     [](CCatLink& link) {
         static int tag = 0;
         ++tag;
         const CRadioWait wait(&link, nullptr, QStringLiteral("FT-817 Manager"), QStringLiteral("Writing"));
         // Three rounds over eight addresses make 24 verified writes. Bit 0x04 flips from round to
         // round (tag 1 sets it, clears it, then sets it), so each write to an address changes its
         // value.
         const uint16_t addresses[] = {0x005D, 0x005E, 0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0066};
         for (int round = 0; round < 3; ++round)
             for (uint16_t address : addresses) {
                 CRadioWait::BetweenSteps();
                 link.WriteEepromBits(address, 0x04, ((tag + round) % 2) ? 0x04 : 0x00, QString());
             }
     }},
};

struct RunOver {
    qint64 fromRequestMs = -1;
    // A value of -1 means no PTT-off frame came after the request.
    int framesBetween = -1;  // frames the radio got after the request and before the PTT-off
};

// The delays of every over against a radio with that fault (none: quick),
// the PTT-off asked for 300 ms into each run.
std::vector<std::vector<RunOver>> RunSteps(const char* fault, int overs)
{
    // One list of overs for each entry of kStepRuns, in the same order as the names main prints.
    std::vector<std::vector<RunOver>> result(std::size(kStepRuns));
    QTemporaryDir dir;
    const QString journalPath = dir.filePath(QStringLiteral("journal.txt"));
    QProcess sim;
    const QString simPath = QCoreApplication::applicationDirPath() + QStringLiteral("/ft817-sim");
    QStringList args{QStringLiteral("--print-path"), QStringLiteral("--exit-with-parent"), QStringLiteral("--realtime"),
                     QStringLiteral("--baud"), QStringLiteral("38400"), QStringLiteral("--journal"), journalPath};
    // An empty fault string starts the simulator with no faults, which is the quick radio.
    // Otherwise the fault starts disarmed and is toggled around each run.
    if (fault && *fault)
        args << QStringLiteral("--faults-disarmed") << QStringLiteral("--fault") << QString::fromLatin1(fault);
    sim.start(simPath, args);
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "pttoff_bench: cannot start %s\n", qPrintable(simPath));
        return result;
    }
    const QString port = QString::fromLocal8Bit(sim.readLine()).trimmed();
    const Journal journal(journalPath);
    CRadioApp app;
    CCatLink& link = app.GetCatLink();
    QString error;
    if (!link.Open(port, QStringLiteral("38400"), error)) {
        std::fprintf(stderr, "pttoff_bench: %s\n", qPrintable(error));
        return result;
    }
    // Unlike Run, the plain hook stays for the whole session: the other thread times the runs from
    // outside, not from inside a wait.
    link.SetWaitHook(&CRadioWait::WhileWaiting);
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
    const QString name = QStringLiteral("pttoff-bench-runs-%1").arg(QCoreApplication::applicationPid());
    if (!endpoint.listen(name))
        return result;
    QLocalSocket client;
    client.connectToServer(platform::LocalEndpoint::socketPath(name));
    QElapsedTimer connecting;
    connecting.start();
    while (endpoint.connectionCount() < 1 && connecting.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    for (size_t kind = 0; kind < std::size(kStepRuns); ++kind) {
        for (int over = 0; over < overs; ++over) {
            Request(client, CRemoteCommand::REMOTE_PTT_ON);
            if (!Answered(client))
                break;
            // Runs before faults are armed, so the memory read for the clone file goes at full
            // speed.
            if (kStepRuns[kind].prepare)
                kStepRuns[kind].prepare(link);
            std::atomic<bool> ran{false};
            QTime asked;
            // With a fault, one SIGUSR2 arms it here and the other thread's second signal disarms
            // it a second after the PTT-off.
            const bool slow = fault && *fault;
            // Slow for the run until a second after the PTT-off: then quick,
            // so that the rest of the run ends soon.
            if (slow)
                ::kill(pid_t(sim.processId()), SIGUSR2);
            // The other program's PTT-off, 300 ms into the run, written as
            // it writes it: past this side's events, which the run holds.
            std::thread other([&] {
                // Waits 300 ms in 10 ms steps, or less if the run has already ended.
                for (int waited = 0; waited < 300 && !ran.load(); waited += 10)
                    QThread::msleep(10);
                asked = QTime::currentTime();
                Request(client, CRemoteCommand::REMOTE_PTT_OFF);
                if (slow) {
                    QThread::msleep(1000);
                    ::kill(pid_t(sim.processId()), SIGUSR2);
                }
            });
            // Runs on this thread, so the endpoint can take the PTT-off only while the run's waits
            // turn events or after the run returns.
            kStepRuns[kind].run(link);
            ran = true;
            other.join();
            // Consumes the PTT-off's answer before the next PTT-on.
            Answered(client);
            const QList<Exchange> all = journal.exchanges();
            RunOver o;
            int between = 0;
            // Frames are matched by time of day. Anything journaled before the request is skipped,
            // including earlier overs' PTT-offs; frames from the request on are counted until the
            // first one whose fifth byte is 0x88.
            for (const Exchange& e : all) {
                if (e.clock < asked)
                    continue;
                if (uint8_t(e.frame.at(4)) == 0x88) {
                    o.fromRequestMs = asked.msecsTo(e.clock);
                    o.framesBetween = between;
                    break;
                }
                ++between;
            }
            result[kind].push_back(o);
        }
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
    // A non-numeric or zero argument still gives one over.
    const int overs = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    struct Kind {
        const char* name;
        const char* fault;
    };
    // Fault specifications passed verbatim to the simulator's --fault option.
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
            // Overs whose PTT-off never showed are counted separately and left out of the
            // statistics.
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
        // Sorted so that delays[size / 2] is the median (the upper middle one for an even count,
        // e.g. the third of four) and back() is the maximum.
        std::sort(delays.begin(), delays.end());
        // The mean uses integer division and is truncated: 1001 ms over two overs gives 500.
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
    // The program's runs: the PTT-off asked for 300 ms into each.
    const int runOvers = std::max(1, overs / 4);
    // Each run kind gets a quarter of the overs, at least one: 20 gives 5, 3 gives 1. The empty
    // fault string is the quick radio.
    for (const char* fault : {"", "late-answer:delay=150"}) {
        const std::vector<std::vector<RunOver>> all = RunSteps(fault, runOvers);
        std::printf("runs, radio %s: %d overs a run, the PTT-off asked for 300 ms into the run\n",
                    *fault ? "with every reply 150 ms late" : "quick", runOvers);
        for (size_t kind = 0; kind < all.size(); ++kind) {
            std::vector<qint64> delays;
            int most = 0;
            for (const RunOver& o : all[kind]) {
                if (o.fromRequestMs < 0)
                    continue;
                delays.push_back(o.fromRequestMs);
                // Overs without a PTT-off were skipped above, so most is the largest frame count
                // among measured overs.
                most = std::max(most, o.framesBetween);
            }
            if (delays.empty()) {
                std::printf("  %-52s no PTT-off measured\n", kStepRuns[kind].name);
                continue;
            }
            std::sort(delays.begin(), delays.end());
            const auto late = std::count_if(delays.begin(), delays.end(), [](qint64 d) { return d > kGoalMs; });
            std::printf("  %-52s request->PTT-off median %lld ms max %lld ms (over %d ms: %lld of %zu); "
                        "at most %d frames before it\n",
                        kStepRuns[kind].name, static_cast<long long>(delays[delays.size() / 2]),
                        static_cast<long long>(delays.back()), kGoalMs, static_cast<long long>(late), delays.size(),
                        most);
        }
    }
    // The exit status is 0 whatever the delays; the goal shows only in the printed counts.
    return 0;
}
