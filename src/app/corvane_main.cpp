#include "corvane/core/RadioApp.h"
#include "corvane/frontpanel/MemoryToolsWiring.h"
#include "corvane/frontpanel/PanelFrameServices.h"
#include "corvane/frontpanel/RadioMainFrame.h"
#include "corvane/frontpanel/ProgramOptions.h"
#include "corvane/organisers/BandsAndScans.h"
#include "corvane/organisers/Logbook.h"
#include "corvane/organisers/LogbookDatabase.h"
#include "corvane/organisers/Organisers.h"
#include "corvane/core/MainFrame.h"
#include "platform/DisplayGone.h"
#include "platform/Program.h"
#include "platform/SettingsStore.h"
#include "platform/TerminationSignals.h"
#include "shared/SettingsFileCheck.h"
#include "shared/artwork/ToolbarIcons.h"

#include <QApplication>

int main(int argc, char** argv)
{
    platform::setProgram(platform::corvaneIdentity());
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QString::fromLatin1(platform::kOrganisation));
    QApplication::setApplicationName(platform::program().name);
    QApplication::setWindowIcon(artwork::applicationIcon());

    InstallFrontPanel();
    InstallMainFrame();
    InstallMemoryTools();
    InstallProgramOptions();
    InstallOrganisers();
    InstallBandsAndScans();
    InstallLogbook();
    CRadioApp radioApp;
    // A settings file it cannot read is said as soon as the program runs.
    CSettingsFileCheck::CheckAtStart();
    // Ended by the system, it first releases what it keyed for another program.
    // A second signal is not asked twice: it ends the program.
    bool started = false;
    platform::onTerminationSignal(&app, [&started, ending = false](int nSignal) mutable {
        CMainFrame* frame = GetMainFrame();
        if (!started) {
            // During start-up: what it has set so far is written. The main
            // window is not whole yet: its place and bars as stored stay.
            platform::SettingsStore::sync();
            platform::endBySignal(nSignal);
        }
        if (!frame || ending)
            platform::endBySignal(nSignal);
        ending = true;
        frame->EndBySignal();
    });
    // Its display gone, it ends as ended by the system, its windows left as
    // they are; during start-up as a signal ends it then.
    platform::onDisplayGone([&] {
        if (!started)
            platform::endAtOnce();
        if (CMainFrame* frame = GetMainFrame())
            frame->EndWithoutDisplay();
        ResetLogbookDatabase();
        radioApp.ExitInstance();
        radioApp.EndWithoutWindows();
    });
    // A refused second copy, a cancelled start-up or a frame that cannot be
    // made end the program here.
    if (!radioApp.InitInstance()) {
        radioApp.ExitInstance();
        return 0;
    }
    started = true;
    const int result = app.exec();
    radioApp.ExitInstance();
    return result;
}
