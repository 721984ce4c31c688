#pragma once
// PSK31 Brevio run in the test program, started and ended the same way by
// every test that runs it there. The start takes the engine library named
// and answers the start-up dialog with a layout, as the operator would; the
// end leaves the windows gone, the instance ended, its start-up dialog and
// engine choices forgotten, so that the next test starts it afresh.
//
//   ASSERT_TRUE(testsupport::StartBrevioProgram(DSP_LIBRARY_REAL));
//   ...
//   testsupport::EndBrevioProgram();
#include <QString>
#include <QStringList>

class CPSK31Settings;
namespace platform {
class Sleeper;
}

namespace testsupport {

// The test program made PSK31 Brevio, its settings at their defaults and its
// sleeps taken by sleeper, the engine reading and writing its wave files at
// fileSpeed times real time ("0": as fast as it can). Before the start.
void BecomeBrevio(platform::Sleeper& sleeper, const char* fileSpeed);

// Wave files in place of the sound card, and no transmit delay: input read
// as what is received, what goes on air written to output in place of what
// it held, with no length limit and not echoed on the sound card. The input
// switch is the caller's (it is never stored).
void UseWaveFiles(CPSK31Settings& s, const QString& input, const QString& output);

// The start-up dialog's layouts.
constexpr int kSuperBrowserLayout = 0;
constexpr int kClassicLayout = 1;  // channel 1 shown

// What the next start takes, for a test that starts the program later (or
// more than once): the engine library, and the layout chosen in the
// start-up dialog.
void PrepareBrevioProgram(const char* dspLibrary, int layout = kClassicLayout);
// Starts it as prepared, with the options after its name ("-nologo");
// TRUE once it is up.
bool StartBrevioProgram(const QStringList& options = {});
// Both.
bool StartBrevioProgram(const char* dspLibrary, int layout = kClassicLayout, const QStringList& options = {});

void EndBrevioProgram();

} // namespace testsupport
