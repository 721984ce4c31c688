// xclipserve [--clipboard TEXT] [--selection TEXT]: owns the X clipboard
// and the primary selection of the display (DISPLAY) with the texts given,
// as a program the operator copied from or selected in does, and writes
// "ready" on its output once it owns them. It serves them until its standard
// input closes, it is ended, or ten minutes have passed.
#include <QClipboard>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = QCoreApplication::arguments();
    QString clipboardText;
    QString selectionText;
    bool clipboard = false;
    bool selection = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--clipboard") && i + 1 < arguments.size()) {
            clipboard = true;
            clipboardText = arguments[++i];
        } else if (arguments[i] == QLatin1String("--selection") && i + 1 < arguments.size()) {
            selection = true;
            selectionText = arguments[++i];
        } else {
            err << "usage: xclipserve [--clipboard TEXT] [--selection TEXT]\n";
            return 1;
        }
    }
    QClipboard* board = QGuiApplication::clipboard();
    if (clipboard)
        board->setText(clipboardText, QClipboard::Clipboard);
    if (selection)
        board->setText(selectionText, QClipboard::Selection);

    QTimer owned;
    QObject::connect(&owned, &QTimer::timeout, [&] {
        if ((clipboard && !board->ownsClipboard()) || (selection && !board->ownsSelection()))
            return;
        owned.stop();
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
    });
    owned.start(20);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            QCoreApplication::quit();
    });
    QTimer::singleShot(10 * 60 * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
