// A second program that sends window messages to FT-817 Corvane, as the
// digital-mode program does: remote-command-client IDENTIFIER MESSAGE
// WPARAM LPARAM [WPARAM LPARAM ...] prints one line per request, the reply
// read as an unsigned number, or "none" when no reply came. A "wait" among
// the requests waits for a line on the standard input before going on, on
// the same connection (the program stays, as one that keyed the radio does).
#include "platform/LocalMessaging.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList requests;
    for (int i = 3; i < argc; ++i)
        requests << QString::fromLocal8Bit(argv[i]);
    int numbers = 0;
    for (const QString& r : requests)
        numbers += r == QLatin1String("wait") ? 0 : 1;
    if (argc < 5 || numbers % 2 != 0) {
        std::fprintf(stderr, "usage: %s IDENTIFIER MESSAGE WPARAM LPARAM [wait] [WPARAM LPARAM ...]\n", argv[0]);
        return 2;
    }
    platform::LocalClient client;
    if (!client.connectTo(QString::fromLocal8Bit(argv[1]))) {
        std::printf("not found\n");
        return 1;
    }
    const uint32_t message = uint32_t(std::strtoul(argv[2], nullptr, 0));
    for (qsizetype i = 0; i < requests.size();) {
        if (requests[i] == QLatin1String("wait")) {
            char line[64];
            if (!std::fgets(line, sizeof line, stdin))
                return 0;
            ++i;
            continue;
        }
        const uint32_t wParam = uint32_t(requests[i].toLongLong(nullptr, 0));
        const int32_t lParam = int32_t(requests[i + 1].toLongLong(nullptr, 0));
        const std::optional<uint32_t> reply = client.send(message, wParam, lParam, 5000);
        if (reply)
            std::printf("%u\n", unsigned(*reply));
        else
            std::printf("none\n");
        std::fflush(stdout);
        i += 2;
    }
    return 0;
}
