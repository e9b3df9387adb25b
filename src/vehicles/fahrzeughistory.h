#pragma once

// The record history of the login: the vehicles opened last, oldest first,
// at most 20, kept under "Fahrzeuge:History" in the settings store (the
// start-up puts a new empty list there after every login).

#include <QList>
#include <QString>

namespace vehicles {

struct HistoryEntry {
    QString id;
    QString label; // vehicle number, a blank, number plate
};

inline constexpr int kHistoryLimit = 20;

// Appends the vehicle unless an entry carries its id already (that one is
// neither moved nor relabelled); drops the oldest beyond the limit.
void recordHistory(const QString &id, const QString &label);
QList<HistoryEntry> history();

} // namespace vehicles
