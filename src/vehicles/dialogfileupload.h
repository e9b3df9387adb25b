#pragma once

// Uploads a vehicle picture from a file the user picks.
//
//     DialogFileUpload().uploadFile(vehicleId, pictureNumber);
//
// In-process: the open dialog, then "Fahrzeuge"/"saveTruckImage" through a
// client-service request (id, nr_image and the file as a part), so the
// identity travels in the body like every request, never in an address or
// on a command line. Cancel uploads nothing. A failed transfer or an error
// reply is shown by the request object.

#include <QString>

class DialogFileUpload {
public:
    // True when the server took the file.
    bool uploadFile(qint64 vehicleId, int pictureNumber,
                    const QString &filter = QStringLiteral(".jpg"));
};
