#pragma once

// Temporary files and folders, downloads into files, and handing a file to
// the mail program. Every call is synchronous on the calling thread.
//
//     const QString folder = FileDownload::tempFolder();   // fresh, 0700
//     const QString pdf = FileDownload::downloadFile(url, "Rechnung_17.pdf", true);
//     if (!pdf.isEmpty())
//         FileDownload::mailFile(to, subject, body, pdf, "Rechnung_17.pdf");
//
// Temporary files and folders live under the system temporary folder and
// are never removed here; their owners delete them.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class FileDownload {
public:
    static constexpr const char *DefaultPrefix = "zantor_";
    static constexpr const char *MailPrefix = "zantor_mail_";
    static constexpr const char *MailBoundary = "080107000800000609090108";

    // A new, empty file "<prefix>XXXXXX" under the temporary folder; "" when
    // none can be made.
    static QString tempFileName(const QString &prefix = QString::fromLatin1(DefaultPrefix));
    // A new, empty folder (mode 0700) without a trailing separator; "" when
    // none can be made.
    static QString tempFolder(const QString &prefix = QString::fromLatin1(DefaultPrefix));

    // Deletes the file, also a read-only one. False with the reason in error
    // when it cannot (for example because there is no such file).
    static bool deleteFile(const QString &path, QString *error = nullptr);

    // Fetches the address into target; "" on failure, and then an existing
    // target file is left as it was. No target: a new temporary file. With
    // ownFolder the target is a bare name, stored in a fresh temporary
    // folder. Form data given: the answer of postToFile instead.
    static QString downloadFile(const QString &address, const QString &target = {},
                                bool ownFolder = false, const QString &formData = {});
    // Posts the form data ("a=1&b=2", each piece split at its first "=") as
    // a multipart body and stores a 2xx answer in target. "" when the post
    // fails or the server answers with any other status.
    static QString postToFile(const QString &address, const QString &target,
                              const QString &formData);
    // The multipart body postToFile sends, and its boundary.
    static QByteArray formBody(const QString &formData, QByteArray *boundary);
    // Text parts (name, value) in the client-service framing: boundary
    // "AaB03x" unless a name or value holds it.
    static QByteArray multipartBody(const QList<QPair<QByteArray, QByteArray>> &parts,
                                    QByteArray *boundary);

    // The whole file, one character per byte (Windows-1252); "" when there
    // is no such file.
    static QString readFile(const QString &path);

    // Offers the attachment to "outlook", then "thunderbird"; when neither
    // starts, writes an unsent mail file (.eml) and opens it with the system
    // handler. False when no way worked.
    static bool mailFile(const QString &recipient, const QString &subject, const QString &body,
                         const QString &attachmentPath,
                         const QString &attachmentName = QStringLiteral("zantor.pdf"));
    // The unsent mail file's bytes.
    static QByteArray unsentMail(const QString &recipient, const QString &subject,
                                 const QString &body, const QByteArray &attachment,
                                 const QString &attachmentName);

    // Tests see the programs and files instead of starting them. Each setter
    // returns the hook it replaced; an empty hook restores the real start.
    using ProgramStarter = std::function<bool(const QString &program, const QStringList &args)>;
    using FileOpener = std::function<bool(const QString &path)>;
    static ProgramStarter setProgramStarterForTests(ProgramStarter starter);
    static FileOpener setFileOpenerForTests(FileOpener opener);
};
