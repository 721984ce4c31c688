// xclipboard FILE: the UTF-8 text of FILE on the X display's clipboard and
// primary selection (DISPLAY), served to whoever pastes until stdin closes
// or the program is ended. Prints "ready" once it owns both.
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <unistd.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        err << "usage: xclipboard FILE\n";
        return 1;
    }
    QFile file(arguments[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "xclipboard: cannot read " << arguments[1] << "\n";
        return 1;
    }
    const QString text = QString::fromUtf8(file.readAll());
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text, QClipboard::Clipboard);
    clipboard->setText(text, QClipboard::Selection);
    // Another owner took it over: this one is done.
    QObject::connect(clipboard, &QClipboard::changed, &app, [&](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard())
            app.quit();
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    QTextStream(stdout) << "ready" << Qt::endl;
    return app.exec();
}
