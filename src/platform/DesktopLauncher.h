#pragma once
// The launcher that Tools > Add Desktop Icon puts on the operator's desktop
// in both programs: "NAME.desktop" starting the program, with its icon.
#include <QString>

namespace platform {

// Writes the launcher into the folder (the desktop folder) and marks it
// executable, which desktops ask of a launcher before they start it. The
// icon is left out when empty. False, with the reason, when it could not be
// written or marked.
bool writeDesktopLauncher(const QString& folder, const QString& name, const QString& program, const QString& icon,
                          QString* errorText = nullptr);

} // namespace platform
