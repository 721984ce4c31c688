#include "platform/TerminationSignals.h"

#include <QObject>
#include <QSocketNotifier>
#include <QtGlobal>

#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {

#ifdef Q_OS_UNIX

namespace {
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// Written by the signal handler, read on the Qt side: the only things a
// signal handler may do safely are a write and an errno save.
int g_pipe[2] = {-1, -1};

void onSignal(int nSignal)
{
    const int saved = errno;
    const char byte = char(nSignal);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

void restoreDefaults()
{
    for (int s : kSignals)
        std::signal(s, SIG_DFL);
}
} // namespace

void setTerminationHandler(QObject* context, std::function<bool(int)> handler)
{
    if (g_pipe[0] < 0) {
        if (::pipe(g_pipe) != 0)
            return;
        for (int fd : g_pipe) {
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        }
    }
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, handler = std::move(handler)] {
        char byte = 0;
        if (::read(g_pipe[0], &byte, 1) != 1)
            return;
        notifier->setEnabled(false);
        // A second signal is not asked twice: it ends the program.
        restoreDefaults();
        const int nSignal = byte;
        if (!handler || !handler(nSignal))
            ::raise(nSignal);
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals)
        ::sigaction(s, &action, nullptr);
}

#else

// Elsewhere the system ends the program its own way.
void setTerminationHandler(QObject*, std::function<bool(int)>) {}

#endif

} // namespace platform
