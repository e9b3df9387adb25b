#pragma once

#include <QDateTime>
#include <QString>

#include <memory>
#include <utility>
#include <variant>

// Base of every object a Variant can hold by reference (record sets,
// dictionaries, JSON bags). Shared ownership mirrors the original's
// reference-counted objects.
class VariantObject {
public:
    virtual ~VariantObject();
};

// A plain value held by reference, for keeping it in a list of Variants.
template <class T> class ValueObject : public VariantObject {
public:
    explicit ValueObject(T v)
        : value(std::move(v)) {}
    T value;
};

// The one value type for what the original keeps in its variants: empty,
// null, text, numbers, Boolean, date and objects held by reference.
class Variant {
public:
    enum class Kind {
        Empty,
        Null,
        Boolean,
        Integer,
        Double,
        Currency,
        Decimal,
        Date,
        Text,
        Object
    };

    // OLE Automation type codes, reported where the JSON writer names a kind.
    enum TypeCode {
        vtEmpty = 0,
        vtNull = 1,
        vtI4 = 3,
        vtR8 = 5,
        vtCurrency = 6,
        vtDate = 7,
        vtText = 8,
        vtObject = 9,
        vtBoolean = 11,
        vtDecimal = 14,
        vtI8 = 20
    };

    Variant() = default;
    Variant(bool b)
        : v_(b) {}
    Variant(int i)
        : v_(qint64(i)) {}
    Variant(qint64 i)
        : v_(i) {}
    Variant(double d)
        : v_(d) {}
    Variant(const QString &s)
        : v_(s) {}
    Variant(QString &&s)
        : v_(std::move(s)) {}
    Variant(const char *utf8)
        : v_(QString::fromUtf8(utf8)) {}
    Variant(const QDateTime &d)
        : v_(d) {}
    Variant(std::shared_ptr<VariantObject> o)
        : v_(std::move(o)) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<VariantObject, T>>>
    Variant(std::shared_ptr<T> o)
        : v_(std::shared_ptr<VariantObject>(std::move(o))) {}

    static Variant null();
    // Fixed point with four decimals, given as value * 10000.
    static Variant currency(qint64 scaled);
    // A decimal number kept as its canonical text ("0.1", "-12", "1e+30" never).
    static Variant decimal(const QString &canonical);

    Kind kind() const { return Kind(v_.index()); }
    int typeCode() const;

    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isText() const { return kind() == Kind::Text; }
    bool isBool() const { return kind() == Kind::Boolean; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isNumber() const;
    bool isEmptyOrNull() const { return isEmpty() || isNull(); }

    // Text form: a number in its plain decimal form, Booleans as "True"/"False",
    // empty and null as the empty text.
    QString toString() const;
    double toDouble(bool *ok = nullptr) const;
    qint64 toInt64(bool *ok = nullptr) const;
    bool toBool() const;
    qint64 currencyScaled() const; // only for Kind::Currency
    QDateTime toDateTime() const;

    // The held text or object itself, nullptr for other kinds: for loops
    // that only read, without a copy of the text or of the shared pointer.
    const QString *textPtr() const { return std::get_if<QString>(&v_); }
    VariantObject *objectPtr() const {
        const auto *p = std::get_if<std::shared_ptr<VariantObject>>(&v_);
        return p ? p->get() : nullptr;
    }
    std::shared_ptr<VariantObject> object() const;
    template <class T> std::shared_ptr<T> objectAs() const {
        return std::dynamic_pointer_cast<T>(object());
    }

    // Value comparison of plain values: numbers by numeric value, texts by
    // character with case, a number never equals a text; objects never match.
    bool sameValue(const Variant &other) const;
    // Exact identity: same kind and value, or the same object.
    bool operator==(const Variant &other) const;
    bool operator!=(const Variant &other) const { return !(*this == other); }

private:
    struct NullTag {
        bool operator==(const NullTag &) const { return true; }
    };
    struct CurrencyValue {
        qint64 scaled;
        bool operator==(const CurrencyValue &) const = default;
    };
    struct DecimalValue {
        QString text;
        bool operator==(const DecimalValue &) const = default;
    };
    using Storage = std::variant<std::monostate, NullTag, bool, qint64, double, CurrencyValue,
                                 DecimalValue, QDateTime, QString, std::shared_ptr<VariantObject>>;
    Storage v_;
};
