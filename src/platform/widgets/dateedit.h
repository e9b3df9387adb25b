#pragma once

#include <QDateEdit>
#include <QDateTimeEdit>

#include <optional>

// The calendar control of the forms: a date edit with a calendar popup that
// can also hold no date (shown empty), so that a record without a date never
// shows the previous record's date.
class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    std::optional<QDate> value() const;
    void setValue(const std::optional<QDate> &date);
    bool isNull() const;
    void setNull() { setValue(std::nullopt); }

    void stepBy(int steps) override;

protected:
    // A key or paste the edit does not take shows a hint at the box.
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The date-time picker of the forms: its value is shown and sent in its
// own display format (its custom format); it can hold no value as well.
class DateTimePicker : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit DateTimePicker(QWidget *parent = nullptr);

    // The wall-clock value in UTC: as local time the hour that daylight
    // saving skips would be no valid time at all.
    std::optional<QDateTime> value() const;
    void setValue(const std::optional<QDateTime> &value);
    bool isNull() const;
    void setNull() { setValue(std::nullopt); }

    // Shows only a time in that format ("HH:mm"). Qt fixes the date range of
    // a time-only format to one day and would clamp 23:59; the range stays
    // open, and 00:00 reads as a time, so such a picker shows no empty value.
    void setTimeFormat(const QString &format);

    void stepBy(int steps) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
