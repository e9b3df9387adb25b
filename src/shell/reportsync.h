#pragma once

// The local report projects of the current server: the report folder check,
// the comparison of the server's group versions (transaction 251) with
// "reports.ini", the downloads through the update service and the location
// address (transaction 70). Run by the start-up sequence in that order.
//
// Layout: <Reports/Path>/<server>/reports.ini and one folder per language
// code (<server>/de/rechnung.lst, ...).

#include <QByteArray>
#include <QString>

#include <functional>

class ReportSync {
public:
    static constexpr const char *UpdatePath = "/zantor/update/client/update.php";
    static constexpr const char *NoFile = "NOFILE;&&;";

    // Makes sure a report folder is configured and the server's folder
    // exists. False when the user cancelled the folder choice: the main
    // window has been closed and the start-up must end.
    static bool checkReportFolder();
    // Fetches every group whose server version differs from the recorded
    // one. A group's version is recorded only after all its files were
    // written; a group with an unknown language code or an unsafe file name
    // is refused as a whole.
    static void synchronise();
    // The location address into section "Niederlassung" of reports.ini, when
    // the login reply carried none; a failed or empty reply changes nothing.
    static void loadLocationData();

    // Fetches one file from the update service into localDir (default: the
    // program's folder). Only a complete, non-empty file answer replaces the
    // file; anything else shows the write error once and gives false.
    static bool downloadUpdateFile(const QString &fileName, const QString &localDir = {},
                                   const QString &remotePath = {});
    // The request body of downloadUpdateFile ("bild", "remotePath").
    static QByteArray updateRequestBody(const QString &fileName, const QString &remotePath,
                                        QByteArray *boundary);

    // "reports.ini" of the current server's folder; empty without a folder.
    static QString iniPath();

    // Tests answer the folder choice (the chosen folder, or "" for cancel).
    using FolderChooser = std::function<QString(const QString &title)>;
    static FolderChooser setFolderChooserForTests(FolderChooser chooser);
};
