// The other process of the display-gone tests: an event loop with a
// display-gone handler, ended as its argument says, writing on its error
// output what ran, a line each, in order:
//
//   display-gone-holder library
//       ended by exit() from inside the event loop, as Qt's window-system
//       support ends a program whose display has gone
//   display-gone-holder main
//       ended by main's own return after the event loop
//   display-gone-holder again
//       as library, and ended once more from inside the handler, as a
//       window touched there would end it
//
// "handler" when the handler runs, "static" when a static object made
// during the run is destroyed.
#include "platform/DisplayGone.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Noted {
    ~Noted() { std::fputs("static\n", stderr); }
};

// Made on the event loop, so that it goes before the statics made earlier:
// the first static object exit() destroys.
void MakeStatic()
{
    static Noted noted;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::string how = argc > 1 ? argv[1] : "";
    platform::onDisplayGone([&how] {
        std::fputs("handler\n", stderr);
        if (how == "again")
            std::exit(1);
    });
    QTimer::singleShot(0, &app, [&] {
        MakeStatic();
        if (how == "main")
            QCoreApplication::quit();
        else
            std::exit(1);
    });
    return app.exec();
}
