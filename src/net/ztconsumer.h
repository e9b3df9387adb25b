#pragma once

// One request to the server's client service: a module and an action with
// named parameters, posted as a multipart body, answered with a record set.
//
//     auto c = sharedConsumer().getInstance();
//     c->initializeAction(session().serverHost, "Kategorien", "doGetList");
//     c->addParameter("id", id);
//     c->process();
//     if (c->hasData) ... c->dataset ...
//
// The body accumulates until it is sent and process() does not clear it, so
// processing the same object again repeats every parameter (the
// confirmation exchange relies on this). Failures are shown to the user by
// the object itself and reported by its flags. A text with characters that
// Windows-1252 lacks is sent only after the user agreed (they arrive as "?");
// otherwise process() sends nothing and sets hasError.

#include "core/variant.h"
#include "net/binding.h"
#include "net/codepagecheck.h"
#include "net/recordset.h"
#include "net/replyparser.h"
#include "net/webaddress.h"
#include "platform/http/httpclient.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class ZTConsumer {
public:
    std::shared_ptr<Recordset> dataset; // rows of the last reply with a data block
    QString errorMessage;
    bool hasError = false;
    bool hasData = false;
    qint64 DataCount = 0; // 64-bit: a reply has no row limit

    // Set before process(): false leaves a server that cannot be reached to
    // the caller, who says so in its own words or not at all (a missing term
    // reported in the background); hasError is set as ever.
    bool showUnreachable = true;
    // The last reply's failure reached the user (error window, warning page).
    bool failureShown = false;

    // Kind 0 appends a text part (entity-encoded), kind 1 a file part made of
    // the value; any other kind appends nothing.
    void addParameter(const QString &name, const QString &value, qint16 kind = 0);
    // Sends the body with the identity parameters and parses the reply.
    void process();
    // Remembers the server and appends "module", "action" and the program
    // version; clears hasError and errorMessage, but not the body.
    void initializeAction(const QString &server, const QString &module, const QString &action);
    QString getRawResponse() const;
    // Parses a kept reply text, trimmed, as process() parses a received one.
    void setResponse(const QString &reply);
    static QString decodeEntities(const QString &text);
    static QString encodeEntities(const QString &text);
    void displayWeb(WebView *browser, const QString &module, const QString &action,
                    const QString &params, bool integrated = false, const Variant &postData = {}) {
        ::displayWeb(browser, module, action, params, integrated, postData);
    }
    QString getWebUrl(const Variant &module, const Variant &action, const Variant &params) const {
        return ::getWebUrl(module, action, params);
    }

    // Form and list binding by control name (net/binding.h).
    void fillForm(QWidget *form) const {
        if (dataset)
            ::fillForm(form, *dataset);
    }
    void fillListView(QTreeWidget *list, const QStringList &fields,
                      const QString &identifier = QString(), bool sorted = true) {
        ::fillListView(list, dataset.get(), hasData, fields, identifier, sorted);
    }
    void addParameterFromForm(QWidget *form) { ::addParameterFromForm(*this, form); }
    void addParametersFromWebForm(WebView *browser) { ::addParametersFromWebForm(*this, browser); }
    void OpenFile(const Variant &module, const Variant &action, const Variant &params) const {
        ::OpenFile(module, action, params);
    }
    void OpenUrl(const QString &path) const { ::OpenUrl(path); }
    static QString URLEncode(const QString &text, bool plusForBlank = false) {
        return ::URLEncode(text, plusForBlank);
    }

    std::shared_ptr<ZTConsumer> getInstance() const { return std::make_shared<ZTConsumer>(); }
    // The whole request in one call. Without names the body is cleared; an
    // empty list keeps the parameters added before ("module" follows them);
    // a list with names clears the body and adds name/value pairs.
    ZTConsumer &request(const Variant &module, const Variant &action,
                        const std::optional<QStringList> &names = std::nullopt,
                        const QStringList &values = {});
    // Field of the current row; the Boolean false without record set, row
    // or field.
    Variant getValue(const Variant &field) const;
    std::shared_ptr<Recordset> getDataset() const { return dataset; }
    // The whole file as a part; its file name is the text after the last
    // path separator. A file that cannot be read gives an empty part.
    void addFile(const Variant &path, const Variant &name = Variant());
    // Sends the body with the identity parameters as a plain upload and
    // returns the reply text unparsed ("" when the transfer failed); touches
    // neither the flags nor the status bar.
    QString sendBinaryForm();

    // The body built so far, framed as it would be sent.
    QByteArray body() const { return render(boundary()); }
    // "AaB03x", unless a part holds that text: then a fresh random one.
    QByteArray boundary() const;

    // Time-outs of every client-service exchange of the program.
    static http::Timeouts timeouts();
    static void setTimeouts(const http::Timeouts &t);

    static constexpr const char *kPath = "/zantor/zantserv/clientservice.php";

private:
    struct Part {
        enum Kind { Text, ValueFile, File } kind;
        QByteArray name;
        QByteArray fileName;
        QByteArray content;
        bool leadingBreak = false; // a file part after a text part starts with CR LF
    };
    void addIdentity();
    void startParse();
    void apply(const ReplyOutcome &outcome);
    void setCommError(const QString &replyText);
    void reportCommError(const QString &replyText);
    // Asks about characters the code page lacks; true (flags set) when the user said no.
    bool codePageRefused();
    QByteArray render(const QByteArray &boundary) const;
    static QStringList reportValues();

    std::vector<Part> parts_;
    CodePageCheck codePage_;
    QString server_;
    QByteArray rawBytes_; // the reply as received, Windows-1252
    QString rawText_;     // or as given to setResponse
    bool rawIsText_ = false;
};

// The program-wide request object for one-call requests and for making
// fresh ones; created on first use.
ZTConsumer &sharedConsumer();

// A fresh request to the session's server with text parameters, sent. A
// failure was shown to the user by the request; callers test hasData.
std::shared_ptr<ZTConsumer> askServer(const QString &module, const QString &action,
                                      const std::vector<std::pair<QString, QString>> &params = {});

// The program version as the server expects it: "7.19.1".
QString clientVersion();
