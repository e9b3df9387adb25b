/*
 * Checks the lookup of a label and a type by id in a small set of invoice kinds. Each lookup uses
 * a new ZTDAORechnungsarten, but all of them share one record set once it has loaded, so a single
 * request serves them and a position moved by one user is seen by the others. If loading fails,
 * nothing is kept and the next lookup asks the server again.
 */
#include "consumer_fixture.h"

#include "net/ztdaorechnungsarten.h"

namespace {

class InvoiceKinds : public ConsumerTest {
protected:
    void SetUp() override {
        ConsumerTest::SetUp();
        // Has to follow the base SetUp, which replaces the whole session and would drop this
        // store.
        session().settingsStore = std::make_shared<BigArray>();
        service.on(
            "RechnungController", "getRechnungsarten",
            ztreply::rows({{{"id_rechnungsart", "0"}, {"label", "Miete"}, {"type", "1"}},
                           {{"id_rechnungsart", "3"}, {"label", "Maut"}, {"type", "1"}},
                           {{"id_rechnungsart", "5"}, {"label", "frei"}, {"type", "0"}},
                           {{"id_rechnungsart", "15"}, {"label", "Verkauf"}, {"type", "2"}}}));
    }
};

// The number 5 and the texts "5" and " 5" find the same row. An unset id must not be read as 0,
// which is a real id with the label Miete.
TEST_F(InvoiceKinds, LabelAndTypeByIdFromOneRequestPerSession) {
    const struct {
        Variant id;
        const char *label, *type;
    } cases[] = {
        {Variant(5), "frei", "0"},  {Variant("5"), "frei", "0"},   {Variant(" 5"), "frei", "0"},
        {Variant(0), "Miete", "1"}, {Variant(15), "Verkauf", "2"}, {Variant("1"), "", ""},
        {Variant(), "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id.toString().toStdString());
        EXPECT_EQ(ZTDAORechnungsarten().getLabelById(c.id), QString::fromUtf8(c.label));
        EXPECT_EQ(ZTDAORechnungsarten().getTypById(c.id), QString::fromUtf8(c.type));
    }
    EXPECT_EQ(service.count(), 1u) << "every later instance works on the cached set";
}

TEST_F(InvoiceKinds, TheSearchStartsAtTheFirstRowWhereverTheSetWasLeft) {
    const auto kinds = ZTDAORechnungsarten().getDataset();
    ASSERT_NE(kinds, nullptr);
    for (kinds->MoveFirst(); !kinds->eof(); kinds->MoveNext()) {
    } // as the picker leaves it
    EXPECT_EQ(ZTDAORechnungsarten().getLabelById(0), "Miete");
    EXPECT_EQ(kinds->position(), 0) << "left on the row found";
    kinds->MoveLast();
    // Id 3 is in row 1 and the set stands on row 3, so a search going forward from there would
    // miss it.
    EXPECT_EQ(ZTDAORechnungsarten().getTypById("3"), "1");
    EXPECT_EQ(kinds->position(), 1);
}

TEST_F(InvoiceKinds, NothingCachedGivesEmptyValuesAndAsksAgain) {
    // Replaces the good reply that SetUp registered for the same action.
    service.on("RechnungController", "getRechnungsarten", ztreply::error(3, QStringLiteral("x")));
    EXPECT_EQ(ZTDAORechnungsarten().getLabelById(3), "");
    EXPECT_EQ(ZTDAORechnungsarten().getTypById(3), "");
    EXPECT_EQ(service.count(), 2u);
    service.on("RechnungController", "getRechnungsarten",
               ztreply::rows({{{"id_rechnungsart", "3"}, {"label", "Maut"}, {"type", "1"}}}));
    EXPECT_EQ(ZTDAORechnungsarten().getLabelById(3), "Maut");
    EXPECT_EQ(ZTDAORechnungsarten().getLabelById(3), "Maut");
    // Two failed lookups cost one request each; of the two that succeed, only the first adds
    // another.
    EXPECT_EQ(service.count(), 3u);
}

} // namespace
