/*
 * Runs each GUI test against a private X server: the fixture starts the display and an XInput on
 * it, launches the PSK31 Brevio and FT-817 Corvane programs with their probes and box logs in the
 * environment, and drives them with synthetic keys and clicks. State is read back through the
 * probes' text answers ("main", "focus", "geometry", "locate", "modal"), which the parse helpers
 * turn into rectangles and window lists. Each program logs the message boxes it shows into a file
 * under a per-test temporary folder; AnswerBox and ExpectBox declare which boxes a test expects,
 * and TearDown fails the test on any other. SetUp must make the display before anything is
 * launched, and TearDown stops the programs before the display goes. A gtest listener takes one
 * screenshot of the display at each test's first failure.
 */
#include "GuiTest.h"

#include "support/TestEnvironment.h"
#include "support/Poll.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>

#include <iostream>
#include <mutex>

namespace {

// Channel 1's transmit pane (control 1056 of form 137) open, as an operator
// leaves it once used.
const QString kTxPaneShown = QStringLiteral("00000089 00000420 00000000");

// The fixture whose test is running, set in SetUp and cleared at the end of TearDown; the failure
// listener reads it, so a failure outside those bounds takes no picture.
GuiTest* g_current = nullptr;

// Turns the test name into a file name: each character other than a letter, digit, '.', '_' or '-'
// becomes '_', e.g. "Menus/0.Open#1" gives "Menus_0.Open_1".
QString SafeName(QString name)
{
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('_') && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    return name;
}

} // namespace

// A picture of the display at a test's first failing check, while the
// screen still shows what went wrong.
class GuiFailureShots : public ::testing::EmptyTestEventListener {
public:
    // Called for every check, passing ones too; only failures go on, and ShootFailure's own flag
    // keeps it to the first one of the test.
    void OnTestPartResult(const ::testing::TestPartResult& result) override
    {
        if (result.failed() && g_current)
            g_current->ShootFailure();
    }
};

void GuiTest::SetUp()
{
    // The listener is appended once per process, however many tests make fixtures; gtest's
    // listener list takes ownership of it.
    static std::once_flag listening;
    std::call_once(listening, [] { ::testing::UnitTest::GetInstance()->listeners().Append(new GuiFailureShots); });
    // Set before anything below can fail, so a failing ASSERT here already gets its picture if the
    // display is up.
    g_current = this;
    // Named now: while a failure is being reported gtest holds the lock
    // that its current_test_info() takes.
    if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info())
        m_name = SafeName(QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(info->name()));
    // Box logs of both programs go in this folder; QTemporaryDir replaces the XXXXXX and removes
    // the folder when the fixture drops it.
    m_boxLogs = std::make_unique<QTemporaryDir>(testsupport::rootFolder() + QStringLiteral("/boxes-XXXXXX"));
    // The input object holds the server it was built on, so it is always made after m_x and remade
    // whenever m_x changes.
    m_x = std::make_unique<XServer>(ScreenSize());
    m_input = std::make_unique<XInput>(*m_x);
    // A fatal failure here stops SetUp; gtest then skips the test body but still runs TearDown,
    // which copes with programs that were never started.
    ASSERT_TRUE(m_x->Start()) << m_x->ErrorText().toStdString();
    ASSERT_TRUE(m_x->SetLayout(QStringLiteral("us"))) << m_x->ErrorText().toStdString();
}

void GuiTest::TearDown()
{
    // Read while a box nobody expected is still on the screen.
    ExpectNoUnexpectedBoxes();
    // The programs go before their display.
    m_brevio.reset();
    m_corvane.reset();
    m_radio.reset();
    m_secondRadio.reset();
    m_clipboard.reset();
    // Cleared last, so a failure reported by ExpectNoUnexpectedBoxes above can still picture the
    // display.
    g_current = nullptr;
}

// Clipboard and input are bound to the current server, so both are dropped before the swap and the
// input is rebuilt for the new one. The current server is parked in m_otherScreens rather than
// stopped; a parked one of the asked size is reused without starting it again. E.g. from 800x600
// to 1024x768 starts a new server; going back to 800x600 takes the first one out and parks the
// 1024x768 one. Asking for the size already in use makes a new server, since only parked ones are
// searched.
bool GuiTest::MoveToScreen(const QSize& size)
{
    m_clipboard.reset();
    m_input.reset();
    // A screen used before is still there: the operator goes back to it.
    std::unique_ptr<XServer> next;
    for (auto it = m_otherScreens.begin(); it != m_otherScreens.end(); ++it) {
        if ((*it)->ScreenSize() == size) {
            next = std::move(*it);
            m_otherScreens.erase(it);
            break;
        }
    }
    m_otherScreens.push_back(std::move(m_x));
    const bool used = bool(next);
    m_x = used ? std::move(next) : std::make_unique<XServer>(size);
    m_input = std::make_unique<XInput>(*m_x);
    if (used)
        return true;
    if (!m_x->Start() || !m_x->SetLayout(QStringLiteral("us"))) {
        ADD_FAILURE() << "the display of " << size.width() << "x" << size.height()
                      << " did not start: " << m_x->ErrorText().toStdString();
        return false;
    }
    return true;
}

// Made on first use for the current server; after MoveToScreen drops it, the next call makes one
// for the new server.
ClipboardOwner& GuiTest::TheClipboard()
{
    if (!m_clipboard)
        m_clipboard = std::make_unique<ClipboardOwner>(*m_x);
    return *m_clipboard;
}

// m_shot limits this to one picture per fixture, and so per test; without a running server there
// is nothing to photograph.
void GuiTest::ShootFailure()
{
    if (m_shot || !m_x || !m_x->IsRunning())
        return;
    m_shot = true;
    // The name is empty when SetUp found no current test; a picture of the same name from an
    // earlier run is overwritten.
    const QString name = m_name.isEmpty() ? QStringLiteral("unknown") : m_name;
    const QString folder = testsupport::buildDir() + QStringLiteral("/gui-failures");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    const QString error = Screenshot(path);
    if (error.isEmpty())
        std::cout << "The display at the first failure: " << path.toStdString() << std::endl;
    else
        std::cout << "No picture of the display at the first failure: " << error.toStdString() << std::endl;
}

// Returns an empty string on success and the reason otherwise; the shot program runs through the
// server so it sees that display, and a file of zero bytes counts as a failure too.
QString GuiTest::Screenshot(const QString& path)
{
    if (!m_x || !m_x->IsRunning())
        return QStringLiteral("no X server");
    QString output;
    if (!m_x->Run(QString::fromUtf8(XSHOT_PROGRAM), {path}, &output, 10000))
        return QStringLiteral("xshot failed: ") + output.trimmed();
    return QFileInfo(path).size() > 0 ? QString() : QStringLiteral("xshot wrote nothing");
}

QString GuiTest::DemoRecording(QString* error)
{
    // One recording per build folder, shared by every test: written beside
    // it and renamed into place, so parallel tests never read half a file.
    const QString path = testsupport::buildDir() + QStringLiteral("/gui-demo.wav");
    const QFileInfo program(QString::fromUtf8(PSKDEMO_PROGRAM));
    const QFileInfo recording(path);
    // The recording is reused while it is non-empty and no older than the pskdemo program, so
    // rebuilding the program makes it again.
    if (recording.exists() && recording.size() > 0 && recording.lastModified() >= program.lastModified())
        return path;
    // The process id in the partial name keeps two test processes writing at once from touching
    // each other's file.
    const QString partial = path + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
    QProcess maker;
    maker.setProcessChannelMode(QProcess::MergedChannels);
    maker.start(program.filePath(), {partial});
    // A timeout and a non-zero exit both fail; the merged output becomes the error text and the
    // partial file is deleted.
    if (!maker.waitForFinished(StartMs()) || maker.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("pskdemo failed: ") + QString::fromLocal8Bit(maker.readAll());
        QFile::remove(partial);
        return {};
    }
    // QFile::rename does not replace an existing file, so the old recording is removed first.
    QFile::remove(path);
    // If the rename loses to another process that has just put its own recording in place, that
    // file is used; only when no file is there does this fail.
    if (!QFile::rename(partial, path) && !QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("cannot put the recording at ") + path;
        return {};
    }
    // Clears the partial file left behind when the rename lost to another process.
    QFile::remove(partial);
    return path;
}

// The first call creates the process and stores the transmit-pane value; a test that wants the
// program without that value calls NewBrevio first, after which this only returns the existing
// process.
ProgramProcess& GuiTest::Brevio()
{
    if (!m_brevio) {
        NewBrevio();
        m_brevio->SetStoredValue(kTxPaneShown, 1);
    }
    return *m_brevio;
}

// Creates the process object without launching it or storing anything; later calls return the same
// object.
ProgramProcess& GuiTest::NewBrevio()
{
    if (!m_brevio)
        m_brevio = std::make_unique<ProgramProcess>(QString::fromUtf8(BREVIO_PROBED_PROGRAM),
                                                    QStringLiteral("PSK31 Brevio"), QStringLiteral("BREVIO_DATA_DIR"));
    return *m_brevio;
}

// Launches with autostart and then waits until the main window is active and holds the X keyboard
// focus, reporting the probe's "main" answer if not.
bool GuiTest::StartBrevio(const QStringList& arguments, const QString& recording)
{
    if (!LaunchBrevio(arguments, recording))
        return false;
    if (!WaitUntilActive(m_brevioProbe, StartMs()) || !Brevio().IsRunning()) {
        ADD_FAILURE() << "PSK31 Brevio's main window did not come up active: " << m_brevioProbe.Ask(QStringLiteral("main")).toStdString()
                      << "\n" << Brevio().Diagnostics().toStdString();
        return false;
    }
    return true;
}

bool GuiTest::LaunchBrevio(const QStringList& arguments, const QString& recording)
{
    return LaunchBrevio(arguments, recording, true);
}

// Autostart off, so the program stops at its start-up dialog; WaitForWindow returns 0 when no
// window of that title shows.
bool GuiTest::LaunchBrevioAtItsStartUpDialog()
{
    if (!LaunchBrevio({}, {}, false))
        return false;
    if (Input().WaitForWindow(Brevio().Pid(), QStringLiteral("^PSK31 Brevio v")) == 0) {
        ADD_FAILURE() << "PSK31 Brevio's start-up dialog did not come up: " << Input().ErrorText().toStdString()
                      << "\n" << Brevio().Diagnostics().toStdString();
        return false;
    }
    return true;
}

// An empty recording means the shared demo recording; a failure to make it fails the launch before
// any process starts.
bool GuiTest::LaunchBrevio(const QStringList& arguments, const QString& recording, bool bAutostart)
{
    QString error;
    const QString sound = recording.isEmpty() ? DemoRecording(&error) : recording;
    if (sound.isEmpty()) {
        ADD_FAILURE() << error.toStdString();
        return false;
    }
    ProgramProcess& brevio = Brevio();
    QMap<QString, QString> environment{
        {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
        {QStringLiteral("DISPLAY"), m_x->Display()},
        {QStringLiteral("BREVIO_AUTOSTART"), bAutostart ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("PSKMODEM117_SOUNDCARD_FILE"), sound},
        {QStringLiteral("BREVIO_PROBE"), m_brevioProbe.Name()},
        // Without the start's splash time, which the tests spend at every start.
        {QStringLiteral("BREVIO_PROBE_QUICK_START"), QStringLiteral("1")},
        {QStringLiteral("PROBE_SHOW_BOXES"), QStringLiteral("1")},
        {QStringLiteral("PROBE_BOX_LOG"), BoxLog(m_brevioProbe)}};
    // ProgramEnvironment goes in last, so its entries replace any of the same name above.
    environment.insert(ProgramEnvironment());
    // "-nologo" always comes first, before the test's own arguments.
    if (!brevio.Start(environment, QStringList{QStringLiteral("-nologo")} + arguments)) {
        ADD_FAILURE() << "PSK31 Brevio did not start: " << brevio.Diagnostics().toStdString();
        return false;
    }
    return true;
}

// Matches a channel title that is exactly the number or starts "Ch <n>:", e.g. n=2 matches "2" and
// "Ch 2: x" but not "12" or "Ch 21: x"; the first CFrameRx window that matches is returned.
std::optional<GuiTest::Window> GuiTest::BrevioChannel(int n)
{
    const QRegularExpression title(QStringLiteral("^(%1|Ch %1:.*)$").arg(n));
    for (const Window& w : ParseGeometry(m_brevioProbe.Ask(QStringLiteral("geometry"))))
        if (w.className == QLatin1String("CFrameRx") && title.match(w.title).hasMatch())
            return w;
    return std::nullopt;
}

// Made on first use with the options RadioOptions fills, and kept for the rest of the test.
testsupport::Simulator& GuiTest::Radio()
{
    if (!m_radio) {
        testsupport::Simulator::Options options;
        RadioOptions(options);
        m_radio = std::make_unique<testsupport::Simulator>(options);
    }
    return *m_radio;
}

// Only builds the Corvane process on the simulated radio's port; waiting for it to serve and show
// is left to the callers.
bool GuiTest::LaunchCorvane(const QMap<QString, QVariant>& stored)
{
    testsupport::Simulator& radio = Radio();
    if (!radio.isRunning()) {
        ADD_FAILURE() << "the simulated radio did not start: " << radio.errorText().toStdString();
        return false;
    }
    QMap<QString, QString> environment{{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                                       {QStringLiteral("DISPLAY"), m_x->Display()},
                                       {QStringLiteral("CORVANE_PROBE"), m_corvaneProbe.Name()},
                                       {QStringLiteral("PROBE_SHOW_BOXES"), QStringLiteral("1")},
                                       {QStringLiteral("PROBE_BOX_LOG"), BoxLog(m_corvaneProbe)}};
    environment.insert(ProgramEnvironment());
    m_corvane = std::make_unique<CorvaneProcess>(QString::fromUtf8(CORVANE_PROBED_PROGRAM), radio.portPath(),
                                                 environment, stored);
    return true;
}

// Corvane is launched first; Brevio then gets the default arguments and the demo recording.
bool GuiTest::StartCorvaneAndBrevio(const QMap<QString, QVariant>& stored)
{
    if (!LaunchCorvane(stored) || !LaunchBrevio())
        return false;
    if (!m_corvane->WaitUntilServing(StartMs())) {
        ADD_FAILURE() << "FT-817 Corvane does not serve the radio: " << m_corvane->Diagnostics().toStdString();
        return false;
    }
    // Whichever main window came up last took the keyboard: once both
    // show, Brevio's is brought to the front, where StartBrevio leaves it.
    const qulonglong corvane = Input().WaitForWindow(m_corvane->Pid(), QStringLiteral("^FT-817 Corvane"), StartMs());
    const qulonglong brevio = Input().WaitForWindow(Brevio().Pid(), QStringLiteral("^PSK31 Brevio"), StartMs());
    // A zero handle means that window never showed; activating Brevio's window last gives it the
    // keyboard the tests expect.
    if (corvane == 0 || brevio == 0 || !Input().Activate(brevio)) {
        ADD_FAILURE() << "both main windows did not show: " << Input().ErrorText().toStdString() << "\n"
                      << m_corvane->Diagnostics().toStdString() << "\n" << Brevio().Diagnostics().toStdString();
        return false;
    }
    if (!WaitUntilActive(m_brevioProbe, StartMs()) || !Brevio().IsRunning()) {
        ADD_FAILURE() << "PSK31 Brevio's main window did not come up active: "
                      << m_brevioProbe.Ask(QStringLiteral("main")).toStdString() << "\n"
                      << Brevio().Diagnostics().toStdString();
        return false;
    }
    return true;
}

// Serving the radio gets the start-up time, while the window then gets the shorter general wait.
bool GuiTest::StartCorvane(const QMap<QString, QVariant>& stored)
{
    if (!LaunchCorvane(stored))
        return false;
    if (!m_corvane->WaitUntilServing(StartMs())) {
        ADD_FAILURE() << "FT-817 Corvane does not serve the radio: " << m_corvane->Diagnostics().toStdString();
        return false;
    }
    if (!WaitUntilActive(m_corvaneProbe, WaitMs())) {
        ADD_FAILURE() << "FT-817 Corvane's main window did not come up active: "
                      << m_corvaneProbe.Ask(QStringLiteral("main")).toStdString() << "\n"
                      << m_corvane->Diagnostics().toStdString();
        return false;
    }
    return true;
}

// A null Corvane fails here as well, since there is nothing to restart.
bool GuiTest::RestartCorvane()
{
    // On the screen of now, which MoveToScreen may have changed.
    if (!m_corvane || !m_corvane->Restart({{QStringLiteral("DISPLAY"), m_x->Display()}})) {
        ADD_FAILURE() << "FT-817 Corvane did not start again";
        return false;
    }
    if (!m_corvane->WaitUntilServing(StartMs())) {
        ADD_FAILURE() << "FT-817 Corvane does not serve the radio: " << m_corvane->Diagnostics().toStdString();
        return false;
    }
    if (!WaitUntilActive(m_corvaneProbe, WaitMs())) {
        ADD_FAILURE() << "FT-817 Corvane's main window did not come up active: "
                      << m_corvane->Diagnostics().toStdString();
        return false;
    }
    return true;
}

// The second Corvane takes the slot and probe otherwise used by Brevio, so Brevio must not have
// been made; its boxes go into brevio.log and are reported under Brevio's name at TearDown.
bool GuiTest::StartSecondCorvane()
{
    if (!m_corvane || m_brevio) {
        ADD_FAILURE() << "a second FT-817 Corvane needs the first, and PSK31 Brevio's probe free";
        return false;
    }
    m_secondRadio = std::make_unique<testsupport::Simulator>(testsupport::Simulator::Options{});
    if (!m_secondRadio->isRunning()) {
        ADD_FAILURE() << "the second simulated radio did not start: " << m_secondRadio->errorText().toStdString();
        return false;
    }
    // It shares the first Corvane's data folder, and "-MultiOK" is passed so it runs beside the
    // first one.
    m_brevio = std::make_unique<CorvaneProcess>(
        QString::fromUtf8(CORVANE_PROBED_PROGRAM), m_secondRadio->portPath(),
        QMap<QString, QString>{{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                               {QStringLiteral("DISPLAY"), m_x->Display()},
                               {QStringLiteral("CORVANE_PROBE"), m_brevioProbe.Name()},
                               {QStringLiteral("PROBE_SHOW_BOXES"), QStringLiteral("1")},
                               {QStringLiteral("PROBE_BOX_LOG"), BoxLog(m_brevioProbe)},
                               {QStringLiteral("CORVANE_DATA_DIR"), m_corvane->Folder() + QStringLiteral("/data")}},
        QMap<QString, QVariant>{}, QStringList{QStringLiteral("-MultiOK")});
    // WaitUntilActive reads m_brevio for this probe, so the focus check compares against the
    // second Corvane's pid.
    if (!WaitUntilActive(m_brevioProbe, StartMs())) {
        ADD_FAILURE() << "the second FT-817 Corvane's main window did not come up active: "
                      << m_brevio->Diagnostics().toStdString();
        return false;
    }
    return true;
}

// Polls the condition until it holds or ms runs out; the result is false on timeout.
bool GuiTest::WaitFor(const std::function<bool()>& condition, int ms)
{
    return testsupport::Poll(condition, ms);
}

// The third '|'-separated field of the "focus" answer, e.g. "a|b|Tags Manager|10,20,30,40" gives
// "Tags Manager"; a shorter answer gives an empty string.
QString GuiTest::ActiveTitle(ProbeClient& probe)
{
    return probe.Ask(QStringLiteral("focus")).section(QLatin1Char('|'), 2, 2);
}

bool GuiTest::WaitForActive(ProbeClient& probe, const QString& title)
{
    if (WaitFor([&] { return ActiveTitle(probe) == title; }))
        return true;
    ADD_FAILURE() << title.toStdString() << " is not active: " << probe.Ask(QStringLiteral("focus")).toStdString();
    return false;
}

// why must not be null: it is written on every failure. Succeeds only when Corvane's X window is
// raised, its probe reports it active, and Brevio's probe reports it inactive.
bool GuiTest::ActivateCorvane(QString* why)
{
    const qulonglong corvane = Input().WaitForWindow(Corvane().Pid(), QStringLiteral("^FT-817 Corvane"));
    if (corvane == 0 || !Input().Activate(corvane)) {
        *why = Input().ErrorText();
        return false;
    }
    if (!WaitUntilActive(CorvaneProbe())) {
        *why = QStringLiteral("FT-817 Corvane not active: ") + CorvaneProbe().Ask(QStringLiteral("main"));
        return false;
    }
    if (!WaitFor([&] { return BrevioProbe().Ask(QStringLiteral("main")).endsWith(QLatin1String("|active=0")); })) {
        *why = QStringLiteral("PSK31 Brevio still active: ") + BrevioProbe().Ask(QStringLiteral("main"));
        return false;
    }
    return true;
}

// The process is picked by which probe is asked; when it has not been made, only the probe's own
// answer counts and the X focus is not checked.
bool GuiTest::WaitUntilActive(ProbeClient& probe, int ms)
{
    const ProgramProcess* program = &probe == &m_corvaneProbe ? static_cast<ProgramProcess*>(m_corvane.get())
                                                              : m_brevio.get();
    return WaitFor([&] {
        // Each question waits at most 2000 for its answer, inside the overall limit ms.
        const QString main = probe.Ask(QStringLiteral("main"), 2000);
        if (!main.endsWith(QLatin1String("|active=1")) || main.contains(QLatin1String("|hidden|")))
            return false;
        // And the X server sends the keys there: a key pressed before goes
        // nowhere.
        return !program || m_input->FocusPid() == program->Pid();
    }, ms);
}

// Returns a null point when the target never gets a valid rectangle within the default wait;
// ClickOn reads a null point as "nothing found".
QPoint GuiTest::CentreOf(ProbeClient& probe, const QString& target)
{
    // What the operator goes for may still be on its way to the screen.
    QRect r;
    WaitFor([&] {
        r = ParseRect(probe.Ask(QStringLiteral("locate ") + target));
        return r.isValid();
    });
    return r.isValid() ? r.center() : QPoint();
}

// The focus answer's fourth field is the focused widget's "x,y,w,h"; the target counts as focused
// only when that rectangle equals the target's exactly.
bool GuiTest::HasFocus(ProbeClient& probe, const QString& target)
{
    const QRect widget = ParseRect(probe.Ask(QStringLiteral("locate ") + target));
    const QStringList focus = probe.Ask(QStringLiteral("focus")).split(QLatin1Char('|'));
    if (!widget.isValid() || focus.size() < 4)
        return false;
    const QStringList r = focus[3].split(QLatin1Char(','));
    return r.size() == 4 && QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()) == widget;
}

// No click when the target already has the keyboard, so a focused text field is not disturbed.
bool GuiTest::FocusOn(ProbeClient& probe, const QString& target)
{
    if (HasFocus(probe, target))
        return true;
    if (!ClickOn(probe, target))
        return false;
    if (!WaitFor([&] { return HasFocus(probe, target); })) {
        ADD_FAILURE() << "a click on " << target.toStdString() << " did not give it the keyboard; the focus is on "
                      << probe.Ask(QStringLiteral("focus")).toStdString();
        return false;
    }
    return true;
}

// button and count go unchanged to XInput, which decides how they are pressed.
bool GuiTest::ClickOn(ProbeClient& probe, const QString& target, int button, int count)
{
    const QPoint at = CentreOf(probe, target);
    if (at.isNull()) {
        ADD_FAILURE() << "nothing on the screen matches " << target.toStdString();
        return false;
    }
    if (!m_input->Click(at, button, count)) {
        ADD_FAILURE() << m_input->ErrorText().toStdString();
        return false;
    }
    return true;
}

// The pointer moves in eight steps rather than jumping; QPoint division rounds, so for by=(100,0)
// step 3 moves to from+(38,0), and step 8 ends exactly at from+by.
bool GuiTest::Drag(const QPoint& from, const QPoint& by)
{
    if (!m_input->Press(from))
        return false;
    for (int step = 1; step <= 8; ++step)
        if (!m_input->MoveMouse(from + by * step / 8))
            return false;
    return m_input->Release();
}

// Grabs the window 80 px right of and 10 px below its top-left corner.
bool GuiTest::MoveBy(const QRect& window, const QPoint& by)
{
    return Drag(window.topLeft() + QPoint(80, 10), by);
}

bool GuiTest::SizeBy(const QRect& window, const QPoint& by)
{
    // QRect::bottomRight is one pixel inside the edge; 2 more pixels keeps the grab on the window.
    return Drag(window.bottomRight() - QPoint(2, 2), by);
}

// Any probe other than Corvane's maps to brevio.log, which is why the second Corvane's boxes land
// there.
QString GuiTest::BoxLog(const ProbeClient& probe) const
{
    return m_boxLogs->filePath(&probe == &m_corvaneProbe ? QStringLiteral("corvane.log") : QStringLiteral("brevio.log"));
}

// Rereads the whole log each call; a missing log gives an empty list. Lines are tab-separated:
// "shown" with an id and three fields, the last two percent-encoded; "answered" with the id and
// the encoded answer; "amended" with the old text, new text and caption. A repeated id points the
// index at the newest box, and an answer for an id never shown is ignored.
QList<GuiTest::Box> GuiTest::Boxes(ProbeClient& probe)
{
    QList<Box> boxes;
    QMap<QString, qsizetype> index;
    QFile log(BoxLog(probe));
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return boxes;
    const auto decoded = [](const QString& field) { return QUrl::fromPercentEncoding(field.toLatin1()); };
    for (const QByteArray& line : log.readAll().split('\n')) {
        const QStringList f = QString::fromUtf8(line).split(QLatin1Char('\t'));
        if (f.size() == 5 && f[0] == QLatin1String("shown")) {
            index.insert(f[1], boxes.size());
            boxes.append({f[1], f[2], decoded(f[3]), decoded(f[4]), {}, false});
        } else if (f.size() == 3 && f[0] == QLatin1String("answered") && index.contains(f[1])) {
            Box& box = boxes[index.value(f[1])];
            box.answer = decoded(f[2]);
            box.answered = true;
        } else if (f.size() == 4 && f[0] == QLatin1String("amended")) {
            // The box still up now says the new text, under its new caption.
            for (qsizetype i = boxes.size() - 1; i >= 0; --i)
                if (!boxes[i].answered && boxes[i].text == decoded(f[1])) {
                    boxes[i].text = decoded(f[2]);
                    if (!f[3].isEmpty())
                        boxes[i].caption = decoded(f[3]);
                    break;
                }
        }
    }
    return boxes;
}

// The caption must be equal, the text only contain textPart; an empty textPart matches any text.
bool GuiTest::Matches(const Box& box, const QString& caption, const QString& textPart)
{
    return box.caption == caption && box.text.contains(textPart);
}

// An expectation made without a probe covers boxes of either program.
bool GuiTest::Expected(const ProbeClient& probe, const Box& box) const
{
    for (const ExpectedBox& e : m_expectedBoxes)
        if ((!e.probe || e.probe == &probe) && Matches(box, e.caption, e.textPart))
            return true;
    return false;
}

void GuiTest::ExpectBox(ProbeClient& probe, const QString& caption, const QString& textPart)
{
    m_expectedBoxes.append({&probe, caption, textPart});
}

void GuiTest::ExpectBox(const QString& caption, const QString& textPart)
{
    m_expectedBoxes.append({nullptr, caption, textPart});
}

// The box is declared expected before waiting, so a box that fails here is not reported again at
// TearDown. Returns the box as answered, with the answer the log recorded.
std::optional<GuiTest::Box> GuiTest::AnswerBox(ProbeClient& probe, const QString& caption, const QString& textPart,
                                               const QString& keys)
{
    ExpectBox(probe, caption, textPart);
    const auto open = [&]() -> std::optional<Box> {
        for (const Box& box : Boxes(probe))
            if (!box.answered && Matches(box, caption, textPart))
                return box;
        return std::nullopt;
    };
    std::optional<Box> box;
    // Shown and with the keyboard: the program's active window is a modal
    // one of that caption, and the focus is in the box itself (a dialog of
    // the same caption under it would take the key, which the box then
    // never gets).
    const auto keysInBox = [&] {
        const QStringList focus = probe.Ask(QStringLiteral("focus")).split(QLatin1Char('|'));
        if (focus.size() < 4 || focus[2] != caption)
            return false;
        const QStringList r = focus[3].split(QLatin1Char(','));
        const QRect shown = ParseRect(probe.Ask(QStringLiteral("locate QMessageBox")));
        return r.size() == 4 && shown.contains(QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()));
    };
    // Ready means an unanswered matching box, some modal window, and the keyboard in the right
    // place: inside the QMessageBox for "message" boxes, otherwise on a window titled with the
    // caption.
    const bool ready = WaitFor([&] {
        box = open();
        if (!box || probe.Ask(QStringLiteral("modal")) == QLatin1String("none"))
            return false;
        if (box->kind == QLatin1String("message"))
            return keysInBox();
        return ActiveTitle(probe) == caption;
    });
    if (!ready) {
        QStringList shown;
        for (const Box& b : Boxes(probe))
            shown << b.caption + QStringLiteral(": ") + b.text + (b.answered ? QStringLiteral(" (") + b.answer + QLatin1Char(')') : QStringLiteral(" (shown)"));
        ADD_FAILURE() << "no box \"" << caption.toStdString() << "\" saying \"" << textPart.toStdString()
                      << "\" waits for an answer" << (box ? " with the keyboard: " + probe.Ask(QStringLiteral("focus")).toStdString() : std::string())
                      << "; the boxes: " << shown.join(QStringLiteral(" || ")).toStdString();
        return std::nullopt;
    }
    if (!m_input->Key(keys)) {
        ADD_FAILURE() << m_input->ErrorText().toStdString();
        return std::nullopt;
    }
    const QString id = box->id;
    // The same box is found again by id after the keys, since several boxes may share caption and
    // text.
    const bool answered = WaitFor([&] {
        for (const Box& b : Boxes(probe))
            if (b.id == id && b.answered) {
                box = b;
                return true;
            }
        return false;
    });
    if (!answered) {
        ADD_FAILURE() << "the box \"" << caption.toStdString() << ": " << box->text.toStdString() << "\" stays after "
                      << keys.toStdString();
        return std::nullopt;
    }
    return box;
}

// Each unexpected box is reported once per fixture: its id goes into m_toldBoxes, so calling this
// during a test and again at TearDown does not repeat it.
void GuiTest::ExpectNoUnexpectedBoxes()
{
    for (ProbeClient* probe : {&m_brevioProbe, &m_corvaneProbe}) {
        const char* program = probe == &m_corvaneProbe ? "FT-817 Corvane" : "PSK31 Brevio";
        for (const Box& box : Boxes(*probe)) {
            if (Expected(*probe, box) || m_toldBoxes.contains(box.id))
                continue;
            m_toldBoxes << box.id;
            ADD_FAILURE() << program << " showed a box the test did not expect (" << box.kind.toStdString() << "): \""
                          << box.caption.toStdString() << "\" saying \"" << box.text.toStdString() << "\", "
                          << (box.answered ? "answered " + box.answer.toStdString() : std::string("still shown"))
                          << " (declare it with ExpectBox or AnswerBox where the test expects it)";
        }
    }
}

// F7 is pressed only when the browser is hidden, since a second press hides it again.
bool GuiTest::OpenSuperBrowser(bool txPanel)
{
    ProbeClient& probe = m_brevioProbe;
    // F7 hides it again once it shows.
    const bool shown = ParseRect(probe.Ask(QStringLiteral("locate CSuperView"))).isValid();
    if (!shown && !m_input->Key(QStringLiteral("F7"))) {
        ADD_FAILURE() << m_input->ErrorText().toStdString();
        return false;
    }
    if (!WaitFor([&] { return ParseRect(probe.Ask(QStringLiteral("locate CSuperView"))).isValid(); })) {
        ADD_FAILURE() << "F7 did not show the Super Browser: " << probe.Ask(QStringLiteral("geometry")).toStdString();
        return false;
    }
    if (!txPanel)
        return true;
    const QString panel = QStringLiteral("CSuperView>CTxTextWindow");
    if (ParseRect(probe.Ask(QStringLiteral("locate ") + panel)).isValid())
        return true;
    // The "Show / hide the TX window" button.
    if (!ClickOn(probe, QStringLiteral("CSuperView>#1182")))
        return false;
    if (!WaitFor([&] { return ParseRect(probe.Ask(QStringLiteral("locate ") + panel)).isValid(); })) {
        ADD_FAILURE() << "the Super Browser's transmit panel did not show: " << probe.Ask(QStringLiteral("geometry")).toStdString();
        return false;
    }
    // The browser lays itself out anew a moment after the panel shows.
    SteadyAnswer(probe, QStringLiteral("locate ") + panel);
    SteadyAnswer(probe, QStringLiteral("browser-point 1500"));
    return true;
}

// Steady means five answers in a row equal to the one before, six equal reads; if that never
// happens within the wait, the last answer is returned anyway.
QString GuiTest::SteadyAnswer(ProbeClient& probe, const QString& question)
{
    QString answer;
    int same = 0;
    WaitFor([&] {
        const QString now = probe.Ask(question);
        same = now == answer ? same + 1 : 0;
        answer = now;
        return same >= 5;
    });
    return answer;
}

// The probe answers "x y" in screen pixels; any other shape fails without a click.
bool GuiTest::TuneSuperBrowser(int hz)
{
    // Where the waterfall shows it once the browser's layout has settled:
    // a panel just shown shrinks the waterfall a moment later, and a point
    // asked before then lies elsewhere on it.
    const QStringList at = SteadyAnswer(m_brevioProbe, QStringLiteral("browser-point %1").arg(hz)).split(QLatin1Char(' '));
    if (at.size() != 2) {
        ADD_FAILURE() << "no point for " << hz << " Hz on the Super Browser: " << at.join(QLatin1Char(' ')).toStdString();
        return false;
    }
    if (!m_input->Click(QPoint(at[0].toInt(), at[1].toInt()))) {
        ADD_FAILURE() << m_input->ErrorText().toStdString();
        return false;
    }
    return true;
}

// Each step reports its own failure and && stops the chain at the first one.
bool GuiTest::OpenNewTagEditor()
{
    ProbeClient& probe = m_brevioProbe;
    return ChooseMenu(probe, QStringLiteral("Tags > Manager")) && WaitForActive(probe, QStringLiteral("Tags Manager")) &&
           ClickOn(probe, QStringLiteral("action:New")) && WaitForActive(probe, QStringLiteral("Tag Editor"));
}

// ctrl+b goes to whatever holds the keyboard, so Corvane must be active first. "action:New" is
// clicked twice: once in the manager, then again in the editor.
bool GuiTest::OpenNewBandDialog()
{
    ProbeClient& probe = m_corvaneProbe;
    if (!m_input->Key(QStringLiteral("ctrl+b"))) {
        ADD_FAILURE() << m_input->ErrorText().toStdString();
        return false;
    }
    return WaitForActive(probe, QStringLiteral("Custom Bands Manager")) && ClickOn(probe, QStringLiteral("action:New")) &&
           WaitForActive(probe, QStringLiteral("Custom Bands Editor")) && ClickOn(probe, QStringLiteral("action:New")) &&
           WaitForActive(probe, QStringLiteral("Define Band"));
}

// Counts QMenu windows not in the hidden state; the bool adds as 0 or 1.
int GuiTest::OpenMenus(ProbeClient& probe)
{
    int open = 0;
    for (const Window& w : ParseGeometry(probe.Ask(QStringLiteral("geometry"))))
        open += w.className == QLatin1String("QMenu") && w.state != QLatin1String("hidden");
    return open;
}

// For each item except the last the click must open one more menu, e.g. "Tags > Manager" clicks
// Tags, waits for a new menu, then clicks Manager.
bool GuiTest::ChooseMenu(ProbeClient& probe, const QString& path)
{
    const QStringList items = path.split(QStringLiteral(" > "));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const int before = OpenMenus(probe);
        if (!ClickOn(probe, QStringLiteral("action:") + items[i]))
            return false;
        if (i + 1 < items.size() && !WaitFor([&] { return OpenMenus(probe) > before; })) {
            ADD_FAILURE() << items[i].toStdString() << " opened no menu: " << probe.Ask(QStringLiteral("geometry")).toStdString();
            return false;
        }
    }
    return true;
}

// keys must open a menu, shown by the count of open menus rising, before the item is clicked.
bool GuiTest::ChooseFromMenu(ProbeClient& probe, const QString& keys, const QString& item)
{
    const int before = OpenMenus(probe);
    if (!m_input->Key(keys)) {
        ADD_FAILURE() << m_input->ErrorText().toStdString();
        return false;
    }
    if (!WaitFor([&] { return OpenMenus(probe) > before; })) {
        ADD_FAILURE() << keys.toStdString() << " opened no menu: " << probe.Ask(QStringLiteral("geometry")).toStdString();
        return false;
    }
    return ClickOn(probe, QStringLiteral("action:") + item);
}

// The first non-hidden window of the class decides the answer, even if another of the class holds
// the keyboard.
bool GuiTest::WaitUntilWindowActive(ProbeClient& probe, const QString& className)
{
    const bool active = WaitFor([&] {
        for (const Window& w : ParseGeometry(probe.Ask(QStringLiteral("geometry"))))
            if (w.className == className && w.state != QLatin1String("hidden"))
                return ActiveTitle(probe) == w.title;
        return false;
    });
    if (!active)
        ADD_FAILURE() << className.toStdString() << " does not show with the keyboard; the keyboard is in "
                      << probe.Ask(QStringLiteral("focus")).toStdString();
    return active;
}

// A row marked with knownDefect must fail: its failure is only printed, and a pass fails the test
// so the mark gets taken off. Unmarked rows must pass.
void GuiTest::ExpectRow(const std::string& row, bool passed, const QString& detail, const char* knownDefect)
{
    if (knownDefect && !passed)
        std::cout << "[known defect] " << row << ": " << detail.toStdString() << std::endl;
    if (knownDefect)
        EXPECT_FALSE(passed) << row << " passes now, though marked with the known defect \"" << knownDefect
                             << "\": the defect is mended, take the mark off";
    else
        EXPECT_TRUE(passed) << row << ": " << detail.toStdString();
}

// The first window in the probe's order whose class matches and whose title starts with
// titleStart; an empty titleStart matches any title.
std::optional<GuiTest::Window> GuiTest::FindWindow(ProbeClient& probe, const QString& className,
                                                   const QString& titleStart)
{
    for (const Window& w : ParseGeometry(probe.Ask(QStringLiteral("geometry"))))
        if (w.className == className && w.title.startsWith(titleStart))
            return w;
    return std::nullopt;
}

// Entries are ';'-separated and fields '|'-separated: two text fields, a rectangle "x,y,w,h", then
// the state; extra fields are ignored and an entry with too few fields or a bad rectangle is
// skipped. Non-numbers in the rectangle read as 0.
QList<GuiTest::Window> GuiTest::ParseGeometry(const QString& answer)
{
    QList<Window> windows;
    for (const QString& entry : answer.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList f = entry.split(QLatin1Char('|'));
        if (f.size() < 4)
            continue;
        const QStringList r = f[2].split(QLatin1Char(','));
        if (r.size() != 4)
            continue;
        windows.append({f[0], f[1], QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()), f[3]});
    }
    return windows;
}

// Expects "x y w h"; any other answer, such as a not-found message, gives a null QRect, whose
// isValid is false, as it is for a zero size.
QRect GuiTest::ParseRect(const QString& answer)
{
    const QStringList f = answer.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (f.size() != 4)
        return {};
    return QRect(f[0].toInt(), f[1].toInt(), f[2].toInt(), f[3].toInt());
}

// "\n", "\t" and "\r" become their control characters and a backslash before anything else leaves
// just that character, so "a\\\\b" gives "a\\b"; a backslash at the very end is kept as is.
QString GuiTest::Unescape(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\') || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar c = text[++i];
        out += c == QLatin1Char('n') ? QChar(u'\n') : c == QLatin1Char('t') ? QChar(u'\t')
             : c == QLatin1Char('r') ? QChar(u'\r') : c;
    }
    return out;
}
