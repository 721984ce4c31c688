// The radio is never left transmitting by FT-817 Corvane, as a process of its
// own on the simulator, whatever becomes of the over it keyed for another
// program: the line unplugged and plugged back in during PSK31 Brevio's
// over, PSK31 Brevio ended or stopped during its over, FT-817 Corvane itself
// ended by a signal, and the other program's requests arriving while a wait
// window runs. Each time the simulator's journal must show the PTT-off frame
// and then a poll of FT-817 Corvane reading the radio in receive, and the
// operator is told in the status bar.
#include "support/BrevioProcess.h"
#include "support/BrevioPtt.h"
#include "support/CorvaneProcess.h"
#include "support/LinkRequest.h"
#include "support/ProbeClient.h"
#include "support/Simulator.h"
#include "support/TestEnvironment.h"
#include "support/Poll.h"

#include "platform/LocalMessaging.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <csignal>

namespace {

using testsupport::kGetStatus;
using testsupport::kPttOff;
using testsupport::kPttOffCommand;
using testsupport::kPttOn;
using testsupport::kPttOnCommand;
using testsupport::kRemoteCommand;
using testsupport::ReadsTransmitting;
using testsupport::UnkeyedAndPolledInReceive;
using Exchange = testsupport::Simulator::Exchange;

const QByteArray kReadTxStatus = QByteArray::fromHex("00000000F7");

using testsupport::Poll;

QString Describe(const QList<Exchange>& all, qsizetype from)
{
    QStringList lines;
    for (qsizetype i = std::max<qsizetype>(0, from); i < all.size(); ++i)
        if (all[i].frame == kPttOff || all[i].frame == kPttOn || all[i].frame == kReadTxStatus)
            lines << QStringLiteral("%1 -> %2 %3")
                         .arg(QString::fromLatin1(all[i].frame.toHex(' ')), QString::fromLatin1(all[i].reply.toHex(' ')),
                              all[i].note);
    return lines.join(QLatin1Char('\n'));
}

class TransmitterRelease : public ::testing::Test {
protected:
    virtual testsupport::Simulator::Options RadioOptions() const { return {}; }

    void SetUp() override
    {
        sim = std::make_unique<testsupport::Simulator>(RadioOptions());
        ASSERT_TRUE(sim->isRunning()) << sim->errorText().toStdString();
        corvane = std::make_unique<CorvaneProcess>(QString::fromUtf8(CORVANE_PROBED_PROGRAM), sim->portPath(),
                                                   QMap<QString, QString>{{QStringLiteral("CORVANE_PROBE"), kCorvaneProbe}});
        ASSERT_TRUE(corvane->WaitUntilServing()) << corvane->Diagnostics().toStdString();
    }

    // PSK31 Brevio up and transmitting through FT-817 Corvane, the radio keyed.
    std::unique_ptr<BrevioProcess> StartBrevioOver(const QString& probeName, const QMap<QString, QVariant>& settings = {})
    {
        auto brevio = std::make_unique<BrevioProcess>(QString::fromUtf8(BREVIO_PROBED_PROGRAM), probeName, settings);
        EXPECT_TRUE(brevio->WaitUntilUp()) << brevio->Diagnostics().toStdString();
        // F1 keys the radio once PSK31 Brevio shows the radio's frequency:
        // before, it has not found FT-817 Corvane or has no reading from it.
        EXPECT_TRUE(Poll([&] { return brevio->State(QStringLiteral("radio")) == QLatin1String("14.070.000"); }, 20000))
            << brevio->State(QStringLiteral("radio")).toStdString();
        const qsizetype at = sim->exchanges().size();
        // Longer than any test waits: the over is still under way when it acts.
        EXPECT_TRUE(brevio->Transmit(QStringLiteral("cq cq cq de qt9xvk qt9xvk qt9xvk cq cq cq de qt9xvk qt9xvk "
                                                    "qt9xvk cq cq cq de qt9xvk qt9xvk qt9xvk pse k")))
            << brevio->Diagnostics().toStdString();
        EXPECT_TRUE(Poll([&] { return ReadsTransmitting(sim->exchanges().mid(at)); }, 10000))
            << "the radio was not keyed\n" << Describe(sim->exchanges(), at).toStdString();
        return brevio;
    }

    QString Status() { return corvaneProbe.Ask(QStringLiteral("status")).section(QLatin1Char('|'), 0, 0); }
    void StoppedDuringAnOver(bool bCwId);

    static inline const QString kCorvaneProbe = QStringLiteral("corvane-tx-probe");
    std::unique_ptr<testsupport::Simulator> sim;
    std::unique_ptr<CorvaneProcess> corvane;
    ProbeClient corvaneProbe{kCorvaneProbe};
};

const QString kFoundTransmitting =
    QStringLiteral("The FT-817 was found transmitting with no transmission under way: the radio was returned to receive.");
const QString kGone =
    QStringLiteral("The program that keyed the FT-817 has closed its link: the radio was returned to receive.");
const QString kSilent =
    QStringLiteral("The program that keyed the FT-817 has asked nothing for 10 s: the radio was returned to receive.");
const QString kMayTransmitBox = QStringLiteral(
    "Error: FT-817 Corvane could not switch the radio back to receive: it may still be transmitting. Switch it to "
    "receive at the radio.");

// Another program's PTT-on through FT-817 Corvane, until the radio reads
// transmit.
void KeyFor(platform::LocalClient& keyer, const testsupport::Simulator& sim)
{
    ASSERT_TRUE(keyer.connectTo(QString::fromLatin1(CorvaneProcess::kIdentifier)));
    ASSERT_NE(keyer.send(kRemoteCommand, kPttOnCommand, 0).value_or(0), 0u);
    ASSERT_TRUE(Poll([&] { return ReadsTransmitting(sim.exchanges()); }, 5000));
}

// FT-817 Corvane started on the radio and keying it for another program
// (the keyer, which stays connected).
void StartKeyedFor(std::unique_ptr<CorvaneProcess>& corvane, platform::LocalClient& keyer,
                   const testsupport::Simulator& sim)
{
    ASSERT_TRUE(sim.isRunning()) << sim.errorText().toStdString();
    corvane = std::make_unique<CorvaneProcess>(QString::fromUtf8(CORVANE_PROGRAM), sim.portPath());
    ASSERT_TRUE(corvane->WaitUntilServing()) << corvane->Diagnostics().toStdString();
    KeyFor(keyer, sim);
}

// FT-817 Corvane keying the radio for another program, killed: what it kept
// of that key in its settings (the radio's port, kept at once).
void KeyedThenKilled(const testsupport::Simulator& sim, QVariant& marker)
{
    std::unique_ptr<CorvaneProcess> first;
    platform::LocalClient keyer;
    ASSERT_NO_FATAL_FAILURE(StartKeyedFor(first, keyer, sim));
    ASSERT_EQ(::kill(pid_t(first->Pid()), SIGKILL), 0);
    ASSERT_TRUE(first->WaitForExit(10000));
    marker = first->StoredValue(QStringLiteral("Transmitter keyed"));
    ASSERT_EQ(marker.toString(), sim.portPath()) << "not kept at once";
}

// A PTT-off went to the radio after the exchange `at`, and it reads receive.
void ExpectReleasedSince(const testsupport::Simulator& sim, qsizetype at)
{
    const QList<Exchange> after = sim.exchanges().mid(at);
    EXPECT_TRUE(std::any_of(after.begin(), after.end(), [](const Exchange& e) { return e.frame == kPttOff; }))
        << Describe(after, 0).toStdString();
    EXPECT_FALSE(ReadsTransmitting(sim.exchanges())) << Describe(after, 0).toStdString();
}

} // namespace

// The line unplugged during PSK31 Brevio's over and plugged back in: PSK31
// Brevio's over ends and it says the radio may still be transmitting; once
// the line is back, FT-817 Corvane finds the radio transmitting with no over
// under way, returns it to receive and says so.
TEST_F(TransmitterRelease, ARadioFoundTransmittingWhenTheLineComesBackIsReturnedToReceive)
{
    std::unique_ptr<BrevioProcess> brevio = StartBrevioOver(QStringLiteral("brevio-unplug-probe"));
    ASSERT_FALSE(HasFailure());
    brevio->Probe().Ask(QStringLiteral("boxes"));

    ASSERT_TRUE(sim->unplug());
    EXPECT_TRUE(Poll([&] { return brevio->State(QStringLiteral("tx")) == QLatin1String("0"); }, 20000))
        << "PSK31 Brevio goes on transmitting without the radio";
    QString told;
    EXPECT_TRUE(Poll([&] { return !(told += brevio->Probe().Ask(QStringLiteral("boxes"))).isEmpty(); }, 20000));
    EXPECT_EQ(told, kMayTransmitBox);

    const qsizetype back = sim->exchanges().size();
    ASSERT_TRUE(sim->plugBack());
    EXPECT_TRUE(Poll([&] { return UnkeyedAndPolledInReceive(sim->exchanges(), back); }, 20000))
        << "the radio stays transmitting after the line came back\n"
        << Describe(sim->exchanges(), back).toStdString();
    EXPECT_TRUE(Poll([&] { return Status() == kFoundTransmitting; }, 5000)) << Status().toStdString();
    EXPECT_TRUE(corvane->IsRunning());
    EXPECT_TRUE(brevio->IsRunning());
}

// PSK31 Brevio ended during its over, by a signal it may catch (TERM) or
// one it cannot (KILL): its connection closes and FT-817 Corvane returns the
// radio to receive.
TEST_F(TransmitterRelease, TheProgramThatKeyedTheRadioGoingAwayLeavesItInReceive)
{
    for (const int signal : {SIGKILL, SIGTERM}) {
        SCOPED_TRACE(signal == SIGKILL ? "KILL" : "TERM");
        std::unique_ptr<BrevioProcess> brevio = StartBrevioOver(QStringLiteral("brevio-gone-probe"));
        ASSERT_FALSE(HasFailure());
        const qsizetype at = sim->exchanges().size();
        ASSERT_EQ(::kill(pid_t(brevio->Pid()), signal), 0);
        ASSERT_TRUE(brevio->WaitForExit(10000));
        EXPECT_TRUE(Poll([&] { return UnkeyedAndPolledInReceive(sim->exchanges(), at); }, 10000))
            << "the radio stays transmitting after PSK31 Brevio went\n"
            << Describe(sim->exchanges(), at).toStdString();
        // Unkeyed by FT-817 Corvane, which says so (a program that can still
        // unkey before it ends has nothing left for FT-817 Corvane to do).
        if (signal == SIGKILL)
            EXPECT_TRUE(Poll([&] { return Status() == kGone; }, 5000)) << Status().toStdString();
        ASSERT_TRUE(corvane->IsRunning());
    }
}

// The radio of PSK31 Brevio's over is returned to receive by something
// else: the operator at the radio, or another program's PTT-off through
// FT-817 Corvane. PSK31 Brevio stops the over as Escape would, strikes no
// more text as sent, keys nothing again, and says what happened.
class ReleasedElsewhere : public TransmitterRelease {
protected:
    // Characters PSK31 sends between the release and the next reading of it.
    static constexpr int kReadingLag = 1;

    void ReleaseDuringAnOver(bool atRadio);
};

void ReleasedElsewhere::ReleaseDuringAnOver(bool atRadio)
{
    const QString note = QStringLiteral("Transmission stopped: FT-817 Corvane reads the radio in receive; something "
                                        "other than PSK31 Brevio switched it to receive");
    std::unique_ptr<BrevioProcess> brevio = StartBrevioOver(QStringLiteral("brevio-released-probe"));
    ASSERT_FALSE(HasFailure());
    // Released in the middle of the text, words of it already on air.
    ASSERT_TRUE(Poll([&] { return brevio->State(QStringLiteral("sent")).toInt() >= 12; }, 15000))
        << brevio->Probe().Ask(QStringLiteral("state")).toStdString();
    const qsizetype at = sim->exchanges().size();
    platform::LocalClient other;
    if (atRadio) {
        ASSERT_TRUE(sim->keyAtRadio(false));
    } else {
        ASSERT_TRUE(other.connectTo(QString::fromLatin1(CorvaneProcess::kIdentifier)));
        ASSERT_NE(other.send(kRemoteCommand, kPttOffCommand, 0).value_or(0), 0u);
    }
    // What PSK31 Brevio had counted once FT-817 Corvane read the radio in
    // receive (what went on air, and the character or two in the engine):
    // it can know no sooner.
    ASSERT_TRUE(Poll([&] {
        const QList<Exchange> since = sim->exchanges().mid(at);
        return std::any_of(since.begin(), since.end(), [](const Exchange& e) {
            return e.frame == kReadTxStatus && !e.reply.isEmpty() && uint8_t(e.reply[0]) == 0xFF;
        });
    }, 5000)) << Describe(sim->exchanges(), at).toStdString();
    const int sentAtRelease = brevio->State(QStringLiteral("sent")).toInt();
    EXPECT_TRUE(Poll([&] { return brevio->State(QStringLiteral("tx")) == QLatin1String("0"); }, 10000))
        << "PSK31 Brevio goes on sending with the radio in receive\n"
        << Describe(sim->exchanges(), at).toStdString();
    QString told;
    EXPECT_TRUE(Poll([&] {
        told = brevio->Probe().Ask(QStringLiteral("status")).section(QLatin1Char('|'), 0, 0);
        return told == note;
    }, 5000)) << told.toStdString();
    // Nothing more goes out as sent, and the radio is not keyed again.
    const QString sent = brevio->State(QStringLiteral("sent"));
    // What the engine sounded once the radio was read in receive (the
    // second it takes to trust that reading) is unsent again: no more than
    // it had handed over then (it holds some on their way), give or take a
    // character sent until it asked for that reading.
    EXPECT_LE(sent.toInt(), sentAtRelease + kReadingLag) << "released at " << sentAtRelease;
    const qsizetype after = sim->exchanges().size();
    QElapsedTimer quiet;
    quiet.start();
    EXPECT_TRUE(Poll([&] { return sim->exchanges().size() >= after + 10 && quiet.elapsed() >= 1500; }, 10000));
    EXPECT_EQ(brevio->State(QStringLiteral("sent")), sent);
    const QList<Exchange> since = sim->exchanges().mid(at);
    EXPECT_FALSE(std::any_of(since.begin(), since.end(), [](const Exchange& e) { return e.frame == kPttOn; }))
        << Describe(since, 0).toStdString();
    EXPECT_FALSE(ReadsTransmitting(sim->exchanges())) << Describe(since, 0).toStdString();
    EXPECT_TRUE(brevio->IsRunning());
    EXPECT_TRUE(corvane->IsRunning());
}

TEST_F(ReleasedElsewhere, AtTheRadioTheOverStops)
{
    ReleaseDuringAnOver(true);
}

TEST_F(ReleasedElsewhere, ByAnotherProgramTheOverStops)
{
    ReleaseDuringAnOver(false);
}

// PSK31 Brevio stops during its over (it hangs, here it is stopped): it
// asks nothing any more, so FT-817 Corvane returns the radio to receive and
// says so; once it runs again it is told, and its over ends. Stopped during
// the CW identification at the end of its over, it finds the over ended by
// itself as it runs again, and is told the same.
void TransmitterRelease::StoppedDuringAnOver(bool bCwId)
{
    // The identification takes about five seconds (64 ms a dot): less than
    // the stop, so that it has ended as PSK31 Brevio runs again.
    const QMap<QString, QVariant> cwId = {{QStringLiteral("PSK31Options 2.2 PSK31 m_strCWString ...........:"), QStringLiteral("QT9XVK")},
                                          {QStringLiteral("PSK31Options 2.2 PSK31 m_nCWSpeed ..............:"), 2}};
    std::unique_ptr<BrevioProcess> brevio = StartBrevioOver(QStringLiteral("brevio-stop-probe"), bCwId ? cwId : QMap<QString, QVariant>{});
    ASSERT_FALSE(HasFailure());
    if (bCwId) {
        // F1 again ends the text; the identification follows, the radio keyed.
        ASSERT_EQ(brevio->Probe().Ask(QStringLiteral("key F1")), QLatin1String("ok"));
        ASSERT_TRUE(Poll([&] { return brevio->Probe().Ask(QStringLiteral("logged In Transmit mode")) == QLatin1String("2"); }, 20000))
            << "no identification after the text";
        ASSERT_TRUE(ReadsTransmitting(sim->exchanges()));
    }
    const qsizetype at = sim->exchanges().size();
    QElapsedTimer stopped;
    stopped.start();
    ASSERT_EQ(::kill(pid_t(brevio->Pid()), SIGSTOP), 0);
    EXPECT_TRUE(Poll([&] { return UnkeyedAndPolledInReceive(sim->exchanges(), at); }, 20000))
        << "the radio stays transmitting for a program that stopped\n"
        << Describe(sim->exchanges(), at).toStdString() << corvane->Diagnostics().toStdString();
    EXPECT_TRUE(Poll([&] { return Status() == kSilent; }, 5000)) << Status().toStdString();
    // Stopped past FT-817 Corvane's patience of 10 s with some to spare:
    // as PSK31 Brevio runs again, the identification's end may reach FT-817
    // Corvane before any other request, and so tell it nothing.
    if (bCwId)
        EXPECT_TRUE(Poll([&] { return stopped.elapsed() >= 12000; }, 15000));
    ASSERT_EQ(::kill(pid_t(brevio->Pid()), SIGCONT), 0);
    EXPECT_TRUE(Poll([&] { return brevio->State(QStringLiteral("over")) == QLatin1String("0"); }, 20000))
        << "PSK31 Brevio believes it still transmits";
    // It says that it was itself held up, not that the link failed, nor
    // that the radio could not be returned to receive.
    QString note;
    EXPECT_TRUE(Poll([&] {
        note = brevio->Probe().Ask(QStringLiteral("status")).section(QLatin1Char('|'), 0, 0);
        return !note.isEmpty();
    }, 5000));
    EXPECT_TRUE(note.startsWith(QLatin1String("Transmission stopped: PSK31 Brevio itself did not run for ")) &&
                note.endsWith(QLatin1String(" s, and FT-817 Corvane ended the transmission it keyed meanwhile")))
        << note.toStdString();
    EXPECT_EQ(brevio->Probe().Ask(QStringLiteral("boxes")), QString());
    EXPECT_FALSE(ReadsTransmitting(sim->exchanges()));
    EXPECT_TRUE(corvane->IsRunning());
}

TEST_F(TransmitterRelease, TheProgramThatKeyedTheRadioStoppingLeavesItInReceive)
{
    StoppedDuringAnOver(false);
}

TEST_F(TransmitterRelease, TheProgramThatKeyedTheRadioStoppingDuringItsCwIdLeavesItInReceive)
{
    StoppedDuringAnOver(true);
}

// Requests of the other program that arrive while a wait window runs (the
// FT-817 Manager reading a slow radio): the PTT-off is carried out between
// two of the run's steps; frequency, tune, ATT, IPO and NB wait their turn
// and are carried out before they are answered, or answered busy (0) when
// the run keeps them waiting, and then never carried out.
class TransmitterReleaseSlowRadio : public TransmitterRelease {
protected:
    testsupport::Simulator::Options RadioOptions() const override
    {
        return testsupport::Simulator::Options::FaultsArmedLater({QStringLiteral("late-answer:op=BB,delay=100")});
    }
};

TEST_F(TransmitterReleaseSlowRadio, RequestsDuringAWaitWindowAreCarriedOutBeforeTheyAreAnswered)
{
    // Keyed by the other program, which stays connected.
    QLocalSocket other;
    other.connectToServer(platform::LocalEndpoint::socketPath(QString::fromLatin1(CorvaneProcess::kIdentifier)));
    ASSERT_TRUE(other.waitForConnected(3000));
    const auto request = [&](uint32_t command, int32_t argument) {
        other.write(testsupport::LinkRequest(kRemoteCommand, command, argument));
        other.waitForBytesWritten(1000);
    };
    const auto answer = [&]() -> std::optional<uint32_t> {
        QElapsedTimer clock;
        clock.start();
        while (other.bytesAvailable() < 4) {
            if (clock.elapsed() > 20000)
                return std::nullopt;
            other.waitForReadyRead(100);
        }
        uchar bytes[4];
        other.read(reinterpret_cast<char*>(bytes), 4);
        return qFromLittleEndian<uint32_t>(bytes);
    };
    request(3, 0);
    ASSERT_EQ(answer(), std::optional<uint32_t>(14070000u));
    ASSERT_TRUE(Poll([&] { return ReadsTransmitting(sim->exchanges()); }, 5000));

    // The FT-817 Manager opens on a slow radio: its wait window shows.
    ASSERT_TRUE(sim->setFaultsArmed(true));
    std::thread manager([] { ProbeClient(kCorvaneProbe).Ask(QStringLiteral("menu-antenna")); });
    ASSERT_TRUE(Poll([&] { return corvaneProbe.Ask(QStringLiteral("modal")).startsWith(QLatin1String("QProgressDialog|")); },
                     20000))
        << corvaneProbe.Ask(QStringLiteral("modal")).toStdString();

    const qsizetype at = sim->exchanges().size();
    const auto sentSince = [&](const QByteArray& frame) { return sim->frames().mid(at).count(frame); };
    const auto setFrequencies = [&] {
        int n = 0;
        for (const QByteArray& frame : sim->frames().mid(at))
            n += frame.size() == 5 && frame[4] == '\x01';
        return n;
    };
    // VFO A's record of the band the radio is on: ATT and IPO in its byte 2.
    const int record = 0x7D + (sim->eepromByte(0x59) & 0x0F) * 26;
    const struct {
        const char* name;
        uint32_t command;
        int32_t argument;
        std::function<bool()> done;  // what the radio must have had by the answer
    } requests[] = {
        {"PTT off", 4, 0, [&] { return sentSince(kPttOff) > 0; }},
        {"frequency", 10, 7035000, [&] { return sentSince(QByteArray::fromHex("0070350001")) > 0; }},
        {"tune", 0, 200, [&] { return setFrequencies() >= 2; }},
        {"ATT", 6, 0x02, [&] { return (sim->eepromByte(record + 2) & 0x10) != 0; }},
        {"IPO", 7, 0x04, [&] { return (sim->eepromByte(record + 2) & 0x20) != 0; }},
        {"NB", 12, 0x10, [&] { return (sim->eepromByte(0x57) & 0x20) != 0; }},
    };
    ASSERT_FALSE(sim->eepromByte(record + 2) & 0x30);
    ASSERT_FALSE(sim->eepromByte(0x57) & 0x20);
    for (const auto& r : requests)
        request(r.command, r.argument);
    // They arrived while the window ran.
    ASSERT_TRUE(corvaneProbe.Ask(QStringLiteral("modal")).startsWith(QLatin1String("QProgressDialog|")));
    ASSERT_TRUE(sim->setFaultsArmed(false));

    std::vector<bool> refused;
    for (const auto& r : requests) {
        SCOPED_TRACE(r.name);
        const std::optional<uint32_t> reply = answer();
        ASSERT_TRUE(reply.has_value());
        EXPECT_NE(*reply, 0u) << "answered as the loss of the link";
        // Not carried out by its answer: answered busy, with the readings as they stand.
        refused.push_back(!r.done());
        if (r.command == 4)
            EXPECT_FALSE(refused.back()) << "the PTT-off answered before it reached the radio";
    }
    manager.join();
    for (size_t i = 0; i < refused.size(); ++i)
        if (refused[i])
            EXPECT_FALSE(requests[i].done()) << requests[i].name << ": carried out after it was answered busy";
    EXPECT_TRUE(Poll([&] { return UnkeyedAndPolledInReceive(sim->exchanges(), at); }, 10000))
        << Describe(sim->exchanges(), at).toStdString();
    EXPECT_TRUE(corvane->IsRunning());
}

// FT-817 Corvane ended by a signal while the radio is keyed for another
// program: the radio is returned to receive before it ends.
TEST(CorvaneEndedBySignal, ReleasesWhatItKeyedBeforeItEnds)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        testsupport::Simulator sim;
        std::unique_ptr<CorvaneProcess> corvane;
        platform::LocalClient keyer;
        ASSERT_NO_FATAL_FAILURE(StartKeyedFor(corvane, keyer, sim));

        const qsizetype at = sim.exchanges().size();
        ASSERT_EQ(::kill(pid_t(corvane->Pid()), signal), 0);
        EXPECT_TRUE(corvane->WaitForExit(10000)) << corvane->Diagnostics().toStdString();
        ExpectReleasedSince(sim, at);
    }
}

// FT-817 Corvane ended by a signal soon after a PTT-off the radio did not
// confirm, before a poll tried it again: it is tried as the program ends.
TEST(CorvaneEndedBySignal, TriesAnUnconfirmedPttOffAgainBeforeItEnds)
{
    testsupport::Simulator sim(testsupport::Simulator::Options::FaultsArmedLater({QStringLiteral("no-answer:op=88")}));
    std::unique_ptr<CorvaneProcess> corvane;
    platform::LocalClient keyer;
    ASSERT_NO_FATAL_FAILURE(StartKeyedFor(corvane, keyer, sim));
    ASSERT_TRUE(sim.setFaultsArmed(true));
    ASSERT_EQ(keyer.send(kRemoteCommand, kPttOffCommand, 0, 5000), std::optional<uint32_t>(0u)) << "the PTT-off taken as confirmed";

    ASSERT_TRUE(sim.setFaultsArmed(false));
    const qsizetype at = sim.exchanges().size();
    ASSERT_EQ(::kill(pid_t(corvane->Pid()), SIGTERM), 0);
    EXPECT_TRUE(corvane->WaitForExit(10000)) << corvane->Diagnostics().toStdString();
    ExpectReleasedSince(sim, at);
}

// FT-817 Corvane ended by a signal while the radio, keyed for another
// program, does not hear the PTT-off: before it ends it answers that
// program's PTT-off with 0, so that the other program, still running, knows
// the radio may still be transmitting (and not only that the link went).
TEST(CorvaneEndedBySignal, AnswersThePttOffOfTheProgramItReleasedBeforeItEnds)
{
    testsupport::Simulator sim(testsupport::Simulator::Options::FaultsArmedLater({QStringLiteral("no-answer:op=88")}));
    std::unique_ptr<CorvaneProcess> corvane;
    platform::LocalClient keyer;
    ASSERT_NO_FATAL_FAILURE(StartKeyedFor(corvane, keyer, sim));
    ASSERT_TRUE(sim.setFaultsArmed(true));

    const qsizetype at = sim.exchanges().size();
    ASSERT_EQ(::kill(pid_t(corvane->Pid()), SIGTERM), 0);
    // Closing has begun: it unkeys the radio itself.
    ASSERT_TRUE(Poll([&] { return sim.framesWithOpcode(0x88, at).size() > 0; }, 5000));
    EXPECT_EQ(keyer.send(kRemoteCommand, kPttOffCommand, 0, 5000), std::optional<uint32_t>(0u))
        << "no word of the radio it may have left transmitting\n" << Describe(sim.exchanges(), at).toStdString();
    EXPECT_TRUE(corvane->WaitForExit(10000)) << corvane->Diagnostics().toStdString();
    EXPECT_TRUE(ReadsTransmitting(sim.exchanges())) << Describe(sim.exchanges(), at).toStdString();
}

// A radio found transmitting when FT-817 Corvane starts. Nothing watched it
// while FT-817 Corvane was not running, so it cannot tell its own
// transmission from one keyed since at the radio: the operator is asked,
// told when it was FT-817 Corvane that had keyed it, and the default answer
// returns it to receive.
TEST(CorvaneStart, ARadioFoundTransmittingIsReturnedToReceiveOrTheOperatorAsked)
{
    const struct {
        const char* name;
        bool keyedHere;  // the settings of the killed copy carried over
        QString box;
    } cases[] = {
        {"keyed by FT-817 Corvane before it was killed", true,
         QStringLiteral("FT-817 Corvane: The FT-817 is transmitting. FT-817 Corvane keyed it before it last ended, but "
                        "cannot tell whether this is still that transmission: the radio may have been returned to "
                        "receive and keyed again since, by its microphone or another program.  Return it to receive?")},
        {"keyed by something else", false,
         QStringLiteral("FT-817 Corvane: The FT-817 is transmitting, and FT-817 Corvane did not key it: its "
                        "microphone or another program may be keying it.  Return it to receive?")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::Simulator sim;
        QVariant marker;
        ASSERT_NO_FATAL_FAILURE(KeyedThenKilled(sim, marker));
        ASSERT_TRUE(ReadsTransmitting(sim.exchanges()));

        const qsizetype at = sim.exchanges().size();
        const QString probeName = QStringLiteral("corvane-start-probe");
        QMap<QString, QVariant> stored;
        if (c.keyedHere)
            stored.insert(QStringLiteral("Transmitter keyed"), marker);
        CorvaneProcess second(QString::fromUtf8(CORVANE_PROBED_PROGRAM), sim.portPath(),
                              QMap<QString, QString>{{QStringLiteral("CORVANE_PROBE"), probeName}}, stored);
        ProbeClient probe(probeName);
        EXPECT_TRUE(Poll([&] { return UnkeyedAndPolledInReceive(sim.exchanges(), at); }, 20000))
            << "the radio stays transmitting\n" << Describe(sim.exchanges(), at).toStdString();
        EXPECT_TRUE(Poll([&] { return probe.Ask(QStringLiteral("status")).section(QLatin1Char('|'), 0, 0) == kFoundTransmitting; },
                         5000))
            << probe.Ask(QStringLiteral("status")).toStdString();
        EXPECT_EQ(probe.Ask(QStringLiteral("boxes")), c.box);
        EXPECT_TRUE(second.IsRunning());
    }
}

// FT-817 Corvane killed during another program's over; the operator returns
// the radio to receive at the radio, then keys it at its microphone, and
// starts FT-817 Corvane: it asks before it touches the transmitter, and the
// operator's No leaves the operator's own transmission on the air.
TEST(CorvaneStart, AnOverKeyedAtTheRadioAfterAKillIsNotCutShort)
{
    testsupport::Simulator sim;
    QVariant marker;
    ASSERT_NO_FATAL_FAILURE(KeyedThenKilled(sim, marker));
    ASSERT_TRUE(sim.keyAtRadio(false));
    ASSERT_TRUE(sim.keyAtRadio(true));

    const qsizetype at = sim.exchanges().size();
    const QString probeName = QStringLiteral("corvane-mic-probe");
    CorvaneProcess second(QString::fromUtf8(CORVANE_PROBED_PROGRAM), sim.portPath(),
                          QMap<QString, QString>{{QStringLiteral("CORVANE_PROBE"), probeName},
                                                 {QStringLiteral("CORVANE_PROBE_ANSWERS"), QStringLiteral("no")}},
                          QMap<QString, QVariant>{{QStringLiteral("Transmitter keyed"), marker}});
    ProbeClient probe(probeName);
    QString boxes;
    EXPECT_TRUE(Poll([&] {
        const QString answer = probe.Ask(QStringLiteral("boxes"));
        if (answer != QLatin1String("no probe") && answer != QLatin1String("no answer"))
            boxes += answer;
        return boxes.contains(QLatin1String("Return it to receive?"));
    }, 20000)) << boxes.toStdString();
    // Polled on for a while after the answer: still on the air, nothing sent.
    const qsizetype answered = sim.exchanges().size();
    EXPECT_TRUE(Poll([&] { return sim.exchanges().size() > answered + 40; }, 20000));
    EXPECT_TRUE(sim.framesWithOpcode(0x88, at).isEmpty()) << Describe(sim.exchanges(), at).toStdString();
    EXPECT_TRUE(ReadsTransmitting(sim.exchanges()));
    const QString status = probe.Ask(QStringLiteral("status")).section(QLatin1Char('|'), 0, 0);
    EXPECT_FALSE(status.contains(QLatin1String("keyed by FT-817 Corvane before it last ended"))) << status.toStdString();
    EXPECT_TRUE(second.IsRunning());
}

// FT-817 Corvane started on a radio left transmitting asks whether it goes
// back to receive; the operator leaves the question up and releases the
// radio at its microphone. Once the polls read receive the box says so and
// offers OK alone, and his Return sends nothing to the radio; so for either
// question.
TEST(CorvaneStart, AQuestionLeftUpWhileTheRadioIsReleasedAtTheRadioSaysSoAndSendsNothing)
{
    const struct {
        const char* name;
        bool keyedHere;  // the settings of the killed copy carried over
        const char* asked;
    } cases[] = {
        {"keyed by FT-817 Corvane before it was killed", true, "FT-817 Corvane keyed it before it last ended"},
        {"keyed by something else", false, "FT-817 Corvane did not key it"},
    };
    const QString inReceive = QStringLiteral("The FT-817 went back to receive: it was returned to receive at the "
                                             "radio or by another program. Nothing was sent to it.");
    const QString label = QStringLiteral("text QMessageBox>qt_msgbox_label");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::Simulator sim;
        QVariant marker;
        ASSERT_NO_FATAL_FAILURE(KeyedThenKilled(sim, marker));
        const qsizetype at = sim.frames().size();
        QTemporaryDir dir;
        const QString boxLog = dir.filePath(QStringLiteral("boxes.log"));
        const QString probeName = QStringLiteral("corvane-left-up-probe");
        QMap<QString, QVariant> stored;
        if (c.keyedHere)
            stored.insert(QStringLiteral("Transmitter keyed"), marker);
        // The box really shown, up until the test answers it.
        CorvaneProcess second(QString::fromUtf8(CORVANE_PROBED_PROGRAM), sim.portPath(),
                              QMap<QString, QString>{{QStringLiteral("CORVANE_PROBE"), probeName},
                                                     {QStringLiteral("PROBE_SHOW_BOXES"), QStringLiteral("1")},
                                                     {QStringLiteral("PROBE_BOX_LOG"), boxLog}},
                              stored);
        ProbeClient probe(probeName);
        ASSERT_TRUE(Poll([&] { return probe.Ask(label).contains(QLatin1String("Return it to receive?")); }, 20000))
            << probe.Ask(label).toStdString() << second.Diagnostics().toStdString();
        EXPECT_TRUE(probe.Ask(label).contains(QLatin1String(c.asked))) << probe.Ask(label).toStdString();

        const qsizetype released = sim.exchanges().size();
        ASSERT_TRUE(sim.keyAtRadio(false));
        // Polled on while the box is up, reading receive.
        EXPECT_TRUE(Poll([&] {
            const QList<Exchange> after = sim.exchanges().mid(released);
            return std::count_if(after.begin(), after.end(), [](const Exchange& e) {
                       return e.frame == kReadTxStatus && !e.reply.isEmpty() && uint8_t(e.reply[0]) == 0xFF;
                   }) >= 2;
        }, 10000)) << Describe(sim.exchanges(), released).toStdString();
        EXPECT_TRUE(Poll([&] { return probe.Ask(label) == inReceive; }, 5000)) << probe.Ask(label).toStdString();
        EXPECT_TRUE(probe.Ask(QStringLiteral("modal")).startsWith(QLatin1String("QMessageBox|"))) << "no longer up";

        const qsizetype answered = sim.exchanges().size();
        ASSERT_EQ(probe.Ask(QStringLiteral("modal-key return")), QStringLiteral("ok"));
        EXPECT_TRUE(Poll([&] { return probe.Ask(QStringLiteral("modal")) == QLatin1String("none"); }, 5000));
        // Polled on for a while after the answer: in receive, nothing sent.
        EXPECT_TRUE(Poll([&] { return sim.exchanges().size() > answered + 20; }, 20000));
        EXPECT_TRUE(sim.framesWithOpcode(0x88, at).isEmpty()) << Describe(sim.exchanges(), released).toStdString();
        EXPECT_FALSE(ReadsTransmitting(sim.exchanges()));
        // Return answered the box's one button.
        QFile log(boxLog);
        ASSERT_TRUE(log.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList events = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList answers;
        for (const QString& event : events)
            if (event.startsWith(QLatin1String("answered\t")))
                answers << event.section(QLatin1Char('\t'), 2);
        EXPECT_EQ(answers.join(QLatin1Char(',')).toStdString(), "OK") << events.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(second.IsRunning());
    }
}

// The other program's PTT-off not heard by the radio (three PTT-off frames
// lost on the line): FT-817 Corvane says that the radio may still be
// transmitting; asked again, the radio hears it and reads receive, and the
// warning goes from the status bar.
class TransmitterReleasePttOffsLost : public TransmitterRelease {
protected:
    testsupport::Simulator::Options RadioOptions() const override
    {
        return testsupport::Simulator::Options::FaultsArmedLater({QStringLiteral("no-answer:op=88,count=3")});
    }
};

TEST_F(TransmitterReleasePttOffsLost, TheWarningGoesOnceTheRadioReadsReceive)
{
    const QString warning =
        QStringLiteral("The FT-817 did not confirm that it is back in receive: it may still be transmitting.");
    platform::LocalClient keyer;
    ASSERT_NO_FATAL_FAILURE(KeyFor(keyer, *sim));
    ASSERT_TRUE(sim->setFaultsArmed(true));
    ASSERT_EQ(keyer.send(kRemoteCommand, kPttOffCommand, 0, 5000), std::optional<uint32_t>(0u));
    ASSERT_TRUE(Poll([&] { return Status() == warning; }, 5000)) << Status().toStdString();

    const qsizetype at = sim->exchanges().size();
    ASSERT_NE(keyer.send(kRemoteCommand, kPttOffCommand, 0, 5000).value_or(0), 0u) << Describe(sim->exchanges(), at).toStdString();
    ASSERT_TRUE(Poll([&] { return UnkeyedAndPolledInReceive(sim->exchanges(), at); }, 10000))
        << Describe(sim->exchanges(), at).toStdString();
    EXPECT_TRUE(Poll([&] { return Status() == QLatin1String("Ready"); }, 5000)) << Status().toStdString();
}

// PSK31 Brevio's over through FT-817 Corvane, the radio deaf to PTT-off,
// FT-817 Corvane ended by TERM: the radio stays keyed. FT-817 Corvane started
// again on its settings finds the radio transmitting, asks whether it goes
// back to receive, telling that it keyed it before it ended, and the default
// answer returns it.
class TransmitterReleaseDeafAtTheEnd : public TransmitterRelease {
protected:
    testsupport::Simulator::Options RadioOptions() const override
    {
        return testsupport::Simulator::Options::FaultsArmedLater({QStringLiteral("no-answer:op=88")});
    }
};

TEST_F(TransmitterReleaseDeafAtTheEnd, ARadioLeftKeyedIsAskedAboutAtTheNextStart)
{
    std::unique_ptr<BrevioProcess> brevio = StartBrevioOver(QStringLiteral("brevio-deaf-end-probe"));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(sim->setFaultsArmed(true));
    const qsizetype at = sim->exchanges().size();
    ASSERT_EQ(::kill(pid_t(corvane->Pid()), SIGTERM), 0);
    ASSERT_TRUE(corvane->WaitForExit(10000)) << corvane->Diagnostics().toStdString();
    ASSERT_FALSE(sim->framesWithOpcode(0x88, at).isEmpty()) << "not even tried";
    ASSERT_TRUE(ReadsTransmitting(sim->exchanges()));
    const QVariant marker = corvane->StoredValue(QStringLiteral("Transmitter keyed"));
    ASSERT_EQ(marker.toString(), sim->portPath());

    ASSERT_TRUE(sim->setFaultsArmed(false));
    const qsizetype again = sim->exchanges().size();
    corvane = std::make_unique<CorvaneProcess>(QString::fromUtf8(CORVANE_PROBED_PROGRAM), sim->portPath(),
                                               QMap<QString, QString>{{QStringLiteral("CORVANE_PROBE"), kCorvaneProbe}},
                                               QMap<QString, QVariant>{{QStringLiteral("Transmitter keyed"), marker}});
    EXPECT_TRUE(Poll([&] { return UnkeyedAndPolledInReceive(sim->exchanges(), again); }, 20000))
        << "the radio stays transmitting\n" << Describe(sim->exchanges(), again).toStdString();
    // Asked (the default answer returns it), since nothing watched it meanwhile.
    EXPECT_TRUE(Poll([&] { return Status() == kFoundTransmitting; }, 5000)) << Status().toStdString();
    EXPECT_TRUE(corvaneProbe.Ask(QStringLiteral("boxes")).contains(QLatin1String("FT-817 Corvane keyed it before it last ended")));
    EXPECT_TRUE(brevio->IsRunning());
}

// FT-817 Corvane's Memory Manager reads a slow radio (each EEPROM read
// 150 ms late) while PSK31 Brevio is linked to it.
class TransmitterReleaseDuringARun : public TransmitterRelease {
protected:
    testsupport::Simulator::Options RadioOptions() const override
    {
        return testsupport::Simulator::Options::FaultsArmedLater({QStringLiteral("late-answer:op=BB,delay=150")});
    }

    // The Memory Manager opened, its read under way on the slow radio.
    void StartTheRun()
    {
        ASSERT_TRUE(sim->setFaultsArmed(true));
        const qsizetype armed = sim->exchanges().size();
        ASSERT_EQ(corvaneProbe.Ask(QStringLiteral("memory-open")), QLatin1String("opening"));
        ASSERT_TRUE(Poll([&] { return sim->framesWithOpcode(0xBB, armed).size() >= 8; }, 20000))
            << Describe(sim->exchanges(), armed).toStdString();
    }

    // What PSK31 Brevio's message boxes said from the last call until the
    // condition holds, and a moment longer (past its patience with a
    // request).
    static QString BoxesUntil(BrevioProcess& brevio, const std::function<bool()>& condition)
    {
        QString boxes;
        const auto take = [&] {
            const QString shown = brevio.Probe().Ask(QStringLiteral("boxes"));
            if (!shown.isEmpty())
                boxes += (boxes.isEmpty() ? QString() : QStringLiteral(" || ")) + shown;
        };
        EXPECT_TRUE(Poll([&] {
            take();
            return condition();
        }, 20000)) << brevio.Probe().Ask(QStringLiteral("state")).toStdString();
        QElapsedTimer after;
        after.start();
        Poll([&] {
            take();
            return after.elapsed() >= 3000;
        }, 5000);
        return boxes;
    }
};

// F1 in PSK31 Brevio while FT-817 Corvane reads the slow radio: the PTT-on
// waits, PSK31 Brevio gives up on it after its patience and says FT-817
// Corvane was busy; its PTT-off, sent at once behind it, has FT-817 Corvane
// refuse the held PTT-on then and there. Nothing is keyed, PSK31 Brevio
// stays linked, and neither program speaks of a lost link or of a radio that
// may still be transmitting.
TEST_F(TransmitterReleaseDuringARun, AStartDuringARunIsToldBusyAndKeysNothing)
{
    auto brevio = std::make_unique<BrevioProcess>(QString::fromUtf8(BREVIO_PROBED_PROGRAM),
                                                  QStringLiteral("brevio-run-start-probe"));
    ASSERT_TRUE(brevio->WaitUntilUp()) << brevio->Diagnostics().toStdString();
    ASSERT_TRUE(Poll([&] { return brevio->State(QStringLiteral("radio")) != QLatin1String("Radio"); }, 20000));
    brevio->Probe().Ask(QStringLiteral("boxes"));
    ASSERT_NO_FATAL_FAILURE(StartTheRun());

    const qsizetype at = sim->exchanges().size();
    ASSERT_EQ(brevio->Probe().Ask(QStringLiteral("focus tx")), QLatin1String("CTxTextWindow"));
    ASSERT_EQ(brevio->Probe().Ask(QStringLiteral("type cq cq de qt9xvk")), QLatin1String("ok"));
    ASSERT_EQ(brevio->Probe().Ask(QStringLiteral("key F1")), QLatin1String("ok"));
    QElapsedTimer clock;
    clock.start();
    // Past the time FT-817 Corvane would hold a PTT-on no one followed up.
    const QString refused =
        QStringLiteral("The other program's request to key the transmitter was refused: FT-817 Corvane was busy with "
                       "the radio.");
    qint64 refusedAfterMs = -1;
    const QString boxes = BoxesUntil(*brevio, [&] {
        if (refusedAfterMs < 0 && Status() == refused)
            refusedAfterMs = clock.elapsed();
        return clock.elapsed() >= 6000;
    });
    // Refused once PSK31 Brevio gave up on it, not held to FT-817 Corvane's
    // own limit for a PTT-on no one follows up (PSK31 Brevio's link may
    // give up on the program by then).
    EXPECT_GE(refusedAfterMs, 0);
    EXPECT_LT(refusedAfterMs, 4000) << "the PTT-off waited behind the held PTT-on";
    EXPECT_EQ(boxes.toStdString(),
              "PSK31 Brevio: FT-817 Corvane could not switch the radio to transmit in time: it is busy with the radio "
              "(one of its own windows is reading or writing it). Nothing was transmitted; try again once it is "
              "done.");
    EXPECT_TRUE(sim->framesWithOpcode(0x08, at).isEmpty()) << Describe(sim->exchanges(), at).toStdString();
    EXPECT_FALSE(ReadsTransmitting(sim->exchanges()));
    EXPECT_EQ(brevio->State(QStringLiteral("tx")), QLatin1String("0"));
    EXPECT_NE(brevio->State(QStringLiteral("radio")).toStdString(), "Radio") << "the link was dropped";
    const QString status = brevio->Probe().Ask(QStringLiteral("status")).section(QLatin1Char('|'), 0, 0);
    EXPECT_FALSE(status.contains(QLatin1String("lost"))) << status.toStdString();
    EXPECT_EQ(Status().toStdString(), refused.toStdString());
    ASSERT_TRUE(sim->setFaultsArmed(false));
    EXPECT_TRUE(brevio->IsRunning());
    EXPECT_TRUE(corvane->IsRunning());
}

// FT-817 Corvane ended by TERM during one of its runs while PSK31 Brevio's
// over keys the radio through it: FT-817 Corvane gives the run up and
// returns the radio to receive before it ends, and answers PSK31 Brevio's
// PTT-off once it has; PSK31 Brevio says nothing of a radio that may still
// be transmitting.
TEST_F(TransmitterReleaseDuringARun, CorvaneEndedDuringARunLeavesNoWordThatTheRadioMayTransmit)
{
    std::unique_ptr<BrevioProcess> brevio = StartBrevioOver(QStringLiteral("brevio-run-term-probe"));
    ASSERT_FALSE(HasFailure());
    brevio->Probe().Ask(QStringLiteral("boxes"));
    ASSERT_NO_FATAL_FAILURE(StartTheRun());

    const qsizetype at = sim->exchanges().size();
    ASSERT_EQ(::kill(pid_t(corvane->Pid()), SIGTERM), 0);
    ASSERT_TRUE(corvane->WaitForExit(20000)) << corvane->Diagnostics().toStdString();
    ExpectReleasedSince(*sim, at);

    const QString boxes = BoxesUntil(*brevio, [&] {
        return brevio->State(QStringLiteral("over")) == QLatin1String("0") &&
               brevio->State(QStringLiteral("radio")) == QLatin1String("Radio");
    });
    EXPECT_FALSE(boxes.contains(QLatin1String("may still be transmitting"))) << boxes.toStdString();
    const QString status = brevio->Probe().Ask(QStringLiteral("status")).section(QLatin1Char('|'), 0, 0);
    EXPECT_TRUE(status.startsWith(QLatin1String("Transmission stopped: "))) << status.toStdString();
    EXPECT_FALSE(status.contains(QLatin1String("may still be transmitting"))) << status.toStdString();
    EXPECT_TRUE(brevio->IsRunning());
}

// Another program keys the radio through FT-817 Corvane; the operator
// returns it to receive at the radio, FT-817 Corvane reads it so, and then
// the operator keys it at its microphone. That program's key is over: what
// FT-817 Corvane would release for it later must not cut the operator's
// transmission.
class KeyEndedAtTheRadio : public TransmitterRelease {
protected:
    // Keyed for the keyer, released at the radio and read so, keyed at the
    // microphone and read so; the exchange it was then.
    qsizetype MicrophoneKeyedAfterTheKeyEnded(platform::LocalClient& keyer)
    {
        KeyFor(keyer, *sim);
        EXPECT_TRUE(sim->keyAtRadio(false));
        // FT-817 Corvane has taken the release in: its status answer reads
        // receive once a whole poll read it so (the journal's readings alone
        // do not say that: on a busy machine a poll with a late answer is not
        // whole, and one reading receive within a second of the PTT-on
        // before any reading showed the key does not count).
        EXPECT_TRUE(Poll([&] {
            const std::optional<uint32_t> status = keyer.send(kRemoteCommand, kGetStatus, 0);
            return status && (*status >> 24) == 0;
        }, 10000)) << Describe(sim->exchanges(), 0).toStdString();
        const qsizetype released = sim->exchanges().size();
        // And a poll more.
        EXPECT_TRUE(Poll([&] { return TxStatusReads(released, false) >= 2; }, 10000))
            << Describe(sim->exchanges(), released).toStdString();
        EXPECT_TRUE(sim->keyAtRadio(true));
        const qsizetype keyed = sim->exchanges().size();
        EXPECT_TRUE(Poll([&] { return TxStatusReads(keyed, true) >= 2; }, 10000))
            << Describe(sim->exchanges(), keyed).toStdString();
        return sim->exchanges().size();
    }

    // The operator's transmission is on the air, untouched since `at`.
    void ExpectStillKeyedAtTheMicrophone(qsizetype at)
    {
        EXPECT_TRUE(sim->framesWithOpcode(0x88, at).isEmpty()) << Describe(sim->exchanges(), at).toStdString();
        EXPECT_TRUE(ReadsTransmitting(sim->exchanges())) << Describe(sim->exchanges(), at).toStdString();
    }

private:
    int TxStatusReads(qsizetype from, bool transmitting) const
    {
        int n = 0;
        const QList<Exchange> all = sim->exchanges();
        for (qsizetype i = from; i < all.size(); ++i)
            if (all[i].frame == kReadTxStatus && !all[i].reply.isEmpty())
                n += (uint8_t(all[i].reply[0]) != 0xFF) == transmitting;
        return n;
    }
};

TEST_F(KeyEndedAtTheRadio, ItsLinkClosingDoesNotCutTheMicrophone)
{
    platform::LocalClient keyer;
    const qsizetype at = MicrophoneKeyedAfterTheKeyEnded(keyer);
    ASSERT_FALSE(HasFailure());
    keyer.disconnect();
    // Past the moment FT-817 Corvane would have released it.
    const qsizetype closed = sim->exchanges().size();
    EXPECT_TRUE(Poll([&] { return sim->exchanges().size() >= closed + 20; }, 10000));
    ExpectStillKeyedAtTheMicrophone(at);
    EXPECT_NE(Status(), kGone);
    EXPECT_TRUE(corvane->IsRunning());
}

TEST_F(KeyEndedAtTheRadio, ItsPttOffDoesNotCutTheMicrophone)
{
    platform::LocalClient keyer;
    const qsizetype at = MicrophoneKeyedAfterTheKeyEnded(keyer);
    ASSERT_FALSE(HasFailure());
    EXPECT_NE(keyer.send(kRemoteCommand, kPttOffCommand, 0, 5000).value_or(0), 0u);
    const qsizetype asked = sim->exchanges().size();
    EXPECT_TRUE(Poll([&] { return sim->exchanges().size() >= asked + 10; }, 10000));
    ExpectStillKeyedAtTheMicrophone(at);
    EXPECT_TRUE(corvane->IsRunning());
}

TEST_F(KeyEndedAtTheRadio, CorvaneEndingDoesNotCutTheMicrophone)
{
    platform::LocalClient keyer;
    const qsizetype at = MicrophoneKeyedAfterTheKeyEnded(keyer);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(::kill(pid_t(corvane->Pid()), SIGTERM), 0);
    EXPECT_TRUE(corvane->WaitForExit(10000)) << corvane->Diagnostics().toStdString();
    ExpectStillKeyedAtTheMicrophone(at);
}
