/*
 * Starts Xvfb through a shell that binds descriptor 3 to a file, so that -displayfd writes the
 * display number Xvfb chose. Then it starts openbox with a config written into a private temporary
 * folder, waiting in each case until the program answers. StartServer sets m_display, which
 * StartWindowManager, Run and Picture all use, so Start must succeed first. Every child gets
 * SIGKILL when its parent dies. Picture reads the root window's pixels straight over an xcb
 * connection.
 */
#include "XServer.h"

#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <sys/prctl.h>
#include <sys/types.h>
#include <xcb/xcb.h>

namespace {

// A key held down repeats only after this long: a test's key is pressed and
// let go at once, but the tool that sends it may wait for a core between the
// two on a busy machine, and a repeat then types a character twice.
constexpr int kRepeatDelayMs = 3000;

// No key bindings at all, so every key reaches the program; the mouse acts
// on title bars as on a desktop. A plain button binding of the "Frame"
// context would take the button from the window inside the frame (openbox
// replays presses only to the "Client" context), so there is none.
const char kWindowManagerConfig[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
  <keyboard></keyboard>
  <mouse>
    <context name="Client">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Right" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
    <context name="Titlebar">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Left" action="Drag"><action name="Move"/></mousebind>
      <mousebind button="Left" action="DoubleClick"><action name="ToggleMaximize"/></mousebind>
    </context>
    <context name="Maximize">
      <mousebind button="Left" action="Click"><action name="ToggleMaximize"/></mousebind>
    </context>
    <context name="Close">
      <mousebind button="Left" action="Click"><action name="Close"/></mousebind>
    </context>
  </mouse>
</openbox_config>
)";

// Xvfb and the window manager coming up, on a machine that may be busy.
int StartMs()
{
    return testsupport::longestWaitMs();
}

// Runs in the child before exec. PR_SET_PDEATHSIG has the kernel kill the child when its parent
// dies, so Xvfb, openbox and the tools do not outlive a crashed test.
void DieWithTest()
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// SIGTERM first with 3 s to end, then SIGKILL with another 3 s wait.
void Stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

} // namespace

// QTemporaryDir replaces XXXXXX with a unique suffix and creates the folder now. It removes the
// folder with the object.
XServer::XServer(QSize screen)
    : m_screen(screen), m_dir(testsupport::rootFolder() + QStringLiteral("/xserver-XXXXXX"))
{
}

XServer::~XServer()
{
    // The destructor stops the manager before the server; End does the reverse.
    Stop(m_manager);
    Stop(m_server);
}

bool XServer::End()
{
    Stop(m_server);
    Stop(m_manager);
    // Only the server's end is reported; the manager's outcome is ignored.
    return m_server.state() == QProcess::NotRunning;
}

bool XServer::HoldWindowManager(bool bHeld)
{
    // processId() is 0 before a start, so the result is false then. SIGSTOP freezes openbox and
    // SIGCONT resumes it.
    const qint64 pid = m_manager.processId();
    return pid > 0 && ::kill(pid_t(pid), bHeld ? SIGSTOP : SIGCONT) == 0;
}

QString XServer::Find(const QString& program)
{
    return QStandardPaths::findExecutable(program);
}

bool XServer::IsRunning() const
{
    return m_server.state() == QProcess::Running && m_manager.state() == QProcess::Running;
}

bool XServer::Start()
{
    // All five tools are checked before anything starts, so a missing one is named without a
    // server left half started.
    for (const char* program : {"Xvfb", "openbox", "xdotool", "wmctrl", "setxkbmap"}) {
        if (Find(QString::fromLatin1(program)).isEmpty()) {
            m_error = QStringLiteral("%1 is not installed (scripts/setup installs it); tests of the running "
                                     "program on an X display cannot run without it")
                          .arg(QLatin1String(program));
            return false;
        }
    }
    // The server must come first, since the window manager needs m_display.
    return StartServer() && StartWindowManager();
}

bool XServer::StartServer()
{
    // Xvfb writes the number it chose to a descriptor once it serves.
    const QString numberFile = m_dir.filePath(QStringLiteral("display"));
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    m_server.setStandardOutputFile(m_dir.filePath(QStringLiteral("xvfb.txt")));
    m_server.setChildProcessModifier(DieWithTest);
    // The shell opens the file as descriptor 3 and then execs Xvfb, so m_server's pid is Xvfb's
    // own. -noreset keeps the server alive when its last client leaves, and -ardelay sets the key
    // repeat delay.
    m_server.start(QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"), QStringLiteral("f=$1; shift; exec \"$@\" 3>\"$f\""), QStringLiteral("sh"),
                    numberFile, Find(QStringLiteral("Xvfb")), QStringLiteral("-displayfd"), QStringLiteral("3"),
                    QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("%1x%2x24").arg(m_screen.width()).arg(m_screen.height()), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-ardelay"), QString::number(kRepeatDelayMs)});
    if (!m_server.waitForStarted(5000)) {
        m_error = QStringLiteral("Xvfb did not start: %1").arg(m_server.errorString());
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    // Xvfb ends the number with a newline, so a file without one is still being written and is
    // read again. For example, "7\n" gives ":7". The loop stops early if Xvfb has exited.
    while (clock.elapsed() < StartMs()) {
        QFile file(numberFile);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray text = file.readAll();
            if (text.endsWith('\n')) {
                m_display = QLatin1Char(':') + QString::fromLatin1(text.trimmed());
                return true;
            }
        }
        if (m_server.state() == QProcess::NotRunning)
            break;
        QThread::msleep(20);
    }
    // Xvfb's merged output went to xvfb.txt, and it becomes the error text.
    QFile log(m_dir.filePath(QStringLiteral("xvfb.txt")));
    log.open(QIODevice::ReadOnly);
    m_error = QStringLiteral("Xvfb did not come up: %1").arg(QString::fromLocal8Bit(log.readAll()));
    return false;
}

bool XServer::StartWindowManager()
{
    const QString config = m_dir.filePath(QStringLiteral("openbox.xml"));
    {
        QFile file(config);
        // A failed open or write fails the start before openbox is launched.
        if (!file.open(QIODevice::WriteOnly) || file.write(kWindowManagerConfig) < 0) {
            m_error = QStringLiteral("cannot write %1").arg(config);
            return false;
        }
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    // Its own folders, so parallel managers never share a file.
    env.insert(QStringLiteral("HOME"), m_dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.path());
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.path());
    m_manager.setProcessEnvironment(env);
    m_manager.setProcessChannelMode(QProcess::MergedChannels);
    m_manager.setStandardOutputFile(m_dir.filePath(QStringLiteral("openbox.txt")));
    // Merged output goes to openbox.txt, which is quoted if openbox does not come up.
    m_manager.setChildProcessModifier(DieWithTest);
    m_manager.start(Find(QStringLiteral("openbox")),
                    {QStringLiteral("--sm-disable"), QStringLiteral("--config-file"), config});
    if (!m_manager.waitForStarted(5000)) {
        m_error = QStringLiteral("openbox did not start: %1").arg(m_manager.errorString());
        return false;
    }
    // It serves once it has named itself on the root window.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < StartMs()) {
        QString output;
        // wmctrl -m prints the manager's name once openbox has registered on the root window. Each
        // try may take up to 3 s.
        if (Run(QStringLiteral("wmctrl"), {QStringLiteral("-m")}, &output, 3000) &&
            output.contains(QLatin1String("Openbox")))
            return true;
        if (m_manager.state() == QProcess::NotRunning)
            break;
        QThread::msleep(50);
    }
    QFile log(m_dir.filePath(QStringLiteral("openbox.txt")));
    log.open(QIODevice::ReadOnly);
    m_error = QStringLiteral("openbox did not come up on %1: %2").arg(m_display, QString::fromLocal8Bit(log.readAll()));
    return false;
}

bool XServer::SetLayout(const QString& layout)
{
    QString output;
    // On failure, Run has appended setxkbmap's stderr to output, so the error carries its message.
    if (!Run(QStringLiteral("setxkbmap"), {QStringLiteral("-display"), m_display, layout}, &output)) {
        m_error = QStringLiteral("setxkbmap %1 failed: %2").arg(layout, output);
        return false;
    }
    return true;
}

bool XServer::Run(const QString& program, const QStringList& arguments, QString* output, int timeoutMs) const
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    process.setProcessEnvironment(env);
    process.setChildProcessModifier(DieWithTest);
    process.start(program, arguments);
    // The start gets 5 s and the run gets timeoutMs. A child that overruns is killed so it does
    // not linger.
    const bool finished = process.waitForStarted(5000) && process.waitForFinished(timeoutMs);
    if (!finished) {
        process.kill();
        process.waitForFinished(1000);
    }
    // Success needs a normal exit with code 0. A crash or a kill counts as failure even when the
    // exit code reads 0.
    const bool ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (output) {
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
        // Stderr is added only on failure, and the timeout is noted when the program did not
        // finish.
        if (!ok)
            *output += QString::fromLocal8Bit(process.readAllStandardError()) +
                       (finished ? QString() : QStringLiteral(" (did not finish in %1 ms)").arg(timeoutMs));
    }
    return ok;
}

QImage XServer::Picture(const QRect& area)
{
    const QByteArray name = m_display.toLocal8Bit();
    // The unique_ptr disconnects on every return path, including the early ones.
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(name.constData(), nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get())) {
        m_error = QStringLiteral("cannot reach the display %1").arg(m_display);
        return {};
    }
    const xcb_setup_t* setup = xcb_get_setup(connection.get());
    // Only the first screen is read.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    // Xvfb's 24 bits lie in 32-bit pixels, blue first: QImage's RGB32.
    bool rgb32 = false;
    // Finds the pixmap format for the root depth to learn how many bits each pixel takes.
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem; xcb_format_next(&format))
        if (format.data->depth == screen->root_depth)
            rgb32 = format.data->bits_per_pixel == 32;
    if (screen->root_depth != 24 || !rgb32 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
        m_error = QStringLiteral("the display's pixels are not 24 bits in 32, blue first");
        return {};
    }
    const QRect whole(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    // A null area means the whole screen; any other area is clipped to it. On 1280x1024,
    // (1200,1000,200,100) becomes (1200,1000,80,24).
    const QRect part = area.isNull() ? whole : area & whole;
    if (part.isEmpty()) {
        m_error = QStringLiteral("nothing of the display lies in the area asked for");
        return {};
    }
    // xcb allocates failure only on an X error, and the caller must free it.
    xcb_generic_error_t* failure = nullptr;
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        connection.get(),
        xcb_get_image(connection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, static_cast<int16_t>(part.x()),
                      static_cast<int16_t>(part.y()), static_cast<uint16_t>(part.width()),
                      static_cast<uint16_t>(part.height()), ~0u),
        &failure);
    if (!reply) {
        m_error = QStringLiteral("the display's picture was refused (X error %1)").arg(failure ? failure->error_code : 0);
        std::free(failure);
        return {};
    }
    // Each pixel takes 4 bytes, so an 80x24 part needs at least 7680 bytes of data.
    if (xcb_get_image_data_length(reply) < part.width() * part.height() * 4) {
        std::free(reply);
        m_error = QStringLiteral("the display's picture came short");
        return {};
    }
    // The picture keeps the reply's pixels rather than a copy of them (on a
    // busy machine a copy costs as much as the reading). The unused byte of
    // each is not made opaque: pixel() reads RGB32 as opaque anyway.
    QImage picture(xcb_get_image_data(reply), part.width(), part.height(), part.width() * 4, QImage::Format_RGB32,
                   [](void* data) { std::free(data); }, reply);
    // The offset lets a caller map picture pixels back to screen coordinates.
    picture.setOffset(part.topLeft());
    return picture;
}
