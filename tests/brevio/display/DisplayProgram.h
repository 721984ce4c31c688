#pragma once
// PSK31 Brevio run in the test program with the display's components, ended
// and everything the test set for it put back, so that the next test starts
// afresh.
#include "platform/Program.h"
#include "platform/Sleeper.h"
#include "brevio/core/Components.h"
#include "brevio/core/PSK31Settings.h"
#include "brevio/display/DisplayCanvasServices.h"
#include "support/BrevioProgram.h"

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
