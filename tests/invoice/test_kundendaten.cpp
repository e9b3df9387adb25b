/*
 * Checks what loading a customer does to the invoice window: address boxes, VAT rate, due date and
 * e-mail flag. customer() builds a reply row, fill() scripts it for getKunde and runs
 * ladeKundendaten, and the tests then read the window. Within a test editor() hands back the same
 * window, so what one load leaves behind is the starting point of the next.
 */
#include "invoice_fixture.h"

namespace {

using ztreply::Row;

class Kundendaten : public InvoiceTest {
protected:
    // Billing and main address differ in every shared field, so an expectation shows which one was
    // used. The changes are applied last and override the defaults.
    static Row customer(const Row &changes = {}) {
        Row row = {{"kdnr", "10023"},
                   {"freiekdnr", "NORD"},
                   {"firma", "Spedition Nord GmbH"},
                   {"strasse", "Hafenweg"},
                   {"hausnummer", "3"},
                   {"plz", "20457"},
                   {"ort", "Hamburg"},
                   {"land", "Deutschland"},
                   {"rechnung_abweichend", "0"},
                   {"rechnung_firma", "Nord Buchhaltung"},
                   {"rechnung_strasse", "Postfach 12"},
                   {"rechnung_plz", "20001"},
                   {"rechnung_ort", "Hamburg-Mitte"},
                   {"rechnung_land", "DE"},
                   {"zahlungsziel", "30"},
                   {"id_steuertyp", "0"},
                   {"ustidnr", ""},
                   {"invoice_mail", "1"}};
        for (const auto &[name, value] : changes)
            set(row, name, value);
        return row;
    }
    showrechnung *fill(const Row &row) {
        service.on(QStringLiteral("KundenController"), QStringLiteral("getKunde"),
                   ztreply::rows({row}));
        showrechnung *w = editor();
        const auto request = w->ladeKundendaten(QStringLiteral("10023"));
        EXPECT_TRUE(request->hasData);
        EXPECT_EQ(request->dataset->text(QStringLiteral("kdnr")), u"10023");
        return w;
    }
};

TEST_F(Kundendaten, AddressFromTheBillingOrTheMainAddress) {
    showrechnung *w = fill(customer({{"rechnung_abweichend", "1"}}));
    EXPECT_EQ(service.last().param(QStringLiteral("id_kunde")), u"10023");
    EXPECT_EQ(text(w, "Text1(2)"), u"Nord Buchhaltung");
    EXPECT_EQ(text(w, "Text1(9)"), u"Postfach 12");
    EXPECT_EQ(text(w, "Text1(10)"), u"20001");
    EXPECT_EQ(text(w, "Text1(11)"), u"Hamburg-Mitte");
    EXPECT_EQ(text(w, "Text1(16)"), u"DE");
    EXPECT_EQ(text(w, "Text1(12)"), u"10023");
    EXPECT_EQ(text(w, "Text1(13)"), u"NORD");

    // The same window loads again, so the billing address has to give way to the main one. An
    // empty house number must leave no trailing blank after the street.
    fill(customer());
    EXPECT_EQ(text(w, "Text1(2)"), u"Spedition Nord GmbH");
    EXPECT_EQ(text(w, "Text1(9)"), u"Hafenweg 3");
    fill(customer({{"hausnummer", ""}}));
    EXPECT_EQ(text(w, "Text1(9)"), u"Hafenweg");
}

TEST_F(Kundendaten, VatRateByTaxType) {
    struct Case {
        const char *what;
        const char *before;
        const char *differenzDaten;
        const char *steuertyp;
        const char *ustid;
        const char *after;
    };
    // Type 2, and type 1 with a VAT id, force the rate to 0. Otherwise 7 stays, and 0 or an empty
    // box becomes 19, except when differenzDaten has the contents of the last two cases: there 0
    // is kept.
    const Case cases[] = {
        {"type 2", "19", "1", "2", "", "0"},
        {"type 1 with VAT id", "19", "1", "1", "DE123", "0"},
        {"type 1 without VAT id", "7", "1", "1", "", "7"},
        {"liable keeps a reduced rate", "7", "1", "0", "", "7"},
        {"liable after an exempt one", "0", "1", "0", "", "19"},
        {"liable, empty rate", "", "1", "1", "", "19"},
        {"margin taxation keeps 0", "0", "", "0", "", "0"},
        {"margin data keeps 0", "0", "|*|19|*|10000", "0", "", "0"},
    };
    for (const Case &c : cases) {
        // The result depends on the rate already in the box, so state and rate must be set before
        // fill().
        showrechnung *w = editor();
        w->state.differenzDaten = QLatin1String(c.differenzDaten);
        w->setBoxText(QStringLiteral("Text4"), QLatin1String(c.before));
        fill(customer({{"id_steuertyp", c.steuertyp}, {"ustidnr", c.ustid}}));
        EXPECT_EQ(text(w, "Text4"), QLatin1String(c.after)) << c.what;
    }
}

TEST_F(Kundendaten, DueDateFromThePaymentTerm) {
    struct Case {
        const char *term;
        const char *due;
    };
    // Today is pinned to 19.12.2026; no number takes the session's 14 days.
    const Case cases[] = {
        {"30", "2027-01-18"}, {"0", "2026-12-19"}, {"", "2027-01-02"}, {"bald", "2027-01-02"}};
    // 30 days from 19.12.2026 are 12 to the end of the year plus 18, hence 2027-01-18. A term of 0
    // is a number and means due the same day.
    for (const Case &c : cases) {
        showrechnung *w = fill(customer({{"zahlungsziel", c.term}}));
        EXPECT_EQ(text(w, "date_zahlfrist"), QLatin1String(c.due)) << c.term;
    }
}

TEST_F(Kundendaten, EMailFlagFollowsTheCustomer) {
    showrechnung *w = fill(customer({{"invoice_mail", "1"}}));
    EXPECT_TRUE(w->state.kundeEmailRechnung);
    // Loaded after a 1, the 0 must actively clear the flag.
    fill(customer({{"invoice_mail", "0"}}));
    EXPECT_FALSE(w->state.kundeEmailRechnung);
}

TEST_F(Kundendaten, NoCustomerChangesNothing) {
    // Known values have to be in the boxes first, or the empty reply could not be seen to leave
    // them alone.
    showrechnung *w = fill(customer());
    service.on(QStringLiteral("KundenController"), QStringLiteral("getKunde"),
               ztreply::emptyData());
    const auto request = w->ladeKundendaten(QStringLiteral("999"));
    EXPECT_FALSE(request->hasData && request->dataset && request->dataset->RecordCount() > 0);
    EXPECT_EQ(text(w, "Text1(12)"), u"10023");
    EXPECT_EQ(text(w, "Text1(2)"), u"Spedition Nord GmbH");
}

} // namespace
