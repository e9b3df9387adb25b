/*
 * Plays the client service for tests: it takes posted multipart forms apart, answers them from
 * scripted handlers and keeps them for later checks. A request runs from the server's route into
 * handle(), which finds the boundary, splits the body into parts, stores the request and looks up
 * a handler by module and action. The ztreply functions build the answers, encoded in cp1252
 * inside a ZTDATA element. Handlers and stored requests are shared between the server and the
 * test, so a mutex guards both.
 */
#include "support/clientservice.h"

#include "net/replyparser.h"
#include "platform/codepage/cp1252.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// The semicolon or space in front keeps "name" from matching inside "filename", where the letter
// before it is an e.
QRegularExpression headerParamPattern(const char *name) {
    return QRegularExpression(QStringLiteral("[;\\s]%1=\"([^\"]*)\"").arg(QLatin1String(name)),
                              QRegularExpression::CaseInsensitiveOption);
}

// Compiled once: a body of a few hundred parts would spend its time there.
QString headerParam(const QByteArray &headers, const QRegularExpression &re) {
    // The added space lets a parameter at the very start of the headers match, as the pattern
    // needs a character before the name.
    const auto m = re.match(u' ' + cp1252::decode(headers));
    return m.hasMatch() ? m.captured(1) : QString();
}

ClientPart readPart(const QByteArray &segment) {
    ClientPart part;
    qsizetype split = segment.indexOf("\r\n\r\n");
    // A segment without a blank line is taken as headers with no content.
    const QByteArray headers = split < 0 ? segment : segment.left(split);
    part.content = split < 0 ? QByteArray() : segment.mid(split + 4);
    static const QRegularExpression name = headerParamPattern("name");
    static const QRegularExpression fileName = headerParamPattern("filename");
    part.name = headerParam(headers, name);
    // Decided by the presence of the parameter, so filename="" still makes the part a file.
    part.isFile = headers.contains("filename=");
    part.fileName = headerParam(headers, fileName);
    return part;
}

} // namespace

// Form fields have their entities decoded. A file's text is left as sent, so "&amp;" in a file
// stays as it is.
QString ClientPart::text() const {
    const QString plain = cp1252::decode(content);
    return isFile ? plain : ReplyParser::decodeEntities(plain);
}

// For 'multipart/form-data; boundary="abc"; x=1' the text after the equals sign is cut at the
// semicolon and loses its quotes, which leaves abc. Without the parameter the result is empty.
QByteArray boundaryOf(const std::string &contentType) {
    const std::string::size_type p = contentType.find("boundary=");
    if (p == std::string::npos)
        return {};
    std::string b = contentType.substr(p + 9);
    const auto end = b.find_first_of("; \t");
    if (end != std::string::npos)
        b.resize(end);
    // The length check keeps a single quote character, which is both first and last, from being
    // cut as a pair.
    if (b.size() >= 2 && b.front() == '"' && b.back() == '"')
        b = b.substr(1, b.size() - 2);
    return QByteArray::fromStdString(b);
}

// Finds the delimiter lines first and then cuts the content between them. With boundary b, the
// body "--b", CR LF, "H", CR LF, CR LF, "X", CR LF, "--b--", CR LF gives the lines (0,5) and
// (13,20). The first part is bytes 5 to 10; what follows the closing line is empty and is skipped.
std::vector<ClientPart> parseClientBody(const QByteArray &body, const QByteArray &boundary) {
    // Delimiter lines "--boundary" at the body's start or after CR LF; the CR
    // LF in front of a delimiter belongs to it.
    const QByteArray dash = "--" + boundary;
    std::vector<std::pair<qsizetype, qsizetype>> lines; // start, end after CR LF
    for (qsizetype p = body.indexOf(dash); p >= 0; p = body.indexOf(dash, p + 1)) {
        // The same bytes in the middle of a line are content, not a delimiter.
        if (p != 0 && (p < 2 || body.mid(p - 2, 2) != "\r\n"))
            continue;
        qsizetype end = p + dash.size();
        if (body.mid(end, 2) == "--")
            end += 2;
        // A delimiter must end its line or the body. With boundary abc, a line "--abcd" is
        // therefore content.
        if (body.mid(end, 2) == "\r\n")
            end += 2;
        else if (end != body.size())
            continue;
        lines.emplace_back(p, end);
    }
    std::vector<ClientPart> parts;
    for (size_t i = 0; i < lines.size(); ++i) {
        const qsizetype start = lines[i].second;
        qsizetype end = i + 1 < lines.size() ? lines[i + 1].first - 2 : body.size();
        // After the last delimiter the part reaches to the end of the body, so a form without a
        // closing line still yields its last part, less the final CR LF.
        if (i + 1 == lines.size() && body.mid(end - 2, 2) == "\r\n")
            end -= 2;
        if (end <= start)
            continue;
        const QByteArray segment = body.mid(start, end - start);
        if (segment.trimmed().isEmpty())
            continue;
        parts.push_back(readPart(segment));
    }
    return parts;
}

// Searches from the back, so the last of several fields with one name wins: for a=1 and a=2 this
// gives 2, while values() gives both. A missing field gives an empty text; has() tells the two
// apart.
QString ClientRequest::param(const QString &name) const {
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        if (it->name == name)
            return it->text();
    return {};
}

bool ClientRequest::has(const QString &name) const {
    for (const ClientPart &p : parts)
        if (p.name == name)
            return true;
    return false;
}

QStringList ClientRequest::values(const QString &name) const {
    QStringList out;
    for (const ClientPart &p : parts)
        if (p.name == name)
            out << p.text();
    return out;
}

QStringList ClientRequest::names() const {
    QStringList out;
    for (const ClientPart &p : parts)
        out << p.name;
    return out;
}

// The pointer leads into this request's own parts, so the request must outlive it; do not take it
// from a temporary copy.
const ClientPart *ClientRequest::file(const QString &name) const {
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        if (it->isFile && it->name == name)
            return &*it;
    return nullptr;
}

namespace ztreply {

std::string encode(const QString &text) {
    return cp1252::encode(text).toStdString();
}

// Puts the inner text in unchanged, so callers have to encode entities in their values first.
std::string envelope(const QString &inner) {
    return encode(QStringLiteral("<ZTDATA>") + inner + QStringLiteral("</ZTDATA>"));
}

// Values have their entities encoded, but column names go in as they are and must be valid tag
// names. No rows give the same reply as emptyData().
std::string rows(const std::vector<Row> &rows) {
    QString data;
    for (const Row &row : rows) {
        data += QLatin1String("<ROW>");
        for (const auto &[name, value] : row)
            data += u'<' + name + u'>' + ReplyParser::encodeEntities(value) + QLatin1String("</") +
                    name + u'>';
        data += QLatin1String("</ROW>");
    }
    return envelope(QStringLiteral("<RET>1</RET><DATA>") + data + QStringLiteral("</DATA>"));
}

std::string emptyData() {
    return envelope(QStringLiteral("<RET>1</RET><DATA></DATA>"));
}
// Leaves out the DATA element altogether, where emptyData() sends it empty, so a test can try both
// forms.
std::string noData() {
    return envelope(QStringLiteral("<RET>1</RET>"));
}

// Without a text there is no ERROR element; an empty text sends an empty one. The text is not
// encoded, so a test can put markup in it.
std::string error(int code, const std::optional<QString> &text) {
    QString inner = QStringLiteral("<RET>%1</RET>").arg(code);
    if (text)
        inner += QStringLiteral("<ERROR>") + *text + QStringLiteral("</ERROR>");
    return envelope(inner);
}

// The HTML is encoded as well, so its tags travel as text and do not become elements of the reply.
std::string warning(const QString &headline, const QString &html) {
    return envelope(QStringLiteral("<RET>25</RET><HEADLINE>") +
                    ReplyParser::encodeEntities(headline) + QStringLiteral("</HEADLINE><MESSAGE>") +
                    ReplyParser::encodeEntities(html) + QStringLiteral("</MESSAGE>"));
}

std::string confirmation(const QString &key, const QString &question) {
    return rows({{{QStringLiteral("confirmation"), question}, {QStringLiteral("key"), key}}});
}

} // namespace ztreply

ClientService::ClientService(StandInServer &server)
    : server_(server) {
    // The route keeps a pointer to this object, so the service must exist for as long as the
    // server may pass requests to it.
    server_.route(
        "POST", "/zantor/zantserv/clientservice.php",
        [this](const httplib::Request &req, httplib::Response &res) { handle(req, res); });
}

// Lower case on both sides makes scripting and lookup independent of the spelling: "Kunde" and
// "KUNDE" meet under one key.
std::string ClientService::key(const QString &module, const QString &action) {
    return (module.toLower() + u'/' + action.toLower()).toStdString();
}

void ClientService::on(const QString &module, const QString &action, std::string reply) {
    on(module, action, [reply](const ClientRequest &) { return reply; });
}

// A second handler for the same pair replaces the first. The lock allows this while the server is
// already answering.
void ClientService::on(const QString &module, const QString &action, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[key(module, action)] = std::move(handler);
}

void ClientService::onConfirmed(const QString &module, const QString &action, const QString &key,
                                const QString &question, std::string finalReply) {
    const std::string ask = ztreply::confirmation(key, question);
    // Copies its values, since it runs long after this call has returned. It keeps no state: with
    // key "del" each request is asked the question until it carries confirm_del=1.
    on(module, action, [=](const ClientRequest &r) {
        return r.param(QStringLiteral("confirm_") + key) == u"1" ? finalReply : ask;
    });
}

void ClientService::handle(const httplib::Request &req, httplib::Response &res) {
    ClientRequest parsed;
    parsed.http = server_.lastRequest();
    // Built with an explicit length, because uploaded files may contain zero bytes.
    const QByteArray body(req.body.data(), qsizetype(req.body.size()));
    parsed.parts = parseClientBody(body, boundaryOf(req.get_header_value("Content-Type")));
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        // Stored before a handler is looked up, so requests without a script are recorded too.
        requests_.push_back(parsed);
        const auto it = handlers_.find(key(parsed.module(), parsed.action()));
        if (it != handlers_.end())
            handler = it->second;
    }
    // Runs on a copy and outside the lock, so a handler may itself call on() or requests() without
    // waiting for a lock its own thread holds.
    const std::string reply =
        handler
            ? handler(parsed)
            : ztreply::error(
                  99, QStringLiteral("not scripted: %1/%2").arg(parsed.module(), parsed.action()));
    // Errors are sent with status 200 too; the outcome is in the RET element.
    res.status = 200;
    res.set_content(reply, "text/html");
}

std::vector<ClientRequest> ClientService::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<ClientRequest> ClientService::requestsOf(const QString &module,
                                                     const QString &action) const {
    std::vector<ClientRequest> out;
    // requests() returns a copy that lives as long as the loop, so its entries can be moved out
    // without touching the stored ones.
    for (ClientRequest &r : requests())
        if (key(r.module(), r.action()) == key(module, action))
            out.push_back(std::move(r));
    return out;
}

// Reports a missing request at the caller's place in the test and returns an empty one. The test
// goes on after that, so later checks on it may fail as well.
ClientRequest ClientService::last(std::source_location where) const {
    std::lock_guard lock(mutex_);
    if (!requests_.empty())
        return requests_.back();
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "the last client-service request was read, but none was sent";
    return {};
}

ClientRequest ClientService::lastOf(const QString &module, const QString &action,
                                    std::source_location where) const {
    // Takes no lock here, because requestsOf() and requests() each take it themselves.
    const std::vector<ClientRequest> sent = requestsOf(module, action);
    if (!sent.empty())
        return sent.back();
    // Lists what was sent instead, so a misspelt module or action shows up in the failure text.
    QStringList pairs;
    for (const ClientRequest &r : requests())
        pairs << r.module() + u'/' + r.action();
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "no " << module.toStdString() << "/" << action.toStdString()
        << " request was sent; sent were: "
        << (pairs.isEmpty() ? std::string("none") : pairs.join(u", ").toStdString());
    return {};
}

size_t ClientService::count() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}
