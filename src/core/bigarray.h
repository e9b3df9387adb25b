#pragma once

#include "core/variant.h"

#include <QHash>
#include <QList>

#include <vector>

// The general dictionary: a key of one or more parts maps to a value of any
// kind; a missing key reads as the default, which is never stored.
class BigArray : public VariantObject {
public:
    using Keys = QList<Variant>;

    // The joined key: each part followed by a TAB, put in front of what was
    // built so far ("a","b" gives "b\ta\t").
    static QString joinKey(const Keys &parts);

    void Clear();
    void Clear(const Variant &newDefault);
    const Variant &Default() const { return default_; }
    bool Exists(const Keys &parts) const;
    Variant Item(const Keys &parts) const;
    void setItem(const Keys &parts, const Variant &value);
    // A value taken from a record-set field is stored as it is, even when it
    // equals the default.
    void setFieldValue(const Keys &parts, const Variant &value);
    QList<Variant> NewEnum() const;
    Variant KeyOfValue(const Variant &value) const;
    int count() const { return int(index_.size()); }

    // Single-key shorthands, the common case ("User:id").
    Variant value(const QString &key) const { return Item({key}); }
    QString text(const QString &key) const { return Item({key}).toString(); }
    void set(const QString &key, const Variant &v) { setItem({key}, v); }

    bool equalsDefault(const Variant &value) const;

private:
    struct Entry {
        QString joined;
        Variant value;
        bool alive = true;
    };
    void remove(const QString &folded);
    void append(const QString &joined, const QString &folded, const Variant &value);

    std::vector<Entry> entries_;
    QHash<QString, qsizetype> index_; // case-folded joined key -> entries_ position
    qsizetype dead_ = 0;
    Variant default_;
};
