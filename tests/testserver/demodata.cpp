/*
 * Answers record lookups by combining fixture files, read anew for each lookup, with the stores
 * that hold what the run saved, changed or deleted. Deleted ids hide a record, saved records
 * replace a fixture row of the same id, and changes are laid over fixture rows. The stores are
 * shared state without locking of their own, so callers hold the mutex around a lookup and the
 * change that depends on it.
 */
#include "demodata.h"

#include <QDir>
#include <QFileInfo>

DemoData::DemoData(QString root)
    : root_(std::move(root)) {}

QString DemoData::fixturePath(const QString &folder, const QString &module, const QString &action,
                              const QString &suffix) const {
    // Names that plainName() rejects are turned away before they become part of a path.
    if (!plainName(module) || !plainName(action))
        return {};
    const QDir base(root_ + u'/' + folder);
    // Compares the names of the directory entries so that letter case is ignored on file systems
    // that distinguish it too.
    for (const QFileInfo &m : base.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (m.fileName().compare(module, Qt::CaseInsensitive) != 0)
            continue;
        for (const QFileInfo &a : QDir(m.filePath()).entryInfoList(QDir::Files))
            if (a.fileName().compare(action + suffix, Qt::CaseInsensitive) == 0)
                return a.filePath();
    }
    return {};
}

std::vector<Record> DemoData::fixtureRows(const QString &module, const QString &action) const {
    const QString path =
        fixturePath(QStringLiteral("clientservice"), module, action, QStringLiteral(".txt"));
    return path.isEmpty() ? std::vector<Record>() : parseRows(readText(path)).rows;
}

std::vector<Record> DemoData::listRows(const QString &module, const QString &action) {
    const QString path =
        fixturePath(QStringLiteral("clientservice"), module, action, QStringLiteral(".txt"));
    if (path.isEmpty())
        return {};
    const Fixture f = parseRows(readText(path));
    const auto list = f.directives.find(QStringLiteral("list"));
    if (list == f.directives.end())
        return f.rows;
    const QStringList words = list->second.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2)
        return f.rows;
    // Kind holds bare pointers, so these byte arrays must live until records() returns. The
    // temporaries in the call last until the end of that statement, which is long enough.
    const QByteArray store = words[0].toLatin1(), idField = words[1].toLatin1();
    return records({store.constData(), idField.constData(), module.toLatin1().constData(),
                    action.toLatin1().constData()});
}

namespace {

QString text(const char *latin) {
    return QString::fromLatin1(latin);
}

} // namespace

// Returns a copy, so altering the result does not alter the data; use change() for that. An empty
// id finds nothing.
std::optional<Record> DemoData::record(const Kind &kind, const QString &id) {
    const QString key = id.trimmed();
    if (key.isEmpty())
        return std::nullopt;
    Store &s = store(text(kind.store));
    if (s.deleted.count(key))
        return std::nullopt;
    for (const Record &r : s.records)
        if (field(r, text(kind.idField)) == key)
            return r;
    for (Record &r : fixtureRows(text(kind.module), text(kind.action)))
        if (field(r, text(kind.idField)) == key) {
            // Sets changed fields even if the row lacks them, unlike overlay().
            if (const auto c = s.changes.find(key); c != s.changes.end())
                for (const auto &[name, value] : c->second)
                    setField(r, name, value);
            return r;
        }
    return std::nullopt;
}

std::vector<Record> DemoData::records(const Kind &kind) {
    Store &s = store(text(kind.store));
    const QString idField = text(kind.idField);
    std::vector<Record> all;
    for (Record &r : fixtureRows(text(kind.module), text(kind.action))) {
        const QString id = field(r, idField);
        const bool saved = std::any_of(s.records.begin(), s.records.end(),
                                       [&](const Record &x) { return field(x, idField) == id; });
        if (!saved && !s.deleted.count(id))
            all.push_back(r);
    }
    // Must run before the saved records are appended: change() writes into those directly, and an
    // older entry in changes could otherwise overwrite a record saved later.
    overlay(text(kind.store), idField, all);
    for (const Record &r : s.records)
        if (!s.deleted.count(field(r, idField)))
            all.push_back(r);
    return all;
}

bool DemoData::madeInRun(const Kind &kind, const QString &id) {
    const Store &s = store(text(kind.store));
    return s.created.count(id.trimmed()) > 0 && !s.deleted.count(id.trimmed());
}

// A saved record is altered in place. For other ids the fields gather under the id, later values
// replacing earlier ones, and the fixture file stays untouched. The id is used as given, without
// trimming.
void DemoData::change(const Kind &kind, const QString &id, const Record &fields) {
    Store &s = store(text(kind.store));
    for (Record &r : s.records)
        if (field(r, text(kind.idField)) == id) {
            for (const auto &[name, value] : fields)
                setField(r, name, value);
            return;
        }
    Record &changed = s.changes[id];
    for (const auto &[name, value] : fields)
        setField(changed, name, value);
}

// Touches only fields the row already has, so a list keeps its own columns although the change
// holds more.
void DemoData::overlay(const QString &storeName, const QString &idField,
                       std::vector<Record> &rows) {
    const Store &s = store(storeName);
    for (Record &row : rows)
        if (const auto c = s.changes.find(field(row, idField)); c != s.changes.end())
            for (const auto &[name, value] : c->second)
                if (hasField(row, name))
                    setField(row, name, value);
}
