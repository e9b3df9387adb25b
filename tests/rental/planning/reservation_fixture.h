/*
 * Scripts a server whose answers depend on the id asked for, so a test picks its situation just by
 * picking a number. SetUp registers the replies and redirects program starts and file openings
 * into lists, and TearDown takes these redirections out again. The helpers then open a reservation
 * window, read its widgets and list the requests it sent. State set by a test, such as
 * correctedExpiry, is read when a request arrives, so it can still be changed after SetUp.
 */
#pragma once

#include "net/filedownload.h"
#include "planning_fixture.h"
#include "platform/widgets/dateedit.h"
#include "rental/planning/reservierung.h"
#include "support/recorded.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

// Reservations against a server that knows vehicles 77 and 78, supplier 5,
// customer 10042 and these reservations: 17 own and not yet begun, 18 own
// and begun, 19 of a tenant the user represents, 20 of one he does not, 21
// closed, 22 open-ended for supplier 5, 23 without any lessee.
class ReservationTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        service.on("fahrzeuge", "doGetFahrzeug", [](const ClientRequest &r) {
            const QString id = r.param(QStringLiteral("id_fahrzeug"));
            // Other numbers get an empty answer, which is how a test reaches the unknown vehicle.
            // The two known ones differ in make and mileage, so a switch from 77 to 78 shows in
            // the boxes.
            if (id != u"77" && id != u"78")
                return ztreply::emptyData();
            return ztreply::rows({{{"id", id},
                                   {"fznr", "F-10" + id},
                                   {"hersteller", id == u"77" ? "MAN" : "DAF"},
                                   {"modell", "TGX"},
                                   {"typ", "18.440"},
                                   {"kennzeichen", "B-ZT " + id},
                                   {"kategorie", "Sattelzug"},
                                   {"km", id == u"77" ? "120000" : "80000"}}});
        });
        service.on("ReservierungController", "doGetReservierung", [](const ClientRequest &r) {
            const auto row = reservation(r.param(QStringLiteral("id")));
            return row ? ztreply::rows({*row}) : ztreply::emptyData();
        });
        // The right to act for a tenant hangs on the name alone: "Vertreten GmbH" gives "1", so 19
        // is allowed, while "Fremd GmbH" gives "0", so 20 is not.
        service.on("MitarbeiterController", "checkVertretungsberechtigung",
                   [](const ClientRequest &r) {
                       return ztreply::rows(
                           {{{"status", r.param("mandant") == u"Vertreten GmbH" ? "1" : "0"}}});
                   });
        scriptChanges();
        service.on("LieferantController", "getLieferant", [](const ClientRequest &r) {
            if (r.param(QStringLiteral("id_lieferant")) != u"5")
                return ztreply::emptyData();
            return ztreply::rows({{{"firma", "Reifen Nord"},
                                   {"strasse", "Ring 2"},
                                   {"plz", "24103"},
                                   {"ort", "Kiel"},
                                   {"tel", "0431 9"},
                                   {"email", "info@reifen.example"}}});
        });
        // Answers alike for every customer number asked for. Street and house number come in
        // separate columns here, unlike the reservation rows, where "Hafenstr. 12" is one value.
        service.on("KundenController", "getKunde",
                   ztreply::rows({{{"kdnr", "10042"},
                                   {"firma", "Spedition Nord"},
                                   {"strasse", "Hafenstr."},
                                   {"hausnummer", "12"},
                                   {"plz", "NL-1234 AB"},
                                   {"ort", "Hamburg"},
                                   {"tel", "040 1"},
                                   {"email", "nord@example.test"}}}));
        // No program runs: the hook notes the command line, joined with blanks, and returns false.
        FileDownload::setProgramStarterForTests(
            [this](const QString &program, const QStringList &args) {
                programs << program + u' ' + args.join(u' ');
                return false;
            });
        // The content is read during the call, so a test does not depend on the file still being
        // there later.
        FileDownload::setFileOpenerForTests([this](const QString &path) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                mailFiles << QString::fromUtf8(f.readAll());
            return true;
        });
    }
    void TearDown() override {
        // The hooks hold a pointer to this fixture and are set through static functions, so they
        // would outlive it. They are emptied before the base class is torn down.
        FileDownload::setProgramStarterForTests({});
        FileDownload::setFileOpenerForTests({});
        PlanningTest::TearDown();
    }

    // The change actions answer as a willing server does.
    void scriptChanges() {
        // A save without an id is a new reservation and gets the next number, 30 and then 31; a
        // save with an id gets the same one back. The expiry date is the same in both cases.
        service.on("ReservierungController", "doSaveReservierung", [this](const ClientRequest &r) {
            const QString id = r.param(QStringLiteral("id"));
            return ztreply::rows({{{"id", id.isEmpty() ? QString::number(nextId++) : id},
                                   {"ablauf", "2026-12-31"}}});
        });
        service.on(
            "ReservierungController", "doLongerReservierung", [this](const ClientRequest &r) {
                // Normally echoes the requested date. With correctedExpiry set the server answers
                // with another date than the one asked for, so a test can tell which of the two
                // the window shows.
                return ztreply::rows({{{"ablauf", correctedExpiry.value_or(r.param("ablauf"))}}});
            });
        service.on("ReservierungController", "doStopReservierung", ztreply::emptyData());
        service.on("ReservierungController", "doStornoReservierung", ztreply::emptyData());
    }

    // Builds the row for one reservation, or nothing for an unknown number, which the caller turns
    // into an empty answer.
    static std::optional<ztreply::Row> reservation(const QString &id) {
        // Only what tells the reservations apart; the other columns are shared further down. A
        // start in 2099 keeps a reservation in the future and 2020 puts number 18 in the past,
        // whatever day the tests run.
        struct Kind {
            const char *id, *mandant, *von, *status, *noend, *kunde, *lieferant;
        } kinds[] = {
            {"17", "Muster Vermietung GmbH", "2099-05-10", "0", "0", "10042", "0"},
            {"18", "Muster Vermietung GmbH", "2020-05-10", "0", "0", "10042", "0"},
            {"19", "Vertreten GmbH", "2099-05-10", "0", "0", "10042", "0"},
            {"20", "Fremd GmbH", "2099-05-10", "0", "0", "10042", "0"},
            {"21", "Muster Vermietung GmbH", "2099-05-10", "2", "0", "10042", "0"},
            {"22", "Muster Vermietung GmbH", "2099-05-10", "0", "1", "0", "5"},
            {"23", "Muster Vermietung GmbH", "2099-05-10", "0", "0", "0", "0"},
        };
        for (const Kind &k : kinds) {
            if (id != QLatin1String(k.id))
                continue;
            // Vehicle 77 and the end date are the same for all. The name follows the supplier: 22
            // has supplier 5 and reads "Reifen Nord", the others "Spedition Nord", even 23, where
            // both ids are "0".
            return ztreply::Row{
                {"id", k.id},
                {"datum", "2026-11-02"},
                {"id_mid", "8"},
                {"mid_label", "Max Muster"},
                {"id_standort", "6"},
                {"standort_label", "Bremen"},
                {"mandant", k.mandant},
                {"ablauf", "2099-06-30"},
                {"fzintern", "77"},
                {"fznr", "F-1077"},
                {"hersteller", "MAN"},
                {"modell", "TGX"},
                {"typ", "18.440"},
                {"kennzeichen", "B-ZT 77"},
                {"kategorie", "Sattelzug"},
                {"kmstand", "120000"},
                {"von", k.von},
                {"uhrzeit_ab", "08:00"},
                {"bis", "2099-05-20"},
                {"uhrzeit_bis", "17:30"},
                {"noend", k.noend},
                {"grund", "2"},
                {"id_kunde", k.kunde},
                {"id_lieferant", k.lieferant},
                {"firma", k.lieferant == QLatin1String("5") ? "Reifen Nord" : "Spedition Nord"},
                {"strasse", "Hafenstr. 12"},
                {"plz", "20457"},
                {"ort", "Hamburg"},
                {"telefon", "040 1"},
                {"email", "nord@example.test"},
                {"anmerkung", "Mit Kühlaggregat"},
                {"status", k.status}};
        }
        return std::nullopt;
    }

    // Uses EXPECT because ASSERT cannot return from a function with a result. The QPointer makes
    // the result null, not dangling, if the window is deleted while it loads.
    Reservierung *opened(const char *nr) {
        QPointer<Reservierung> w = Reservierung::create();
        EXPECT_TRUE(w->show_res(QString::fromLatin1(nr))) << nr;
        return w;
    }
    static QAction *action(Reservierung *w, const char *key) {
        return w->button(QString::fromLatin1(key));
    }
    static QString time(Reservierung *w, const char *name) {
        return w->findChild<DateTimePicker *>(QString::fromLatin1(name))->text();
    }
    static DateEdit *date(Reservierung *w, const char *name) {
        return w->findChild<DateEdit *>(QString::fromLatin1(name));
    }
    static QComboBox *grund(Reservierung *w) { return w->findChild<QComboBox *>("grund"); }
    static QCheckBox *noend(Reservierung *w) { return w->findChild<QCheckBox *>("noend"); }
    // The actions in the toolbar's order, "1" on and "0" off.
    static QString toolbar(Reservierung *w) {
        // Nine characters, one for each key below: "100010000" means that only Speichern and exit
        // are on. Changing the order of the keys changes the meaning of every expected string.
        QString out;
        for (const char *key : {"Speichern", "print", "stop", "stornieren", "exit", "longer",
                                "notices", "documents", "merkliste"})
            out += action(w, key)->isEnabled() ? u'1' : u'0';
        return out;
    }
    static bool truckShown(Reservierung *w) {
        // isHidden() asks about this button alone; isVisible() would also be false while a parent
        // is not shown.
        return !w->findChild<QPushButton *>("select_truck")->isHidden();
    }
    // A new reservation every check passes, for vehicle 77.
    Reservierung *readyToSave() {
        QPointer<Reservierung> w = Reservierung::create();
        w->res_neu(77);
        grund(w)->setCurrentIndex(0);
        return w;
    }
    // Module/action of every request after the first n.
    QStringList sequence(size_t from) const {
        // The caller notes service.count() before acting and passes it in; from = 4 leaves out the
        // first four requests. If nothing was sent since, the list is empty.
        QStringList out;
        const auto all = service.requests();
        for (size_t i = from; i < all.size(); ++i)
            out << recorded::at(all, i).action();
        return out;
    }

    // Starts above 17 to 23, so a newly saved reservation never shares a number with a scripted
    // one.
    int nextId = 30;
    std::optional<QString> correctedExpiry;
    QStringList programs;
    QStringList mailFiles;
};
