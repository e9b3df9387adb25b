#pragma once

// What the client sent the demo server, in order, for the tests that watch
// the wire while a user works (the walk over the editors): the parameters
// of each client-service request and numbered transaction, the JSON body of
// each REST call as dotted member paths ("customer.id", "rows[0].price").

#include <QString>

#include <mutex>
#include <utility>
#include <vector>

struct DemoSent {
    QString channel; // "clientservice", "transaction", "rest"
    QString name;    // "KundenController/saveKunde", "330", "POST qfleet/trucks"
    std::vector<std::pair<QString, QString>> params;

    QString param(const QString &key) const {
        QString value;
        for (const auto &[k, v] : params)
            if (k.compare(key, Qt::CaseInsensitive) == 0)
                value = v;
        return value;
    }
};

class DemoWire {
public:
    void add(DemoSent sent) {
        std::lock_guard lock(mutex_);
        sent_.push_back(std::move(sent));
    }
    // Everything sent since the last take.
    std::vector<DemoSent> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(sent_, {});
    }

private:
    std::mutex mutex_;
    std::vector<DemoSent> sent_;
};
