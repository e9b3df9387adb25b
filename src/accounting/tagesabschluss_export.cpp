/*
 * Exports a booking batch into a folder the user picks. writeDatevKne chooses between a file made
 * by the server and one written by this program; a batch id of 0 asks for a new batch first. The
 * folder comes before the batch and the batch before the master data, and a step that fails ends
 * the export, so cancelling the folder dialog makes no batch. Server files are fetched to a local
 * copy that then replaces the target as a whole, and a download ends with a message that tells how
 * it went.
 */
#include "accounting/tagesabschluss.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "net/filedownload.h"
#include "net/module4_pickers.h"
#include "net/safename.h"
#include "net/ztconsumer.h"
#include "platform/folders/savefile.h"
#include "platform/registry/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

const QString kOptions = QStringLiteral("Options");
const QString kExportFolder = QStringLiteral("PathInvoiceExport");

// A whole downloaded file replaces the target; an empty or failed one
// leaves it as it was.
bool replaceWith(const QString &downloaded, const QString &target) {
    QFile in(downloaded);
    if (in.size() <= 0 || !in.open(QIODevice::ReadOnly))
        return false;
    // QSaveFile writes beside the target and takes its place only on commit, so each early return
    // leaves the old file whole.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // Copies in pieces of 1 MiB to keep memory use small: a file of 2.5 MiB takes three. Nothing
    // read before the end is a read error and stops the copy just as a short write does.
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    return platform::commitWhole(out);
}

} // namespace

// A number above 0 in the tenant's format setting sends the export to the server. "0", an empty
// setting or a text that does not read as a number leads to the local file.
void Tagesabschluss::writeDatevKne(qint64 batchId) {
    bool numeric = false;
    const double format = settingsStore()
                              .text(QStringLiteral("Mandant:id_datev_format"))
                              .trimmed()
                              .toDouble(&numeric);
    if (numeric && format > 0) {
        exportBatchFromServer(batchId);
        return;
    }
    writeLocalFile(batchId);
}

// Saves the folder only after a choice, so a cancelled dialog keeps the last one as the next
// start. With nothing saved yet it starts in the home directory.
QString Tagesabschluss::chooseRememberedFolder() {
    const QString start = getSetting(kOptions, kExportFolder, QDir::homePath());
    const QString folder = Module4::selectDirectory(Variant(start));
    if (folder.isEmpty())
        return {};
    saveSetting(kOptions, kExportFolder, folder);
    return folder;
}

qint64 Tagesabschluss::createBatch() {
    if (!monthIsValid())
        return 0;
    // Off before the request goes out, so a second click cannot make a second batch of the same
    // month. No path here turns it on again; that takes a new check.
    export_->setEnabled(false);
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("BuchhaltungController"),
                              QStringLiteral("doProcessBuchungen"));
    request->addParameter(QStringLiteral("year"), year_->text());
    request->addParameter(QStringLiteral("month"), month_->text());
    request->process();
    if (!request->hasData) {
        if (!request->hasError)
            ZTBox().show(QStringLiteral("Es wurden keine Rechnungen für diesen Vorlauf gefunden. "
                                        "Vorlauf wurde nicht erzeugt!"),
                         ZTBox::vbCritical, QStringLiteral("Fehler"));
        return 0;
    }
    const auto id = windows::parseId(request->getValue(QStringLiteral("id_abschluss")));
    if (!id) {
        reportExportFailure();
        return 0;
    }
    return *id;
}

bool Tagesabschluss::readMasterData(MasterData &data) {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("Mandant"),
                              QStringLiteral("doGetMandant"));
    request->addParameter(QStringLiteral("mandantid"),
                          settingsStore().text(QStringLiteral("Mandant:MandantId")));
    request->process();
    if (!request->hasData || !request->dataset)
        return false;
    data.beraternr = request->dataset->text(QStringLiteral("beraternr")).trimmed();
    data.mandantennr = request->dataset->text(QStringLiteral("mandantennr")).trimmed();
    data.kontenlaenge = request->dataset->text(QStringLiteral("kontenlaenge"));
    if (data.beraternr.isEmpty() || data.mandantennr.isEmpty() || data.kontenlaenge.isEmpty()) {
        ZTBox().show(
            QStringLiteral("Bitte erfassen Sie die DATEV-Grundsatzdaten im Mandantenstamm!"));
        return false;
    }
    return true;
}

void Tagesabschluss::exportBatchFromServer(qint64 batchId) {
    const QString folder = chooseRememberedFolder();
    if (folder.isEmpty())
        return;
    // For a listed batch createBatch is not called, so its month check does not apply either.
    const qint64 id = batchId > 0 ? batchId : createBatch();
    if (id <= 0)
        return;
    MasterData master;
    if (!readMasterData(master))
        return;
    auto request = sharedConsumer().getInstance();
    request->request(QStringLiteral("BuchhaltungController"),
                     QStringLiteral("getExportAbschlussFileName"),
                     QStringList{QStringLiteral("id_abschluss")}, {QString::number(id)});
    const QString name =
        request->hasData ? request->getValue(QStringLiteral("name")).toString() : QString();
    // The name comes from the server: only its plain base name, inside the
    // folder; a name of nothing but dots and separators names the batch.
    QString base = safeBaseName(name, QString());
    // A base without an ASCII letter or digit, such as an empty one when the server sends no name,
    // is replaced: batch 17 becomes "Vorlauf_17".
    static const QRegularExpression named(QStringLiteral("[A-Za-z0-9]"));
    if (!base.contains(named))
        base = QStringLiteral("Vorlauf_") + QString::number(id);
    download(QStringLiteral("doExportAbschluss"), id, joinSafely(folder, base));
}

// Works on listed batches only, so it needs neither month nor master data. The name is made here:
// batch 17 gives "Belege_17.zip".
void Tagesabschluss::exportBatchDocuments(qint64 batchId) {
    const QString folder = chooseRememberedFolder();
    if (folder.isEmpty())
        return;
    download(QStringLiteral("doExportBelege"), batchId,
             joinSafely(folder, QStringLiteral("Belege_") + QString::number(batchId) +
                                    QStringLiteral(".zip")));
}

void Tagesabschluss::download(const QString &action, qint64 batchId, const QString &target) {
    // Stays false for an empty target, so that case ends in the failure message without a
    // download.
    bool written = false;
    if (!target.isEmpty()) {
        // The address carries the session's credential as the server requires;
        // it is never shown or kept.
        const QString address =
            ZTConsumer().getWebUrl(QStringLiteral("BuchhaltungController"), action,
                                   QStringLiteral("id_abschluss=") + QString::number(batchId));
        const QString fetched = FileDownload::downloadFile(address);
        written = !fetched.isEmpty() && replaceWith(fetched, target);
        // The fetched copy is removed whether or not it reached the target, or each export would
        // leave one behind.
        if (!fetched.isEmpty())
            QFile::remove(fetched);
    }
    if (written)
        ZTBox().show(QStringLiteral("Der Export wurde erfolgreich durchgeführt"), ZTBox::vbOKOnly,
                     QStringLiteral("Export durchgeführt"));
    else
        ZTBox().show(QStringLiteral("Die Datei konnte nicht vom Server geladen werden. Es wurde "
                                    "nichts gespeichert."),
                     ZTBox::vbCritical, QStringLiteral("Export-Fehler"));
}

void Tagesabschluss::reportExportFailure() {
    ZTBox().show(QStringLiteral("Es trat ein Fehler beim Export auf"), ZTBox::vbOKOnly,
                 QStringLiteral("Export-Fehler"));
}
