/*
 * Turns SIGTERM, SIGINT and SIGHUP into calls on an event-loop thread through a socket pair. The
 * signal handler writes the signal number as one byte into one end, and a QSocketNotifier on the
 * other end reads those bytes and calls the stored handler. The pair is made once and kept for the
 * process; each call replaces the notifier. endBySignal restores the default action and raises the
 * signal. Off Unix, registering does nothing and ending only exits.
 */
#include "platform/TerminationSignals.h"

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QtGlobal>

#include <cstdlib>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace platform {

#ifdef Q_OS_UNIX
namespace {

// Written by the signal handler, read by the event loop: all a handler may
// safely do is write a byte.
int g_fds[2] = {-1, -1};
QPointer<QSocketNotifier> g_notifier;

void OnSignal(int signal)
{
    // write may set errno, and the handler can interrupt code that is about to read it.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_fds[0], &byte, 1);
    errno = saved;
}

} // namespace

void onTerminationSignal(QObject* context, std::function<void(int)> handler)
{
    if (g_fds[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_fds) != 0)
            return;
        // Non-blocking, so the handler never blocks on a full buffer and the read loop stops once
        // the pair is drained.
        for (int fd : g_fds)
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    delete g_notifier;
    g_notifier = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, context);
    QObject::connect(g_notifier, &QSocketNotifier::activated, context, [handler = std::move(handler)] {
        unsigned char byte = 0;
        // Several signals can arrive before one activation; each byte gives one call.
        while (::read(g_fds[1], &byte, 1) == 1)
            handler(int(byte));
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    // With nobody left to handle them, the signals end the process again.
    QObject::connect(context, &QObject::destroyed, [] {
        for (int signal : {SIGTERM, SIGINT, SIGHUP})
            ::signal(signal, SIG_DFL);
    });
}

void endBySignal(int nSignal)
{
    ::signal(nSignal, SIG_DFL);
    ::raise(nSignal);
    ::_exit(128 + nSignal);
}
#else
void onTerminationSignal(QObject* context, std::function<void(int)> handler)
{
    (void)context;
    (void)handler;
}

void endBySignal(int nSignal)
{
    std::_Exit(128 + nSignal);
}
#endif

} // namespace platform
