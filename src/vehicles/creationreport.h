#pragma once

// The report of a newly created vehicle to the maker's programme, after
// its save: the registration certificate and the TELVAR notice as documents
// of the vehicle, then the creation event, each one REST call.
//
// A step that fails is not lost: it stays pending for that vehicle (with
// its file) until the next login, and the next successful save of the
// vehicle sends exactly the pending steps again.

#include <QString>

#include <optional>

namespace vehicles {

struct CreationReport {
    QString registration; // file to upload, empty: nothing to send
    QString telvar;
    bool event = false;

    bool isEmpty() const { return registration.isEmpty() && telvar.isEmpty() && !event; }
    bool operator==(const CreationReport &) const = default;
};

// Sends the steps in order and returns those that failed.
CreationReport sendCreationReport(qint64 vehicleId, const CreationReport &steps);

void keepPendingReport(qint64 vehicleId, const CreationReport &steps);
// The vehicle's pending steps, removed from the store; nothing when none.
std::optional<CreationReport> takePendingReport(qint64 vehicleId);

} // namespace vehicles
