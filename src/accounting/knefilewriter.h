#pragma once

// The local accounting file: the booking records of one export in the
// documented text layout of docs/accounting-file.md, checked field by field.
// Records are kept until close(), which writes the whole file at once, so a
// failed export never leaves half a file and never harms an older one.

#include "accounting/knewriter.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

class KneFileWriter final : public KneWriter {
public:
    // Result codes; 0 is success, the others numbered on in the order of
    // docs/accounting-file.md.
    enum Result : quint16 {
        Ok = 0,
        UnknownFormat,
        FolderUnusable,
        UnsupportedVersion,
        BadBookingLimit,
        NotOpen,
        AlreadyOpen,
        UnknownRecord,
        RecordOutOfOrder,
        NoRecord,
        UnknownField,
        FieldTwice,
        TooManyBookings,
        NoBookingWritten,
        NotFinished,
        WriteFailed,
        NoSuchError,
    };
    static_assert(NoSuchError == 16);

    // The error numbers of the list, from 1.
    enum ErrorNumber : qint32 {
        MissingField = 1,
        InvalidValue,
        TextCut,
        CharactersReplaced,
        SumDiffers
    };
    enum Category : qint32 { Error = 1, Corrected = 2 };

    static constexpr const char *kFormat = "Datev-FBOP-BW-KNE";
    static constexpr qint32 kLayoutVersion = 2;
    static constexpr qint32 kMaxBookings = 99999;

    quint16 open(const QString &format, const QString &second, const QString &folder,
                 qint32 version, qint32 maxBookings) override;
    quint16 close() override;
    quint16 beginRecord(const QString &type) override;
    quint16 writeRecord(qint32 &errorCount) override;
    quint16 setField(const QString &name, const QString &value, qint32 &errorCount) override;
    quint16 getError(qint32 index, KneError &error) override;
    quint16 getErrorCount(qint32 &count) override;
    quint16 nextBooking() override;

    // The file close() writes (or wrote); empty before the first record.
    QString fileName() const;

private:
    enum class Kind { None, Header, Version, Booking, Sum, End };
    struct Record {
        Kind kind = Kind::None;
        QString type;
        QList<std::pair<QString, QString>> fields;
    };

    void addError(qint32 &count, ErrorNumber number, const QString &field,
                  const QString &description, const QString &value,
                  const QString &corrected = QString());
    // The value as it goes into the file, with its corrections listed.
    QString correct(const QString &field, const QString &value, qint32 &count);
    void check(const QString &field, const QString &value, qint32 &count);
    bool isBookingDate(const QString &value) const;
    std::optional<QString> fieldValue(const Record &record, const QString &field) const;
    qint32 recordNumber() const { return qint32(written_.size()) + 1; }

    bool open_ = false;
    QString folder_;
    qint32 maxBookings_ = 0;
    std::optional<Record> current_;
    QList<Record> written_;
    Kind last_ = Kind::None;
    qint64 bookings_ = 0;
    qint64 bookingSum_ = 0;
    int accountLength_ = 0; // k of the version record; 0 while unknown
    int periodYear_ = 0;    // the year of the period, for leap days
    QList<KneError> errors_;
};
