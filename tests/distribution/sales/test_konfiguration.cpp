/*
 * Tests the window that edits the finance configuration, from reading it to sending it back. The
 * scripted reply must be in place before the window opens, because opening triggers the read.
 * Inputs are bound to terms through their tags, and the residual values live in a grid. On saving,
 * the edited values are combined with what was read, and the server's answer then replaces the
 * configuration held by the window. The cell formatting and the typing limits are tested
 * separately.
 */
#include "core/jsonbag.h"
#include "distribution/sales/amountgrid.h"
#include "distribution/sales/vertriebkonfiguration.h"
#include "platform/widgets/numberedit.h"
#include "sales_fixture.h"

#include <QPushButton>
#include <QTableWidget>

namespace {

// The data holds deliberate oddities: swap term 999 and leasing term 18 have no input, most terms
// are missing, "validFrom" is not shown, and "FH-500" stands before "ACC", which is not
// alphabetical.
const char *kConfig = R"({"swap":{"12":2.85,"24":2.61,"999":9},
 "interestSurcharge":{"leasing":{"12":1.9,"18":1.85},"renttoown":{"36":2},"yvf":0.35},
 "subsidy":1500,"maxCustomResidualValue":45,
 "residualUpdates":{"FH-500":1500,"ACC":-250.5},"validFrom":"2026-01-01"})";

class ConfigTest : public SalesTest {
protected:
    VertriebKonfiguration *openConfig(const char *json = kConfig, int status = 200) {
        reply("GET", "qfleet/finance/configuration", json, status);
        EXPECT_TRUE(windows::open("VertriebKonfiguration"));
        return haupt->findChildren<VertriebKonfiguration *>().last();
    }
    static NumberEdit *input(QWidget *w, const QString &name) {
        return control<NumberEdit>(w, name);
    }
    QJsonObject savedBody() {
        const auto r = requestsTo("qfleet/finance/configuration");
        // Reading and saving use the same path, so the search goes backwards to the newest POST
        // and skips the read. Without one the test fails and the empty object lets the caller
        // carry on.
        for (auto it = r.rbegin(); it != r.rend(); ++it)
            if (it->method == "POST")
                return body(*it);
        ADD_FAILURE() << "no POST";
        return {};
    }
};

TEST_F(ConfigTest, OpeningFillsTermsSingleInputsAndTheGrid) {
    VertriebKonfiguration *w = openConfig();
    EXPECT_EQ(w->windowTitle(), "Konfiguration");
    EXPECT_EQ(input(w, "swap(0)")->text(), "2,85");
    // An input's index is not its term: swap(9) carries 120, and while swap(2) stands for 36,
    // interestSurchargeLeasing(2) stands for 30. Code that derives the term must use the tag.
    EXPECT_EQ(controlTag(input(w, "swap(9)")), "120");
    EXPECT_EQ(input(w, "swap(2)")->text(), QString()) << "a missing term stays empty";
    EXPECT_EQ(controlTag(input(w, "interestSurchargeLeasing(2)")), "30");
    EXPECT_EQ(input(w, "interestSurchargeLeasing(0)")->text(), "1,9");
    EXPECT_EQ(input(w, "interestSurchargeRenttoown(3)")->text(), "2");
    EXPECT_EQ(input(w, "interestSurchargeYvf")->text(), "0,35");
    EXPECT_EQ(input(w, "subsidy")->text(), "1500");
    EXPECT_EQ(input(w, "maxResidualValue")->text(), "45");
    auto *grid = control<QTableWidget>(w, "residualValues");
    ASSERT_EQ(grid->rowCount(), 2);
    // Rows keep the order of the JSON text. A QJsonObject sorts its keys and would put "ACC"
    // first.
    EXPECT_EQ(grid->item(0, 0)->text(), "FH-500");
    EXPECT_EQ(grid->item(0, 1)->text(), "€1.500,00");
    EXPECT_EQ(grid->item(1, 1)->text(), "-€250,50");
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
    EXPECT_TRUE(hasCloseButton(w->frame()));
}

TEST_F(ConfigTest, SaveRebuildsSwapAndAdjustmentsAndKeepsTheRest) {
    VertriebKonfiguration *w = openConfig();
    input(w, "swap(1)")->clear();
    input(w, "swap(2)")->setText("2,5");
    input(w, "interestSurchargeLeasing(0)")->setText("-1,25");
    input(w, "subsidy")->setText("2000");
    auto *grid = control<QTableWidget>(w, "residualValues");
    grid->item(1, 0)->setText(""); // an emptied code drops its adjustment
    // Two clicks add rows 2 and 3 to the two that were read. Row 3 stays without a code and must
    // not reach the saved body.
    control<QPushButton>(w, "Command2")->click();
    control<QPushButton>(w, "Command2")->click();
    grid->item(2, 0)->setText("FH-500"); // a later row with the same code wins
    // Amounts are set in ten-thousandths, so 17500 is sent as 1.75. It replaces the 1500 of row 0,
    // which has the same code.
    amountgrid::setAmount(grid->item(2, 1), 17500);
    ASSERT_EQ(grid->rowCount(), 4) << "the last new row stays empty";
    reply("POST", "qfleet/finance/configuration",
          R"({"swap":{"12":3},"residualUpdates":{"B":1,"A":2},"subsidy":2000})");
    control<QPushButton>(w, "Command1")->click();

    const QJsonObject sent = savedBody();
    const QJsonObject swap = sent["swap"].toObject();
    EXPECT_FALSE(swap.contains("999")) << "a term no input carries goes";
    EXPECT_EQ(swap.size(), 10);
    EXPECT_EQ(swap["12"].toDouble(), 2.85);
    // The cleared input sends null under its term and the key remains. This is why swap has ten
    // members, one for each input, although the reply had just two with an input.
    EXPECT_TRUE(swap["24"].isNull());
    EXPECT_EQ(swap["36"].toDouble(), 2.5);
    const QJsonObject leasing = sent["interestSurcharge"].toObject()["leasing"].toObject();
    EXPECT_EQ(leasing["18"].toDouble(), 1.85) << "extra leasing terms stay";
    EXPECT_EQ(leasing["12"].toDouble(), -1.25);
    EXPECT_EQ(sent["interestSurcharge"].toObject()["renttoown"].toObject().size(), 10);
    EXPECT_EQ(sent["interestSurcharge"].toObject()["yvf"].toDouble(), 0.35);
    EXPECT_EQ(sent["subsidy"].toDouble(), 2000);
    EXPECT_EQ(sent["maxCustomResidualValue"].toDouble(), 45);
    EXPECT_EQ(sent["residualUpdates"].toObject(), (QJsonObject{{"FH-500", 1.75}}));
    EXPECT_EQ(sent["validFrom"].toString(), "2026-01-01") << "unknown members travel";

    // The answer becomes the configuration, in its own order.
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), "B");
    EXPECT_EQ(input(w, "swap(0)")->text(), "3");
    // The answer had no "validFrom", and the member is gone afterwards: the answer replaces the
    // old configuration and is not merged into it.
    EXPECT_EQ(w->configuration()->Item("validFrom").toString(), QString());
}

// Euro cells show two decimals, an exact half away from zero, whatever
// decimals the amount carries.
TEST(EuroCells, TwoDecimalsHalfAwayFromZero) {
    // The value 12250 is 1,225 euros and rounds up to 1,23, while 12249 rounds down. 10050 is
    // 1,005, a half that a double cannot hold exactly and would round to 1,00. For -5 the result
    // is zero, and the minus sign must go with it.
    const std::pair<qint64, const char *> cases[] = {
        {12250, "€1,23"}, {-12250, "-€1,23"},   {12249, "€1,22"},
        {12349, "€1,23"}, {10050, "€1,01"},     {125, "€0,01"},
        {124, "€0,01"},   {49, "€0,00"},        {12345678950, "€1.234.567,90"},
        {-5, "€0,00"},    {1234567, "€123,46"},
    };
    for (const auto &[scaled, shown] : cases)
        EXPECT_EQ(amountgrid::euroText(scaled), QString::fromUtf8(shown)) << scaled;
}

TEST_F(ConfigTest, NoSaveWithoutAReadConfiguration) {
    // The failed read leaves nothing to merge the inputs into, so saving returns false and the one
    // request on this path is the read.
    VertriebKonfiguration *w = openConfig(R"({"message":"nein"})", 500);
    EXPECT_FALSE(w->save());
    EXPECT_EQ(requestsTo("qfleet/finance/configuration").size(), 1u) << "only the read";
}

TEST_F(ConfigTest, InputsRefuseValuesOutsideTheirLimits) {
    VertriebKonfiguration *w = openConfig();
    struct Case {
        const char *input;
        const char *typed;
        const char *shown;
    } const cases[] = {
        {"swap(0)", "-100", "-100"},
        {"swap(0)", "101", "10"},
        {"interestSurchargeYvf", "-99,5", "-99,5"},
        {"interestSurchargeYvf", "-101", "-10"},
        {"maxResidualValue", "100", "100"},
        {"maxResidualValue", "-5", "5"},
        {"maxResidualValue", "100,5", "100,"},
        {"subsidy", "-250000", "-250000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.input) + " " + c.typed);
        NumberEdit *box = input(w, QString::fromLatin1(c.input));
        // Keys are typed one by one, and the key that would break the limit is dropped. For 101
        // the digits 1 and 0 pass and the last 1 is refused, leaving 10. For -5 the minus itself
        // is refused where no negative value is allowed, so the 5 gets in; 100,5 stops after the
        // comma.
        box->clear();
        box->setFocus();
        QTest::keyClicks(box, QString::fromUtf8(c.typed));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.shown));
    }
}

} // namespace
