#pragma once

#include "core/variant.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <vector>

// The error a bag raises to its caller. Every error carries the source
// "jsonBag"; reader errors also carry the 1-based character position.
class JsonBagError : public std::exception {
public:
    enum Code : quint32 {
        InvalidArgument = 5, // position outside the items, a key that does not convert
        InvalidUseOfNull = 94,
        InvalidPropertyValue = 380,
        IsArrayLocked = 0x80049900u,
        KeyRequired = 0x80049904u,
        SimpleItemNotJson = 0x8004990Au,
        ForeignObject = 0x8004990Du,
        ArrayNeedsIndex = 0x8004990Eu,
        RemoveNeedsIndex = 0x8004991Cu,
        EmptyValue = 0x80049920u,
        SecondDecimalPoint = 0x80049924u,
        DigitExpected = 0x80049928u,
        SecondExponentSign = 0x8004992Cu,
        NumberAtEnd = 0x80049930u,
        NumberParse = 0x80049934u,
        InvalidStringChar = 0x80049938u,
        BadValue = 0x8004993Cu,
        SerializeFailed = 0x80049940u,
        UnsupportedType = 0x80049944u,
        // Our own choices: the text ends inside an object or array; a character
        // inside an object that is neither a member name, a comma nor "}"
        // (a stray word, a name without quotes); nesting beyond MaxDepth.
        EndOfText = 0x80049948u,
        MemberExpected = 0x8004994Cu,
        TooDeep = 0x80049950u,
        BadEscape = 0x800499B0u,
        UnexpectedColon = 0x800499C0u,
    };

    JsonBagError(quint32 code, const QString &description, qsizetype position = 0);

    quint32 code() const { return code_; }
    const QString &description() const { return description_; }
    static QString source() { return QStringLiteral("jsonBag"); }
    // 1-based character position for reader errors, 0 otherwise.
    qsizetype position() const { return position_; }
    const char *what() const noexcept override { return what_.constData(); }

private:
    quint32 code_;
    QString description_;
    qsizetype position_;
    QByteArray what_;
};

// The key of an item: a name, a 1-based position or null (no key).
class JsonKey {
public:
    enum class Kind { Null, Name, Position, Invalid };

    JsonKey() = default;
    JsonKey(std::nullptr_t) {}
    JsonKey(const QString &name)
        : kind_(Kind::Name)
        , text_(name) {}
    JsonKey(const char *name)
        : kind_(Kind::Name)
        , text_(QString::fromUtf8(name)) {}
    JsonKey(int position)
        : kind_(Kind::Position)
        , position_(position) {}
    JsonKey(qint64 position)
        : kind_(Kind::Position)
        , position_(position) {}
    // Text names an item, empty and null mean no key, numbers and Booleans
    // are positions; dates and objects do not convert.
    JsonKey(const Variant &v);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isName() const { return kind_ == Kind::Name; }
    const QString &name() const { return text_; }
    qint64 position() const { return position_; }
    // The name used when a position key stores into an object bag ("5").
    QString asName() const;

private:
    Kind kind_ = Kind::Null;
    QString text_;
    qint64 position_ = 0;
};

// An ordered JSON object (items by exact, case-sensitive name) or array
// (items by 1-based position). Items are Variants; nested bags are held as
// std::shared_ptr<jsonBag> inside a Variant, so reading a bag item returns the
// same bag and changes through it change the tree.
//
// Throwing calls (JsonBagError): Item/CloneItem/ItemIsJSON/ItemJSON with a null
// key or a position outside 1..Count; ItemJSON of a simple item; setItem,
// setCloneItem, append, AddNewArray, AddNewObject, setItemJSON under the
// storing rules; Remove with a name on an array; name() outside 1..Count on an
// object; setIsArray with items present; setWhitespaceIndent outside 1..32 and
// an empty setWhitespaceNewLine; setJSON/setItemJSON on malformed text; JSON()
// and ItemJSON on a value it cannot write (a date, an infinite number).
// Exists, Count, ItemNames, NewEnum and the getters never throw.
// A failing call leaves the bag as it was, except that a failing setJSON keeps
// the members read completely before the error.
//
// Reader errors of our own choosing: the text ends inside an object or array:
// EndOfText "Ran off end of JSON text"; inside an object a character that is
// neither a quoted name, a comma nor "}" (a stray word, a name in single
// quotes): MemberExpected "Member name, comma or closing brace expected at
// character " + n, which ends the read; more than MaxDepth levels: TooDeep.
class jsonBag : public VariantObject {
public:
    // Nesting levels a text may hold, the outermost bracket included; deeper
    // text from outside must not overflow the call stack.
    static constexpr int MaxDepth = 1000;

    jsonBag() = default;
    jsonBag(const jsonBag &) = delete;
    jsonBag &operator=(const jsonBag &) = delete;

    int Count() const { return int(entries_.size() - dead_); }
    bool IsArray() const { return isArray_; }
    void setIsArray(bool array);

    Variant Item(const JsonKey &key) const;
    void setItem(const JsonKey &key, const Variant &value);
    void append(const Variant &value) { setItem(JsonKey(), value); }
    // The nested bag under key, or nullptr when the item is no bag.
    std::shared_ptr<jsonBag> bag(const JsonKey &key) const;

    bool Exists(const JsonKey &key) const;
    void Remove(const JsonKey &key);
    Variant name(int index) const;
    QList<Variant> ItemNames() const;
    QList<Variant> NewEnum() const;

    std::shared_ptr<jsonBag> AddNewArray(const JsonKey &key = {});
    std::shared_ptr<jsonBag> AddNewObject(const JsonKey &key = {});
    void Clear();
    std::shared_ptr<jsonBag> Clone() const;
    Variant CloneItem(const JsonKey &key) const;
    void setCloneItem(const JsonKey &key, const Variant &value);

    bool ItemIsJSON(const JsonKey &key) const;
    QString ItemJSON(const JsonKey &key) const;
    void setItemJSON(const JsonKey &key, const QString &text);

    // Compact text, or one item per line with Whitespace.
    QString JSON() const;
    // The same text in UTF-8 (REST bodies), written directly.
    QByteArray JSONUtf8() const;
    // Clears the bag and reads the text. A text that does not start with "{"
    // or "[" (after whitespace) leaves an empty object bag without error.
    void setJSON(const QString &text);
    // The same for UTF-8 bytes (REST replies); decoded once.
    void setJSON(const QByteArray &utf8);

    bool DecimalMode() const { return decimalMode_; }
    void setDecimalMode(bool on);
    bool Whitespace() const { return whitespace_; }
    void setWhitespace(bool on);
    int WhitespaceIndent() const { return indent_; }
    void setWhitespaceIndent(int spaces);
    QString WhitespaceNewLine() const { return newLine_; }
    void setWhitespaceNewLine(const QString &newLine);

    static QStringList Version() { return {QStringLiteral("2"), QStringLiteral("1")}; }

    static std::shared_ptr<jsonBag> fromVariant(const Variant &v) { return v.objectAs<jsonBag>(); }

private:
    struct Reader;
    template <typename Unit>
    struct Writer;

    struct Entry {
        QString name; // object bags only
        Variant value;
        bool live = true;
    };

    // Slot of a 1-based position; throws InvalidArgument outside 1..Count.
    qsizetype slotOf(qint64 position) const;
    qsizetype findName(const QString &name) const;
    const Variant *lookup(const JsonKey &key) const;
    void storeNamed(QString name, Variant value);
    void killSlot(qsizetype slot);
    void compact() const;
    void buildIndex() const;
    void copySettingsTo(jsonBag &other) const;
    std::shared_ptr<jsonBag> makeChild(bool array) const;

    bool isArray_ = false;
    bool decimalMode_ = false;
    bool whitespace_ = false;
    qint16 indent_ = 4;
    QString newLine_ = QStringLiteral("\r\n");

    // Object bags leave removed or re-stored entries as dead slots until a
    // position is needed, so re-storing in a big object stays cheap.
    mutable std::vector<Entry> entries_;
    mutable qsizetype dead_ = 0;
    // Name -> slot, built once an object grows beyond a few items.
    mutable QHash<QString, qsizetype> index_;
    mutable bool indexed_ = false;
};
