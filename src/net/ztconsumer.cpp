/*
 * Builds a multipart request from collected parts, posts it and turns the reply into flags, an
 * error text and a record set. Parameters and files land in parts_, while their texts are also
 * noted in codePage_ for the question about unsupported characters. process() adds the identity,
 * asks that question, picks a boundary, renders, sends, and passes the reply through ReplyParser
 * to apply(). setResponse() enters the same path with a reply already at hand, and
 * sendBinaryForm() sends the same parts but returns the reply unparsed. The time-outs are shared
 * by the whole program.
 */
#include "net/ztconsumer.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/zttranslator.h"
#include "net/errorhandle.h"
#include "net/module4_rights.h"
#include "net/warningpage.h"
#include "platform/codepage/cp1252.h"
#include "platform/registry/inidat.h"
#include "platform/registry/registry.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

// Has no final full stop because setCommError() appends one with a line break before the reply
// text. An error reply without a text of its own shows it as it stands.
const QString kCommError = QStringLiteral(
    "Bei der Kommunikation mit dem Server trat ein Fehler auf. Sollte dies wiederholt passieren, "
    "wenden Sie sich bitte an Ihren Administrator");
const QByteArray kBoundary = QByteArrayLiteral("AaB03x");

http::Timeouts &programTimeouts() {
    static http::Timeouts t;
    return t;
}

// Without a main window the text is dropped, so requests also work before the window exists.
void setTransferText(const QString &text) {
    if (HauptInterface *main = mainWindow())
        main->setStatusPanel(2, text);
}

QByteArray agentName() {
    const QString path = QCoreApplication::applicationFilePath();
    const QString base = QFileInfo(path).completeBaseName();
    return (base.isEmpty() ? QStringLiteral("zantor") : base).toUtf8();
}

} // namespace

QString clientVersion() {
    return QStringLiteral("%1.%2.%3")
        .arg(ZANTOR_VERSION_MAJOR)
        .arg(ZANTOR_VERSION_MINOR)
        .arg(ZANTOR_VERSION_PATCH);
}

ZTConsumer &sharedConsumer() {
    static ZTConsumer shared;
    return shared;
}

// Works on a fresh object, so the returned record set and flags belong to this call alone and a
// later request doesn't overwrite them. Without params, request() gets an empty list, which keeps
// earlier parts, but a fresh object has none.
std::shared_ptr<ZTConsumer> askServer(const QString &module, const QString &action,
                                      const std::vector<std::pair<QString, QString>> &params) {
    QStringList names, values;
    for (const auto &[name, value] : params) {
        names << name;
        values << value;
    }
    auto c = sharedConsumer().getInstance();
    c->request(module, action, names, values);
    return c;
}

http::Timeouts ZTConsumer::timeouts() {
    return programTimeouts();
}
void ZTConsumer::setTimeouts(const http::Timeouts &t) {
    programTimeouts() = t;
}

// Parameters added before this call stay in the body, ahead of "module". hasData and dataset also
// keep their values until a reply is handled.
void ZTConsumer::initializeAction(const QString &server, const QString &module,
                                  const QString &action) {
    server_ = server;
    addParameter(QStringLiteral("module"), module);
    addParameter(QStringLiteral("action"), action);
    addParameter(QStringLiteral("__ZT_VERSION"), clientVersion());
    hasError = false;
    errorMessage.clear();
}

void ZTConsumer::addParameter(const QString &name, const QString &value, qint16 kind) {
    // The texts are noted before encoding, since afterwards a character missing from Windows-1252
    // can no longer be recognised.
    if (kind == 0 || kind == 1) {
        codePage_.add(name);
        codePage_.add(value);
    }
    const QByteArray encodedName = cp1252::encode(name);
    // Entities are encoded first, while the value is still Unicode; a kind 1 value skips that step
    // and uses its name as file name too.
    if (kind == 0)
        parts_.push_back({Part::Text, encodedName, {}, cp1252::encode(encodeEntities(value))});
    else if (kind == 1)
        parts_.push_back({Part::ValueFile, encodedName, encodedName, cp1252::encode(value)});
}

void ZTConsumer::addFile(const Variant &path, const Variant &name) {
    const QString filePath = path.toString();
    const QString partName = name.isEmpty() ? QStringLiteral("file") : name.toString();
    // Paths from the original carry backslashes; ours slashes.
    const qsizetype cut = std::max(filePath.lastIndexOf(u'\\'), filePath.lastIndexOf(u'/'));
    // Whichever separator comes last counts, so "C:\scan/a.pdf" gives "a.pdf"; a path without one
    // is used whole.
    const QString fileName = cut < 0 ? filePath : filePath.mid(cut + 1);
    QByteArray content;
    QFile file(filePath);
    if (file.open(QIODevice::ReadOnly))
        content = file.readAll();
    // The CR LF before a file part closes a text part's own boundary line; after
    // a file part it would become part of that file as PHP reads the body.
    const bool afterText = !parts_.empty() && parts_.back().kind == Part::Text;
    // Only the names go through the code page check; the content is sent byte for byte.
    codePage_.add(partName);
    codePage_.add(fileName);
    parts_.push_back({Part::File, cp1252::encode(partName), cp1252::encode(fileName),
                      std::move(content), afterText});
}

// Appends to the body like any parameter, so each further send of the same object adds these three
// again. It must run before the code page check and before boundary(), which both have to see
// every part.
void ZTConsumer::addIdentity() {
    addParameter(QStringLiteral("mitarbeiterid"), session().userId);
    addParameter(QStringLiteral("md5pass"), session().passwordHash);
    addParameter(QStringLiteral("_ZTlanguage_"), QString::number(ZTTranslator::sessionLanguage()));
}

// Searches names and file names as well as contents. When the fixed text occurs in a part, each
// call returns a different random value, so header and body must share the result of one call.
QByteArray ZTConsumer::boundary() const {
    const auto inAnyPart = [this](const QByteArray &b) {
        for (const Part &p : parts_)
            if (p.content.contains(b) || p.name.contains(b) || p.fileName.contains(b))
                return true;
        return false;
    };
    if (!inAnyPart(kBoundary))
        return kBoundary;
    // A value holding the boundary would split its part and could smuggle in
    // parameters of its own.
    QByteArray fresh;
    do {
        fresh = "ZT" + QByteArray::number(QRandomGenerator::system()->generate64(), 16) +
                QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    } while (inAnyPart(fresh));
    return fresh;
}

QByteArray ZTConsumer::render(const QByteArray &b) const {
    const QByteArray line = "--" + b + "\r\n";
    QByteArray out;
    // The 160 per part is only an allowance for the header lines; a wrong estimate costs a
    // reallocation, nothing else.
    qsizetype size = 0;
    for (const Part &p : parts_)
        size += p.content.size() + p.name.size() + p.fileName.size() + 160;
    out.reserve(size);
    for (const Part &p : parts_) {
        switch (p.kind) {
        case Part::Text:
            // A text part writes a boundary line after itself as well as before: id = 5 gives
            // "--AaB03x", the header, an empty line, "5" and "--AaB03x" again. The two file kinds
            // write only the leading one.
            out += line + "Content-Disposition: name=\"" + p.name + "\"\r\n\r\n" + p.content +
                   "\r\n" + line;
            break;
        case Part::ValueFile:
            out += line + "Content-Disposition: form-data; name=\"" + p.name + "\"; filename=\"" +
                   p.fileName +
                   "\"\r\nContent-Transfer-Encoding: binary\r\n"
                   "Content-Type: application/octet-stream\r\n\r\n" +
                   p.content + "\r\n";
            break;
        case Part::File:
            if (p.leadingBreak)
                out += "\r\n";
            out += line + "Content-Disposition: form-data; name=\"" + p.name + "\"; filename=\"" +
                   p.fileName + "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + p.content +
                   "\r\n";
            break;
        }
    }
    return out;
}

bool ZTConsumer::codePageRefused() {
    if (codePage_.confirmed())
        return false;
    // Comes first because it clears failureShown, which is set below: the user has just answered
    // the question and needs no second message.
    startParse();
    dataset.reset();
    hasError = true;
    errorMessage = CodePageCheck::refusal();
    failureShown = true;
    return true;
}

// Callers read the result from the flags. A refused code page question returns before anything is
// sent.
void ZTConsumer::process() {
    addIdentity();
    if (codePageRefused())
        return;
    // Taken once and used for both the header and render(); a second call could return another
    // value.
    const QByteArray b = boundary();
    http::Request req;
    req.method = "POST";
    req.url = http::serverUrl(server_, QLatin1String(kPath));
    req.http10 = true;
    req.userAgent = agentName();
    req.timeouts = programTimeouts();
    req.headers = {"Content-Type: multipart/form-data, boundary=" + b, "Cache-Control: deny-all",
                   "Pragma: deny-all, no-cache"};
    req.body = render(b);
    req.onChunk = [](QByteArrayView chunk) {
        setTransferText(QStringLiteral("Empfange %1 Bytes").arg(chunk.size()));
        return true;
    };
    const http::Response res = http::perform(req);
    setTransferText(QStringLiteral("Empfange 0 Bytes"));

    // Stored before the failure check, so getRawResponse() also returns what arrived of a broken
    // transfer.
    rawBytes_ = res.body;
    rawText_.clear();
    rawIsText_ = false;
    startParse();
    // A reply that stopped short is unreadable even when its envelope
    // happens to be complete; a status page is read like any reply.
    if (res.failure != http::Failure::None && res.failure != http::Failure::HttpStatus) {
        // In the silent case hasError and errorMessage are set but failureShown stays false, which
        // tells the caller that nobody has been informed yet.
        if (showUnreachable)
            reportCommError(cp1252::decode(rawBytes_));
        else
            setCommError(cp1252::decode(rawBytes_));
        return;
    }
    apply(ReplyParser::parse(rawBytes_, reportValues()));
}

// Keeps the reply as Unicode text, and rawIsText_ makes getRawResponse() return it without
// decoding. hasError from an earlier reply is not cleared here.
void ZTConsumer::setResponse(const QString &reply) {
    rawText_ = reply.trimmed();
    rawBytes_.clear();
    rawIsText_ = true;
    startParse();
    apply(ReplyParser::parse(QStringView(rawText_), reportValues()));
}

QString ZTConsumer::getRawResponse() const {
    return rawIsText_ ? rawText_ : cp1252::decode(rawBytes_);
}

// Resets what belongs to a single reply. dataset is left alone, so a reused object may still hold
// older rows while hasData is false; hasError and errorMessage wait for initializeAction().
void ZTConsumer::startParse() {
    setTransferText(QStringLiteral("OK"));
    hasData = false;
    DataCount = 0;
    failureShown = false;
}

// Each kind of failure sets hasError and failureShown. A warning leaves errorMessage as it was,
// since its text goes only to the warning page.
void ZTConsumer::apply(const ReplyOutcome &outcome) {
    switch (outcome.kind) {
    case ReplyOutcome::Kind::Unreadable:
        reportCommError(outcome.showReplyText ? getRawResponse() : QString());
        return;
    case ReplyOutcome::Kind::Warning:
        hasError = true;
        WarningPage::displayWarning(outcome.headline, outcome.message, 4000, 4000);
        failureShown = true;
        return;
    case ReplyOutcome::Kind::Error:
        hasError = true;
        errorMessage = outcome.hasErrorText ? outcome.errorText : kCommError;
        Errorhandle::show_error(errorMessage, Variant(outcome.code));
        failureShown = true;
        return;
    case ReplyOutcome::Kind::Data:
        dataset = outcome.dataset;
        // An incomplete data block still hands over its record set, but hasData stays false and
        // DataCount 0, so callers testing hasData ignore it.
        if (outcome.complete) {
            DataCount = outcome.rows;
            hasData = true;
        }
        return;
    }
}

void ZTConsumer::setCommError(const QString &replyText) {
    hasError = true;
    errorMessage = kCommError + QLatin1String(".\r\n") + replyText;
}

void ZTConsumer::reportCommError(const QString &replyText) {
    setCommError(replyText);
    Errorhandle::show_error(errorMessage);
    failureShown = true;
}

// The values carry no names, so their order is the only key to them. An unset report path gives an
// empty string rather than a shorter list. They are read anew for each reply, so changed settings
// take effect at once.
QStringList ZTConsumer::reportValues() {
    const BigArray &store = settingsStore();
    const QString reportPath = Module4::getReportPath();
    return {
        getSetting(QStringLiteral("Bilder"), QStringLiteral("Path")),
        store.text(QStringLiteral("User:standort_firma")),
        store.text(QStringLiteral("User:standort_strasse")),
        store.text(QStringLiteral("User:standort_plz")),
        store.text(QStringLiteral("User:standort_ort")),
        store.text(QStringLiteral("User:Telefon")),
        store.text(QStringLiteral("User:Fax")),
        store.text(QStringLiteral("User:standort_email")),
        reportPath.isEmpty()
            ? QString()
            : INIDat::readIni(reportPath + QLatin1String("/reports.ini"),
                              QStringLiteral("Niederlassung"), QStringLiteral("www")),
    };
}

QString ZTConsumer::decodeEntities(const QString &text) {
    return ReplyParser::decodeEntities(text);
}

QString ZTConsumer::encodeEntities(const QString &text) {
    return ReplyParser::encodeEntities(text);
}

ZTConsumer &ZTConsumer::request(const Variant &module, const Variant &action,
                                const std::optional<QStringList> &names,
                                const QStringList &values) {
    // No list and a list with names both start a new body; only a present but empty list keeps the
    // earlier parts.
    if (!names || !names->isEmpty()) {
        parts_.clear();
        codePage_.clear();
    }
    initializeAction(session().serverHost, module.toString(), action.toString());
    // values.value(i) gives an empty string past the end, so a name without a value is sent empty;
    // surplus values are ignored.
    if (names)
        for (qsizetype i = 0; i < names->size(); ++i)
            addParameter(names->at(i), values.value(i));
    process();
    return *this;
}

// A Boolean false can mean that nothing was found, so callers must tell it apart from a field's
// own value.
Variant ZTConsumer::getValue(const Variant &field) const {
    if (!dataset || !dataset->hasCurrent())
        return Variant(false);
    const int column = dataset->fieldIndex(field.toString());
    if (column < 0)
        return Variant(false);
    return dataset->value(column);
}

// Uses the session's server, not the one given to initializeAction(), and its own time-outs
// instead of the shared ones. An empty result can also mean that the user declined the code page
// question.
QString ZTConsumer::sendBinaryForm() {
    addIdentity();
    if (!codePage_.confirmed())
        return {};
    const QByteArray b = boundary();
    http::Request req;
    req.method = "POST";
    req.url = http::serverUrl(session().serverHost, QLatin1String(kPath));
    req.userAgent = agentName();
    req.timeouts = {90000, 0, 90};
    req.headers = {"Content-Type: multipart/form-data; boundary=" + b};
    req.body = render(b);
    const http::Response res = http::perform(req);
    // A reply with an HTTP error status still counts as a reply, and its page is returned as text.
    if (res.failure != http::Failure::None && res.failure != http::Failure::HttpStatus)
        return {};
    // Windows-1252 is assumed unless the header names UTF-8; lower-casing makes "charset=UTF-8"
    // match too.
    if (res.header("Content-Type").toLower().contains("charset=utf-8"))
        return QString::fromUtf8(res.body);
    return cp1252::decode(res.body);
}
