/*
 * Sends the steps of a vehicle's report over REST and keeps failed ones in the settings store
 * under the vehicle's id text. Sending does not store anything itself: the caller passes the
 * returned failures to keepPendingReport. Taking a pending report also clears it, so whatever
 * fails again has to be kept again.
 */
#include "vehicles/creationreport.h"

#include "core/bigarray.h"
#include "core/session.h"
#include "net/ztnetconsumer.h"

#include <memory>

namespace vehicles {

namespace {

// Kept in the settings store: a new login starts without any.
const QString kPending = QStringLiteral("Fahrzeuge:Herstellermeldung");

using PendingReport = ValueObject<CreationReport>;

// The id goes into the request path; the file, its title and its tag travel as form data. A new
// request object for each call keeps the parts of two documents apart.
bool uploadDocument(qint64 id, const QString &path, const QString &title, const QString &tag) {
    ZTNetConsumer upload;
    upload.addFile(path);
    upload.addFormParam(QStringLiteral("title"), title);
    upload.addFormParam(QStringLiteral("isPrivate"), QStringLiteral("0"));
    upload.addFormParam(QStringLiteral("tag"), tag);
    upload.request(QStringLiteral("documents/fahrzeuge/") + QString::number(id));
    return upload.Success();
}

} // namespace

// The result starts empty and receives the failed steps, so isEmpty() on it means that nothing is
// left to send. The steps do not wait for one another: after a failed upload the event is still
// requested.
CreationReport sendCreationReport(qint64 id, const CreationReport &steps) {
    CreationReport failed;
    if (!steps.registration.isEmpty() &&
        !uploadDocument(id, steps.registration, QStringLiteral("Zulassungsbescheinigung Teil I"),
                        QStringLiteral("registration")))
        failed.registration = steps.registration;
    if (!steps.telvar.isEmpty() &&
        !uploadDocument(id, steps.telvar, QStringLiteral("TELVAR-Meldung"),
                        QStringLiteral("telvar")))
        failed.telvar = steps.telvar;
    if (steps.event) {
        ZTNetConsumer event;
        event.request(QStringLiteral("quindara/qdm/trucks/%1/events/create").arg(id));
        failed.event = !event.Success();
    }
    return failed;
}

// Writes the whole set of steps for the id; it does not merge them with steps kept earlier. An
// empty report is stored as an empty Variant, the same value takePendingReport leaves behind.
void keepPendingReport(qint64 id, const CreationReport &steps) {
    auto store = settingsStore().value(kPending).objectAs<BigArray>();
    if (!store) {
        store = std::make_shared<BigArray>();
        settingsStore().set(kPending, Variant(store));
    }
    store->setItem({QString::number(id)},
                   steps.isEmpty() ? Variant() : Variant(std::make_shared<PendingReport>(steps)));
}

std::optional<CreationReport> takePendingReport(qint64 id) {
    const auto store = settingsStore().value(kPending).objectAs<BigArray>();
    if (!store)
        return std::nullopt;
    const auto pending = store->Item({QString::number(id)}).objectAs<PendingReport>();
    if (!pending)
        return std::nullopt;
    // Cleared before the report is handed out, so a second take for this id finds nothing unless
    // the steps were kept again.
    store->setItem({QString::number(id)}, Variant());
    return pending->value;
}

} // namespace vehicles
