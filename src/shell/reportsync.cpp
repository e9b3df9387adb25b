/*
 * Brings the local print templates in line with the server and stores the branch address that
 * reports print. checkReportFolder comes first, because without a report folder the other steps
 * end without writing anything. synchronise compares the server's version of each group with the
 * one in reports.ini, downloads the files of groups that differ and records the new version only
 * after all of them are written. Server answers arrive through the shared transaction state, so
 * each must be evaluated before the next request.
 */
#include "shell/reportsync.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/datenteile.h"
#include "net/filedownload.h"
#include "net/module4_rights.h"
#include "net/recordset.h"
#include "net/safename.h"
#include "net/transaction.h"
#include "platform/codepage/cp1252.h"
#include "platform/folders/savefile.h"
#include "platform/http/httpclient.h"
#include "platform/registry/inidat.h"
#include "platform/registry/registry.h"
#include "shell/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

ReportSync::FolderChooser &folderChooser() {
    static ReportSync::FolderChooser chooser;
    return chooser;
}

QString chooseFolder(const QString &title) {
    if (folderChooser())
        return folderChooser()(title);
    // Over the login dialog: the main window is still hidden.
    return QFileDialog::getExistingDirectory(ZTBox::ownerWindow(), title, QDir::homePath(),
                                             QFileDialog::ShowDirsOnly);
}

// Does nothing while there is no main window, so the download can report progress without checking
// for one.
void setPanel2(const QString &text) {
    if (HauptInterface *main = mainWindow())
        main->setStatusPanel(2, text);
}

void writeFailed() {
    ZTBox().show(QStringLiteral("Fehler beim Schreiben des Updates. Überprüfen Sie die "
                                "Pfadangaben in den Programmoptionen. Evtl überprüfen Sie ihre "
                                "Berechtigung."),
                 ZTBox::vbCritical);
    // Replaces the progress text, which would otherwise stay in the panel after the failure.
    setPanel2(QStringLiteral("OK"));
}

// A name the server sends must be a plain file name to be written anywhere.
bool isBareFileName(const QString &name) {
    // Compares instead of repairing: a name that safeBaseName would alter is refused, not written
    // under a different name.
    return !name.isEmpty() && safeBaseName(name, QString()) == name;
}

QStringList languageCodes() {
    // The session's list takes precedence, and the one from StartUp serves only while it is empty.
    const QStringList &codes = session().languageCodes;
    return codes.isEmpty() ? StartUp::documentLanguageCodes() : codes;
}

// The server's group cannot be taken as it is: its files stay as they were.
void refuseGroup(const QString &group) {
    ZTBox().show(QStringLiteral("Die Druckvorlagen einer Gruppe konnten nicht aktualisiert werden, "
                                "weil der Server ungültige Angaben gesendet hat."),
                 ZTBox::vbExclamation, ZTBox::defaultTitle(), group.left(80));
}

} // namespace

// Stays empty when there is no report folder, so callers must test for that. Appending the file
// name regardless would point to the root of the file system.
QString ReportSync::iniPath() {
    const QString folder = Module4::getReportPath();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/reports.ini");
}

bool ReportSync::checkReportFolder() {
    const QString root = getSetting(QStringLiteral("Reports"), QStringLiteral("Path")).trimmed();
    // Tests that the stored root folder exists, not the path from getReportPath, since that one
    // may still be missing and is created further down.
    if (Module4::getReportPath().isEmpty() || !QFileInfo(root).isDir()) {
        ZTBox().show(QStringLiteral("Es ist kein Speicherort für die Druckvorlagen hinterlegt. "
                                    "Bitte wählen Sie den Ordner, in dem sich die Druckvorlagen "
                                    "befinden!"),
                     ZTBox::vbCritical, QStringLiteral("Pfad wählen"));
        const QString chosen =
            chooseFolder(translateText(QStringLiteral("Ordner für Druckvorlagen auswählen")));
        // Without a folder the main window is closed and the caller gets false, the sign not to go
        // on.
        if (chosen.isEmpty()) {
            if (HauptInterface *main = mainWindow())
                main->widget()->close();
            return false;
        }
        saveSetting(QStringLiteral("Reports"), QStringLiteral("Path"), chosen);
    }
    // A failure shows later, as the write error of the first download.
    QDir().mkpath(Module4::getReportPath());
    return true;
}

void ReportSync::synchronise() {
    transaction(QStringLiteral("251"));
    if (transactionError())
        return;
    const std::shared_ptr<Recordset> rs = datenteileRecordset();
    if (!rs || rs->fieldCount() == 0 || !rs->hasCurrent())
        return;
    const QString folder = Module4::getReportPath();
    const QString ini = iniPath();
    if (folder.isEmpty())
        return;

    for (const QString &group : rs->fieldNames()) {
        // The field name is the group and its first two characters are the language code. A value
        // of "12_a.rpt_b.rpt_c.rpt" gives version 12 and three files. The underscore separates the
        // parts, so a file name containing one yields too many parts and the group is refused.
        const QStringList parts = rs->text(group).split(u'_');
        const QString code = group.left(2);
        const QString version = parts.value(0).trimmed();
        bool numeric = false;
        const double number = version.toDouble(&numeric);
        // An empty, non-numeric or zero version means nothing to fetch, and the group is passed
        // over without a message.
        if (!numeric || number == 0)
            continue;
        // Compared as text: "1.0" and "1.00" count as different, and a lower server version is
        // fetched as well.
        if (version == INIDat::readIni(ini, group, QStringLiteral("Version")))
            continue;
        const QStringList files = parts.mid(1);
        const bool filesOk =
            files.size() == 3 && std::all_of(files.begin(), files.end(), isBareFileName);
        // The code becomes a folder name in both the local and the remote path, so it must be on
        // the known list before any path is built from it.
        if (!languageCodes().contains(code) || !filesOk) {
            refuseGroup(group);
            continue;
        }

        bool allWritten = true;
        for (const QString &file : files) {
            StartUp::progress(QStringLiteral("Aktualisiere ") + file,
                              translateText(QStringLiteral("Aktualisiere")) + u' ' + file);
            // The download stands left of &&, so the remaining files are still fetched after one
            // has failed. With the operands swapped, the first failure would skip the rest.
            allWritten = downloadUpdateFile(file, folder + u'/' + code,
                                            QStringLiteral("Reports/") + code + u'/') &&
                         allWritten;
        }
        // A group whose files did not all arrive is fetched again next time.
        if (allWritten)
            INIDat::writeIni(ini, group, QStringLiteral("Version"), version);
    }
}

void ReportSync::loadLocationData() {
    // A company name already in the settings makes the request unnecessary.
    if (!settingsStore().text(QStringLiteral("User:standort_firma")).isEmpty())
        return;
    StartUp::progress(QStringLiteral("Aktualisiere Standort-Daten"),
                      translateText(QStringLiteral("Aktualisiere Standort-Daten")));
    transaction(QStringLiteral("70"), QString::number(session().idMandant));
    if (HauptInterface *main = mainWindow())
        main->setMousePointer(0);
    // A failed request keeps the address the reports already print.
    if (transactionError() || transactionData().trimmed().isEmpty())
        return;
    // Checked before writing, because an empty path means no report folder has been set up.
    const QString ini = iniPath();
    if (ini.isEmpty())
        return;
    splitDatenteile();
    static const char *const keys[] = {"Firma", "Strasse", "PLZ", "Ort", "Telefon", "Fax", "email"};
    // Row i of the answer belongs to keys[i]: row 0 is written as Firma, row 3 as Ort, row 6 as
    // email. The bound 7 is the length of keys.
    for (int i = 0; i < 7; ++i)
        INIDat::writeIni(ini, QStringLiteral("Niederlassung"), QString::fromLatin1(keys[i]),
                         datenteileRow(i));
}

// Both fields are sent in code page 1252, where an umlaut such as ü takes one byte. The boundary
// comes back through the pointer because the request header has to name the same one.
QByteArray ReportSync::updateRequestBody(const QString &fileName, const QString &remotePath,
                                         QByteArray *boundary) {
    return FileDownload::multipartBody(
        {{"bild", cp1252::encode(fileName)}, {"remotePath", cp1252::encode(remotePath)}}, boundary);
}

// Returns true only once the complete file is in place. Each failure shows its own message, so two
// failed files of one group mean two message boxes.
bool ReportSync::downloadUpdateFile(const QString &fileName, const QString &localDir,
                                    const QString &remotePath) {
    setPanel2(QStringLiteral("Aktuelle Software-Bibliothek wird auf Ihren Rechner überspielt..."));
    QByteArray boundary;
    http::Request req;
    req.method = "POST";
    req.url = http::serverUrl(session().serverHost, QString::fromLatin1(UpdatePath));
    req.http10 = true;
    req.userAgent = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUtf8();
    // Must come before the header below, since this call fills in boundary.
    req.body = updateRequestBody(fileName, remotePath, &boundary);
    req.headers << "Content-Type: multipart/form-data, boundary=" + boundary;
    req.onChunk = [](QByteArrayView chunk) {
        // Shows the size of the chunk just received, not the running total.
        setPanel2(QStringLiteral("Empfange ") + QString::number(chunk.size()) +
                  QStringLiteral(" Bytes"));
        return true;
    };
    // Without a usable server address no request is sent, and the check below ends the download.
    const http::Response reply = req.url.isEmpty() ? http::Response{} : http::perform(req);

    // An empty localDir means the program's own folder.
    const QString dir = localDir.isEmpty() ? QCoreApplication::applicationDirPath() : localDir;
    QDir().mkpath(dir);
    // Only a whole file answer replaces a project: never the no-file text,
    // an error page, a broken transfer or nothing at all.
    if (req.url.isEmpty() || !reply.ok() || reply.body.isEmpty() || reply.body == NoFile) {
        writeFailed();
        return false;
    }
    const QString target = joinSafely(dir, fileName);
    // The joined path must still end in exactly the requested name, otherwise the content would
    // land in a different file.
    if (target.isEmpty() || QFileInfo(target).fileName() != fileName) {
        writeFailed();
        return false;
    }
    // QSaveFile writes to a temporary file first. If opening or writing fails, commitWhole is not
    // reached and the existing template stays as it was.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(reply.body) != reply.body.size() ||
        !platform::commitWhole(file)) {
        writeFailed();
        return false;
    }
    setPanel2(QStringLiteral("OK"));
    return true;
}

ReportSync::FolderChooser ReportSync::setFolderChooserForTests(FolderChooser chooser) {
    // Hands back the previous chooser, so a test can restore it afterwards.
    return std::exchange(folderChooser(), std::move(chooser));
}
