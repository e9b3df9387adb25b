/*
 * Answers the client's /api requests from a folder tree of reply files, with the run's own saves
 * laid over them from memory. serve checks the token that loginCheck handed out, resolves the path
 * to a folder and passes the request to get, write or remove. Saved records are kept under their
 * request path, deleted paths are marked, and created ones are listed under their parent;
 * recordView merges the kept record into the file's. The server's threads share these containers
 * and the tokens, so mutex_ has to be held while they are used.
 */
#include "demorest.h"

#include "core/jsonbag.h"
#include "support/clientservice.h"
#include "support/restserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <cstdio>

namespace {

// Carries the real multipart type from the pre-routing handler to write, which reads the boundary
// from it and takes its presence as the sign of an upload.
const char *const kHiddenType = "X-Demo-Multipart-Type";
const QString kIdFolder = QStringLiteral("{id}");

void log(const QString &what) {
    std::fprintf(stderr, "zantor-testserver: rest %s\n", qUtf8Printable(what));
}

QString readText(const QString &path) {
    // A missing file reads as an empty text, which the callers treat as having no reply file.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A segment is used as a folder name on disk, so it may hold no slash, must not start with a dot
// and must not contain "..". "2024.1" passes; "{id}" does not, so a request cannot name the
// placeholder folder itself.
bool plainSegment(const QString &s) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*$"));
    return re.match(s).hasMatch() && !s.contains(QLatin1String(".."));
}

// Goes through jsonBag instead of pasting strings together, so quotes in the text are escaped.
QByteArray message(const QString &text) {
    jsonBag b;
    b.setItem(QStringLiteral("message"), text);
    return b.JSON().toUtf8();
}

// The directives ("@name rest") and the JSON text of a reply file.
struct ReplyFile {
    // Kept as a list in file order, because a directive such as "@patch" or "@part" may stand
    // several times.
    std::vector<std::pair<QString, QString>> directives;
    QString json;

    std::vector<QString> all(const QString &name) const {
        std::vector<QString> out;
        for (const auto &[n, v] : directives)
            if (n == name)
                out.push_back(v);
        return out;
    }
    // An absent directive and one without a value both give an empty text; where presence alone
    // matters, as with "@nokeep", all is asked instead.
    QString first(const QString &name) const {
        const auto v = all(name);
        return v.empty() ? QString() : v.front();
    }
};

ReplyFile parseFile(const QString &text) {
    ReplyFile f;
    QStringList body;
    bool inBody = false;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Comments, blank lines and directives are recognised up to the first line of JSON. After
        // that, lines are taken as they are, even those starting with "#" or "@".
        if (!inBody && (line.startsWith(u'#') || line.trimmed().isEmpty()))
            continue;
        if (!inBody && line.startsWith(u'@')) {
            const qsizetype blank = line.indexOf(u' ');
            // "@list id" has its blank at 5, so mid(1, 4) is the name "list" and the rest is "id".
            // Without a blank the whole line after "@" is the name.
            f.directives.emplace_back(line.mid(1, blank < 0 ? -1 : blank - 1),
                                      blank < 0 ? QString() : line.mid(blank + 1).trimmed());
            continue;
        }
        inBody = true;
        body << line;
    }
    f.json = body.join(u'\n');
    return f;
}

// Gives null for text that does not parse, so a caller can tell bad JSON from an empty object
// without catching anything.
std::shared_ptr<jsonBag> parseJson(const QString &text) {
    auto b = std::make_shared<jsonBag>();
    // Numbers stay as written: the demo answers what it was sent.
    b->setDecimalMode(true);
    try {
        b->setJSON(text);
    } catch (const JsonBagError &) {
        return nullptr;
    }
    return b;
}

// An empty array counts as not carrying ids. So merge replaces a list when either side is empty,
// and a client that sends [] clears it.
bool allCarryIds(const jsonBag &array) {
    if (array.Count() == 0)
        return false;
    for (const Variant &v : array.NewEnum()) {
        const auto o = jsonBag::fromVariant(v);
        if (!o || o->IsArray() || !o->Exists(QStringLiteral("id")))
            return false;
    }
    return true;
}

// Ids are compared as text, so a number from a file and the same id sent as a string count as one
// record.
QString idOf(const Variant &v) {
    const auto o = jsonBag::fromVariant(v);
    return o && !o->IsArray() ? o->Item(QStringLiteral("id")).toString() : QString();
}

void merge(jsonBag &target, const jsonBag &source);

// Arrays of records merge record by record (by "id"); new ids are appended.
void mergeById(jsonBag &target, const jsonBag &source) {
    // Expects both arrays to have passed allCarryIds, as the pointers are used untested. Rows
    // missing from the source stay: target ids 1, 2 and source ids 2, 3 give 1, 2, 3, with 2
    // merged.
    for (const Variant &v : source.NewEnum()) {
        const QString id = idOf(v);
        const auto incoming = jsonBag::fromVariant(v);
        bool found = false;
        for (const Variant &t : target.NewEnum())
            if (idOf(t) == id) {
                merge(*jsonBag::fromVariant(t), *incoming);
                found = true;
                break;
            }
        if (!found)
            target.append(incoming->Clone());
    }
}

// Objects merge member by member; everything else is replaced.
void merge(jsonBag &target, const jsonBag &source) {
    // With an array on either side there are no members to go by, so the target stays as it is.
    if (target.IsArray() || source.IsArray())
        return;
    for (const Variant &nameValue : source.ItemNames()) {
        const QString name = nameValue.toString();
        const Variant value = source.Item(name);
        const auto from = jsonBag::fromVariant(value);
        const auto into = target.bag(name);
        // The nested object is changed in place and not set back, which relies on bag handing out
        // the target's own object.
        if (from && into && !from->IsArray() && !into->IsArray()) {
            merge(*into, *from);
        } else if (from && into && from->IsArray() && into->IsArray() && allCarryIds(*from) &&
                   allCarryIds(*into)) {
            mergeById(*into, *from);
        } else if (from) {
            // Cloned, so that a later change to the target does not reach into the source, which
            // may be a record kept for the run.
            target.setItem(name, from->Clone());
        } else {
            target.setItem(name, value);
        }
    }
}

// The text of a dotted member path of a record ("mandant.id").
QString pathText(const std::shared_ptr<jsonBag> &row, const QString &path) {
    // Steps down one name at a time: for "mandant.id" the first step gives the object "mandant",
    // the second the text of its "id". An absent step, an array on the way or an object at the end
    // gives an empty text.
    std::shared_ptr<jsonBag> at = row;
    const QStringList names = path.split(u'.');
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!at || at->IsArray())
            return {};
        const Variant v = at->Item(names[i]);
        if (i == names.size() - 1)
            return v.isObject() ? QString() : v.toString();
        at = jsonBag::fromVariant(v);
    }
    return {};
}

// The decoded query values of one name, in the order sent.
QStringList queryValues(const httplib::Request &req, const QString &name) {
    // A parameter may be sent several times; filterRows accepts a row that fits any one of the
    // values.
    QStringList out;
    const std::string key = name.toStdString();
    const auto range = req.params.equal_range(key);
    for (auto it = range.first; it != range.second; ++it)
        out << QString::fromStdString(it->second);
    return out;
}

// "@match p f" keeps rows whose field f equals a value of parameter p,
// "@prefix" rows whose field starts with it, "@contains p f1 f2…" rows
// with it inside one of the fields (letter case ignored).
void filterRows(jsonBag &rows, const ReplyFile &file, const httplib::Request &req) {
    struct Rule {
        QString kind;
        QString parameter;
        QStringList fields;
    };
    std::vector<Rule> rules;
    for (const auto &[name, rest] : file.directives) {
        if (name != u"match" && name != u"prefix" && name != u"contains")
            continue;
        // The first word is the query parameter, the others are member paths of the row. A
        // directive without at least one path is ignored.
        QStringList words = rest.split(u' ', Qt::SkipEmptyParts);
        if (words.size() < 2)
            continue;
        const QString parameter = words.takeFirst();
        rules.push_back({name, parameter, words});
    }
    for (const Rule &rule : rules) {
        QStringList wanted = queryValues(req, rule.parameter);
        // Empty values are dropped, because every text starts with and contains the empty one. A
        // parameter that was not sent, or sent empty, thus filters nothing.
        wanted.removeAll(QString());
        if (wanted.isEmpty())
            continue;
        // Items count from 1, and going backwards keeps the positions still to be visited valid
        // when a row is removed.
        for (int i = rows.Count(); i >= 1; --i) {
            const auto row = jsonBag::fromVariant(rows.Item(i));
            bool keep = false;
            // Within a rule one hit is enough, over its fields and values together; across rules a
            // row has to pass each. "@match status state.id" with status=1&status=2 keeps rows in
            // state 1 or 2, and a following "@contains" narrows those further.
            for (const QString &field : rule.fields) {
                const QString have = pathText(row, field);
                for (const QString &w : wanted) {
                    if (rule.kind == u"match")
                        keep |= have == w;
                    else if (rule.kind == u"prefix")
                        keep |= have.startsWith(w);
                    else
                        keep |= have.contains(w, Qt::CaseInsensitive);
                }
            }
            if (!keep)
                rows.Remove(i);
        }
    }
}

// "${id}" (and "${id2}" …) become the segments the "{id}" folders matched.
QString withIds(QString text, const QStringList &ids) {
    // The first id has no number in its placeholder: for ids 12 and 7, "${id}" becomes 12 and
    // "${id2}" becomes 7.
    for (qsizetype i = ids.size() - 1; i >= 0; --i)
        text.replace(i == 0 ? QStringLiteral("${id}") : QStringLiteral("${id%1}").arg(i + 1),
                     ids[i]);
    return text;
}

// A member of an object as JSON text ("null" when absent).
QString memberJson(const jsonBag &object, const QString &name) {
    if (!object.Exists(name))
        return QStringLiteral("null");
    if (const auto nested = object.bag(name))
        return nested->JSON();
    // A plain value has no JSON method of its own, so it is written inside a small object and cut
    // out again: {"v":12} has 8 characters, and mid(5, 2) leaves 12. A string keeps its quotes and
    // escapes this way.
    jsonBag one;
    one.setItem(QStringLiteral("v"), object.Item(name));
    const QString text = one.JSON(); // {"v":…}
    return text.mid(5, text.size() - 6);
}

QByteArray fileBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString typeOfSuffix(const QString &suffix) {
    if (suffix == u"xlsx")
        return QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    if (suffix == u"pdf")
        return QStringLiteral("application/pdf");
    return QStringLiteral("application/json");
}

// Walks down to the plain values: {"a":{"b":1},"c":[5,6]} gives a.b = 1, c[0] = 5 and c[1] = 6.
// Empty objects and arrays leave no entry.
void flatten(const Variant &value, const QString &path,
             std::vector<std::pair<QString, QString>> &out) {
    const auto bag = jsonBag::fromVariant(value);
    if (!bag) {
        out.emplace_back(path, value.toString());
    } else if (bag->IsArray()) {
        int i = 0;
        for (const Variant &v : bag->NewEnum())
            flatten(v, path + u'[' + QString::number(i++) + u']', out);
    } else {
        for (const Variant &name : bag->ItemNames())
            flatten(bag->Item(name.toString()),
                    path.isEmpty() ? name.toString() : path + u'.' + name.toString(), out);
    }
}

// A JSON body as dotted member paths; the query's parameters first.
std::vector<std::pair<QString, QString>> bodyFields(const httplib::Request &req) {
    std::vector<std::pair<QString, QString>> out;
    for (const auto &[key, value] : req.params)
        out.emplace_back(QString::fromStdString(key), QString::fromStdString(value));
    // A body that is not JSON, such as an upload, adds nothing; the query's parameters are still
    // reported.
    if (const auto body = parseJson(QString::fromUtf8(req.body.data(), qsizetype(req.body.size()))))
        flatten(Variant(body), QString(), out);
    return out;
}

} // namespace

DemoRest::DemoRest(QString root)
    : root_(std::move(root)) {}

void DemoRest::install(httplib::Server &server) {
    server.set_pre_routing_handler([](const httplib::Request &req, httplib::Response &) {
        // httplib would refuse the client's multipart framing before any handler.
        auto &r = const_cast<httplib::Request &>(req);
        // The type is copied before the erase, which would invalidate the iterator. Other requests
        // pass untouched, and returning Unhandled lets the normal routing go on.
        const auto it = r.headers.find("Content-Type");
        if (it != r.headers.end() && it->second.rfind("multipart/form-data", 0) == 0) {
            const std::string type = it->second;
            r.headers.erase(it);
            r.headers.emplace("Content-Type", "application/octet-stream");
            r.headers.emplace(kHiddenType, type);
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    const auto handler = [this](const httplib::Request &req, httplib::Response &res) {
        serve(req, res);
    };
    const std::string pattern = "/api/.*";
    // The five methods share one handler; serve tells them apart by req.method.
    server.Get(pattern, handler);
    server.Post(pattern, handler);
    server.Patch(pattern, handler);
    server.Put(pattern, handler);
    server.Delete(pattern, handler);
}

void DemoRest::loginCheck(const httplib::Request &req, httplib::Response &res) {
    // The account of the demo login (login/doLogin.txt: "@user", "@password").
    QString user, password;
    // Read at each login, so a changed file counts without a restart. The numbers 6 and 10 below
    // are the lengths of "@user " and "@password " with their blank.
    for (const QString &line :
         readText(root_ + QStringLiteral("/clientservice/login/doLogin.txt")).split(u'\n')) {
        if (line.startsWith(QLatin1String("@user ")))
            user = line.mid(6).trimmed();
        else if (line.startsWith(QLatin1String("@password ")))
            password = line.mid(10).trimmed();
    }
    const auto body = parseJson(QString::fromUtf8(req.body.data(), qsizetype(req.body.size())));
    if (!body || body->Item(QStringLiteral("username")).toString() != user ||
        body->Item(QStringLiteral("password")).toString() != password) {
        res.status = 401;
        res.set_content(R"({"code":401,"message":"Invalid credentials."})", "application/json");
        log(QStringLiteral("refused login_check"));
        return;
    }
    // Taken after the files and the body have been read, to cover just the counter and the token
    // set. The counter gives each login a token of its own, so clients can be logged in side by
    // side.
    std::lock_guard lock(mutex_);
    const QString token = QStringLiteral("demo-token-%1").arg(++issued_);
    tokens_.insert(token);
    res.set_content((QStringLiteral("{\"token\":\"") + token + QStringLiteral("\"}")).toStdString(),
                    "application/json");
    log(QStringLiteral("answered login_check"));
}

bool DemoRest::authorised(const httplib::Request &req) {
    const std::string auth = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    if (auth.rfind(prefix, 0) != 0)
        return false;
    // The lock ends with this call, before get, write or remove take mutex_ themselves.
    std::lock_guard lock(mutex_);
    return tokens_.count(QString::fromStdString(auth.substr(prefix.size()))) > 0;
}

namespace {

// The folder of the segments below folder: an exact name first, else a
// "{id}" folder (its segment joins ids), trying the other way when one runs
// into nothing.
bool walk(const QString &folder, const QStringList &segments, qsizetype at, QString &found,
          QStringList &ids) {
    // All segments are used up, so this folder is the answer; found is set nowhere else.
    if (at == segments.size()) {
        found = folder;
        return true;
    }
    const QString &s = segments[at];
    if (!plainSegment(s))
        return false;
    // An exact folder wins over "{id}", so a fixed name can have its own reply beside the numbered
    // records. If the path cannot be finished below it, the search goes on with "{id}".
    if (QFileInfo(folder + u'/' + s).isDir() &&
        walk(folder + u'/' + s, segments, at + 1, found, ids))
        return true;
    if (QFileInfo(folder + u'/' + kIdFolder).isDir()) {
        // The segment is noted before going down and taken back when that way fails, so ids holds
        // just the matches of the successful path. For "offers/12/items" with folders
        // offers/{id}/items it ends as 12.
        ids << s;
        if (walk(folder + u'/' + kIdFolder, segments, at + 1, found, ids))
            return true;
        ids.removeLast();
    }
    return false;
}

} // namespace

DemoRest::Resolved DemoRest::resolve(const QString &path) const {
    Resolved r;
    const QStringList segments = path.split(u'/', Qt::SkipEmptyParts);
    // Built from the segments, so doubled or trailing slashes lead to the same record. The key is
    // set even when no folder matches, as the run may keep a record no file knows.
    r.key = segments.join(u'/');
    if (!walk(root_ + QStringLiteral("/rest"), segments, 0, r.folder, r.ids))
        r.folder.clear();
    return r;
}

// Takes no lock itself: the caller must hold mutex_, as get and write do, because kept_ is read
// here.
std::shared_ptr<jsonBag> DemoRest::recordView(const Resolved &where) {
    std::shared_ptr<jsonBag> view;
    if (!where.folder.isEmpty()) {
        const QString text = readText(where.folder + QStringLiteral("/GET.json"));
        if (!text.isEmpty())
            view = parseJson(withIds(parseFile(text).json, where.ids));
    }
    const auto kept = kept_.find(where.key);
    if (kept != kept_.end()) {
        // Without a file the kept record is the whole answer. It is cloned because get goes on to
        // change the view.
        if (!view)
            return kept->second->Clone();
        merge(*view, *kept->second);
    }
    return view;
}

void DemoRest::serve(const httplib::Request &req, httplib::Response &res) {
    // The route pattern guarantees the leading "/api/", which is 5 characters long.
    const QString path = QString::fromStdString(req.path).mid(5); // after "/api/"
    const QString method = QString::fromStdString(req.method);
    // Handled before the token check, since a client that logs in has no token yet.
    if (path == u"login_check" && method == u"POST") {
        loginCheck(req, res);
        return;
    }
    if (!authorised(req)) {
        res.status = 401;
        res.set_content(R"({"code":401,"message":"JWT Token not found"})", "application/json");
        log(QStringLiteral("unauthorised ") + method + u' ' + path);
        return;
    }
    if (wire_)
        wire_->add({QStringLiteral("rest"), method + u' ' + path, bodyFields(req)});
    const Resolved where = resolve(path);
    Reply reply;
    // Keeps a JSON error in a fixture or a merge from leaving the handler; the client gets a 500
    // with the reason instead.
    try {
        if (method == u"GET")
            reply = get(where, req);
        else if (method == u"DELETE")
            reply = remove(where);
        else
            reply = write(method, where, req);
    } catch (const JsonBagError &e) {
        // A fixture that does not fit what was sent.
        reply = {500, message(QStringLiteral("Demo-Server: ") + e.description()), {}};
    }
    res.status = reply.status;
    res.set_content(reply.body.toStdString(), reply.type.constData());
    log(QStringLiteral("%1 %2 %3").arg(reply.status).arg(method, path));
}

DemoRest::Reply DemoRest::get(const Resolved &where, const httplib::Request &req) {
    const QString accept = QString::fromStdString(req.get_header_value("accept"));
    // A file of the kind asked for: a spreadsheet or a PDF as it is.
    for (const QString &suffix : {QStringLiteral("xlsx"), QStringLiteral("pdf")}) {
        // A file goes out when the client asked for its kind, or when the folder has no GET.json
        // to answer with instead.
        const bool asked = accept.contains(suffix == u"xlsx" ? QLatin1String("spreadsheetml")
                                                             : QLatin1String("pdf"));
        const QString file = where.folder + QStringLiteral("/GET.") + suffix;
        const bool onlyThis = !QFileInfo::exists(where.folder + QStringLiteral("/GET.json"));
        if (!where.folder.isEmpty() && QFileInfo::exists(file) && (asked || onlyThis))
            return {200, fileBytes(file), typeOfSuffix(suffix).toUtf8()};
    }
    // A spreadsheet was asked for and none is there; JSON would not be what the client expects. A
    // PDF request without a file does go on to the JSON below.
    if (accept.contains(QLatin1String("spreadsheetml")))
        return {406, message(QStringLiteral("Demo-Server: kein Export für diese Liste")), {}};

    std::lock_guard lock(mutex_);
    // Tested before the files are read, as a deleted record may still have its GET.json.
    if (deleted_.count(where.key))
        return {404, message(QStringLiteral("Demo-Server: gelöscht")), {}};
    const ReplyFile file = where.folder.isEmpty()
                               ? ReplyFile()
                               : parseFile(readText(where.folder + QStringLiteral("/GET.json")));
    std::shared_ptr<jsonBag> view = recordView(where);
    if (!view)
        return {404, message(QStringLiteral("Demo-Server: keine Daten für ") + where.key), {}};
    if (view->IsArray()) {
        // "@list id" marks the reply as a list of records and names the row's id member. A row
        // with id 12 in the list "offers" belongs to the key "offers/12", under which write keeps
        // its changes.
        const QString listId = file.first(QStringLiteral("list"));
        if (!listId.isEmpty()) {
            // Each row shows what the run kept of its record; created ones join.
            for (int i = view->Count(); i >= 1; --i) {
                const auto row = jsonBag::fromVariant(view->Item(i));
                const QString key = where.key + u'/' + pathText(row, listId);
                if (deleted_.count(key)) {
                    view->Remove(i);
                    continue;
                }
                if (const auto kept = kept_.find(key); kept != kept_.end() && row)
                    merge(*row, *kept->second);
            }
            // Created records have no row in the file and are added at the end. One that was not
            // kept, because of "@nokeep", is left out.
            for (const QString &key : created_[where.key])
                if (!deleted_.count(key) && kept_.count(key))
                    view->append(kept_[key]->Clone());
        }
        // Filtering comes last, so it sees saved changes and created rows, not just what the file
        // says.
        filterRows(*view, file, req);
    }
    return {200, view->JSON().toUtf8(), {}};
}

DemoRest::Reply DemoRest::write(const QString &method, const Resolved &where,
                                const httplib::Request &req) {
    // The reply file is chosen by method, such as POST.json or PATCH.json, and its directives
    // steer what is kept and answered.
    const ReplyFile file =
        where.folder.isEmpty()
            ? ReplyFile()
            : parseFile(readText(where.folder + u'/' + method + QStringLiteral(".json")));
    const QByteArray raw(req.body.data(), qsizetype(req.body.size()));
    const std::string multipartType = req.get_header_value(kHiddenType);
    std::shared_ptr<jsonBag> body;

    if (!multipartType.empty()) {
        // An upload: "@part <name>" wants a file part of that name.
        const auto parts = parseRestMultipart(raw, boundaryOf(multipartType));
        // A part counts when it has a file name; a plain form field of the same name does not. An
        // upload leaves body null, so nothing is kept and the reply is chosen directly below.
        for (const QString &wanted : file.all(QStringLiteral("part"))) {
            const bool present = std::any_of(parts.begin(), parts.end(), [&](const auto &p) {
                return QString::fromStdString(p.name) == wanted && !p.filename.empty();
            });
            if (!present)
                return {400, message(QStringLiteral("Die Anfrage enthält keine Datei")), {}};
        }
    } else {
        body = parseJson(QString::fromUtf8(raw));
        if (!body)
            return {400, message(QStringLiteral("Demo-Server: kein JSON")), {}};
    }

    // Held to the end, so choosing the new id, keeping the record, applying the patches and
    // reading the answer back form one step for other threads.
    std::lock_guard lock(mutex_);
    QString key = where.key;
    QStringList ids = where.ids;
    if (body && !body->IsArray()) {
        if (const QString idField = file.first(QStringLiteral("create")); !idField.isEmpty()) {
            // A new record below this path, with the next free id.
            qint64 next = 1000;
            // The last path segment of a created key is its id. The first new record gets 1001,
            // and after 1001 and 1002 comes 1003. Deleted ones stay in the list, so their numbers
            // are not given out again.
            for (const QString &k : created_[where.key])
                next = qMax(next, k.section(u'/', -1).toLongLong());
            const QString id = QString::number(next + 1);
            body->setItem(idField, Variant(id.toLongLong()));
            key = where.key + u'/' + id;
            created_[where.key].push_back(key);
            // Placed after the path's own ids: below "offers" the new id is "${id}", below
            // "offers/12/items" it is "${id2}".
            ids << id;
        }
        // "@nokeep": a computation, not a save (a calculation, a check).
        const bool keep = file.all(QStringLiteral("nokeep")).empty();
        if (keep) {
            // The method makes no difference here: a later save is merged, so members it does not
            // send keep their value, with PUT as with PATCH. Lifting the deletion mark makes a
            // record saved again visible.
            auto &slot = kept_[key];
            if (!slot)
                slot = body->Clone();
            else
                merge(*slot, *body);
            deleted_.erase(key);
        }
        // "@patch <path> <json>": the save changes another record too;
        // "${body:<member>}" is that member of what was sent, as JSON.
        static const QRegularExpression member(QStringLiteral(R"(\$\{body:(\w+)\})"));
        for (const QString &patch : file.all(QStringLiteral("patch"))) {
            const qsizetype blank = patch.indexOf(u' ');
            if (blank <= 0)
                continue;
            const QString target = withIds(patch.left(blank), ids);
            QString json = withIds(patch.mid(blank + 1), ids);
            // The text is put together piece by piece, so sent values are not searched for
            // placeholders again. They come in as JSON, so the placeholder stands without quotes:
            // {"state":${body:state}} becomes {"state":"open"}, or null when the member was not
            // sent.
            QString filled;
            qsizetype done = 0;
            for (auto it = member.globalMatch(json); it.hasNext();) {
                const auto m = it.next();
                filled += json.mid(done, m.capturedStart() - done);
                filled += memberJson(*body, m.captured(1));
                done = m.capturedEnd();
            }
            const auto change = parseJson(filled + json.mid(done));
            // A patch that does not form valid JSON is skipped; the save itself still counts.
            if (!change)
                continue;
            auto &slot = kept_[target];
            if (!slot)
                slot = change;
            else
                merge(*slot, *change);
        }
    }
    // "@answer <path>": the answer is that record as it now reads (a status
    // change answers with the record it changed).
    if (const QString answer = file.first(QStringLiteral("answer")); !answer.isEmpty()) {
        // Read after the patches, so the answer already shows them. The ids include that of a
        // record just created.
        const auto view = recordView(resolve(withIds(answer, ids)));
        return {200, view ? view->JSON().toUtf8() : QByteArray("{}"), {}};
    }
    // A fixed reply text goes before the record, so a fixture can answer with something other than
    // what was saved.
    if (!file.json.trimmed().isEmpty())
        return {200, withIds(file.json, ids).toUtf8(), {}};
    // Without a reply file the save answers the record as it now reads.
    const auto view = recordView(key == where.key ? where : resolve(key));
    return {200, view ? view->JSON().toUtf8() : QByteArray("{}"), {}};
}

DemoRest::Reply DemoRest::remove(const Resolved &where) {
    std::lock_guard lock(mutex_);
    // The kept changes go as well, so a later save of this path does not bring them back. The mark
    // is needed besides, because the record may also come from a file; a path no file knows is
    // answered alike.
    kept_.erase(where.key);
    deleted_.insert(where.key);
    return {200, "{}", {}};
}
