/*
 * Drives the eInvoice button from the click to the message boxes and the request sent to the
 * server. saved() supplies a loaded invoice with the button enabled, send() clicks it, and
 * dispatches() counts what reached the service. Answers to the boxes and replies of the server are
 * queued before the click that uses them. The recorded boxes and requests accumulate within a
 * test, so later expectations build on earlier counts.
 */
#include "invoice_fixture.h"

namespace {

class Versand : public InvoiceTest {
protected:
    showrechnung *saved() {
        showrechnung *w = load({invoiceRow({{"invoice_mail", "1"}})});
        // Loading alone does not enable this button, and a click on a disabled one runs nothing.
        w->toolbarButton(QStringLiteral("eInvoice"))->setEnabled(true);
        return w;
    }
    void send(showrechnung *w) { w->toolbarClick(QStringLiteral("eInvoice")); }
    size_t dispatches() {
        size_t n = 0;
        // The comparison yields 0 or 1, so n grows by one for each matching request since the
        // recording began.
        for (const ClientRequest &r : service.requests())
            n += r.action() == u"sendRechnungen";
        return n;
    }
};

TEST_F(Versand, UnsavedInvoiceSendsNothing) {
    showrechnung *w = saved();
    // An empty Text1(0) marks the invoice as unsaved; even the question must not appear.
    w->setBoxText(QStringLiteral("Text1(0)"), QString());
    send(w);
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_EQ(dispatches(), 0u);
}

TEST_F(Versand, QuestionByTheMailedFlagAndTheCount) {
    struct Case {
        bool mailed;
        const char *send;
        const char *question;
        const char *title;
        bool mailedAfter;
    };
    const Case cases[] = {
        {false, "1", "Soll die Rechnung als eRechnung direkt versendet werden?",
         "Rechnung versenden?", true},
        {true, "1", "Soll eine erneute Kopie der Rechnung als eRechnung versendet werden?",
         "Kopie der eRechnung erneut versenden?", true},
        {false, "0", "Soll die Rechnung als eRechnung direkt versendet werden?",
         "Rechnung versenden?", false},
    };
    for (const Case &c : cases) {
        service.on(QStringLiteral("RechnungController"), QStringLiteral("sendRechnungen"),
                   ztreply::rows({{{"Send", c.send}}}));
        showrechnung *w = saved();
        control<QCheckBox>(w, "is_mailed")->setChecked(c.mailed);
        // Drops the boxes of the previous case, so that index 0 is the question and index 1 the
        // result.
        answers.clear();
        answers.push(ZTBox::vbOK);
        send(w);
        ASSERT_EQ(answers.asked().size(), 2u);
        EXPECT_EQ(answers.asked()[0].text, QString::fromUtf8(c.question));
        EXPECT_EQ(answers.asked()[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(answers.asked()[0].buttons, ZTBox::vbOKCancel);
        EXPECT_EQ(answers.asked()[1].text,
                  QStringLiteral("Anzahl der erfolgreich per E-Mail versandten Rechnungen\r\n") +
                      QString::fromUtf8(c.send));
        EXPECT_EQ(answers.asked()[1].title, u"Rechnungsversand");
        // A count of 0 is a valid reply but must not mark the invoice as mailed.
        EXPECT_EQ(control<QCheckBox>(w, "is_mailed")->isChecked(), c.mailedAfter) << c.send;
        const ClientRequest r = service.last();
        EXPECT_EQ(r.param(QStringLiteral("rechnung_ids")), u"4711");
        EXPECT_EQ(r.param(QStringLiteral("is_manual")), u"1");
    }
}

TEST_F(Versand, CancelOrNoAnswerSendsNothingMore) {
    showrechnung *w = saved();
    answers.push(ZTBox::vbCancel);
    send(w);
    EXPECT_EQ(dispatches(), 0u);
    // The boxes are not cleared in this test: 1 after the cancel, 2 after the failed sending, 4
    // after the reply without a count.
    EXPECT_EQ(answers.asked().size(), 1u);

    service.on(QStringLiteral("RechnungController"), QStringLiteral("sendRechnungen"),
               ztreply::error(4, QStringLiteral("Kein Empfänger")));
    answers.push(ZTBox::vbOK);
    send(w);
    EXPECT_EQ(dispatches(), 1u);
    // The failure adds just the question here; its message is recorded in shown.errors.
    EXPECT_EQ(answers.asked().size(), 2u);
    EXPECT_EQ(shown.errors.size(), 1u);
    EXPECT_FALSE(control<QCheckBox>(w, "is_mailed")->isChecked());

    // An answer without the count sent nothing the user can see: it says so.
    service.on(QStringLiteral("RechnungController"), QStringLiteral("sendRechnungen"),
               ztreply::emptyData());
    answers.push(ZTBox::vbOK);
    send(w);
    ASSERT_EQ(answers.asked().size(), 4u);
    // Index 2 is the third question, index 3 the notice that follows it.
    EXPECT_EQ(answers.asked()[3].text, u"Der Server hat den Versand nicht bestätigt.");
    EXPECT_FALSE(control<QCheckBox>(w, "is_mailed")->isChecked());
}

} // namespace
