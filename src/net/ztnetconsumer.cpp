/*
 * Sends one REST request over HTTPS and shows transport and server errors in message boxes, so
 * callers only test for success. request() and requestBytes() both run perform(), which logs in
 * when the settings store holds no token, builds query and body, hands them to http::perform() and
 * sorts the answer: transport failure, 401, refused input, other error status, success. Method,
 * body, parameters and parts stay in the object between requests; only the reply bag and the
 * success flag start afresh. The token and both timeout sets are shared by all objects, so a
 * renewal by one serves the next.
 */
#include "net/ztnetconsumer.h"

#include "core/credentials.h"
#include "core/session.h"
#include "core/ztbox.h"

#include <QUrl>

namespace {

// Read anew for each fetch, so setTimeouts() also affects objects that already exist.
http::Timeouts g_requestTimeouts = ZTNetConsumer::defaultRequestTimeouts();
http::Timeouts g_tokenTimeouts = ZTNetConsumer::defaultTokenTimeouts();

// The settings store key of the bearer token: perform() reads it for the Authorization header,
// renewToken() overwrites it after a login. An empty text makes the next first attempt log in.
const QString kTokenKey = QStringLiteral("netApiToken");

// The WinHTTP error numbers the messages name, as signed decimals.
qint32 errorNumber(http::Failure failure) {
    // The unsigned codes wrap to negative numbers: 0x80072EFD for a refused connection is shown as
    // -2147012867. showSendFailure() has texts without a number for Timeout and BadUrl, so it asks
    // here only for the other failures.
    switch (failure) {
    case http::Failure::Timeout:
        return qint32(0x80072EE2u);
    case http::Failure::BadUrl:
        return qint32(0x80072EE5u);
    case http::Failure::NoConnection:
        return qint32(0x80072EFDu);
    case http::Failure::Tls:
        return qint32(0x80072F8Fu);
    case http::Failure::Interrupted:
        return qint32(0x80072EFEu);
    default:
        return qint32(0x80004005u);
    }
}

// A missing, unreadable or overflowing count reads as 0, which callers take as "no errors": "2"
// gives 2, "x" gives 0.
qint64 headerCount(const QByteArray &value) {
    bool ok = false;
    const qint64 n = value.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

} // namespace

ZTNetConsumer::ZTNetConsumer()
    : reply_(std::make_shared<jsonBag>()) {}

// A total of 0 sets no overall limit, because http::perform() applies only values above 0. A long
// download may therefore run on as long as bytes keep arriving; 90 silent seconds end it.
http::Timeouts ZTNetConsumer::defaultRequestTimeouts() {
    return {.connectMs = 90000, .totalMs = 0, .idleSec = 90};
}

// Much shorter than for requests, since this login runs in front of the request the user is
// waiting for.
http::Timeouts ZTNetConsumer::defaultTokenTimeouts() {
    return {.connectMs = 5000, .totalMs = 0, .idleSec = 5};
}

void ZTNetConsumer::setTimeouts(const http::Timeouts &requestTimeouts,
                                const http::Timeouts &tokenTimeouts) {
    g_requestTimeouts = requestTimeouts;
    g_tokenTimeouts = tokenTimeouts;
}

ZTNetConsumer &ZTNetConsumer::setBody(const QString &strBody) {
    body_ = strBody.toUtf8();
    return *this;
}

ZTNetConsumer &ZTNetConsumer::setJsonBody(const jsonBag &bag) {
    try {
        // When serialising throws, the assignment does not take place and body_ keeps its earlier
        // content.
        body_ = bag.JSONUtf8();
    } catch (const JsonBagError &e) {
        ZTBox().show(e.description(), ZTBox::vbOKOnly,
                     QStringLiteral("Es ist ein Fehler aufgetreten"));
    }
    return *this;
}

ZTNetConsumer &ZTNetConsumer::setMethod(const QString &strMethod) {
    method_ = strMethod;
    return *this;
}

void ZTNetConsumer::addParam(const Variant &name, const Variant &value) {
    // Both halves are encoded here, so queryText() only joins entries. The name filter[status]
    // with the value a&b becomes filter[status]=a%26b; brackets in a value are encoded too.
    const QString n = name.toString();
    const QString v = value.toString();
    // Brackets stay: they are the structure of names like filter[status].
    const QString entry = QString::fromLatin1(QUrl::toPercentEncoding(n, "[]")) + u'=' +
                          QString::fromLatin1(QUrl::toPercentEncoding(v));
    parameters_.set(n + u'_' + v, entry);
}

QString ZTNetConsumer::queryText() const {
    QString query = QStringLiteral("?");
    for (const Variant &entry : parameters_.NewEnum())
        query += entry.toString() + u'&';
    return query;
}

void ZTNetConsumer::accept(const QString &mimeType) {
    if (mimeType == u"xlsx")
        accept_ =
            QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
}

Variant ZTNetConsumer::getJson(const JsonKey &key) const {
    try {
        return reply_->Item(key);
    } catch (const JsonBagError &) {
        return {};
    }
}

QString ZTNetConsumer::restHost() {
    QString host = settingsStore().text(QStringLiteral("Server.Net")).trimmed();
    if (host.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        host = host.mid(8);
    if (host.endsWith(u'/'))
        host.chop(1);
    // A scheme left over (http://) or anything but host[:port] is refused:
    // the API is never spoken in plain HTTP.
    if (host.contains(QLatin1String("://")) || !isValidServerHost(host))
        return {};
    return host;
}

void ZTNetConsumer::showSendFailure(const http::Response &response) {
    // The platform's own box: these texts never pass the translator.
    const ZTBox box;
    switch (response.failure) {
    case http::Failure::Timeout:
        box.showPlain(QStringLiteral("Es trat eine Zeitüberschreitung während der Kommunikation "
                                     "mit dem Zantor-Server auf. Bitte probieren Sie es später "
                                     "noch einmal."),
                      ZTBox::vbOKOnly, QStringLiteral("Zeitüberschreitung"));
        break;
    case http::Failure::BadUrl:
        // Only an address the platform rejects; a refused connection or an
        // unknown host is one of the others, with the platform's own text.
        box.showPlain(QStringLiteral("Der Zantor-Server konnte nicht erreicht werden. Bitte prüfen "
                                     "Sie Ihre Netzwerkverbindung."),
                      ZTBox::vbOKOnly, QStringLiteral("Verbindungsfehler"));
        break;
    default:
        box.showPlain(response.errorText + QStringLiteral("\r\nFehlernummer ") +
                          QString::number(errorNumber(response.failure)) +
                          QStringLiteral("\r\n\r\nBitte prüfen Sie Ihre Netzwerkverbindung."),
                      ZTBox::vbOKOnly, QStringLiteral("Es trat ein Verbindungsfehler auf"));
        break;
    }
}

bool ZTNetConsumer::readReply(const QByteArray &bytes) {
    try {
        reply_->setJSON(bytes);
        return true;
    } catch (const JsonBagError &) {
        return false;
    }
}

QString ZTNetConsumer::errorHeaderText(const QByteArray &validationHeader,
                                       const QByteArray &invalidHeader, const QByteArray &body,
                                       jsonBag &bag, bool *refused) {
    // The caller learns of the refusal through refused even when the body is unreadable and no
    // text comes back, so the flag is set before parsing. The pointer must not be null.
    const qint64 validation = headerCount(validationHeader);
    const qint64 invalid = headerCount(invalidHeader);
    *refused = validation > 0 || invalid > 0;
    if (!*refused)
        return {};
    try {
        bag.setJSON(body);
    } catch (const JsonBagError &) {
        return {};
    }
    QString text;
    const Variant errors = bag.Item(QStringLiteral("errors"));
    const auto list = jsonBag::fromVariant(errors);
    // Takes a list of messages or a single one, one level deep: ["too short","no digits"] gives
    // two lines, a plain text one, and objects inside a list are skipped.
    const auto appendMessages = [&text](const Variant &item) {
        if (const auto messages = jsonBag::fromVariant(item)) {
            for (const Variant &m : messages->NewEnum())
                if (!m.isObject())
                    text += m.toString() + QStringLiteral("\r\n");
        } else if (!item.isEmptyOrNull()) {
            text += item.toString() + QStringLiteral("\r\n");
        }
    };
    // The shape of "errors" must fit the header. Validation errors are an object keyed by field,
    // as in {"errors":{"name":["too short"]}}; invalid errors are a plain array. As a bag is one
    // or the other, at most one of the two branches adds text, even when both counts are above 0.
    if (list && validation > 0 && !list->IsArray()) {
        for (const Variant &field : list->NewEnum())
            appendMessages(field);
    }
    if (list && invalid > 0 && list->IsArray())
        appendMessages(errors);
    return text;
}

std::shared_ptr<jsonBag> ZTNetConsumer::request(const QString &endpoint, bool isRetry) {
    const Outcome o = perform(endpoint, isRetry, false);
    return o.success ? reply_ : nullptr;
}

QByteArray ZTNetConsumer::requestBytes(const QString &endpoint, bool isRetry) {
    // A successful reply may also have no bytes, so callers who must tell that from a failure test
    // Success().
    return perform(endpoint, isRetry, true).bytes;
}

ZTNetConsumer::Outcome ZTNetConsumer::perform(const QString &endpoint, bool isRetry,
                                              bool returnResponse) {
    // Cleared first, so every early return below leaves the object marked as failed.
    success_ = false;
    // The repetition after a renewal never fetches again: at most two
    // fetches for one request.
    if (!isRetry && settingsStore().text(kTokenKey).isEmpty())
        renewToken();

    // A new bag instead of emptying the old one: request() hands out this shared pointer, and a
    // caller may still hold the bag of an earlier request.
    reply_ = std::make_shared<jsonBag>();
    // Form parts travel in Windows-1252, unlike the JSON body.
    if (multipart_ && !codePage_.confirmed())
        return {};
    const QString host = restHost();
    if (host.isEmpty()) {
        // No fetch takes place here; the made-up response only selects the text for an unreachable
        // server.
        http::Response refused;
        refused.failure = http::Failure::BadUrl;
        showSendFailure(refused);
        return {};
    }

    http::Request req;
    req.method = method_.toUtf8();
    // The endpoint goes in as given, only the parameters are encoded. Without parameters the
    // address still ends in "?".
    req.url = QStringLiteral("https://") + host + QStringLiteral("/api/") + endpoint + queryText();
    req.timeouts = g_requestTimeouts;
    QByteArray boundary;
    if (multipart_) {
        // The boundary must come from the same call as the body, since multipartBody() may replace
        // the fixed one.
        req.body = multipartBody(&boundary);
        req.headers << "Content-Type: multipart/form-data; boundary=" + boundary;
    } else {
        req.headers << "Content-Type: application/json";
        if (method_ != u"GET")
            req.body = body_;
    }
    // Read from the store at this point, so a repetition carries the token that renewToken() has
    // just saved.
    req.headers << "Authorization: Bearer " + settingsStore().text(kTokenKey).toUtf8();
    req.headers << "accept: " + accept_.toUtf8();

    const http::Response res = http::perform(req);
    // HttpStatus passes on, because the body of a 4xx or 5xx reply holds the message to show.
    if (res.failure != http::Failure::None && res.failure != http::Failure::HttpStatus) {
        showSendFailure(res);
        return {};
    }

    if (res.status == 401) {
        readReply(res.body);
        const Variant message = reply_->Item(QStringLiteral("message"));
        // Only this exact message on a first attempt leads to a new login and one repetition. If
        // the login fails, the old token goes out again, and a second 401 ends below with the
        // missing-permission box because isRetry is now true.
        if (message.isText() && message.toString() == u"Expired JWT Token" && !isRetry) {
            renewToken();
            return perform(endpoint, true, returnResponse);
        }
        showNotAuthorised();
        return {};
    }

    bool refused = false;
    // On a refusal this also fills reply_, so getJson() can give the form the server's details
    // although the request failed.
    QString errors =
        errorHeaderText(res.header("X-ZT-VALIDATION-ERRORS"), res.header("X-ZT-INVALID-ERRORS"),
                        res.body, *reply_, &refused);
    const bool statusOk = res.status >= 200 && res.status <= 299;
    // A count without readable messages on a 2xx is still a refusal, never a
    // success; on an error status it is reported as that error below.
    const bool refusedAnyway = refused && errors.isEmpty() && statusOk;
    if (refusedAnyway)
        errors = QString::fromUtf8(res.body);
    // refusedAnyway is tested as well, because an empty body leaves errors empty and the reply
    // would otherwise pass as a success.
    if (!errors.isEmpty() || refusedAnyway) {
        ZTBox().show(errors, ZTBox::vbOKOnly, QStringLiteral("Bitte prüfen Sie Ihre Eingabe"));
        return {};
    }

    if (!statusOk) {
        // The raw body is the fallback for error pages that are not JSON or have no "message".
        // Redirects land here too, as the transport does not follow them.
        QString message = QString::fromUtf8(res.body);
        if (readReply(res.body) && reply_->Exists(QStringLiteral("message")))
            message = reply_->Item(QStringLiteral("message")).toString();
        ZTBox().show(message, ZTBox::vbOKOnly, QStringLiteral("Es ist ein Fehler aufgetreten"));
        return {};
    }

    if (returnResponse) {
        // The bytes are not parsed, so any content, a spreadsheet for one, counts as success on a
        // 2xx status.
        success_ = true;
        return {true, res.body};
    }
    try {
        reply_->setJSON(res.body);
    } catch (const JsonBagError &e) {
        // Replaces whatever the failed parse left, so getJson() answers an empty bag.
        reply_ = std::make_shared<jsonBag>();
        ZTBox().show(e.description(), ZTBox::vbOKOnly,
                     QStringLiteral("Es ist ein Fehler aufgetreten"));
        return {};
    }
    success_ = true;
    return {true, {}};
}

// Logs in with the stored user name and password and saves the token. It calls http::perform()
// directly, not the member perform(), which would ask for a token again. On a failed login the
// store keeps its old token, and that is what comes back.
QString ZTNetConsumer::renewToken() {
    BigArray &store = settingsStore();
    const QString host = restHost();
    if (host.isEmpty())
        return store.text(kTokenKey);

    jsonBag body;
    // A missing name or password goes out as JSON null, so it is the server that rejects the
    // login.
    const Variant user = store.Exists({QStringLiteral("User:Anmeldename")})
                             ? Variant(store.text(QStringLiteral("User:Anmeldename")))
                             : Variant::null();
    const auto password = credentials().password();
    body.setItem(QStringLiteral("username"), user);
    body.setItem(QStringLiteral("password"), password ? Variant(*password) : Variant::null());

    http::Request req;
    req.method = "POST";
    req.url = QStringLiteral("https://") + host + QStringLiteral("/api/login_check");
    req.headers << "Content-Type: application/json";
    // Only the content type: no default accept header of the transport.
    req.headers << "Accept:";
    req.body = body.JSONUtf8();
    req.timeouts = g_tokenTimeouts;
    const http::Response res = http::perform(req);
    // Failures show nothing here: the request that needed the token reports them.
    if (res.failure == http::Failure::None && res.status >= 200 && res.status <= 299) {
        jsonBag reply;
        try {
            reply.setJSON(res.body);
        } catch (const JsonBagError &) {
            return store.text(kTokenKey);
        }
        store.set(kTokenKey, reply.Item(QStringLiteral("token")).toString());
    }
    return store.text(kTokenKey);
}

void ZTNetConsumer::showNotAuthorised() {
    ZTBox().show(QStringLiteral("Sie sind nicht authorisiert diesen Vorgang durchzuführen"),
                 ZTBox::vbOKOnly, QStringLiteral("Fehlende Berechtigung"));
}
