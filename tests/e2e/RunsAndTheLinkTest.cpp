// FT-817 Corvane as a process of its own on a slow simulator (each reply
// 150 ms late), keyed by another program linked to it as PSK31 Brevio links:
// one connection for its life, its status polled five times a second. In
// each of FT-817 Corvane's runs of exchanges that program's PTT-off reaches
// the radio within half a second, between two of the run's steps, and a
// request of it that needs the radio is carried out once the run allows or
// answered busy with a word, never lost. With the radio at its own pace,
// the PTT-off does not wait out a write's acknowledgement either. The
// simulator's journal tells.
#include "support/BrevioPtt.h"
#include "support/CorvaneProcess.h"
#include "support/JournalText.h"
#include "support/LinkRequest.h"
#include "support/Poll.h"
#include "support/ProbeClient.h"
#include "support/Simulator.h"
#include "support/TestEnvironment.h"

#include "platform/LocalMessaging.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QThread>
#include <QTime>
#include <QtEndian>
#include <atomic>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using testsupport::kGetStatus;
using testsupport::kPttOff;
using testsupport::kPttOffCommand;
using testsupport::JournalText;
using testsupport::kPttOn;
using testsupport::kPttOnCommand;
using testsupport::kTuneUp;
using testsupport::Poll;
using testsupport::ReadsTransmitting;
using Exchange = testsupport::Simulator::Exchange;

// The other program: one connection, kept; a status poll every 200 ms; the
// test's requests in between, in order; every answer matched to its request.
class LinkedProgram {
public:
    struct Answer {
        uint32_t command;
        uint32_t value;
    };

    LinkedProgram()
    {
        m_thread = std::thread([this] { Run(); });
        Poll([&] { return m_connected.load() || m_failed.load(); }, 5000);
    }
    ~LinkedProgram()
    {
        m_stop = true;
        m_thread.join();
    }
    bool Connected() const { return m_connected && !m_failed; }
    // written: called on the program's thread right after the request
    // went out.
    void Request(uint32_t command, int32_t argument, std::function<void()> written = {})
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back({command, argument, std::move(written)});
    }
    // The answers to the test's requests (not the polls) so far.
    std::vector<Answer> Answers()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_answers;
    }
    std::optional<uint32_t> AnswerTo(size_t index, int timeoutMs = 5000)
    {
        std::optional<uint32_t> value;
        Poll([&] {
            const std::vector<Answer> all = Answers();
            if (all.size() > index)
                value = all[index].value;
            return value.has_value();
        }, timeoutMs);
        return value;
    }
    int PollsAnswered() const { return m_polls; }

private:
    void Run()
    {
        QLocalSocket socket;
        socket.connectToServer(platform::LocalEndpoint::socketPath(QString::fromLatin1(CorvaneProcess::kIdentifier)));
        if (!socket.waitForConnected(3000)) {
            m_failed = true;
            return;
        }
        m_connected = true;
        std::deque<uint32_t> sent;
        QElapsedTimer poll;
        poll.start();
        const auto write = [&](uint32_t command, int32_t argument) {
            socket.write(testsupport::LinkRequest(testsupport::kRemoteCommand, command, argument));
            socket.waitForBytesWritten(1000);
            sent.push_back(command);
        };
        while (!m_stop && socket.state() == QLocalSocket::ConnectedState) {
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                while (!m_requests.empty()) {
                    write(m_requests.front().command, m_requests.front().argument);
                    if (m_requests.front().written)
                        m_requests.front().written();
                    m_requests.pop_front();
                    m_pending.push_back(true);
                }
            }
            // One poll at a time, as a program that waits for its answer.
            if (poll.elapsed() >= 200 && !m_pollOut) {
                poll.restart();
                write(kGetStatus, 0);
                m_pending.push_back(false);
                m_pollOut = true;
            }
            socket.waitForReadyRead(10);
            while (socket.bytesAvailable() >= 4 && !sent.empty()) {
                uchar bytes[4];
                socket.read(reinterpret_cast<char*>(bytes), 4);
                const uint32_t command = sent.front();
                sent.pop_front();
                const bool asked = m_pending.front();
                m_pending.pop_front();
                if (asked) {
                    const std::lock_guard<std::mutex> lock(m_mutex);
                    m_answers.push_back({command, qFromLittleEndian<uint32_t>(bytes)});
                } else {
                    m_pollOut = false;
                    ++m_polls;
                }
            }
        }
        m_failed = socket.state() != QLocalSocket::ConnectedState && !m_stop;
    }

    std::thread m_thread;
    std::atomic<bool> m_stop{false}, m_connected{false}, m_failed{false};
    std::atomic<int> m_polls{0};
    std::mutex m_mutex;
    struct Asked {
        uint32_t command;
        int32_t argument;
        std::function<void()> written;
    };
    std::deque<Asked> m_requests;
    std::vector<Answer> m_answers;
    std::deque<bool> m_pending;  // thread only: the test asked it (else a poll)
    bool m_pollOut = false;      // thread only
};

int EepromReads(const QList<QByteArray>& frames)
{
    int n = 0;
    for (const QByteArray& f : frames)
        n += f.size() == 5 && uint8_t(f[4]) == 0xBB;
    return n;
}

// One of FT-817 Corvane's runs, started by its probe (the command returns
// once the run's window has closed) and ended (its window closed) by end.
struct ProgramRun {
    const char* name;
    QString start;
    QString end;         // after start returned: "" or a probe command
    bool posted = false; // start returns at once: the run is over once "memory-ready" says so
    bool needsClone = false;  // a clone file made first
    int cloneSection = 0;     // ... of this section (2: the memories)
};

const ProgramRun kProgramRuns[] = {
    {"MemoryManagerRead", QStringLiteral("memory-open"), QStringLiteral("memory-close"), true},
    {"Reload", QStringLiteral("command 32847"), QString()},
    {"FT817Manager", QStringLiteral("menu-antenna"), QString()},
    {"Calibration", QStringLiteral("command 32790"), QStringLiteral("modal-reject")},
    {"CloneSave", QStringLiteral("clone-save 0 %1"), QString()},
    {"CloneRestore", QStringLiteral("clone-restore %1"), QString(), false, true},
    // The memories: the channels go group by group, each taken out of use,
    // written, read back and put back in use.
    {"CloneRestoreMemories", QStringLiteral("clone-restore %1"), QString(), false, true, 2},
};

class RunsAndTheLink : public ::testing::TestWithParam<ProgramRun> {
protected:
    void SetUp() override
    {
        testsupport::Simulator::Options o;
        o.faults << QStringLiteral("late-answer:delay=150");
        o.faultsDisarmed = true;
        sim = std::make_unique<testsupport::Simulator>(o);
        ASSERT_TRUE(sim->isRunning()) << sim->errorText().toStdString();
        corvane = std::make_unique<CorvaneProcess>(QString::fromUtf8(CORVANE_PROBED_PROGRAM), sim->portPath(),
                                                   QMap<QString, QString>{{QStringLiteral("CORVANE_PROBE"), kProbe}});
        ASSERT_TRUE(corvane->WaitUntilServing()) << corvane->Diagnostics().toStdString();
        other = std::make_unique<LinkedProgram>();
        ASSERT_TRUE(other->Connected());
    }
    void TearDown() override
    {
        if (sim)
            sim->setFaultsArmed(false);
        other.reset();
    }
    QString Status() { return probe.Ask(QStringLiteral("status")).section(QLatin1Char('|'), 0, 0); }

    static inline const QString kProbe = QStringLiteral("corvane-runs-probe");
    std::unique_ptr<testsupport::Simulator> sim;
    std::unique_ptr<CorvaneProcess> corvane;
    std::unique_ptr<LinkedProgram> other;
    ProbeClient probe{kProbe};
    size_t asked = 0;  // requests of the other program so far
};

} // namespace

// Keyed by the other program, a run started on the slow radio: the other
// program's PTT-off is the next frame after the exchange on the wire, within
// half a second, and the run goes on after it.
TEST_P(RunsAndTheLink, APttOffGoesOutBetweenTwoStepsOfTheRun)
{
    const ProgramRun& run = GetParam();
    const QString clone = corvane->Folder() + QStringLiteral("/clone-calibration.txt");
    if (run.needsClone)
        ASSERT_TRUE(probe.Ask(QStringLiteral("clone-save %1 %2").arg(run.cloneSection).arg(clone), 120000)
                        .startsWith(QLatin1String("progress=")));
    const QString start = run.start.contains(QLatin1String("%1")) ? run.start.arg(clone) : run.start;
    other->Request(kPttOnCommand, 0);
    ASSERT_NE(other->AnswerTo(asked++).value_or(0), 0u);
    ASSERT_TRUE(Poll([&] { return ReadsTransmitting(sim->exchanges()); }, 5000));

    ASSERT_TRUE(sim->setFaultsArmed(true));
    const qsizetype armed = sim->frames().size();
    std::atomic<bool> over{false};
    std::thread runner([&] {
        ProbeClient(kProbe).Ask(start);
        over = true;
    });
    const auto underWay = [&] {
        return run.posted ? !probe.Ask(QStringLiteral("memory-ready"), 3000).startsWith(QLatin1String("title="))
                          : !over.load();
    };
    // Under way: its reads go out, its window is up.
    EXPECT_TRUE(Poll([&] {
        return EepromReads(sim->frames().mid(armed)) >= 4 && probe.Ask(QStringLiteral("modal"), 3000) != "none";
    }, 20000)) << JournalText(sim->exchanges(), armed).toStdString();

    // The frames the radio had when the request went out (not when the
    // test asked for it: the other program's thread may be slow to write).
    std::atomic<qsizetype> written{-1};
    other->Request(kPttOffCommand, 0, [&] { written = sim->frames().size(); });
    ASSERT_TRUE(Poll([&] { return written.load() >= 0; }, 5000));
    const qsizetype before = written.load();
    qsizetype off = -1;
    EXPECT_TRUE(Poll([&] {
        off = sim->frames().indexOf(kPttOff, before);
        return off >= 0;
    }, 5000)) << JournalText(sim->exchanges(), before - 2).toStdString();
    EXPECT_TRUE(underWay()) << "the run ended before the PTT-off went";
    if (off >= 0) {
        EXPECT_TRUE(Poll([&] { return EepromReads(sim->frames().mid(off)) >= 2; }, 5000))
            << "the run did not go on after the PTT-off\n" << JournalText(sim->exchanges(), off - 2).toStdString();
        const QList<Exchange> all = sim->exchanges();
        // At most the exchange on the wire (and one begun as the request came) before it.
        EXPECT_LE(off - before, 2) << JournalText(all, before - 2).toStdString();
        EXPECT_LE(all[off].elapsedMs - all[before - 1].elapsedMs, 500) << JournalText(all, before - 2).toStdString();
    }
    EXPECT_NE(other->AnswerTo(asked++, 10000).value_or(0), 0u) << "the PTT-off was answered as not done";

    ASSERT_TRUE(sim->setFaultsArmed(false));
    // A window that stays once its run is over is closed (as soon as the
    // radio, quick again, has let the run end, or by giving the run up).
    ASSERT_TRUE(Poll([&] {
        if (!run.posted && !run.end.isEmpty() && !over.load())
            probe.Ask(run.end, 3000);
        return over.load();
    }, testsupport::longestWaitMs()));
    runner.join();
    if (run.posted) {
        EXPECT_TRUE(Poll([&] { return !underWay(); }, testsupport::longestWaitMs()));
        probe.Ask(run.end);
    }
    EXPECT_TRUE(Poll([&] { return probe.Ask(QStringLiteral("modal")) == "none"; }, 10000))
        << probe.Ask(QStringLiteral("modal")).toStdString();
    EXPECT_FALSE(ReadsTransmitting(sim->exchanges()));
    EXPECT_GT(other->PollsAnswered(), 0);
    EXPECT_TRUE(corvane->IsRunning());
}

INSTANTIATE_TEST_SUITE_P(EachRun, RunsAndTheLink, ::testing::ValuesIn(kProgramRuns),
                         [](const ::testing::TestParamInfo<ProgramRun>& info) { return std::string(info.param.name); });

namespace {
class RunsAndTheLinkRequest : public RunsAndTheLink {};
class RunsAndTheLinkQuickRadio : public RunsAndTheLink {};

// One frame of the journal: what came, when on the simulator's clock and on
// the wall clock (ms since midnight, the time of day the journal writes).
struct Journalled {
    QByteArray frame;
    qint64 elapsedMs = 0;
    qint64 clockMs = 0;
};

// The simulator's journal read as it grows, so that a look at it stays quick
// however long a run has made it.
class JournalTail {
public:
    explicit JournalTail(const QString& path) : m_file(path) { m_file.open(QIODevice::ReadOnly); }
    // Every frame so far.
    const QList<Journalled>& Frames()
    {
        static const QRegularExpression re(
            QStringLiteral(R"(^(\d\d):(\d\d):(\d\d)\.(\d{3}) \+(\d+)ms ((?:[0-9A-F]{2} ){4}[0-9A-F]{2}) -> )"));
        m_pending += m_file.readAll();
        for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
            const QString line = QString::fromLatin1(m_pending.left(end));
            m_pending.remove(0, end + 1);
            const QRegularExpressionMatch m = re.match(line);
            if (!m.hasMatch())
                continue;
            Journalled j;
            const auto number = [&](int n) { return m.captured(n).toLongLong(); };
            j.clockMs = ((number(1) * 60 + number(2)) * 60 + number(3)) * 1000 + number(4);
            j.elapsedMs = m.captured(5).toLongLong();
            j.frame = QByteArray::fromHex(m.captured(6).toLatin1());
            m_frames << j;
        }
        return m_frames;
    }

private:
    QFile m_file;
    QByteArray m_pending;
    QList<Journalled> m_frames;
};

// A verified write: the write (0xBC) right behind three reads of its pair.
bool IsVerifiedWrite(const QList<Journalled>& frames, qsizetype at)
{
    const QByteArray& write = frames[at].frame;
    if (at < 3 || uint8_t(write[4]) != 0xBC)
        return false;
    for (qsizetype i = at - 3; i < at; ++i)
        if (uint8_t(frames[i].frame[4]) != 0xBB || frames[i].frame.left(2) != write.left(2))
            return false;
    return true;
}

qint64 MsOfDayNow()
{
    return QTime::currentTime().msecsSinceStartOfDay();
}
} // namespace

// The radio at its own pace, keyed by the other program while the Memory
// Manager's Save Changes writes (a channel erased): a quick radio's
// acknowledgement of a verified write has come within a few milliseconds,
// and the rest of its read (up to five bytes, the gap between bytes ending
// it) only waits for bytes that never come. The other program's PTT-off
// sent right behind such a write is the next frame on the line, long
// before that wait would be over (200 ms after the acknowledgement, then
// 20 ms for the radio to store the pair).
TEST_F(RunsAndTheLinkQuickRadio, APttOffCutsTheWaitForAWritesAcknowledgementInSaveChanges)
{
    JournalTail journal(sim->journalPath());
    // The PTT-off written this soon after the write frame: it reaches
    // FT-817 Corvane while the acknowledgement is awaited.
    constexpr qint64 kSentWithinMs = 40;
    constexpr qint64 kLimitMs = 150;
    bool judged = false;
    // Stored channels of the simulator, one erased each try.
    for (int row = 1; row <= 4 && !judged; ++row) {
        SCOPED_TRACE(row);
        other->Request(kPttOnCommand, 0);
        ASSERT_NE(other->AnswerTo(asked++).value_or(0), 0u);
        ASSERT_TRUE(Poll([&] { return ReadsTransmitting(sim->exchanges()); }, 5000));

        const qsizetype from = journal.Frames().size();
        std::atomic<bool> over{false};
        QString answer;
        std::thread runner([&] {
            answer = ProbeClient(kProbe).Ask(QStringLiteral("memory-erase %1").arg(row), testsupport::longestWaitMs());
            over = true;
        });
        // Save Changes' first verified write, and the PTT-off right behind it.
        qsizetype write = -1;
        QElapsedTimer clock;
        clock.start();
        for (qsizetype seen = from; write < 0 && !over && clock.elapsed() < testsupport::longestWaitMs();) {
            const QList<Journalled>& frames = journal.Frames();
            for (; seen < frames.size() && write < 0; ++seen)
                if (IsVerifiedWrite(frames, seen))
                    write = seen;
            if (write < 0)
                QThread::usleep(500);
        }
        std::atomic<qint64> sentAt{-1};
        if (write >= 0)
            other->Request(kPttOffCommand, 0, [&] { sentAt = MsOfDayNow(); });
        runner.join();
        ASSERT_GE(write, 0) << "Save Changes wrote nothing: " << answer.toStdString();
        EXPECT_TRUE(answer.startsWith(QLatin1String("written=1"))) << answer.toStdString();
        EXPECT_NE(other->AnswerTo(asked++, 10000).value_or(0), 0u) << "the PTT-off was answered as not done";
        ASSERT_TRUE(Poll([&] { return !ReadsTransmitting(sim->exchanges()); }, 5000));

        const QList<Journalled> frames = journal.Frames();
        qsizetype off = -1;
        for (qsizetype i = write; i < frames.size() && off < 0; ++i)
            if (frames[i].frame == kPttOff)
                off = i;
        ASSERT_GT(off, write);
        qint64 late = sentAt.load() - frames[write].clockMs;
        if (late < -12 * 3600 * 1000)
            late += 24 * 3600 * 1000;
        // Sent too late to find the acknowledgement still awaited (a busy
        // machine): tried again.
        if (late > kSentWithinMs)
            continue;
        judged = true;
        EXPECT_EQ(off, write + 1) << "the run went on before the PTT-off";
        EXPECT_LE(frames[off].elapsedMs - frames[write].elapsedMs, kLimitMs)
            << "sent " << late << " ms after the write\n"
            << JournalText(sim->exchanges().mid(0, off + 3), write - 4).toStdString();
    }
    EXPECT_TRUE(judged) << "no PTT-off could be sent within " << kSentWithinMs << " ms of a write";
    EXPECT_FALSE(ReadsTransmitting(sim->exchanges()));
    EXPECT_TRUE(corvane->IsRunning());
}

// The other program tunes while the Memory Manager reads the slow radio:
// the tune is answered within the other program's patience, either carried
// out (the frame on the line before the answer) or refused as busy (the
// frequency as it stands, never a 0 that would end the link, and FT-817
// Corvane says so); the polls are answered meanwhile.
TEST_F(RunsAndTheLinkRequest, ARequestDuringARunIsCarriedOutOrAnsweredBusy)
{
    ASSERT_TRUE(sim->setFaultsArmed(true));
    const qsizetype armed = sim->frames().size();
    std::thread runner([&] { ProbeClient(kProbe).Ask(QStringLiteral("memory-open")); });
    runner.detach();
    ASSERT_TRUE(Poll([&] { return EepromReads(sim->frames().mid(armed)) >= 4; }, 20000));

    const int polls = other->PollsAnswered();
    const qsizetype before = sim->frames().size();
    QElapsedTimer clock;
    clock.start();
    other->Request(kTuneUp, 200);
    const std::optional<uint32_t> answer = other->AnswerTo(asked++, 5000);
    ASSERT_TRUE(answer.has_value()) << "left without an answer";
    EXPECT_LT(clock.elapsed(), 2000);
    const auto tunes = [&] {
        int n = 0;
        for (const QByteArray& f : sim->frames().mid(before))
            n += f.size() == 5 && f[4] == '\x01';
        return n;
    };
    EXPECT_NE(*answer, 0u) << "answered as the loss of the link";
    const int tunedByTheAnswer = tunes();
    if (tunedByTheAnswer == 0) {
        // Busy: the frequency as it stands, and FT-817 Corvane says so.
        EXPECT_TRUE(Poll([&] {
            return Status() == QLatin1String("The other program's request to tune the radio was refused: FT-817 "
                                             "Corvane was busy with the radio.");
        }, 10000)) << Status().toStdString();
    } else {
        EXPECT_EQ(tunedByTheAnswer, 1);
    }
    EXPECT_GT(other->PollsAnswered(), polls) << "the status polls waited for the run";

    ASSERT_TRUE(sim->setFaultsArmed(false));
    EXPECT_TRUE(Poll([&] { return probe.Ask(QStringLiteral("memory-ready"), 3000).startsWith("title="); },
                     testsupport::longestWaitMs()));
    probe.Ask(QStringLiteral("memory-close"));
    // Nothing carried out later behind the answer it had.
    EXPECT_EQ(tunes(), tunedByTheAnswer);
    EXPECT_TRUE(corvane->IsRunning());
}
