#include "support/pdffixtures.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

QByteArray makePdf(const QString &text, int pages) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends painter and writer, in that order, before the bytes are returned;
        // the PDF is complete only once painting has ended.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A6));
        // At 72 dots per inch one unit is one point, so the text position below is in points.
        writer.setResolution(72);
        QPainter painter(&writer);
        for (int page = 1; page <= pages; ++page) {
            // The writer starts on its first page, so three pages need only two newPage calls.
            if (page > 1)
                writer.newPage();
            painter.drawText(20, 40, text + QStringLiteral(" / ") + QString::number(page));
        }
    }
    return bytes;
}

RestServer::Reply pdfReply(const QByteArray &pdf) {
    RestServer::Reply reply;
    reply.body = pdf.toStdString();
    reply.contentType = "application/pdf";
    return reply;
}

PdfService::PdfService(StandInServer &server, bool takePost) {
    const std::string path = "/zantor/zantserv/clientservice.php";
    // The routes hold a plain pointer to this object, so it must live as long as the server may
    // still call them.
    server.route("GET", path,
                 [this](const httplib::Request &q, httplib::Response &r) { handle(q, r); });
    // The earlier POST handler is fetched before route() is called with the new one, so a service
    // whose posts should pass through must be set up first. Without an earlier handler, all posts
    // on this path are answered here.
    if (takePost) {
        // The client service keeps the posts that ask for no document.
        server.route("POST", path,
                     [this, others = server.routed("POST", path)](const httplib::Request &q,
                                                                  httplib::Response &r) {
                         if (others && q.get_param_value("webmodule") != "0")
                             others(q, r);
                         else
                             handle(q, r);
                     });
    }
}

// Lower-casing on both storing and lookup makes the match ignore letter case: "RechnungController"
// and "printRechnung" give "rechnungcontroller/printrechnung".
std::string PdfService::key(const std::string &module, const std::string &action) {
    return QString::fromStdString(module + "/" + action).toLower().toStdString();
}

void PdfService::on(const QString &module, const QString &action, const QByteArray &pdf) {
    on(module, action, Document{200, "application/pdf", pdf});
}

void PdfService::on(const QString &module, const QString &action, const Document &document) {
    std::lock_guard lock(mutex_);
    // Scripting the same pair again replaces the earlier document.
    documents_[key(module.toStdString(), action.toStdString())] = document;
}

void PdfService::handle(const httplib::Request &req, httplib::Response &res) {
    RecordedRequest rec;
    rec.method = req.method;
    rec.path = req.path;
    rec.rawTarget = req.target;
    for (const auto &[k, v] : req.params)
        rec.query.emplace(k, v);
    rec.headers = req.headers;
    rec.body = QByteArray::fromStdString(req.body);
    rec.version = req.version;
    // Held until the reply is filled, so on() cannot replace the document while it is being copied
    // out.
    std::lock_guard lock(mutex_);
    // Recorded before the lookup, so requests answered with 404 are counted too.
    requests_.push_back(rec);
    const auto it = documents_.find(key(rec.queryValue("module"), rec.queryValue("action")));
    if (it == documents_.end()) {
        res.status = 404;
        res.set_content("not scripted", "text/plain");
        return;
    }
    res.status = it->second.status;
    res.set_content(it->second.body.toStdString(), it->second.contentType);
}

std::vector<RecordedRequest> PdfService::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

RecordedRequest PdfService::last() const {
    std::lock_guard lock(mutex_);
    // With nothing recorded this gives an empty request and does not fail the test by itself.
    return requests_.empty() ? RecordedRequest{} : requests_.back();
}

size_t PdfService::count() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}
