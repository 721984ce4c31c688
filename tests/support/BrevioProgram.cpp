/*
 * Runs PSK31 Brevio inside the test program. BecomeBrevio sets the identity, the sleeper and
 * default settings. PrepareBrevioProgram fixes the engine library and answers the start-up dialog.
 * StartBrevioProgram then calls InitInstance, and EndBrevioProgram undoes all of it in turn.
 */
#include "support/BrevioProgram.h"

#include "brevio/core/DspLibrary.h"
#include "brevio/core/PSK31App.h"
#include "brevio/core/PSK31Settings.h"
#include "platform/Program.h"
#include "platform/Sleeper.h"

#include <QDialog>
#include <QString>

namespace testsupport {

void BecomeBrevio(platform::Sleeper& sleeper, const char* fileSpeed)
{
    qputenv("PSKMODEM117_FILE_SPEED", fileSpeed);
    platform::setProgram(platform::brevioIdentity());
    platform::Sleeper::setInstance(&sleeper);
    // Both current and previous settings are reset, so a test starts from defaults whatever an
    // earlier test left.
    CurrentSettings().SetDefaults();
    PreviousSettings().SetDefaults();
}

void UseWaveFiles(CPSK31Settings& s, const QString& input, const QString& output)
{
    s.m_nTxDelay = 0;
    s.m_strInputWaveFile = input;
    s.m_bOutputEnable = 1;
    s.m_strOutputWaveFile = output;
    s.m_nOutputLimit = 0;
    s.m_bOutputAppend = 0;
    s.m_bSoundcardEchoOutput = 0;
}

void PrepareBrevioProgram(const char* dspLibrary, int layout)
{
    TheApp().SetDspLibraryPath(QString::fromUtf8(dspLibrary));
    // The runner stands in for the dialog: it writes the chosen layout and returns Accepted
    // without showing anything.
    TheApp().SetStartupDialogRunner([layout](CMainFrame*, int* pnLayout) {
        *pnLayout = layout;
        return int(QDialog::Accepted);
    });
}

bool StartBrevioProgram(const QStringList& options)
{
    // The program's name comes first, ahead of the caller's options, as in a real command line.
    return TheApp().InitInstance(QStringList{QStringLiteral("brevio")} + options);
}

bool StartBrevioProgram(const char* dspLibrary, int layout, const QStringList& options)
{
    PrepareBrevioProgram(dspLibrary, layout);
    return StartBrevioProgram(options);
}

void EndBrevioProgram()
{
    // Windows go before ExitInstance. The runner, library path and loaded library are then
    // cleared, so the next prepare starts from nothing.
    TheApp().DestroyWindows();
    TheApp().ExitInstance();
    TheApp().ReleaseMutex();
    TheApp().SetStartupDialogRunner(nullptr);
    TheApp().SetDspLibraryPath(QString());
    ForgetDspLibrary();
}

} // namespace testsupport
