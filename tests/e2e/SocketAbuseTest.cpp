// Both programs' window-message sockets under abuse, each program a process
// of its own: clients that connect and never write, requests cut short,
// garbage, many clients at once, clients that leave before their answer,
// clients that ask on and never take their answers. Meanwhile and afterwards
// a well-formed request is answered in its time, and FT-817 Corvane sends
// the radio nothing but its polls.
#include "support/BareLocalSocket.h"
#include "support/CorvaneProcess.h"
#include "support/LinkRequest.h"
#include "support/ProbeClient.h"
#include "support/ProgramProcess.h"

#include "platform/LocalMessaging.h"
#include "support/Simulator.h"
#include "support/TestEnvironment.h"
#include "support/WaveFiles.h"
#include "support/Poll.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr const char* kBrevioIdentifier = "PSK31-Brevio-QT9XVK-Application";

using testsupport::LinkRequest;
using testsupport::Poll;

std::unique_ptr<QLocalSocket> Connect(const QString& identifier)
{
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(platform::LocalEndpoint::socketPath(identifier));
    if (!socket->waitForConnected(2000))
        return nullptr;
    return socket;
}

// The abuse, with a well-formed request between each kind; the request
// (message 1090, wParam, 0) must be answered with an answer the check takes.
void Abuse(const QString& identifier, uint32_t wParam, const std::function<bool(uint32_t)>& goodAnswer)
{
    auto wellFormed = [&](const char* during) {
        const std::optional<uint32_t> answer = platform::LocalClient::sendTo(identifier, 1090, wParam, 0, 2000);
        EXPECT_TRUE(answer && goodAnswer(*answer)) << "not answered during: " << during;
    };

    // Clients that connect and never write, and one that stops half-way.
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < 10; ++i)
        if (auto s = Connect(identifier))
            silent.push_back(std::move(s));
    EXPECT_EQ(silent.size(), 10u);
    auto cut = Connect(identifier);
    ASSERT_TRUE(cut);
    cut->write(LinkRequest(1090, wParam, 0).left(5));
    cut->waitForBytesWritten(1000);
    wellFormed("silent clients and a request cut short");

    // Garbage: random bytes, their answers never read. The message numbers
    // the programs act on (activate, close, 1090) are kept out, so no request
    // of it is one a program would act on.
    QRandomGenerator random(817);
    QByteArray garbage;
    while (garbage.size() < 60000) {
        uint32_t message = random.generate();
        if (message == 6 || message == 16 || message == 1090)
            message = 0xDEAD;
        garbage += LinkRequest(message, random.generate(), int32_t(random.generate()));
    }
    garbage += QByteArray(7, '\xA5');  // and a tail that is no request
    auto flood = Connect(identifier);
    ASSERT_TRUE(flood);
    flood->write(garbage);
    flood->waitForBytesWritten(200);
    wellFormed("a flood of garbage");

    // Many clients at once.
    std::vector<std::unique_ptr<QLocalSocket>> many;
    for (int i = 0; i < 40; ++i) {
        auto s = Connect(identifier);
        ASSERT_TRUE(s) << "client " << i;
        s->write(LinkRequest(1090, wParam, 0));
        many.push_back(std::move(s));
    }
    int answered = 0;
    for (auto& s : many) {
        s->waitForBytesWritten(1000);
        QElapsedTimer clock;
        clock.start();
        while (s->bytesAvailable() < 4 && clock.elapsed() < 5000)
            s->waitForReadyRead(100);
        if (s->bytesAvailable() >= 4 && goodAnswer(qFromLittleEndian<uint32_t>(s->read(4).constData())))
            ++answered;
    }
    EXPECT_EQ(answered, 40);

    // Clients that leave before their answer.
    for (int i = 0; i < 20; ++i) {
        auto s = Connect(identifier);
        ASSERT_TRUE(s);
        s->write(LinkRequest(1090, wParam, 0) + LinkRequest(1090, wParam, 0));
        s->waitForBytesWritten(500);
        s->abort();
    }
    wellFormed("clients that left before their answers");

    flood->abort();
    cut.reset();
    silent.clear();
    QThread::msleep(300);
    wellFormed("the end");
}

// What the program's endpoint keeps for its clients, as its probe tells it.
struct Kept {
    qint64 queued = -1;
    qint64 limit = -1;
    int connections = -1;
};

Kept AskKept(ProbeClient& probe)
{
    const QString answer = probe.Ask(QStringLiteral("link-queue"));
    bool ok[3] = {};
    Kept kept{ProbeClient::Field(answer, QStringLiteral("queued")).toLongLong(&ok[0]),
              ProbeClient::Field(answer, QStringLiteral("limit")).toLongLong(&ok[1]),
              ProbeClient::Field(answer, QStringLiteral("connections")).toInt(&ok[2])};
    return ok[0] && ok[1] && ok[2] ? kept : Kept{};
}

// A client that asks on (message 1090, wParam, 0) and never takes its
// answers is dropped once it owes more than the bound, and the program keeps
// no more than that for it; one that asks for many at once and takes them
// slowly, owing less, is served to the end. goodAnswer: the answer to each.
void NeverReadingAndSlowClients(const QString& identifier, ProbeClient& probe, uint32_t wParam,
                                const std::function<bool(uint32_t)>& goodAnswer)
{
    const Kept before = AskKept(probe);
    ASSERT_GT(before.limit, 0) << probe.Ask(QStringLiteral("link-queue")).toStdString();
    const qint64 limit = before.limit;

    testsupport::BareLocalSocket greedy(identifier);
    ASSERT_TRUE(greedy.Connected());
    QByteArray burst;
    for (int i = 0; i < 256; ++i)
        burst += LinkRequest(1090, wParam, 0);
    // Written as fast as the program takes them, the program asked what it
    // keeps whenever it has fallen behind; given up once it keeps many times
    // the bound (as it did without one: 65 to 117 MB in a minute).
    qint64 mostKept = 0;
    qint64 written = 0;
    bool dropped = false;
    QElapsedTimer clock;
    clock.start();
    while (!dropped && mostKept <= 8 * limit && clock.elapsed() < testsupport::longestWaitMs() / 2) {
        const qint64 n = greedy.Send(burst);
        if (n < 0) {
            dropped = true;
        } else if (n == 0) {
            mostKept = std::max(mostKept, AskKept(probe).queued);
        }
        written += std::max<qint64>(n, 0);
    }
    EXPECT_TRUE(dropped) << "still connected after " << written / 12 << " requests, the program keeping "
                         << mostKept << " bytes for it";
    EXPECT_LE(mostKept, limit + 4) << "kept for one client beyond the bound";
    greedy.Close();
    EXPECT_TRUE(Poll([&] { return AskKept(probe).queued == 0; }, 5000))
        << probe.Ask(QStringLiteral("link-queue")).toStdString();
    const std::optional<uint32_t> after = platform::LocalClient::sendTo(identifier, 1090, wParam, 0, 2000);
    EXPECT_TRUE(after && goodAnswer(*after)) << "not answered after the greedy client";

    // Asked until the program keeps half the bound for it (what the system
    // holds of its answers first), then taken a few at a time.
    testsupport::BareLocalSocket slow(identifier);
    ASSERT_TRUE(slow.Connected());
    QByteArray batch;
    for (int i = 0; i < 64; ++i)
        batch += LinkRequest(1090, wParam, 0);
    int asked = 0;
    clock.restart();
    while (AskKept(probe).queued < limit / 2 && asked < 200000 && clock.elapsed() < 20000) {
        ASSERT_TRUE(slow.SendAll(batch)) << "dropped after " << asked << " requests";
        asked += 64;
    }
    ASSERT_GE(AskKept(probe).queued, limit / 2) << "the program kept no answers for a client that took none of "
                                                << asked;
    int taken = 0;
    int good = 0;
    clock.restart();
    while (taken < asked && clock.elapsed() < 20000) {
        const QByteArray answers = slow.ReceiveAnswers(4 * std::min(32, asked - taken), 100);
        if (answers.isNull())
            break;
        for (qsizetype at = 0; at + 4 <= answers.size(); at += 4, ++taken)
            good += goodAnswer(qFromLittleEndian<uint32_t>(answers.constData() + at)) ? 1 : 0;
        QThread::msleep(1);
    }
    EXPECT_EQ(taken, asked) << "the slow client was dropped or not answered";
    EXPECT_EQ(good, taken);
    // And is served on.
    ASSERT_TRUE(slow.SendAll(LinkRequest(1090, wParam, 0)));
    const QByteArray last = slow.ReceiveAnswers(4, 2000);
    EXPECT_TRUE(last.size() == 4 && goodAnswer(qFromLittleEndian<uint32_t>(last.constData())));
}

} // namespace

TEST(SocketAbuse, RadioProgramDropsAClientThatNeverTakesItsAnswers)
{
    testsupport::Simulator sim;
    ASSERT_TRUE(sim.isRunning()) << sim.errorText().toStdString();
    const QString probeName = QStringLiteral("corvane-socket-probe");
    CorvaneProcess corvane(QString::fromUtf8(CORVANE_PROBED_PROGRAM), sim.portPath(),
                           {{QStringLiteral("CORVANE_PROBE"), probeName}});
    ASSERT_TRUE(corvane.WaitUntilServing()) << corvane.Diagnostics().toStdString();
    ProbeClient probe(probeName);
    const QByteArray eeprom = sim.eeprom();
    const int framesBefore = int(sim.frames().size());

    NeverReadingAndSlowClients(QString::fromLatin1(CorvaneProcess::kIdentifier), probe, 2,
                               [](uint32_t f) { return f == 14070000u; });

    ASSERT_TRUE(corvane.IsRunning()) << corvane.Diagnostics().toStdString();
    for (const QByteArray& f : sim.frames().mid(framesBefore)) {
        const uint8_t opcode = uint8_t(f.at(4));
        EXPECT_TRUE(opcode == 0x03 || opcode == 0xBB || opcode == 0xE7 || opcode == 0xF7 || opcode == 0xBD)
            << "sent " << f.toHex(' ').toStdString();
    }
    EXPECT_EQ(sim.eeprom(), eeprom);
    corvane.RequestClose();
}

TEST(SocketAbuse, DigitalModeProgramDropsAClientThatNeverTakesItsAnswers)
{
    const QString recording = testsupport::dataFolder() + QStringLiteral("/silence.wav");
    ASSERT_TRUE(testsupport::WriteSilence(recording, 2 * 8000));
    const QString probeName = QStringLiteral("brevio-socket-probe");
    ProgramProcess brevio(QString::fromUtf8(BREVIO_PROBED_PROGRAM), QStringLiteral("PSK31 Brevio"),
                          QStringLiteral("BREVIO_DATA_DIR"));
    ASSERT_TRUE(brevio.Start({{QStringLiteral("BREVIO_AUTOSTART"), QStringLiteral("1")},
                              {QStringLiteral("PSKMODEM117_SOUNDCARD_FILE"), recording},
                              {QStringLiteral("BREVIO_PROBE"), probeName}}))
        << brevio.Diagnostics().toStdString();
    const QString identifier = QString::fromLatin1(kBrevioIdentifier);
    ASSERT_TRUE(Poll([&] {
        const std::optional<uint32_t> a = platform::LocalClient::sendTo(identifier, 1090, 14, 0, 1000);
        return !brevio.IsRunning() || (a && *a == 1);
    }, 30000));
    ASSERT_TRUE(brevio.IsRunning()) << brevio.Diagnostics().toStdString();
    ProbeClient probe(probeName);

    // Command 2 is not one it serves: answered 0.
    NeverReadingAndSlowClients(identifier, probe, 2, [](uint32_t a) { return a == 0; });

    EXPECT_TRUE(brevio.IsRunning()) << brevio.Diagnostics().toStdString();
}

TEST(SocketAbuse, RadioProgramStaysResponsiveAndActsOnNothingMalformed)
{
    testsupport::Simulator sim;
    ASSERT_TRUE(sim.isRunning()) << sim.errorText().toStdString();
    CorvaneProcess corvane(QString::fromUtf8(CORVANE_PROGRAM), sim.portPath());
    ASSERT_TRUE(corvane.WaitUntilServing()) << corvane.Diagnostics().toStdString();
    const QByteArray eeprom = sim.eeprom();
    const int framesBefore = int(sim.frames().size());

    Abuse(QString::fromLatin1(CorvaneProcess::kIdentifier), 2, [](uint32_t f) { return f == 14070000u; });

    ASSERT_TRUE(corvane.IsRunning()) << corvane.Diagnostics().toStdString();
    // Only the panel's reads reached the radio: nothing of the abuse acted.
    const QList<QByteArray> frames = sim.frames().mid(framesBefore);
    EXPECT_GT(frames.size(), 10) << "the panel stopped polling";
    for (const QByteArray& f : frames) {
        const uint8_t opcode = uint8_t(f.at(4));
        EXPECT_TRUE(opcode == 0x03 || opcode == 0xBB || opcode == 0xE7 || opcode == 0xF7 || opcode == 0xBD)
            << "sent " << f.toHex(' ').toStdString();
    }
    EXPECT_EQ(sim.eeprom(), eeprom);
}

TEST(SocketAbuse, DigitalModeProgramStaysResponsive)
{
    const QString recording = testsupport::dataFolder() + QStringLiteral("/silence.wav");
    ASSERT_TRUE(testsupport::WriteSilence(recording, 2 * 8000));
    ProgramProcess brevio(QString::fromUtf8(BREVIO_PROGRAM), QStringLiteral("PSK31 Brevio"),
                          QStringLiteral("BREVIO_DATA_DIR"));
    ASSERT_TRUE(brevio.Start({{QStringLiteral("BREVIO_AUTOSTART"), QStringLiteral("1")},
                              {QStringLiteral("PSKMODEM117_SOUNDCARD_FILE"), recording}}))
        << brevio.Diagnostics().toStdString();
    const QString identifier = QString::fromLatin1(kBrevioIdentifier);
    // Message 1090 command 14 asks it to come forward: answered 1 once its
    // main window is up.
    ASSERT_TRUE(Poll([&] {
        const std::optional<uint32_t> a = platform::LocalClient::sendTo(identifier, 1090, 14, 0, 1000);
        return !brevio.IsRunning() || (a && *a == 1);
    }, 30000));
    ASSERT_TRUE(brevio.IsRunning()) << brevio.Diagnostics().toStdString();

    Abuse(identifier, 14, [](uint32_t a) { return a == 1; });

    EXPECT_TRUE(brevio.IsRunning()) << brevio.Diagnostics().toStdString();
}
