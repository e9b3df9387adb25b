/*
 * Runs one blocking HTTP or HTTPS transfer with libcurl and reports the outcome in a Response
 * instead of throwing. perform() checks the address, opens the output file if one is asked for,
 * sets up a fresh curl handle and lets the callbacks fill the response while the transfer runs.
 * The callbacks share a Transfer on perform()'s stack and note there why they stopped. Afterwards
 * perform() turns the curl code, those notes and the status into one Failure, and then keeps or
 * discards the file.
 */
#include "platform/http/httpclient.h"

#include "platform/folders/savefile.h"
#include "platform/registry/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>

#include <memory>

namespace http {

namespace {

// Held by a static local in ensureCurl(), so libcurl is set up once, before the first handle, and
// cleaned up at program exit. C++ makes that first call thread-safe.
struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

void ensureCurl() {
    static CurlGlobal global;
}

// The demo run trusts the demo server's own CA for that one address only
// (ZANTOR_DEMO_CA_HOST "host:port", ZANTOR_DEMO_CA_FILE), so no user setting
// ever names a test CA.
QString demoCaFor(const QString &url) {
    const QString host = qEnvironmentVariable("ZANTOR_DEMO_CA_HOST").trimmed();
    const QString file = qEnvironmentVariable("ZANTOR_DEMO_CA_FILE").trimmed();
    if (host.isEmpty() || file.isEmpty())
        return {};
    const QUrl u(url);
    if (u.scheme() != u"https")
        return {};
    return u.host() + u':' + QString::number(u.port(443)) == host ? file : QString();
}

// The state the callbacks share during one transfer. The two flags are needed because libcurl
// reports a callback's refusal only as a general write error, whatever the reason was.
struct Transfer {
    const Request *request = nullptr;
    Response *response = nullptr;
    std::unique_ptr<QSaveFile> file;
    bool stoppedByCaller = false;
    bool fileFailed = false;
};

// Stores each piece in the file or in the body, never in both, and then shows it to onChunk.
// Returning anything but the full size makes libcurl end the transfer, so 0 is the way to stop.
size_t onWrite(char *data, size_t size, size_t count, void *userdata) {
    auto *t = static_cast<Transfer *>(userdata);
    const size_t n = size * count;
    const QByteArrayView chunk(data, qsizetype(n));
    t->response->received += qint64(n);
    if (t->file) {
        if (t->file->write(data, qint64(n)) != qint64(n)) {
            t->fileFailed = true;
            return 0;
        }
    } else {
        t->response->body.append(chunk);
    }
    if (t->request->onChunk && !t->request->onChunk(chunk)) {
        t->stoppedByCaller = true;
        return 0;
    }
    return n;
}

size_t onHeaderLine(char *data, size_t size, size_t count, void *userdata) {
    auto *t = static_cast<Transfer *>(userdata);
    const size_t n = size * count;
    QByteArray line(data, qsizetype(n));
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    // A new status line starts the headers of the next response (after an
    // interim 100 Continue, for one).
    if (line.startsWith("HTTP/")) {
        // Without this, the headers of the interim reply would stay in front, and header() takes
        // the first match.
        t->response->headers.clear();
    } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
        t->response->headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    // onHeader also receives status lines, but not the blank line that ends a header block.
    if (t->request->onHeader && !line.isEmpty())
        t->request->onHeader(line);
    return n;
}

// The total is 0 as long as the server has not given a length. Any return value but 0 would abort
// the transfer.
int onProgress(void *userdata, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto *t = static_cast<Transfer *>(userdata);
    if (t->request->onProgress)
        t->request->onProgress(qint64(dlnow), qint64(dltotal));
    return 0;
}

// Groups curl's codes by what the user can be told. A write error raised by onWrite() would fall
// under Other, so perform() looks at the Transfer flags before calling this.
Failure failureOf(CURLcode code) {
    switch (code) {
    case CURLE_OK:
        return Failure::None;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return Failure::BadUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return Failure::NoConnection;
    case CURLE_OPERATION_TIMEDOUT:
        return Failure::Timeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_USE_SSL_FAILED:
        return Failure::Tls;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return Failure::Interrupted;
    case CURLE_ABORTED_BY_CALLBACK:
        return Failure::Aborted;
    default:
        return Failure::Other;
    }
}

} // namespace

// The first of several equal names wins. A missing header and an empty one look the same to the
// caller.
QByteArray Response::header(const QByteArray &name) const {
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

Response perform(const Request &request) {
    ensureCurl();
    Response response;
    // Tested before a file is opened or a handle created; the prefix must be in lower case.
    if (!request.url.startsWith(QLatin1String("http://")) &&
        !request.url.startsWith(QLatin1String("https://"))) {
        response.failure = Failure::BadUrl;
        response.errorText = QStringLiteral("not an http(s) address");
        return response;
    }

    Transfer transfer;
    transfer.request = &request;
    transfer.response = &response;
    // Opened before connecting, so a path that cannot be written costs no request. The folder is
    // created first because QSaveFile puts its temporary file there.
    if (!request.outputFile.isEmpty()) {
        transfer.file = std::make_unique<QSaveFile>(request.outputFile);
        QDir().mkpath(QFileInfo(request.outputFile).absolutePath());
        if (!transfer.file->open(QIODevice::WriteOnly)) {
            response.failure = Failure::File;
            response.errorText = transfer.file->errorString();
            return response;
        }
    }

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        response.failure = Failure::Other;
        return response;
    }
    CURL *h = curl.get();
    // Starts empty so that, after a failure, the code below can tell whether curl wrote a detailed
    // text or only the general one exists.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray url = request.url.toUtf8();
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_URL, url.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, which would be a hazard in a program with
    // several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // A redirect comes back as it is: a 302 gives status 302 without a failure, and the request's
    // headers go to no other address.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host; the option above checks only the
    // chain of trust.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);

    // The first source that names a file wins: the request, then the demo variables, then the
    // "CAFile" setting. With none, libcurl's built-in trust store applies.
    QString caFile = request.caFile;
    if (caFile.isEmpty())
        caFile = demoCaFor(request.url);
    if (caFile.isEmpty())
        caFile = getSetting(QStringLiteral("Options"), QStringLiteral("CAFile")).trimmed();
    const QByteArray caPath = QFile::encodeName(caFile);
    if (!caFile.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_CAINFO, caPath.constData());
        // The extra bundle adds to the system store rather than replacing it.
        if (QFileInfo(QStringLiteral("/etc/ssl/certs")).isDir())
            curl_easy_setopt(h, CURLOPT_CAPATH, "/etc/ssl/certs");
    }

    if (request.http10)
        curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    if (!request.userAgent.isEmpty())
        curl_easy_setopt(h, CURLOPT_USERAGENT, request.userAgent.constData());
    // Zero leaves libcurl's default in place: 300 seconds for connecting, no limit for the whole
    // transfer.
    if (request.timeouts.connectMs > 0)
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(request.timeouts.connectMs));
    if (request.timeouts.totalMs > 0)
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(request.timeouts.totalMs));
    if (request.timeouts.idleSec > 0) {
        // Together these two mean: give up when less than one byte per second arrives over idleSec
        // seconds. curl reports that as a timeout.
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(request.timeouts.idleSec));
    }

    const QByteArray method = request.method.toUpper();
    // POST, PUT and PATCH send a body even when it is empty, so that the server gets a length of
    // 0. DELETE sends one only if there are bytes.
    const bool sendsBody =
        !request.body.isEmpty() || method == "POST" || method == "PUT" || method == "PATCH";
    if (method == "GET" && request.body.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        // Tells curl not to wait for a body; with a custom method word alone it would.
        curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    } else {
        // Changes only the word in the request line; setting the body below is what makes curl
        // send data.
        if (method != "POST")
            curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.constData());
        if (sendsBody) {
            // The size is given because file content may hold zero bytes, where curl would
            // otherwise stop counting. curl does not copy the data, so request.body must stay
            // unchanged until the transfer ends.
            curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
            curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.constData());
        }
    }

    curl_slist *headerList = nullptr;
    for (const QByteArray &line : request.headers)
        headerList = curl_slist_append(headerList, line.constData());
    // No interim 100 Continue round trip: the servers answer the body directly.
    headerList = curl_slist_append(headerList, "Expect:");
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(headerList,
                                                                        &curl_slist_free_all);
    // curl keeps only the pointer, so the list has to live until the transfer is over; the owner
    // above frees it at the end of the function.
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList);

    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &onWrite);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &onHeaderLine);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
    if (request.onProgress) {
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &onProgress);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    }

    const CURLcode code = curl_easy_perform(h);
    long status = 0;
    // Stays 0 when no response arrived at all.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    response.status = int(status);

    // The flags come before the curl code, which would only say that writing failed. A stop by the
    // caller leaves errorText empty, as there is nothing to explain.
    if (transfer.stoppedByCaller) {
        response.failure = Failure::Aborted;
    } else if (transfer.fileFailed) {
        response.failure = Failure::File;
        response.errorText = transfer.file->errorString();
    } else {
        response.failure = failureOf(code);
        if (code != CURLE_OK)
            response.errorText =
                QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
    }
    // Applies only to a transfer that ran to its end, so a 404 becomes HttpStatus while a 500 cut
    // off halfway stays Interrupted.
    if (response.failure == Failure::None && status >= 400)
        response.failure = Failure::HttpStatus;

    if (transfer.file) {
        // An error page is written to the temporary file as well, so the target is replaced only
        // after an ok() response; otherwise the old file stays.
        if (response.ok()) {
            if (!platform::commitWhole(*transfer.file)) {
                response.failure = Failure::File;
                response.errorText = transfer.file->errorString();
            }
        } else {
            transfer.file->cancelWriting();
        }
    }
    return response;
}

QString serverUrl(const QString &serverHost, const QString &path) {
    static const QRegularExpression entry(QStringLiteral(
        R"(^(?:(https?)://)?([A-Za-z0-9](?:[A-Za-z0-9.-]*)|\[[0-9A-Fa-f:.]+\])(:[0-9]{1,5})?/?$)"));
    const QRegularExpressionMatch m = entry.match(serverHost.trimmed());
    if (!m.hasMatch())
        return {};
    const QString scheme = m.captured(1).isEmpty() ? QStringLiteral("http") : m.captured(1);
    QString url = scheme + QLatin1String("://") + m.captured(2) + m.captured(3);
    if (!path.startsWith(u'/'))
        url += u'/';
    return url + path;
}

} // namespace http
