/*
 * Drives the X display for the GUI tests by running xdotool, wmctrl and xprop through the server's
 * Run, then reading back what they print. Every call goes through Tool, which keeps the last
 * failure's text in m_error and clears it on success. On failure, results come back empty: a null
 * point or rect, an empty list, or 0. Keys and typed text get a gap between presses. Window calls
 * with --sync wait until the change is done, while the AskTo and AskFor variants return once the
 * request is sent.
 */
#include "XInput.h"

#include "XServer.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

namespace {

// xdotool's pause between two keys; a program sees them as separate presses.
constexpr int kKeyGapMs = 30;
// The same gap as text. KeyDigit builds its own xdotool arguments instead of going through
// Key(chords, gapMs), so it needs it.
const QString kKeyDelayMs = QString::number(kKeyGapMs);

// Window ids go to xdotool and xprop -id as decimal numbers.
QString Number(qulonglong window)
{
    return QString::number(window);
}

} // namespace

// The tool's output reaches the caller on both success and failure, so callers can read what it
// printed even when it failed. Because success clears m_error, the error text only ever describes
// the latest call. For example, a failed "xdotool key F7" records "xdotool key --delay 30 F7
// failed: " followed by the trimmed output.
bool XInput::Tool(const QString& program, const QStringList& arguments, QString* output, int timeoutMs)
{
    QString text;
    if (m_server.Run(program, arguments, &text, timeoutMs)) {
        if (output)
            *output = text;
        m_error.clear();
        return true;
    }
    m_error = QStringLiteral("%1 %2 failed: %3").arg(program, arguments.join(QLatin1Char(' ')), text.trimmed());
    if (output)
        *output = text;
    return false;
}

bool XInput::Xdotool(const QStringList& arguments, QString* output, int timeoutMs)
{
    return Tool(QStringLiteral("xdotool"), arguments, output, timeoutMs);
}

bool XInput::Key(const QString& chords)
{
    return Key(chords, kKeyGapMs);
}

bool XInput::Key(const QString& chords, int gapMs)
{
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(gapMs)};
    // Chords are separated by spaces. "ctrl+a Return" is two presses, one after the other with
    // gapMs between them, and repeated spaces add nothing.
    arguments += chords.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return Xdotool(arguments);
}

bool XInput::KeyDown(const QString& chord)
{
    return Xdotool({QStringLiteral("keydown"), chord});
}

bool XInput::KeyUp(const QString& chord)
{
    return Xdotool({QStringLiteral("keyup"), chord});
}

bool XInput::KeyDigit(int digit, const QString& modifiers)
{
    // Only a single digit has a key. Anything else fails before xdotool runs, with its own
    // message.
    if (digit < 0 || digit > 9) {
        m_error = QStringLiteral("no digit key %1").arg(digit);
        return false;
    }
    // Keycodes 10-18 are the digits 1-9 and 19 the 0 on a PC keyboard;
    // xdotool takes a number of two digits as a keycode.
    const int keycode = digit == 0 ? 19 : 9 + digit;
    // Digit 3 becomes keycode 12. With modifiers "ctrl", digit 0 becomes "ctrl+19".
    const QString chord = modifiers.isEmpty() ? QString::number(keycode)
                                              : modifiers + QLatin1Char('+') + QString::number(keycode);
    return Xdotool({QStringLiteral("key"), QStringLiteral("--delay"), kKeyDelayMs, chord});
}

bool XInput::Type(const QString& text)
{
    return Type(text, kKeyGapMs);
}

bool XInput::Type(const QString& text, int gapMs)
{
    // The "--" ends xdotool's options, so text beginning with '-' is typed rather than read as an
    // option. The timeout grows with the text: 10 s plus (70 + gap) ms per character. "cq cq de
    // qt9xvk" (15 characters) at the 30 ms gap allows 10000 + 100 × 15 = 11500 ms.
    return Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(gapMs), QStringLiteral("--"), text},
                   nullptr, 10000 + (70 + gapMs) * int(text.size()));
}

bool XInput::MoveMouse(const QPoint& at)
{
    return Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

bool XInput::Click(const QPoint& at, int button, int count)
{
    // The move and every click run in one xdotool call, count clicks 80 ms apart, all at the point
    // given.
    return Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count),
                    QStringLiteral("--delay"), QStringLiteral("80"), QString::number(button)});
}

bool XInput::Press(const QPoint& at, int button)
{
    // The button stays down at the point until Release. A drag is made by Press, MoveMouse, then
    // Release.
    return Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("mousedown"), QString::number(button)});
}

bool XInput::Release(int button)
{
    return Xdotool({QStringLiteral("mouseup"), QString::number(button)});
}

bool XInput::Wheel(const QPoint& at, int clicks)
{
    // Zero clicks still moves the pointer, so afterwards it rests at the point either way.
    if (clicks == 0)
        return MoveMouse(at);
    // In X, button 4 scrolls up and 5 down. Positive clicks scroll up, and the absolute value is
    // the repeat count.
    return Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(qAbs(clicks)),
                    QStringLiteral("--delay"), QStringLiteral("50"), clicks > 0 ? QStringLiteral("4") : QStringLiteral("5")});
}

bool XInput::WheelSideways(const QPoint& at, int clicks)
{
    if (clicks == 0)
        return MoveMouse(at);
    // Buttons 6 and 7 scroll left and right. Positive clicks scroll right.
    return Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(qAbs(clicks)),
                    QStringLiteral("--delay"), QStringLiteral("50"), clicks > 0 ? QStringLiteral("7") : QStringLiteral("6")});
}

QPoint XInput::MousePosition()
{
    QString output;
    if (!Xdotool({QStringLiteral("getmouselocation"), QStringLiteral("--shell")}, &output))
        return {};
    // The --shell output has one NAME=value line per field, and MultilineOption lets ^ match at
    // each line's start. If a line is missing, its empty capture reads as 0.
    const QRegularExpression x(QStringLiteral("^X=(\\d+)"), QRegularExpression::MultilineOption);
    const QRegularExpression y(QStringLiteral("^Y=(\\d+)"), QRegularExpression::MultilineOption);
    return QPoint(x.match(output).captured(1).toInt(), y.match(output).captured(1).toInt());
}

QList<qulonglong> XInput::Windows(qint64 pid)
{
    QString output;
    QList<qulonglong> windows;
    // xdotool ends with 1 when it finds nothing.
    if (!Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                  QString::number(pid)},
                 &output))
        return windows;
    // Each line of output is one decimal window id.
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        windows << line.trimmed().toULongLong();
    return windows;
}

QList<qulonglong> XInput::Windows(qint64 pid, const QString& titlePattern)
{
    QList<qulonglong> windows;
    // The pattern matches anywhere in the title unless it is anchored, as "^Closing\\.\\.\\.$" is.
    // Checking each window's title costs one more xdotool run.
    const QRegularExpression pattern(titlePattern);
    for (qulonglong w : Windows(pid))
        if (pattern.match(Title(w)).hasMatch())
            windows << w;
    return windows;
}

qulonglong XInput::WaitForWindow(qint64 pid, const QString& titlePattern, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The do-while looks at least once, even when timeoutMs is 0 or less. It then polls every 50
    // ms and returns the first matching window; 0 means none was found and m_error says so.
    do {
        const QList<qulonglong> windows = Windows(pid, titlePattern);
        if (!windows.isEmpty())
            return windows.first();
        QThread::msleep(50);
    } while (clock.elapsed() < timeoutMs);
    m_error = QStringLiteral("no visible window of process %1 titled /%2/ within %3 ms")
                  .arg(pid)
                  .arg(titlePattern)
                  .arg(timeoutMs);
    return 0;
}

qulonglong XInput::ActiveWindow()
{
    QString output;
    // Gives 0 when xdotool fails, as it does with no active window.
    return Xdotool({QStringLiteral("getactivewindow")}, &output) ? output.trimmed().toULongLong() : 0;
}

qint64 XInput::FocusPid()
{
    QString output;
    // The commands are chained, so getwindowpid works on the window getwindowfocus found, all in
    // one run.
    return Xdotool({QStringLiteral("getwindowfocus"), QStringLiteral("getwindowpid")}, &output)
               ? output.trimmed().toLongLong()
               : 0;
}

QString XInput::FocusTitle()
{
    QString output;
    return Xdotool({QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")}, &output) ? output.trimmed()
                                                                                               : QString();
}

QString XInput::Title(qulonglong window)
{
    QString output;
    return Xdotool({QStringLiteral("getwindowname"), Number(window)}, &output) ? output.trimmed() : QString();
}

qint64 XInput::PidOf(qulonglong window)
{
    QString output;
    return Xdotool({QStringLiteral("getwindowpid"), Number(window)}, &output) ? output.trimmed().toLongLong() : 0;
}

bool XInput::Activate(qulonglong window)
{
    // --sync makes xdotool wait until the window is really active. AskToActivate below leaves that
    // out and returns at once.
    return Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), Number(window)});
}

bool XInput::Focus(qulonglong window)
{
    return Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), Number(window)});
}

bool XInput::AskToActivate(qulonglong window)
{
    return Xdotool({QStringLiteral("windowactivate"), Number(window)});
}

bool XInput::Move(qulonglong window, const QPoint& at)
{
    return Xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), Number(window), QString::number(at.x()),
                    QString::number(at.y())});
}

bool XInput::Resize(qulonglong window, const QSize& size)
{
    return Xdotool({QStringLiteral("windowsize"), QStringLiteral("--sync"), Number(window),
                    QString::number(size.width()), QString::number(size.height())});
}

bool XInput::AskForSize(qulonglong window, const QSize& size)
{
    // Without --sync, this returns before the window manager has applied, or refused, the size.
    return Xdotool({QStringLiteral("windowsize"), Number(window), QString::number(size.width()),
                    QString::number(size.height())});
}

bool XInput::Maximise(qulonglong window, bool on)
{
    // -i tells wmctrl the window is given as a number. Both maximized properties are added or
    // removed together, matching what IsMaximised checks.
    return Tool(QStringLiteral("wmctrl"),
                {QStringLiteral("-i"), QStringLiteral("-r"), Number(window), QStringLiteral("-b"),
                 (on ? QStringLiteral("add") : QStringLiteral("remove")) +
                     QStringLiteral(",maximized_vert,maximized_horz")},
                nullptr, 10000);
}

bool XInput::Minimise(qulonglong window)
{
    return Xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), Number(window)});
}

QRect XInput::Geometry(qulonglong window)
{
    QString output;
    if (!Xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), Number(window)}, &output))
        return {};
    // The pattern allows a minus sign, so a window partly off the screen to the left or top still
    // gets its position.
    const auto value = [&output](const char* name) {
        const QRegularExpression re(QStringLiteral("^%1=(-?\\d+)").arg(QLatin1String(name)),
                                    QRegularExpression::MultilineOption);
        return re.match(output).captured(1).toInt();
    };
    return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
}

QMargins XInput::FrameExtents(qulonglong window)
{
    QString output;
    if (!Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), Number(window), QStringLiteral("_NET_FRAME_EXTENTS")},
              &output, 10000))
        return {};
    // _NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom
    const qsizetype equals = output.indexOf(QLatin1Char('='));
    // If the property is not set there is no '=', and the empty list falls through to empty
    // margins.
    const QStringList f = equals < 0 ? QStringList() : output.mid(equals + 1).split(QLatin1Char(','));
    if (f.size() != 4)
        return {};
    // The property lists left, right, top, bottom, but QMargins takes left, top, right, bottom,
    // hence the order f[0], f[2], f[1], f[3]. For "= 2, 2, 24, 2" this gives left 2, top 24, right
    // 2, bottom 2.
    return QMargins(f[0].trimmed().toInt(), f[2].trimmed().toInt(), f[1].trimmed().toInt(), f[3].trimmed().toInt());
}

QStringList XInput::State(qulonglong window)
{
    QString output;
    if (!Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), Number(window), QStringLiteral("_NET_WM_STATE")},
              &output, 10000))
        return {};
    QStringList states;
    const qsizetype equals = output.indexOf(QLatin1Char('='));
    if (equals < 0)
        return states;
    // An atom such as _NET_WM_STATE_MAXIMIZED_VERT becomes "maximized_vert", the form IsMaximised
    // compares against. With no states set there is no '=', and the list comes back empty.
    for (QString atom : output.mid(equals + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        atom = atom.trimmed();
        atom.remove(QStringLiteral("_NET_WM_STATE_"));
        states << atom.toLower();
    }
    return states;
}

bool XInput::IsMaximised(qulonglong window)
{
    const QStringList states = State(window);
    // Being maximised in one direction only does not count.
    return states.contains(QStringLiteral("maximized_vert")) && states.contains(QStringLiteral("maximized_horz"));
}

QList<qulonglong> XInput::Stacking()
{
    QString output;
    QList<qulonglong> windows;
    if (!Tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}, &output,
              10000))
        return windows;
    // _NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x400006, 0x400017
    const qsizetype hash = output.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return windows;
    for (const QString& id : output.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        windows << id.trimmed().toULongLong(nullptr, 0);
    return windows;
}
