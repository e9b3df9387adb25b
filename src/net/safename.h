#pragma once

#include <QString>

// A file name from server or user text reduced to a plain name that stays
// inside the folder it is joined to: letters and digits (of any script),
// "_", "-", "."; no separators, no "..", no leading dot, at most 120
// characters. Only the part after the last "/" or "\" counts; an empty
// result becomes fallback.
QString safeBaseName(const QString &name, const QString &fallback = QStringLiteral("download"));
// folder + "/" + the safe base name, or empty when the result would leave
// the folder.
QString joinSafely(const QString &folder, const QString &name);
