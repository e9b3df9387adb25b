/*
 * Keeps two maps from names to callables, one for openers and one for window operations, and runs
 * an entry on request. Registering and looking up go through the same folded keys, so case never
 * matters. The maps are made on first use, which lets code register even before main starts. call
 * checks the argument by the registered kind first, with parseId deciding what passes as an id.
 */
#include "core/windows.h"

#include <QHash>

namespace windows {
namespace {

struct Registered {
    ArgKind kind;
    Operation fn;
};

QHash<QString, Opener> &openers() {
    static QHash<QString, Opener> map;
    return map;
}

QHash<QString, Registered> &operations() {
    static QHash<QString, Registered> map;
    return map;
}

QString nameKey(const QString &window) {
    return window.toCaseFolded();
}
// The tab keeps the two names apart: without it "ab" with "c" and "a" with "bc" would share a key.
QString opKey(const QString &window, const QString &operation) {
    return window.toCaseFolded() + u'\t' + operation.toCaseFolded();
}

} // namespace

void registerOpener(const QString &window, Opener opener) {
    openers().insert(nameKey(window), std::move(opener));
}

bool hasOpener(const QString &window) {
    return openers().contains(nameKey(window));
}

bool open(const QString &window) {
    const auto it = openers().constFind(nameKey(window));
    // An empty callable is refused here, although hasOpener reports its name as present.
    if (it == openers().cend() || !*it)
        return false;
    const Opener fn = *it; // the opener may register further windows
    fn();
    return true;
}

void registerOperation(const QString &window, const QString &operation, ArgKind kind,
                       Operation fn) {
    operations().insert(opKey(window, operation), {kind, std::move(fn)});
}

bool hasOperation(const QString &window, const QString &operation) {
    return operations().contains(opKey(window, operation));
}

std::optional<ArgKind> operationKind(const QString &window, const QString &operation) {
    const auto it = operations().constFind(opKey(window, operation));
    if (it == operations().cend())
        return std::nullopt;
    return it->kind;
}

std::optional<qint64> parseId(const Variant &value) {
    if (value.kind() == Variant::Kind::Integer) {
        const qint64 id = value.toInt64();
        return id > 0 ? std::optional<qint64>(id) : std::nullopt;
    }
    // Other kinds are judged by their text: a double 12.0 reads "12" and passes, 12.5 fails at the
    // point, and null ends as an empty text.
    const QString text = value.toString().trimmed();
    // The largest qint64 has 19 digits; a 19-digit number beyond it is caught by the conversion
    // below.
    if (text.isEmpty() || text.size() > 19)
        return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    if (!ok || id <= 0)
        return std::nullopt;
    return id;
}

bool call(const QString &window, const QString &operation, const Variant &arg) {
    const auto it = operations().constFind(opKey(window, operation));
    if (it == operations().cend() || !it->fn)
        return false;
    // Copied before the call, since the operation may register others or clear the map and so
    // invalidate the iterator.
    const Registered reg = *it;
    switch (reg.kind) {
    case ArgKind::None:
        reg.fn(Variant());
        return true;
    case ArgKind::Text:
        reg.fn(arg);
        return true;
    case ArgKind::Id: {
        const auto id = parseId(arg);
        if (!id)
            return false;
        // The operation receives an Integer whatever came in: the text " 42 " arrives as 42.
        reg.fn(Variant(*id));
        return true;
    }
    }
    return false;
}

void clearRegistry() {
    openers().clear();
    operations().clear();
}

} // namespace windows
