// The shipped demo data and the rules that work out its answers: a
// contract made in the run is handed over and returned through its pages,
// its invoice shows in every list and prints with its own fields.

#include "core/session.h"
#include "demoserver.h"
#include "net/transaction.h"
#include "net/ztconsumer.h"
#include "platform/http/httpclient.h"
#include "support/shownwindows.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDate>
#include <QPdfDocument>
#include <QUrl>

#include <thread>

namespace {

using Params = std::vector<std::pair<QString, QString>>;

class DemoStory : public ::testing::Test {
protected:
    void SetUp() override {
        demo.install(http);
        port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        session() = Session();
        session().serverHost = QStringLiteral("127.0.0.1:%1").arg(port);
        session().userId = QStringLiteral("1"); // Dora Demo
    }
    void TearDown() override {
        http.stop();
        thread.join();
        session() = Session();
    }

    std::shared_ptr<Recordset> ask(const char *module, const char *action, const Params &params) {
        ZTConsumer c;
        c.initializeAction(session().serverHost, QString::fromLatin1(module),
                           QString::fromLatin1(action));
        for (const auto &[name, value] : params)
            c.addParameter(name, value);
        c.process();
        EXPECT_FALSE(c.hasError) << action;
        return c.dataset ? c.dataset : std::make_shared<Recordset>();
    }
    QString first(const char *module, const char *action, const Params &params,
                  const char *fieldName) {
        const auto rs = ask(module, action, params);
        rs->MoveFirst();
        return rs->eof() ? QStringLiteral("<none>") : rs->text(QString::fromLatin1(fieldName));
    }
    static QStringList column(const std::shared_ptr<Recordset> &rs, const char *name) {
        QStringList out;
        for (rs->MoveFirst(); !rs->eof(); rs->MoveNext())
            out << rs->text(QString::fromLatin1(name));
        return out;
    }
    // A web module's page or a document, as the client's browser fetches it.
    QByteArray fetch(int webmodule, const QString &module, const QString &action,
                     const Params &params) {
        QUrl url(QStringLiteral("http://%1/zantor/zantserv/clientservice.php")
                     .arg(session().serverHost));
        QString query =
            QStringLiteral("webmodule=%1&module=%2&action=%3").arg(webmodule).arg(module, action);
        for (const auto &[name, value] : params)
            query += u'&' + name + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value));
        http::Request req;
        req.method = "GET";
        req.url = url.toString() + u'?' + query;
        const http::Response reply = http::perform(req);
        EXPECT_TRUE(reply.ok()) << action.toStdString();
        return reply.body;
    }
    QString page(const QString &module, const QString &action, const Params &params) {
        return QString::fromUtf8(fetch(1, module, action, params));
    }
    QString pdfText(const QString &module, const QString &action, const Params &params) {
        QByteArray bytes = fetch(0, module, action, params);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument pdf;
        pdf.load(&buffer);
        if (pdf.status() != QPdfDocument::Status::Ready || pdf.pageCount() < 1)
            return QStringLiteral("<no pdf>");
        return pdf.getAllText(0).text().simplified();
    }
    // A contract for customer 10001 and vehicle 1 (MAN TGX, 184200 km, 900 l).
    QString newContract(const QString &from, const QString &to,
                        const QString &vehicle = QStringLiteral("1")) {
        return first("Mietvertrag", "saveClientMietvertrag",
                     {{"vertragsnr", ""},
                      {"vertragsdatum", from},
                      {"mandant", "Demo Nutzfahrzeuge GmbH"},
                      {"id_standort", "1"},
                      {"kundennr", "10001"},
                      {"firma", "Nordbau Transporte GmbH"},
                      {"strasse", "Am Kai 12"},
                      {"plz", "20457"},
                      {"ort", "Hamburg"},
                      {"internefznr", vehicle},
                      {"fznr", "1001"},
                      {"hersteller", "MAN"},
                      {"modell", "TGX"},
                      {"kennzeichen", "HH-ZT 101"},
                      {"mietbeginn", from},
                      {"mietende", to},
                      {"zeitraum", "0"},
                      {"id_tarif", "1"},
                      {"mietpreis", "185.00"},
                      {"intern", "0"}},
                     "vertragsnr");
    }

    DemoServer demo{QStringLiteral(ZANTOR_FIXTURES "/demo")};
    httplib::Server http;
    std::thread thread;
    int port = 0;
    ShownWindows shown;
};

TEST_F(DemoStory, ANewContractIsHandedOverAndReturnedAsItsPagesSay) {
    const QString number = newContract(QStringLiteral("2026-12-10"), QStringLiteral("2026-12-20"));
    ASSERT_EQ(number, QStringLiteral("1001"));
    // New: waiting for its hand-over, with the clerk and the names behind its ids.
    const auto listed = ask("Mietvertrag", "doGetContractList",
                            {{"vertragsnummer", number}, {"status", "0"}, {"intern", "0"}});
    ASSERT_EQ(listed->RecordCount(), 1);
    EXPECT_EQ(listed->text(QStringLiteral("vehicle")), QStringLiteral("1001 MAN TGX"));
    EXPECT_EQ(listed->text(QStringLiteral("zeitraumLabel")), QStringLiteral("Tag"));
    EXPECT_EQ(first("Mietvertrag", "doGetContract", {{"vertragsnummer", number}}, "sachbearbeiter"),
              QStringLiteral("Dora Demo"));
    EXPECT_EQ(first("Mietvertrag", "doGetContract", {{"vertragsnummer", number}}, "standort_label"),
              QStringLiteral("Hamburg"));

    // The form proposes the contract's first day, the vehicle's reading and
    // the customer's contact.
    const QString form = page("checkout", "doShowCheckoutForm", {{"vertragsnummer", number}});
    for (const char *shows : {"value=\"2026-12-10\"", "value=\"184200\"", "Björn Jörgensen",
                              "Nordbau Transporte GmbH", "10.12.2026 – 20.12.2026"})
        EXPECT_TRUE(form.contains(QString::fromUtf8(shows))) << shows;

    // Bookings that contradict the contract answer the form with the reason
    // and change nothing.
    struct Refused {
        const char *module, *action, *date, *km, *reason;
    };
    const Refused refused[] = {
        {"checkin", "doSaveCheckin", "2026-12-12", "184300", "nicht in Vermietung"},
        {"checkout", "doSaveCheckout", "2026-12-09", "184200", "vor dem Mietbeginn am 10.12.2026"},
        {"checkout", "doSaveCheckout", "2026-12-21", "184200", "nach dem Mietende"},
        {"checkout", "doSaveCheckout", "2026-12-10", "48250", "unter dem letzten Stand"},
        {"checkout", "doSaveCheckout", "kein Datum", "184200", "gültiges Datum"},
        {"checkout", "doSaveCheckout", "2026-12-10", "viel", "ganze Zahl"},
    };
    for (const Refused &r : refused) {
        SCOPED_TRACE(r.reason);
        const QString answer = page(
            QString::fromLatin1(r.module), QString::fromLatin1(r.action),
            {{"vertragsnummer", number}, {"datum", r.date}, {"km_stand", r.km}, {"tank", "voll"}});
        EXPECT_TRUE(answer.contains(QString::fromUtf8(r.reason))) << answer.toStdString();
        EXPECT_FALSE(answer.contains(QStringLiteral("wurde gebucht")));
        EXPECT_EQ(first("Mietvertrag", "doGetContract", {{"vertragsnummer", number}}, "status"),
                  QStringLiteral("0"));
    }

    EXPECT_TRUE(page("checkout", "doSaveCheckout",
                     {{"vertragsnummer", number},
                      {"datum", "2026-12-10"},
                      {"km_stand", "184.250"},
                      {"tank", "voll"},
                      {"fahrer", "Björn Jörgensen"}})
                    .contains(QStringLiteral("Die Übergabe wurde gebucht")));
    // The contract runs; the vehicle's reading follows, in every list of it.
    EXPECT_EQ(first("Mietvertrag", "doGetContract", {{"vertragsnummer", number}}, "status"),
              QStringLiteral("1"));
    EXPECT_EQ(first("Mietvertrag", "doGetContract", {{"vertragsnummer", number}}, "kmueber"),
              QStringLiteral("184250"));
    EXPECT_EQ(first("fahrzeuge", "doGetFahrzeug", {{"id_fahrzeug", "1"}}, "km"),
              QStringLiteral("184250"));
    EXPECT_EQ(first("fahrzeuge", "getFahrzeugListe", {{"id_fahrzeug", "1"}}, "km"),
              QStringLiteral("184250"));
    EXPECT_TRUE(page("checkout", "doSaveCheckout",
                     {{"vertragsnummer", number},
                      {"datum", "2026-12-10"},
                      {"km_stand", "184250"},
                      {"tank", "voll"}})
                    .contains(QStringLiteral("bereits übergeben")));

    const QString back = page("checkin", "doShowCheckinForm", {{"vertragsnummer", number}});
    EXPECT_TRUE(back.contains(QStringLiteral("value=\"184250\""))) << back.toStdString();
    EXPECT_TRUE(back.contains(QStringLiteral("10.12.2026, 184.250 km, Tank voll")));
    EXPECT_TRUE(page("checkin", "doSaveCheckin",
                     {{"vertragsnummer", number},
                      {"datum", "2026-12-15"},
                      {"km_stand", "184000"},
                      {"tank", "voll"}})
                    .contains(QStringLiteral("unter dem bei Übergabe")));
    EXPECT_TRUE(page("checkin", "doSaveCheckin",
                     {{"vertragsnummer", number},
                      {"datum", "2026-12-15"},
                      {"km_stand", "185125"},
                      {"tank", "3/4"}})
                    .contains(QStringLiteral("Die Rücknahme wurde gebucht")));
    const auto returned = ask("Mietvertrag", "doGetContract", {{"vertragsnummer", number}});
    EXPECT_EQ(returned->text(QStringLiteral("status")), QStringLiteral("2"));
    EXPECT_EQ(returned->text(QStringLiteral("rueckdatum")), QStringLiteral("2026-12-15"));
    EXPECT_EQ(returned->text(QStringLiteral("kmrueck")), QStringLiteral("185125"));
    // The contract keeps the levels in percent, as its "Tankinhalt %" boxes show them.
    EXPECT_EQ(returned->text(QStringLiteral("tankinhalt")) + u' ' +
                  returned->text(QStringLiteral("ruecktank")),
              QStringLiteral("100 75"));

    // The quarter of the 900-litre tank it came back without is charged.
    const auto positions = ask("Mietvertrag", "doGetInvoicePositions", {{"id_vertrag", number}});
    EXPECT_EQ(column(positions, "label"), QStringList({"Nachtanken Diesel"}));
    EXPECT_EQ(column(positions, "number_articles"), QStringList({"225"}));
    EXPECT_EQ(column(positions, "hint"),
              QStringList({"Tank bei Übergabe voll, bei Rücknahme 3/4"}));
    EXPECT_EQ(
        ask("Mietvertrag", "doGetFactorableBausteine", {{"id_vertrag", number}})->RecordCount(), 0);
    // A fixture contract the run did not take back keeps its canned positions.
    EXPECT_EQ(
        column(ask("Mietvertrag", "doGetInvoicePositions", {{"id_vertrag", "4740"}}), "label"),
        QStringList({"Nachtanken Diesel", "AdBlue"}));

    // The papers print what the bookings recorded.
    const QString protocol = pdfText("Checkin", "popupPrintProtokoll", {{"id", number}});
    for (const char *text :
         {"Rücknahmeprotokoll zum Mietvertrag Nr. 1001", "Nordbau Transporte GmbH", "MAN TGX",
          "HH-ZT 101", "15.12.2026", "185.125 km", "3/4"})
        EXPECT_TRUE(protocol.contains(QString::fromUtf8(text))) << text << "\n"
                                                                << protocol.toStdString();
    const QString contract = pdfText("Mietvertrag", "popupPrintMietvertrag", {{"id", number}});
    for (const char *text : {"Mietvertrag Nr. 1001", "10.12.2026 – 20.12.2026", "184.250 km",
                             "Björn Jörgensen", "Demo Nutzfahrzeuge GmbH"})
        EXPECT_TRUE(contract.contains(QString::fromUtf8(text))) << text << "\n"
                                                                << contract.toStdString();
    const auto print = ask("Mietvertrag", "doGetPrintData", {{"vertragsnummer", number}});
    ASSERT_EQ(print->RecordCount(), 1);
    for (const auto &[name, value] : {std::pair{"kunde_name", "Nordbau Transporte GmbH"},
                                      {"uebergabe_datum", "10.12.2026"},
                                      {"ruecknahme_datum", "15.12.2026"},
                                      {"kennzeichen", "HH-ZT 101"},
                                      {"idnr", "WMA06XZZ0PM012345"}})
        EXPECT_EQ(print->text(QLatin1String(name)), QString::fromUtf8(value)) << name;
    // The rental-invoice check asks for its final invoice.
    const auto check = ask("RechnungslaufController", "doGetToDoList", {});
    ASSERT_TRUE(column(check, "vertragsnr").contains(number));
    EXPECT_TRUE(column(check, "Message")
                    .contains(QStringLiteral("Fahrzeug zurückgegeben, Schlussrechnung fehlt")));
    const auto rows = ask("Checkout", "doGetList", {{"vertragsnummer", number}});
    EXPECT_EQ(column(rows, "zustand").mid(0, 3), QStringList({"10.12.2026", "184.250 km", "voll"}));
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(DemoStory, ASavedInvoiceShowsInEveryListAndPrintsItself) {
    const QString number = newContract(QStringLiteral("2026-11-02"), QStringLiteral("2026-11-08"));
    EXPECT_EQ(ask("Mietvertrag", "doGetInvoiceList", {{"id_mietvertrag", number}})->RecordCount(),
              0);
    // A fixture contract keeps its three canned invoices.
    EXPECT_EQ(ask("Mietvertrag", "doGetInvoiceList", {{"id_mietvertrag", "4711"}})->RecordCount(),
              3);
    const Params invoice = {{"rechnungnr_frei", ""},
                            {"bezugsnummer", number},
                            {"rechnungsart", "1"},
                            {"mietbeginn", "2026-11-02"},
                            {"mietende", "2026-11-08"},
                            {"firma", "Nordbau Transporte GmbH"},
                            {"datum", "2026-11-09"},
                            {"mwst", "19"},
                            {"strasse", "Am Kai 12"},
                            {"plz", "20457"},
                            {"ort", "Hamburg"},
                            {"id_kunde", "10001"},
                            {"rabattbetrag", "0"},
                            {"endbetrag", "1.601,25"},
                            {"object", "mietvertrag"},
                            {"object_id", number},
                            {"posAnzahl[]", "7"},
                            {"posStueckelung[]", "Tag"},
                            {"posBeschreibung[]", "Miete vom 2026-11-02 bis 2026-11-08"},
                            {"posEinzelpreis[]", "185,00"},
                            {"posGesamtpreis[]", "1.295,00"},
                            {"posAnzahl[]", "20"},
                            {"posStueckelung[]", "Liter"},
                            {"posBeschreibung[]", "Nachtanken Diesel"},
                            {"posEinzelpreis[]", "1,85"},
                            {"posGesamtpreis[]", "37"}};
    const auto saved = ask("RechnungController", "doSaveRechnung", invoice);
    const QString id = saved->text(QStringLiteral("rechnungsnummer"));
    EXPECT_EQ(saved->text(QStringLiteral("rechnungnr_frei")), QStringLiteral("2026") + id);

    // Net 1332,00, VAT 253,08, gross 1585,08, wherever it is listed.
    const auto mine = ask("Mietvertrag", "doGetInvoiceList", {{"id_mietvertrag", number}});
    ASSERT_EQ(mine->RecordCount(), 1);
    EXPECT_EQ(mine->text(QStringLiteral("endbetrag")), QStringLiteral("1585.08"));
    EXPECT_EQ(mine->text(QStringLiteral("art")), QStringLiteral("Abschlussrechnung"));
    EXPECT_EQ(mine->text(QStringLiteral("ab")) + u' ' + mine->text(QStringLiteral("bis")),
              QStringLiteral("2026-11-02 2026-11-08"));
    const auto listed = ask("RechnungController", "getList", {{"bezugsnr", number}});
    ASSERT_EQ(listed->RecordCount(), 1);
    EXPECT_EQ(listed->text(QStringLiteral("netto")), QStringLiteral("1332.00"));
    EXPECT_EQ(listed->text(QStringLiteral("kennzeichen")), QStringLiteral("HH-ZT 101"));
    EXPECT_EQ(
        column(ask("RechnungController", "getRechnung", {{"id_rechnung", id}}), "beschreibung"),
        QStringList({"Miete vom 2026-11-02 bis 2026-11-08", "Nachtanken Diesel"}));
    EXPECT_TRUE(column(ask("BuchhaltungController", "doRechnungslauf", {{"year", "2026"}}),
                       "rechnungsnummer")
                    .contains(id));
    // Printed locally, its rows are its positions with its sums.
    const auto local = ask("RechnungController", "getRechnungDruckDaten", {{"id_rechnung", id}});
    EXPECT_EQ(column(local, "Bezeichnung"),
              QStringList({"Miete vom 2026-11-02 bis 2026-11-08", "Nachtanken Diesel"}));
    EXPECT_EQ(column(local, "Summe_Brutto"), QStringList({"1.585,08 €", "1.585,08 €"}));
    EXPECT_EQ(column(local, "Kunde_Name").value(0), QStringLiteral("Nordbau Transporte GmbH"));
    EXPECT_EQ(first("RechnungController", "getRechnungDruckDaten", {{"id_rechnung", "17"}},
                    "Rechnungsnummer"),
              QStringLiteral("RE-2026-0017"));
    const QString printed = pdfText("RechnungController", "printRechnung", {{"id_rechnungen", id}});
    for (const char *text : {"Nordbau Transporte GmbH", "Am Kai 12",
                             "Miete vom 2026-11-02 bis "
                             "2026-11-08",
                             "Nachtanken Diesel", "1.332,00 €", "253,08 €", "1.585,08 €"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(text))) << text << "\n"
                                                               << printed.toStdString();

    EXPECT_TRUE(column(ask("RechnungslaufController", "doGetToDoList", {}), "Message")
                    .contains(QStringLiteral("Fahrzeug noch nicht übergeben")));
    // A booking batch of its month books it on the customer's account.
    const QString batch = first("BuchhaltungController", "doProcessBuchungen",
                                {{"year", "2026"}, {"month", "11"}}, "id_abschluss");
    const auto bookings =
        ask("BuchhaltungController", "doGetBuchungsVorlauf", {{"id_abschluss", batch}});
    EXPECT_EQ(column(bookings, "Betrag"), QStringList({"1585.08"}));
    EXPECT_EQ(column(bookings, "Sollkonto"), QStringList({"10001"}));

    // An invoice of a purchase contract joins that contract's list.
    Params sale = invoice;
    for (auto &[name, value] : sale)
        if (name == u"object" || name == u"object_id" || name == u"rechnungsart")
            value = name == u"object"      ? QStringLiteral("kaufvertrag")
                    : name == u"object_id" ? QStringLiteral("4001")
                                           : QStringLiteral("2");
    const QString saleId = first("RechnungController", "doSaveRechnung", sale, "rechnungsnummer");
    EXPECT_EQ(column(ask("KaufvertragController", "doGetInvoiceList", {{"id_kaufvertrag", "4001"}}),
                     "rechnungsnr"),
              QStringList({"9101", "9102", saleId}));
    EXPECT_EQ(ask("KaufvertragController", "doGetInvoiceList", {{"id_kaufvertrag", "4002"}})
                  ->RecordCount(),
              0);

    // Cancelled, it no longer counts for the contract.
    ask("RechnungController", "doStornoRechnung", {{"id_rechnung", id}});
    EXPECT_EQ(ask("Mietvertrag", "doGetInvoiceList", {{"id_mietvertrag", number}})->RecordCount(),
              0);
    EXPECT_TRUE(shown.errors.empty());
}

// The papers of other records made in the run carry them too: the print
// data of a rental offer and a purchase contract, the server's documents of
// a sales offer, a reservation and an idle period. The fixtures' records
// keep their canned ones.
TEST_F(DemoStory, OtherRecordsOfTheRunPrintThemselves) {
    const QString offer = first("MietangebotController", "doSaveMietangebot",
                                {{"vertragsnr", ""},
                                 {"vertragsdatum", "2026-12-02"},
                                 {"firma", "Neukunde Nord GmbH"},
                                 {"strasse", "Deichweg 4"},
                                 {"plz", "25813"},
                                 {"ort", "Husum"},
                                 {"internefznr", "1"},
                                 {"hersteller", "MAN"},
                                 {"modell", "TGX"},
                                 {"mietbeginn", "2027-01-04"},
                                 {"mietende", "2027-03-31"},
                                 {"zeitraum", "2"},
                                 {"mietpreis", "2.450,00"},
                                 {"kmbegr_ja_nein", "1"},
                                 {"inclkm", "8000"},
                                 {"kaution", "2000"}},
                                "angebotsnr");
    const auto offerPrint =
        ask("MietangebotController", "getDruckdaten", {{"id_mietangebot", offer}});
    for (const auto &[name, value] : {std::pair{"angebotsnr", offer.toUtf8()},
                                      {"kunde_name", "Neukunde Nord GmbH"},
                                      {"kunde_ort", "Husum"},
                                      {"mietbeginn", "04.01.2027"},
                                      {"preis_monat", "2.450,00 €"},
                                      {"preis_tag", ""},
                                      {"km_frei", "8.000 km je Monat"},
                                      {"kaution", "2.000,00 €"},
                                      {"ez", "15.03.2022"}})
        EXPECT_EQ(offerPrint->text(QLatin1String(name)), QString::fromUtf8(value)) << name;
    EXPECT_EQ(
        first("MietangebotController", "getDruckdaten", {{"id_mietangebot", "7"}}, "angebotsnr"),
        QStringLiteral("MA-2026-0007"));

    const QString purchase = first("KaufvertragController", "doSaveKaufvertrag",
                                   {{"vertragsnr", ""},
                                    {"firma", "Neukunde Nord GmbH"},
                                    {"fzinternid", "1"},
                                    {"fznr", "1001"},
                                    {"hersteller", "MAN"},
                                    {"km", "184200"},
                                    {"preisnetto", "80000"},
                                    {"mwst", "1"}},
                                   "vertragsnr");
    const auto purchasePrint =
        ask("KaufvertragController", "getDruckdaten", {{"id_kaufvertrag", purchase}});
    for (const auto &[name, value] :
         {std::pair{"vertragsnr", purchase.toUtf8()},
          {"kaeufer", "Neukunde Nord GmbH"},
          {"km", "184.200 km"},
          {"preis_netto", "80.000,00 €"},
          {"mwst", "15.200,00 €"},
          {"preis_brutto", "95.200,00 €"},
          {"ez", "15.03.2022"},
          {"datum", QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toUtf8()}})
        EXPECT_EQ(purchasePrint->text(QLatin1String(name)), QString::fromUtf8(value)) << name;

    const QString salesOffer = first("VerkaufsangebotController", "doSaveVerkaufsangebot",
                                     {{"angebotsnr", ""},
                                      {"datum", "2026-12-20"},
                                      {"kunde", "Neukunde Nord GmbH"},
                                      {"id_truck[0]", "1"},
                                      {"price[0]", "98500.00"},
                                      {"notice[0]", "mit Standklima"},
                                      {"id_truck[1]", "2"},
                                      {"price[1]", "44000"}},
                                     "angebotsnr");
    const QString reservation = first("ReservierungController", "doSaveReservierung",
                                      {{"id", ""},
                                       {"firma", "Neukunde Nord GmbH"},
                                       {"fzintern", "1"},
                                       {"von", "2027-01-04"},
                                       {"bis", "2027-01-08"}},
                                      "id");
    const QString contract =
        newContract(QStringLiteral("2026-11-02"), QStringLiteral("2026-11-30"));
    const QString idle = first("StandzeitenController", "saveStandzeit",
                               {{"id", ""},
                                {"id_mietvertrag", contract},
                                {"date_from", "2026-11-10"},
                                {"date_to", "2026-11-12"},
                                {"notice", "Werkstatt"}},
                               "id");
    struct Paper {
        const char *module, *action;
        QString id;
        std::vector<const char *> texts;
    };
    const Paper papers[] = {
        {"VerkaufsangebotController",
         "popupPrintAngebot",
         salesOffer,
         {"Angebot", "Neukunde Nord GmbH", "1001 MAN TGX", "mit Standklima", "98.500,00 €",
          "44.000,00 €", "Summe netto 142.500,00 €"}},
        {"ReservierungController",
         "doPrintReservierung",
         reservation,
         {"Reservierung Nr.", "Neukunde Nord GmbH", "1001 MAN TGX", "04.01.2027", "08.01.2027"}},
        {"StandzeitenController",
         "doPrintStandzeit",
         idle,
         {"Standzeit Nr.", "Nordbau Transporte GmbH", "10.11.2026 – 12.11.2026", "Werkstatt",
          "02.11.2026 – 30.11.2026"}},
    };
    for (const Paper &p : papers) {
        SCOPED_TRACE(p.action);
        const QString text =
            pdfText(QString::fromLatin1(p.module), QString::fromLatin1(p.action), {{"id", p.id}});
        for (const char *t : p.texts)
            EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << "\n" << text.toStdString();
    }
    // A fixture offer keeps its canned document.
    EXPECT_FALSE(pdfText("VerkaufsangebotController", "popupPrintAngebot", {{"id", "5001"}})
                     .contains(QStringLiteral("Neukunde")));
}

// The dispatch calendar and a vehicle's bookings show what the run made.
TEST_F(DemoStory, TheDispatchCalendarShowsTheRunsVehiclesAndContracts) {
    const QDate today = QDate::currentDate();
    const QString vehicle = first("fahrzeuge", "doSaveFahrzeug",
                                  {{"id", ""},
                                   {"hersteller", "MAN"},
                                   {"modell", "TGS"},
                                   {"kennzeichen", "HH-NC 76"},
                                   {"confirm_pruefung", "1"}},
                                  "id");
    const QString contract = newContract(isoDate(today), isoDate(today.addDays(2))); // vehicle 1
    const QString calendar = page("DispositionController", "doShowWebcalendar", {});
    EXPECT_TRUE(calendar.contains(
        QStringLiteral("data-id=\"%1\" href=\"#\">HH-NC 76 MAN TGS").arg(vehicle)))
        << calendar.toStdString();
    // Three days, planned.
    EXPECT_TRUE(calendar.contains(
        QStringLiteral("colspan=\"3\" style=\"background:#f7d09c\" title=\"Mietvertrag %1")
            .arg(contract)))
        << calendar.toStdString();
    EXPECT_TRUE(calendar.contains(QStringLiteral("data-method=\"showmietvertrag\" data-id=\"%1\" "
                                                 "href=\"#\">geplant %1</a>")
                                      .arg(contract)))
        << calendar.toStdString();
    page("checkout", "doSaveCheckout",
         {{"vertragsnummer", contract},
          {"datum", isoDate(today)},
          {"km_stand", "184300"},
          {"tank", "voll"}});
    EXPECT_TRUE(page("DispositionController", "doShowWebcalendar", {})
                    .contains(QStringLiteral("vermietet %1").arg(contract)));
    // A vehicle's maintenance tab shows its own history; a new one has none.
    const QString tab = page("fahrzeuge", "getWartungsTab", {{"id", "1"}});
    EXPECT_TRUE(tab.contains(QStringLiteral("<td>161.200</td>"))) << tab.toStdString();
    EXPECT_TRUE(tab.contains(QStringLiteral("value=\"2027-01-15\"")));
    const QString fresh = page("fahrzeuge", "getWartungsTab", {{"id", vehicle}});
    EXPECT_TRUE(fresh.contains(QStringLiteral("Noch keine Wartungen erfasst.")));
    EXPECT_FALSE(fresh.contains(QStringLiteral("161.200")) || fresh.contains(QStringLiteral("${")));
    // The maintenance check names the reading the hand-over left.
    EXPECT_TRUE(page("WartungscheckController", "doCheck", {})
                    .contains(QStringLiteral("<td align=\"right\">184.300</td>")));
    const auto booked = ask("DispositionController", "getDispodaten",
                            {{"id", "1"}, {"year", QString::number(today.year())}});
    EXPECT_TRUE(column(booked, "vertragsnr").contains(contract));
    EXPECT_EQ(ask("DispositionController", "getDispodaten",
                  {{"id", vehicle}, {"year", QString::number(today.year())}})
                  ->RecordCount(),
              0);
    // Other fixture vehicles' charts show their own contracts and
    // reservations, none of vehicle 1's.
    EXPECT_EQ(
        column(ask("DispositionController", "getDispodaten", {{"id", "21"}, {"year", "2026"}}),
               "vertragsnr"),
        QStringList({"4712", "4746"}));
    EXPECT_EQ(column(ask("DispositionController", "getDispodaten", {{"id", "2"}, {"year", "2027"}}),
                     "vertragsnr"),
              QStringList({"18"}));
}

// Every page the menu reaches answers with a page of its own.
TEST_F(DemoStory, ThePagesOfTheMenuExist) {
    const std::pair<const char *, const char *> pages[][1] = {
        {{"DispositionController/doShowWebcalendar", "Dispositions-Kalender"}},
        {{"WartungscheckController/doCheck", "Fällige Wartungen"}},
        {{"WartungscheckController/doFormular", "Anschreiben Wartungserinnerung"}},
        {{"RechnungController/listGeplanteRechnungen", "Geplante Rechnungen"}},
        {{"MautController/doImport", "Einzelfahrten importieren"}},
        {{"StatisticController/doListModule", "Statistik"}},
        {{"news/doDisplayList", "</html>"}},
        {{"ServicesController/showMenu", "Services"}},
        {{"AdminController/doShow", "Globale Administration"}},
        {{"FinanceController/doShowDashboard", "Finanzierungen"}},
    };
    for (const auto &[entry] : pages) {
        const QString where = QString::fromLatin1(entry.first);
        SCOPED_TRACE(where.toStdString());
        const QString html = page(where.section(u'/', 0, 0), where.section(u'/', 1), {});
        EXPECT_FALSE(html.contains(QStringLiteral("keine Seite")));
        EXPECT_TRUE(html.contains(QString::fromUtf8(entry.second))) << html.toStdString();
    }
    EXPECT_TRUE(first("VerkaufsangebotController", "getExternalFinanceDashboardUrl", {}, "login")
                    .endsWith(QStringLiteral("module=FinanceController&action=doShowDashboard")));
    http::Request manual;
    manual.method = "GET";
    manual.url = QStringLiteral("http://%1/zantor/doc/zantor.pdf").arg(session().serverHost);
    QByteArray bytes = http::perform(manual).body;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument pdf;
    pdf.load(&buffer);
    ASSERT_EQ(pdf.status(), QPdfDocument::Status::Ready);
    EXPECT_TRUE(pdf.getAllText(0).text().contains(QStringLiteral("Dokumentation")));
}

// The shipped lists narrow by what a window sends as a server does: numbers
// exactly, names by a part, postcodes and numbers by their beginning, a year
// by the beginning of the rows' dates, "Datum bis" of the hand-over and return
// search by the contracts' first day.
TEST_F(DemoStory, TheShippedListsNarrowByWhatIsSent) {
    struct Case {
        const char *module, *action, *id;
        Params params;
        QStringList found;
    };
    const Params handOver = {{"status", "0"}, {"intern", "0"}};
    const auto with = [](Params p, const Params &more) {
        p.insert(p.end(), more.begin(), more.end());
        return p;
    };
    const Case cases[] = {
        {"mietvertrag",
         "doGetContractList",
         "vertragsnr",
         handOver,
         {"4711", "4716", "4730", "4746"}},
        {"mietvertrag",
         "doGetContractList",
         "vertragsnr",
         with(handOver, {{"search_check_datum", "2026-12-30"}, {"id_check_standort", "1"}}),
         {"4711", "4730", "4746"}},
        {"mietvertrag",
         "doGetContractList",
         "vertragsnr",
         with(handOver, {{"search_check_datum", "2026-12-10"}}),
         {"4711", "4730"}},
        {"mietvertrag",
         "doGetContractList",
         "vertragsnr",
         with(handOver, {{"plz", "5066"}}),
         {"4730"}},
        {"mietvertrag",
         "doGetContractList",
         "vertragsnr",
         {{"status", "1"}, {"intern", "0"}, {"search_check_datum", "2026-12-30"}},
         {"4712", "4743"}},
        {"Mietvertrag",
         "doGetContractList",
         "vertragsnr",
         {{"status", "0"}, {"id_standort", "2"}},
         {"4716"}},
        {"MietanfrageController",
         "doGetList",
         "id",
         {{"zeitraum", "2026"}},
         {"101", "102", "103", "104"}},
        {"MietanfrageController", "doGetList", "id", {{"zeitraum", "2025"}}, {}},
        {"MietanfrageController",
         "doGetList",
         "id",
         {{"firma", "elbe"}, {"zeitraum", "2026"}},
         {"102"}},
        {"MietanfrageController", "doGetList", "id", {{"plz", "20095"}}, {"103"}},
        {"MietanfrageController", "doGetList", "id", {{"id_kunde", "10002"}}, {"103"}},
        {"KaufanfrageController", "doGetList", "id", {{"firma", "logistik"}}, {"502"}},
        {"KaufanfrageController",
         "doGetList",
         "id",
         {{"plz", "210"}, {"zeitraum", "2026"}},
         {"502"}},
        {"KaufvertragController",
         "doGetList",
         "vertragsnr",
         {{"jahr", "2026"}},
         {"4001", "4002", "4003"}},
        {"KaufvertragController", "doGetList", "vertragsnr", {{"kennzeichen", "zt 103"}}, {"4002"}},
        {"KaufvertragController", "doGetList", "vertragsnr", {{"firma", "umzüge"}}, {"4003"}},
        {"VerkaufsangebotController",
         "getVerkaufangebotListe",
         "angebotsnr",
         {{"suche", "elbe"}, {"jahr", "2026"}},
         {"5002"}},
        {"VerkaufsangebotController",
         "getVerkaufangebotListe",
         "angebotsnr",
         {{"jahr", "2025"}},
         {}},
        {"UeberfuehrungController", "doGetList", "id", {{"year", "2027"}}, {"3"}},
        {"UeberfuehrungController", "doGetList", "id", {{"suche", "bremen"}}, {"1", "2"}},
        {"UeberfuehrungController", "doGetList", "id", {{"id_mietvertrag", "4711"}}, {}},
        {"MitarbeiterController", "getList", "mitarbeiter_id", {{"name", "krü"}}, {"2"}},
        {"MitarbeiterController",
         "getList",
         "mitarbeiter_id",
         {{"mandant", "Süd Nutzfahrzeuge AG"}},
         {"4"}},
    };
    for (const Case &c : cases) {
        QStringList trace{QString::fromLatin1(c.action)};
        for (const auto &[name, value] : c.params)
            trace << name + u'=' + value;
        SCOPED_TRACE(trace.join(u' ').toStdString());
        QStringList found = column(ask(c.module, c.action, c.params), c.id);
        found.sort();
        EXPECT_EQ(found, c.found);
    }
    // A request saved today is one of this year's.
    const QString saved = first("MietanfrageController", "doSaveMietanfrage",
                                {{"id", ""}, {"firma", "Neukunde Nord GmbH"}}, "id");
    EXPECT_EQ(column(ask("MietanfrageController", "doGetList",
                         {{"firma", "neukunde"},
                          {"zeitraum", QString::number(QDate::currentDate().year())}}),
                     "id"),
              QStringList{saved});
}

// The rental lists (numbered transactions with their conditions) list the
// run's vehicles and contracts that meet them.
TEST_F(DemoStory, TheRentalListsListTheRunsRecords) {
    const QString today = isoDate(QDate::currentDate());
    const QString vehicle = first("fahrzeuge", "doSaveFahrzeug",
                                  {{"id", ""},
                                   {"hersteller", "MAN"},
                                   {"modell", "TGS"},
                                   {"typ", "26.440 6x4"},
                                   {"kennzeichen", "HH-NC 76"},
                                   {"fzstatus", "1"},
                                   {"id_kategorie", "1"},
                                   {"confirm_pruefung", "1"}},
                                  "id");
    const auto listed = [](const QString &transid, const QString &a1, const QString &a2) {
        transaction(transid, a1, a2, QStringLiteral("1"));
        EXPECT_FALSE(transactionError());
        return transactionData().split(u';', Qt::SkipEmptyParts);
    };
    const QString rentable = QStringLiteral(
        " where (fzstatus > 0 and fzstatus < 3) and kategorie = 'Sattelzugmaschine'");
    const auto mine = [&vehicle](const QStringList &rows) {
        QStringList out;
        for (const QString &row : rows)
            if (row.startsWith(vehicle + u'#'))
                out << row;
        return out;
    };
    EXPECT_EQ(
        mine(listed("540", today, rentable)).join(u'\n').toStdString(),
        (vehicle + "#MAN#TGS#26.440 6x4####HH-NC 76#Sattelzugmaschine#####0##").toStdString());
    EXPECT_TRUE(
        mine(listed("540", today, rentable + " and fahrzeuge.hersteller = 'DAF'")).isEmpty());

    const QString contract = newContract(today, isoDate(QDate::currentDate().addDays(3)), vehicle);
    page("checkout", "doSaveCheckout",
         {{"vertragsnummer", contract}, {"datum", today}, {"km_stand", "0"}, {"tank", "voll"}});
    const QStringList rented = mine(listed("540", today, rentable));
    ASSERT_EQ(rented.size(), 1);
    EXPECT_TRUE(rented.front().endsWith(QStringLiteral("#1#MV-") + contract + u'#'))
        << rented.front().toStdString();
    const auto contracts = [&](const QString &condition) {
        QStringList out;
        for (const QString &row : listed("570", condition, QString()))
            if (row.startsWith(contract + u'#'))
                out << row;
        return out;
    };
    // The free-vehicle search of a period: let while the contract runs, free after it.
    const auto free = [&](int fromDays, int toDays, const QString &text) {
        QStringList out;
        const auto rs = ask("verfuegbareTrucks", "doGetVerfuegbareFahrzeuge",
                            {{"von", isoDate(QDate::currentDate().addDays(fromDays))},
                             {"bis", isoDate(QDate::currentDate().addDays(toDays))},
                             {"suche", text}});
        for (rs->MoveFirst(); !rs->eof(); rs->MoveNext())
            out << rs->text(QStringLiteral("fzid")) + u':' + rs->text(QStringLiteral("dispotyp"));
        return out;
    };
    EXPECT_EQ(free(0, 1, QStringLiteral("hh-nc")), QStringList{vehicle + QStringLiteral(":2")});
    EXPECT_EQ(free(5, 9, QStringLiteral("hh-nc")), QStringList{vehicle + QStringLiteral(":0")});
    EXPECT_TRUE(free(5, 9, QString()).contains(QStringLiteral("1:0")));
    EXPECT_EQ(contracts(" where status in (0,1,2) and kundennr = 10001").size(), 1);
    EXPECT_TRUE(contracts(" where kundennr = 10002").isEmpty());
    EXPECT_EQ(contracts(QString()).value(0).section(u'#', 0, 4),
              contract + QStringLiteral("#1001#MAN#TGX#HH-ZT 101"));
}

// An offer made from a rental request: the request knows it has one, and
// the offer list names the offer.
TEST_F(DemoStory, AnOfferMadeFromARequestIsKnownToBoth) {
    const QString request = first("MietanfrageController", "doSaveMietanfrage",
                                  {{"id", ""}, {"id_kunde", "10001"}, {"firma", "Nordbau"}}, "id");
    ASSERT_FALSE(request.isEmpty());
    EXPECT_EQ(first("MietanfrageController", "hasOffer", {{"id", request}}, "hasOffer"),
              QStringLiteral("<none>"));
    const QString offer =
        first("MietangebotController", "doSaveMietangebot",
              {{"vertragsnr", ""}, {"kundennr", "10001"}, {"firma", "Nordbau"}}, "angebotsnr");
    ask("MietanfrageController", "doSetMietangebot", {{"id", request}, {"id_angebot", offer}});
    EXPECT_EQ(first("MietanfrageController", "hasOffer", {{"id", request}}, "hasOffer"),
              QStringLiteral("1"));
    EXPECT_EQ(first("MietanfrageController", "doGetMietanfrage", {{"id", request}}, "id_angebot"),
              offer);
    EXPECT_TRUE(column(ask("MietangebotController", "getMietangebotListe", {}), "vertragsnr")
                    .contains(offer));
}

} // namespace
