#pragma once

#include <QString>

// The user's system folders on Linux, with "/" as separator, as the platform
// gives them (no trailing separator); empty when they cannot be determined.

QString systemTempFolder();
// The per-user root under which programs keep their own data folders
// (XDG data home, ~/.local/share), the counterpart of local application data.
QString localAppDataFolder();
QString documentsFolder();
