/*
 * Maps case-insensitive keys of several parts to values and keeps insertion order. Entries lie in
 * a vector and a hash points at their positions; a write marks the old entry dead and appends the
 * new one, so a rewritten key moves to the end of the enumeration. Through setItem, a value equal
 * to the default just deletes the key.
 */
#include "core/bigarray.h"

QString BigArray::joinKey(const Keys &parts) {
    QString joined;
    for (const Variant &part : parts)
        joined.prepend(part.toString() + u'\t');
    return joined;
}

static QString fold(const QString &joined) {
    return joined.toCaseFolded();
}

void BigArray::Clear() {
    entries_.clear();
    index_.clear();
    dead_ = 0;
}

void BigArray::Clear(const Variant &newDefault) {
    Clear();
    default_ = newDefault;
}

bool BigArray::Exists(const Keys &parts) const {
    return index_.contains(fold(joinKey(parts)));
}

Variant BigArray::Item(const Keys &parts) const {
    const auto it = index_.constFind(fold(joinKey(parts)));
    return it == index_.cend() ? default_ : entries_[*it].value;
}

// An empty default matches only an empty value and a null one only null, which is why both are
// settled before sameValue compares.
bool BigArray::equalsDefault(const Variant &value) const {
    if (default_.isNull())
        return value.isNull();
    if (default_.isEmpty())
        return value.isEmpty();
    if (value.isEmptyOrNull())
        return false;
    if (default_.isObject())
        return value.isObject() && value.object() == default_.object();
    return default_.sameValue(value);
}

void BigArray::remove(const QString &folded) {
    const auto it = index_.find(folded);
    if (it == index_.end())
        return;
    entries_[*it].alive = false;
    entries_[*it].value = Variant();
    index_.erase(it);
    ++dead_;
    // Compacts once more than 32 entries are dead and they exceed half the vector: 33 of 60
    // qualifies, 33 of 70 does not. Positions shift, so the index is rewritten; the order stays.
    if (dead_ > 32 && dead_ > qsizetype(entries_.size()) / 2) {
        std::vector<Entry> kept;
        kept.reserve(index_.size());
        for (Entry &e : entries_)
            if (e.alive)
                kept.push_back(std::move(e));
        entries_ = std::move(kept);
        dead_ = 0;
        for (qsizetype i = 0; i < qsizetype(entries_.size()); ++i)
            index_[fold(entries_[i].joined)] = i;
    }
}

void BigArray::append(const QString &joined, const QString &folded, const Variant &value) {
    index_.insert(folded, qsizetype(entries_.size()));
    entries_.push_back({joined, value, true});
}

void BigArray::setItem(const Keys &parts, const Variant &value) {
    const QString joined = joinKey(parts);
    const QString folded = fold(joined);
    remove(folded);
    if (!equalsDefault(value))
        append(joined, folded, value);
}

void BigArray::setFieldValue(const Keys &parts, const Variant &value) {
    const QString joined = joinKey(parts);
    const QString folded = fold(joined);
    remove(folded);
    append(joined, folded, value);
}

QList<Variant> BigArray::NewEnum() const {
    QList<Variant> values;
    values.reserve(index_.size());
    for (const Entry &e : entries_)
        if (e.alive)
            values.append(e.value);
    return values;
}

// Searches in insertion order, and the first match wins. The first section is the key's last part,
// since joinKey puts parts in front; it keeps its original case.
Variant BigArray::KeyOfValue(const Variant &value) const {
    for (const Entry &e : entries_) {
        if (e.alive && !e.value.isObject() && e.value.sameValue(value))
            return e.joined.section(u'\t', 0, 0);
    }
    return {};
}
