/*
 * Starts each test with a fresh session, a visible main window and the registered invoice windows,
 * then lets the test script server replies, drive the one shared editor and read back its boxes
 * and the requests it caused. The usual way in is load(), which stores the rows as a reply,
 * fetches the editor and has it show the invoice. Session, window registry and shared editor
 * outlive a single test object, so SetUp fills them and TearDown clears them again. A reply has to
 * be scripted before the call that asks for it.
 */
#pragma once

#include "core/session.h"
#include "core/today.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "invoice/positionrow.h"
#include "invoice/registration.h"
#include "invoice/showrechnung.h"
#include "net/ztconsumer.h"
#include "shell/haupt.h"
#include "support/clientservice.h"
#include "support/shownwindows.h"
#include "support/standin_server.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

#include <memory>

// A logged-in German session against the stand-in client service, with the
// real main window (picker mailbox, MDI area) and the invoice windows
// registered. Message boxes are answered from `answers`, error windows
// recorded in `shown`.
class InvoiceTest : public ::testing::Test {
protected:
    // The order matters: the server is started before its address goes into the session, and the
    // settings store is created before the VAT rate is written to it.
    void SetUp() override {
        server.start();
        Session &s = session();
        s = Session();
        s.serverHost = server.hostPort();
        s.userId = QStringLiteral("1");
        s.passwordHash = QStringLiteral("0123abcd");
        // This term counts when no customer supplies one: from 2024-01-15 it gives a due date of
        // 2024-01-29.
        s.paymentDays = 14;
        s.settingsStore = std::make_shared<BigArray>();
        settingsStore().set(QStringLiteral("VAT"), QStringLiteral("19"));
        ZTConsumer::setTimeouts(http::Timeouts{});
        haupt = std::make_unique<Haupt>();
        haupt->resize(1400, 1000);
        haupt->show();
        invoice::registerWindows();
        service.on(QStringLiteral("RechnungController"), QStringLiteral("getRechnungsarten"),
                   ztreply::rows({{{"id_rechnungsart", "0"}, {"label", "Mietrechnung"}},
                                  {{"id_rechnungsart", "1"}, {"label", "Abschlussrechnung"}},
                                  {{"id_rechnungsart", "3"}, {"label", "Mautrechnung"}},
                                  {{"id_rechnungsart", "5"}, {"label", "Sonstige Rechnung"}},
                                  {{"id_rechnungsart", "15"}, {"label", "Kaufrechnung"}},
                                  {{"id_rechnungsart", "16"}, {"label", "Zusatzrechnung"}},
                                  {{"id_rechnungsart", "20"}, {"label", "Pro-Forma"}}}));
    }
    void TearDown() override {
        // The main window goes first and takes its child windows with it, so the search below
        // finds just the editors that have no parent.
        haupt.reset();
        // Windows never shown are no children of the main window.
        QList<QPointer<showrechnung>> left;
        // The editors are collected before any is deleted. Should deleting one destroy another,
        // its QPointer turns null and the delete below does nothing.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<showrechnung *>(w))
                left << r;
        for (const QPointer<showrechnung> &r : left)
            delete r.data();
        // Objects given to deleteLater() wait for an event loop. Sending the events here destroys
        // them while server, service and session still exist.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        windows::clearRegistry();
        session() = Session();
    }

    // The shared editor, loaded.
    showrechnung *editor() {
        // Repeated calls within a test hand back the same editor, so whatever an earlier step left
        // in it is still there.
        auto *w = ZTWindow::shared<showrechnung>();
        w->ensureLoaded();
        return w;
    }

    // The type is part of the search, so a button or list needs its class named. A missing control
    // fails the test but null is still returned, because the fatal ASSERT forms cannot be used in
    // a function with a return value.
    template <class W = QLineEdit> W *control(showrechnung *w, const QString &name) {
        auto *c = w->findChild<W *>(name);
        EXPECT_NE(c, nullptr) << qPrintable(name);
        return c;
    }
    QString text(showrechnung *w, const QString &name) { return w->boxText(name); }
    bool keyEnabled(showrechnung *w, const char *key) {
        return w->toolbarButton(QLatin1String(key))->isEnabled();
    }

    // One reply row of an invoice: the header of a rent invoice with the
    // given changes, and one position.
    static ztreply::Row invoiceRow(const ztreply::Row &changes = {},
                                   const ztreply::Row &position = {}) {
        ztreply::Row row = {
            {"rechnungsnr", "4711"},
            {"rechnungnr_frei", "20240017"},
            {"datum", "2024-03-05"},
            {"leistungsdatum", "2024-03-31"},
            {"rechnungsart", "5"},
            {"gedruckt", "1"},
            {"kunde", "Spedition Nord GmbH"},
            {"kundennr", "10023"},
            {"freiekdnr", "NORD"},
            {"strasse", "Hafenweg 3"},
            {"plz", "20457"},
            {"ort", "Hamburg"},
            {"kopfzeile", "Miete März"},
            {"ab", ""},
            {"bis", ""},
            {"bearbeiter", "Dora Demo"},
            {"land", "Deutschland"},
            {"zahlungsbedingungen", "14 Tage netto"},
            {"lieferart", "Abholung"},
            {"rabattpro", "0"},
            {"rabattabs", "0"},
            {"endbetrag", "0"},
            {"letztertag", "1"},
            {"finanz", "0"},
            {"finanzprozent", ""},
            {"finanztag", ""},
            {"finanzbetrag", ""},
            {"besteller", "Herr Ost"},
            {"bestellnr", "B-77"},
            {"vermerk", ""},
            {"object", "mietvertrag"},
            {"object_id", "815"},
            {"invoice_mail", "0"},
            {"is_printed", "0"},
            {"is_mailed", "0"},
            {"id_currency", "0"},
            {"id_zahlart", "1"},
            {"date_zahlfrist", "2024-03-19"},
            {"mwstsatz", "19"},
            {"anmerkung", "Vielen Dank"},
            {"id_rechnungstyp", "0"},
            {"is_deleted", "0"},
            {"anzahl", "1"},
            {"stueckelung", "Monat"},
            {"beschreibung", "Miete"},
            {"ep", "100"},
            {"gp", "100"},
        };
        // Changes go in before the position, so a name given in both ends up with the position's
        // value.
        for (const auto &[name, value] : changes)
            set(row, name, value);
        for (const auto &[name, value] : position)
            set(row, name, value);
        return row;
    }
    // Replaces the first field of that name in place, or appends a new one. Setting "mwstsatz" to
    // "7" keeps the row's length, while a name the row lacks makes it one field longer.
    static void set(ztreply::Row &row, const QString &name, const QString &value) {
        for (auto &[n, v] : row)
            if (n == name) {
                v = value;
                return;
            }
        row.emplace_back(name, value);
    }
    // Scripts "getRechnung" with these rows and loads invoice 4711.
    showrechnung *load(const std::vector<ztreply::Row> &rows) {
        // The number asked for is 4711 whatever "rechnungsnr" the rows carry.
        service.on(QStringLiteral("RechnungController"), QStringLiteral("getRechnung"),
                   ztreply::rows(rows));
        showrechnung *w = editor();
        w->rechshow(Variant(QStringLiteral("4711")));
        return w;
    }

    // The requests of that action, in order.
    std::vector<ClientRequest> sent(const char *action) const {
        // Returns copies taken at this moment, so a test that wants to see later requests has to
        // call again. Requests caused by load() count too.
        std::vector<ClientRequest> out;
        for (const ClientRequest &r : service.requests())
            if (r.action() == QLatin1String(action))
                out.push_back(r);
        return out;
    }
    // The names a request sent after module and action, without the identity.
    static QStringList parameters(const ClientRequest &r) {
        QStringList names = r.names();
        for (const char *identity :
             {"module", "action", "__ZT_VERSION", "mitarbeiterid", "md5pass", "_ZTlanguage_"})
            names.removeAll(QLatin1String(identity));
        return names;
    }
    // A positions row: its text and every sub-item it has.
    QStringList cells(showrechnung *w, int row) {
        QStringList out;
        const QTreeWidgetItem *item = control<QTreeWidget>(w, "ListView1")->topLevelItem(row);
        // Column 0 is the item's own text and the sub-items start at 1, hence the "<=": four
        // sub-items give five cells. The row must exist, so tests check the row count first.
        for (int c = 0; c <= subItemCount(item); ++c)
            out << item->text(c);
        return out;
    }

    // The service is built on the server and therefore has to be declared after it; members are
    // destroyed in reverse order, so the service also goes first.
    StandInServer server;
    ClientService service{server};
    ShownWindows shown;
    ZTBoxAnswers answers;
    TodayForTests today{QDate(2026, 12, 19)};
    std::unique_ptr<Haupt> haupt;
};
