#pragma once

// One request to the server's JSON REST API (always HTTPS), with the bearer
// token of the session. The caller sets method, body and query parameters,
// calls request() with a resource path and tests Success(); every failure
// has been shown to the user by the object itself.

#include "core/bigarray.h"
#include "core/jsonbag.h"
#include "net/codepagecheck.h"
#include "platform/http/httpclient.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTreeWidget;
class QWidget;

class ZTNetConsumer {
public:
    // The fixed multipart boundary; a request whose parts contain it gets a
    // fresh one instead.
    static constexpr const char *Boundary = "3fbd04f5-b1ed-4060-99b9-fca7ff59c113";

    ZTNetConsumer();

    ZTNetConsumer &setBody(const QString &strBody);
    ZTNetConsumer &setJsonBody(const jsonBag &bag);
    ZTNetConsumer &setMethod(const QString &strMethod);
    // Query parameter name=value; the same pair again moves to the end, one
    // name may carry several values. Names and values go out percent-encoded.
    void addParam(const Variant &name, const Variant &value);

    // Sends the request to /api/<endpoint>. The reply bag on success, else an
    // empty pointer.
    std::shared_ptr<jsonBag> request(const QString &endpoint, bool isRetry = false);
    // The same request, answering the reply's bytes unchanged (request with
    // returnResponse); empty on failure. The reply bag stays empty.
    QByteArray requestBytes(const QString &endpoint, bool isRetry = false);

    // Fetches the resource into sLocalFile (written only when everything
    // arrived); with useTempDir the file goes into a fresh folder "zantor_…"
    // under the temporary folder and sLocalFile is changed to that path.
    // The local path, or empty.
    QString download(const QString &path, QString &sLocalFile, bool useTempDir = false);

    bool hasData() const { return success_; }
    bool Success() const { return success_; }

    void fillListView(QTreeWidget *List, const QStringList &fields, const QString &identifier = {},
                      bool sorted = true, const BigArray &translateColumns = BigArray());
    void addFile(const QString &sFIle, const QString &sParameter = QStringLiteral("file"));
    void addFormParam(const QString &sName, const QString &sValue);

    // The reply bag, never null (an empty bag before and after failures
    // without a readable reply).
    std::shared_ptr<jsonBag> getJson() const { return reply_; }
    Variant getJson(const JsonKey &key) const;

    void fillForm(QWidget *editForm);
    // Exactly "xlsx" asks for a spreadsheet; anything else changes nothing.
    void accept(const QString &mimeType);

    // Test hook: the time-outs of requests and of the token fetch (a default
    // argument restores the 90 s and 5 s of the program).
    static void setTimeouts(const http::Timeouts &requestTimeouts = defaultRequestTimeouts(),
                            const http::Timeouts &tokenTimeouts = defaultTokenTimeouts());
    static http::Timeouts defaultRequestTimeouts();
    static http::Timeouts defaultTokenTimeouts();

    // The messages that the error headers X-ZT-VALIDATION-ERRORS and
    // X-ZT-INVALID-ERRORS announce, read from the reply body into bag, each
    // followed by CR LF. refused is set when either header counts above 0.
    static QString errorHeaderText(const QByteArray &validationHeader,
                                   const QByteArray &invalidHeader, const QByteArray &body,
                                   jsonBag &bag, bool *refused);

    // The query text built from the parameters ("?" alone, or "?a=1&b=2&").
    QString queryText() const;
    // The multipart body as it would be sent, and its boundary.
    QByteArray multipartBody(QByteArray *boundary = nullptr) const;

private:
    struct Part {
        QString name;
        QString fileName; // file parts only
        bool isFile = false;
        QByteArray content; // encoded text or the file's bytes
    };
    struct Outcome {
        bool success = false;
        QByteArray bytes;
    };

    Outcome perform(const QString &endpoint, bool isRetry, bool returnResponse);
    QString renewToken();
    void showNotAuthorised();
    // The REST host "host[:port]" from Server.Net, or empty when it is none.
    static QString restHost();
    static void showSendFailure(const http::Response &response);
    bool readReply(const QByteArray &bytes);

    QString method_ = QStringLiteral("GET");
    QByteArray body_; // UTF-8
    BigArray parameters_;
    bool multipart_ = false;
    std::vector<Part> parts_;
    CodePageCheck codePage_;
    std::shared_ptr<jsonBag> reply_;
    bool success_ = false;
    QString accept_ = QStringLiteral("application/json");
};
