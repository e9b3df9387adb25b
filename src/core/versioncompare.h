#pragma once

#include <QString>

// Program versions ("2.5.10") compared part by part as numbers, so that
// 2.5.10 is newer than 2.5.9. A missing part counts as 0 ("2.5" equals
// "2.5.0"); within a part the leading digits count as the number and any
// rest ("10b") decides between equal numbers as text. Blanks around the
// version are ignored.
//
// Negative when a is older than b, 0 when equal, positive when newer.
int compareVersions(const QString &a, const QString &b);

inline bool isNewerVersion(const QString &candidate, const QString &current) {
    return compareVersions(candidate, current) > 0;
}
