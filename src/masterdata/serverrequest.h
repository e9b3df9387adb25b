#pragma once

// A fresh client-service request of the master-data windows, set up for the
// current server's module and action.

#include "core/session.h"
#include "net/ztconsumer.h"

#include <QString>

#include <memory>

namespace masterdata {

inline std::shared_ptr<ZTConsumer> request(const char *module, const char *action) {
    auto c = sharedConsumer().getInstance();
    c->initializeAction(session().serverHost, QString::fromLatin1(module),
                        QString::fromLatin1(action));
    return c;
}

} // namespace masterdata
