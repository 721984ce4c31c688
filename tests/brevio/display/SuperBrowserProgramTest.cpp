// The Super Browser inside the running program: opened by the start-up
// layout, fed by the main frame, its Browser menu and frame, the hand-off
// of a signal to a receive channel, and the quick selection dialog.
#include "brevio/display/BrowserQuick.h"
#include "brevio/display/DisplayComponents.h"
#include "brevio/display/SuperFrame.h"
#include "brevio/display/SuperView.h"

#include "ScriptedBand.h"
#include "platform/Program.h"
#include "platform/Sleeper.h"
#include "brevio/core/Components.h"
#include "brevio/core/DspCalls.h"
#include "brevio/core/FormRx.h"
#include "brevio/core/MacroStore.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31App.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/ReceiveGap.h"
#include "brevio/core/RxTextWindow.h"
#include "brevio/core/TxTextWindow.h"
#include "brevio/core/stub/ScriptedDspControl.h"
#include "brevio/display/DisplayCanvasServices.h"
#include "shared/Registry.h"
#include "shared/buttons/OXBitmapButton.h"
#include "shared/ui/OwnComboBox.h"
#include "support/BrevioProgram.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

class BrowserProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setProgram(platform::brevioIdentity());
        platform::Sleeper::setInstance(&m_sleeper);
        CurrentSettings().SetDefaults();
        PreviousSettings().SetDefaults();
        InstallDisplayComponents();
    }
    void TearDown() override
    {
        CSuperView::SetMenuRunner(nullptr);
        testsupport::EndBrevioProgram();
        PskComponents().createDisplayBar = nullptr;
        PskComponents().createSuperView = nullptr;
        CDisplayCanvasServices::SetInstance(nullptr);
        Macros().Clear();
        platform::Sleeper::setInstance(nullptr);
        platform::setProgram(platform::corvaneIdentity());
    }
    // The program on the scripted engine with the Super Browser layout.
    CSuperView* Start()
    {
        if (!testsupport::StartBrevioProgram(DSP_SCRIPTED, testsupport::kSuperBrowserLayout))
            return nullptr;
        CMainFrame* frame = TheApp().GetMainFrame();
        frame->resize(1000, 700);
        frame->show();
        (void)QTest::qWaitForWindowExposed(frame);
        QCoreApplication::processEvents();
        auto* view = dynamic_cast<CSuperView*>(TheApp().GetSuperView());
        if (view) {
            view->OnTimer(101);
            view->OnTimer(102);
        }
        return view;
    }
    // The same with a signal at 1700 Hz fed to the browser's channel 6, for
    // the browser to hand to receive channel 2.
    CSuperView* StartWithASignal(testsupport::ScriptedBand& band, testsupport::ScriptedDsp& dsp)
    {
        CSuperView* view = Start();
        if (!view)
            return nullptr;
        band.m_drift[16] = 1700;
        dsp.SetRxFrequency(16, 1700);
        for (QChar c : QStringLiteral("cq cq de g4abc g4abc k"))
            view->OnChannelChar(c.unicode(), 16);
        band.Advance(1000);
        view->OnTimer(100);
        return view;
    }
    // Everything a switch of windows leaves to the event loop, a channel's
    // title cycle included.
    static void Settle()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 600)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    platform::FakeSleeper m_sleeper;
};

} // namespace

TEST_F(BrowserProgram, OpensInItsFrameAndTakesTheBrowserChannels)
{
    CSuperView* view = Start();
    ASSERT_NE(view, nullptr);
    auto* frame = qobject_cast<CSuperFrame*>(TheApp().GetSuperFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(view->IsRunning());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Super Browser, 20 Channels, Alarms On"));

    // The Browser menu reaches the view wherever the focus is.
    CMainFrame* main = TheApp().GetMainFrame();
    QMenu* browser = nullptr;
    for (QAction* a : main->menuBar()->actions())
        if (a->text() == QStringLiteral("&Browser"))
            browser = a->menu();
    ASSERT_NE(browser, nullptr);
    main->OnCommand(33493);
    EXPECT_EQ(view->GetChannelCount(), 15);
    EXPECT_TRUE(main->IsCommandChecked(33493));
    EXPECT_FALSE(main->IsCommandChecked(33494));
    view->OnTimer(102);

    // Characters of DSP channels 10-49 come through the main frame.
    for (QChar c : QStringLiteral("cq de g4abc"))
        main->OnDspChar(uintptr_t(c.unicode()), 14);
    EXPECT_EQ(view->Engine().Channel(4).GetRawText(), QStringLiteral("cq de g4abc"));
    main->OnDspImd(uintptr_t(intptr_t(-22)), 0x80 | 14);
    EXPECT_EQ(view->Engine().Channel(4).GetImdValue(), -22);
    EXPECT_EQ(view->Engine().Channel(4).GetImdBound(), 1);

    // Hidden by its menu command: stopped, the text kept; shown again:
    // running, the text marked where its decoders stood still.
    ASSERT_TRUE(frame->isVisible());
    main->OnCommand(33490);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(view->IsRunning());
    main->OnCommand(33490);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(view->IsRunning());
    EXPECT_EQ(view->Engine().Channel(4).GetRawText(), QStringLiteral("cq de g4abc") + QChar(ReceiveGap::kCode));

    // A right click beside the boxes opens the main menu's Browser popup.
    QStringList seen;
    CSuperView::SetMenuRunner([&](QMenu* menu, const QPoint&) -> QAction* {
        for (QAction* a : menu->actions())
            seen << a->text();
        return nullptr;
    });
    const QPoint empty = view->GetArea()->pos() + QPoint(CSuperView::kScaleWidth + 5, 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, empty, view->mapToGlobal(empty));
    QCoreApplication::sendEvent(view, &event);
    EXPECT_TRUE(seen.contains(QStringLiteral("Re&start")));
    EXPECT_TRUE(seen.contains(QStringLiteral("Define Alar&ms")));
}

TEST_F(BrowserProgram, ASignalGoesToAReceiveChannelWithItsText)
{
    testsupport::ScriptedBand band;
    testsupport::ScriptedDsp dsp(DSP_SCRIPTED);
    // The browser's engine and the channel window read the same frequency.
    CSuperView* view = StartWithASignal(band, dsp);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Engine().Channel(6).HasBox());

    // The quick selection: erase and a macro, then channel 2.
    Macros().Add(QStringLiteral("Reply"), {QStringLiteral("hello")}, CMacro::kAlwaysPrompt);
    CRegistry().WriteBool(QStringLiteral("CBrowserQuick::m_bMacro"), 1);
    CRegistry().WriteBool(QStringLiteral("CBrowserQuick::m_bHisInfo"), 0);
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* quick = qobject_cast<CBrowserQuick*>(QApplication::activeModalWidget());
        if (!quick)
            return;
        answered = true;
        EXPECT_TRUE(quick->MacroBox()->isChecked());
        EXPECT_EQ(quick->MacroList()->currentText(), QStringLiteral("Reply"));
        quick->OnChannel(2);
    });
    CFormRx* form = TheApp().GetMainFrame()->GetChannelWindow(1);
    ASSERT_NE(form, nullptr);
    form->GetTxWindow()->setPlainText(QStringLiteral("old text"));
    view->SetClickedChannel(-1);
    const RECT b = view->Engine().Channel(6).GetBox();
    const QPoint centre = view->GetArea()->pos() +
                          QPoint(CSuperView::kScaleWidth + (b.left + b.right) / 2, (b.top + b.bottom) / 2);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, centre, view->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(view, &dbl);
    EXPECT_TRUE(answered);
    EXPECT_EQ(view->GetClickedChannel(), 6);
    QCoreApplication::processEvents();
    // Channel 2 shown, tuned to the signal, with the browser's text; its old
    // transmit text erased and the macro's text in its place.
    EXPECT_TRUE(TheApp().GetChannelFrame(1)->isVisible());
    const QString received = form->GetRxWindow()->toPlainText();
    // (the header's zeros are shown slashed, as received zeros are)
    EXPECT_TRUE(received.contains(QStringLiteral("Super Browser> 17") + QChar(0xD8) + QChar(0xD8) + QStringLiteral("Hz")))
        << received.toStdString();
    EXPECT_TRUE(received.contains(QStringLiteral("g4abc k"))) << received.toStdString();
    EXPECT_EQ(form->GetTxWindow()->toPlainText(), QStringLiteral("hello"));
    // The macro was sent without its always-prompt flag.
    EXPECT_EQ(Macros().FindByTitle(QStringLiteral("Reply"))->GetFlags() & CMacro::kAlwaysPrompt, 0);
}

TEST_F(BrowserProgram, QuickSelectionWithoutMacros)
{
    CSuperView* view = Start();
    ASSERT_NE(view, nullptr);
    CBrowserQuick quick(view);
    quick.show();
    EXPECT_FALSE(quick.MacroBox()->isChecked());
    EXPECT_FALSE(quick.MacroBox()->isEnabled());
    EXPECT_FALSE(quick.MacroList()->isEnabled());
    // A box toggled is written at once, even if the dialog is then cancelled.
    QTest::mouseClick(quick.EraseBox(), Qt::LeftButton);
    EXPECT_FALSE(CRegistry().GetBool(QStringLiteral("CBrowserQuick::m_bErase"), true));
    quick.OnCancel();
    EXPECT_EQ(quick.GetChosenChannel(), -1);
}

TEST_F(BrowserProgram, TheCanvasSeesTheTransmitPanel)
{
    testsupport::ScriptedBand band;
    CSuperView* view = Start();
    ASSERT_NE(view, nullptr);
    CDisplayCanvasServices& services = CDisplayCanvasServices::Instance();
    EXPECT_EQ(services.GetSuperView(), view);
    EXPECT_FALSE(services.IsTxPanelShown());
    // No channel has a box: the panel works on the first one, DSP id 10.
    band.m_drift[10] = 1500;
    view->OnCommand(CSuperView::IDC_TX_PANEL);
    EXPECT_TRUE(services.IsTxPanelShown());
    EXPECT_EQ(services.GetTxFrequency(), 1500);
    view->OnCommand(CSuperView::IDC_LOCK);
    band.m_drift[10] = 1600;
    EXPECT_TRUE(services.IsTxLocked());
    EXPECT_EQ(services.GetTxFrequency(), 1500);
    // The browser's transmit commands while its window is the active one.
    CMainFrame* main = TheApp().GetMainFrame();
    EXPECT_TRUE(main->IsCommandEnabled(32801));
    EXPECT_FALSE(main->IsCommandEnabled(33530));
}

// Browser > Display while no window is maximised: the Super Browser opens at
// its view's full size where the window area has room for it, not as a bare
// title bar; and inside the window area (which would scroll otherwise).
TEST_F(BrowserProgram, OpensAtItsFullSizeWhenNoWindowIsMaximised)
{
    // Channel 1, maximised.
    ASSERT_TRUE(testsupport::StartBrevioProgram(DSP_SCRIPTED, testsupport::kClassicLayout));
    CMainFrame* main = TheApp().GetMainFrame();
    main->resize(1100, 800);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    // Room for all of it in the window area.
    main->GetDisplayBar()->hide();
    QCoreApplication::processEvents();
    ASSERT_GE(main->GetMdiArea()->viewport()->height(), 480 + 30);
    QMdiSubWindow* channel = TheApp().GetChannelFrame(0);
    ASSERT_NE(channel, nullptr);
    channel->showNormal();
    ASSERT_FALSE(channel->isMaximized());

    main->OnCommand(33490);
    QMdiSubWindow* frame = TheApp().GetSuperFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->isMaximized());
    QCoreApplication::processEvents();
    auto* view = dynamic_cast<CSuperView*>(TheApp().GetSuperView());
    ASSERT_NE(view, nullptr);
    EXPECT_GE(view->width(), 640) << view->width();
    EXPECT_GE(view->height(), 480) << view->height();
    EXPECT_GE(frame->height(), 480 + 20) << "the title bar above the view";
    EXPECT_TRUE(main->GetMdiArea()->viewport()->rect().contains(frame->geometry()));
}


// The main window's title names the maximised window, and nothing else, at
// every moment of a hand-off and of the way back: never the bare program
// title while one window gives way to the other.
TEST_F(BrowserProgram, TheMainTitleGoesStraightToTheChannelAndBack)
{
    testsupport::ScriptedBand band;
    testsupport::ScriptedDsp dsp(DSP_SCRIPTED);
    CSuperView* view = StartWithASignal(band, dsp);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Engine().Channel(6).HasBox());

    CMainFrame* main = TheApp().GetMainFrame();
    ASSERT_TRUE(TheApp().GetSuperFrame()->isMaximized());
    const QString program = main->windowTitle().section(QStringLiteral(" - ["), 0, 0);
    const QString browser = program + QStringLiteral(" - [Super Browser, 20 Channels, Alarms On]");
    const QString channel = program + QStringLiteral(" - [Ch 2: 1700Hz]");
    ASSERT_EQ(main->windowTitle(), browser);
    QStringList titles;
    QObject::connect(main, &QWidget::windowTitleChanged, main, [&](const QString& t) { titles << t; });
    const auto handOff = [&] {
        view->SetClickedChannel(6);
        view->OnCommand(33503);
        Settle();
    };

    // Channel 2 hidden: opened by the hand-off.
    handOff();
    EXPECT_EQ(titles, QStringList{channel}) << titles.join(QLatin1Char('|')).toStdString();
    // The browser back with Browser > Display.
    titles.clear();
    main->OnCommand(33490);
    Settle();
    EXPECT_EQ(titles, QStringList{browser}) << titles.join(QLatin1Char('|')).toStdString();
    // Channel 2 open behind the browser: brought to the front.
    titles.clear();
    handOff();
    EXPECT_EQ(titles, QStringList{channel}) << titles.join(QLatin1Char('|')).toStdString();

    // The channel in front follows its signal (as the engine's AFC moves
    // it): one new title. Its title cycle once it has settled and taken in
    // that it is shown.
    CFormRx* form = main->GetChannelWindow(1);
    form->OnTimer(105);
    form->OnTimer(100);
    titles.clear();
    fnSetRXFrequency(1712, 0, 1);
    form->OnTimer(100);
    const QString moved = program + QStringLiteral(" - [Ch 2: 1712Hz]");
    EXPECT_EQ(titles, QStringList{moved}) << titles.join(QLatin1Char('|')).toStdString();
}

// A maximised channel window in front of the Super Browser, hidden (its
// Window menu item, Alt+2) or closed (its close box), gives the main title
// straight to the browser, and taken back (Alt+2) takes it straight back:
// every title the main window shows on the way names the window in front.
TEST_F(BrowserProgram, AChannelHiddenOrClosedGivesTheMainTitleStraightToTheBrowser)
{
    testsupport::ScriptedBand band;
    testsupport::ScriptedDsp dsp(DSP_SCRIPTED);
    CSuperView* view = StartWithASignal(band, dsp);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Engine().Channel(6).HasBox());

    CMainFrame* main = TheApp().GetMainFrame();
    QMdiSubWindow* browserFrame = TheApp().GetSuperFrame();
    QMdiSubWindow* channelFrame = TheApp().GetChannelFrame(1);
    ASSERT_TRUE(browserFrame->isMaximized());
    const QString program = main->windowTitle().section(QStringLiteral(" - ["), 0, 0);
    const QString browser = program + QStringLiteral(" - [Super Browser, 20 Channels, Alarms On]");
    const QString channel = program + QStringLiteral(" - [Ch 2: 1700Hz]");
    QStringList titles;
    QObject::connect(main, &QWidget::windowTitleChanged, main, [&](const QString& t) { titles << t; });
    view->SetClickedChannel(6);
    view->OnCommand(33503);
    Settle();
    ASSERT_EQ(main->windowTitle(), channel);
    ASSERT_TRUE(channelFrame->isVisible() && channelFrame->isMaximized());

    struct Way {
        const char* name;
        std::function<void()> away;
    };
    const Way ways[] = {
        {"Alt+2", [&] { main->OnCommand(32778); }},
        {"the close box", [&] { channelFrame->close(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        titles.clear();
        way.away();
        Settle();
        EXPECT_FALSE(channelFrame->isVisible());
        EXPECT_EQ(main->GetActiveChild(), browserFrame);
        EXPECT_EQ(titles, QStringList{browser}) << titles.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(main->windowTitle(), browser);
        // Back with Alt+2: maximised in front of the browser.
        titles.clear();
        main->OnCommand(32778);
        Settle();
        EXPECT_TRUE(channelFrame->isVisible() && channelFrame->isMaximized());
        EXPECT_EQ(titles, QStringList{channel}) << titles.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(main->windowTitle(), channel);
    }
}

// Back in front after a time behind a channel window, the Super Browser's
// first picture on the screen shows its boxes as they are now: the signals
// that came and the text that grew meanwhile, laid out for the size it has
// now; not the picture it had when it went behind.
TEST_F(BrowserProgram, BackInFrontTheBrowserPaintsItsBoxesAsTheyAreNow)
{
    testsupport::ScriptedBand band;
    CSuperView* view = Start();
    ASSERT_NE(view, nullptr);
    // Its ticks from the test alone.
    view->StopTimer(100);
    const auto say = [&](int nDspId, int nFrequency, const QString& text) {
        band.m_drift[nDspId] = nFrequency;
        for (QChar c : text)
            view->OnChannelChar(c.unicode(), nDspId);
    };
    say(16, 1700, QStringLiteral("cq cq de g4abc g4abc k"));
    band.Advance(1000);
    view->OnTimer(100);
    ASSERT_TRUE(view->Engine().Channel(6).HasBox());

    // Channel 2 to the front with the signal; the browser reads on behind it.
    view->SetClickedChannel(6);
    view->OnCommand(33503);
    CMainFrame* main = TheApp().GetMainFrame();
    ASSERT_EQ(main->GetActiveChild(), TheApp().GetChannelFrame(1));
    QCoreApplication::processEvents();
    say(16, 1700, QStringLiteral(" pse k"));
    say(12, 900, QStringLiteral("cq dx cq dx de dl1xyz dl1xyz k"));
    band.Advance(1000);
    view->OnTimer(100);

    // What the browser's area paints the first time after a command.
    struct FirstPaint : QObject {
        QImage picture;
        QSize area;
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && !seen) {
                seen = true;
                auto* v = dynamic_cast<CSuperView*>(TheApp().GetSuperView());
                area = v->GetArea()->size();
                picture = v->Picture().Image().copy();
            }
            return false;
        }
    };
    const auto firstPaintAfter = [&](int nCommand, const char* when) {
        SCOPED_TRACE(when);
        FirstPaint first;
        view->GetArea()->installEventFilter(&first);
        main->OnCommand(nCommand);
        QElapsedTimer clock;
        clock.start();
        while (!first.seen && clock.elapsed() < testsupport::longestWaitMs())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        view->GetArea()->removeEventFilter(&first);
        EXPECT_TRUE(first.seen);
        // The picture the browser draws of its boxes now, at its size now.
        EXPECT_EQ(first.picture.size(), QSize(first.area.width() - CSuperView::kLeftMargin - CSuperView::kScaleWidth,
                                              first.area.height()));
        view->UpdateChannels();
        EXPECT_TRUE(first.picture == view->Picture().Image()) << "the first paint showed another picture than the boxes now";
    };

    // Back in front with Browser > Display.
    firstPaintAfter(33490, "back in front");
    EXPECT_EQ(main->GetActiveChild(), TheApp().GetSuperFrame());
    EXPECT_TRUE(view->Engine().Channel(2).HasBox());
    EXPECT_TRUE(view->Engine().Channel(6).HasBox());

    // Closed with Browser > Display and opened again.
    main->OnCommand(33490);
    ASSERT_FALSE(TheApp().GetSuperFrame()->isVisible());
    QCoreApplication::processEvents();
    firstPaintAfter(33490, "opened again");
}

// A channel window brought in front of the maximised Super Browser other
// than through the Browser menu takes the main title over in one step as
// well: never the bare program title, nor the browser's and the channel's
// together, on the way.
TEST_F(BrowserProgram, TheMainTitleGoesStraightToAChannelFromBehindTheBrowser)
{
    testsupport::ScriptedBand band;
    testsupport::ScriptedDsp dsp(DSP_SCRIPTED);
    CSuperView* view = StartWithASignal(band, dsp);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Engine().Channel(6).HasBox());

    CMainFrame* main = TheApp().GetMainFrame();
    QMdiSubWindow* channelFrame = TheApp().GetChannelFrame(1);
    ASSERT_NE(channelFrame, nullptr);
    const QString program = main->windowTitle().section(QStringLiteral(" - ["), 0, 0);
    const QString browser = program + QStringLiteral(" - [Super Browser, 20 Channels, Alarms On]");
    const QString channel = program + QStringLiteral(" - [Ch 2: 1700Hz]");
    QStringList titles;
    QObject::connect(main, &QWidget::windowTitleChanged, main, [&](const QString& t) { titles << t; });
    // Channel 2 open, with the browser maximised in front of it.
    view->SetClickedChannel(6);
    view->OnCommand(33503);
    Settle();
    main->OnCommand(33490);
    Settle();
    ASSERT_EQ(main->windowTitle(), browser);
    ASSERT_TRUE(TheApp().GetSuperFrame()->isMaximized());

    struct Way {
        const char* name;
        bool minimised;  // channel 2 as an icon behind the browser
        std::function<void()> bring;
    };
    const Way ways[] = {
        // A click on its marker on the waterfall.
        {"marker", false, [] { TheApp().ActivateView(1, CDisplayCanvasServices::kShowMinimise); }},
        // The browser handing it a signal.
        {"hand-off to an icon", true, [&] {
             view->SetClickedChannel(6);
             view->OnCommand(33503);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        if (way.minimised) {
            // As the operator does it: the browser back to its normal size,
            // the channel made an icon, the browser maximised again.
            QMdiSubWindow* browserFrame = TheApp().GetSuperFrame();
            browserFrame->showNormal();
            Settle();
            channelFrame->showMinimized();
            Settle();
            main->GetMdiArea()->setActiveSubWindow(browserFrame);
            browserFrame->showMaximized();
            Settle();
            ASSERT_TRUE(channelFrame->isMinimized());
            ASSERT_EQ(main->windowTitle(), browser);
        }
        titles.clear();
        way.bring();
        Settle();
        EXPECT_EQ(titles.join(QLatin1Char('|')).toStdString(), channel.toStdString());
        EXPECT_TRUE(channelFrame->isMaximized());
        // The browser back in front.
        main->OnCommand(33490);
        Settle();
        ASSERT_EQ(main->windowTitle(), browser);
    }

    // Channel 3, never shown yet, opened with its menu command (Alt+3): it
    // names its channel and frequency at once, not the number it was made
    // with until its own title cycle comes round.
    ASSERT_FALSE(TheApp().GetChannelFrame(2)->isVisible());
    const QString third = program + QStringLiteral(" - [Ch 3: %1Hz]").arg(fnGetRXFrequency(2));
    titles.clear();
    main->OnCommand(32779);
    Settle();
    EXPECT_EQ(titles.join(QLatin1Char('|')).toStdString(), third.toStdString());
}
