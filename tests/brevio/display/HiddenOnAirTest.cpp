// A window hidden while its over is on air, on the real engine with wave
// files in place of a sound card: with the window its stop button goes out
// of sight, so the over ends as Escape ends it, whichever way the window
// went (its close box, its View or Browser menu item, Close All Windows,
// maximised or not), and the window left in front says why, still once the
// over has ended. A window hidden while another's over is on air leaves
// that over alone.
#include "DisplayProgram.h"
#include "brevio/display/DisplayComponents.h"
#include "brevio/display/SuperFrame.h"
#include "brevio/display/SuperView.h"

#include "brevio/core/DspCalls.h"
#include "brevio/core/FormRx.h"
#include "brevio/core/LogView.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31App.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/core/TxTextWindow.h"
#include "platform/Program.h"
#include "platform/Sleeper.h"
#include "support/BrevioLog.h"
#include "support/BrevioProgram.h"
#include "support/TestEnvironment.h"
#include "support/WaveFiles.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

#ifdef DSP_LIBRARY_REAL

namespace {

constexpr int kTransmit = 32801;       // F1 in a channel window
constexpr int kAbort = 32819;          // Escape
constexpr int kChannelOne = 32777;     // View > Channel 1
constexpr int kChannelTwo = 32778;     // View > Channel 2
constexpr int kLogDisplay = 32787;     // Logfile > Display
constexpr int kBrowserDisplay = 33490; // Browser > Display, F7
constexpr int kCloseAll = 33524;       // toolbar "Close All Windows"

const QString kChannelNote = QStringLiteral("Transmission stopped: the channel 1 window was closed");
const QString kBrowserNote = QStringLiteral("Transmission stopped: the Super Browser was closed");

class HiddenOnAir : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::BecomeBrevio(m_sleeper, "0");
        StartSuperBrowserWithItsPanel(DSP_LIBRARY_REAL, frame, view);
        if (HasFatalFailure())
            return;
        channel = frame->GetChannelWindow(0);
        ASSERT_NE(channel, nullptr);
        dir = testsupport::dataFolder();
        ASSERT_TRUE(testsupport::WriteSilence(dir + QStringLiteral("/silence.wav"), 800));
        CPSK31Settings& s = CurrentSettings();
        s.m_bInputEnable = 1;
        testsupport::UseWaveFiles(s, dir + QStringLiteral("/silence.wav"), dir + QStringLiteral("/on-air.wav"));
        SaveAndBroadcastSettings();
    }

    void TearDown() override
    {
        frame->close();
        EndDisplayProgram();
    }

    static void Show(QMdiSubWindow* window, int nCommand)
    {
        if (!window->isVisible())
            TheApp().GetMainFrame()->OnCommand(nCommand);
        ASSERT_TRUE(window->isVisible());
    }

    // F1 (no autostop: only Escape ends it) in channel 1 or in the
    // browser's panel, until its first character went on air.
    void StartOver(bool bBrowser)
    {
        TheApp().GetLogView()->Erase();
        CTxTextWindow* tx = bBrowser ? view->GetTxWindow() : channel->GetTxWindow();
        tx->Clear();
        tx->setPlainText(QStringLiteral("cq cq de qt9xvk qt9xvk pse k"));
        if (bBrowser)
            view->OnCommand(CSuperView::IDC_START);
        else
            channel->OnCommand(kTransmit);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->IsTransmitting() && tx->Sender().GetOnAirCount() > 0; },
                                    testsupport::longestWaitMs() / 2))
            << "nothing went on air: " << TheApp().GetLogView()->toPlainText().toStdString();
        ASSERT_EQ(frame->GetTxChannel(), bBrowser ? view->GetSelectedChannel() + 10 : 0);
    }

    // Until the engine reports the over's end.
    bool Ended()
    {
        const bool ended =
            testsupport::WaitForLog(QStringLiteral("Status: [0] In Receive mode"), testsupport::longestWaitMs() / 2);
        QCoreApplication::processEvents();
        return ended && !frame->IsOverUnderWay();
    }

    // What the window in front (or, with none, the main window) says.
    QString FrontStatus()
    {
        QMdiSubWindow* front = frame->GetActiveChild();
        if (!front)
            return frame->statusBar()->currentMessage();
        if (front == TheApp().GetSuperFrame())
            return view->GetFrame()->GetStatusText();
        if (auto* rx = dynamic_cast<CFrameRx*>(front))
            return rx->IsStatusBarShown() ? rx->GetStatusText() : frame->statusBar()->currentMessage();
        return frame->statusBar()->currentMessage();
    }

    platform::FakeSleeper m_sleeper;
    CMainFrame* frame = nullptr;
    CSuperView* view = nullptr;
    CFormRx* channel = nullptr;
    QString dir;
};

} // namespace

TEST_F(HiddenOnAir, HidingTheWindowOfTheOverEndsItAndTheWindowInFrontSaysWhy)
{
    QMdiSubWindow* one = TheApp().GetChannelFrame(0);
    QMdiSubWindow* browser = TheApp().GetSuperFrame();
    struct Way {
        const char* name;
        bool browserOver;
        bool maximised;
        std::function<void()> hide;
        QMdiSubWindow* front;  // left in front; nullptr: none
    };
    const Way ways[] = {
        {"channel 1's close box", false, false, [&] { one->close(); }, browser},
        {"channel 1's close box, maximised", false, true, [&] { one->close(); }, browser},
        {"View > Channel 1", false, false, [&] { frame->OnCommand(kChannelOne); }, browser},
        {"View > Channel 1, maximised", false, true, [&] { frame->OnCommand(kChannelOne); }, browser},
        {"Close All Windows over channel 1", false, false, [&] { frame->OnCommand(kCloseAll); }, nullptr},
        {"Close All Windows over the browser", true, false, [&] { frame->OnCommand(kCloseAll); }, nullptr},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Show(browser, kBrowserDisplay);
        Show(one, kChannelOne);
        for (QMdiSubWindow* window : {browser, one})
            if (window->isMaximized() != way.maximised)
                way.maximised ? window->showMaximized() : window->showNormal();
        QMdiSubWindow* owner = way.browserOver ? browser : one;
        frame->GetMdiArea()->setActiveSubWindow(owner);
        ASSERT_EQ(frame->GetActiveChild(), owner);
        StartOver(way.browserOver);
        if (HasFatalFailure())
            return;
        way.hide();
        EXPECT_FALSE(owner->isVisible());
        EXPECT_EQ(frame->GetActiveChild(), way.front);
        const QString note = way.browserOver ? kBrowserNote : kChannelNote;
        EXPECT_TRUE(QTest::qWaitFor([&] { return FrontStatus() == note; }, testsupport::longestWaitMs() / 2))
            << FrontStatus().toStdString();
        EXPECT_TRUE(Ended()) << "still transmitting: " << TheApp().GetLogView()->toPlainText().toStdString();
        // Not "Receiving" over it once the over has ended.
        EXPECT_EQ(FrontStatus(), note);
    }
}

// Another window goes, the over's own stays: the over goes on.
TEST_F(HiddenOnAir, HidingAnotherWindowLeavesTheOverOnAir)
{
    QMdiSubWindow* one = TheApp().GetChannelFrame(0);
    QMdiSubWindow* two = TheApp().GetChannelFrame(1);
    QMdiSubWindow* log = TheApp().GetLogFrame();
    struct Way {
        const char* name;
        QMdiSubWindow* window;
        int command;
    };
    const Way ways[] = {
        {"the log window", log, kLogDisplay},
        {"channel 2", two, kChannelTwo},
        {"the Super Browser", TheApp().GetSuperFrame(), kBrowserDisplay},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Show(way.window, way.command);
        Show(one, kChannelOne);
        StartOver(false);
        if (HasFatalFailure())
            return;
        way.window->close();
        EXPECT_FALSE(way.window->isVisible());
        // Every character on air: an end given by the hiding would have
        // come through from the engine by then.
        CTxTextWindow* tx = channel->GetTxWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return tx->Sender().GetOnAirCount() == tx->Sender().Length(); },
                                    testsupport::longestWaitMs() / 2));
        QCoreApplication::processEvents();
        EXPECT_FALSE(TheApp().GetLogView()->toPlainText().contains(QLatin1String("Status: [0]")));
        EXPECT_TRUE(frame->IsTransmitting());
        EXPECT_FALSE(frame->IsOverEnding());
        channel->OnCommand(kAbort);
        EXPECT_TRUE(Ended()) << "still transmitting: " << TheApp().GetLogView()->toPlainText().toStdString();
    }
}

#endif
