#pragma once

// The one HTTP transport of the client: a blocking libcurl exchange on the
// calling thread. Every request of the program (client service, web-module
// posts, numbered transactions, REST, downloads) goes through perform().

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace http {

enum class Failure {
    None,
    BadUrl,       // not a usable http(s) address
    NoConnection, // host unknown, connection refused
    Timeout,      // connect, idle or total time-out
    Tls,          // handshake or certificate verification failed
    Interrupted,  // the connection broke while sending or receiving
    HttpStatus,   // the server answered with a status of 400 or above
    Aborted,      // a callback asked to stop
    File,         // the output file could not be written
    Other,
};

struct Timeouts {
    int connectMs = 30000;
    int totalMs = 0;   // 0: no limit on the whole exchange
    int idleSec = 120; // abort when nothing arrives for this long; 0: never
};

struct Request {
    QByteArray method = "GET";
    QString url;
    QList<QByteArray> headers; // complete lines without CR LF: "Name: value"
    QByteArray body;           // sent when not empty, or always for POST/PUT/PATCH
    bool http10 = false;
    QByteArray userAgent;
    Timeouts timeouts;
    // When set, a successful (2xx) body is written to this file, replacing
    // it only once everything arrived; otherwise the file stays untouched.
    QString outputFile;
    // Each chunk as it arrives (valid during the call only); return false
    // to stop the transfer.
    std::function<bool(QByteArrayView chunk)> onChunk;
    // Bytes received so far and the expected total (0 when unknown).
    std::function<void(qint64 received, qint64 total)> onProgress;
    // Each header line of the response as it arrives, without CR LF.
    std::function<void(const QByteArray &line)> onHeader;
    // Extra CA bundle; empty: the CAFile setting of section Options, and
    // the system store.
    QString caFile;
};

struct Response {
    Failure failure = Failure::None;
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers; // of the final response
    QByteArray body;                              // empty when written to outputFile
    qint64 received = 0;
    QString errorText; // the library's description of a failure

    bool ok() const { return failure == Failure::None && status >= 200 && status < 300; }
    // First header of that name, letter case ignored.
    QByteArray header(const QByteArray &name) const;
};

Response perform(const Request &request);

// The address of a path on a server entry: "https://host[:port]" keeps its
// TLS scheme, "http://host[:port]" and a bare "host[:port]" use plain HTTP.
// Anything that is not such an entry gives an empty text.
QString serverUrl(const QString &serverHost, const QString &path);

} // namespace http
