#include "brevio/core/PSK31App.h"

#include "platform/Program.h"
#include "platform/Prompter.h"
#include "platform/SettingsStore.h"
#include "platform/Sleeper.h"
#include "brevio/core/Components.h"
#include "brevio/core/CustomiseDialog.h"
#include "brevio/core/DspCalls.h"
#include "brevio/core/FormRx.h"
#include "brevio/core/LogView.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/SplashWindow.h"
#include "shared/ShellOpen.h"
#include "shared/ui/KeyFilters.h"
#include "shared/Registry.h"
#include "shared/ui/MdiCaption.h"
#include "shared/ui/FocusMark.h"
#include "shared/ui/MdiAreaFitter.h"
#include "shared/TextToSpeech.h"

#include <QApplication>
#include <QColor>
#include <QDockWidget>
#include <QFont>
#include <QGuiApplication>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

namespace {

// The boxes that loading the operator's files shows (a file that cannot be
// read) come before any window of the program: closed, they would leave the
// keyboard to whatever program was in front until the start-up dialog shows.
// They are held and shown over the start-up dialog as it opens, which takes
// the keyboard back as each closes.
class CHeldBoxes : public platform::Prompter {
public:
    CHeldBoxes() : m_next(platform::Prompter::instance()) { platform::Prompter::setInstance(this); }
    // Start-up ended before its dialog showed: what was held still shows.
    ~CHeldBoxes() override
    {
        Release();
        ShowOver(nullptr);
    }
    CHeldBoxes(const CHeldBoxes&) = delete;
    CHeldBoxes& operator=(const CHeldBoxes&) = delete;

    // From here on boxes show at once again.
    void Release()
    {
        if (&platform::Prompter::instance() == this)
            platform::Prompter::setInstance(&m_next);
    }
    // The boxes held, each over the window given, in the order they came.
    void ShowOver(QWidget* pParent)
    {
        const QList<Box> boxes = std::exchange(m_boxes, {});
        for (const Box& box : boxes)
            m_next.messageBox(pParent, box.text, box.caption, box.style);
    }

    int messageBox(QWidget* parent, const QString& text, const QString& caption, int style) override
    {
        // Only a box that tells something and asks nothing can wait.
        if (parent || (style & 0xF) != platform::MB_OK)
            return m_next.messageBox(parent, text, caption, style);
        m_boxes.append({text, caption, style});
        return platform::IDOK;
    }
    void showMessageBox(QWidget* parent, const QString& text, const QString& caption, int style,
                        std::function<void(int answer)> answered) override
    {
        if (parent || (style & 0xF) != platform::MB_OK) {
            m_next.showMessageBox(parent, text, caption, style, std::move(answered));
            return;
        }
        m_boxes.append({text, caption, style});
        if (answered)
            answered(platform::IDOK);
    }
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                         QString* selectedFilter) override
    {
        return m_next.openFileName(parent, caption, folder, filter, selectedFilter);
    }
    QStringList openFileNames(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                              QString* selectedFilter) override
    {
        return m_next.openFileNames(parent, caption, folder, filter, selectedFilter);
    }
    QString saveFileName(QWidget* parent, const QString& caption, const QString& path, const QString& filter,
                         QString* selectedFilter) override
    {
        return m_next.saveFileName(parent, caption, path, filter, selectedFilter);
    }
    QString existingFolder(QWidget* parent, const QString& caption, const QString& folder) override
    {
        return m_next.existingFolder(parent, caption, folder);
    }
    std::optional<QColor> colour(QWidget* parent, const QColor& initial, const QString& caption) override
    {
        return m_next.colour(parent, initial, caption);
    }
    std::optional<QFont> font(QWidget* parent, const QFont& initial, const QString& caption) override
    {
        return m_next.font(parent, initial, caption);
    }
    void amendMessageBox(QWidget* parent, const QString& text, const QString& newText, int style,
                         const QString& caption) override
    {
        AmendHeld(parent, text, newText, style, caption);
        m_next.amendMessageBox(parent, text, newText, style, caption);
    }
    // A box held asks nothing and was answered already: its buttons stay.
    void amendMessageBoxButtons(QWidget* parent, const QString& text, const QString& newText, int style,
                                const QString& caption) override
    {
        AmendHeld(parent, text, newText, style, caption);
        m_next.amendMessageBoxButtons(parent, text, newText, style, caption);
    }

private:
    void AmendHeld(QWidget* parent, const QString& text, const QString& newText, int style, const QString& caption)
    {
        for (Box& box : m_boxes)
            if (!parent && box.text == text) {
                box.text = newText;
                box.style = (box.style & ~0xF0) | (style & 0xF0);
                if (!caption.isEmpty())
                    box.caption = caption;
            }
    }

    struct Box {
        QString text;
        QString caption;
        int style;
    };
    platform::Prompter& m_next;
    QList<Box> m_boxes;
};

} // namespace

CPSK31App& TheApp()
{
    static CPSK31App app;
    return app;
}

CPSK31App::CPSK31App() = default;

CPSK31App::~CPSK31App() = default;

CTextToSpeech& CPSK31App::Speech()
{
    if (!m_pSpeech)
        m_pSpeech = std::make_unique<CTextToSpeech>();
    if (!m_pSpeech->IsComStarted())
        m_pSpeech->Initialise(m_pMainFrame);
    return *m_pSpeech;
}

bool CPSK31App::Speak(const QString& strText, bool bSpell, bool bPhonetic,
                      std::function<void(const QString& strError)> failed)
{
    if (m_pMainFrame && m_pMainFrame->IsTransmitting())
        return false;
    Speech().Speak(strText, bSpell, bPhonetic, std::move(failed));
    return true;
}

void CPSK31App::LogPrintf(const char* pszFormat, ...)
{
    // One line is at most 4096 bytes with its terminator; longer output is cut.
    char buffer[4096];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(buffer, sizeof buffer, pszFormat, args);
    va_end(args);
    if (CPSK31BrevioView* view = TheApp().m_pLogView)
        view->AppendLine(QString::fromLocal8Bit(buffer));
}

QString CPSK31App::GetDspErrorText()
{
    return ::GetDspErrorText();
}

bool CPSK31App::ShellOpen(const QString& strTarget)
{
    return CShellOpen::Open(strTarget, m_pMainFrame) > 32;
}

bool CPSK31App::InitInstance(const QStringList& arguments)
{
    // The "Views - Visible" decision, the start-up dialog and the windows all
    // need the frame; every failure before the frame shows ends the program.
    if (!CheckSingleInstance(HasMultiOk(arguments), true))
        return false;
    // F1 is the program's own key here: it transmits.
    CKeyFilters::Install(nullptr);
    CFocusMark::Install();
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) {
        if (platform::messageBox(nullptr, QStringLiteral("Really reset this program's settings?"),
                                 platform::program().name,
                                 platform::MB_YESNO | int(platform::MB_ICONQUESTION)) == platform::IDYES)
            platform::SettingsStore::removeProgramKey();
    }
    CurrentSettings().Load();
    PreviousSettings() = CurrentSettings();
    CSplashWindow::EnableSplashScreen(!arguments.contains(QStringLiteral("-nologo")));
    CHeldBoxes held;
    if (PskComponents().loadStores)
        PskComponents().loadStores();
    held.Release();

    m_pMainFrame = new CMainFrame;
    if (!m_pMainFrame->OnCreate()) {
        delete m_pMainFrame;
        m_pMainFrame = nullptr;
        return false;
    }
    m_pMainFrame->hide();
    if (!LoadDspLibrary(m_pMainFrame, m_strDspPath.isEmpty() ? DspLibraryPath() : m_strDspPath)) {
        delete m_pMainFrame;
        m_pMainFrame = nullptr;
        return false;
    }
    m_pMainFrame->InitialiseFrame();
    // Message 1090 from other programs goes to the frame's own handler.
    SetMessageHandler([this](uint32_t message, uint32_t wParam, int32_t lParam) -> uint32_t {
        if (message == CMainFrame::WM_REMOTE_COMMAND && m_pMainFrame)
            return m_pMainFrame->OnRadioLink(wParam, lParam);
        return 0;
    });
    CSplashWindow::ShowSplashScreen(m_pMainFrame);
    platform::sleepMs(kSplashWaitMs);

    int layout = 2;
    int result = 0;
    if (m_startupRunner) {
        held.ShowOver(nullptr);
        result = m_startupRunner(m_pMainFrame, &layout);
    } else {
        CCustomiseDialog dialog(m_pMainFrame);
        dialog.SetOnOpen([&held](QWidget* pDialog) { held.ShowOver(pDialog); });
        result = dialog.exec();
        layout = dialog.GetLayout();
    }
    CSplashWindow::HideSplashScreen();
    if (result != QDialog::Accepted) {
        delete m_pMainFrame;
        m_pMainFrame = nullptr;
        return false;
    }
    m_nStartMode = layout;
    m_bNewBrowser = layout == 0;
    m_bNewClassic = layout == 1;
    m_bResume = layout == 2;

    m_pMainFrame->ApplyStartLayout(layout);
    m_pMainFrame->RestoreWindowPlacement();
    m_pMainFrame->showMaximized();
    m_pMainFrame->ShowStartBars();

    OpenWindows();
    ShowStartViews();

    fnSetClockErrorAdjustment(CurrentSettings().m_nSoundcardClockAdjust);
    m_pMainFrame->ApplyComPortPtt();
    m_pMainFrame->ToggleSoundcard();
    // The speech engine starts with its first phrase (Speech()).
    return true;
}

void CPSK31App::OpenWindows()
{
    QMdiArea* mdi = m_pMainFrame->GetMdiArea();
    if (PskComponents().createSuperView) {
        m_pSuperView = PskComponents().createSuperView(nullptr);
        if (m_pSuperView && m_pSuperView->GetWidget()) {
            if (QMdiSubWindow* frame = m_pSuperView->CreateFrame()) {
                if (!frame->widget())
                    frame->setWidget(m_pSuperView->GetWidget());
                m_pSuperFrame = mdi->addSubWindow(frame);
            } else {
                m_pSuperFrame = mdi->addSubWindow(m_pSuperView->GetWidget());
            }
            // Shown normal for the first time, the frame opens at its view's
            // full size, not at the few pixels of a frame never shown.
            const QSize design = m_pSuperView->GetWidget()->size();
            const QSize decoration = m_pSuperFrame->size() - m_pSuperFrame->contentsRect().size();
            m_pSuperFrame->resize((design + decoration).expandedTo(m_pSuperFrame->minimumSize()));
            m_pSuperFrame->hide();
            m_pSuperView->DisableAllDspChannels();
        }
    }
    for (int n = 0; n < 4; ++n) {
        auto* frame = new CFrameRx;
        auto* form = new CFormRx;
        frame->setWidget(form);
        mdi->addSubWindow(frame);
        form->OnInitialUpdate();
        form->SetChannel(n);
        // Restored from maximised, a channel comes back at its form's full
        // size, not at the few pixels a frame has before it was ever shown.
        frame->resize(QSize(640, 420).expandedTo(frame->minimumSize()));
        frame->hide();
        frame->setWindowTitle(QString::number(n + 1));
        m_pChannelFrames[n] = frame;
        m_pMainFrame->SetChannelWindow(form, n);
        fnEnableRXChannel(n, 0);
        form->SetTxState(false, true);
    }
    auto* logFrame = new CChildFrame;
    auto* view = new CPSK31BrevioView;
    logFrame->setWidget(view);
    mdi->addSubWindow(logFrame);
    logFrame->setWindowTitle(QStringLiteral("Logfile"));
    logFrame->hide();
    view->OnInitialUpdate();
    m_pLogFrame = logFrame;
}

QList<uint32_t> CPSK31App::ViewsToShow(int nStartMode, bool* pbMaximised) const
{
    QList<uint32_t> visible;
    bool maximised = false;
    if (nStartMode == 2) {
        CRegistry registry;
        maximised = registry.GetBool(QStringLiteral("Views - Maximised"), false);
        registry.GetIntArray(QStringLiteral("Views - Visible"), visible);
    }
    while (visible.size() < 5)
        visible.append(0);
    visible = visible.mid(0, 5);
    if (nStartMode == 0)
        visible[4] = 1;
    if (nStartMode == 1)
        visible[0] = 1;
    if (pbMaximised)
        *pbMaximised = maximised;
    return visible;
}

void CPSK31App::ShowStartViews()
{
    bool maximised = false;
    const QList<uint32_t> visible = ViewsToShow(m_nStartMode, &maximised);
    if (m_nStartMode == 2)
        RestoreViewPlaces();
    // The one in front at the last close is shown last, so it is in front
    // again; the others in the usual order.
    const int front = m_nStartMode == 2 ? CRegistry().GetInt(QStringLiteral("Views - Active"), -1) : -1;
    QList<int> order;
    for (int entry = 4; entry >= 0; --entry)
        if (entry != front)
            order.append(entry);
    if (front >= 0 && front <= 4)
        order.append(front);
    int shown = 0;
    m_pStartFront = nullptr;
    for (int entry : std::as_const(order)) {
        if (!visible[entry])
            continue;
        QMdiSubWindow* frame = entry == 4 ? m_pSuperFrame : m_pChannelFrames[entry];
        if (!frame)
            continue;
        ToggleView(frame);
        if (maximised)
            frame->showMaximized();
        if (entry == 4 && m_pSuperView)
            m_pSuperView->StartBrowser();
        if (entry == front)
            m_pStartFront = frame;
        ++shown;
    }
    if (shown == 0) {
        // The Super Browser when there is one, else channel 1.
        if (m_pSuperFrame)
            m_pMainFrame->OnCommand(33490);
        else
            ToggleView(m_pChannelFrames[0]);
    }
    if (m_nStartMode != 2 && m_pMainFrame->GetActiveChild())
        m_pMainFrame->GetActiveChild()->showMaximized();
}

void CPSK31App::ExitInstance()
{
    fnStopSoundCard();
    platform::sleepMs(1000);
    CBaseApp::ExitInstance();
}

void CPSK31App::EndWithoutWindows()
{
    m_pSpeech.reset();
}

void CPSK31App::DestroyWindows()
{
    m_pSpeech.reset();
    delete m_pMainFrame;
    m_pMainFrame = nullptr;
    m_pLogView = nullptr;
    m_pSuperView = nullptr;
    m_pSuperFrame = nullptr;
    m_pStartFront = nullptr;
    m_pLogFrame = nullptr;
    for (auto& frame : m_pChannelFrames)
        frame = nullptr;
}

void CPSK31App::ActivateView(int n, int nShowCommand)
{
    BringForward(GetChannelFrame(n), nShowCommand);
}

void CPSK31App::BringForward(QMdiSubWindow* frame, int nShowCommand)
{
    if (!frame || !m_pMainFrame)
        return;
    QMdiArea* mdi = m_pMainFrame->GetMdiArea();
    if (m_pMainFrame->GetActiveChild() != frame) {
        // In front of a maximised window (the Super Browser handing it a
        // signal, a click on its marker) it takes the main title over in
        // one step, minimised or not.
        const auto bringForward = [&] {
            frame->show();
            mdi->setActiveSubWindow(frame);
            if (frame->isMinimized())
                frame->showNormal();
        };
        CMdiCaption::SwitchThrough(m_pMainFrame->GetCaption(), frame, bringForward);
        return;
    }
    if (frame->isMinimized())
        frame->showNormal();
    else if (frame->isMaximized())
        frame->show();
    else if (nShowCommand != -1)
        frame->show();
}

void CPSK31App::ToggleView(QMdiSubWindow* pFrame)
{
    if (!pFrame || !m_pMainFrame)
        return;
    QMdiArea* mdi = m_pMainFrame->GetMdiArea();
    // A channel window about to show names its channel at once, not the
    // number it was made with (or an old frequency) until its own title
    // cycle comes round a second later.
    if (!pFrame->isVisible())
        for (int n = 0; n < 4; ++n)
            if (pFrame == m_pChannelFrames[n])
                if (CFormRx* form = m_pMainFrame->GetChannelWindow(n))
                    form->UpdateTitle();
    QMdiSubWindow* active = m_pMainFrame->GetActiveChild();
    if (active && active->isMaximized() && active->isVisible()) {
        if (pFrame != active) {
            const auto bringForward = [&] {
                pFrame->show();
                mdi->setActiveSubWindow(pFrame);
                pFrame->showMaximized();
            };
            CMdiCaption::SwitchThrough(m_pMainFrame->GetCaption(), pFrame, bringForward);
            SaveViewState();
        } else {
            HideView(pFrame);
            SaveViewState();
        }
        return;
    }
    if (!pFrame->isVisible()) {
        pFrame->show();
        pFrame->showNormal();
        mdi->setActiveSubWindow(pFrame);
    } else {
        HideView(pFrame);
        SaveViewState();
    }
}

void CPSK31App::HideView(QMdiSubWindow* pFrame)
{
    if (!pFrame || !m_pMainFrame) {
        if (pFrame)
            pFrame->hide();
        return;
    }
    // Its over's stop button goes out of sight with it: the over ends.
    const QString owner = OverOwner(pFrame);
    QMdiArea* mdi = m_pMainFrame->GetMdiArea();
    QMdiSubWindow* next = nullptr;
    if (m_pMainFrame->GetActiveChild() == pFrame) {
        // The window the operator had in front before this one comes back
        // as it was, taking over a maximised frame's state as MDI windows
        // do, never minimised: it keeps the keyboard and its commands.
        const QList<QMdiSubWindow*> history = mdi->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = history.crbegin(); it != history.crend() && !next; ++it)
            if (*it != pFrame && (*it)->isVisible())
                next = *it;
    }
    const auto hide = [&] {
        if (next)
            mdi->setActiveSubWindow(next);
        pFrame->hide();
    };
    // The main title goes from the window hidden to the one that comes
    // forward in one step, never through a title naming both.
    CMdiCaption::SwitchThrough(m_pMainFrame->GetCaption(), next, hide);
    if (!owner.isEmpty())
        m_pMainFrame->EndOverOutOfSight(owner);
}

QString CPSK31App::OverOwner(QMdiSubWindow* pFrame) const
{
    // An over already ending needs nothing more, unless a start waits on
    // its end (an Escape takes that back too).
    if (!m_pMainFrame || !m_pMainFrame->IsOverUnderWay() ||
        (m_pMainFrame->IsOverEnding() && !m_pMainFrame->IsStartPending()))
        return QString();
    const int channel = m_pMainFrame->GetTxChannel();
    for (int n = 0; n < 4; ++n)
        if (pFrame == m_pChannelFrames[n] && channel == n)
            return QStringLiteral("the channel %1 window").arg(n + 1);
    if (pFrame == m_pSuperFrame && channel >= 10)
        return QStringLiteral("the Super Browser");
    return QString();
}

void CPSK31App::SaveViewState()
{
    if (!m_pMainFrame)
        return;
    QMdiSubWindow* active = m_pMainFrame->GetActiveChild();
    CRegistry registry;
    registry.WriteBool(QStringLiteral("Views - Maximised"), active && active->isMaximized() ? 1 : 0);
    QList<uint32_t> visible;
    for (QMdiSubWindow* frame : m_pChannelFrames)
        visible.append(frame && frame->isVisible() ? 1 : 0);
    visible.append(m_pSuperFrame && m_pSuperFrame->isVisible() ? 1 : 0);
    registry.WriteIntArray(QStringLiteral("Views - Visible"), visible);
    // The window in front comes back in front.
    int front = -1;
    for (int n = 0; n < 4; ++n)
        if (active && active == m_pChannelFrames[n])
            front = n;
    if (active && active == m_pSuperFrame)
        front = 4;
    registry.WriteInt(QStringLiteral("Views - Active"), front);
    // Every window comes back where and as large as it was left.
    for (const auto& [frame, name] : PlacedViews()) {
        const QRect normal = CMdiAreaFitter::NormalPlace(frame);
        if (normal.isValid())
            registry.WriteIntArray(name, {uint32_t(normal.x()), uint32_t(normal.y()), uint32_t(normal.width()),
                                          uint32_t(normal.height())});
    }
}

QList<std::pair<QMdiSubWindow*, QString>> CPSK31App::PlacedViews() const
{
    QList<std::pair<QMdiSubWindow*, QString>> views;
    for (int n = 0; n < 4; ++n)
        if (m_pChannelFrames[n])
            views.append({m_pChannelFrames[n], QStringLiteral("Views - Channel %1").arg(n + 1)});
    if (m_pSuperFrame)
        views.append({m_pSuperFrame, QStringLiteral("Views - Super Browser")});
    if (m_pLogFrame)
        views.append({m_pLogFrame, QStringLiteral("Views - Logfile")});
    return views;
}

void CPSK31App::BringStartFrontForward()
{
    QMdiSubWindow* front = m_pStartFront;
    m_pStartFront = nullptr;
    if (!front || !m_pMainFrame || !front->isVisible())
        return;
    m_pMainFrame->GetMdiArea()->setActiveSubWindow(front);
}

void CPSK31App::RestoreViewPlaces()
{
    if (!m_pMainFrame)
        return;
    CRegistry registry;
    for (const auto& [frame, name] : PlacedViews()) {
        QList<uint32_t> place;
        registry.GetIntArray(name, place);
        // Settings of before these places: the window opens as it always did.
        if (place.size() != 4)
            continue;
        const QRect stored{int(place[0]), int(place[1]), int(place[2]), int(place[3])};
        if (stored.width() <= 0 || stored.height() <= 0)
            continue;
        // The window area has not its final size yet: the frame is fitted
        // into it as it shows and as the area grows, from this place.
        frame->setProperty("normalPlace", stored);
        frame->setGeometry(stored);
    }
}

void CPSK31App::SaveTagValues()
{
    if (m_pMainFrame)
        if (auto* tags = dynamic_cast<ITagsBar*>(m_pMainFrame->GetTagsBar()))
            tags->StorePendingValues();
}
