/*
 * Carries one numbered transaction from its arguments to the stored result. The transfer checks
 * the texts against the code page, frames them as a multipart body, posts it and parses the reply
 * envelope. Each way out of the transfer sets the program-wide result, so the caller finds either
 * the payload or the error flag when the call returns. Pictures also go from the payload into a
 * cache folder.
 */
#include "net/waiting.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "net/codepagecheck.h"
#include "net/errorhandle.h"
#include "net/multipartframing.h"
#include "net/safename.h"
#include "net/transaction.h"
#include "platform/codepage/cp1252.h"
#include "platform/folders/savefile.h"
#include "platform/http/httpclient.h"
#include "platform/registry/registry.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

namespace {

// Becomes null by itself when the window is deleted, be it by unload() or by closing, so
// instance() then builds a new one instead of using a dead pointer.
QPointer<Waiting> g_instance;

void setStatus(const QString &text) {
    if (HauptInterface *main = mainWindow())
        main->setStatusPanel(2, text);
}

void showError(const QString &text) {
    Errorhandle::show_error(text);
}

// The picture bytes go into the cache only through a complete replacement.
bool writePicture(const QString &first, const QByteArray &bytes) {
    const QString target =
        joinSafely(getSetting(QStringLiteral("Bilder"), QStringLiteral("Path")), first);
    if (target.isEmpty())
        return false;
    // The bytes go to a temporary file first. When opening or writing fails, the commit is skipped
    // and the picture already there stays as it was.
    QSaveFile file(target);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
           platform::commitWhole(file);
}

// The caller has already cut one end mark, so "NOFILE;&&;" arrives here as "NOFILE"; the longer
// form matches a reply that carried the mark twice.
bool isNoFileAnswer(const QString &data) {
    return data == u"NOFILE" || data == u"NOFILE;&&;";
}

} // namespace

Waiting::Waiting() {
    setObjectName(QStringLiteral("waiting"));
    setWindowTitle(QStringLiteral("Datenübertragung"));
    setCursor(Qt::WaitCursor);
    setAttribute(Qt::WA_DeleteOnClose);
}

Waiting *Waiting::instance() {
    if (!g_instance)
        g_instance = new Waiting();
    return g_instance;
}

void Waiting::unload() {
    // Deleting a null pointer does nothing, so this may be called when no window was ever loaded.
    delete g_instance.data();
}

QByteArray Waiting::transactionBody(const QString &number, const QString &first,
                                    const QString &second, const QString &third, bool adminFlag,
                                    QByteArray *boundaryOut) {
    std::vector<FramedPart> parts{{"transid", cp1252::encode(number)},
                                  {"arg1", cp1252::encode(first)},
                                  {"arg2", cp1252::encode(second)},
                                  {"arg3", cp1252::encode(third), number == u"305"}};
    if (adminFlag)
        parts.push_back({"__ADMINFLAG__", "1"});
    const Session &s = session();
    parts.push_back({"mitarbeiterid", cp1252::encode(s.userId)});
    // The session credential, as the client service sends it, so the server
    // can check who asks instead of trusting the employee id alone.
    if (!s.passwordHash.isEmpty())
        parts.push_back({"md5pass", cp1252::encode(s.passwordHash)});
    return frameMultipart(parts, boundaryOut);
}

QByteArray Waiting::postMultipart(const QString &serverHost, const QString &path,
                                  const QByteArray &body, const QByteArray &boundary) {
    http::Request req;
    req.method = "POST";
    req.url = http::serverUrl(serverHost, path);
    // An empty reply has no envelope, so parseTransferReply reports it as an error like any other
    // broken reply.
    if (req.url.isEmpty())
        return {};
    req.http10 = true;
    req.userAgent = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUtf8();
    req.headers << "Content-Type: multipart/form-data, boundary=" + boundary;
    req.body = body;
    // The status shows the size of the chunk just received, not the running total.
    req.onChunk = [](QByteArrayView chunk) {
        setStatus(QStringLiteral("Empfange ") + QString::number(chunk.size()) +
                  QStringLiteral(" Bytes"));
        return true;
    };
    // Whatever arrived counts; the reply check turns a short reply into an error.
    return http::perform(req).body;
}

void Waiting::transfer(const QString &number, const QString &first, const QString &second,
                       const QString &third, bool adminFlag) {
    CodePageCheck codePage;
    for (const QString *text : {&number, &first, &second, &third})
        codePage.add(*text);
    // Without confirmation nothing is sent, and the transaction counts as failed. The status is
    // still reset, because transaction() has already announced a running transfer.
    if (!codePage.confirmed()) {
        setTransactionResult(QString(), true);
        setStatus(QStringLiteral("OK"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QByteArray boundary;
    const QByteArray body = transactionBody(number, first, second, third, adminFlag, &boundary);
    const QByteArray reply =
        postMultipart(session().serverHost, QString::fromLatin1(Path), body, boundary);
    // Restored before parsing, so that an error window does not open under the wait cursor. Each
    // override needs exactly one restore, so an early return added in between must restore it too.
    QApplication::restoreOverrideCursor();
    parseTransferReply(number, first, reply);
}

void Waiting::parseTransferReply(const QString &number, const QString &first,
                                 const QByteArray &reply) {
    QString leading;
    QString data;
    QByteArray payloadBytes;
    const qsizetype open = reply.indexOf("<ZTDATA>");
    // The search starts behind the 8 bytes of the opening tag, so a closing tag in front of it
    // does not count.
    const qsizetype close = open < 0 ? -1 : reply.indexOf("</ZTDATA>", open + 8);
    if (open < 0 || close < 0) {
        data = QStringLiteral("**ERROR**;&&;\r\n") + cp1252::decode(reply);
    } else {
        leading = cp1252::decode(reply.left(open));
        // For "<ZTDATA>abc;&&;</ZTDATA>" open is 0 and close is 15, which gives the 7 bytes
        // "abc;&&;"; without the 4 bytes of the end mark "abc" remains.
        const QByteArray payload = reply.mid(open + 8, close - open - 8);
        // Text in front of the envelope or a missing end mark makes the whole reply an error; the
        // payload is dropped and only the leading text is shown.
        if (!leading.isEmpty() || !payload.endsWith(";&&;")) {
            data = QStringLiteral("**ERROR**;&&;");
        } else {
            payloadBytes = payload.chopped(4);
            data = cp1252::decode(payloadBytes);
        }
    }

    // Catches the errors built above as well as a payload in which the server itself starts with
    // this mark.
    if (data.startsWith(QLatin1String("**ERROR**"))) {
        showError(leading + QStringLiteral("\r\n") + data);
        setTransactionResult(QString(), true);
        setStatus(QStringLiteral("OK"));
        return;
    }
    if (data.startsWith(QLatin1String("**RIGHTS**"))) {
        showError(QStringLiteral(
            "Sie verfügen nicht über die erforderlichen Rechte für diese Transaktion!"));
        setTransactionResult(QString(), true);
        setStatus(QStringLiteral("OK"));
        return;
    }
    // Success for now: if the picture cannot be written, the error flag is set further down while
    // the data stays.
    setTransactionResult(data, false);

    // Only a real picture replaces the cached one: never an error text, the
    // no-file answer or an empty reply.
    if (number == u"300" && !payloadBytes.isEmpty() && !isNoFileAnswer(data)) {
        if (!writePicture(first, payloadBytes)) {
            // The callers only look for the file; the status keeps the
            // "Übertragung läuft" text as a sign that the call stopped here.
            setTransactionResult(data, true);
            return;
        }
    }
    setStatus(QStringLiteral("OK"));
}
