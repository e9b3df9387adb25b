// Multipart uploads and downloads of ZTNetConsumer.

#include "net/ztnetconsumer.h"

#include "core/ztbox.h"
#include "net/safename.h"
#include "platform/codepage/cp1252.h"
#include "platform/folders/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUuid>

void ZTNetConsumer::addFormParam(const QString &sName, const QString &sValue) {
    // From the first part on, the object sends multipart: perform() then ignores the body given to
    // setBody() or setJsonBody().
    multipart_ = true;
    method_ = QStringLiteral("POST");
    // Name and value are registered so that perform() can have characters outside Windows-1252
    // confirmed before sending; encode() turns those into "?".
    codePage_.add(sName);
    codePage_.add(sValue);
    parts_.push_back({sName, {}, false, cp1252::encode(sValue)});
}

void ZTNetConsumer::addFile(const QString &sFIle, const QString &sParameter) {
    multipart_ = true;
    method_ = QStringLiteral("POST");
    QFile file(sFIle);
    QByteArray content;
    if (file.open(QIODevice::ReadOnly))
        content = file.readAll();
    // readAll() returns what it got even when reading breaks off, so the error state is tested
    // too, and a cut-off file is never added as a part.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        success_ = false;
        ZTBox().show(QStringLiteral("Beim Zugriff auf die Datei trat ein Fehler auf"),
                     ZTBox::vbOKOnly, QStringLiteral("Fehler Dateiupload"));
        return;
    }
    // Splits at both separators, so "C:\tmp\a.pdf" and "/tmp/a.pdf" both send only "a.pdf".
    const QString fileName = sFIle.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    codePage_.add(sParameter);
    codePage_.add(fileName);
    parts_.push_back({sParameter, fileName, true, content});
}

// Two calls can return different boundaries when a part contains the fixed one, so body and
// boundary must be taken from one call.
QByteArray ZTNetConsumer::multipartBody(QByteArray *boundaryOut) const {
    QByteArray boundary = Boundary;
    // Compares the encoded bytes, as those are what the server searches for the boundary.
    const auto clashes = [this](const QByteArray &b) {
        for (const Part &p : parts_)
            if (p.content.contains(b) || cp1252::encode(p.name).contains(b) ||
                cp1252::encode(p.fileName).contains(b))
                return true;
        return false;
    };
    // A part that holds the boundary would end early and could smuggle in
    // parts of its own: such a request gets a boundary of its own.
    while (clashes(boundary))
        boundary = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);

    QByteArray body;
    for (const Part &p : parts_) {
        if (!body.isEmpty())
            body += "\r\n";
        body += "--" + boundary + "\r\n";
        if (p.isFile) {
            body += "Content-Disposition: form-data; name=\"" + cp1252::encode(p.name) +
                    "\"; filename=\"" + cp1252::encode(p.fileName) + "\"\r\n";
            body += "Content-Type: application/octet-stream\r\n";
        } else {
            body += "Content-Disposition: form-data; name=\"" + cp1252::encode(p.name) + "\";\r\n";
            body += "Content-Type: text/plain\r\n";
        }
        body += "\r\n";
        body += p.content + "\r\n";
        body += "--" + boundary + "--";
    }
    if (boundaryOut)
        *boundaryOut = boundary;
    return body;
}

QString ZTNetConsumer::download(const QString &path, QString &sLocalFile, bool useTempDir) {
    const QByteArray bytes = requestBytes(path);
    // Tests the flag and not the bytes, because an empty file is a valid download.
    if (!success_)
        return {};
    if (useTempDir) {
        // This object lives only to the end of the block, before the file is written. With
        // automatic removal on, the new folder would be gone by then.
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zantor_XXXXXX"));
        if (!dir.isValid()) {
            ZTBox().show(dir.errorString(), ZTBox::vbOKOnly, QStringLiteral("Download-Fehler"));
            return {};
        }
        // The folder and the file stay after the program ends.
        dir.setAutoRemove(false);
        sLocalFile = QDir(dir.path()).filePath(safeBaseName(sLocalFile));
    }
    // The bytes go to a temporary file that takes the target's name only on commit, so a failed or
    // short write leaves an existing file untouched.
    QSaveFile file(sLocalFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
        !platform::commitWhole(file)) {
        ZTBox().show(file.errorString(), ZTBox::vbOKOnly, QStringLiteral("Download-Fehler"));
        return {};
    }
    return sLocalFile;
}
