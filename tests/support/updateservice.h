#pragma once

// The update service of the stand-in server
// (POST /zantor/update/client/update.php): parts "bild" (file name) and
// "remotePath" ("Reports/<code>/"), answered with the file's bytes from a
// folder of report projects (<root>/<code>/<file>) or "NOFILE;&&;".
//
//     StandInServer server; server.start();
//     UpdateService updates(server, ZANTOR_FIXTURES "/reports");
//     updates.withhold("checklist.lst");       // answers NOFILE for it
//     ... ReportSync::synchronise() ...
//     EXPECT_EQ(updates.requested(), QStringList{"Reports/de/rechnung.lst"});

#include "support/standin_server.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <mutex>

class UpdateService {
public:
    static constexpr const char *Path = "/zantor/update/client/update.php";

    UpdateService(StandInServer &server, const QString &root);

    // From now on this file name is answered "NOFILE;&&;".
    void withhold(const QString &fileName);
    // From now on this file name is answered with these bytes and status.
    void override(const QString &fileName, const QByteArray &bytes, int status = 200);

    // remotePath + bild of every request, in order.
    QStringList requested() const;
    // The raw request bodies and content types.
    std::vector<RecordedRequest> requests() const;

private:
    struct Override {
        QByteArray bytes;
        int status = 200;
    };
    QString root_;
    mutable std::mutex mutex_;
    QStringList requested_;
    std::vector<RecordedRequest> requests_;
    std::map<QString, Override> overrides_;
};
