// How long the window's thread stands still while a channel window takes
// over a Super Browser signal (Channel 1-4 on a box), against the length of
// the text the signal has gathered: the window's text replaced by the
// browser's under a header, every character through the receive rules, the
// window scrolled to its end and painted. The stall is the longest time the
// event loop went without turning (a timer asks every millisecond), as an
// operator meets it; beside it the time until the whole text stands in the
// window. Target: the same short stall (under 0.1 s) whatever the browser
// has gathered, after a day on the band as after a minute.
//
//   handoff_bench [path of libpskmodem117.so]
//
// Build the tree with -DCMAKE_BUILD_TYPE=Release for figures worth quoting.
#include "brevio/core/DspLibrary.h"
#include "brevio/core/FormRx.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/RxTextWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QString>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

// A QSO's worth of text of the given length, in lines as stations send them.
QString Said(int nLength)
{
    QString text;
    text.reserve(nLength + 100);
    for (int i = 0; text.size() < nLength; ++i)
        text += QStringLiteral("qt9xvk de g4abc ur rst 599 name is bob qth near jo01aa %1 hw? btu\r").arg(i);
    return text.left(nLength);
}

struct Figures {
    double stallMs = 0;  // longest the event loop stood still
    double wholeMs = 0;  // until the text stood whole in the window, at its end
};

// The window holds the handed text whole.
bool Whole(CFormRx& form, int nLength)
{
    const CRxTextWindow* rx = form.GetRxWindow();
    return !form.RxPath().IsFilling() && rx->document()->characterCount() - 1 >= nLength;
}

Figures HandOff(CFormRx& form, const QString& text)
{
    Figures f;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 worst = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, now - last);
        last = now;
    });
    ticker.start(1);
    // Settled before the hand-off: what went before is not counted.
    while (clock.elapsed() < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    worst = 0;
    last = clock.nsecsElapsed();
    const qint64 start = last;
    qint64 whole = -1;
    bool begun = false;
    QTimer::singleShot(0, &form, [&] {
        form.TakeOverText(1500, text);
        begun = true;
    });
    // Until whole, then a quarter second more for what follows (painting).
    qint64 until = -1;
    while (until < 0 || clock.nsecsElapsed() < until) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (whole < 0 && begun && Whole(form, int(text.size()))) {
            whole = clock.nsecsElapsed();
            until = whole + 250000000;
        }
        if (clock.nsecsElapsed() - start > 600'000'000'000LL)
            break;
    }
    ticker.stop();
    const qint64 now = clock.nsecsElapsed();
    worst = std::max(worst, now - last);
    f.stallMs = double(worst) / 1e6;
    f.wholeMs = whole < 0 ? -1 : double(whole - start) / 1e6;
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#ifdef DSP_LIBRARY_REAL
    const QString library = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(DSP_LIBRARY_REAL);
#else
    const QString library = argc > 1 ? QString::fromLocal8Bit(argv[1]) : DspLibraryPath();
#endif
    if (!LoadDspLibrary(nullptr, library)) {
        std::fprintf(stderr, "cannot load the modem from %s\n", qPrintable(library));
        return 1;
    }
    CurrentSettings().SetDefaults();
    PreviousSettings().SetDefaults();
    // A channel window as it stands maximised on a large screen.
    CFormRx form;
    form.resize(1200, 700);
    form.show();
    form.OnInitialUpdate();
    // Past the second after a size change in which received text waits.
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < 1200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Fonts and layout made once, before anything is timed.
    HandOff(form, Said(240));

    std::printf("Hand-off of a Super Browser signal to a channel window (%s, platform %s)\n",
#ifdef NDEBUG
                "optimised",
#else
                "debug build",
#endif
                qPrintable(QGuiApplication::platformName()));
    std::printf("%-12s %10s %16s %18s\n", "characters", "hours", "window stood ms", "text whole after ms");
    bool met = true;
    // At four characters a second of one busy signal: 1k is four minutes, 1M three days.
    for (int length : {1000, 10000, 100000, 1000000}) {
        const Figures f = HandOff(form, Said(length));
        met = met && f.stallMs < 100.0;
        std::printf("%-12d %10.1f %16.1f %18.1f\n", length, length / 4.0 / 3600.0, f.stallMs, f.wholeMs);
        std::fflush(stdout);
    }
    std::printf("target: the window never stands still for 100 ms or more: %s\n", met ? "met" : "MISSED");
    return met ? 0 : 2;
}
