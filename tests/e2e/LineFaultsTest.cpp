// FT-817 Corvane as a process of its own on the simulator while the line
// misbehaves: for each fault the simulator can inject, the operator's actions
// that write to the radio are tried (a front-panel command, a memory channel
// erased and saved from the Memory Manager, a radio-menu page change, a clone
// restore). Afterwards the program must be alive and answer, poll again once
// the radio answers, have said what went wrong, and the radio's EEPROM may
// differ only where the operator asked for a change; what could not be
// verified must not be reported as saved.
#include "support/CorvaneProcess.h"
#include "support/ProgramProcess.h"

#include "platform/LocalMessaging.h"
#include "support/Simulator.h"
#include "support/TestEnvironment.h"
#include "support/Poll.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <vector>
#include <gtest/gtest.h>

namespace {

constexpr unsigned kFst = 32966;             // the toolbar's FST command
constexpr int kErasedRow = 5;                // a stored channel of the simulator
constexpr int kMemoryBase = 0x0484;
constexpr int kUsedBitmap = 0x0450;
constexpr int kAntenna = 0x007A;             // bit 0: HF antenna socket
constexpr int kFstByte = 0x0057;             // bit 7: FST, stored inverted
constexpr int kCloneByte = 0x0062;           // the byte in it that differs
constexpr int kCustomisationFirst = 0x0055;  // the area a customisation clone holds
constexpr int kCustomisationLast = 0x044F;

using testsupport::Poll;

QString SettingName(const char* member)
{
    QString label = QString::fromLatin1(member) + QLatin1Char(' ');
    while (label.size() < 30)
        label += QLatin1Char('.');
    return QStringLiteral("Settings ") + label + QLatin1Char(':');
}

// The program with its probe, coming up on the radio as CorvaneProcess does.
class ProbedCorvane : public ProgramProcess {
public:
    explicit ProbedCorvane(const QString& radioPort)
        : ProgramProcess(QString::fromUtf8(CORVANE_PROBED_PROGRAM), QStringLiteral("FT-817 Corvane"),
                         QStringLiteral("CORVANE_DATA_DIR"))
    {
        SetStoredValue(QStringLiteral("Startup port"), radioPort);
        SetStoredValue(QStringLiteral("Startup speed"), QStringLiteral("38400"));
        SetStoredValue(QStringLiteral("CStartup::m_bAuto"), 0);
        // Lost contact is announced by the Communications Error window.
        SetStoredValue(SettingName("m_bNotifyCommsLost"), 1);
        Start({{QStringLiteral("CORVANE_EXTRA_PORTS"), radioPort},
               {QStringLiteral("CORVANE_AUTOCONNECT"), QStringLiteral("1")},
               {QStringLiteral("CORVANE_PROBE"), kProbe}});
    }

    // One probe command and its answer line.
    QString Ask(const QString& command, int timeoutMs = testsupport::longestWaitMs())
    {
        if (qEnvironmentVariableIsSet("LINE_FAULTS_TRACE"))
            fprintf(stderr, "probe <- %s\n", qPrintable(command));
        if (m_socket.state() != QLocalSocket::ConnectedState) {
            m_socket.connectToServer(platform::LocalEndpoint::socketPath(kProbe));
            if (!m_socket.waitForConnected(3000))
                return QStringLiteral("no probe");
        }
        m_socket.write(command.toUtf8() + '\n');
        m_socket.waitForBytesWritten(1000);
        QElapsedTimer clock;
        clock.start();
        while (!m_socket.canReadLine()) {
            if (clock.elapsed() > timeoutMs || !m_socket.waitForReadyRead(200)) {
                if (clock.elapsed() > timeoutMs || m_socket.state() != QLocalSocket::ConnectedState)
                    return QStringLiteral("no answer");
            }
        }
        return QString::fromUtf8(m_socket.readLine()).trimmed();
    }

private:
    static inline const QString kProbe = QStringLiteral("corvane-fault-probe");
    QLocalSocket m_socket;
};

struct Outcome {
    QString fst, memory, menu, clone;
    QString memoryBoxes, menuBoxes, cloneBoxes;
    QString modalDuringFault;
};

// The operator's actions tried under a fault, a few to a case: the Memory
// Manager's save alone reads the whole memory twice, and every action under
// the fault costs the link its time-outs, so all four in one case would not
// end within the case's time on a busy machine.
enum class Actions { CommandAndMenu, Memory, Clone };

struct FaultCase {
    const char* fault;
    Actions actions;
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.fault;
}

class LineFaults : public ::testing::TestWithParam<FaultCase> {
protected:
    // Starts the radio with the fault disarmed and the program on it.
    void Start(const QString& fault)
    {
        testsupport::Simulator::Options o;
        o.faults << fault;
        o.faultsDisarmed = true;
        sim = std::make_unique<testsupport::Simulator>(o);
        ASSERT_TRUE(sim->isRunning()) << sim->errorText().toStdString();
        corvane = std::make_unique<ProbedCorvane>(sim->portPath());
        ASSERT_TRUE(WaitServing()) << corvane->Diagnostics().toStdString();
        ASSERT_EQ(corvane->Ask(QStringLiteral("ping")), QStringLiteral("ok"));
        before = sim->eeprom();
        ASSERT_EQ(before.size(), 8192);
        clonePath = corvane->Folder() + QStringLiteral("/restore.txt");
    }
    // A clone of the radio's customisation area as it is now (a file must
    // cover the area whole; the actions before it have changed bytes in it)
    // with one byte of the pair at 0x61 changed.
    void WriteClone()
    {
        const QByteArray now = sim->eeprom();
        ASSERT_EQ(now.size(), 8192);
        QFile f(clonePath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        cloneValue = uint8_t(now[kCloneByte]) ^ 0x04;
        QByteArray area = now;
        area[kCloneByte] = char(cloneValue);
        for (int a = kCustomisationFirst; a <= kCustomisationLast; a += 2)
            f.write((a == kCustomisationLast
                         ? QString::asprintf("CLONE_CUS> %04X %02X\r\n", a, uint8_t(area[a]))
                         : QString::asprintf("CLONE_CUS> %04X %02X %02X\r\n", a, uint8_t(area[a]), uint8_t(area[a + 1])))
                        .toLatin1());
    }

    bool WaitServing()
    {
        return Poll([&] {
            if (!corvane->IsRunning())
                return true;
            const std::optional<uint32_t> f = CorvaneProcess::Send(2, 0, 1000);
            return f && *f != 0;
        }, testsupport::longestWaitMs()) && corvane->IsRunning();
    }

    // The case's actions while the fault is armed.
    Outcome Act(Actions actions)
    {
        Outcome o;
        EXPECT_TRUE(sim->setFaultsArmed(true));
        corvane->Ask(QStringLiteral("boxes"));
        // Each action, timed, with the frames it cost (LINE_FAULTS_TRACE).
        const auto act = [&](const QString& command) {
            QElapsedTimer clock;
            clock.start();
            const qsizetype frames = sim->frames().size();
            const QString answer = corvane->Ask(command);
            if (qEnvironmentVariableIsSet("LINE_FAULTS_TRACE"))
                fprintf(stderr, "  %lld ms, %lld frames: %s\n", static_cast<long long>(clock.elapsed()),
                        static_cast<long long>(sim->frames().size() - frames), qPrintable(answer));
            return answer;
        };
        if (actions == Actions::CommandAndMenu) {
            o.fst = act(QStringLiteral("command %1").arg(kFst));
            o.menu = act(QStringLiteral("menu-antenna"));
            o.menuBoxes = corvane->Ask(QStringLiteral("boxes"));
        } else if (actions == Actions::Memory) {
            o.memory = act(QStringLiteral("memory-erase %1").arg(kErasedRow));
            o.memoryBoxes = corvane->Ask(QStringLiteral("boxes"));
        } else {
            WriteClone();
            o.clone = act(QStringLiteral("clone-restore ") + clonePath);
            o.cloneBoxes = corvane->Ask(QStringLiteral("boxes"));
        }
        if (qEnvironmentVariableIsSet("LINE_FAULTS_TRACE"))
            fprintf(stderr, "  told: %s | %s | %s\n", qPrintable(o.memoryBoxes), qPrintable(o.menuBoxes),
                    qPrintable(o.cloneBoxes));
        EXPECT_TRUE(sim->setFaultsArmed(false));
        return o;
    }

    // Alive, answering, polling again, painting; the radio changed only where asked.
    void CheckAfterwards(const Outcome& o, Actions actions)
    {
        ASSERT_TRUE(corvane->IsRunning()) << corvane->Diagnostics().toStdString();
        EXPECT_TRUE(Poll([&] { return !corvane->Ask(QStringLiteral("modal")).startsWith("CCommsErrorDialog"); },
                         15000))
            << "the Communications Error window stays after the radio answers again";
        const int framesBefore = int(sim->frames().size());
        EXPECT_TRUE(Poll([&] { return int(sim->frames().size()) > framesBefore + 10; }, 10000))
            << "no polling once the radio answers again";
        const std::optional<uint32_t> frequency = CorvaneProcess::Send(2, 0, 2000);
        ASSERT_TRUE(frequency.has_value()) << "a remote command went unanswered";
        EXPECT_EQ(*frequency, 14070000u);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+x\\d+$")).match(corvane->Ask(QStringLiteral("paint"))).hasMatch());

        const QByteArray after = sim->eeprom();
        ASSERT_EQ(after.size(), 8192);
        const int record = kMemoryBase + kErasedRow * 26;
        const int usedByte = kUsedBitmap + kErasedRow / 8;
        QSet<int> allowed;
        if (actions == Actions::CommandAndMenu) {
            allowed << kFstByte << kAntenna;
        } else if (actions == Actions::Memory) {
            allowed << usedByte;
            for (int i = 0; i < 26; ++i)
                allowed << record + i;
        } else {
            allowed << kCloneByte;
        }
        QStringList unasked;
        for (int i = 0; i < 8192; ++i)
            if (before[i] != after[i] && !allowed.contains(i))
                unasked << QString::asprintf("%04X: %02X -> %02X", i, uint8_t(before[i]), uint8_t(after[i]));
        unaskedBytes += unasked.size();
        EXPECT_TRUE(unasked.isEmpty()) << "bytes the operator did not change: " << unasked.join(", ").toStdString();
        if (actions == Actions::CommandAndMenu)
            CheckCommandAndMenu(o, after);
        else if (actions == Actions::Memory)
            CheckMemory(o, after);
        else
            CheckClone(o, after);
        ++survived;
    }

    void CheckCommandAndMenu(const Outcome& o, const QByteArray& after)
    {
        // Within the allowed bytes only the asked bits.
        EXPECT_EQ((before[kFstByte] ^ after[kFstByte]) & 0x7F, 0);
        EXPECT_EQ((before[kAntenna] ^ after[kAntenna]) & 0xFE, 0);
        const bool hfChanged = ((before[kAntenna] ^ after[kAntenna]) & 0x01) != 0;
        EXPECT_TRUE(o.menu.startsWith("checked-before=")) << o.menu.toStdString();
        if (!hfChanged) {
            // Refused, or never sent for want of a sure reading first: told either way.
            EXPECT_TRUE(o.menuBoxes.contains("did not confirm") || o.menuBoxes.contains("so not every change was written"))
                << o.menu.toStdString() << " / " << o.menuBoxes.toStdString();
            // The page shows what the radio holds, not the operator's wish.
            EXPECT_EQ(o.menu.section(' ', 0, 0).section('=', 1), o.menu.section(' ', 1, 1).section('=', 1));
        }
    }

    void CheckMemory(const Outcome& o, const QByteArray& after)
    {
        // Never reported as saved when the radio does not hold it: the record
        // erased and its used bit cleared. A memory the manager could not read
        // for certain is not changed at all, and the operator is told so.
        const int record = kMemoryBase + kErasedRow * 26;
        const int usedByte = kUsedBitmap + kErasedRow / 8;
        const bool erased = after.mid(record, 26) == QByteArray(26, char(0xFF));
        const bool saved = erased && (uint8_t(after[usedByte]) & (1 << (kErasedRow % 8))) == 0;
        const bool refused = o.memoryBoxes.contains("could not be read");
        EXPECT_TRUE(o.memory.startsWith("written=")) << o.memory.toStdString();
        if (saved) {
            EXPECT_FALSE(o.memoryBoxes.contains("did not store")) << o.memoryBoxes.toStdString();
        } else if (refused) {
            EXPECT_EQ(after.mid(record, 26), before.mid(record, 26));
            EXPECT_EQ(after[usedByte], before[usedByte]);
        } else {
            EXPECT_TRUE(o.memoryBoxes.contains("did not store")) << o.memory.toStdString() << " / "
                                                                 << o.memoryBoxes.toStdString();
        }
    }

    void CheckClone(const Outcome& o, const QByteArray& after)
    {
        const bool restored = uint8_t(after[kCloneByte]) == cloneValue;
        EXPECT_TRUE(o.clone.startsWith("failed=")) << o.clone.toStdString();
        if (!restored)
            EXPECT_FALSE(o.clone.startsWith("failed=0")) << o.clone.toStdString();
        else
            EXPECT_TRUE(o.clone.contains("progress=Finished")) << o.clone.toStdString();
    }

    std::unique_ptr<testsupport::Simulator> sim;
    std::unique_ptr<ProbedCorvane> corvane;
    QByteArray before;
    QString clonePath;
    uint8_t cloneValue = 0;

public:
    static inline int survived = 0;
    static inline int unaskedBytes = 0;
};

} // namespace

// Faults that hit some frames all through the actions.
TEST_P(LineFaults, ActionsUnderTheFaultChangeOnlyWhatTheOperatorAskedAndReportWhatFailed)
{
    Start(QString::fromLatin1(GetParam().fault));
    if (HasFatalFailure())
        return;
    const Outcome o = Act(GetParam().actions);
    CheckAfterwards(o, GetParam().actions);
    RecordProperty("faults_survived", survived);
    RecordProperty("unasked_eeprom_bytes", unaskedBytes);
}

static std::string ParamName(const ::testing::TestParamInfo<FaultCase>& info)
{
    QString name = QString::fromLatin1(info.param.fault);
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    const char* actions = info.param.actions == Actions::CommandAndMenu ? "_CommandAndMenu"
                          : info.param.actions == Actions::Memory       ? "_Memory"
                                                                        : "_Clone";
    return name.toStdString() + actions;
}

static std::vector<FaultCase> FaultCases(std::initializer_list<const char*> faults)
{
    std::vector<FaultCase> cases;
    for (const char* fault : faults)
        for (Actions actions : {Actions::CommandAndMenu, Actions::Memory, Actions::Clone})
            cases.push_back({fault, actions});
    return cases;
}


// Garbled and inconsistent EEPROM reads: what the program decides on is read
// until two answers agree, so nothing is written from a garbled read. Late and
// short replies cost the link its time-outs (up to 0.4 s a late answer, 0.2 to
// 0.7 s a cut one) and are asked again: they hit every 20th to 25th frame of a
// front-panel command, and every 40th to 50th of the Memory Manager's save
// (which reads the whole memory twice, some 1350 frames) and of a clone
// restore, so that every case stays within a case's time on a busy machine.
static std::vector<FaultCase> SlowFaultCases()
{
    return {{"late-answer:delay=400,every=25", Actions::CommandAndMenu},
            {"late-answer:delay=400,every=50", Actions::Memory},
            {"late-answer:delay=400,every=50", Actions::Clone},
            {"short-reply:every=25", Actions::CommandAndMenu},
            {"short-reply:every=50", Actions::Memory},
            {"short-reply:every=25", Actions::Clone},
            {"short-reply:op=BB,every=20", Actions::CommandAndMenu},
            {"short-reply:op=BB,every=40", Actions::Memory},
            {"short-reply:op=BB,every=20", Actions::Clone}};
}

INSTANTIATE_TEST_SUITE_P(Simulator, LineFaults,
                         ::testing::ValuesIn(FaultCases({"write-not-stick", "corrupt-reply:every=6",
                                                         "corrupt-reply:op=BB,every=4,xor=01", "inconsistent-eeprom"})),
                         ParamName);
INSTANTIATE_TEST_SUITE_P(SimulatorSlowLine, LineFaults, ::testing::ValuesIn(SlowFaultCases()), ParamName);

// No answer at all for several seconds: the panel blanks (the frequency
// reply falls to 0), a command tried meanwhile changes nothing, and once the
// radio answers again the panel polls and shows it by itself. When only the
// transmitter status goes unanswered, the Communications Error window says
// so and goes by itself once the radio answers.
class LineFaultsSilence : public ::testing::TestWithParam<const char*> {};

TEST_P(LineFaultsSilence, SilenceIsShownAndSurvived)
{
    const QString fault = QString::fromLatin1(GetParam());
    const bool wholeRadio = fault == QLatin1String("no-answer");
    testsupport::Simulator::Options o;
    o.faults << fault;
    o.faultsDisarmed = true;
    testsupport::Simulator sim(o);
    ASSERT_TRUE(sim.isRunning()) << sim.errorText().toStdString();
    ProbedCorvane corvane(sim.portPath());
    ASSERT_TRUE(Poll([&] {
        const std::optional<uint32_t> f = CorvaneProcess::Send(2, 0, 1000);
        return !corvane.IsRunning() || (f && *f != 0);
    }, testsupport::longestWaitMs()));
    ASSERT_TRUE(corvane.IsRunning()) << corvane.Diagnostics().toStdString();
    const QByteArray before = sim.eeprom();

    ASSERT_TRUE(sim.setFaultsArmed(true));
    if (wholeRadio) {
        EXPECT_TRUE(Poll([&] { return corvane.Ask(QStringLiteral("panel")) == QLatin1String("failed=1"); }, 15000))
            << "the panel still shows a radio that does not answer";
    } else {
        EXPECT_TRUE(Poll([&] { return corvane.Ask(QStringLiteral("modal")).startsWith("CCommsErrorDialog"); }, 15000))
            << "no word of the lost radio";
        // Remote commands are still answered while the window waits for the radio.
        EXPECT_TRUE(CorvaneProcess::Send(2, 0, 2000).has_value());
    }
    corvane.Ask(QStringLiteral("command %1").arg(kFst));
    ASSERT_TRUE(sim.setFaultsArmed(false));

    EXPECT_TRUE(Poll([&] { return !corvane.Ask(QStringLiteral("modal")).startsWith("CCommsErrorDialog"); }, 15000));
    EXPECT_TRUE(Poll([&] { return corvane.Ask(QStringLiteral("panel")) == QLatin1String("failed=0"); }, 15000));
    EXPECT_EQ(CorvaneProcess::Send(2, 0, 2000), std::optional<uint32_t>(14070000u));
    const int frames = int(sim.frames().size());
    EXPECT_TRUE(Poll([&] { return int(sim.frames().size()) > frames + 10; }, 10000));
    const QByteArray after = sim.eeprom();
    ASSERT_EQ(after.size(), 8192);
    for (int i = 0; i < 8192; ++i)
        if (i != kFstByte)
            EXPECT_EQ(before[i], after[i]) << QString::asprintf("%04X", i).toStdString();
    EXPECT_EQ((before[kFstByte] ^ after[kFstByte]) & 0x7F, 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+x\\d+$")).match(corvane.Ask(QStringLiteral("paint"))).hasMatch());
    EXPECT_TRUE(corvane.IsRunning());
}

INSTANTIATE_TEST_SUITE_P(Simulator, LineFaultsSilence, ::testing::Values("no-answer", "no-answer:op=F7"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 0 ? "WholeRadio" : "TransmitterStatus");
                         });
