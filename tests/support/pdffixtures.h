#pragma once

// Server-made PDF documents on the stand-in server: small real PDFs written
// by QPdfWriter, served for the client service's document address (GET, or
// a form POST when the client sends post data).
//
//     StandInServer server; server.start();
//     PdfService pdfs(server);
//     pdfs.on("RechnungController", "printRechnung", makePdf("Rechnung 17"));
//     ... client fetch ...
//     EXPECT_EQ(pdfs.last().queryValue("_printBriefpapier"), "1");
//
// With takePost the POST route answers the posts that carry "webmodule=0";
// every other post goes on to the route made before it (the client service).

#include "support/restserver.h"
#include "support/standin_server.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <mutex>
#include <string>
#include <vector>

// A PDF of that many pages, each showing the text and its page number.
QByteArray makePdf(const QString &text, int pages = 1);

// A REST reply carrying a PDF.
RestServer::Reply pdfReply(const QByteArray &pdf);

class PdfService {
public:
    struct Document {
        int status = 200;
        std::string contentType = "application/pdf";
        QByteArray body;
    };
    // takePost: also answer POSTs with "webmodule=0" in their query.
    explicit PdfService(StandInServer &server, bool takePost = false);
    // Module and action compare without regard to letter case. An unscripted
    // pair is answered with 404.
    void on(const QString &module, const QString &action, const QByteArray &pdf);
    void on(const QString &module, const QString &action, const Document &document);
    std::vector<RecordedRequest> requests() const;
    RecordedRequest last() const;
    size_t count() const;

private:
    void handle(const httplib::Request &req, httplib::Response &res);
    static std::string key(const std::string &module, const std::string &action);

    mutable std::mutex mutex_;
    std::map<std::string, Document> documents_;
    std::vector<RecordedRequest> requests_;
};
