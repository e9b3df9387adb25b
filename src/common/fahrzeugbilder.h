#pragma once

// The vehicle picture cache: picture n (1 to 4) of a vehicle is the file
// "<id>-<n>.jpg" in the folder of the setting "Bilder"/"Path", holding the
// bytes transaction 300 delivered. A picture is cached exactly when its file
// exists; only "Neu laden" and an import fetch a cached one again.
//
// Only a positive whole vehicle id names a file or a transaction: anything
// else gives an empty path and sends nothing.

#include <QString>

#include <optional>

namespace vehicles {

inline constexpr int kPictures = 4;

std::optional<qint64> pictureVehicleId(const QString &idText);
// The cache file, or empty for an id that is none or a folder the name
// would leave.
QString picturePath(const QString &idText, int number);
// The file's argument of transactions 300 and 310 from the vehicle form.
QString pictureArgument(qint64 id, int number);
// Transaction 300; the transfer layer writes the file (never over a good
// file with a failure or "NOFILE"). False when the transaction failed.
bool downloadPicture(qint64 id, int number);
// Transaction 310 on the server's copy. False when it failed.
bool deletePictureOnServer(qint64 id, int number);

} // namespace vehicles
