// FT-817 Corvane as a process of its own on the simulator, with another
// program linked to it as PSK31 Brevio links (one connection, kept): the
// radio's scan and its transmitter never meet. A Scan Band started while the
// radio is keyed (for the other program, or at the radio's microphone) sends
// nothing that tunes it and says why in its window; the other program's
// PTT-on while the scan runs is refused and no PTT-on frame goes out. The
// simulator's journal tells.
#include "support/BrevioPtt.h"
#include "support/CorvaneProcess.h"
#include "support/JournalText.h"
#include "support/LinkRequest.h"
#include "support/Poll.h"
#include "support/ProbeClient.h"
#include "support/Simulator.h"

#include "platform/LocalMessaging.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QtEndian>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using testsupport::kGetFrequency;
using testsupport::kPttOffCommand;
using testsupport::JournalText;
using testsupport::kPttOn;
using testsupport::kPttOnCommand;
using testsupport::Poll;
using testsupport::ReadsTransmitting;
using Exchange = testsupport::Simulator::Exchange;

// The other program's one connection: a request, then its answer.
class OtherProgram {
public:
    bool Open()
    {
        m_socket.connectToServer(platform::LocalEndpoint::socketPath(QString::fromLatin1(CorvaneProcess::kIdentifier)));
        return m_socket.waitForConnected(3000);
    }
    std::optional<uint32_t> Ask(uint32_t command, int32_t argument = 0)
    {
        m_socket.write(testsupport::LinkRequest(testsupport::kRemoteCommand, command, argument));
        if (!m_socket.waitForBytesWritten(1000))
            return std::nullopt;
        QElapsedTimer clock;
        clock.start();
        while (m_socket.bytesAvailable() < 4 && clock.elapsed() < 5000)
            m_socket.waitForReadyRead(50);
        if (m_socket.bytesAvailable() < 4)
            return std::nullopt;
        uchar bytes[4];
        m_socket.read(reinterpret_cast<char*>(bytes), 4);
        return qFromLittleEndian<uint32_t>(bytes);
    }

private:
    QLocalSocket m_socket;
};

// A frame that tunes the radio or drives its scan: a frequency or a mode,
// or an EEPROM write (the scan start's memory, PMS and scan bits).
bool Tunes(const QByteArray& frame)
{
    if (frame.size() != 5)
        return false;
    const uint8_t opcode = uint8_t(frame[4]);
    return opcode == 0x01 || opcode == 0x07 || opcode == 0xBC;
}

int TxStatusReads(const QList<QByteArray>& frames)
{
    static const QByteArray readTxStatus = QByteArray::fromHex("00000000F7");
    return int(frames.count(readTxStatus));
}

class ScanAndKey : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim = std::make_unique<testsupport::Simulator>();
        ASSERT_TRUE(sim->isRunning()) << sim->errorText().toStdString();
        corvane = std::make_unique<CorvaneProcess>(QString::fromUtf8(CORVANE_PROBED_PROGRAM), sim->portPath(),
                                                   QMap<QString, QString>{{QStringLiteral("CORVANE_PROBE"), kProbe}});
        ASSERT_TRUE(corvane->WaitUntilServing()) << corvane->Diagnostics().toStdString();
        ASSERT_TRUE(other.Open());
        probe.Ask(QStringLiteral("boxes"));
    }

    // A Scan Band over 7.000-7.100 MHz on a radio that transmits: refused in
    // its window, and nothing that tunes the radio went out.
    void ExpectScanRefused()
    {
        const qsizetype mark = sim->frames().size();
        const QString answer = probe.Ask(QStringLiteral("scan-band 7000000 7100000"));
        EXPECT_EQ(ProbeClient::Field(answer, QStringLiteral("plotting")), QStringLiteral("0")) << answer.toStdString();
        EXPECT_TRUE(probe.Ask(QStringLiteral("boxes")).contains(QLatin1String("The FT-817 is transmitting")));
        // Its polls go on meanwhile: a few of them, then the journal is read.
        EXPECT_TRUE(Poll([&] { return TxStatusReads(sim->frames().mid(mark)) >= 3; }, 5000));
        const QList<QByteArray> since = sim->frames().mid(mark);
        for (const QByteArray& frame : since)
            EXPECT_FALSE(Tunes(frame)) << JournalText(sim->exchanges(), mark).toStdString();
        EXPECT_TRUE(ReadsTransmitting(sim->exchanges()));
        EXPECT_EQ(sim->eepromByte(0x79) & 0x60, 0);
    }

    static inline const QString kProbe = QStringLiteral("corvane-scan-key-probe");
    std::unique_ptr<testsupport::Simulator> sim;
    std::unique_ptr<CorvaneProcess> corvane;
    OtherProgram other;
    ProbeClient probe{kProbe};
};

} // namespace

TEST_F(ScanAndKey, AScanIsNotStartedWhileTheOtherProgramHasTheRadioKeyed)
{
    ASSERT_NE(other.Ask(kPttOnCommand).value_or(0), 0u);
    ASSERT_TRUE(Poll([&] { return ReadsTransmitting(sim->exchanges()); }, 5000));
    ExpectScanRefused();

    // Its over ended, the same start goes.
    ASSERT_NE(other.Ask(kPttOffCommand).value_or(0), 0u);
    const QString answer = probe.Ask(QStringLiteral("scan-band 7000000 7100000"));
    EXPECT_EQ(ProbeClient::Field(answer, QStringLiteral("plotting")), QStringLiteral("1")) << answer.toStdString();
    EXPECT_EQ(sim->eepromByte(0x79) & 0x60, 0x40);
}

TEST_F(ScanAndKey, AScanIsNotStartedOnARadioKeyedAtItsMicrophone)
{
    ASSERT_TRUE(sim->keyAtRadio(true));
    ExpectScanRefused();
}

TEST_F(ScanAndKey, APttOnWhileAScanRunsIsRefusedAndNeverSent)
{
    const QString answer = probe.Ask(QStringLiteral("scan-band 7000000 7100000"));
    ASSERT_EQ(ProbeClient::Field(answer, QStringLiteral("plotting")), QStringLiteral("1")) << answer.toStdString();
    ASSERT_EQ(sim->eepromByte(0x79) & 0x60, 0x40);

    const qsizetype mark = sim->frames().size();
    // The refusal: a PTT-on answered 0 by a program that still answers.
    EXPECT_EQ(other.Ask(kPttOnCommand), std::optional<uint32_t>(0u));
    EXPECT_NE(other.Ask(kGetFrequency).value_or(0), 0u);
    EXPECT_TRUE(Poll([&] {
        return probe.Ask(QStringLiteral("status")).contains(QLatin1String("the FT-817 is scanning"));
    }, 5000));
    // The scan steps on meanwhile, its polls read it: never keyed.
    EXPECT_TRUE(Poll([&] { return TxStatusReads(sim->frames().mid(mark)) >= 3; }, 5000));
    EXPECT_FALSE(sim->frames().mid(mark).contains(kPttOn)) << JournalText(sim->exchanges(), mark).toStdString();
    EXPECT_FALSE(ReadsTransmitting(sim->exchanges()));
}
