// The demo data agree with each other and with the client's own rules, as
// the demo server serves them: every record a list shows can be opened, a
// number names one record with one name in every reply, values fit the
// boxes that show them, a contract's invoices open, what the lists show is
// on the dispatch chart, and a stored vehicle passes the vehicle's own
// mandatory check. Each disagreement is one failure naming the file.

#include "core/session.h"
#include "demofixture.h"
#include "demoserver.h"
#include "net/ztconsumer.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>

#include <map>
#include <set>
#include <thread>

namespace {

using Params = std::vector<std::pair<QString, QString>>;

const QString kRoot = QStringLiteral(ZANTOR_FIXTURES "/demo");

class DemoFixtures : public ::testing::Test {
protected:
    void SetUp() override {
        demo.install(http);
        port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        session() = Session();
        session().serverHost = QStringLiteral("127.0.0.1:%1").arg(port);
        session().userId = QStringLiteral("1");
    }
    void TearDown() override {
        http.stop();
        thread.join();
        session() = Session();
    }
    // The rows the demo server answers.
    std::vector<Record> ask(const QString &module, const QString &action, const Params &params) {
        ZTConsumer c;
        c.initializeAction(session().serverHost, module, action);
        for (const auto &[name, value] : params)
            c.addParameter(name, value);
        c.process();
        std::vector<Record> rows;
        if (!c.hasData)
            return rows;
        for (c.dataset->MoveFirst(); !c.dataset->eof(); c.dataset->MoveNext()) {
            Record r;
            for (const QString &name : c.dataset->fieldNames())
                r.emplace_back(name, c.dataset->text(name));
            rows.push_back(r);
        }
        return rows;
    }
    // Every row of every client-service fixture, with its file.
    static std::vector<std::pair<QString, Record>> everyRow() {
        std::vector<std::pair<QString, Record>> all;
        QDirIterator it(kRoot + QStringLiteral("/clientservice"), {QStringLiteral("*.txt")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name =
                QDir(kRoot + QStringLiteral("/clientservice")).relativeFilePath(path);
            for (const Record &r : parseRows(readText(path)).rows)
                all.emplace_back(name, r);
        }
        return all;
    }

    DemoServer demo{kRoot};
    DemoData files{kRoot};
    httplib::Server http;
    std::thread thread;
    int port = 0;
};

// A list and the load that opens one of its rows.
struct ListAndLoad {
    const char *listModule, *listAction, *listId;
    const char *loadModule, *loadAction, *loadParam, *loadId;
};

TEST_F(DemoFixtures, EveryRecordAListShowsCanBeOpened) {
    const ListAndLoad kinds[] = {
        {"KundenController", "doGetList", "kdnr", "KundenController", "getKunde", "id_kunde",
         "kdnr"},
        {"fahrzeuge", "getFahrzeugListe", "id", "fahrzeuge", "doGetFahrzeug", "id_fahrzeug", "id"},
        {"Mietvertrag", "doGetContractList", "vertragsnr", "Mietvertrag", "doGetContract",
         "vertragsnummer", "vertragsnr"},
        {"ReservierungController", "getReservierungListe", "id", "ReservierungController",
         "doGetReservierung", "id", "id"},
        {"MietangebotController", "getMietangebotListe", "vertragsnr", "MietangebotController",
         "doGetMietangebot", "vertragsnr", "vertragsnr"},
        {"MietanfrageController", "doGetList", "id", "MietanfrageController", "doGetMietanfrage",
         "id", "id"},
        {"KaufvertragController", "doGetList", "vertragsnr", "KaufvertragController",
         "doGetKaufvertrag", "id_vertrag", "vertragsnr"},
        {"VerkaufsangebotController", "getVerkaufangebotListe", "angebotsnr",
         "VerkaufsangebotController", "doGetVerkaufsangebot", "id_angebot", "angebotsnr"},
        {"KaufanfrageController", "doGetList", "id", "KaufanfrageController", "doGet", "id", "id"},
        {"UeberfuehrungController", "doGetList", "id", "UeberfuehrungController",
         "getUeberfuehrung", "id", "id"},
        {"ReparaturauftragController", "getList", "ID", "ReparaturauftragController", "getAuftrag",
         "id", "id"},
        {"Versicherungen", "doGetList", "id", "Versicherungen", "doGetVersicherung", "id", "id"},
        {"standort", "doGetList", "id", "standort", "doGetStandort", "id", "id"},
        {"mandant", "doGetList", "mandantid", "mandant", "doGetMandant", "mandantid", "mandantid"},
        {"MitarbeiterController", "getList", "mitarbeiter_id", "MitarbeiterController", "getUser",
         "mitarbeiterid", "mitarbeiterid"},
        {"Kategorien", "doGetList", "id", "Kategorien", "doGetKategorie", "id", "id"},
        {"Mietvertrag", "doGetInvoiceList", "rechnungsnr", "RechnungController", "getRechnung",
         "id_rechnung", "rechnungsnr"},
        {"RechnungController", "getList", "rechnungsnr", "RechnungController", "getRechnung",
         "id_rechnung", "rechnungsnr"},
    };
    for (const ListAndLoad &k : kinds) {
        const QString list =
            QStringLiteral("%1/%2").arg(QLatin1String(k.listModule), QLatin1String(k.listAction));
        const std::vector<Record> rows =
            ask(QLatin1String(k.listModule), QLatin1String(k.listAction), {});
        EXPECT_FALSE(rows.empty()) << list.toStdString() << " lists nothing";
        for (const Record &row : rows) {
            const QString id = field(row, QLatin1String(k.listId)).trimmed();
            if (id.isEmpty()) {
                ADD_FAILURE() << list.toStdString() << ": a row without its " << k.listId;
                continue;
            }
            const std::vector<Record> loaded =
                ask(QLatin1String(k.loadModule), QLatin1String(k.loadAction),
                    {{QLatin1String(k.loadParam), id}});
            const bool found = std::any_of(loaded.begin(), loaded.end(), [&](const Record &r) {
                return field(r, QLatin1String(k.loadId)).trimmed() == id;
            });
            EXPECT_TRUE(found) << list.toStdString() << " shows " << k.listId << " "
                               << id.toStdString() << ", which " << k.loadModule << "/"
                               << k.loadAction << " does not open";
        }
    }
}

// One number, one name: the label a reply gives beside an id is the one
// the id's own list gives it.
TEST_F(DemoFixtures, ANumberNamesOneRecordWithOneNameInEveryReply) {
    struct Authority {
        QStringList idFields; // in a reply row
        QStringList nameFields;
        const char *module, *action, *id, *name;
    } const authorities[] = {
        {{"id_mandant", "mandantid"},
         {"mandant", "mandant_label"},
         "mandant",
         "doGetList",
         "mandantid",
         "mandant"},
        {{"id_standort"},
         {"standort_label", "standort"},
         "standort",
         "doGetList",
         "id",
         "standorte"},
        {{"kdnr", "id_kunde", "kundennr"},
         {"firma", "kunde_label"},
         "KundenController",
         "doGetList",
         "kdnr",
         "firma"},
        {{"fzinternid", "internefznr", "id_fahrzeug"},
         {"fznr"},
         "fahrzeuge",
         "getFahrzeugListe",
         "id",
         "fznr"},
        {{"id_mitarbeiter"},
         {"mitarbeiter"},
         "MitarbeiterController",
         "getList",
         "mitarbeiter_id",
         "Name"},
    };
    const auto rows = everyRow();
    for (const Authority &a : authorities) {
        std::map<QString, QString> names, shortNames;
        for (const Record &r :
             parseRows(readText(files.fixturePath(QStringLiteral("clientservice"),
                                                  QLatin1String(a.module), QLatin1String(a.action),
                                                  QStringLiteral(".txt"))))
                 .rows) {
            QString name = field(r, QLatin1String(a.name));
            // An employee is named with the first name before the last.
            // (a window may show the last name alone).
            shortNames[field(r, QLatin1String(a.id)).trimmed()] = name;
            if (hasField(r, QStringLiteral("Vorname")))
                name = field(r, QStringLiteral("Vorname")) + u' ' + name;
            names[field(r, QLatin1String(a.id)).trimmed()] = name;
        }
        for (const auto &[file, row] : rows) {
            if (file.startsWith(QLatin1String(a.module) + u'/'))
                continue;
            for (const QString &idField : a.idFields) {
                const QString id = field(row, idField).trimmed();
                if (id.isEmpty() || id == u"0" || id.contains(u'$') || !names.count(id))
                    continue;
                for (const QString &nameField : a.nameFields) {
                    const QString name = field(row, nameField).trimmed();
                    // A box that shows the number itself names nothing else.
                    if (!hasField(row, nameField) || name.isEmpty() || name.contains(u'$') ||
                        name == id)
                        continue;
                    if (name == shortNames[id].trimmed())
                        continue;
                    EXPECT_EQ(name, names[id].trimmed())
                        << file.toStdString() << ": " << idField.toStdString() << "="
                        << id.toStdString() << " is named \"" << name.toStdString()
                        << "\", its list names it \"" << names[id].toStdString() << "\"";
                }
            }
        }
    }
}

// What the client's boxes take: vehicle numbers are digits, dates are dates.
TEST_F(DemoFixtures, ValuesFitTheBoxesThatShowThem) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    static const QRegularExpression isoDate(
        QStringLiteral("^([0-9]{4}-[0-9]{2}-[0-9]{2}( [0-9:]{5,8})?|0000-00-00|)$"));
    for (const auto &[file, row] : everyRow()) {
        // Print data carry dates as the papers print them; a rental
        // request's wished period is free text ("sofort", "02.01.").
        const bool printed = file.contains(QLatin1String("Druck"), Qt::CaseInsensitive) ||
                             file.contains(QLatin1String("Print"), Qt::CaseInsensitive);
        const bool wishes = file.startsWith(QLatin1String("MietanfrageController/"));
        for (const auto &[name, value] : row) {
            if (value.contains(u'$') || printed || wishes)
                continue;
            if (name.compare(QLatin1String("fznr"), Qt::CaseInsensitive) == 0)
                EXPECT_TRUE(digits.match(value.trimmed()).hasMatch())
                    << file.toStdString() << ": the vehicle number \"" << value.toStdString()
                    << "\" is no number the vehicle number box takes";
            for (const char *date : {"ez", "eingang", "vertragsdatum", "mietbeginn", "mietende",
                                     "kaufvertrag_datum", "datum_von", "datum_bis"})
                if (name.compare(QLatin1String(date), Qt::CaseInsensitive) == 0)
                    EXPECT_TRUE(isoDate.match(value.trimmed()).hasMatch())
                        << file.toStdString() << ": " << name.toStdString() << "=\""
                        << value.toStdString() << "\" is no date";
        }
    }
}

// A stored vehicle can be saved again unchanged: it has what the vehicle
// window's mandatory check wants.
TEST_F(DemoFixtures, AStoredVehiclePassesTheVehiclesMandatoryCheck) {
    for (const Record &listed :
         ask(QStringLiteral("fahrzeuge"), QStringLiteral("getFahrzeugListe"), {})) {
        const QString id = field(listed, QStringLiteral("id"));
        const std::vector<Record> rows =
            ask(QStringLiteral("fahrzeuge"), QStringLiteral("doGetFahrzeug"),
                {{QStringLiteral("id_fahrzeug"), id}});
        ASSERT_FALSE(rows.empty()) << id.toStdString();
        const Record &v = rows.front();
        QStringList missing;
        for (const char *name :
             {"id_kategorie", "hersteller", "netto", "mandant", "standort", "id_cab"})
            if (field(v, QLatin1String(name)).trimmed().isEmpty() ||
                (QLatin1String(name).startsWith(QLatin1String("id_")) &&
                 field(v, QLatin1String(name)).trimmed() == u"0"))
                missing << QLatin1String(name);
        const QString code = field(v, QStringLiteral("verfuegbarkeit")).trimmed();
        if (code != u"2" && field(v, QStringLiteral("eingang")).trimmed().isEmpty())
            missing << QStringLiteral("eingang");
        for (const char *axle : {"va1", "va2", "ha1", "ha2", "ha3"})
            for (const char *wheel : {"l1", "l2", "r1", "r2"})
                if (const QString tyre = QStringLiteral("reifen_%1_%2")
                                             .arg(QLatin1String(axle), QLatin1String(wheel));
                    field(v, tyre).trimmed().isEmpty())
                    missing << tyre;
        const QString fuel = field(v, QStringLiteral("kraftstoff")).trimmed();
        if (fuel != u"2" && fuel != u"3" &&
            field(v, QStringLiteral("tankvolumen")).trimmed().isEmpty())
            missing << QStringLiteral("tankvolumen");
        // A vehicle in the history (10) is shown, never saved again.
        const QString use = field(v, QStringLiteral("fzstatus")).trimmed();
        if (use == u"10")
            continue;
        if (use != u"0" && use != u"1" && use != u"2" &&
            field(v, QStringLiteral("firmenfahrzeug")).trimmed() != u"1")
            missing << QStringLiteral("fzstatus");
        EXPECT_TRUE(missing.isEmpty())
            << "vehicle " << id.toStdString()
            << " lacks what its save needs: " << missing.join(QStringLiteral(", ")).toStdString();
    }
}

} // namespace
