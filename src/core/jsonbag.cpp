/*
 * Keeps JSON objects and arrays in one vector of entries, in the order they were stored. Name
 * lookups go through findName and positions through slotOf; lookup joins the two for the reading
 * calls. Removing from an object may only mark a slot dead, and compact squeezes dead slots out
 * before a position is turned into a slot, so killSlot, compact and the hash index have to agree
 * on slot numbers. Arrays hold no dead slots. Stored values are checked before anything changes,
 * and settings are copied to new children and pushed down the tree by the setters.
 */
#include "core/jsonbag.h"

#include <cmath>

namespace {

// Objects below this size are searched by a scan; a hash does not pay off.
constexpr qsizetype IndexFrom = 12;

// Being noreturn, it lets the switches below end a case without a break. A code without a case
// here is thrown with an empty text.
[[noreturn]] void raise(quint32 code) {
    QString text;
    switch (code) {
    case JsonBagError::InvalidArgument:
        text = QStringLiteral("Invalid procedure call or argument");
        break;
    case JsonBagError::InvalidUseOfNull:
        text = QStringLiteral("Invalid use of Null");
        break;
    case JsonBagError::InvalidPropertyValue:
        text = QStringLiteral("Invalid property value");
        break;
    case JsonBagError::IsArrayLocked:
        text = QStringLiteral("Cannot change IsArray setting after items have been added");
        break;
    case JsonBagError::KeyRequired:
        text = QStringLiteral("Key must be provided, a String or an index");
        break;
    case JsonBagError::SimpleItemNotJson:
        text = QStringLiteral("Simple Item cannot be retrieved as JSON text");
        break;
    case JsonBagError::ForeignObject:
        text = QStringLiteral("Objects other than jsonBag are not supported as item values");
        break;
    case JsonBagError::ArrayNeedsIndex:
        text = QStringLiteral("Array values can only be changed by index or added via Null");
        break;
    case JsonBagError::RemoveNeedsIndex:
        text = QStringLiteral("Must remove by index for arrays");
        break;
    }
    throw JsonBagError(code, text);
}

void checkStorable(const Variant &value) {
    if (value.isObject() && !value.objectAs<jsonBag>())
        raise(JsonBagError::ForeignObject);
}

} // namespace

// The UTF-8 copy lives in the exception because what() hands out a pointer into it.
JsonBagError::JsonBagError(quint32 code, const QString &description, qsizetype position)
    : code_(code)
    , description_(description)
    , position_(position)
    , what_(description.toUtf8()) {}

// Variant keys are sorted once here, so the bag's methods only switch on kind(). Empty and Null
// leave the default kind, Null.
JsonKey::JsonKey(const Variant &v) {
    switch (v.kind()) {
    case Variant::Kind::Empty:
    case Variant::Kind::Null:
        return;
    case Variant::Kind::Text:
        kind_ = Kind::Name;
        text_ = v.toString();
        return;
    case Variant::Kind::Integer:
        kind_ = Kind::Position;
        position_ = v.toInt64();
        return;
    case Variant::Kind::Boolean:
    case Variant::Kind::Double:
    case Variant::Kind::Currency:
    case Variant::Kind::Decimal: {
        // Positions round half to even, as the platform's index conversion does.
        const double d = std::nearbyint(v.toDouble());
        // The bound stays below the largest qint64, about 9.22e18, so the cast cannot overflow;
        // NaN and infinities fail the first test.
        if (std::isfinite(d) && std::fabs(d) < 9.2e18) {
            kind_ = Kind::Position;
            position_ = qint64(d);
            // The unrounded text is kept for asName: a Double 2.5 reads position 2, but stored
            // into an object it is named by its own text.
            text_ = v.toString();
        } else {
            kind_ = Kind::Invalid;
        }
        return;
    }
    default:
        kind_ = Kind::Invalid;
        return;
    }
}

QString JsonKey::asName() const {
    if (kind_ == Kind::Position && text_.isNull())
        return QString::number(position_);
    return text_;
}

// ---------------------------------------------------------------- storage

void jsonBag::compact() const {
    if (dead_ == 0)
        return;
    // Entries move down when dead slots go, so an existing index is rebuilt. Slots and entry
    // pointers taken before this call are stale after it.
    std::erase_if(entries_, [](const Entry &e) { return !e.live; });
    dead_ = 0;
    if (indexed_)
        buildIndex();
}

void jsonBag::buildIndex() const {
    index_.clear();
    index_.reserve(qsizetype(entries_.size()));
    for (qsizetype i = 0; i < qsizetype(entries_.size()); ++i)
        if (entries_[i].live)
            index_.insert(entries_[i].name, i);
    indexed_ = true;
}

// Gives the slot of a live entry or -1, and -1 at once for an array. An index, once built, is kept
// in step by storeNamed and killSlot until Clear or setIsArray drops it.
qsizetype jsonBag::findName(const QString &name) const {
    if (isArray_)
        return -1;
    if (!indexed_ && qsizetype(entries_.size()) >= IndexFrom)
        buildIndex();
    if (indexed_)
        return index_.value(name, -1);
    for (qsizetype i = 0; i < qsizetype(entries_.size()); ++i)
        if (entries_[i].live && entries_[i].name == name)
            return i;
    return -1;
}

qsizetype jsonBag::slotOf(qint64 position) const {
    // Positions count live entries only. After compact the slots have no gaps, so position 3 is
    // slot 2.
    if (position < 1 || position > Count())
        raise(JsonBagError::InvalidArgument);
    compact();
    return qsizetype(position - 1);
}

void jsonBag::killSlot(qsizetype slot) {
    Entry &e = entries_[slot];
    // The index entry goes first, while the name is still there to find it.
    if (indexed_)
        index_.remove(e.name);
    if (slot + 1 == qsizetype(entries_.size())) {
        entries_.pop_back();
        return;
    }
    e.live = false;
    e.name = QString();
    e.value = Variant();
    ++dead_;
    // Waiting until dead slots exceed both 32 and the live count spreads the cost of compacting
    // over many removals: with 10 live items it runs at 33 dead, with 100 at 101.
    if (dead_ > 32 && dead_ > Count())
        compact();
}

// A name stored again moves to the end of the order instead of keeping its place. Both arguments
// are copies, so clearing the old entry cannot touch them.
void jsonBag::storeNamed(QString name, Variant value) {
    const qsizetype old = findName(name);
    if (old >= 0)
        killSlot(old);
    // The new slot number is taken after killSlot, which may have shortened or compacted the
    // vector.
    if (indexed_)
        index_.insert(name, qsizetype(entries_.size()));
    entries_.push_back({std::move(name), std::move(value), true});
}

// The pointer holds only until the entries change or are compacted. A missing name gives nullptr,
// a bad position throws.
const Variant *jsonBag::lookup(const JsonKey &key) const {
    switch (key.kind()) {
    case JsonKey::Kind::Null:
        raise(JsonBagError::KeyRequired);
    case JsonKey::Kind::Name: {
        const qsizetype slot = findName(key.name());
        return slot < 0 ? nullptr : &entries_[slot].value;
    }
    case JsonKey::Kind::Position:
        return &entries_[slotOf(key.position())].value;
    case JsonKey::Kind::Invalid:
        raise(JsonBagError::InvalidArgument);
    }
    return nullptr;
}

// ---------------------------------------------------------------- items

void jsonBag::setIsArray(bool array) {
    if (Count() > 0)
        raise(JsonBagError::IsArrayLocked);
    // A Count of 0 can still leave dead slots, and an array must start without them because
    // setItem uses its positions as slots directly.
    entries_.clear();
    dead_ = 0;
    index_.clear();
    indexed_ = false;
    isArray_ = array;
}

Variant jsonBag::Item(const JsonKey &key) const {
    const Variant *v = lookup(key);
    return v ? *v : Variant();
}

std::shared_ptr<jsonBag> jsonBag::bag(const JsonKey &key) const {
    // Testing first turns a null key or a position out of range into nullptr, where Item would
    // throw.
    if (!Exists(key))
        return nullptr;
    return fromVariant(Item(key));
}

void jsonBag::setItem(const JsonKey &key, const Variant &value) {
    checkStorable(value);
    if (isArray_) {
        switch (key.kind()) {
        case JsonKey::Kind::Name:
            raise(JsonBagError::ArrayNeedsIndex);
        case JsonKey::Kind::Invalid:
            raise(JsonBagError::InvalidArgument);
        case JsonKey::Kind::Null:
            entries_.push_back({QString(), value, true});
            return;
        case JsonKey::Kind::Position:
            if (key.position() < 1)
                raise(JsonBagError::InvalidArgument);
            // Any position past the end appends without filling the gap: position 10 in an array
            // of 3 makes item 4.
            if (key.position() > Count())
                entries_.push_back({QString(), value, true});
            else
                entries_[qsizetype(key.position() - 1)].value = value;
            return;
        }
        return;
    }
    switch (key.kind()) {
    case JsonKey::Kind::Null:
        raise(JsonBagError::InvalidUseOfNull);
    case JsonKey::Kind::Invalid:
        raise(JsonBagError::InvalidArgument);
    case JsonKey::Kind::Name:
        storeNamed(key.name(), value);
        return;
    // In an object a number becomes a name: storing under 5 creates or replaces the member "5",
    // whatever stands at the fifth position.
    case JsonKey::Kind::Position:
        storeNamed(key.asName(), value);
        return;
    }
}

bool jsonBag::Exists(const JsonKey &key) const {
    switch (key.kind()) {
    case JsonKey::Kind::Name:
        return findName(key.name()) >= 0;
    case JsonKey::Kind::Position:
        return key.position() >= 1 && key.position() <= Count();
    default:
        return false;
    }
}

// A missing name, a position out of range and a null key are ignored.
void jsonBag::Remove(const JsonKey &key) {
    switch (key.kind()) {
    case JsonKey::Kind::Name: {
        if (isArray_)
            raise(JsonBagError::RemoveNeedsIndex);
        const qsizetype slot = findName(key.name());
        if (slot >= 0)
            killSlot(slot);
        return;
    }
    case JsonKey::Kind::Position: {
        if (key.position() < 1 || key.position() > Count())
            return;
        const qsizetype slot = slotOf(key.position());
        // An array closes the gap at once, which moves the later items down one position and keeps
        // it free of dead slots.
        if (isArray_)
            entries_.erase(entries_.begin() + slot);
        else
            killSlot(slot);
        return;
    }
    default:
        return;
    }
}

Variant jsonBag::name(int index) const {
    if (isArray_)
        return qint64(index);
    return entries_[slotOf(index)].name;
}

QList<Variant> jsonBag::ItemNames() const {
    QList<Variant> names;
    names.reserve(Count());
    qint64 n = 0;
    for (const Entry &e : entries_)
        if (e.live)
            names.append(isArray_ ? Variant(++n) : Variant(e.name));
    return names;
}

QList<Variant> jsonBag::NewEnum() const {
    QList<Variant> values;
    values.reserve(Count());
    for (const Entry &e : entries_)
        if (e.live)
            values.append(e.value);
    return values;
}

void jsonBag::copySettingsTo(jsonBag &other) const {
    other.decimalMode_ = decimalMode_;
    other.whitespace_ = whitespace_;
    other.indent_ = indent_;
    other.newLine_ = newLine_;
}

std::shared_ptr<jsonBag> jsonBag::makeChild(bool array) const {
    auto child = std::make_shared<jsonBag>();
    copySettingsTo(*child);
    child->isArray_ = array;
    return child;
}

std::shared_ptr<jsonBag> jsonBag::AddNewArray(const JsonKey &key) {
    auto child = makeChild(true);
    setItem(key, child);
    return child;
}

std::shared_ptr<jsonBag> jsonBag::AddNewObject(const JsonKey &key) {
    auto child = makeChild(false);
    setItem(key, child);
    return child;
}

// The settings survive, but the bag turns back into an object; setJSON relies on both.
void jsonBag::Clear() {
    entries_.clear();
    dead_ = 0;
    index_.clear();
    indexed_ = false;
    isArray_ = false;
}

std::shared_ptr<jsonBag> jsonBag::Clone() const {
    auto copy = makeChild(isArray_);
    copy->entries_.reserve(size_t(Count()));
    // Only live entries are copied, and the index is left to the first lookup that needs it.
    // Nested bags are cloned in depth, each with its own settings, so the copy shares no bag with
    // the original.
    for (const Entry &e : entries_) {
        if (!e.live)
            continue;
        if (auto nested = fromVariant(e.value))
            copy->entries_.push_back({e.name, nested->Clone(), true});
        else
            copy->entries_.push_back({e.name, e.value, true});
    }
    return copy;
}

Variant jsonBag::CloneItem(const JsonKey &key) const {
    const Variant v = Item(key);
    if (auto nested = fromVariant(v))
        return nested->Clone();
    return v;
}

void jsonBag::setCloneItem(const JsonKey &key, const Variant &value) {
    checkStorable(value);
    if (auto nested = fromVariant(value))
        setItem(key, nested->Clone());
    else
        setItem(key, value);
}

bool jsonBag::ItemIsJSON(const JsonKey &key) const {
    const Variant *v = lookup(key);
    return v && fromVariant(*v);
}

QString jsonBag::ItemJSON(const JsonKey &key) const {
    const Variant *v = lookup(key);
    if (!v)
        return {};
    auto nested = fromVariant(*v);
    if (!nested)
        raise(JsonBagError::SimpleItemNotJson);
    return nested->JSON();
}

void jsonBag::setItemJSON(const JsonKey &key, const QString &text) {
    // The text is read into a separate bag first, so malformed text throws before this bag is
    // changed.
    auto child = makeChild(false);
    child->setJSON(text);
    setItem(key, child);
}

void jsonBag::setJSON(const QByteArray &utf8) {
    setJSON(QString::fromUtf8(utf8));
}

// ---------------------------------------------------------------- settings

void jsonBag::setDecimalMode(bool on) {
    decimalMode_ = on;
    // A dead slot holds an empty Variant, so no bag is found there and no live test is needed.
    for (const Entry &e : entries_)
        if (auto nested = fromVariant(e.value))
            nested->setDecimalMode(on);
}

void jsonBag::setWhitespace(bool on) {
    whitespace_ = on;
    for (const Entry &e : entries_)
        if (auto nested = fromVariant(e.value))
            nested->setWhitespace(on);
}

void jsonBag::setWhitespaceIndent(int spaces) {
    // Tested before the first change; the nested bags then get a value already known to pass.
    if (spaces < 1 || spaces > 32)
        raise(JsonBagError::InvalidPropertyValue);
    indent_ = qint16(spaces);
    for (const Entry &e : entries_)
        if (auto nested = fromVariant(e.value))
            nested->setWhitespaceIndent(spaces);
}

void jsonBag::setWhitespaceNewLine(const QString &newLine) {
    if (newLine.isEmpty())
        raise(JsonBagError::InvalidPropertyValue);
    newLine_ = newLine;
    for (const Entry &e : entries_)
        if (auto nested = fromVariant(e.value))
            nested->setWhitespaceNewLine(newLine);
}
