/*
 * Scripts the server replies an offer window needs and offers helpers to open such a window and
 * choose a vehicle in it. SetUp registers the replies on top of the base fixture, so they are in
 * place before a test calls newOffer. Vehicle, contract and customer replies depend on the
 * requested id, while tariffs, prices and tenant options are fixed rows. Both window helpers wait
 * for the components page to load before they return.
 */
#pragma once

#include "planning_fixture.h"
#include "platform/webview/webview.h"
#include "rental/planning/mietangebot.h"
#include "rental/replyrows.h"

#include <QPushButton>

#include <QPointer>

// A rental offer against a server that knows two vehicles (77 with two
// contracts, 78 with none), their tariff prices and four customers whose
// number is their credit rating.
class OfferTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        // The sb_kasko and sb_haftpflicht values equal those in defaultPrices, so a test that must
        // tell the two sources apart has to pass different figures to one of them.
        tenantOptions({{"versicherung", "0"}, {"sb_kasko", "1000"}, {"sb_haftpflicht", "500"}});
        service.on("fahrzeuge", "doGetFahrzeug", [](const ClientRequest &r) {
            const QString id = r.param(QStringLiteral("id_fahrzeug"));
            if (id == u"77")
                return ztreply::rows({vehicle("77", "F-1077", "MAN", "TGX", "B-ZT 77", "85000")});
            if (id == u"78")
                return ztreply::rows(
                    {vehicle("78", "F-1078", "Schmitz", "S.KO", "B-ZT 78", "42000")});
            return ztreply::emptyData();
        });
        // Any vehicle other than 77 gets an empty reply. The second contract has an empty
        // mietende, so the list also covers a contract without an end date.
        service.on("mietvertrag", "doGetContractList", [](const ClientRequest &r) {
            if (r.param(QStringLiteral("id_fahrzeug")) != u"77")
                return ztreply::emptyData();
            return ztreply::rows({
                {{"mietbeginn", "2026-03-01"},
                 {"mietende", "2026-03-09"},
                 {"firma", "Bau AG"},
                 {"mandant", "Nord GmbH"},
                 {"vertragsnr", "4711"},
                 {"ID", "11"}},
                {{"mietbeginn", "2026-04-01"},
                 {"mietende", ""},
                 {"firma", "Kies KG"},
                 {"mandant", "Süd GmbH"},
                 {"vertragsnr", "4712"},
                 {"ID", "12"}},
            });
        });
        prices(defaultPrices());
        service.on("KundenController", "getKunde", [](const ClientRequest &r) {
            const QString id = r.param(QStringLiteral("id_kunde"));
            // toInt gives 0 for empty or non-numeric text, so such ids count as unknown. Customer
            // 10042 is accepted in addition to 1 to 4.
            const bool known = (id.toInt() >= 1 && id.toInt() <= 4) || id == u"10042";
            if (!known)
                return ztreply::emptyData();
            return ztreply::rows({{{"kdnr", id},
                                   {"freiekdnr", "K-" + id},
                                   {"firma", "Spedition Nord " + id},
                                   {"strasse", "Hafenstr."},
                                   {"hausnummer", id == u"1" ? "" : "12"},
                                   {"plz", "20457"},
                                   {"ort", "Hamburg"},
                                   {"land", "D"},
                                   {"tel", "040 1"},
                                   {"fax", "040 2"},
                                   {"email", "nord@example.test"},
                                   {"bonitaet", id == u"10042" ? "1" : id}}});
        });
        service.on("MiettarifeController", "doList",
                   ztreply::rows({{{"label", "Standard"}, {"id_tarif", "3"}},
                                  {{"label", "Langzeit"}, {"id_tarif", "4"}}}));
    }

    // Only the six arguments differ between vehicles; fields such as km, typ and idnr are the same
    // for all, so a test cannot use them to tell 77 from 78.
    static ztreply::Row vehicle(const char *id, const char *nr, const char *make, const char *model,
                                const char *plate, const char *netto) {
        return {{"id", id},
                {"fznr", nr},
                {"fznr2", "2"},
                {"hersteller", make},
                {"modell", model},
                {"typ", "18.440"},
                {"kennzeichen", plate},
                {"kategorie", "Sattelzug"},
                {"fzaufbau", "Plane"},
                {"idnr", "WMA123"},
                {"netto", netto},
                {"km", "120000"}};
    }
    // Prices use a decimal comma, as in 0,25. Only the month row sets its km_incl to 1, yet it
    // still carries a kilometre allowance and an extra price like the others.
    static ztreply::Row defaultPrices() {
        return {{"tag_preis", "90"},
                {"tag_km_incl", "0"},
                {"tag_km_enthalten", "200"},
                {"tag_km_extra", "0,25"},
                {"woche_preis", "500"},
                {"woche_km_incl", "0"},
                {"woche_km_enthalten", "1500"},
                {"woche_km_extra", "0,20"},
                {"monat_preis", "1800"},
                {"monat_km_incl", "1"},
                {"monat_km_enthalten", "6000"},
                {"monat_km_extra", "0,15"},
                {"sb_kasko", "1000"},
                {"sb_haftpflicht", "500"}};
    }
    void prices(const ztreply::Row &row) {
        service.on("MietpreiseController", "doGetPreise", ztreply::rows({row}));
    }
    void tenantOptions(const ztreply::Row &row) {
        service.on("mandant", "doGetOptions", ztreply::rows({row}));
    }

    // A fresh window with a new offer, as the menu opens it.
    Mietangebot *newOffer(const Variant &fahrzeug = {}) {
        // The QPointer turns null if the window is destroyed before the return, so the caller
        // would get null instead of a dangling pointer.
        QPointer<Mietangebot> w = Mietangebot::create();
        w->createMietangebot(fahrzeug);
        w->bausteinePage()->waitForLoad();
        return w;
    }
    void pickVehicle(Mietangebot *w, const QString &id) {
        vehicleAnswer = id;
        w->findChild<QPushButton *>(QStringLiteral("select_truck"))->click();
        w->bausteinePage()->waitForLoad();
    }
    static QAction *action(Mietangebot *w, const char *key) {
        return w->button(QString::fromLatin1(key));
    }
};
