#include "support/BrevioProgram.h"

#include "brevio/core/DspLibrary.h"
#include "brevio/core/PSK31App.h"

#include <QString>

namespace testsupport {

void EndBrevioProgram()
{
    TheApp().DestroyWindows();
    TheApp().ExitInstance();
    TheApp().ReleaseMutex();
    TheApp().SetStartupDialogRunner(nullptr);
    TheApp().SetDspLibraryPath(QString());
    ForgetDspLibrary();
}

} // namespace testsupport
