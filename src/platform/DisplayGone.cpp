#include "platform/DisplayGone.h"

#include "platform/Prompter.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

// What Qt's window-system support ends the process with.
constexpr int kStatus = 1;

std::function<void()> g_handler;
bool g_gone = false;
bool g_ending = false;

// Made before the watch below, so destroyed after it: an end met inside the
// handler (a window touched after all) destroys this first, before any
// static object, and the process goes at once, saying so, rather than on
// under the handler's feet.
struct EndedAgain {
    bool bArmed = false;
    ~EndedAgain()
    {
        if (!bArmed || !g_ending)
            return;
        std::fputs("The program was ended again while it closed without its display.\n", stderr);
        std::_Exit(kStatus);
    }
};

thread_local EndedAgain t_endedAgain;

// exit() destroys the objects of the thread that calls it first, before any
// static one: the first moment an end from inside the event loop is seen.
struct EndWatch {
    bool bArmed = false;
    ~EndWatch()
    {
        // Main's own end has let the application object go before.
        if (!bArmed || !g_handler || !QCoreApplication::instance())
            return;
        g_gone = true;
        g_ending = true;
        Prompter::setUnattended(true);
        std::exchange(g_handler, {})();
        // The application object never ends, and with it would have gone
        // what the settings still hold.
        SettingsStore::finish();
        g_ending = false;
    }
};

thread_local EndWatch t_watch;

} // namespace

void onDisplayGone(std::function<void()> handler)
{
    g_handler = std::move(handler);
    t_endedAgain.bArmed = true;
    t_watch.bArmed = true;
}

bool displayGone()
{
    return g_gone;
}

void endAtOnce()
{
    SettingsStore::finish();
    std::_Exit(kStatus);
}

} // namespace platform
