#pragma once

// Dates as the server writes them: "YYYY-MM-DD"; "0000-00-00" is the
// server's empty date.

#include <QDate>
#include <QString>

#include <optional>

namespace forms {

QString isoDate(const QDate &date);
// Today's date in that form.
QString isoToday();
// A date the server or the user wrote ("YYYY-MM-DD…" or "dd.MM.yyyy");
// "0000-00-00", blanks and anything else are no date.
std::optional<QDate> readDate(const QString &text);

} // namespace forms
