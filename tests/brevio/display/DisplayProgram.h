#pragma once
// PSK31 Brevio run in the test program with the display's components, ended
// and everything the test set for it put back, so that the next test starts
// afresh.
#include "platform/Program.h"
#include "platform/Sleeper.h"
#include "brevio/core/Components.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31App.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/display/DisplayCanvasServices.h"
#include "brevio/display/DisplayComponents.h"
#include "brevio/display/SuperView.h"
#include "support/BrevioProgram.h"

#include <QString>

#include <gtest/gtest.h>

// Started on the engine library named in the Super Browser's layout, the
// logo skipped, with the browser's transmit panel shown: its main frame and
// the browser's view.
inline void StartSuperBrowserWithItsPanel(const char* dspLibrary, CMainFrame*& frame, CSuperView*& view)
{
    InstallDisplayComponents();
    ASSERT_TRUE(testsupport::StartBrevioProgram(dspLibrary, testsupport::kSuperBrowserLayout, {QStringLiteral("-nologo")}));
    frame = TheApp().GetMainFrame();
    view = dynamic_cast<CSuperView*>(TheApp().GetSuperView());
    ASSERT_NE(view, nullptr);
    if (!view->IsTxPanelShown())
        view->OnCommand(CSuperView::IDC_TX_PANEL);
    ASSERT_TRUE(view->IsTxPanelShown());
}

inline void EndDisplayProgram()
{
    testsupport::EndBrevioProgram();
    PskComponents().createDisplayBar = nullptr;
    PskComponents().createSuperView = nullptr;
    CDisplayCanvasServices::SetInstance(nullptr);
    platform::Sleeper::setInstance(nullptr);
    platform::setProgram(platform::corvaneIdentity());
    CurrentSettings().SetDefaults();
    PreviousSettings().SetDefaults();
}
