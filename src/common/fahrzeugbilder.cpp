/*
 * Names a vehicle's pictures and moves them through transactions 300 and 310. The cache file and
 * the transaction argument share one name pattern, so vehicle 12, picture 3 is "12-3.jpg" locally
 * and "/12-3.jpg" in the argument.
 */
#include "common/fahrzeugbilder.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/windows.h"
#include "net/safename.h"
#include "net/transaction.h"
#include "platform/registry/registry.h"

namespace vehicles {

namespace {

bool run(const QString &number, qint64 id, int picture) {
    transaction(number, pictureArgument(id, picture), QStringLiteral("trucks"), QString());
    // The pointer is reset on failure too; without a main window this step is skipped.
    if (HauptInterface *main = mainWindow())
        main->setMousePointer(0);
    return !transactionError();
}

} // namespace

std::optional<qint64> pictureVehicleId(const QString &idText) {
    return windows::parseId(Variant(idText.trimmed()));
}

QString picturePath(const QString &idText, int number) {
    const std::optional<qint64> id = pictureVehicleId(idText);
    // Pictures count from 1, so 0 and 5 both give the empty path.
    if (!id || number < 1 || number > kPictures)
        return {};
    return joinSafely(getSetting(QStringLiteral("Bilder"), QStringLiteral("Path")),
                      QStringLiteral("%1-%2.jpg").arg(*id).arg(number));
}

// Checks neither value: take the id from pictureVehicleId first.
QString pictureArgument(qint64 id, int number) {
    return QStringLiteral("/%1-%2.jpg").arg(id).arg(number);
}

bool downloadPicture(qint64 id, int number) {
    return run(QStringLiteral("300"), id, number);
}

bool deletePictureOnServer(qint64 id, int number) {
    return run(QStringLiteral("310"), id, number);
}

} // namespace vehicles
