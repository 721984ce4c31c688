#pragma once
// PSK31 Brevio's program ended as a test that ran it in the test program
// leaves it: windows gone, the instance ended, its start-up dialog and
// engine choices forgotten, so that the next test starts it afresh.
namespace testsupport {

void EndBrevioProgram();

} // namespace testsupport
