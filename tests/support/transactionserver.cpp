/*
 * Answers numbered transactions posted to one path. Each request is split into its parts, stored
 * for received(), and answered with the reply scripted for its "transid" part, or with an error
 * envelope when there is none. Server threads and the test share the scripts, the stored requests
 * and the credential under mutex_.
 */
#include "support/transactionserver.h"

QByteArray ReceivedTransaction::value(const std::string &name) const {
    const ClientPart *p = part(name);
    return p ? p->content : QByteArray();
}

bool ReceivedTransaction::has(const std::string &name) const {
    return part(name) != nullptr;
}

// With duplicate names the first part wins. The pointer leads into parts, so it is valid only
// while this object lives and its parts are unchanged.
const ClientPart *ReceivedTransaction::part(const std::string &name) const {
    for (const ClientPart &p : parts)
        if (p.name == QString::fromStdString(name))
            return &p;
    return nullptr;
}

TransactionServer::TransactionServer(StandInServer &server)
    : server_(server) {
    // The handler holds this object's address, so the object must exist for as long as such
    // requests can arrive.
    server_.route("POST", Path, [this](const httplib::Request &req, httplib::Response &res) {
        ReceivedTransaction t;
        t.contentType = req.get_header_value("Content-Type");
        t.version = req.version;
        t.body = QByteArray::fromStdString(req.body);
        t.parts = parseClientBody(t.body, boundaryOf(t.contentType));
        const std::string transid = t.value("transid").toStdString();
        QByteArray reply;
        {
            std::lock_guard lock(mutex_);
            received_.push_back(t);
            const auto it = replies_.find(transid);
            reply = it != replies_.end() ? it->second
                                         : envelope("**ERROR**unknown transaction " +
                                                    QByteArray::fromStdString(transid));
            // Checked last, so a wrong or missing credential replaces even a scripted reply. The
            // request has been recorded by then and still shows up in received().
            if (checkCredential_ && (t.value("mitarbeiterid").toStdString() != mitarbeiterid_ ||
                                     t.value("md5pass").toStdString() != md5pass_))
                reply = envelope("**RIGHTS**");
        }
        // Errors travel inside the envelope; the HTTP status stays 200 for them too.
        res.status = 200;
        res.set_content(reply.toStdString(), "text/html");
    });
}

void TransactionServer::script(const std::string &transid, const QByteArray &rawReply) {
    std::lock_guard lock(mutex_);
    // The bytes are sent as given, so the caller wraps them with envelope() if the client expects
    // one. Scripting a number again replaces its reply.
    replies_[transid] = rawReply;
}

QByteArray TransactionServer::envelope(const QByteArray &payload) {
    return "<ZTDATA>" + payload + ";&&;</ZTDATA>";
}

void TransactionServer::requireCredential(const std::string &mitarbeiterid,
                                          const std::string &md5pass) {
    std::lock_guard lock(mutex_);
    checkCredential_ = true;
    mitarbeiterid_ = mitarbeiterid;
    md5pass_ = md5pass;
}

std::vector<ReceivedTransaction> TransactionServer::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}
