/*
 * Makes temporary files and folders, fetches or posts a document into a file, and hands a file to
 * a mail program. A download first settles its target path, then sends a plain request or takes
 * the form path, where the text is cut into pairs, framed and posted. Mailing tries two programs
 * in turn and falls back to a mail file written here. Failure comes back as an empty string or
 * false, so callers test the result. The shared state is two replaceable hooks, one for starting
 * programs and one for opening files.
 */
#include "net/filedownload.h"

#include "net/multipartframing.h"
#include "net/safename.h"
#include "platform/codepage/cp1252.h"
#include "platform/folders/folders.h"
#include "platform/http/httpclient.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>

namespace {

// A function-local static is built on first use and returned by reference, so the setter can swap
// it in place. An empty function means the real start.
FileDownload::ProgramStarter &programStarter() {
    static FileDownload::ProgramStarter starter;
    return starter;
}

FileDownload::FileOpener &fileOpener() {
    static FileDownload::FileOpener opener;
    return opener;
}

// True says that the process was started, not that it did anything with its arguments.
bool startProgram(const QString &program, const QStringList &args) {
    if (programStarter())
        return programStarter()(program, args);
    return QProcess::startDetached(program, args);
}

bool openFile(const QString &path) {
    if (fileOpener())
        return fileOpener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Empty when the folder is unknown or missing. Callers must stop then: an empty root plus "/"
// would put their files into the root of the file system.
QString tempRoot() {
    const QString root = systemTempFolder();
    return root.isEmpty() || !QFileInfo(root).isDir() ? QString() : root;
}

// A prefix must not reach outside the temporary folder.
QString safePrefix(const QString &prefix) {
    return safeBaseName(prefix, QString::fromLatin1(FileDownload::DefaultPrefix));
}

QByteArray crlf(const QString &text) {
    QString t = text;
    // Pairs are reduced first. If lone "\r" were replaced first, "\r\n" would count as two breaks.
    // "a\r\nb\rc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    t.replace(u'\n', QStringLiteral("\r\n"));
    return t.toUtf8();
}

// One header line: a line break in the value would start a header of its own.
QByteArray headerValue(const QString &value) {
    QString v = value;
    v.replace(u'\r', u' ');
    v.replace(u'\n', u' ');
    return v.toUtf8();
}

// RFC 2047: plain ASCII as it is, anything else as UTF-8 encoded words of at
// most 75 characters, folded onto continuation lines.
QByteArray encodedSubject(const QString &subject) {
    const QByteArray plain = headerValue(subject);
    bool ascii = true;
    // The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass
    // as ASCII.
    for (char c : plain)
        if (static_cast<unsigned char>(c) >= 0x80)
            ascii = false;
    if (ascii)
        return plain;
    QByteArrayList words;
    qsizetype pos = 0;
    while (pos < plain.size()) {
        // 45 bytes give 60 base64 characters, and the 12 of the frame make 72, below the limit of
        // 75. The step back below takes at most three bytes, so each round still moves forward.
        qsizetype end = qMin(pos + 45, plain.size());
        // Never cut inside a UTF-8 sequence.
        while (end < plain.size() && (static_cast<unsigned char>(plain[end]) & 0xC0) == 0x80)
            --end;
        words << "=?UTF-8?B?" + plain.mid(pos, end - pos).toBase64() + "?=";
        pos = end;
    }
    // The space after the line break marks a continuation line. Readers drop the white space
    // between neighbouring encoded words, so the text joins without a gap.
    return words.join("\r\n ");
}

} // namespace

QString FileDownload::tempFileName(const QString &prefix) {
    const QString root = tempRoot();
    if (root.isEmpty())
        return {};
    QTemporaryFile file(root + u'/' + safePrefix(prefix) + QStringLiteral("XXXXXX"));
    // The file must outlive this object, which would otherwise delete it on return. Opening
    // creates it under a unique name, and that name is known only afterwards.
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    return file.fileName();
}

QString FileDownload::tempFolder(const QString &prefix) {
    const QString root = tempRoot();
    if (root.isEmpty())
        return {};
    // The constructor already creates the folder, so validity is tested at once. Automatic removal
    // is switched off before the object goes out of scope.
    QTemporaryDir dir(root + u'/' + safePrefix(prefix) + QStringLiteral("XXXXXX"));
    if (!dir.isValid())
        return {};
    dir.setAutoRemove(false);
    return dir.path();
}

bool FileDownload::deleteFile(const QString &path, QString *error) {
    QFile file(path);
    if (!file.exists()) {
        if (error)
            *error = QStringLiteral("Datei nicht gefunden: ") + path;
        return false;
    }
    // Adds the owner's write permission, since a read-only file cannot be removed on some systems.
    // The result is not tested, because remove() below decides.
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
    if (!file.remove()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString FileDownload::downloadFile(const QString &address, const QString &target, bool ownFolder,
                                   const QString &formData) {
    QString path = target;
    // An own folder that cannot be made leaves the path empty, and the call ends before any
    // request is sent.
    if (ownFolder) {
        const QString folder = tempFolder();
        path = folder.isEmpty() ? QString() : joinSafely(folder, target);
    } else if (path.isEmpty()) {
        path = tempFileName();
    }
    if (path.isEmpty())
        return {};
    if (!formData.isEmpty())
        return postToFile(address, path, formData);

    http::Request req;
    req.url = address;
    // Always from the server, never from a proxy's cache.
    req.headers << "Cache-Control: no-cache"
                << "Pragma: no-cache";
    req.outputFile = path;
    return http::perform(req).ok() ? path : QString();
}

QByteArray FileDownload::formBody(const QString &formData, QByteArray *boundaryOut) {
    QList<QPair<QByteArray, QByteArray>> pairs;
    // "a=1&b=x=y&c" gives (a, 1) and (b, x=y), and "c" is dropped for want of a "=". Nothing is
    // percent-decoded, and repeated names stay separate pairs in their order.
    for (const QString &piece : formData.split(u'&')) {
        const qsizetype eq = piece.indexOf(u'=');
        if (eq < 0)
            continue;
        // A value may itself hold "=": only the first one separates.
        pairs.append({cp1252::encode(piece.left(eq)), cp1252::encode(piece.mid(eq + 1))});
    }
    return multipartBody(pairs, boundaryOut);
}

QByteArray FileDownload::multipartBody(const QList<QPair<QByteArray, QByteArray>> &pairs,
                                       QByteArray *boundaryOut) {
    std::vector<FramedPart> parts;
    parts.reserve(size_t(pairs.size()));
    for (const auto &[name, value] : pairs)
        parts.push_back({name, value});
    return frameMultipart(parts, boundaryOut);
}

QString FileDownload::postToFile(const QString &address, const QString &target,
                                 const QString &formData) {
    if (target.isEmpty())
        return {};
    QByteArray boundary;
    http::Request req;
    req.method = "POST";
    req.url = address;
    req.http10 = true;
    req.userAgent = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUtf8();
    // The body comes before the headers because framing it fills in the boundary, which the
    // Content-Type header must repeat exactly.
    req.body = formBody(formData, &boundary);
    req.headers << "Content-Type: multipart/form-data, boundary=" + boundary
                << "Cache-Control: no-cache"
                << "Pragma: no-cache";
    // An error page is no document: only a 2xx answer reaches the file.
    req.outputFile = target;
    return http::perform(req).ok() ? target : QString();
}

// An empty file and one that cannot be opened give the same empty text.
QString FileDownload::readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return cp1252::decode(file.readAll());
}

QByteArray FileDownload::unsentMail(const QString &recipient, const QString &subject,
                                    const QString &body, const QByteArray &attachment,
                                    const QString &attachmentName) {
    // The boundary is fixed. Base64 contains no "-", so the encoded attachment cannot hold a
    // delimiter line.
    const QByteArray b = MailBoundary;
    const QByteArray name = safeBaseName(attachmentName, QStringLiteral("zantor.pdf")).toUtf8();
    QByteArray m;
    m += "X-Unsent: 1\r\n";
    m += "To: " + headerValue(recipient) + "\r\n";
    m += "Subject: " + encodedSubject(subject) + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + b + "\"\r\n";
    m += "\r\n";
    m += "This is a message with multiple parts in MIME format.\r\n";
    m += "\r\n";
    m += "--" + b + "\r\n";
    m += "Content-Type: text/plain; charset=utf-8\r\n";
    m += "Content-Transfer-Encoding: 8bit\r\n";
    m += "\r\n";
    if (!body.isEmpty())
        m += crlf(body) + "\r\n";
    m += "--" + b + "\r\n";
    m += "Content-Type: application/pdf; name=\"" + name + "\"\r\n";
    m += "Content-Transfer-Encoding: base64\r\n";
    m += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n";
    m += "\r\n";
    const QByteArray encoded = attachment.toBase64();
    // MIME allows 76 characters for a base64 line. 100 bytes encode to 136 characters, giving
    // lines of 76 and 60; an empty attachment adds no line.
    for (qsizetype pos = 0; pos < encoded.size(); pos += 76)
        m += encoded.mid(pos, 76) + "\r\n";
    m += "--" + b + "--\r\n";
    return m;
}

// Recipient, subject, body and attachment name take effect only in the mail file. The two programs
// get just the attachment's path.
bool FileDownload::mailFile(const QString &recipient, const QString &subject, const QString &body,
                            const QString &attachmentPath, const QString &attachmentName) {
    const QString path = QFileInfo(attachmentPath).absoluteFilePath();
    if (startProgram(QStringLiteral("outlook"), {QStringLiteral("/a"), path}))
        return true;
    // The compose string is parsed by the mail program: the path goes in as
    // a fully encoded file address so that "'" or "," cannot add fields.
    const QString url =
        QStringLiteral("file://") + QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
    if (startProgram(QStringLiteral("thunderbird"),
                     {QStringLiteral("-compose"),
                      QStringLiteral("attachment='") + url + QStringLiteral("'")}))
        return true;

    QFile attachment(attachmentPath);
    if (!attachment.open(QIODevice::ReadOnly))
        return false;
    const QByteArray mail =
        unsentMail(recipient, subject, body, attachment.readAll(), attachmentName);
    const QString root = tempRoot();
    if (root.isEmpty())
        return false;
    // The ending after the placeholder is kept, so the system can pick the handler for ".eml".
    QTemporaryFile file(root + u'/' + QString::fromLatin1(MailPrefix) +
                        QStringLiteral("XXXXXX.eml"));
    file.setAutoRemove(false);
    // Written bytes may still sit in a buffer, so flush() is what reveals a full disk. A partial
    // file is removed by hand because automatic removal is off.
    if (!file.open() || file.write(mail) != mail.size() || !file.flush()) {
        file.remove();
        return false;
    }
    // Closed before another program opens it. The file stays on disk, since that program may read
    // it after this call has returned.
    file.close();
    return openFile(file.fileName());
}

// Handing back the former hook lets a test restore it when done.
FileDownload::ProgramStarter FileDownload::setProgramStarterForTests(ProgramStarter starter) {
    return std::exchange(programStarter(), std::move(starter));
}

FileDownload::FileOpener FileDownload::setFileOpenerForTests(FileOpener opener) {
    return std::exchange(fileOpener(), std::move(opener));
}
