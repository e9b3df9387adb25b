#include "platform/widgets/dateedit.h"

#include "platform/widgets/inputguard.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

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

// "TT.MM.JJJJ hh:mm" for "dd.MM.yyyy HH:mm", as a German user reads a form.
QString formatForTheEye(QString format) {
    return format.replace(QStringLiteral("dd"), QStringLiteral("TT"))
        .replace(QStringLiteral("yyyy"), QStringLiteral("JJJJ"))
        .replace(QStringLiteral("HH"), QStringLiteral("hh"));
}

// A typed character or a paste, with the text and the place before it.
struct Typed {
    bool typed = false;
    QString text;
    int cursor = 0;
};

Typed before(const QDateTimeEdit &edit, const QLineEdit &line, const QKeyEvent &event) {
    const QString t = event.text();
    const bool character = !t.isEmpty() && t.at(0) >= u' ' && t.at(0) != u'\x7f' &&
                           !(event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    return {character || event.matches(QKeySequence::Paste), edit.text(), line.cursorPosition()};
}

// What the edit took changed its text or moved on to the next part; what it
// did not take is told at the box, never dropped without a word.
void tellRefused(QDateTimeEdit *edit, const QLineEdit &line, const Typed &t,
                 const QKeyEvent &event) {
    if (!t.typed || edit->text() != t.text || line.cursorPosition() != t.cursor)
        return;
    InputGuard::report(edit, event.text(),
                       QStringLiteral("Dieses Feld nimmt nur ein Datum der Form %1 an.")
                           .arg(formatForTheEye(edit->displayFormat())));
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

void DateEdit::keyPressEvent(QKeyEvent *event) {
    const Typed t = before(*this, *lineEdit(), *event);
    QDateEdit::keyPressEvent(event);
    tellRefused(this, *lineEdit(), t, *event);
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

void DateTimePicker::keyPressEvent(QKeyEvent *event) {
    const Typed t = before(*this, *lineEdit(), *event);
    QDateTimeEdit::keyPressEvent(event);
    tellRefused(this, *lineEdit(), t, *event);
}

bool DateTimePicker::eventFilter(QObject *watched, QEvent *event) {
    return showToday(this, watched, event) || QDateTimeEdit::eventFilter(watched, event);
}
