#pragma once
#include <QString>

namespace platform {

// Starts the program file at the path as a program of its own (in its own
// folder, outliving this one), not as a document for the desktop to open.
// False with the reason when it could not be started.
bool startProgram(const QString& path, QString* pstrReason = nullptr);

} // namespace platform
