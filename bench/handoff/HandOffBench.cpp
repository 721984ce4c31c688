// How long the window's thread stands still while a channel window takes
// over a Super Browser signal (Channel 1-4 on a box), against the length of
// the text the signal has gathered: the window's text replaced by the
// browser's under a header, every character through the receive rules,
// and the window scrolled to its end. Beside it, the same text put in one
// character at a time, as each received character goes in; and what the
// browser keeps of an hour of one busy signal, as it is handed over.
// Target: the same short time (under 0.1 s) whatever the browser has
// gathered, after an hour as after a minute.
//
//   handoff_bench [path of libpskmodem117.so]
//
// Build the tree with -DCMAKE_BUILD_TYPE=Release for figures worth quoting.
#include "brevio/core/DspLibrary.h"
#include "brevio/core/FormRx.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/RxTextWindow.h"
#include "brevio/display/SuperChannel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace {

// A QSO's worth of text of the given length, in lines as stations send them.
QString Said(int nLength)
{
    QString text;
    for (int i = 0; text.size() < nLength; ++i)
        text += QStringLiteral("qt9xvk de g4abc ur rst 599 name is bob qth near jo01aa %1 hw? btu\r").arg(i);
    return text.left(nLength);
}

double HandOffMs(CFormRx& form, const QString& text)
{
    QElapsedTimer timer;
    timer.start();
    form.TakeOverText(1500, text);
    return double(timer.nsecsElapsed()) / 1e6;
}

double CharacterByCharacterMs(CFormRx& form, const QString& text)
{
    form.RxPath().Clear();
    QElapsedTimer timer;
    timer.start();
    for (QChar c : text)
        form.RxPath().AddChar(c.unicode() & 0xFF, CRxTextPath::Received);
    return double(timer.nsecsElapsed()) / 1e6;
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
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // Fonts and layout made once, before anything is timed.
    HandOffMs(form, Said(240));

    std::printf("Hand-off of a Super Browser signal to a channel window (%s, platform %s)\n",
#ifdef NDEBUG
                "optimised",
#else
                "debug build",
#endif
                qPrintable(QGuiApplication::platformName()));
    std::printf("%-36s %9s %14s %22s\n", "text handed over", "length", "hand-off ms", "char by char ms");
    // Four characters a second: a minute, 5, 13, 30 minutes and an hour of one signal.
    const int minutes[] = {1, 5, 13, 30, 60};
    bool met = true;
    for (int m : minutes) {
        const QString text = Said(m * 60 * 4);
        const double ms = HandOffMs(form, text);
        met = met && ms < 100.0;
        const QString name = QStringLiteral("%1 min of one signal, all of it").arg(m);
        // One at a time grows with the square of the length: only the shorter ones.
        if (text.size() <= 3200)
            std::printf("%-36s %9lld %14.1f %22.1f\n", qPrintable(name), qlonglong(text.size()), ms,
                        CharacterByCharacterMs(form, text));
        else
            std::printf("%-36s %9lld %14.1f %22s\n", qPrintable(name), qlonglong(text.size()), ms, "-");
    }
    // What the browser keeps of an hour and hands over.
    for (int m : {1, 60, 24 * 60}) {
        CSuperChannel channel;
        for (QChar c : Said(m * 60 * 4))
            channel.AddChar(c.unicode());
        const QString kept = channel.GetRawText();
        const double ms = HandOffMs(form, kept);
        met = met && ms < 100.0;
        const QString name = QStringLiteral("%1 min on the band, as kept").arg(m);
        std::printf("%-36s %9lld %14.1f %22s\n", qPrintable(name), qlonglong(kept.size()), ms, "");
    }
    std::printf("target: every hand-off under 100 ms: %s\n", met ? "met" : "MISSED");
    return met ? 0 : 2;
}
