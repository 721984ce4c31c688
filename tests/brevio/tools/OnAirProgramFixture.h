#pragma once
// PSK31 Brevio in the test program on the real engine, its sound card a
// recording of silence standing in for one, its output recorded into a wave
// file as the Wave Files page sets it: for tests that decode what went on
// air and compare it with what the pane marks sent.
#include "ToolsFixture.h"

#include "brevio/core/DspLibrary.h"
#include "brevio/core/FormRx.h"
#include "brevio/core/LogView.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31App.h"
#include "brevio/core/TxTextWindow.h"
#include "brevio/display/DisplayCanvasServices.h"
#include "brevio/display/DisplayComponents.h"
#include "brevio/display/SuperView.h"
#include "platform/Sleeper.h"
#include "support/BrevioLog.h"
#include "support/BrevioProgram.h"
#include "support/TestEnvironment.h"
#include "support/WaveDecoder.h"
#include "support/WaveFiles.h"

#include <QDir>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#ifdef DSP_LIBRARY_REAL

namespace testsupport {

class OnAirProgramFixture : public ToolsFixture {
protected:
    // Before the program starts: in the Super Browser's layout, or the
    // classic one.
    void SetUpProgram(bool bSuperBrowser)
    {
        m_dir = dataFolder();
        QDir().mkpath(m_dir);
        const QString silence = m_dir + QStringLiteral("/silence.wav");
        ASSERT_TRUE(WriteSilence(silence, 2 * 8000));
        qputenv("PSKMODEM117_SOUNDCARD_FILE", silence.toLocal8Bit());
        ToolsFixture::SetUp();
        platform::Sleeper::setInstance(&m_sleeper);
        InstallDisplayComponents();
        InstallToolComponents();
        PrepareBrevioProgram(DSP_LIBRARY_REAL, bSuperBrowser ? kSuperBrowserLayout : kClassicLayout);
    }
    void TearDown() override
    {
        if (TheApp().GetMainFrame()) {
            fnStopSoundCard();
            TheApp().GetMainFrame()->close();
        }
        EndBrevioProgram();
        PskComponents().createDisplayBar = nullptr;
        PskComponents().createSuperView = nullptr;
        CDisplayCanvasServices::SetInstance(nullptr);
        platform::Sleeper::setInstance(nullptr);
        qunsetenv("PSKMODEM117_SOUNDCARD_FILE");
        ToolsFixture::TearDown();
    }

    // Up, the card running with the output recorded; with the Super
    // Browser's transmit panel shown and its channel where a station would
    // be, as a click there tunes it.
    void StartOnAir(bool bSuperBrowser, int nTxDelayMs, bool bBackspaces)
    {
        ASSERT_TRUE(StartBrevioProgram({QStringLiteral("-nologo")}));
        frame = TheApp().GetMainFrame();
        frame->resize(1100, 760);
        frame->show();
        (void)QTest::qWaitForWindowExposed(frame);
        channel = frame->GetChannelWindow(0);
        ASSERT_NE(channel, nullptr);
        // Its transmit pane in sight, as typing in the channel shows it:
        // keys sent to a pane out of sight are refused.
        channel->ShowTxPane();
        view = dynamic_cast<CSuperView*>(TheApp().GetSuperView());
        if (bSuperBrowser) {
            ASSERT_NE(view, nullptr);
            if (!view->IsTxPanelShown())
                view->OnCommand(CSuperView::IDC_TX_PANEL);
            ASSERT_TRUE(view->IsTxPanelShown());
            view->RetuneSelected(1500);
        }
        output = m_dir + QStringLiteral("/on-air.wav");
        CPSK31Settings& s = CurrentSettings();
        s.m_nTxDelay = nTxDelayMs;
        if (bBackspaces)
            s.m_bTxBackspace = 1;
        s.m_bInputEnable = 0;
        s.m_bOutputEnable = 1;
        s.m_strOutputWaveFile = output;
        s.m_nOutputLimit = 0;
        s.m_bOutputAppend = 0;
        s.m_bSoundcardEchoOutput = 1;  // the card plays it, and paces the engine
        TheApp().GetLogView()->Erase();
        SaveAndBroadcastSettings();
        ASSERT_TRUE(TheApp().GetLogView()->toPlainText().contains(QStringLiteral("Starting .....: OK")))
            << TheApp().GetLogView()->toPlainText().toStdString();
    }

    // Until the engine has reported the over's end and the file holds it;
    // failing, what stands instead.
    void WaitForTheEnd(const std::function<std::string()>& standing)
    {
        ASSERT_TRUE(WaitForLog(QStringLiteral("Status: [0] In Receive mode"), longestWaitMs() / 2)) << standing();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->IsOverUnderWay() && !frame->IsTransmitting(); }, 5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ReversalsAtTheEnd(output) >= 0; }, 5000))
            << "the file ends inside the over";
    }

    static QString MarkedSent(CTxTextWindow* pane) { return pane->Sender().Text().left(pane->Sender().GetOnAirCount()); }

    platform::FakeSleeper m_sleeper;
    QString m_dir;
    QString output;
    CMainFrame* frame = nullptr;
    CFormRx* channel = nullptr;
    CSuperView* view = nullptr;
};

} // namespace testsupport

#endif
