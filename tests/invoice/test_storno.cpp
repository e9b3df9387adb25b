/*
 * Checks how the invoice editor cancels a stored invoice and how it turns one into a credit note.
 * The fixture sets the user name and client that end up in fields and requests, and lets the toll
 * side accept. A cancellation passes through a question, the request to the invoice controller and
 * then a notice to the toll controller, and the tests break that chain at different points.
 * Answers to questions have to be queued before the click that raises them.
 */
#include "invoice_fixture.h"
#include "support/recorded.h"

#include <QAction>
#include <QLabel>

namespace {

class Storno : public InvoiceTest {
protected:
    void SetUp() override {
        InvoiceTest::SetUp();
        session().userFullName = QStringLiteral("Dora Demo");
        settingsStore().set(QStringLiteral("User:Mandant"), Variant("Demo Nutzfahrzeuge"));
        service.on(QStringLiteral("MautController"), QStringLiteral("stornoRechnung"),
                   ztreply::emptyData());
    }
    // Has no default in SetUp, so a test that confirms the question must choose the server's reply
    // first.
    void answerStorno(std::string reply) {
        service.on(QStringLiteral("RechnungController"), QStringLiteral("doStornoRechnung"),
                   std::move(reply));
    }
    // Walks a fixed list of keys, so the result has a stable order and can be compared directly
    // with a literal list or with an earlier snapshot.
    QStringList enabledKeys(showrechnung *w) {
        QStringList out;
        for (const char *key : {"Speichern", "Drucken", "eInvoice", "notices", "documents",
                                "storno", "gutschrift", "printmaut", "erweitert"})
            if (w->toolbarButton(QLatin1String(key))->isEnabled())
                out << QLatin1String(key);
        return out;
    }
};

TEST_F(Storno, ProFormaIsRefusedWithoutAQuestion) {
    showrechnung *w = load({invoiceRow({{"rechnungsart", "20"}})});
    w->toolbarClick(QStringLiteral("storno"));
    // The single entry is the refusal itself. Had the confirmation been asked as well, there would
    // be two.
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, u"Pro-Forma-Rechnungen können nicht storniert werden!");
    EXPECT_EQ(answers.asked()[0].title, u"Fehler");
    EXPECT_TRUE(sent("doStornoRechnung").empty());
}

TEST_F(Storno, CancelSendsNothing) {
    showrechnung *w = load({invoiceRow()});
    answers.push(ZTBox::vbCancel);
    w->toolbarClick(QStringLiteral("storno"));
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, u"Wollen Sie diese Rechnung wirklich stornieren?");
    EXPECT_EQ(answers.asked()[0].title, u"Rechnung stornieren?");
    EXPECT_EQ(answers.asked()[0].buttons, ZTBox::vbOKCancel);
    EXPECT_TRUE(sent("doStornoRechnung").empty());
    // isVisibleTo asks whether the label would show if its window did, so the check also works
    // while the editor itself is not on screen.
    EXPECT_FALSE(control<QLabel>(w, "stornoLabel")->isVisibleTo(w));
}

TEST_F(Storno, AcceptedCancellationTellsTheTollSideAndShowsTheBand) {
    answerStorno(ztreply::rows({{{"ok", "1"}}}));
    showrechnung *w = load({invoiceRow()});
    answers.push(ZTBox::vbOK);
    w->toolbarClick(QStringLiteral("storno"));
    const auto requests = service.requests();
    // Guards the index below: with fewer than two requests, size() - 2 would wrap around, as the
    // type is unsigned.
    ASSERT_GE(requests.size(), 2u);
    // The last two requests are taken by position, which also fixes their order: the toll side
    // hears of the cancellation after the invoice controller has been asked.
    const ClientRequest &storno = recorded::at(requests, requests.size() - 2);
    const ClientRequest &maut = recorded::last(requests);
    EXPECT_EQ(storno.action(), u"doStornoRechnung");
    EXPECT_EQ(parameters(storno), QStringList({"id_rechnung", "mandant"}));
    EXPECT_EQ(storno.param(QStringLiteral("id_rechnung")), u"4711");
    EXPECT_EQ(storno.param(QStringLiteral("mandant")), u"Demo Nutzfahrzeuge");
    EXPECT_EQ(maut.module(), u"MautController");
    EXPECT_EQ(maut.action(), u"stornoRechnung");
    EXPECT_EQ(maut.param(QStringLiteral("id_rechnung")), u"4711");
    EXPECT_TRUE(control<QLabel>(w, "stornoLabel")->isVisibleTo(w));
    // After a cancellation notes and documents remain reachable, while saving, printing, crediting
    // and a second cancellation are locked.
    EXPECT_EQ(enabledKeys(w), QStringList({"notices", "documents"}));
    EXPECT_FALSE(control<QPushButton>(w, "btn_rechnungsart")->isVisibleTo(w));
}

TEST_F(Storno, RefusedCancellationChangesNothing) {
    answerStorno(ztreply::error(3, QStringLiteral("Bereits gebucht")));
    showrechnung *w = load({invoiceRow()});
    // Taken before the click, because a refusal has to leave the keys exactly as loading set them.
    const QStringList before = enabledKeys(w);
    answers.push(ZTBox::vbOK);
    w->toolbarClick(QStringLiteral("storno"));
    EXPECT_EQ(sent("doStornoRechnung").size(), 1u);
    EXPECT_TRUE(sent("stornoRechnung").empty());
    EXPECT_EQ(shown.errors.size(), 1u);
    EXPECT_FALSE(control<QLabel>(w, "stornoLabel")->isVisibleTo(w));
    EXPECT_EQ(enabledKeys(w), before);
    // No id that names an invoice: no question, nothing sent, the reason told.
    w->setBoxText(QStringLiteral("Text1(0)"), QStringLiteral("47;11"));
    // Enabled by hand so that the click reaches the check of the number whatever state the key is
    // in.
    w->toolbarButton(QStringLiteral("storno"))->setEnabled(true);
    w->toolbarClick(QStringLiteral("storno"));
    EXPECT_EQ(sent("doStornoRechnung").size(), 1u);
    // The first message is the question from the attempt above, the second the refusal. A new
    // question would have made it three.
    ASSERT_EQ(answers.asked().size(), 2u);
    EXPECT_EQ(answers.asked()[1].text, u"Diese Rechnung hat keine gültige Nummer und kann nicht "
                                       u"storniert werden.\r\n47;11");
}

// An answer without data cancels nothing and says so.
TEST_F(Storno, UnconfirmedCancellationIsReported) {
    answerStorno(ztreply::emptyData());
    showrechnung *w = load({invoiceRow()});
    answers.push(ZTBox::vbOK);
    w->toolbarClick(QStringLiteral("storno"));
    EXPECT_TRUE(sent("stornoRechnung").empty());
    EXPECT_FALSE(control<QLabel>(w, "stornoLabel")->isVisibleTo(w));
    // The question comes first, then the report. Unlike a refusal by error, this exchange
    // succeeded, so the editor itself has to tell the user.
    ASSERT_EQ(answers.asked().size(), 2u);
    EXPECT_EQ(answers.asked()[1].text, u"Der Server hat die Stornierung nicht bestätigt. Die "
                                       u"Rechnung ist nicht storniert.");
}

TEST_F(Storno, CreditNoteKeepsTheInvoiceAsNew) {
    struct Case {
        const char *remark;
        const char *expected;
    };
    // The note names the free invoice number, not the internal 4711. An existing remark is kept
    // and the note goes on a new line; an empty one gets no leading line break.
    const Case cases[] = {{"", "Gutschrift zu Rechnung 2024-0017"},
                          {"Alt", "Alt\r\nGutschrift zu Rechnung 2024-0017"}};
    for (const Case &c : cases) {
        showrechnung *w = load({invoiceRow({{"vermerk", c.remark},
                                            {"rechnungnr_frei", "2024-0017"},
                                            {"date_zahlfrist", "2024-03-19"}})});
        w->toolbarClick(QStringLiteral("gutschrift"));
        EXPECT_EQ(text(w, "debitor(2)"), QLatin1String(c.expected)) << c.remark;
        // Without its number the invoice counts as new, so the next save creates another one
        // instead of overwriting the original. Customer, position and payment deadline are carried
        // over.
        EXPECT_EQ(text(w, "Text1(0)"), u"");
        EXPECT_EQ(text(w, "rechnungnr_frei"), u"");
        EXPECT_EQ(text(w, "Text1(15)"), u"Dora Demo");
        EXPECT_EQ(text(w, "Text1(1)"), u"2026-12-19");
        EXPECT_EQ(text(w, "date_zahlfrist"), u"2024-03-19");
        EXPECT_EQ(text(w, "Text1(2)"), u"Spedition Nord GmbH");
        EXPECT_EQ(control<QTreeWidget>(w, "ListView1")->topLevelItemCount(), 1);
        EXPECT_EQ(enabledKeys(w), QStringList({"Speichern"}));
    }
}

// A credit note made right after saving a toll invoice links no trips.
TEST_F(Storno, CreditNoteAfterATollInvoiceLinksNoTrips) {
    service.on(QStringLiteral("RechnungController"), QStringLiteral("doSaveRechnung"),
               ztreply::rows({{{"rechnungsnummer", "4712"}, {"rechnungnr_frei", "2024-0018"}}}));
    service.on(QStringLiteral("MautController"), QStringLiteral("setRechnungForEinzelfahrten"),
               ztreply::rows({{{"ok", "1"}}}));
    showrechnung *w = load({invoiceRow({{"rechnungsart", "3"}})});
    auto trips = sharedConsumer().getInstance();
    trips->setResponse(QString::fromStdString(ztreply::rows({{{"id", "91"}}, {{"id", "92"}}})));
    // This click empties the number, so the save below creates an invoice and may link trips. The
    // trips are set after it, so that the click cannot affect them.
    w->toolbarClick(QStringLiteral("gutschrift"));
    w->state.mautFahrten = trips; // as a toll build before the save leaves it
    w->toolbarClick(QStringLiteral("Speichern"));
    ASSERT_EQ(sent("setRechnungForEinzelfahrten").size(), 1u);
    EXPECT_EQ(recorded::at(sent("setRechnungForEinzelfahrten"), 0)
                  .values(QStringLiteral("id_einzelfahrt[]")),
              QStringList({"91", "92"}));
    // The kind is still the toll kind and the number is empty again, so left-over trips would be
    // linked to the credit note. The count staying at 1 shows that none were left.
    w->toolbarClick(QStringLiteral("gutschrift"));
    w->toolbarClick(QStringLiteral("Speichern"));
    EXPECT_EQ(sent("setRechnungForEinzelfahrten").size(), 1u);
}

} // namespace
