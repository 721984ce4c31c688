// xclipserve --print: writes the text the X clipboard of the display holds
// now, as another program pasting it would get it, and ends.
//
// xclipserve [--clipboard TEXT] [--selection TEXT] [--drag TEXT]: owns the X
// clipboard and the primary selection of the display (DISPLAY) with the
// texts given, as a program the operator copied from or selected in does,
// and writes "ready" on its output once it owns them. With --drag it shows
// a small window titled "xclipserve" from which a press drags the text,
// writes "accepted" when the window under the pointer would take it, and
// "dropped" or "refused" once the drag has ended. It serves until its
// standard input closes, it is ended, or ten minutes have passed.
#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

// A window whose press drags the text out, as from another program.
class DragSource : public QRasterWindow {
public:
    explicit DragSource(const QString& text) : m_text(text) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(), size()), Qt::yellow);
        painter.drawText(QRect(QPoint(), size()), Qt::AlignCenter, m_text);
    }
    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setText(m_text);
        drag->setMimeData(mime);
        // The window under the pointer said it would take the text.
        QObject::connect(drag, &QDrag::actionChanged, [](Qt::DropAction action) {
            if (action != Qt::IgnoreAction) {
                std::fputs("accepted\n", stdout);
                std::fflush(stdout);
            }
        });
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        std::fputs(action == Qt::IgnoreAction ? "refused\n" : "dropped\n", stdout);
        std::fflush(stdout);
    }

private:
    QString m_text;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 2 && arguments[1] == QLatin1String("--print")) {
        std::fputs(QGuiApplication::clipboard()->text(QClipboard::Clipboard).toUtf8().constData(), stdout);
        std::fflush(stdout);
        return 0;
    }
    QString clipboardText;
    QString selectionText;
    QString dragText;
    bool clipboard = false;
    bool selection = false;
    bool drag = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--clipboard") && i + 1 < arguments.size()) {
            clipboard = true;
            clipboardText = arguments[++i];
        } else if (arguments[i] == QLatin1String("--selection") && i + 1 < arguments.size()) {
            selection = true;
            selectionText = arguments[++i];
        } else if (arguments[i] == QLatin1String("--drag") && i + 1 < arguments.size()) {
            drag = true;
            dragText = arguments[++i];
        } else {
            err << "usage: xclipserve --print | [--clipboard TEXT] [--selection TEXT] [--drag TEXT]\n";
            return 1;
        }
    }
    QClipboard* board = QGuiApplication::clipboard();
    if (clipboard)
        board->setText(clipboardText, QClipboard::Clipboard);
    if (selection)
        board->setText(selectionText, QClipboard::Selection);

    DragSource source(dragText);
    if (drag) {
        source.setTitle(QStringLiteral("xclipserve"));
        source.resize(160, 60);
        source.show();
    }

    QTimer owned;
    QObject::connect(&owned, &QTimer::timeout, [&] {
        if ((clipboard && !board->ownsClipboard()) || (selection && !board->ownsSelection())
            || (drag && !source.isExposed()))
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
