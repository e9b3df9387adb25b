/*
 * Serves report files from a folder in answer to multipart POST requests. The handler reads folder
 * and file name from the parts, notes the request, and then takes either an override for that name
 * or the file on disk. The overrides and both request lists are guarded by mutex_, so a test may
 * change or read them between requests.
 */
#include "support/updateservice.h"

#include "support/clientservice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

UpdateService::UpdateService(StandInServer &server, const QString &root)
    : root_(QFileInfo(root).absoluteFilePath()) {
    server.route("POST", Path, [this](const httplib::Request &req, httplib::Response &res) {
        const QByteArray body = QByteArray::fromStdString(req.body);
        QString file, remote;
        for (const ClientPart &p :
             parseClientBody(body, boundaryOf(req.get_header_value("Content-Type")))) {
            if (p.name == u"bild")
                file = p.text();
            else if (p.name == u"remotePath")
                remote = p.text();
        }
        RecordedRequest rec;
        rec.method = req.method;
        rec.path = req.path;
        rec.version = req.version;
        rec.headers = req.headers;
        rec.body = body;

        // Stays the answer, with status 200, when no override exists and the file cannot be opened
        // or lies outside the root.
        QByteArray reply = "NOFILE;&&;";
        int status = 200;
        {
            std::lock_guard lock(mutex_);
            requested_ << remote + file;
            requests_.push_back(rec);
            // Looked up by file name alone, so an override applies to that name in every folder.
            const auto it = overrides_.find(file);
            if (it != overrides_.end()) {
                reply = it->second.bytes;
                status = it->second.status;
            } else {
                // Like the real service: only files below the root.
                QString folder = remote;
                // "Reports/de/" becomes "de/", as the root holds the code folders directly. With
                // root /t/r and rechnung.lst, the cleaned path is /t/r/de/rechnung.lst.
                if (folder.startsWith(u"Reports/"))
                    folder = folder.mid(8);
                const QString path = QDir::cleanPath(root_ + u'/' + folder + u'/' + file);
                QFile f(path);
                // cleanPath() has resolved ".." by now: folder "../" with file x gives /t/x, which
                // fails the test. The added slash keeps a sibling such as /t/r2 from matching.
                if (path.startsWith(root_ + u'/') && f.open(QIODevice::ReadOnly))
                    reply = f.readAll();
            }
        }
        res.status = status;
        res.set_content(reply.toStdString(), "application/octet-stream");
    });
}

void UpdateService::withhold(const QString &fileName) {
    override(fileName, "NOFILE;&&;");
}

void UpdateService::override(const QString &fileName, const QByteArray &bytes, int status) {
    std::lock_guard lock(mutex_);
    // A later call for the same name replaces the earlier one, so override() after withhold()
    // delivers bytes again.
    overrides_[fileName] = {bytes, status};
}

QStringList UpdateService::requested() const {
    std::lock_guard lock(mutex_);
    return requested_;
}

std::vector<RecordedRequest> UpdateService::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}
