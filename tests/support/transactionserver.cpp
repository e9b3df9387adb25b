#include "support/transactionserver.h"

#include "support/restserver.h"

QByteArray ReceivedTransaction::value(const std::string &name) const {
    const TransactionPart *p = part(name);
    return p ? p->value : QByteArray();
}

bool ReceivedTransaction::has(const std::string &name) const {
    return part(name) != nullptr;
}

const TransactionPart *ReceivedTransaction::part(const std::string &name) const {
    for (const TransactionPart &p : parts)
        if (p.name == name)
            return &p;
    return nullptr;
}

static std::string quoted(const QByteArray &headers, const QByteArray &key) {
    qsizetype at = 0;
    const QByteArray needle = key + "=\"";
    while ((at = headers.indexOf(needle, at)) >= 0) {
        if (at == 0 || headers[at - 1] == ' ' || headers[at - 1] == ';')
            break;
        at += needle.size();
    }
    if (at < 0)
        return {};
    const qsizetype start = at + needle.size();
    const qsizetype end = headers.indexOf('"', start);
    return end < 0 ? std::string() : headers.mid(start, end - start).toStdString();
}

std::vector<TransactionPart> parseTransactionBody(const QByteArray &body,
                                                  const std::string &boundary) {
    std::vector<TransactionPart> parts;
    const QByteArray line = QByteArray::fromStdString("--" + boundary + "\r\n");
    const QByteArray next = "\r\n" + line;
    qsizetype pos = 0;
    while (pos < body.size()) {
        // Boundary lines stand between and after parts; skip every one of them.
        while (body.mid(pos, line.size()) == line)
            pos += line.size();
        if (pos >= body.size())
            break;
        const qsizetype headEnd = body.indexOf("\r\n\r\n", pos);
        if (headEnd < 0)
            break;
        const QByteArray headers = body.mid(pos, headEnd - pos);
        const qsizetype valueStart = headEnd + 4;
        qsizetype valueEnd = body.indexOf(next, valueStart);
        qsizetype after;
        if (valueEnd < 0) {
            valueEnd = body.endsWith("\r\n") ? body.size() - 2 : body.size();
            after = body.size();
        } else {
            after = valueEnd + 2;
        }
        TransactionPart part;
        part.name = quoted(headers, "name");
        part.filePart = headers.contains("filename=");
        part.filename = quoted(headers, "filename");
        part.value =
            valueEnd > valueStart ? body.mid(valueStart, valueEnd - valueStart) : QByteArray();
        parts.push_back(std::move(part));
        pos = after;
    }
    return parts;
}

TransactionServer::TransactionServer(StandInServer &server)
    : server_(server) {
    server_.route("POST", Path, [this](const httplib::Request &req, httplib::Response &res) {
        ReceivedTransaction t;
        t.contentType = req.get_header_value("Content-Type");
        t.version = req.version;
        t.body = QByteArray::fromStdString(req.body);
        t.parts = parseTransactionBody(t.body, boundaryOf(t.contentType));
        const std::string transid = t.value("transid").toStdString();
        QByteArray reply;
        {
            std::lock_guard lock(mutex_);
            received_.push_back(t);
            const auto it = replies_.find(transid);
            reply = it != replies_.end() ? it->second
                                         : envelope("**ERROR**unknown transaction " +
                                                    QByteArray::fromStdString(transid));
        }
        res.status = 200;
        res.set_content(reply.toStdString(), "text/html");
    });
}

void TransactionServer::script(const std::string &transid, const QByteArray &rawReply) {
    std::lock_guard lock(mutex_);
    replies_[transid] = rawReply;
}

QByteArray TransactionServer::envelope(const QByteArray &payload) {
    return "<ZTDATA>" + payload + ";&&;</ZTDATA>";
}

std::vector<ReceivedTransaction> TransactionServer::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}
