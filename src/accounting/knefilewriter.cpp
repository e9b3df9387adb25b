/*
 * Collects the records of one accounting file in memory, checks each field as it is set and writes
 * everything on close(). A caller opens the writer, then begins, fills and writes each record in
 * the fixed order header, version, bookings, sum, end. Wrong calls are refused with a result code,
 * while bad data is kept and listed as an error. Earlier records steer later checks: the header
 * gives the year for booking dates, the version record the account length, and the bookings the
 * total that the sum record must match.
 */
#include "accounting/knefilewriter.h"

#include "net/safename.h"
#include "platform/codepage/cp1252.h"
#include "platform/folders/savefile.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <initializer_list>

namespace {

// What a field must hold; the texts of the error list name it.
enum class Rule {
    Digits,       // 1 to `length` digits
    Account,      // digits, at most k + 1 of them
    Cents,        // a whole number of cents
    DayMonthYear, // "ddmmyy"
    DayMonth,     // "ddmm", a leading zero dropped
    Alnum,        // exactly `length` letters or digits
    Letters,      // exactly `length` capital letters
    Text,         // at most `length` characters, longer ones cut
    Version,      // "1,k,k,code"
    Rate,         // a tax rate, 0 to 99.99
};

struct FieldSpec {
    const char *name;
    Rule rule;
    // Read by check() for Digits, Cents, Alnum and Letters and by correct() for Text. The other
    // rules carry their own limits, so changing the number there has no effect.
    int length;
    bool required;
};

struct RecordSpec {
    const char *type;
    // beginRecord() casts this number to Kind, so both must keep the same numbering: 1 header, 2
    // version, 3 booking, 4 sum, 5 end.
    int kind; // KneFileWriter's Kind, as a number
    std::initializer_list<FieldSpec> fields;
};

// The records and fields of the layout, in the order the file expects them.
const RecordSpec kRecords[] = {
    {"Datev-FBOP-Vollvorlauf-KNE",
     1,
     {{"Datentraegernummer", Rule::Alnum, 3, true},
      {"DFV-Kennzeichen", Rule::Letters, 2, false},
      {"Berater", Rule::Digits, 7, true},
      {"Mandant", Rule::Digits, 5, true},
      {"Abrechnungsnummer", Rule::Digits, 6, true},
      {"Datum-von", Rule::DayMonthYear, 6, true},
      {"Datum-bis", Rule::DayMonthYear, 6, true},
      {"PN-Seite", Rule::Digits, 3, false}}},
    {"Datev-FBOP-Versionssatz", 2, {{"Versionskennzeichen", Rule::Version, 0, true}}},
    {"Datev-FBOP-Buchungssatz-KNE",
     3,
     {{"Umsatz", Rule::Cents, 12, true},
      {"BU-Schluessel", Rule::Digits, -2, false},
      {"Gegenkonto", Rule::Account, 0, true},
      {"Belegfeld1", Rule::Text, 12, false},
      {"Datum", Rule::DayMonth, 4, true},
      {"Konto", Rule::Account, 0, true},
      {"Text", Rule::Text, 30, false},
      {"Waehrungskennung", Rule::Letters, 3, false},
      {"Kost1", Rule::Text, 8, false},
      {"Kost2", Rule::Text, 8, false},
      {"Steuersatz", Rule::Rate, 0, false}}},
    {"Datev-FIBU-KNE-Gruppensumme", 4, {{"Summe", Rule::Cents, 14, true}}},
    {"Datev-Mandantenende", 5, {}},
};

const RecordSpec *recordSpec(const QString &type) {
    // The name must match exactly, including upper and lower case; null means the layout has no
    // such record.
    for (const RecordSpec &r : kRecords)
        if (type == QLatin1String(r.type))
            return &r;
    return nullptr;
}

// Looks up the layout of the current record. Its kind came from this same table, which is why the
// callers use the result without a null check.
const RecordSpec *recordSpec(int kind) {
    for (const RecordSpec &r : kRecords)
        if (r.kind == kind)
            return &r;
    return nullptr;
}

const FieldSpec *fieldSpec(const RecordSpec &record, const QString &name) {
    for (const FieldSpec &f : record.fields)
        if (name == QLatin1String(f.name))
            return &f;
    return nullptr;
}

bool allDigits(const QString &s) {
    // Only the ASCII digits count, and an empty text is no number. QChar's own digit test would
    // also let digits of other scripts through.
    return !s.isEmpty() &&
           std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::optional<QDate> dayMonthYear(const QString &s) {
    // The length is checked first because the parts are cut out by position: "050326" gives day
    // 05, month 03 and year 2026. An impossible day such as "310226" fails the isValid() test
    // below.
    if (s.size() != 6 || !allDigits(s))
        return std::nullopt;
    // Two-digit years of the file are this century's.
    const QDate d(2000 + s.mid(4, 2).toInt(), s.mid(2, 2).toInt(), s.left(2).toInt());
    return d.isValid() ? std::optional(d) : std::nullopt;
}

// Values holding the separators or a quote are quoted, quotes doubled.
QString quoted(const QString &value) {
    // For example a;b stays one value as "a;b", and 5" becomes "5""". A value without these
    // characters goes out as it is.
    if (!value.contains(u';') && !value.contains(u'=') && !value.contains(u'"'))
        return value;
    QString v = value;
    v.replace(u'"', QLatin1String("\"\""));
    return u'"' + v + u'"';
}

} // namespace

quint16 KneFileWriter::open(const QString &format, const QString &, const QString &folder,
                            qint32 version, qint32 maxBookings) {
    // The arguments are all checked before any state changes, so a refused call leaves the records
    // and errors of an earlier export readable. The unnamed second argument is not used.
    if (open_)
        return AlreadyOpen;
    if (format != QLatin1String(kFormat))
        return UnknownFormat;
    if (version != kLayoutVersion)
        return UnsupportedVersion;
    if (maxBookings < 1 || maxBookings > kMaxBookings)
        return BadBookingLimit;
    const QFileInfo dir(folder);
    if (folder.isEmpty() || !dir.isDir() || !dir.isWritable())
        return FolderUnusable;
    // Everything gathered by an earlier export is dropped here, so one writer can be opened again
    // after close().
    current_.reset();
    written_.clear();
    errors_.clear();
    last_ = Kind::None;
    bookings_ = bookingSum_ = 0;
    accountLength_ = periodYear_ = 0;
    open_ = true;
    // The absolute path keeps the target fixed even if the working directory changes before
    // close().
    folder_ = dir.absoluteFilePath();
    maxBookings_ = maxBookings;
    return Ok;
}

quint16 KneFileWriter::beginRecord(const QString &type) {
    if (!open_)
        return NotOpen;
    const RecordSpec *layout = recordSpec(type);
    if (!layout)
        return UnknownRecord;
    // A record begun and never filled (after the last booking) is dropped.
    if (current_ && !current_->fields.isEmpty())
        return RecordOutOfOrder;
    const auto kind = Kind(layout->kind);
    // The order is judged by the last record written, not by the last one begun. Bookings may
    // repeat, and the sum may follow the version record directly, so an export without bookings is
    // possible. A second header is refused because last_ is no longer None.
    const bool inOrder = [&] {
        switch (kind) {
        case Kind::Header:
            return last_ == Kind::None;
        case Kind::Version:
            return last_ == Kind::Header;
        case Kind::Booking:
        case Kind::Sum:
            return last_ == Kind::Version || last_ == Kind::Booking;
        case Kind::End:
            return last_ == Kind::Sum;
        case Kind::None:
            break;
        }
        return false;
    }();
    if (!inOrder)
        return RecordOutOfOrder;
    current_ = Record{kind, type, {}};
    return Ok;
}

// Stores one field of the current record. A field may be set once per record, even if its first
// value was empty. A value that fails its check is listed and still stored, so Ok says only that
// the call was allowed; the caller sees data problems in errorCount.
quint16 KneFileWriter::setField(const QString &name, const QString &value, qint32 &errorCount) {
    if (!open_)
        return NotOpen;
    if (!current_)
        return NoRecord;
    const FieldSpec *layout = fieldSpec(*recordSpec(int(current_->kind)), name);
    if (!layout)
        return UnknownField;
    if (fieldValue(*current_, name))
        return FieldTwice;
    // Correcting comes first, so the check and the file see the same value: a booking text of 35
    // characters is cut to 30.
    const QString v = correct(name, value, errorCount);
    check(name, v, errorCount);
    current_->fields.append({name, v});
    return Ok;
}

quint16 KneFileWriter::writeRecord(qint32 &errorCount) {
    if (!open_)
        return NotOpen;
    if (!current_)
        return NoRecord;
    // With a limit of 2 the third booking is refused here. It stays the current record, so close()
    // answers NotFinished if it holds fields.
    if (current_->kind == Kind::Booking && bookings_ >= maxBookings_)
        return TooManyBookings;
    for (const FieldSpec &f : recordSpec(int(current_->kind))->fields) {
        const QString name = QLatin1String(f.name);
        // A field that was not set and one set to an empty text count alike as missing. The record
        // is written all the same, with the gap in the error list.
        if (f.required && fieldValue(*current_, name).value_or(QString()).isEmpty())
            addError(errorCount, MissingField, name, QStringLiteral("Pflichtfeld fehlt"),
                     QString());
    }
    if (current_->kind == Kind::Booking) {
        ++bookings_;
        // The running total takes only amounts that parse as whole numbers: "1500" and "-500" give
        // 1000. An unreadable amount was already listed by check() and adds nothing, though the
        // booking itself is counted.
        const QString amount = fieldValue(*current_, QStringLiteral("Umsatz")).value_or(QString());
        bool ok = false;
        const qint64 cents = amount.toLongLong(&ok);
        if (ok)
            bookingSum_ += cents;
    }
    // Only a written record moves the order on, so this step decides what beginRecord() and
    // nextBooking() accept next.
    last_ = current_->kind;
    written_.append(*current_);
    current_.reset();
    return Ok;
}

quint16 KneFileWriter::nextBooking() {
    if (!open_)
        return NotOpen;
    // Continues a run of bookings, so the last written record must be a booking and no other
    // record may be open. The empty record begun here may be left unused: beginRecord() replaces
    // it and close() ignores it.
    if (last_ != Kind::Booking || current_)
        return NoBookingWritten;
    current_ = Record{Kind::Booking, QLatin1String(recordSpec(int(Kind::Booking))->type), {}};
    return Ok;
}

quint16 KneFileWriter::close() {
    if (!open_)
        return NotOpen;
    // An open record with fields, or a missing end record, stops the export before the disk is
    // touched.
    if ((current_ && !current_->fields.isEmpty()) || last_ != Kind::End)
        return NotFinished;
    // The first line names the format and the layout version; after it comes one line per record,
    // each ended by CR and LF.
    QByteArray out = "KNE-Textformat;Version=" + QByteArray::number(kLayoutVersion) + "\r\n";
    for (const Record &r : written_) {
        QString line = r.type;
        // Fields go out in the order they were set, as in the record type followed by
        // ;Umsatz=1500;Gegenkonto=8400. Only the value is quoted, since the names come from the
        // layout table.
        for (const auto &[name, value] : r.fields)
            line += u';' + name + u'=' + quoted(value);
        out += cp1252::encode(line) + "\r\n";
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit. A short write
    // returns before that, so an older file of the same name stays as it was. The writer then
    // remains open and close() can be called again.
    QSaveFile file(QDir(folder_).filePath(fileName()));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() ||
        !platform::commitWhole(file))
        return WriteFailed;
    // The records and errors are kept, so fileName() and getError() still answer after closing.
    open_ = false;
    current_.reset();
    return Ok;
}

quint16 KneFileWriter::getError(qint32 index, KneError &error) {
    // The index counts from 0, unlike the record number inside an entry, which counts from 1.
    if (index < 0 || index >= errors_.size())
        return NoSuchError;
    error = errors_[index];
    return Ok;
}

quint16 KneFileWriter::getErrorCount(qint32 &count) {
    count = qint32(errors_.size());
    return Ok;
}

QString KneFileWriter::fileName() const {
    if (written_.isEmpty())
        return {};
    // The first written record is the header, because beginRecord() accepts nothing else at the
    // start. Its dates 010326 and 310326 give KNE_010326_310326.txt. They may also be texts that
    // failed their check, so the name goes through safeBaseName().
    const Record &header = written_.first();
    const QString name = QStringLiteral("KNE_") +
                         fieldValue(header, QStringLiteral("Datum-von")).value_or(QString()) +
                         u'_' +
                         fieldValue(header, QStringLiteral("Datum-bis")).value_or(QString()) +
                         QStringLiteral(".txt");
    return safeBaseName(name, QStringLiteral("KNE.txt"));
}

void KneFileWriter::addError(qint32 &count, ErrorNumber number, const QString &field,
                             const QString &description, const QString &value,
                             const QString &corrected) {
    // A cut text or replaced characters leave a usable value and are listed as Corrected; the
    // other numbers are listed as Error. The record number is that of the open record: with two
    // records written it is 3. The caller's count is only raised here, not reset, so it can run
    // over the whole export.
    const bool fixed = number == TextCut || number == CharactersReplaced;
    errors_.append(KneError{number, recordNumber(), fixed ? Corrected : Error, fixed ? 1 : 0, field,
                            description, value, corrected});
    ++count;
}

QString KneFileWriter::correct(const QString &field, const QString &value, qint32 &count) {
    // Line breaks and other control characters would break the line of the
    // record; characters outside the code page cannot be written.
    QString clean = value;
    // Each control character becomes one space, so the length stays the same: a tab between two
    // words separates them still.
    for (QChar &c : clean)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u' ';
    // Encoding and decoding again shows what the file will really hold. A character the code page
    // lacks comes back changed, which the comparison below detects.
    clean = cp1252::decode(cp1252::encode(clean));
    if (clean != value)
        addError(count, CharactersReplaced, field,
                 QStringLiteral("Zeichen ersetzt, die die Datei nicht aufnehmen kann"), value,
                 clean);
    const FieldSpec *layout = fieldSpec(*recordSpec(int(current_->kind)), field);
    // The cut works on the cleaned text, so one value can bring two entries, one for replaced
    // characters and one for the cut.
    if (layout->rule == Rule::Text && clean.size() > layout->length) {
        const QString cut = clean.left(layout->length);
        addError(count, TextCut, field,
                 QStringLiteral("Text auf %1 Zeichen gekürzt").arg(layout->length), clean, cut);
        clean = cut;
    }
    return clean;
}

bool KneFileWriter::isBookingDate(const QString &value) const {
    // A leading zero must be dropped, so 5 March is "503" and "0503" is refused. Padding to four
    // digits below makes day and month readable by position.
    if (!allDigits(value) || value.size() < 3 || value.size() > 4 || value.startsWith(u'0'))
        return false;
    const QString ddmm = value.rightJustified(4, u'0');
    // Without a period a leap day is let through.
    const int year = periodYear_ > 0 ? periodYear_ : 2000;
    return QDate(year, ddmm.mid(2, 2).toInt(), ddmm.left(2).toInt()).isValid();
}

// Lists what is wrong with a value and leaves the value itself alone. Two rules also keep what
// they read for later records: Datum-von sets the year of the period and the version record the
// account length, both only when valid.
void KneFileWriter::check(const QString &field, const QString &value, qint32 &count) {
    if (value.isEmpty())
        return; // a required field left empty is listed when the record is written
    const FieldSpec &layout = *fieldSpec(*recordSpec(int(current_->kind)), field);
    auto invalid = [&](const QString &description) {
        addError(count, InvalidValue, field, description, value);
    };
    switch (layout.rule) {
    case Rule::Digits: {
        // A negative length asks for exactly that many digits.
        const int n = qAbs(layout.length);
        if (!allDigits(value) || value.size() > n || (layout.length < 0 && value.size() != n))
            invalid(layout.length < 0 ? QStringLiteral("Erwartet: genau %1 Ziffern").arg(n)
                                    : QStringLiteral("Erwartet: höchstens %1 Ziffern").arg(n));
        break;
    }
    case Rule::Account: {
        // With k = 4 an account may have 5 digits. If the version record held no usable k, the
        // limit is 9, one more than the longest k of 8.
        const int n = accountLength_ > 0 ? accountLength_ + 1 : 9;
        if (!allDigits(value) || value.size() > n)
            invalid(QStringLiteral("Erwartet: eine Kontonummer mit höchstens %1 Ziffern").arg(n));
        break;
    }
    case Rule::Cents: {
        // A leading minus is allowed and does not count towards the length. The length limit also
        // keeps the number within qint64 for the comparison below.
        const QString digits = value.startsWith(u'-') ? value.mid(1) : value;
        if (!allDigits(digits) || digits.size() > layout.length)
            invalid(QStringLiteral("Erwartet: ein ganzer Betrag in Cent"));
        else if (field == u"Summe" && value.toLongLong() != bookingSum_)
            addError(count, SumDiffers, field,
                     QStringLiteral("Summe weicht von den geschriebenen Buchungen ab (%1)")
                         .arg(bookingSum_),
                     value);
        break;
    }
    case Rule::DayMonthYear: {
        const auto date = dayMonthYear(value);
        if (!date) {
            invalid(QStringLiteral("Erwartet: ein gültiges Datum TTMMJJ"));
            break;
        }
        if (field == u"Datum-von")
            periodYear_ = date->year();
        // The period is compared only if Datum-von was set before Datum-bis. Equal dates pass, so
        // a period of one day is valid.
        const auto from = dayMonthYear(
            current_ ? fieldValue(*current_, QStringLiteral("Datum-von")).value_or(QString())
                     : QString());
        if (field == u"Datum-bis" && from && *date < *from)
            invalid(QStringLiteral("Datum-bis liegt vor Datum-von"));
        break;
    }
    case Rule::DayMonth:
        if (!isBookingDate(value))
            invalid(QStringLiteral("Erwartet: ein gültiges Datum TTMM ohne führende Null"));
        break;
    case Rule::Alnum:
        if (value.size() != layout.length || !std::all_of(value.begin(), value.end(), [](QChar c) {
                return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z');
            }))
            invalid(QStringLiteral("Erwartet: %1 Großbuchstaben oder Ziffern").arg(layout.length));
        break;
    case Rule::Letters:
        if (value.size() != layout.length || !std::all_of(value.begin(), value.end(), [](QChar c) {
                return c >= u'A' && c <= u'Z';
            }))
            invalid(QStringLiteral("Erwartet: %1 Großbuchstaben").arg(layout.length));
        break;
    case Rule::Version: {
        // Both lengths must be the same: "1,4,4,AB" sets k to 4, while "1,4,5,AB" fits the pattern
        // and is refused by the comparison of the two captures.
        static const QRegularExpression form(QStringLiteral("^1,([4-8]),([4-8]),[A-Z0-9]{1,4}$"));
        const auto m = form.match(value);
        if (!m.hasMatch() || m.captured(1) != m.captured(2)) {
            invalid(QStringLiteral("Erwartet: 1,k,k,Kürzel mit einer Kontenlänge k von 4 bis 8"));
            break;
        }
        accountLength_ = m.captured(1).toInt();
        break;
    }
    case Rule::Rate: {
        // Accepts "19", "7,5" and "7.50", with comma or point. A sign, a percent mark or a third
        // decimal is refused.
        static const QRegularExpression form(QStringLiteral("^\\d{1,2}([.,]\\d{1,2})?$"));
        if (!form.match(value).hasMatch())
            invalid(QStringLiteral("Erwartet: ein Steuersatz von 0 bis 99,99"));
        break;
    }
    case Rule::Text:
        break;
    }
}

// Tells a field that was not set (nullopt) from one set to an empty text. setField() needs the
// difference to detect a second setting.
std::optional<QString> KneFileWriter::fieldValue(const Record &record, const QString &field) const {
    for (const auto &[name, value] : record.fields)
        if (name == field)
            return value;
    return std::nullopt;
}
