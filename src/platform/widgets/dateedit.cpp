#include "platform/widgets/dateedit.h"

#include <QCalendarWidget>
#include <QEvent>

namespace {

// The lowest value stands for "no date"; the special value text shows it
// as an empty field. The edits hold wall-clock values in UTC: local time
// zones (1752 is in local mean time) would shift the days they show.
const QDateTime &noDate() {
    static const QDateTime d(QDate(1752, 9, 14), QTime(0, 0), Qt::UTC);
    return d;
}

QDateTime wallClock(const QDateTime &v) {
    return QDateTime(v.date(), v.time(), Qt::UTC);
}

void makeNullable(QDateTimeEdit *edit, QObject *filter) {
    edit->setTimeSpec(Qt::UTC);
    edit->setMinimumDateTime(noDate());
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setCalendarPopup(true);
    edit->calendarWidget()->installEventFilter(filter);
    edit->setDateTime(noDate());
}

// A popup opened on an empty field starts at today's month, not in 1752.
bool showToday(QDateTimeEdit *edit, QObject *watched, QEvent *event) {
    if (watched == edit->calendarWidget() && event->type() == QEvent::Show &&
        edit->dateTime() == noDate()) {
        const QDate today = QDate::currentDate();
        edit->calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    return false;
}

} // namespace

DateEdit::DateEdit(QWidget *parent)
    : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    makeNullable(this, this);
}

std::optional<QDate> DateEdit::value() const {
    if (isNull())
        return std::nullopt;
    return date();
}

void DateEdit::setValue(const std::optional<QDate> &d) {
    setDateTime(d && d->isValid() ? QDateTime(*d, QTime(0, 0), Qt::UTC) : noDate());
}

bool DateEdit::isNull() const {
    return dateTime() == noDate();
}

void DateEdit::stepBy(int steps) {
    if (isNull())
        setDate(QDate::currentDate());
    else
        QDateEdit::stepBy(steps);
}

bool DateEdit::eventFilter(QObject *watched, QEvent *event) {
    return showToday(this, watched, event) || QDateEdit::eventFilter(watched, event);
}

DateTimePicker::DateTimePicker(QWidget *parent)
    : QDateTimeEdit(parent) {
    setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm"));
    makeNullable(this, this);
}

std::optional<QDateTime> DateTimePicker::value() const {
    if (isNull())
        return std::nullopt;
    return dateTime();
}

void DateTimePicker::setValue(const std::optional<QDateTime> &v) {
    setDateTime(v && v->isValid() ? wallClock(*v) : noDate());
}

bool DateTimePicker::isNull() const {
    return dateTime() == noDate();
}

void DateTimePicker::setTimeFormat(const QString &format) {
    setDisplayFormat(format);
    setDateTimeRange(noDate(), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC));
    setSpecialValueText(QString());
}

void DateTimePicker::stepBy(int steps) {
    if (isNull())
        setDateTime(wallClock(QDateTime::currentDateTime()));
    else
        QDateTimeEdit::stepBy(steps);
}

bool DateTimePicker::eventFilter(QObject *watched, QEvent *event) {
    return showToday(this, watched, event) || QDateTimeEdit::eventFilter(watched, event);
}
