#include "vehicles/fahrzeughistory.h"

#include "core/bigarray.h"
#include "core/session.h"

#include <memory>

namespace vehicles {

namespace {

const QString kKey = QStringLiteral("Fahrzeuge:History");

// One entry as a value of the list: the list is keyed by the id text and
// keeps the order of adding.
using EntryObject = ValueObject<HistoryEntry>;

std::shared_ptr<BigArray> historyList(bool create) {
    auto list = settingsStore().value(kKey).objectAs<BigArray>();
    if (!list && create) {
        list = std::make_shared<BigArray>();
        settingsStore().set(kKey, Variant(list));
    }
    return list;
}

} // namespace

void recordHistory(const QString &id, const QString &label) {
    const auto list = historyList(true);
    if (list->Exists({id}))
        return;
    list->setItem({id}, Variant(std::make_shared<EntryObject>(HistoryEntry{id, label})));
    if (list->count() > kHistoryLimit) {
        const QList<HistoryEntry> entries = history();
        list->setItem({entries.front().id}, Variant());
    }
    settingsStore().set(kKey, Variant(list));
}

QList<HistoryEntry> history() {
    QList<HistoryEntry> out;
    if (const auto list = historyList(false))
        for (const Variant &v : list->NewEnum())
            if (const auto e = v.objectAs<EntryObject>())
                out << e->value;
    return out;
}

} // namespace vehicles
