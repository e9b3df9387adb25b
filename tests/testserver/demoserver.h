#pragma once

// The stand-in server as a program: answers the client from a folder of
// canned replies (tests/fixtures/demo) so the client can be tried by hand.
//
//   clientservice/<module>/<action>.txt   client-service rows ("name=value"
//                                          lines, rows split by "---")
//   pages/<module>/<action>.html          web modules (webmodule=1)
//   downloads/<module>/<action>.<suffix>  files a web module hands out
//                                          (webmodule=1), before its page
//   transactions/<transid>.txt            numbered transactions (payload);
//   transactions/<transid>/<arg1>.txt     the reply for that first argument
//                                          (plain names only), when it exists
//                                          ("${ARG1}", "${ARG2}" in either are
//                                          the request's arguments)
//   pdfs/<module>/<action>.pdf             server documents (webmodule=0, GET or
//                                          post); without a file, a small PDF
//                                          naming module and action
//                                          (transaction 330 keeps the price
//                                          sheet it sends for its vehicle, and
//                                          320 answers it, sets as rows)
//   pictures/<file>                        vehicle pictures: transaction 300
//                                          answers the bytes of the base name
//                                          of its first argument, else
//                                          "NOFILE"
//   reports/<code>/<file>                 the update service's report projects
//
// Module and action names compare without letter case. "${HOST}" in a reply
// becomes the host and port the client asked for, "${RESTHOST}" those of the
// REST side (the login's "Server.Net"). The login checks the
// lines "@user <name>" and "@password <text>" of login/doLogin.txt.
//
// Directives of a client-service reply file (lines starting with "@"):
//   @store <name> <idfield>      a save: the request's parameters become a
//                                record of store <name> (kept in memory for
//                                the run); an empty or 0 idfield gets a fresh
//                                id. "${ID}" in the reply is that id. A save
//                                of a kept record changes it (fields it does
//                                not send stay); a list sent as "x[]" again
//                                and again is kept as "x[0]", "x[1]", ...
//   @set <field> <value>         with @store: the stored record also gets
//                                that field; "${x}" in the value is the
//                                request's parameter x; several lines allowed
//   @list <name> <idfield>       rows of store <name> join the file's rows;
//                                a stored record replaces a row of its id
//   @delete <name> <parameter>   the record whose id is that parameter's value
//                                leaves the rows of later @list replies (the
//                                parameter may be named otherwise than the
//                                store's id field: "@delete kunden id_kunde")
//   @replace <name>              a save of a whole list: the request's
//                                parameters "x[<n>][<field>]" become the
//                                rows of store <name>, one per n, in the
//                                order sent; what the store held goes
//   @rows <name>                 once store <name> was replaced, its rows
//                                answer instead of the file's
//   @default <field> <text>      with @store: a field the save sent empty (an
//                                "id_…" field also when sent as 0) gets
//                                this text in the stored record ("${ID}" is
//                                its id, "${TODAY}" the date as YYYY-MM-DD,
//                                "${<parameter>}" the request's parameter);
//                                several lines allowed. "${<field>}" in the
//                                reply is that field of the stored record
//   @label <field> <parameter> <module>/<action> <idfield> <labelfield>
//                                with @store: the stored record's field is the
//                                labelfield of the row of that fixture list
//                                whose idfield is the stored record's value of
//                                that parameter (the name behind an id the save
//                                sent or a @default gave); fields
//                                joined by "+" give their values, blank-joined
//   @json <field> <shape> <stem> [<module>/<action> <idfield> <labelfield>]
//                                with @store: the parts "<stem>[<key>]" (or
//                                "<stem>[]" = <key>) become the field as JSON,
//                                each key with its label from that list (else
//                                the part's value); shape "map" gives
//                                {"<key>":"<label>"}, "list:<name>" gives
//                                {"<name>":[{"id":…,"label":…}]}
//   @join <rowfield> <module>/<action> <keyfield> <field>|<as>=<field> ...
//                                each row of the reply gets the fields it lacks
//                                or has empty from the row of that list (with
//                                the run's records) whose keyfield is the
//                                row's rowfield: the names behind its ids
//   @confirm <key> <question>    a save that asks first: without the
//                                parameter "confirm_<key>" = 1 the reply is
//                                the question (fields confirmation, key) and
//                                nothing is stored; with it, the file's rows
//   @picture <id> <number>       an upload: the request's file part becomes
//                                picture "<id>-<number>.jpg" of transaction
//                                300 for the run (transaction 310 with that
//                                name deletes it for the run)
//   @each <stem>                 the reply is the file's first row once per
//                                request parameter "<stem>N]" (a row list
//                                sent as "id_truck[3]"), in the order sent;
//                                "${INDEX}" in it is that N
//   @split <name> <idfield>      when store <name> holds the record whose
//                                idfield is the request's parameter of that
//                                name, its fields "x[N]" are the reply: one
//                                row per N with field x, "index" = N and
//                                the idfield
// The searches: rows pass when one of the fields passes; a search whose
// parameter the request lacks or sends empty lets every row pass; letter
// case never counts; several lines allowed:
//   @match <parameter> <field>…     the field equals the parameter
//   @contains <parameter> <field>…  the parameter is inside the field
//   @prefix <parameter> <field>…    the field begins with the parameter
//   @in <parameter> <field>…        the field is one of the parameter's
//                                   values, separated by ","
//   @from <parameter> <field>…      the field is the parameter or later
//   @to <parameter> <field>…        the field is the parameter or earlier
//                                   (dates as dates, numbers as numbers)
// @store, @list, @delete, @replace and @rows act first, then the rules of
// demorules.h that work out answers from the run's records, then the
// searches.
//
// A web module's page may have a file pages/<module>/<action>.txt beside it:
//   @update <name> <idfield> [<parameter>]   the page's request changes the
//                                record of store <name> saved in the run whose
//                                idfield equals the request's parameter (of
//                                the idfield's name unless named); rows of the
//                                fixture files stay as they are
//   @set <field> <value>         what it changes ("${x}" is the request's
//                                parameter x); several lines allowed
// The rules of demorules.h answer some pages themselves (the hand-over and
// return forms and their bookings) or fill "${name}" in the fixture page.
//
// A document may have a file pdfs/<module>/<action>.txt beside it:
//   @record <name> <idfield> [<parameter>]   when the request's parameter
//                                names a record that a save of the run created
//                                in store <name>, the answer is a one-page PDF
//                                of the @line texts instead of the .pdf file
//   @line <text>                 one line of it; "${<field>}" is that field of
//                                the record; several lines allowed
// A rule of demorules.h writes the documents of the run's records (the
// invoice, the contract, the protocols) before both.
// "/zantor/doc/zantor.pdf" is pages/doc/zantor.html as a PDF.
// "${PARAM:<name>}" in a reply value becomes the request's parameter of that
// name, "${PARAM:<name>|<text>}" the text when the request sends none (a save
// answers with what it was sent: "${PARAM:nummer|2026${ID}}").

//
// The REST side (class DemoRest, demorest.h) answers "/api/<path>" over
// HTTPS with the test CA (tests/fixtures/tls) from
//   rest/<path>/<METHOD>.json                the reply of that method and path;
//                                            a folder named "{id}" stands for
//                                            any segment ("${id}" in the file is
//                                            it, "${id2}" a second one)
//   rest/<path>/GET.xlsx, GET.pdf            bytes for a GET that accepts a
//                                            spreadsheet or a PDF (or when no
//                                            GET.json is there)
// "/api/login_check" gives a token for the account of login/doLogin.txt;
// every other path wants one of its tokens. A reply file starts with
// directive lines ("@name …"), then the JSON. The memory (kept for the run):
// a POST, PATCH or PUT with a JSON body is merged into what the run keeps for
// its path, and a GET of that path answers its GET.json with that merged over
// it (objects member by member, arrays of records by "id", the rest
// replaced); without a reply file of its own a save answers the record as it
// then reads, and a path that has only what was saved answers that. A DELETE
// drops the path. Directives:
//   @list <idfield>      in a GET.json array: each row gets what the run kept
//                        for "<path>/<id>" merged over it, deleted ones go,
//                        records made by @create join at the end
//   @match <param> <field>    rows whose field (dotted path, "mandant.id")
//                        equals one of the query values of param
//                        ("filter[status][]" may come several times); a
//                        request without the parameter keeps every row
//   @prefix <param> <field>   rows whose field starts with the value
//   @contains <param> <field> [<field>…]  the value inside one of the fields,
//                        letter case ignored
//   @create <idfield>    in a POST.json of a list path: the body is a new
//                        record "<path>/<next id>" (ids from 1001), its
//                        idfield set; "${id}" of the reply is the new id
//   @patch <path> <json> in a save's file: the save also merges that JSON into
//                        another path ("${id}" as above; "${body:<member>}"
//                        is that member of the body, as JSON), e.g. a status
//                        change that the record's GET then shows
//   @nokeep              the request is a computation, nothing is kept
//   @answer <path>       a save answers with the record of that path as it
//                        then reads ("${id}" as above)
//   @part <name>         a multipart upload must carry a file part of that
//                        name, else 400
// @match, @prefix and @contains act after @list.

#include "demodata.h"
#include "demorules.h"
#include "demowire.h"

#include <httplib.h>

struct ClientRequest;

#include <QString>

#include <map>
#include <optional>
#include <set>
#include <utility>

class DemoServer {
public:
    explicit DemoServer(QString root);
    void install(httplib::Server &server);
    // The host and port of the REST side, for "${RESTHOST}" in replies.
    void setRestHost(const QString &hostPort) { restHost_ = hostPort; }
    // Every request is also written to the wire (none: not written).
    void setWire(DemoWire *wire) { wire_ = wire; }

private:
    void clientService(const httplib::Request &req, httplib::Response &res);
    void webModule(const httplib::Request &req, httplib::Response &res);
    void updateFromPage(const httplib::Request &req, const QString &module, const QString &action);
    // The page of a rule: its own HTML or the fixture page filled.
    std::optional<QString> rulePage(const httplib::Request &req, const QString &module,
                                    const QString &action, const QString &fixturePage);
    void document(const httplib::Request &req, httplib::Response &res);
    void manual(const httplib::Request &req, httplib::Response &res);
    QByteArray recordPdf(const httplib::Request &req, const QString &module, const QString &action);
    void transaction(const httplib::Request &req, httplib::Response &res);
    void updateService(const httplib::Request &req, httplib::Response &res);
    QByteArray picture(const QString &argument);
    void deletePicture(const QString &argument);
    // Transactions 3, 5 and 7 (a new make, model, type) add a record
    // (hersteller, Modelle, Typen) to store "typen" for the run.
    void rememberType(const QString &transid, const QString &first, const QString &second,
                      const QString &third);
    std::optional<QString> savedPriceSheet(const QString &transid, const QString &vehicle);
    // The directives that keep and list the run's records (not the searches).
    void remember(const ClientRequest &request, Fixture &f);
    void join(Fixture &f);
    QString download(const QString &module, const QString &action) const;

    DemoWire *wire_ = nullptr;
    DemoData data_; // its mutex guards the members below too
    DemoRules rules_;
    QString restHost_;
    std::map<QString, QByteArray> uploadedPictures_; // by file name
    std::set<QString> deletedPictures_;
    // Rental price sheets saved by transaction 330, by vehicle id: 320 answers them.
    std::map<QString, QString> priceSheets_;
};
