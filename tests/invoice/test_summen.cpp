/*
 * Checks berechneSummen and differenzPieces directly, without opening a window. Each table row
 * builds a SummenEingabe through net() and, where needed, with(), runs it once and compares chosen
 * fields of the SummenErgebnis as text. result() translates box names into fields, so the table
 * reads like the form. The rows share no results, so one can be added or moved without touching
 * the others.
 */
#include "invoice/summen.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <map>

namespace {

// Reads a result by the name of its box.
QString result(const SummenErgebnis &r, const std::string &box) {
    // The typ and marge entries turn an index and a flag into text, so that one table format
    // covers them too.
    const std::map<std::string, QString> boxes = {
        {"Text1(6)", r.summe},
        {"Text1(19)", r.rabatt},
        {"Text1(20)", r.rabattBetrag},
        {"Text1(8)", r.netto},
        {"Text7(0)", r.finanzProzent},
        {"Text7(2)", r.finanzKosten},
        {"Text4", r.mwst},
        {"Text1(7)", r.mwstBetrag},
        {"Text1(21)", r.endbetrag},
        {"Text2(0)", r.einkaufspreis},
        {"Text2(1)", r.verkaufspreis},
        {"Text2(2)", r.differenz},
        {"Text2(3)", r.margeSatz},
        {"Text2(4)", r.margeMwst},
        {"Text2(5)", r.differenzNetto},
        {"Label1(8)", r.labelNetto},
        {"Label12", r.labelProzent},
        {"typ", QString::number(r.typIndex)},
        {"marge", r.marge ? QStringLiteral("ja") : QStringLiteral("nein")},
    };
    // at() throws on an unknown name, so a mistyped box in the table stops the test instead of
    // comparing an empty text.
    return boxes.at(box);
}

struct Case {
    const char *what;
    SummenEingabe in;
    // Holds just the boxes the case is about; a box left out is not compared.
    std::vector<std::pair<std::string, const char *>> expected;
};

// Totals are passed as text with a decimal comma. A differenzDaten of "1" is a single piece and
// gives no margin, so the margin cases have to replace it.
SummenEingabe net(QStringList totals, const char *rabatt = "0", const char *mwst = "19") {
    SummenEingabe in;
    in.positionTotals = std::move(totals);
    in.rabatt = QLatin1String(rabatt);
    in.mwst = QLatin1String(mwst);
    in.vatSetting = QStringLiteral("19");
    in.differenzDaten = QStringLiteral("1");
    return in;
}

// Takes the input by value: the change hits a copy, which is returned, so the call can wrap net()
// inside the table.
SummenEingabe with(SummenEingabe in, const std::function<void(SummenEingabe &)> &change) {
    change(in);
    return in;
}

class Summen : public ::testing::Test {};

TEST_F(Summen, TableOfTotals) {
    const auto prefinanced = [](SummenEingabe &in) {
        in.finanzierung = true;
        in.finanzProzent = QStringLiteral("2");
    };
    // In net mode VAT comes on top of the financed sum: 1000,00 + 20,00 = 1020,00, and 19 % of it
    // is 193,80. Exact halves of a cent go to the even digit: 1,50 gives 0,285 and so 0,28, while
    // 0,50 gives 0,095 and so 0,10. For the margin, 11900,00 less the purchase price 10000,00
    // leaves 1900,00, which contains 1900,00 * 19 / 119 = 303,36 VAT.
    const Case cases[] = {
        {"no positions",
         net({}),
         {{"Text1(6)", "0,00"},
          {"Text1(20)", "0,00"},
          {"Text1(8)", "0,00"},
          {"Text1(7)", "0,00"},
          {"Text1(21)", "0,00"},
          {"typ", "0"}}},
        {"net with discount",
         net({"100,00", "50,00"}, "10"),
         {{"Text1(6)", "150,00"},
          {"Text1(20)", "15,00"},
          {"Text1(8)", "135,00"},
          {"Text1(7)", "25,65"},
          {"Text1(21)", "160,65"},
          {"Label1(8)", "Netto"},
          {"Label12", "% der Nettosumme"}}},
        {"net with pre-financing",
         with(net({"1000,00"}), prefinanced),
         {{"Text7(2)", "20,00"}, {"Text1(7)", "193,80"}, {"Text1(21)", "1213,80"}}},
        {"gross with pre-financing",
         with(net({"1190,00"}),
              [&](SummenEingabe &in) {
                  prefinanced(in);
                  // Gross totals contain the VAT: 1190,00 + 23,80 = 1213,80, and 1213,80 * 19 /
                  // 119 = 193,80, the same VAT and end sum as in the net case.
                  in.brutto = true;
              }),
         {{"Text1(8)", "1190,00"},
          {"Text7(2)", "23,80"},
          {"Text1(21)", "1213,80"},
          {"Text1(7)", "193,80"},
          {"Label1(8)", "Brutto"},
          {"Label12", "% der Bruttosumme"}}},
        {"half of a cent down to even", net({"1,50"}), {{"Text1(7)", "0,28"}}},
        {"half of a cent up to even", net({"0,50"}), {{"Text1(7)", "0,10"}}},
        {"ten percent of 1,15", net({"1,15"}, "10"), {{"Text1(20)", "0,12"}}},
        {"three decimals stay in the sum only",
         net({"0,125"}),
         {{"Text1(6)", "0,125"}, {"Text1(20)", "0,00"}, {"Text1(8)", "0,12"}}},
        {"discount above 100 turns an invoice into a correction",
         net({"100,00"}, "150"),
         {{"Text1(8)", "-50,00"}, {"Text1(21)", "-59,50"}, {"typ", "1"}}},
        {"a credit note stays with a negative total",
         with(net({"100,00"}, "150"), [](SummenEingabe &in) { in.typIndex = 2; }),
         {{"typ", "2"}}},
        {"a positive total turns a credit note back",
         with(net({"100,00"}), [](SummenEingabe &in) { in.typIndex = 2; }),
         {{"typ", "0"}}},
        {"empty discount and VAT get their defaults",
         net({"100,00"}, "", ""),
         {{"Text1(19)", "0"}, {"Text4", "19"}, {"Text1(21)", "119,00"}}},
        {"empty pre-financing percentage becomes 0",
         with(net({"100,00"}),
              [](SummenEingabe &in) {
                  in.finanzierung = true;
                  // With pre-financing on, an empty percentage gives the cost 0,00; with it off,
                  // the cost is the bare text 0.
                  in.finanzProzent.clear();
              }),
         {{"Text7(0)", "0"}, {"Text7(2)", "0,00"}}},
        {"pre-financing off costs the text 0",
         with(net({"100,00"}), [](SummenEingabe &in) { in.finanzProzent = "5"; }),
         {{"Text7(2)", "0"}, {"Text1(21)", "119,00"}}},
        {"margin",
         with(net({"10000,00"}),
              [](SummenEingabe &in) { in.differenzDaten = QStringLiteral("|*|19|*|10000"); }),
         {{"marge", "ja"},
          {"Text2(3)", "19"},
          {"Text2(1)", "11900,00"},
          {"Text2(2)", "1900,00"},
          {"Text2(4)", "303,36"},
          {"Text2(5)", "1596,64"},
          {"Text1(21)", "11900,00"}}},
        {"margin without purchase price",
         with(net({"100,00"}, "0", "0"),
              [](SummenEingabe &in) { in.differenzDaten = QStringLiteral("|*|19|*|"); }),
         {{"Text2(0)", "0"}, {"Text2(2)", "100,00"}, {"Text2(4)", "15,97"}}},
        {"no margin data", net({"100,00"}), {{"marge", "nein"}}},
        {"margin-taxed without data",
         with(net({"100,00"}), [](SummenEingabe &in) { in.differenzDaten.clear(); }),
         {{"marge", "nein"}}},
        {"gross mode without margin data",
         with(net({"100,00"}),
              [](SummenEingabe &in) {
                  in.brutto = true;
                  in.differenzDaten.clear();
              }),
         {{"marge", "nein"}, {"Text1(7)", "15,97"}}},
    };
    for (const Case &c : cases) {
        const SummenErgebnis r = berechneSummen(c.in);
        for (const auto &[box, value] : c.expected)
            EXPECT_EQ(result(r, box), QString::fromUtf8(value)) << c.what << ": " << box;
    }
}

TEST_F(Summen, PiecesOfTheMarginData) {
    // An empty text has no piece at all. Otherwise the separator |*| splits, and an empty piece
    // before the first separator counts: "|*|19" is an empty piece and 19, so 2.
    EXPECT_EQ(differenzPieces(QString()), 0);
    EXPECT_EQ(differenzPieces(QStringLiteral("1")), 1);
    EXPECT_EQ(differenzPieces(QStringLiteral("|*|19|*|10000")), 3);
    EXPECT_EQ(differenzPieces(QStringLiteral("|*|19")), 2);
}

} // namespace
