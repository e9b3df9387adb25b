/*
 * Lets the user pick a file, sends it as a numbered picture of the vehicle, and uses a second
 * request object to judge the reply.
 */
#include "vehicles/dialogfileupload.h"

#include "core/filedialog.h"
#include "core/session.h"
#include "net/ztconsumer.h"

bool DialogFileUpload::uploadFile(qint64 vehicleId, int pictureNumber, const QString &filter) {
    filedialog dialog;
    dialog.DialogTitle(QStringLiteral("Datei importieren"));
    // ".jpg" becomes "*.jpg", which serves as both the filter's caption and its pattern.
    const QString pattern = u'*' + filter;
    dialog.Filter1Text(pattern);
    dialog.Filter1Suffix(pattern);
    const QString path = dialog.ShowOpen();
    if (path.isEmpty())
        return false;

    ZTConsumer upload;
    upload.initializeAction(session().serverHost, QStringLiteral("Fahrzeuge"),
                            QStringLiteral("saveTruckImage"));
    upload.addParameter(QStringLiteral("id"), QString::number(vehicleId));
    upload.addParameter(QStringLiteral("nr_image"), QString::number(pictureNumber));
    upload.addFile(path);
    const QString reply = upload.sendBinaryForm();
    // The reply is read as every reply is: a failure or an error is shown.
    ZTConsumer answer;
    // sendBinaryForm hands back plain text; setting it as a response here is what fills the
    // hasError that decides the result.
    answer.setResponse(reply);
    return !answer.hasError;
}
