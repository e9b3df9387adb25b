/*
 * Checks two contract rules as plain functions, without a window or server: which days an invoice
 * covers, and which handover and return bookings contradict the contract. Both tests run a table
 * of inputs through the function and compare the complete result.
 */
#include "rental/contracts/contractrules.h"

#include <gtest/gtest.h>

namespace {

TEST(BillingPeriod, EveryKindOfInvoice) {
    // A fixed day keeps the results independent of the date the test runs on.
    const QDate today(2024, 5, 10);
    struct Case {
        const char *name;
        BillingInput in;
        const char *from, *to;
    };
    // The defaults mean not returned and nothing billed yet; kind and return date are set together
    // where a return is tested.
    const auto whole = [&](const char *b, const char *e, int kind = 0, const char *r = "",
                           const char *l = "") {
        BillingInput in;
        in.mietbeginn = b, in.mietende = e, in.rueckdatum = r, in.billedUntil = l;
        in.today = today, in.kind = kind;
        return in;
    };
    // Starts from the plain input, so both kinds of case share their dates and today, and adds the
    // monthly switches.
    const auto monthly = [&](const char *b, const char *e, bool rueckwirkend, bool kein,
                             const char *l = "", int kind = 0, const char *r = "") {
        BillingInput in = whole(b, e, kind, r, l);
        in.monthly = true, in.rueckwirkend = rueckwirkend, in.keinMonatsabschluss = kein;
        return in;
    };
    // With today 10 May, a contract for April that is not returned runs on to 10 May. Billing up
    // to 15 April moves the start to the 16th, while 0000-00-00 counts as no date. From 1
    // February, monthly billing reaches 31 May, in arrears only 30 April. Months counted from the
    // start run from 15 March to 14 April; if the next month lacks the day, they end on its last
    // day, so 31 January 2024 gives 29 February.
    const Case cases[] = {
        {"whole", whole("2024-05-01", "2024-05-31"), "2024-05-01", "2024-05-31"},
        {"not returned, up to today", whole("2024-04-01", "2024-04-30"), "2024-04-01",
         "2024-05-10"},
        {"returned", whole("2024-04-01", "2024-04-30", 1, "2024-05-03"), "2024-04-01",
         "2024-05-03"},
        {"billed up to the 15th", whole("2024-04-01", "2024-05-31", 0, "", "2024-04-15"),
         "2024-04-16", "2024-05-31"},
        {"billed up to no date", whole("2024-04-01", "2024-05-31", 0, "", "0000-00-00"),
         "2024-04-01", "2024-05-31"},
        {"monthly", monthly("2024-05-01", "2024-12-31", false, false), "2024-05-01", "2024-05-31"},
        {"monthly in arrears, before from", monthly("2024-05-01", "2024-12-31", true, false),
         "2024-05-01", "2024-05-31"},
        {"monthly since February", monthly("2024-02-01", "2024-12-31", false, false), "2024-02-01",
         "2024-05-31"},
        {"in arrears since February", monthly("2024-02-01", "2024-12-31", true, false),
         "2024-02-01", "2024-04-30"},
        {"billed in advance", monthly("2024-06-01", "2024-12-31", false, false), "2024-06-01",
         "2024-06-30"},
        {"the end caps", monthly("2024-05-01", "2024-05-20", false, false), "2024-05-01",
         "2024-05-20"},
        {"fully billed", monthly("2024-05-01", "2024-05-20", false, false, "2024-05-20"),
         "2024-05-21", "2024-05-20"},
        {"monthly, returned",
         monthly("2024-05-01", "2024-12-31", false, false, "", 1, "2024-05-07"), "2024-05-01",
         "2024-05-07"},
        {"from the 15th", monthly("2024-03-15", "2025-12-31", false, true), "2024-03-15",
         "2024-04-14"},
        {"over the new year", monthly("2024-12-20", "2025-12-31", false, true), "2024-12-20",
         "2025-01-19"},
        {"31 January, leap year", monthly("2024-01-31", "2025-12-31", false, true), "2024-01-31",
         "2024-02-29"},
        {"31 January", monthly("2023-01-31", "2025-12-31", false, true), "2023-01-31",
         "2023-02-28"},
        {"30 January", monthly("2024-01-30", "2025-12-31", false, true), "2024-01-30",
         "2024-02-29"},
        {"the first", monthly("2024-05-01", "2025-12-31", false, true), "2024-05-01", "2024-05-31"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A start after the end is a valid result and means nothing is left: billed up to 20 May
        // with the end on 20 May gives 21 May to 20 May.
        const BillingPeriod p = billingPeriod(c.in);
        EXPECT_EQ(p.from.toStdString(), c.from);
        EXPECT_EQ(p.to.toStdString(), c.to);
    }
}

// Bookings that contradict the contract, one sentence each; texts that are
// no dates or numbers are not judged.
TEST(BookingContradictions, EachOneIsNamed) {
    struct Case {
        BookingData in;
        QStringList found;
    };
    // The five texts are begin, handover, return and the mileage at handover and at return. Equal
    // dates or mileages are no contradiction. A return on the 18th with begin and handover on the
    // 19th breaks two rules and gives two sentences, the one about the begin first.
    const Case cases[] = {
        {{"2026-12-01", "2026-12-01", "2026-12-14", "48250", "49125"}, {}},
        {{"2026-12-01", "", "", "", ""}, {}},
        {{"2026-12-01", "2026-12-01", "2026-12-01", "48250", "48250"}, {}},
        {{"2026-12-19", "2026-12-01", "", "", ""},
         {"Die Übergabe am 01.12.2026 liegt vor dem Mietbeginn am 19.12.2026."}},
        {{"2026-12-19", "2026-12-19", "2026-12-18", "", ""},
         {"Die Rücknahme am 18.12.2026 liegt vor dem Mietbeginn am 19.12.2026.",
          "Die Rücknahme am 18.12.2026 liegt vor der Übergabe am 19.12.2026."}},
        {{"2026-12-01", "2026-12-05", "2026-12-03", "", ""},
         {"Die Rücknahme am 03.12.2026 liegt vor der Übergabe am 05.12.2026."}},
        {{"2026-12-01", "2026-12-01", "2026-12-14", "49125", "48310"},
         {"Der Kilometerstand bei Rücknahme (48310) liegt unter dem bei Übergabe (49125)."}},
        {{"kein Datum", "0000-00-00", "2026-12-14", "viel", "48310"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            (c.in.mietbeginn + u' ' + c.in.ueberdatum + u' ' + c.in.rueckdatum).toStdString());
        EXPECT_EQ(bookingContradictions(c.in), c.found);
    }
}

} // namespace
