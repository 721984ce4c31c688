#pragma once
// PSK31 Brevio's macros file, written into a data folder before the program
// starts.
#include <QString>

namespace testsupport {

// nCount enabled macros, the n-th titled "Macro n" (short title "Mn") and
// sending strTextFormat with n for "%1", with the macro flags nFlags (0x02:
// send at once); false when the file could not be written.
bool WriteMacros(const QString& folder, int nCount, const QString& strTextFormat, int nFlags = 0);

} // namespace testsupport
