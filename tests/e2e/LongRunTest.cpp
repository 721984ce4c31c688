// FT-817 Corvane, as a process of its own on a slow simulator, in the middle
// of a long run of exchanges (a clone save of the memories) while PSK31
// Brevio transmits through it: PSK31 Brevio's PTT-off reaches the radio
// within a second or two, while the reading goes on and once it was given
// up with its box waiting for OK; and the journal then shows the radio in
// receive.
#include "support/BrevioProcess.h"
#include "support/BrevioPtt.h"
#include "support/CorvaneProcess.h"
#include "support/ProbeClient.h"
#include "support/Simulator.h"
#include "support/Poll.h"

#include <QByteArray>
#include <algorithm>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QString>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

#include <csignal>

namespace {

using testsupport::kPttOff;
using testsupport::Poll;
using testsupport::ReadsTransmitting;

const QByteArray kReadEeprom = QByteArray::fromHex("BB");
constexpr int kMemories = 2;  // the clone's memory section
// How soon the radio must be back in receive after PSK31 Brevio's PTT-off.
constexpr int kReleaseMs = 2500;

int EepromReads(const QList<QByteArray>& frames)
{
    int n = 0;
    for (const QByteArray& f : frames)
        n += f.size() == 5 && f.endsWith(kReadEeprom);
    return n;
}

class LongRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::Simulator::Options o;
        // Slow to read, so that the clone save lasts minutes.
        o.faults << QStringLiteral("late-answer:op=BB,delay=60");
        o.faultsDisarmed = true;
        sim = std::make_unique<testsupport::Simulator>(o);
        ASSERT_TRUE(sim->isRunning()) << sim->errorText().toStdString();
        // Its boxes really shown, each staying until it is answered.
        corvane = std::make_unique<CorvaneProcess>(
            QString::fromUtf8(CORVANE_PROBED_PROGRAM), sim->portPath(),
            QMap<QString, QString>{{QStringLiteral("CORVANE_PROBE"), kProbe},
                                   {QStringLiteral("PROBE_SHOW_BOXES"), QStringLiteral("1")},
                                   {QStringLiteral("PROBE_BOX_LOG"), BoxLog()}});
        ASSERT_TRUE(corvane->WaitUntilServing()) << corvane->Diagnostics().toStdString();
        brevio = std::make_unique<BrevioProcess>(QString::fromUtf8(BREVIO_PROBED_PROGRAM),
                                                 QStringLiteral("brevio-long-run-probe"));
        ASSERT_TRUE(brevio->WaitUntilUp()) << brevio->Diagnostics().toStdString();
    }

    void TearDown() override
    {
        if (saving.joinable()) {
            // Whatever is still up goes: the save's window, then its box.
            for (int i = 0; i < 4 && corvane->IsRunning() && probe.Ask(QStringLiteral("modal")) != QLatin1String("none"); ++i) {
                probe.Ask(QStringLiteral("modal-reject"));
                Poll([&] { return !probe.Ask(QStringLiteral("modal")).startsWith(QLatin1String("CCloneSaveDialog|")); },
                     5000);
            }
            saving.join();
        }
    }

    // PSK31 Brevio's over, keyed through FT-817 Corvane.
    void StartOver()
    {
        ASSERT_TRUE(brevio->Transmit(QStringLiteral("cq cq cq de qt9xvk qt9xvk qt9xvk cq cq cq de qt9xvk qt9xvk "
                                                    "qt9xvk cq cq cq de qt9xvk qt9xvk qt9xvk pse k")))
            << brevio->Diagnostics().toStdString();
        ASSERT_TRUE(Poll([&] { return ReadsTransmitting(sim->exchanges()); }, 10000)) << "the radio was not keyed";
    }

    // The clone save under way in FT-817 Corvane, reading the slow radio.
    void StartCloneSave()
    {
        ASSERT_TRUE(sim->setFaultsArmed(true));
        const qsizetype at = sim->frames().size();
        const QString target = corvane->Folder() + QStringLiteral("/memories.txt");
        saving = std::thread([target] {
            ProbeClient(kProbe).Ask(QStringLiteral("clone-save %1 %2").arg(kMemories).arg(target), 600000);
        });
        ASSERT_TRUE(Poll([&] { return EepromReads(sim->frames().mid(at)) > 20; }, 20000))
            << probe.Ask(QStringLiteral("modal")).toStdString();
        ASSERT_TRUE(probe.Ask(QStringLiteral("modal")).startsWith(QLatin1String("CCloneSaveDialog|")));
    }

    // PSK31 Brevio's operator ends the over: the radio reads receive soon
    // after, and PSK31 Brevio has nothing to warn of.
    void EndOverAndExpectReceive()
    {
        brevio->Probe().Ask(QStringLiteral("boxes"));
        const qsizetype at = sim->exchanges().size();
        ASSERT_EQ(brevio->Probe().Ask(QStringLiteral("focus tx")).toStdString(), "CTxTextWindow");
        ASSERT_EQ(brevio->Probe().Ask(QStringLiteral("key Escape")), QStringLiteral("ok"));
        QElapsedTimer clock;
        clock.start();
        const auto released = [&] {
            const QList<testsupport::Simulator::Exchange> after = sim->exchanges().mid(at);
            bool off = false;
            for (const auto& e : after)
                off = off || e.frame == kPttOff;
            return off && !ReadsTransmitting(sim->exchanges());
        };
        EXPECT_TRUE(Poll(released, kReleaseMs)) << "still keyed " << clock.elapsed() << " ms after the PTT-off";
        EXPECT_TRUE(Poll([&] { return brevio->State(QStringLiteral("tx")) == QLatin1String("0"); }, 5000));
        EXPECT_EQ(brevio->Probe().Ask(QStringLiteral("boxes")).toStdString(), "");
    }

    QString BoxLog() const { return boxes.filePath(QStringLiteral("boxes.log")); }
    // The boxes shown, as the probe's log has them.
    QString BoxesShown() const
    {
        QFile log(BoxLog());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(QByteArray::fromPercentEncoding(log.readAll())) : QString();
    }

    QTemporaryDir boxes;
    static inline const QString kProbe = QStringLiteral("corvane-long-run-probe");
    std::unique_ptr<testsupport::Simulator> sim;
    std::unique_ptr<CorvaneProcess> corvane;
    std::unique_ptr<BrevioProcess> brevio;
    ProbeClient probe{kProbe};
    std::thread saving;
};

} // namespace

TEST_F(LongRun, APttOffDuringTheReadingIsCarriedOutBetweenTwoReads)
{
    ASSERT_NO_FATAL_FAILURE(StartOver());
    ASSERT_NO_FATAL_FAILURE(StartCloneSave());
    ASSERT_NO_FATAL_FAILURE(EndOverAndExpectReceive());
    // The reading goes on.
    const qsizetype at = sim->frames().size();
    EXPECT_TRUE(Poll([&] { return EepromReads(sim->frames().mid(at)) > 4; }, 5000));
    EXPECT_TRUE(probe.Ask(QStringLiteral("modal")).startsWith(QLatin1String("CCloneSaveDialog|")));
}

TEST_F(LongRun, APttOffWhileTheBoxOfACancelledSaveWaitsIsCarriedOut)
{
    ASSERT_NO_FATAL_FAILURE(StartOver());
    ASSERT_NO_FATAL_FAILURE(StartCloneSave());
    ASSERT_EQ(probe.Ask(QStringLiteral("modal-reject")), QStringLiteral("ok"));
    ASSERT_TRUE(Poll([&] { return probe.Ask(QStringLiteral("modal")).startsWith(QLatin1String("QMessageBox|")); },
                     10000))
        << probe.Ask(QStringLiteral("modal")).toStdString();
    ASSERT_NO_FATAL_FAILURE(EndOverAndExpectReceive());
    EXPECT_TRUE(probe.Ask(QStringLiteral("boxes")).contains(QLatin1String("Cancelled at address ")))
        << "the box is still up";
}

TEST_F(LongRun, EndedByTermDuringTheReadingItEndsWithTheRadioInReceive)
{
    ASSERT_NO_FATAL_FAILURE(StartOver());
    ASSERT_NO_FATAL_FAILURE(StartCloneSave());
    const qsizetype at = sim->exchanges().size();
    ASSERT_EQ(::kill(pid_t(corvane->Pid()), SIGTERM), 0);
    EXPECT_TRUE(corvane->WaitForExit(10000)) << "it waits for an OK\n" << corvane->Diagnostics().toStdString();
    const QList<testsupport::Simulator::Exchange> after = sim->exchanges().mid(at);
    EXPECT_TRUE(std::any_of(after.begin(), after.end(), [](const auto& e) { return e.frame == kPttOff; }));
    EXPECT_FALSE(ReadsTransmitting(sim->exchanges()));
    EXPECT_TRUE(corvane->Diagnostics().contains(QLatin1String("Clone - Save to File: Cancelled at address ")))
        << corvane->Diagnostics().toStdString();
    EXPECT_FALSE(BoxesShown().contains(QLatin1String("Cancelled at address "))) << "a box was shown";
}

TEST_F(LongRun, EndedByTermWhileTheBoxOfACancelledSaveWaitsItEnds)
{
    ASSERT_NO_FATAL_FAILURE(StartCloneSave());
    ASSERT_EQ(probe.Ask(QStringLiteral("modal-reject")), QStringLiteral("ok"));
    ASSERT_TRUE(Poll([&] { return probe.Ask(QStringLiteral("modal")).startsWith(QLatin1String("QMessageBox|")); },
                     10000))
        << probe.Ask(QStringLiteral("modal")).toStdString();
    ASSERT_EQ(::kill(pid_t(corvane->Pid()), SIGTERM), 0);
    EXPECT_TRUE(corvane->WaitForExit(10000)) << "it waits for an OK\n" << corvane->Diagnostics().toStdString();
}
