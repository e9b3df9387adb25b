/*
 * Writes dates as ISO text and reads ISO or German dates; an invalid date is written as an empty
 * text.
 */
#include "platform/widgets/forms_dates.h"

namespace forms {

QString isoDate(const QDate &date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString isoToday() {
    return isoDate(QDate::currentDate());
}

// Only the leading ten characters count, so "2024-03-05 12:30" gives 5 March 2024. "0000-00-00"
// has the right shape but fails isValid().
std::optional<QDate> readDate(const QString &text) {
    const QString t = text.trimmed();
    for (const char *format : {"yyyy-MM-dd", "dd.MM.yyyy"}) {
        const QString f = QString::fromLatin1(format);
        if (t.size() < f.size())
            continue;
        const QDate d = QDate::fromString(t.left(f.size()), f);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

} // namespace forms
