#pragma once

// The numbered-transaction endpoint of the stand-in server
// (POST /zantor/zantserv/zantserv.php): replies scripted per transaction
// number, requests parsed like the client service's (the same framing).

#include "support/clientservice.h"
#include "support/standin_server.h"

#include <QByteArray>

#include <map>
#include <string>
#include <vector>

struct ReceivedTransaction {
    std::string contentType;
    std::string version; // "HTTP/1.0"
    QByteArray body;
    std::vector<ClientPart> parts;

    // The bytes of the first part of that name ("" when there is none).
    QByteArray value(const std::string &name) const;
    bool has(const std::string &name) const;
    const ClientPart *part(const std::string &name) const;
};

class TransactionServer {
public:
    static constexpr const char *Path = "/zantor/zantserv/zantserv.php";

    explicit TransactionServer(StandInServer &server);

    // The raw reply bytes for a transaction number (a missing script answers
    // an envelope around "**ERROR**unknown transaction").
    void script(const std::string &transid, const QByteArray &rawReply);
    // "<ZTDATA>" + payload + ";&&;" + "</ZTDATA>".
    static QByteArray envelope(const QByteArray &payload);

    std::vector<ReceivedTransaction> received() const;

    // From now on a request without this employee id and hash is answered
    // "**RIGHTS**", as a server that checks the caller does.
    void requireCredential(const std::string &mitarbeiterid, const std::string &md5pass);

private:
    StandInServer &server_;
    mutable std::mutex mutex_;
    std::map<std::string, QByteArray> replies_;
    std::vector<ReceivedTransaction> received_;
    bool checkCredential_ = false;
    std::string mitarbeiterid_;
    std::string md5pass_;
};
