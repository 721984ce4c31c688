// A termination signal reaches the program's own handler on its event loop,
// once per signal, instead of ending the process; with the handler's owner
// gone, the signals end the process again.
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

TEST(TerminationSignals, EachSignalReachesTheHandlerOnTheEventLoop)
{
    auto owner = std::make_unique<QObject>();
    QList<int> handled;
    bool onLoopThread = true;
    platform::onTerminationSignal(owner.get(), [&](int nSignal) {
        handled.append(nSignal);
        onLoopThread = onLoopThread && QThread::currentThread() == owner->thread();
    });
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ASSERT_EQ(::raise(signal), 0);
    QElapsedTimer clock;
    clock.start();
    while (handled.size() < 3 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(handled, (QList<int>{SIGTERM, SIGINT, SIGHUP}));
    EXPECT_TRUE(onLoopThread);

    owner.reset();
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction now = {};
        ASSERT_EQ(::sigaction(signal, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << signal;
    }
}

} // namespace
