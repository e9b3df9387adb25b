/*
 * Serves the HTTP paths of the demo server from fixture files, registered rules and records kept
 * in memory for the run. install() ties each path to a handler, which reads the parameters, finds
 * a fixture or a rule, fills it in and writes the response. Saves change the stores in data_, and
 * later lists, pages and documents read them back, so one request shows what an earlier one did.
 * Handlers run on httplib's threads and share stores, pictures and price sheets under data_.mutex;
 * remember() and join() expect their caller to hold it, while the other helpers that touch this
 * state lock it themselves.
 */
#include "demoserver.h"

#include "demopdf.h"
#include "net/ztconsumer.h"
#include "platform/codepage/cp1252.h"
#include "support/clientservice.h"
#include "support/transactionserver.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cstdio>

namespace {

// "name idfield" of a store directive.
std::pair<QString, QString> storeArgs(const QString &text) {
    // The store name is lowered so that directives spelling it differently reach the same store. A
    // missing word gives an empty text, which callers take as no directive: "Kunden kdnr" gives
    // "kunden" and "kdnr", "Kunden" alone gives an empty id field.
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    return {words.value(0).toLower(), words.value(1)};
}

// Header that carries the original multipart type, boundary included, from the pre-routing handler
// to partsOf().
const char *const kHiddenType = "X-Demo-Multipart-Type";

// The client's multipart framing is not RFC 7578: the boundary is read from
// the type that the pre-routing handler set aside.
std::vector<ClientPart> partsOf(const httplib::Request &req) {
    // The length is passed along because an uploaded file may hold zero bytes, at which a plain C
    // string would end.
    const QByteArray body(req.body.data(), qsizetype(req.body.size()));
    return parseClientBody(body, boundaryOf(req.get_header_value(kHiddenType)));
}

void log(const char *kind, const QString &what) {
    std::fprintf(stderr, "zantor-testserver: %s %s\n", kind, qUtf8Printable(what));
}

// The text parameters of a client-service request, in order.
std::vector<std::pair<QString, QString>> textParams(const ClientRequest &request) {
    // Uploaded files are left out by their file name. A name sent twice stays as two entries,
    // which DemoAsk::values() needs to return both.
    std::vector<std::pair<QString, QString>> out;
    for (const ClientPart &p : request.parts)
        if (p.fileName.isEmpty())
            out.emplace_back(p.name, p.text());
    return out;
}

// The parameters of a page or document address (query and form body).
std::vector<std::pair<QString, QString>> queryParams(const httplib::Request &req) {
    // httplib keeps these in a multimap: different names come sorted, values of one name in the
    // order they arrived.
    std::vector<std::pair<QString, QString>> out;
    for (const auto &[key, value] : req.params)
        out.emplace_back(QString::fromStdString(key), QString::fromStdString(value));
    return out;
}

} // namespace

DemoServer::DemoServer(QString root)
    : data_(std::move(root)) {
    // Registering a key again replaces its rule, so where two of these sets name the same action
    // the later call wins. The handlers only look rules up after this, which is why they do so
    // without a lock.
    installRentalRules(rules_);
    installInvoiceRules(rules_);
    installListRules(rules_);
    installTransactionRules(rules_);
    installDocumentRules(rules_);
    installPrintDataRules(rules_);
}

void DemoServer::install(httplib::Server &server) {
    // Turns a member function into an httplib handler. The handler captures this, so the
    // DemoServer has to outlive the server it is installed in.
    const auto bind = [this](auto member) {
        return [this, member](const httplib::Request &req, httplib::Response &res) {
            (this->*member)(req, res);
        };
    };
    // With a count of one, httplib closes the connection after each answer.
    server.set_keep_alive_max_count(1);
    // httplib refuses such a body before any handler runs.
    server.set_pre_routing_handler([](const httplib::Request &req, httplib::Response &) {
        // The handler gets the request as const, but the type has to change here, before httplib
        // reads the body and chooses how to parse it by that header.
        auto &r = const_cast<httplib::Request &>(req);
        const auto it = r.headers.find("Content-Type");
        if (it != r.headers.end() && it->second.rfind("multipart/form-data", 0) == 0) {
            // Copied before the erase, which destroys the header entry that it points to.
            const std::string type = it->second;
            r.headers.erase(it);
            r.headers.emplace("Content-Type", "application/octet-stream");
            r.headers.emplace(kHiddenType, type);
        }
        // Unhandled lets the normal routing go on with the changed header.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // POST and GET share this path: calls of the client arrive as POST, pages as GET. Both
    // handlers pass a request with webmodule=0 on to document().
    server.Post(ZTConsumer::kPath, bind(&DemoServer::clientService));
    server.Get(ZTConsumer::kPath, bind(&DemoServer::webModule));
    server.Post(TransactionServer::Path, bind(&DemoServer::transaction));
    server.Post("/zantor/update/client/update.php", bind(&DemoServer::updateService));
    server.Get("/zantor/doc/zantor.pdf", bind(&DemoServer::manual));
}

void DemoServer::clientService(const httplib::Request &req, httplib::Response &res) {
    if (req.get_param_value("webmodule") == "0") {
        document(req, res);
        return;
    }
    ClientRequest parsed;
    parsed.parts = partsOf(req);
    const QString module = parsed.module();
    const QString action = parsed.action();
    const QString host = QString::fromStdString(req.get_header_value("Host"));
    // Written before any answer is chosen, so calls without a fixture and calls that end in a
    // question are recorded too.
    if (wire_)
        wire_->add({QStringLiteral("clientservice"), module + u'/' + action, textParams(parsed)});
    std::string reply;

    if (action.compare(QLatin1String("setMissingTranslation"), Qt::CaseInsensitive) == 0) {
        // Every term the dictionary lacks stays as it is; the log names it
        // for whoever extends the demo dictionary. The terms come as
        // "term[0]", "term[1]", …
        std::vector<ztreply::Row> rows;
        for (const ClientPart &part : parsed.parts) {
            if (!part.name.startsWith(QLatin1String("term[")))
                continue;
            rows.push_back({{QStringLiteral("term"), part.text()},
                            {QStringLiteral("translation"), part.text()}});
            log("missing term", parsed.param(QStringLiteral("_ZTlanguage_")) + u' ' + part.text());
        }
        reply = ztreply::rows(rows);
    } else if (const QString path = data_.fixturePath(QStringLiteral("clientservice"), module,
                                                      action, QStringLiteral(".txt"));
               path.isEmpty()) {
        // The client gets empty data instead of an HTTP error. remember() is not reached on this
        // branch, so a save without a fixture file keeps nothing.
        log("no fixture for", module + u'/' + action);
        reply = ztreply::emptyData();
    } else {
        Fixture f = parseRows(readText(path), host, restHost_);
        if (const auto confirm = f.directives.find(QStringLiteral("confirm"));
            confirm != f.directives.end()) {
            // The first word is the key, the rest the question. With "overlap Save anyway?", a
            // call lacking confirm_overlap=1 gets one row with that question and the key
            // "overlap".
            const QString key = confirm->second.section(u' ', 0, 0);
            if (parsed.param(QStringLiteral("confirm_") + key) != u"1") {
                log("asked", module + u'/' + action);
                res.set_content(ztreply::rows({{{QStringLiteral("confirmation"),
                                                 confirm->second.section(u' ', 1).trimmed()},
                                                {QStringLiteral("key"), key}}}),
                                "text/html; charset=windows-1252");
                // Leaves before remember(), so nothing is stored until the client repeats the call
                // with its confirmation.
                return;
            }
        }
        {
            // Held from the save to the searches, so that the rule and the joins see the save just
            // made and no other request changes the records in between.
            std::lock_guard lock(data_.mutex);
            remember(parsed, f);
            DemoAsk ask{data_, textParams(parsed), host};
            if (const DemoRules::Answer *rule = rules_.answerFor(module, action))
                (*rule)(ask, f.rows);
            // Comes after the rule so that rows the rule made are completed as well, and before
            // the searches so that they see the joined fields.
            join(f);
            applySearches(
                f.searches, [&ask](const QString &name) { return ask.param(name); }, f.rows);
        }
        const auto user = f.directives.find(QStringLiteral("user"));
        const auto password = f.directives.find(QStringLiteral("password"));
        // Each directive counts only where the fixture has it, so a file with neither refuses
        // nobody. One mismatch is enough to send a single FAILED row in place of the fixture's
        // rows.
        const bool refused =
            (user != f.directives.end() && parsed.param(QStringLiteral("user")) != user->second) ||
            (password != f.directives.end() &&
             parsed.param(QStringLiteral("password")) != password->second);
        reply = refused ? ztreply::rows({{{QStringLiteral("status"), QStringLiteral("FAILED")}}})
                        : ztreply::rows(f.rows);
        log(refused ? "refused" : "answered", module + u'/' + action);
    }
    res.set_content(reply, "text/html; charset=windows-1252");
}

// The parts every request carries; they are no field of a record.
static const QStringList kIdentity = {
    QStringLiteral("module"),        QStringLiteral("action"),  QStringLiteral("__ZT_VERSION"),
    QStringLiteral("mitarbeiterid"), QStringLiteral("md5pass"), QStringLiteral("_ZTlanguage_")};

// The parameters of a save as the record keeps them: a list sent as
// "x[]" again and again becomes "x[0]", "x[1]", ...
static Record savedFields(const ClientRequest &request) {
    Record fields;
    // One counter for each list name: "tel[]", "tel[]", "mail[]" become "tel[0]", "tel[1]",
    // "mail[0]".
    std::map<QString, int> counts;
    for (const ClientPart &p : request.parts) {
        if (!p.fileName.isEmpty() || kIdentity.contains(p.name))
            continue;
        QString name = p.name;
        if (name.endsWith(QLatin1String("[]")))
            name = name.chopped(2) + u'[' + QString::number(counts[name]++) + u']';
        setField(fields, name, p.text());
    }
    return fields;
}

// "@json <field> <shape> <stem> [<module>/<action> <idfield> <labelfield>]":
// the parts "<stem>[<key>]" (or "<stem>[]" = <key>) as JSON, each key with
// its label from the fixture list (else the part's value): shape "map" is
// {"<key>":"<label>"}, "list:<name>" is {"<name>":[{"id":..,"label":..}]}.
static QString jsonOfParts(const ClientRequest &request, const QStringList &w, DemoData &data) {
    // The stem is escaped because it may hold brackets of its own. The key may be empty, which is
    // how "stem[]" matches.
    const QRegularExpression part(u'^' + QRegularExpression::escape(w[2]) +
                                  QStringLiteral("\\[(\\w*)\\]$"));
    QJsonObject map;
    QJsonArray list;
    for (const ClientPart &p : request.parts) {
        const auto m = part.match(p.name);
        if (!m.hasMatch() || !p.fileName.isEmpty())
            continue;
        // Both spellings lead to the same key: "opt[]" with the text 7 and "opt[7]" with any text
        // give 7. When a key comes twice, its first part counts.
        const QString key = m.captured(1).isEmpty() ? p.text().trimmed() : m.captured(1);
        if (key.isEmpty() || map.contains(key))
            continue;
        // With six words the label is looked up in a fixture list, which reads the stores, so the
        // caller must hold the data lock.
        const QString label = w.size() == 6 ? labelOf(data, w[3].section(u'/', 0, 0),
                                                      w[3].section(u'/', 1), w[4], key, w[5])
                                            : p.text();
        map.insert(key, label);
        list.append(QJsonObject{{QStringLiteral("id"), key}, {QStringLiteral("label"), label}});
    }
    // QJsonObject sorts its keys, so the map shape loses the order the parts came in while the
    // array keeps it. "list:" is five characters long: "list:extras" puts the array under
    // "extras".
    const QJsonObject whole =
        w[1].startsWith(QLatin1String("list:")) ? QJsonObject{{w[1].mid(5), list}} : map;
    return QString::fromUtf8(QJsonDocument(whole).toJson(QJsonDocument::Compact));
}

// "@join <rowfield> <module>/<action> <keyfield> <field>|<as>=<field> ...":
// each row gets the fields it lacks (or has empty) from the list row whose
// keyfield is the row's rowfield.
void DemoServer::join(Fixture &f) {
    // Joins run in the order they stand in the file, so a later one can use a field that an
    // earlier one filled in as its key.
    for (const QStringList &w : f.joins) {
        if (w.size() < 4)
            continue;
        const std::vector<Record> list =
            data_.listRows(w[1].section(u'/', 0, 0), w[1].section(u'/', 1));
        for (Record &row : f.rows) {
            const QString key = field(row, w[0]).trimmed();
            // An empty key matches nothing, not even a list row whose key field is empty too. With
            // several matches the first row is taken.
            const auto found = std::find_if(list.begin(), list.end(), [&](const Record &r) {
                return !key.isEmpty() && field(r, w[2]) == key;
            });
            if (found == list.end())
                continue;
            for (const QString &spec : w.mid(3)) {
                // "ort" copies the field under its own name; "stadt=ort" writes the list row's ort
                // into stadt.
                const QString as = spec.section(u'=', 0, 0);
                const QString from = spec.contains(u'=') ? spec.section(u'=', 1) : as;
                // What the row already says stays, so the fixture's or the rule's own value wins
                // over the joined one.
                if (field(row, as).isEmpty())
                    setField(row, as, field(*found, from));
            }
        }
    }
}

// The directives that keep saves for the run and list them.
void DemoServer::remember(const ClientRequest &request, Fixture &f) {
    // An absent directive gives two empty texts, and the blocks below skip it. The blocks that
    // store and delete stand before those that list, so a fixture that does both shows the effect
    // of its own request.
    const auto directive = [&f](const char *name) {
        const auto it = f.directives.find(QString::fromLatin1(name));
        return it == f.directives.end() ? std::pair<QString, QString>() : storeArgs(it->second);
    };
    if (const auto [idParam, numberParam] = directive("picture"); !idParam.isEmpty()) {
        // The name joins both parameters: id 12 and number 3 make "12-3.jpg", the name under which
        // picture() later looks.
        const QString name = request.param(idParam).trimmed() + u'-' +
                             request.param(numberParam).trimmed() + QStringLiteral(".jpg");
        for (const ClientPart &p : request.parts)
            if (p.isFile && plainName(name)) {
                uploadedPictures_[name] = p.content;
                // Lifts an earlier deletion. picture() checks the deleted names first and would
                // otherwise go on answering NOFILE for the new upload.
                deletedPictures_.erase(name);
            }
    }
    if (const auto [name, idField] = directive("store"); !name.isEmpty() && !idField.isEmpty()) {
        Store &store = data_.store(name);
        QString id = request.param(idField).trimmed();
        // An empty id or 0 means a new record; any other id changes that record, or starts one
        // under that id when the store does not hold it yet.
        if (id.isEmpty() || id == u"0") {
            // The new id is one above the highest of the last id issued, the ids in the store and
            // 1000: an empty store gives 1001, one holding 1005 gives 1006. An id that is no
            // number counts as 0.
            qint64 next = store.lastId;
            for (const Record &r : store.records)
                next = qMax(next, field(r, idField).toLongLong());
            // Fresh ids stay clear of the fixtures' own.
            id = QString::number(qMax<qint64>(next, 1000) + 1);
            // Remembered apart from the records, so an id issued here is not issued again after
            // its record was deleted.
            store.lastId = id.toLongLong();
            // recordPdf() makes documents only for ids noted here, which tells records born in the
            // run from changed fixture records.
            store.created.insert(id);
        }
        // A save of a kept record changes it: what it does not send stays,
        // a list it sends replaces the list kept.
        Record record;
        for (const Record &r : store.records)
            if (field(r, idField) == id)
                record = r;
        const Record sent = savedFields(request);
        // Collects which lists this save sends. If "tel[0]" to "tel[2]" are kept and only "tel[0]"
        // is sent, all three have to go first, or "tel[1]" and "tel[2]" would survive. Names are
        // compared in lower case.
        static const QRegularExpression element(QStringLiteral("^(\\w+)\\[\\d+\\]$"));
        std::set<QString> lists;
        for (const auto &[key, value] : sent)
            if (const auto m = element.match(key); m.hasMatch())
                lists.insert(m.captured(1).toLower());
        std::erase_if(record, [&](const auto &kv) {
            const auto m = element.match(kv.first);
            return m.hasMatch() && lists.count(m.captured(1).toLower());
        });
        for (const auto &[key, value] : sent)
            setField(record, key, value);
        // Set after the sent fields, because a new record's request may have sent the id as empty
        // or 0, which would overwrite the one just issued.
        setField(record, idField, id);
        // Fields the server adds to what the client sent; "${x}" is parameter x.
        static const QRegularExpression parameter(QStringLiteral("\\$\\{(\\w+)\\}"));
        for (const auto &[name, value] : f.sets) {
            QString filled;
            // done marks how far the template has been copied. Building the result in one pass
            // keeps a parameter's text from being read as a placeholder itself. "${ID}" means the
            // record's id: "R-${ID}" with 1001 gives "R-1001".
            qsizetype done = 0;
            for (auto it = parameter.globalMatch(value); it.hasNext();) {
                const auto m = it.next();
                filled += value.mid(done, m.capturedStart() - done);
                filled += m.captured(1) == u"ID" ? id : request.param(m.captured(1));
                done = m.capturedEnd();
            }
            setField(record, name, filled + value.mid(done));
        }
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        const auto expand = [&](QString text) {
            return text.replace(QLatin1String("${ID}"), id)
                .replace(QLatin1String("${TODAY}"), today);
        };
        // A default may also name a parameter of the request ("${mitarbeiterid}").
        const auto withParameters = [&](QString text) {
            // ID and TODAY are filled first, so a parameter that happens to bear one of these
            // names does not take their place.
            text = expand(text);
            for (const ClientPart &p : request.parts)
                text.replace(QStringLiteral("${") + p.name + u'}', p.text());
            return text;
        };
        // An id sent as 0 names nothing, as an empty field says nothing.
        for (const auto &[name, text] : f.defaults)
            if (const QString sent = field(record, name).trimmed();
                sent.isEmpty() || (name.startsWith(QLatin1String("id_")) && sent == u"0"))
                setField(record, name, withParameters(text));
        // A name found replaces what the save sent; none leaves what it sent.
        for (const QStringList &w : f.labels)
            if (w.size() == 5)
                if (const QString label = labelOf(
                        data_, w[2].section(u'/', 0, 0), w[2].section(u'/', 1), w[3],
                        hasField(record, w[1]) ? field(record, w[1]) : request.param(w[1]), w[4]);
                    !label.isEmpty() || !request.has(w[0]))
                    setField(record, w[0], label);
        // Three words use the part's own text as label, six look it up, and other counts are
        // skipped. When no part matches, the field becomes "{}", or an object with an empty array
        // for a list.
        for (const QStringList &w : f.jsons)
            if (w.size() == 3 || w.size() == 6)
                setField(record, w[0], jsonOfParts(request, w, data_));
        // The record is taken out and put back at the end, so the store is ordered by last save,
        // and an id occurs once.
        std::erase_if(store.records, [&](const Record &r) { return field(r, idField) == id; });
        store.records.push_back(record);
        // Saving under a deleted id brings the record back; the list block below would hide it
        // otherwise.
        store.deleted.erase(id);
        // The reply may name "${ID}", "${TODAY}" or a field of the saved record. This is how a
        // client learns the id that was just issued.
        for (ztreply::Row &row : f.rows)
            for (auto &[key, value] : row) {
                value = expand(value);
                for (const auto &[name, stored] : record)
                    value.replace(QStringLiteral("${") + name + u'}', stored);
            }
    }
    if (const auto [name, idField] = directive("delete"); !name.isEmpty() && !idField.isEmpty()) {
        Store &store = data_.store(name);
        const QString id = request.param(idField).trimmed();
        std::erase_if(store.records, [&](const Record &r) { return field(r, idField) == id; });
        // Noted even when the store holds no such record, since the id may belong to a fixture row
        // that lists have to drop.
        store.deleted.insert(id);
    }
    if (const auto [name, idField] = directive("list"); !name.isEmpty() && !idField.isEmpty()) {
        const Store &store = data_.store(name);
        data_.overlay(name, idField, f.rows);
        // Takes out the rows that were deleted and those with a version in the store, which is
        // added below. Of rows 1, 2 and 3 with 2 saved and 3 deleted, row 1 stays and the stored 2
        // follows it.
        std::erase_if(f.rows, [&](const ztreply::Row &row) {
            const QString id = field(row, idField);
            return store.deleted.count(id) > 0 ||
                   std::any_of(store.records.begin(), store.records.end(),
                               [&](const Record &r) { return field(r, idField) == id; });
        });
        // A stored record shows the fields of the file's rows it does not carry.
        const ztreply::Row shape = f.rows.empty() ? ztreply::Row() : f.rows.front();
        for (const Record &r : store.records) {
            // A delete may name the record by another parameter than its id field.
            if (store.deleted.count(field(r, idField)) > 0)
                continue;
            // Starts with the columns of the first row left above, all empty. When no row is left,
            // the new row has just the record's own fields.
            ztreply::Row row;
            for (const auto &[key, value] : shape)
                row.emplace_back(key, QString());
            for (const auto &[key, value] : r)
                setField(row, key, value);
            f.rows.push_back(row);
        }
    }
    // The operator adds an empty entry for an absent directive, so the test for an empty name
    // covers both cases.
    if (const QString name = f.directives[QStringLiteral("replace")].trimmed().toLower();
        !name.isEmpty()) {
        // "x[3][text]" = v: the field text of row 3; rows in the order sent.
        static const QRegularExpression element(QStringLiteral("^\\w+\\[(\\d+)\\]\\[(\\w+)\\]$"));
        Store &store = data_.store(name);
        store.records.clear();
        // The order is kept apart because the map sorts its indexes as text, where "10" comes
        // before "2".
        std::vector<QString> order;
        std::map<QString, Record> byIndex;
        for (const ClientPart &p : request.parts) {
            const auto m = element.match(p.name);
            if (!m.hasMatch() || !p.fileName.isEmpty())
                continue;
            if (!byIndex.count(m.captured(1)))
                order.push_back(m.captured(1));
            setField(byIndex[m.captured(1)], m.captured(2), p.text());
        }
        for (const QString &index : order)
            store.records.push_back(byIndex[index]);
        // Tells a table saved with no rows from one that was not saved: the first makes the "rows"
        // directive answer with nothing, the second leaves the fixture's rows.
        store.replaced = true;
    }
    if (const QString name = f.directives[QStringLiteral("rows")].trimmed().toLower();
        !name.isEmpty()) {
        const Store &store = data_.store(name);
        if (store.replaced)
            f.rows.assign(store.records.begin(), store.records.end());
    }
    if (const QString stem = f.directives[QStringLiteral("each")].trimmed();
        !stem.isEmpty() && !f.rows.empty()) {
        // One copy of the first row per numbered parameter "<stem>N]".
        const QRegularExpression numbered(u'^' + QRegularExpression::escape(stem) +
                                          QStringLiteral("(\\d+)\\]$"));
        // A copy, since clear() destroys the row it is taken from. With the stem "pos[", the
        // parameters "pos[3]" and "pos[5]" give two rows with "${INDEX}" as 3 and 5; without such
        // a parameter the answer has no rows.
        const ztreply::Row shape = f.rows.front();
        f.rows.clear();
        for (const ClientPart &p : request.parts) {
            const auto m = numbered.match(p.name);
            if (!m.hasMatch())
                continue;
            ztreply::Row row = shape;
            for (auto &[key, value] : row)
                value.replace(QLatin1String("${INDEX}"), m.captured(1));
            f.rows.push_back(row);
        }
    }
    if (const auto [name, idField] = directive("split"); !name.isEmpty() && !idField.isEmpty()) {
        // The numbered fields "x[N]" of the stored record named by the
        // request become its rows: field x of row N, "index" N and the id.
        const Store &store = data_.store(name);
        const QString id = request.param(idField).trimmed();
        static const QRegularExpression element(QStringLiteral("^(\\w+)\\[(\\d+)\\]$"));
        for (const Record &r : store.records) {
            if (id.isEmpty() || field(r, idField) != id || store.deleted.count(id) > 0)
                continue;
            // Indexes in the order of their first field. The map alone would return them sorted as
            // text.
            std::vector<QString> order;
            std::map<QString, ztreply::Row> byIndex;
            for (const auto &[key, value] : r) {
                const auto m = element.match(key);
                if (!m.hasMatch())
                    continue;
                if (!byIndex.count(m.captured(2))) {
                    order.push_back(m.captured(2));
                    // The first field of an index starts its row with the index and the record's
                    // id; later fields of that index join it. "art[0]" and "preis[0]" end up in
                    // one row with index 0.
                    byIndex[m.captured(2)] = {{QStringLiteral("index"), m.captured(2)},
                                              {idField, id}};
                }
                setField(byIndex[m.captured(2)], m.captured(1), value);
            }
            // Reached only for the record asked for. With no id, an unknown one or a deleted one,
            // the fixture's rows stay as they are.
            f.rows.clear();
            for (const QString &index : order)
                f.rows.push_back(byIndex[index]);
        }
    }
    // "${PARAM:ort|Berlin}" becomes the ort that was sent, or Berlin when it is absent or empty;
    // without the bar the fallback is empty. It stands last so that it also fills the rows which
    // the directives above produced.
    static const QRegularExpression echo(
        QStringLiteral(R"(\$\{PARAM:([A-Za-z0-9_\[\]]+)(?:\|([^}]*))?\})"));
    for (ztreply::Row &row : f.rows)
        for (auto &[key, value] : row) {
            // One pass: a parameter's own text is never read as a placeholder.
            QString out;
            qsizetype from = 0;
            for (auto it = echo.globalMatch(value); it.hasNext();) {
                const auto m = it.next();
                const QString sent = request.param(m.captured(1));
                out += value.mid(from, m.capturedStart() - from) +
                       (sent.isEmpty() ? m.captured(2) : sent);
                from = m.capturedEnd();
            }
            value = out + value.mid(from);
        }
}

void DemoServer::webModule(const httplib::Request &req, httplib::Response &res) {
    if (req.get_param_value("webmodule") == "0") {
        document(req, res);
        return;
    }
    const QString module = QString::fromStdString(req.get_param_value("module"));
    const QString action = QString::fromStdString(req.get_param_value("action"));
    QString page;
    if (req.get_param_value("webmodule") == "1") {
        // A file handed out goes before any page. If it cannot be opened, the request goes on as
        // one for a page.
        if (const QString file = download(module, action); !file.isEmpty()) {
            QFile f(file);
            if (f.open(QIODevice::ReadOnly)) {
                log("download", module + u'/' + action);
                res.set_content(f.readAll().toStdString(), "application/octet-stream");
                return;
            }
        }
        // Before the page is worked out, so that a rule already sees the record as this post
        // changed it.
        updateFromPage(req, module, action);
        page = readText(
            data_.fixturePath(QStringLiteral("pages"), module, action, QStringLiteral(".html")));
        // The rule is asked even when there is no fixture page, since it may bring its own HTML.
        // Without an answer from it the fixture page stays.
        if (const std::optional<QString> worked = rulePage(req, module, action, page))
            page = *worked;
        if (page.isEmpty())
            page = QStringLiteral("<html><body style=\"font-family:Arial\"><p>Demo-Server: keine "
                                  "Seite für %1/%2.</p></body></html>")
                       .arg(module.toHtmlEscaped(), action.toHtmlEscaped());
    }
    // Reached with an empty page only when webmodule is neither 0 nor 1, as the branch above ends
    // with at least the notice page.
    if (page.isEmpty()) {
        res.status = 404;
        return;
    }
    log("page", module + u'/' + action);
    res.set_content(page.toStdString(), "text/html; charset=utf-8");
}

std::optional<QString> DemoServer::rulePage(const httplib::Request &req, const QString &module,
                                            const QString &action, const QString &fixturePage) {
    const DemoRules::Page *rule = rules_.pageFor(module, action);
    if (!rule)
        return std::nullopt;
    // Held while the rule runs, because the rule reads and may change the stores through ask.
    std::lock_guard lock(data_.mutex);
    DemoAsk ask{data_, queryParams(req), QString::fromStdString(req.get_header_value("Host"))};
    const std::optional<DemoPage> page = (*rule)(ask);
    if (!page)
        return std::nullopt;
    if (!page->html.isEmpty())
        return page->html;
    // An empty fixture page stays empty here, whatever the values; webModule() then sends its
    // notice page.
    return filledPage(fixturePage, page->values, page->markup);
}

// pages/<module>/<action>.txt: a page's post changes a record saved in the
// run (the pages themselves answer with static text).
void DemoServer::updateFromPage(const httplib::Request &req, const QString &module,
                                const QString &action) {
    const QString path =
        data_.fixturePath(QStringLiteral("pages"), module, action, QStringLiteral(".txt"));
    if (path.isEmpty())
        return;
    // Host names are left empty, as only the directives and the fields to set are used from this
    // file.
    const Fixture f = parseRows(readText(path), QString(), QString());
    const auto it = f.directives.find(QStringLiteral("update"));
    if (it == f.directives.end())
        return;
    // The words are the store, its id field and the parameter that carries the id. The third may
    // be left out when the parameter is named like the field: "kunden kdnr" reads the id from
    // kdnr.
    const QStringList words = it->second.split(u' ', Qt::SkipEmptyParts);
    const QString name = words.value(0).toLower();
    const QString idField = words.value(1);
    const QString idParam = words.value(2, idField);
    const auto param = [&req](const QString &key) {
        return QString::fromStdString(req.get_param_value(key.toStdString()));
    };
    const QString id = param(idParam).trimmed();
    if (name.isEmpty() || idField.isEmpty() || id.isEmpty())
        return;
    static const QRegularExpression parameter(QStringLiteral("\\$\\{(\\w+)\\}"));
    std::lock_guard lock(data_.mutex);
    Store &store = data_.store(name);
    // Only records in the store change; a fixture record that was not saved in the run has no
    // entry to update.
    for (Record &r : store.records) {
        if (field(r, idField) != id || store.deleted.count(id) > 0)
            continue;
        for (const auto &[key, value] : f.sets) {
            QString filled;
            qsizetype done = 0;
            for (auto m = parameter.globalMatch(value); m.hasNext();) {
                const auto one = m.next();
                // Every placeholder is a parameter of the request here, "${ID}" too, unlike in the
                // saves of remember(). A parameter that was not sent fills in as empty.
                filled += value.mid(done, one.capturedStart() - done) + param(one.captured(1));
                done = one.capturedEnd();
            }
            setField(r, key, filled + value.mid(done));
        }
        log("updated", name + u' ' + id);
    }
}

// downloads/<module>/<action>.<any suffix>: a file a web module hands out.
QString DemoServer::download(const QString &module, const QString &action) const {
    if (!plainName(module) || !plainName(action))
        return {};
    const QDir base(data_.root() + QStringLiteral("/downloads"));
    // The folders are listed and compared instead of opened by name, so letter case does not
    // matter on any file system.
    for (const QFileInfo &m : base.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (m.fileName().compare(module, Qt::CaseInsensitive) != 0)
            continue;
        for (const QFileInfo &a : QDir(m.filePath()).entryInfoList(QDir::Files))
            if (a.completeBaseName().compare(action, Qt::CaseInsensitive) == 0)
                return a.filePath();
    }
    return {};
}

// Transaction 300: an uploaded picture, else the bytes of
// pictures/<base name of argument 1>.
QByteArray DemoServer::picture(const QString &argument) {
    // The argument may be a path with either kind of slash; the part after the last one is the
    // name, so "bilder\12-3.jpg" gives "12-3.jpg".
    const QString name = argument.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    {
        std::lock_guard lock(data_.mutex);
        // Checked before uploads and files, so a deletion also hides a picture that lies in the
        // fixture folder. The lock ends with this block and is not held while the file is read.
        if (deletedPictures_.count(name))
            return "NOFILE";
        if (const auto it = uploadedPictures_.find(name); it != uploadedPictures_.end())
            return it->second;
    }
    QFile f(data_.root() + QStringLiteral("/pictures/") + name);
    if (!plainName(name) || !f.open(QIODevice::ReadOnly))
        return "NOFILE";
    return f.readAll();
}

// The document address: a rule's document of a record, else
// pdfs/<module>/<action>.pdf, else a PDF naming both.
void DemoServer::document(const httplib::Request &req, httplib::Response &res) {
    const QString module = QString::fromStdString(req.get_param_value("module"));
    const QString action = QString::fromStdString(req.get_param_value("action"));
    QByteArray pdf;
    if (const DemoRules::Document *rule = rules_.documentFor(module, action)) {
        std::vector<std::pair<QString, QString>> params = queryParams(req);
        // Posted fields are put behind those of the address. DemoAsk::param() takes the last value
        // of a name, so a posted one wins.
        if (req.method == "POST") {
            ClientRequest parsed;
            parsed.parts = partsOf(req);
            const auto posted = textParams(parsed);
            params.insert(params.end(), posted.begin(), posted.end());
        }
        // Ends with this block, which matters because recordPdf() below takes the same mutex.
        std::lock_guard lock(data_.mutex);
        DemoAsk ask{data_, params, QString::fromStdString(req.get_header_value("Host"))};
        pdf = (*rule)(ask);
    }
    // Each source is tried only while the one before gave nothing: the rule, the record's
    // template, the fixed PDF and at last a page with module and action.
    if (pdf.isEmpty())
        pdf = recordPdf(req, module, action);
    if (const QString path =
            data_.fixturePath(QStringLiteral("pdfs"), module, action, QStringLiteral(".pdf"));
        pdf.isEmpty() && !path.isEmpty()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            pdf = f.readAll();
    }
    if (pdf.isEmpty())
        pdf = linesPdf({QStringLiteral("Demo-Server: %1 / %2")
                            .arg(plainName(module) ? module : QStringLiteral("?"),
                                 plainName(action) ? action : QStringLiteral("?"))});
    log("document", module + u'/' + action);
    res.set_content(pdf.toStdString(), "application/pdf");
}

// pdfs/<module>/<action>.txt: the document of a record the run created.
QByteArray DemoServer::recordPdf(const httplib::Request &req, const QString &module,
                                 const QString &action) {
    const QString path =
        data_.fixturePath(QStringLiteral("pdfs"), module, action, QStringLiteral(".txt"));
    if (path.isEmpty())
        return {};
    const QString text = readText(path);
    QString name, idField, idParam;
    QStringList lines;
    // Reads the template: "@record" names the store, its id field and the id parameter, and each
    // "@line" is a line of the PDF. A "@line" without text loses its trailing blank in the
    // trimming, so it is matched separately as an empty line. Other lines are ignored.
    for (const QString &line : text.split(u'\n')) {
        const QString l = line.trimmed();
        if (l.startsWith(QLatin1String("@record "))) {
            const QStringList words = l.mid(8).split(u' ', Qt::SkipEmptyParts);
            name = words.value(0).toLower();
            idField = words.value(1);
            idParam = words.value(2, idField);
        } else if (l.startsWith(QLatin1String("@line "))) {
            lines << l.mid(6);
        } else if (l == u"@line") {
            lines << QString();
        }
    }
    // The id is sought in the address first and in the posted parts only when it is missing there.
    QString id = QString::fromStdString(req.get_param_value(idParam.toStdString())).trimmed();
    if (id.isEmpty() && req.method == "POST") {
        ClientRequest parsed;
        parsed.parts = partsOf(req);
        id = parsed.param(idParam).trimmed();
    }
    // Several invoices at once get the file.
    if (name.isEmpty() || id.isEmpty() || id.contains(u';'))
        return {};
    std::lock_guard lock(data_.mutex);
    const Store &store = data_.store(name);
    // A fixture record changed in the run was not created there, so it gives no document here and
    // document() goes on to the fixed PDF.
    if (!store.created.count(id) || store.deleted.count(id))
        return {};
    for (const Record &r : store.records) {
        if (field(r, idField) != id)
            continue;
        static const QRegularExpression unfilled(QStringLiteral("\\$\\{\\w+\\}"));
        for (QString &line : lines) {
            for (const auto &[key, value] : r)
                line.replace(QStringLiteral("${") + key + u'}', value);
            // Fields the record does not carry leave nothing behind in the line.
            line.remove(unfilled);
        }
        return linesPdf(lines);
    }
    return {};
}

// The program's manual ("Dokumentation"): pages/doc/zantor.html as a PDF.
void DemoServer::manual(const httplib::Request &, httplib::Response &res) {
    const QString html = readText(data_.root() + QStringLiteral("/pages/doc/zantor.html"));
    // A missing manual and an empty one look the same here, and both answer 404.
    if (html.isEmpty()) {
        res.status = 404;
        return;
    }
    log("document", QStringLiteral("doc/zantor.pdf"));
    res.set_content(htmlPdf(html).toStdString(), "application/pdf");
}

// Drops the upload and notes the name, since a fixture picture of that name would show again
// otherwise. A new upload of the name lifts the note.
void DemoServer::deletePicture(const QString &argument) {
    const QString name = argument.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    std::lock_guard lock(data_.mutex);
    uploadedPictures_.erase(name);
    deletedPictures_.insert(name);
}

// Answers transaction 320 with the sheet that 330 saved for the vehicle. nullopt sends every other
// case on to the reply files and rules.
std::optional<QString> DemoServer::savedPriceSheet(const QString &transid, const QString &vehicle) {
    if (transid != u"320")
        return std::nullopt;
    std::lock_guard lock(data_.mutex);
    const auto it = priceSheets_.find(vehicle);
    if (it == priceSheets_.end())
        return std::nullopt;
    // Works on a copy, as replace() changes the text in place. The sheet is sent with "<" between
    // its fields but read with ";": "10<20" comes back as "10;20".
    return QString(it->second).replace(u'<', u';');
}

void DemoServer::transaction(const httplib::Request &req, httplib::Response &res) {
    QString transid;
    QString first;
    QString second;
    QString third;
    for (const ClientPart &p : partsOf(req)) {
        if (p.name == u"transid")
            transid = p.text().trimmed();
        else if (p.name == u"arg1")
            first = p.text().trimmed();
        else if (p.name == u"arg2")
            second = p.text().trimmed();
        else if (p.name == u"arg3")
            third = p.text().trimmed();
    }
    if (wire_)
        wire_->add({QStringLiteral("transaction"),
                    transid,
                    {{QStringLiteral("arg1"), first},
                     {QStringLiteral("arg2"), second},
                     {QStringLiteral("arg3"), third}}});
    // "${ARG1}" and "${ARG2}" in a reply file are the request's arguments.
    const auto withArguments = [&first, &second](QString reply) {
        return reply.replace(QLatin1String("${ARG1}"), first)
            .replace(QLatin1String("${ARG2}"), second);
    };
    // Stands when the id is no plain name, or when neither a file nor a rule has an answer.
    QByteArray payload = "**ERROR**unknown transaction";
    if (transid == u"300") {
        payload = picture(first);
    } else if (transid == u"310") {
        deletePicture(first);
        payload = "OK";
    } else if (transid == u"330") {
        std::lock_guard lock(data_.mutex);
        priceSheets_[first] = second;
        payload = "OK";
    } else if (const auto sheet = savedPriceSheet(transid, first)) {
        payload = cp1252::encode(*sheet);
    } else if (plainName(transid)) {
        const QString base = data_.root() + QStringLiteral("/transactions/") + transid;
        // A reply for one first argument (one supplier, one employee) wins.
        QFile one(base + u'/' + first + QStringLiteral(".txt"));
        QFile f(base + QStringLiteral(".txt"));
        std::optional<QString> text;
        // An unusable first argument, or one without a file of its own, falls back to the reply
        // shared by all arguments.
        if (plainName(first) && one.open(QIODevice::ReadOnly))
            text = withArguments(QString::fromUtf8(one.readAll()).trimmed());
        else if (f.open(QIODevice::ReadOnly))
            text = withArguments(QString::fromUtf8(f.readAll()).trimmed());
        // A rule answers also where no file does (a record of the run).
        if (const DemoRules::Transaction *rule = rules_.transactionFor(transid)) {
            // The rule starts from the file's text, or from an empty one when there is no file,
            // and changes it in place.
            QString worked = text.value_or(QString());
            std::lock_guard lock(data_.mutex);
            (*rule)(data_, {first, second, third}, worked);
            // With no file and nothing from the rule, text stays unset and the error payload is
            // kept. A file that exists but is empty still counts as an answer.
            if (text || !worked.isEmpty())
                text = worked;
        }
        if (text)
            payload = cp1252::encode(*text);
        // Only a call that got an answer is remembered. rememberType() takes the lock itself, so
        // the rule's lock has to be released by now.
        if (!payload.startsWith("**ERROR**"))
            rememberType(transid, first, second, third);
    }
    log("transaction", transid);
    res.set_content(TransactionServer::envelope(payload).toStdString(),
                    "text/html; charset=windows-1252");
}

// Keeps what transactions 3, 5 and 7 add as records of the store "typen"; other ids return before
// the lock. The order of arguments differs: 5 sends Modelle first and hersteller second, while 7
// starts with hersteller.
void DemoServer::rememberType(const QString &transid, const QString &first, const QString &second,
                              const QString &third) {
    Record record;
    if (transid == u"3")
        record = {{QStringLiteral("hersteller"), first}};
    else if (transid == u"5")
        record = {{QStringLiteral("hersteller"), second}, {QStringLiteral("Modelle"), first}};
    else if (transid == u"7")
        record = {{QStringLiteral("hersteller"), first},
                  {QStringLiteral("Modelle"), second},
                  {QStringLiteral("Typen"), third}};
    else
        return;
    std::lock_guard lock(data_.mutex);
    Store &store = data_.store(QStringLiteral("typen"));
    // Continues from the last id issued, but at least from 1000, so the first record gets 1001.
    // The ids share the counter that remember() uses for this store.
    store.lastId = qMax<qint64>(store.lastId, 1000) + 1;
    record.emplace_back(QStringLiteral("id"), QString::number(store.lastId));
    store.records.push_back(record);
}

void DemoServer::updateService(const httplib::Request &req, httplib::Response &res) {
    QString file, remote;
    for (const ClientPart &p : partsOf(req)) {
        if (p.name == u"bild")
            file = p.text().trimmed();
        else if (p.name == u"remotePath")
            remote = p.text().trimmed();
    }
    // The remote path must be "Reports/", two small letters and a slash. "Reports/de/" with the
    // file "liste.rpt" reads reports/de/liste.rpt below the root.
    static const QRegularExpression reports(QStringLiteral("^Reports/([a-z]{2})/$"));
    const auto m = reports.match(remote);
    // An empty name makes open() fail, so a path that does not match ends in the same NOFILE
    // answer as a file that is not there.
    QFile f(m.hasMatch() && plainName(file)
                ? data_.root() + QStringLiteral("/reports/") + m.captured(1) + u'/' + file
                : QString());
    log("update", remote + file);
    if (f.open(QIODevice::ReadOnly))
        res.set_content(f.readAll().toStdString(), "application/octet-stream");
    else
        res.set_content("NOFILE;&&;", "text/html");
}
