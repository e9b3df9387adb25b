/*
 * Tests what the order window does with invoices, printing and the server's own pages. The invoice
 * list comes from a scripted service and is fetched on load and again when an invoice of that
 * order is saved. That second fetch may lead to a question and, on yes, to a PATCH that sets only
 * the payment status. The remaining tests check the ids, parameters and titles handed to other
 * windows, and that a window opened by its plain name is reused.
 */
#include "order_fixture.h"
#include "print/pdfprinter.h"
#include "support/recorded.h"

#include <QHeaderView>

namespace {

// One row as the service delivers it, with every value as text. Only the columns the tests look at
// vary; rechnungsnr is the id used to open an invoice, rechnungnr_frei the number shown.
ztreply::Row invoice(const char *id, const char *number, const char *plz, const char *netto) {
    return {{"rechnungsnr", id},
            {"rechnungnr_frei", number},
            {"datum", "2026-02-10"},
            {"kunde", "Süd Nutzfahrzeuge AG"},
            {"plz", plz},
            {"ort", "München"},
            {"netto", netto},
            {"currency", "EUR"}};
}

class InvoiceTest : public OrderTest {
protected:
    // Scripts the answer to list requests. Called again while a window is open, it changes what
    // the next refresh gets, which is how an invoice appears after the load.
    void invoices(std::vector<ztreply::Row> rows) {
        service.on("RechnungController", "getList", ztreply::rows(std::move(rows)));
    }
    // What the invoice editor does after saving an invoice of order id.
    static void invoiceSavedFor(const QString &id) {
        // Windows are found by object name and called by method name, without their type. Renaming
        // the window, getDataValue or updateRechnungen, or changing their signatures, breaks this
        // at run time and not when compiling.
        for (QWidget *w : QApplication::allWidgets()) {
            if (w->objectName() != u"VertriebBestellung")
                continue;
            QString value;
            if (QMetaObject::invokeMethod(w, "getDataValue", Q_RETURN_ARG(QString, value),
                                          Q_ARG(QString, QStringLiteral("id"))) &&
                value == id)
                QMetaObject::invokeMethod(w, "updateRechnungen", Q_ARG(bool, true));
        }
    }
};

TEST_F(InvoiceTest, TheListShowsTheOrdersInvoicesByPostcode) {
    // The rows arrive with postcode 80331 before 10115, so the order checked below can only come
    // from the window's sorting.
    invoices({invoice("41", "RE-41", "80331", "1200.5"), invoice("40", "RE-40", "10115", "99")});
    VertriebBestellung *w = openOrder();
    EXPECT_EQ(service.last().module(), "RechnungController");
    EXPECT_EQ(service.last().param("object"), "qfleet_order");
    EXPECT_EQ(service.last().param("objectId"), "3001");
    auto *list = control<QTreeWidget>(w, "invoiceList");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->headerItem()->text(5), "Netto");
    EXPECT_EQ(list->topLevelItem(0)->text(0), "RE-40") << "sorted by the PLZ text";
    // The service sends "1200.5"; the list shows two decimals and a comma.
    EXPECT_EQ(list->topLevelItem(1)->text(5), "1200,50");
    EXPECT_TRUE(list->topLevelItem(1)->textAlignment(5) & Qt::AlignRight);
    EXPECT_TRUE(answers.asked().empty()) << "a load asks nothing";

    auto &shown = record("showrechnung", "rechshow");
    emit list->itemDoubleClicked(list->topLevelItem(1), 0);
    // The invoice is opened by its id 41, not by the number RE-41 in the first column.
    EXPECT_EQ(shown, std::vector<QString>{"41"});
}

// The question comes only when the order is not settled and the refreshed list holds an invoice;
// each of the other cases fails one of these conditions.
TEST_F(InvoiceTest, AnInvoiceSavedForTheOrderOffersTheInvoicedStatus) {
    struct Case {
        const char *name;
        const char *paymentStatus;
        bool withInvoice;
        bool asks;
    } const cases[] = {
        {"not settled with an invoice", "notsettled", true, true},
        {"already invoiced", "invoiced", true, false},
        {"payed", "payed", true, false},
        {"no invoice", "notsettled", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        rest.server().clearRequests();
        // The list is empty during the load, so the invoice turns up only with the refresh.
        invoices({});
        VertriebBestellung *w = openOrder(orderWith({{"paymentStatus", c.paymentStatus}}));
        if (c.withInvoice)
            invoices({invoice("41", "RE-41", "80331", "1200.5")});
        // An answer is queued only where a question is expected, and the count below proves that
        // the other cases stay silent.
        if (c.asks)
            answers.push(ZTBox::vbYes);
        reply("PATCH", "qfleet/orders/3001", "{}");
        invoiceSavedFor("3001");
        EXPECT_EQ(answers.asked().size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(
                answers.asked()[0].text,
                "Soll der Rechnungsstatus der Fahrzeug-Bestellung auf 'Berechnet' gesetzt werden?");
            EXPECT_EQ(answers.asked()[0].title, "Rechnungsstatus setzen?");
            ASSERT_EQ(patches().size(), 1u);
            // The status goes out alone, without the other fields of a normal save.
            EXPECT_EQ(QString::fromUtf8(recorded::at(patches(), 0).body),
                      R"({"paymentStatus":"invoiced"})");
            EXPECT_EQ(control<QComboBox>(w, "paymentStatus")->currentText(), "Berechnet");
            // Both the combo and the record behind it must change, since other code reads the
            // status through getDataValue.
            EXPECT_EQ(w->getDataValue("paymentStatus"), "invoiced");
        } else {
            EXPECT_TRUE(patches().empty());
        }
        w->closeWindow();
        settle();
    }
}

// Two order windows are open at once. A save for 3001 must reach only its own window, and a no
// must leave the status as it was.
TEST_F(InvoiceTest, NoOnTheQuestionOrAnotherOrderChangesNothing) {
    VertriebBestellung *mine = openOrder();
    VertriebBestellung *other = openOrder(orderWith({{"id", 3002}}), 3002);
    ASSERT_NE(mine, other);
    invoices({invoice("41", "RE-41", "80331", "1200.5")});
    answers.push(ZTBox::vbNo);
    // Counted after both windows have loaded, so a rise by one means that a single list was
    // fetched again.
    const size_t before = service.count();
    invoiceSavedFor("3001");
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(service.count(), before + 1) << "only the list of order 3001";
    EXPECT_EQ(control<QTreeWidget>(mine, "invoiceList")->topLevelItemCount(), 1);
    EXPECT_EQ(control<QTreeWidget>(other, "invoiceList")->topLevelItemCount(), 0)
        << "the window of order 3002 is not refreshed";
    EXPECT_TRUE(patches().empty());
    EXPECT_EQ(mine->getDataValue("paymentStatus"), "notsettled");
}

TEST_F(InvoiceTest, InvoicePrintAndTheServersPages) {
    VertriebBestellung *w = openOrder(orderWith({{"status", "confirmed"}}));
    auto &made = record("new:showrechnung", "makeQfleetSalesInvoice");
    tool(w, "invoice")->trigger();
    EXPECT_EQ(made, std::vector<QString>{"3001"});

    // The print request is answered with an error, yet the window must exist and already carry the
    // file name built from the order number.
    rest.script("GET", "/api/qfleet/orders/3001/print/confirmation",
                {500, "{}", "application/json", {}});
    tool(w, "print")->trigger();
    const auto printed = requestsTo("qfleet/orders/3001/print/confirmation");
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(recorded::at(printed, 0).queryValue("__printBriefpapier"), "1")
        << "letterhead shown and ticked";
    const auto windows = haupt->findChildren<PDFPrinter *>();
    ASSERT_FALSE(windows.isEmpty());
    EXPECT_EQ(windows.last()->storedFileName(), "Auftragsbestätigung_B-2026-0031.pdf");
    // The PDF window lives outside the MDI area: it goes with the test.
    for (PDFPrinter *p : windows)
        delete p;

    // The modules are recorded in the order they are triggered, which the indexes below rely on.
    tool(w, "notes")->trigger();
    tool(w, "documents")->trigger();
    tool(w, "remind")->trigger();
    ASSERT_EQ(webModules.size(), 3u);
    EXPECT_EQ(recorded::at(webModules, 0).module, "NoticesController");
    EXPECT_EQ(recorded::at(webModules, 0).params, "object=qfleet_order&object_id=3001");
    EXPECT_EQ(recorded::at(webModules, 0).title, "Notizen zu Bestellung B-2026-0031");
    EXPECT_TRUE(recorded::at(webModules, 0).sharedWindow);
    EXPECT_EQ(recorded::at(webModules, 1).module, "DocumentsController");
    EXPECT_FALSE(recorded::at(webModules, 1).sharedWindow);
    EXPECT_EQ(recorded::at(webModules, 2).module, "MerklisteController");
    EXPECT_EQ(recorded::at(webModules, 2).action, "doEdit");
    // The parameter names differ between modules: the notes take object_id, the reminder takes
    // id_object.
    EXPECT_EQ(recorded::at(webModules, 2).params, "object=qfleet_order&id_object=3001");
    EXPECT_EQ(recorded::at(webModules, 2).title, "Merkzettel Bestellung B-2026-0031");
}

// With the plain window name the second open reuses the first window and reloads it; the openOrder
// calls without a name, as in the test with two orders, give separate windows.
TEST_F(InvoiceTest, TheSharedWindowServesTheInvoiceEditorsOriginButton) {
    VertriebBestellung *a = openOrder(kOrder, 3001, "VertriebBestellung");
    VertriebBestellung *b = openOrder(orderWith({{"id", 3002}}), 3002, "VertriebBestellung");
    EXPECT_EQ(a, b) << "one shared window, reloaded";
    EXPECT_EQ(b->getDataValue("id"), "3002");
}

} // namespace
