#include "core/variant.h"

#include <cmath>
#include <limits>

VariantObject::~VariantObject() = default;

Variant Variant::null() {
    Variant v;
    v.v_ = NullTag{};
    return v;
}

Variant Variant::currency(qint64 scaled) {
    Variant v;
    v.v_ = CurrencyValue{scaled};
    return v;
}

Variant Variant::decimal(const QString &canonical) {
    Variant v;
    v.v_ = DecimalValue{canonical};
    return v;
}

int Variant::typeCode() const {
    switch (kind()) {
    case Kind::Empty:
        return vtEmpty;
    case Kind::Null:
        return vtNull;
    case Kind::Boolean:
        return vtBoolean;
    // The range decides the code, not how the value was made: 2147483647 reports vtI4, 2147483648
    // reports vtI8.
    case Kind::Integer: {
        const qint64 i = std::get<qint64>(v_);
        return (i >= std::numeric_limits<qint32>::min() && i <= std::numeric_limits<qint32>::max())
                   ? vtI4
                   : vtI8;
    }
    case Kind::Double:
        return vtR8;
    case Kind::Currency:
        return vtCurrency;
    case Kind::Decimal:
        return vtDecimal;
    case Kind::Date:
        return vtDate;
    case Kind::Text:
        return vtText;
    case Kind::Object:
        return vtObject;
    }
    return vtEmpty;
}

bool Variant::isNumber() const {
    switch (kind()) {
    case Kind::Integer:
    case Kind::Double:
    case Kind::Currency:
    case Kind::Decimal:
        return true;
    default:
        return false;
    }
}

static QString currencyText(qint64 scaled) {
    const bool negative = scaled < 0;
    // Negated as unsigned, because the lowest qint64 has no positive counterpart and its signed
    // negation would overflow.
    const quint64 magnitude = negative ? quint64(0) - quint64(scaled) : quint64(scaled);
    QString text = QString::number(magnitude / 10000);
    quint64 frac = magnitude % 10000;
    if (frac != 0) {
        // The padding keeps the zeros after the point: 10500 splits into 1 and 500, which becomes
        // "0500", then "05", and the result is "1.05".
        QString digits = QString::number(frac).rightJustified(4, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += u'.' + digits;
    }
    return negative ? u'-' + text : text;
}

QString Variant::toString() const {
    switch (kind()) {
    case Kind::Empty:
    case Kind::Null:
        return {};
    case Kind::Boolean:
        return std::get<bool>(v_) ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Integer:
        return QString::number(std::get<qint64>(v_));
    case Kind::Double: {
        const double d = std::get<double>(v_);
        // Whole numbers print through an integer, so 100000 never turns into an exponent form. The
        // size limit keeps infinity and huge values out of the cast; 15 digits hide binary noise,
        // so 0.1 + 0.2 reads "0.3".
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case Kind::Currency:
        return currencyText(std::get<CurrencyValue>(v_).scaled);
    case Kind::Decimal:
        return std::get<DecimalValue>(v_).text;
    case Kind::Date:
        return std::get<QDateTime>(v_).toString(Qt::ISODate);
    case Kind::Text:
        return std::get<QString>(v_);
    case Kind::Object:
        return {};
    }
    return {};
}

// Empty counts as a valid 0, while null, dates and objects fail. Text is read with a decimal point
// whatever the locale: " 1.5 " gives 1.5, but "1,5" and an empty text fail. On failure the result
// is 0, so only ok tells it from a real zero.
double Variant::toDouble(bool *ok) const {
    bool good = true;
    double d = 0;
    switch (kind()) {
    case Kind::Empty:
        d = 0;
        break;
    case Kind::Boolean:
        d = std::get<bool>(v_) ? -1 : 0;
        break; // VB's True is -1
    case Kind::Integer:
        d = double(std::get<qint64>(v_));
        break;
    case Kind::Double:
        d = std::get<double>(v_);
        break;
    case Kind::Currency:
        d = double(std::get<CurrencyValue>(v_).scaled) / 10000.0;
        break;
    case Kind::Decimal:
        d = std::get<DecimalValue>(v_).text.toDouble(&good);
        break;
    case Kind::Text:
        d = std::get<QString>(v_).trimmed().toDouble(&good);
        break;
    default:
        good = false;
    }
    if (ok)
        *ok = good;
    return good ? d : 0;
}

qint64 Variant::toInt64(bool *ok) const {
    if (kind() == Kind::Integer) {
        if (ok)
            *ok = true;
        return std::get<qint64>(v_);
    }
    // Whole numbers in text are read directly, since a double holds only 53 bits:
    // "9007199254740993" would come back as 9007199254740992. Other text, such as "2.5", goes on
    // to the double below.
    if (kind() == Kind::Text) {
        bool good = false;
        const qint64 i = std::get<QString>(v_).trimmed().toLongLong(&good);
        if (good) {
            if (ok)
                *ok = true;
            return i;
        }
    }
    bool good = false;
    const double d = toDouble(&good);
    // The limit lies just under 2^63, about 9.22e18, so the rounded value fits into qint64; NaN
    // and infinity are refused first.
    good = good && std::isfinite(d) && std::fabs(d) < 9.2e18;
    if (ok)
        *ok = good;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return good ? qint64(std::llround(d)) : 0;
}

bool Variant::toBool() const {
    switch (kind()) {
    case Kind::Boolean:
        return std::get<bool>(v_);
    case Kind::Text: {
        const QString t = std::get<QString>(v_).trimmed();
        if (t.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
        // Any other text is true only as a number other than 0: "1" is true, "0" and "ja" are
        // false.
        return toDouble() != 0;
    }
    default:
        return toDouble() != 0;
    }
}

qint64 Variant::currencyScaled() const {
    if (kind() == Kind::Currency)
        return std::get<CurrencyValue>(v_).scaled;
    // Other kinds are scaled through their double, so 1.5 gives 15000 and a value without a number
    // gives 0.
    return qint64(std::llround(toDouble() * 10000.0));
}

QDateTime Variant::toDateTime() const {
    if (kind() == Kind::Date)
        return std::get<QDateTime>(v_);
    if (kind() == Kind::Text)
        return QDateTime::fromString(std::get<QString>(v_), Qt::ISODate);
    return {};
}

std::shared_ptr<VariantObject> Variant::object() const {
    if (kind() == Kind::Object)
        return std::get<std::shared_ptr<VariantObject>>(v_);
    return nullptr;
}

// Two integers or two currency amounts compare exactly; other pairs of numbers meet as doubles, so
// Integer 2 equals Double 2.0 and the decimals "1.50" and "1.5" match.
bool Variant::sameValue(const Variant &other) const {
    if (isObject() || other.isObject())
        return false;
    if (isNumber() && other.isNumber()) {
        if (kind() == Kind::Integer && other.kind() == Kind::Integer)
            return std::get<qint64>(v_) == std::get<qint64>(other.v_);
        if (kind() == Kind::Currency && other.kind() == Kind::Currency)
            return std::get<CurrencyValue>(v_) == std::get<CurrencyValue>(other.v_);
        return toDouble() == other.toDouble();
    }
    if (isNumber() != other.isNumber())
        return false;
    return *this == other;
}

// The alternative must match before the value counts: Integer 1 and Double 1.0 differ, and so do
// the decimals "1.50" and "1.5". Objects compare by pointer, not by content.
bool Variant::operator==(const Variant &other) const {
    return v_ == other.v_;
}
