#pragma once

// What the demo server knows: the fixture folder and what the run kept.
// A record is looked up alike whether a save of the run made it or a
// fixture file defines it; the run's changes of a fixture record (a
// booking, a mileage) lie over the fixture's row wherever it is listed.
//
//     std::lock_guard lock(data.mutex);
//     const auto contract = data.record(kContracts, "4711");
//     data.change(kVehicles, "1", {{"km", "184950"}});

#include "demofixture.h"

#include <QString>

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

struct Store {
    std::vector<Record> records; // saved in the run, in the order saved
    std::set<QString> deleted;
    qint64 lastId = 0;
    bool replaced = false;             // written by @replace
    std::set<QString> created;         // ids the run gave out
    std::map<QString, Record> changes; // fields the run changed in fixture rows, by id
};

// Where a kind of record lives: its store, its id field, and the reply
// file that lists the fixtures' records with all their fields.
struct Kind {
    const char *store;
    const char *idField;
    const char *module;
    const char *action;
};

class DemoData {
public:
    explicit DemoData(QString root);
    const QString &root() const { return root_; }

    // <root>/<folder>/<module>/<action><suffix>, letter case ignored; empty
    // when there is none.
    QString fixturePath(const QString &folder, const QString &module, const QString &action,
                        const QString &suffix) const;
    // The rows of clientservice/<module>/<action>.txt as written.
    std::vector<Record> fixtureRows(const QString &module, const QString &action) const;
    // Its rows as its "@list <store> <idfield>" answers them: those saved
    // again replaced, the changed ones changed, the deleted ones gone, the
    // run's records after them. Wants the lock held.
    std::vector<Record> listRows(const QString &module, const QString &action);

    // Everything below wants the lock held.
    std::mutex mutex;
    Store &store(const QString &name) { return stores_[name.toLower()]; }

    // A saved record first, else the fixture's row with the run's changes;
    // none when deleted or unknown.
    std::optional<Record> record(const Kind &kind, const QString &id);
    // Every record of that kind: the fixture's rows (those saved again
    // replaced, the changed ones changed, the deleted ones gone), then the
    // ones made in the run.
    std::vector<Record> records(const Kind &kind);
    bool madeInRun(const Kind &kind, const QString &id);
    // A change of a record made in the run or defined by the fixtures.
    void change(const Kind &kind, const QString &id, const Record &fields);
    // The run's changes laid over rows of the store's records.
    void overlay(const QString &storeName, const QString &idField, std::vector<Record> &rows);

private:
    QString root_;
    std::map<QString, Store> stores_; // by store name, lower case
};
