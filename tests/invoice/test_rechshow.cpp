/*
 * Loads invoices into the editor from prepared service replies and checks what it then shows and
 * allows. A test registers a reply for RechnungController, has rechshow request an id, and reads
 * boxes, tabs, list and command states. One editor can be loaded repeatedly, so many cases check
 * that nothing from the previous invoice remains. Errors from requests are gathered in
 * shown.errors and message boxes in answers, so a failure can be checked as reported once.
 */
#include "invoice_fixture.h"

#include <QAction>
#include <QLabel>

namespace {

using ztreply::Row;

class Rechshow : public InvoiceTest {};

TEST_F(Rechshow, ProfChoosesTheActionAndSendsTheId) {
    struct Case {
        Variant prof;
        const char *action;
    };
    // An absent value and 0 ask for the normal invoice; 1 and the text "2" ask for the pro forma
    // one.
    const Case cases[] = {{Variant(), "getRechnung"},
                          {Variant(0), "getRechnung"},
                          {Variant(1), "getProFormaRechnung"},
                          {Variant(QStringLiteral("2")), "getProFormaRechnung"}};
    for (const Case &c : cases) {
        // Both actions get a reply, so a wrong choice shows up in the action comparison and not as
        // a failed load.
        for (const char *action : {"getRechnung", "getProFormaRechnung"})
            service.on(QStringLiteral("RechnungController"), QLatin1String(action),
                       ztreply::rows({invoiceRow()}));
        editor()->rechshow(Variant(qint64(4711)), c.prof);
        const auto requests = service.requests();
        // Requests of earlier cases stay recorded, so the search runs from the newest back to one
        // that carries an invoice id.
        const auto sent = std::find_if(requests.rbegin(), requests.rend(), [](const auto &r) {
            return r.has(QStringLiteral("id_rechnung"));
        });
        ASSERT_NE(sent, requests.rend());
        EXPECT_EQ(sent->action(), QLatin1String(c.action)) << c.action;
        EXPECT_EQ(sent->param(QStringLiteral("id_rechnung")), u"4711");
    }
}

TEST_F(Rechshow, FillsTheHeaderTheTotalsAndThePositions) {
    // The reply has one row per position, and the header fields come along in each of them.
    showrechnung *w = load({invoiceRow({{"rabattabs", "12.5"}, {"endbetrag", "1190"}},
                                       {{"anzahl", "2"}, {"ep", "50"}, {"gp", "100"}}),
                            invoiceRow({}, {{"anzahl", "1 1/2"},
                                            {"stueckelung", "Tag"},
                                            {"beschreibung", "Reinigung"},
                                            {"ep", "20.125"},
                                            {"gp", "30.19"}})});
    EXPECT_EQ(text(w, "Text1(0)"), u"4711");
    EXPECT_EQ(text(w, "rechnungnr_frei"), u"20240017");
    EXPECT_EQ(text(w, "Text1(2)"), u"Spedition Nord GmbH");
    EXPECT_EQ(text(w, "Text1(9)"), u"Hafenweg 3");
    EXPECT_EQ(text(w, "debitor(0)"), u"Herr Ost");
    EXPECT_EQ(text(w, "object_id"), u"815");
    EXPECT_EQ(text(w, "Text1(5)"), u"Vielen Dank");
    EXPECT_EQ(text(w, "Text4"), u"19");
    EXPECT_EQ(text(w, "date_zahlfrist"), u"2024-03-19");
    EXPECT_EQ(control<QComboBox>(w, "id_zahlart")->currentIndex(), 1);
    EXPECT_EQ(text(w, "rechnungsart__label"), u"Sonstige Rechnung");
    EXPECT_TRUE(control<QCheckBox>(w, "Check1")->isChecked());

    auto *list = control<QTreeWidget>(w, "ListView1");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(0), u"1 1/2");
    // Service values use a decimal point and are shown with a comma; the third decimal of a unit
    // price is kept.
    EXPECT_EQ(list->topLevelItem(1)->text(3), u"20,125");
    EXPECT_EQ(list->topLevelItem(1)->text(4), u"30,19");
    // The load recomputes: the loaded total gives way to the positions'.
    EXPECT_EQ(text(w, "Text1(6)"), u"130,19");
    EXPECT_EQ(text(w, "Text1(21)"), u"154,93");
    EXPECT_EQ(w->windowTitle(), u"Rechnungsassistent");
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(Rechshow, CaptionAndKindButtonFollowTheKind) {
    struct Case {
        const char *kind;
        const char *ab;
        const char *caption;
        bool kindButton;
    };
    // For kind 0 the button depends on the start date in "ab": with a date it is hidden, without
    // one it is offered. The date "0000-00-00" counts as none, as the second row for kind 5 shows.
    const Case cases[] = {
        {"20", "", "Rechnungsassistent Pro-Forma-Rechnung", false},
        {"0", "2024-03-01", "Rechnungsassistent Mietrechnungen", false},
        {"0", "", "Rechnungsassistent Mietrechnungen", true},
        {"2", "", "Rechnungsassistent Mietrechnungen", true},
        {"3", "", "Rechnungsassistent Mautrechnung", true},
        {"15", "", "Rechnungsassistent Kaufrechnung", false},
        {"5", "", "Rechnungsassistent", true},
        {"5", "0000-00-00", "Rechnungsassistent", true},
        {"16", "", "Rechnungsassistent", false},
        {"1", "", "Rechnungsassistent Mietrechnungen", false},
    };
    for (const Case &c : cases) {
        showrechnung *w = load({invoiceRow({{"rechnungsart", c.kind}, {"ab", c.ab}})});
        EXPECT_EQ(w->windowTitle(), QLatin1String(c.caption)) << c.kind;
        // isVisibleTo asks whether the button would show if the window did, so the result does not
        // depend on the window being on screen.
        EXPECT_EQ(control<QPushButton>(w, "btn_rechnungsart")->isVisibleTo(w), c.kindButton)
            << c.kind << " " << c.ab;
        EXPECT_EQ(keyEnabled(w, "printmaut"), QLatin1String(c.kind) == u"3") << c.kind;
    }
}

TEST_F(Rechshow, FourthTabFollowsTheMarginData) {
    struct Case {
        const char *gedruckt;
        int tabs;
    };
    // The value "1" means three tabs. An empty value and margin data, even with the last part
    // absent, give the fourth.
    const Case cases[] = {{"1", 3}, {"", 4}, {"|*|19|*|10000", 4}, {"|*|19", 4}};
    for (const Case &c : cases) {
        showrechnung *w = editor();
        // A title left from another use of the tab: the load has to replace it, or remove the tab
        // for "1".
        w->setFourthTab(QStringLiteral("Mietzeitraum"));
        load({invoiceRow({{"gedruckt", c.gedruckt}})});
        auto *tabs = control<QTabBar>(w, "TabStrip1");
        ASSERT_EQ(tabs->count(), c.tabs) << c.gedruckt;
        EXPECT_EQ(tabs->currentIndex(), 0);
        if (c.tabs == 4) {
            EXPECT_EQ(tabs->tabText(3), u"Differenzbesteuerung");
            tabs->setCurrentIndex(3);
            // Frame 5 belongs to the margin data; the pro forma invoice in the next test gets
            // frame 4 at the same tab position.
            EXPECT_EQ(w->currentFrame(), 5) << c.gedruckt;
        }
    }
}

TEST_F(Rechshow, ProFormaShowsTheVehicleSearchEvenWithMarginData) {
    showrechnung *w = load({invoiceRow({{"rechnungsart", "20"}, {"gedruckt", "|*|19|*|10000"}})});
    control<QTabBar>(w, "TabStrip1")->setCurrentIndex(3);
    EXPECT_EQ(w->currentFrame(), 4);
}

TEST_F(Rechshow, CancelledInvoiceKeepsOnlyNotesAndDocuments) {
    for (const char *kind : {"5", "1"}) {
        showrechnung *w = load({invoiceRow({{"is_deleted", "1"}, {"rechnungsart", kind}})});
        EXPECT_TRUE(control<QLabel>(w, "stornoLabel")->isVisibleTo(w));
        for (QAction *a : w->findChildren<QAction *>()) {
            // Actions without a name or without a toolbar button are not commands of this toolbar
            // and are passed over.
            if (a->objectName().isEmpty() || !w->toolbarButton(a->objectName()))
                continue;
            const bool kept = a->objectName() == u"notices" || a->objectName() == u"documents";
            EXPECT_EQ(a->isEnabled(), kept) << qPrintable(a->objectName());
        }
        // The kind button comes back after the cancelled look for other kinds.
        EXPECT_EQ(control<QPushButton>(w, "btn_rechnungsart")->isVisibleTo(w),
                  QLatin1String(kind) == u"5");
    }
    // Loading an invoice that is not cancelled must undo the cancelled look and give the commands
    // back.
    showrechnung *w = load({invoiceRow()});
    EXPECT_FALSE(control<QLabel>(w, "stornoLabel")->isVisibleTo(w));
    EXPECT_TRUE(keyEnabled(w, "storno"));
}

TEST_F(Rechshow, EInvoiceNeedsTheCustomerAndTheTenant) {
    struct Case {
        const char *customer;
        const char *tenant;
        bool enabled;
    };
    const Case cases[] = {{"1", "1", true},
                          {"1", "0", false},
                          {"0", "1", false},
                          {"0", "", false},
                          {"true", "1", true}};
    for (const Case &c : cases) {
        // Set before the load, because the command state is checked right after it.
        settingsStore().set(QStringLiteral("Mandant:invoice_mail"), Variant(c.tenant));
        showrechnung *w = load({invoiceRow({{"invoice_mail", c.customer}})});
        EXPECT_EQ(keyEnabled(w, "eInvoice"), c.enabled) << c.customer << " " << c.tenant;
    }
}

TEST_F(Rechshow, MissingCustomerNumberBecomesABlank) {
    EXPECT_EQ(text(load({invoiceRow({{"kundennr", ""}})}), "Text1(12)"), u" ");
}

TEST_F(Rechshow, BrokenHeaderFieldsLoadEmptyOrZero) {
    Row row = invoiceRow({{"is_printed", "x"}, {"id_currency", "7"}, {"id_rechnungstyp", "9"}});
    // These fields are missing altogether, unlike the unreadable values set above.
    std::erase_if(row, [](const auto &f) {
        return f.first == u"kunde" || f.first == u"id_zahlart" || f.first == u"date_zahlfrist";
    });
    showrechnung *w = editor();
    // Old contents are put in first, so that a field the load clears can be told from one it
    // leaves alone.
    w->setBoxText(QStringLiteral("Text1(2)"), QStringLiteral("Alte Firma"));
    control<QComboBox>(w, "id_zahlart")->setCurrentIndex(4);
    w->setBoxText(QStringLiteral("date_zahlfrist"), QStringLiteral("2020-01-01"));
    load({row});
    EXPECT_EQ(text(w, "Text1(2)"), u"");
    EXPECT_FALSE(control<QCheckBox>(w, "is_printed")->isChecked());
    // No currency entry matches 7, so nothing is selected rather than a wrong currency.
    EXPECT_EQ(control<QComboBox>(w, "id_currency")->currentIndex(), -1);
    // Payment method and due date are passed over when missing.
    EXPECT_EQ(control<QComboBox>(w, "id_zahlart")->currentIndex(), 4);
    EXPECT_EQ(text(w, "date_zahlfrist"), u"2020-01-01");
}

// An invoice that cannot be shown is reported once (by the request when it
// failed, else by the editor), and nothing of the invoice shown before stays
// to be saved or printed as this one: an empty editor without commands.
TEST_F(Rechshow, FailedLoadIsReportedAndLeavesNoHalfInvoice) {
    struct Case {
        const char *what;
        std::string reply;
        bool serverGone;
        size_t errors;
        size_t messages;
    };
    // Errors and messages add up to one in each case. A reply without data is no failed request,
    // so the editor itself has to speak up.
    const Case cases[] = {
        {"no data", ztreply::emptyData(), false, 0, 1},
        {"error reply", ztreply::error(3, QStringLiteral("kaputt")), false, 1, 0},
        {"no server", {}, true, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what); // the server goes last
        // Each case starts from a fully loaded, printed invoice; on an empty editor the checks for
        // leftovers below would pass without proving anything.
        showrechnung *w = load({invoiceRow({{"is_printed", "1"}})});
        ASSERT_EQ(text(w, "Text1(2)"), u"Spedition Nord GmbH");
        // Cleared after the good load, so the counts cover the failing one alone.
        shown.errors.clear();
        answers.clear();
        service.on(QStringLiteral("RechnungController"), QStringLiteral("getRechnung"), c.reply);
        if (c.serverGone)
            server.stop();
        w->rechshow(Variant(qint64(4712)));
        EXPECT_EQ(shown.errors.size(), c.errors);
        ASSERT_EQ(answers.asked().size(), c.messages);
        if (c.messages)
            EXPECT_EQ(answers.asked()[0].text,
                      u"Die Rechnung konnte nicht geladen werden.\r\n4712");
        // The id goes too; if 4711 stayed, the emptied fields could be taken for that invoice.
        EXPECT_EQ(text(w, "Text1(0)"), u"");
        EXPECT_EQ(control<QTreeWidget>(w, "ListView1")->topLevelItemCount(), 0);
        for (const char *box : {"Text1(2)", "Text1(13)", "rechnungnr_frei", "Text1(4)"})
            EXPECT_EQ(text(w, box), u"") << box;
        EXPECT_FALSE(control<QCheckBox>(w, "is_printed")->isChecked());
        for (const char *key : {"Speichern", "Drucken", "eInvoice", "notices", "documents",
                                "storno", "gutschrift", "printmaut", "erweitert"})
            EXPECT_FALSE(keyEnabled(w, key)) << key;
    }
}

TEST_F(Rechshow, RegistryNamesReachTheSharedAndFreshEditors) {
    service.on(QStringLiteral("RechnungController"), QStringLiteral("getRechnung"),
               ztreply::rows({invoiceRow()}));
    ASSERT_TRUE(windows::call(QStringLiteral("showrechnung"), QStringLiteral("rechshow"),
                              Variant(QStringLiteral("4711"))));
    // A QPointer turns null if the window is destroyed, so the comparison at the end cannot match
    // a stale address.
    QPointer<showrechnung> shared = ZTWindow::sharedIfOpen<showrechnung>();
    ASSERT_TRUE(shared);
    EXPECT_EQ(text(shared, "Text1(0)"), u"4711");
    ASSERT_TRUE(windows::call(QStringLiteral("new:showrechnung"), QStringLiteral("rechshow"),
                              Variant(QStringLiteral("4711"))));
    const auto all = haupt->findChildren<showrechnung *>();
    // The plain name loads into the shared editor, and the "new:" prefix adds a second one beside
    // it.
    EXPECT_EQ(all.size(), 2);
    // An id that is no positive number is refused before any request.
    const size_t before = service.count();
    EXPECT_FALSE(windows::call(QStringLiteral("showrechnung"), QStringLiteral("rechshow"),
                               Variant(QStringLiteral("-5"))));
    EXPECT_EQ(service.count(), before);
    // Opening by name reuses the shared editor; the extra one does not take its place.
    EXPECT_TRUE(windows::open(QStringLiteral("showrechnung")));
    EXPECT_EQ(ZTWindow::sharedIfOpen<showrechnung>(), shared.data());
}

} // namespace
