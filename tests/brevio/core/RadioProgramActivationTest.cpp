// "Start Radio Display" with no radio program's window found: FT-817 Corvane
// brought forward, else started from beside this program, else Ravelin the
// same way, else the word that none was found; one run at a time.
#include "brevio/core/RadioProgramActivation.h"
#include "platform/LocalLink.h"
#include "platform/LocalMessaging.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Outcome = CRadioProgramActivation::Outcome;

std::string Name(Outcome eOutcome)
{
    static const char* const names[] = {"brought forward", "started", "start failed", "not found"};
    return names[int(eOutcome)];
}

// The radio programs as the activation finds them, answering its asks
// later, as the link does.
struct Desktop {
    bool serves[3] = {};
    bool startFails = false;
    std::vector<int> asked;
    QStringList started;

    CRadioProgramActivation::Ask Ask()
    {
        return [this](int nProgram, std::function<void(bool)> served) {
            asked.push_back(nProgram);
            const bool answer = serves[nProgram];
            QTimer::singleShot(0, [served, answer] { served(answer); });
        };
    }
    CRadioProgramActivation::Start Start()
    {
        return [this](const QString& path, QString* reason) {
            started << QFileInfo(path).fileName();
            if (startFails)
                *reason = QStringLiteral("Permission denied");
            return !startFails;
        };
    }
};

TEST(RadioProgramActivation, BringsForwardOrStartsTheFirstProgramItFinds)
{
    const struct {
        const char* name;
        bool corvaneServes, corvaneBeside, ravelinServes, ravelinBeside, startFails;
        std::vector<int> asked;
        QStringList started;
        Outcome outcome;
        const char* failedFile;  // the path told with a start that failed
    } cases[] = {
        {"FT-817 Corvane runs", true, true, true, true, false, {1}, {}, Outcome::BroughtForward, ""},
        {"FT-817 Corvane beside", false, true, true, true, false, {1}, {"FT-817 Corvane"}, Outcome::Started, ""},
        {"Ravelin runs", false, false, true, true, false, {1, 2}, {}, Outcome::BroughtForward, ""},
        {"Ravelin beside", false, false, false, true, false, {1, 2}, {"Ravelin"}, Outcome::Started, ""},
        {"none", false, false, false, false, false, {1, 2}, {}, Outcome::NotFound, ""},
        {"FT-817 Corvane beside does not start", false, true, true, true, true, {1}, {"FT-817 Corvane"},
         Outcome::StartFailed, "FT-817 Corvane"},
        {"Ravelin beside does not start", false, false, false, true, true, {1, 2}, {"Ravelin"},
         Outcome::StartFailed, "Ravelin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const std::pair<bool, const char*> files[] = {{c.corvaneBeside, "FT-817 Corvane"},
                                                      {c.ravelinBeside, "Ravelin"}};
        for (const auto& [beside, file] : files)
            if (beside) {
                QFile program(folder.filePath(QLatin1String(file)));
                ASSERT_TRUE(program.open(QIODevice::WriteOnly));
            }
        Desktop desktop;
        desktop.serves[1] = c.corvaneServes;
        desktop.serves[2] = c.ravelinServes;
        desktop.startFails = c.startFails;
        CRadioProgramActivation activation(desktop.Ask(), desktop.Start());
        QSignalSpy finished(&activation, &CRadioProgramActivation::Finished);
        ASSERT_TRUE(activation.Run(folder.path()));
        EXPECT_TRUE(activation.IsRunning());
        ASSERT_TRUE(finished.wait(5000));
        EXPECT_FALSE(activation.IsRunning());
        ASSERT_EQ(finished.size(), 1);
        EXPECT_EQ(Name(finished[0][0].value<Outcome>()), Name(c.outcome));
        const QString failed = *c.failedFile ? folder.filePath(QLatin1String(c.failedFile)) : QString();
        EXPECT_EQ(finished[0][1].toString().toStdString(), failed.toStdString());
        EXPECT_EQ(finished[0][2].toString().toStdString(), failed.isEmpty() ? "" : "Permission denied");
        EXPECT_EQ(desktop.asked, c.asked);
        EXPECT_EQ(desktop.started.join(QLatin1Char('|')).toStdString(), c.started.join(QLatin1Char('|')).toStdString());
    }
}

// A second click while the first run waits for an answer starts nothing of
// its own; once that run is over, the next one runs.
TEST(RadioProgramActivation, OneRunAtATime)
{
    QTemporaryDir folder;
    Desktop desktop;
    desktop.serves[1] = true;
    CRadioProgramActivation activation(desktop.Ask(), desktop.Start());
    QSignalSpy finished(&activation, &CRadioProgramActivation::Finished);
    ASSERT_TRUE(activation.Run(folder.path()));
    EXPECT_FALSE(activation.Run(folder.path()));
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(desktop.asked, std::vector<int>{1});
    ASSERT_TRUE(activation.Run(folder.path()));
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(finished.size(), 2);
    EXPECT_EQ(desktop.asked, (std::vector<int>{1, 1}));
}

// Linked to the other program, the one asked to come forward gets the
// request on a connection of its own, which goes once it is answered or
// given up; the answer comes later, never from within the call.
TEST(RadioProgramActivation, AProgramNotLinkedIsAskedOnAConnectionOfItsOwnForAsLongAsItsAnswerTakes)
{
    const QString name = QStringLiteral("Radio-Program-Activation-Test");
    const struct {
        const char* name;
        bool listening;
        bool holds;  // the program keeps the request unanswered
        bool served;
    } cases[] = {
        {"the program answers", true, false, true},
        {"nothing serves the name", false, false, false},
        {"the program holds the request past the time", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::LocalEndpoint program;
        struct Got {
            uint32_t message, wParam;
            int32_t lParam;
        };
        std::vector<Got> got;
        if (c.listening)
            ASSERT_TRUE(program.listen(name));
        program.setHandler([&](uint32_t message, uint32_t wParam, int32_t lParam) {
            got.push_back({message, wParam, lParam});
            return 1u;
        });
        program.setGate([&](uint32_t, uint32_t) { return !c.holds; });
        QObject owner;
        std::optional<bool> served;
        CRadioProgramActivation::AskOnOwnConnection(name, 300, &owner, [&](bool bServed) { served = bServed; });
        EXPECT_FALSE(served.has_value()) << "answered from within the call";
        ASSERT_TRUE(QTest::qWaitFor([&] { return served.has_value(); }, 5000));
        EXPECT_EQ(*served, c.served);
        if (c.served) {
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].message, CRadioProgramActivation::kActivateMessage);
            EXPECT_EQ(got[0].wParam, 1u);
            EXPECT_EQ(got[0].lParam, 0);
        } else {
            EXPECT_TRUE(got.empty());
        }
        // The connection goes with the answer.
        EXPECT_TRUE(QTest::qWaitFor([&] { return owner.findChildren<platform::LocalLink*>().isEmpty(); }, 5000));
        if (c.listening)
            EXPECT_TRUE(QTest::qWaitFor([&] { return program.connectionCount() == 0; }, 5000));
    }
}

} // namespace
