#include "platform/DisplayGone.h"
#include "platform/Program.h"
#include "platform/TerminationSignals.h"
#include "shared/SettingsFileCheck.h"
#include "shared/artwork/ToolbarIcons.h"
#include "brevio/core/MainFrame.h"
#include "brevio/core/PSK31App.h"
#include "brevio/display/DisplayComponents.h"
#include "brevio/tools/ToolComponents.h"

#include <QApplication>

int main(int argc, char** argv)
{
    platform::setProgram(platform::brevioIdentity());
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QString::fromLatin1(platform::kOrganisation));
    QApplication::setApplicationName(platform::program().name);
    QApplication::setWindowIcon(artwork::applicationIcon());
    QApplication::setQuitOnLastWindowClosed(true);
    InstallDisplayComponents();
    InstallToolComponents();
    CPSK31App& theApp = TheApp();
    // A settings file it cannot read is said as soon as the program runs.
    CSettingsFileCheck::CheckAtStart();
    // Its display gone, it ends as ended by the system, its windows left as
    // they are; during start-up as a signal ends it then.
    bool started = false;
    platform::onDisplayGone([&started] {
        if (!started)
            platform::endAtOnce();
        if (CMainFrame* frame = TheApp().GetMainFrame())
            frame->CloseWithoutDisplay();
        TheApp().ExitInstance();
        TheApp().EndWithoutWindows();
    });
    if (!theApp.InitInstance(QApplication::arguments())) {
        theApp.ExitInstance();
        return 0;
    }
    started = true;
    // Ended by the system during an over, the program ends the over and
    // unkeys the radio before it goes, as its own closing does.
    platform::onTerminationSignal(&app, [](int nSignal) {
        if (CMainFrame* frame = TheApp().GetMainFrame())
            frame->CloseOnSignal(nSignal);
        QCoreApplication::exit(128 + nSignal);
    });
    const int result = app.exec();
    theApp.ExitInstance();
    theApp.DestroyWindows();
    return result;
}
