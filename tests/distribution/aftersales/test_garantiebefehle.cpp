// The warranty claim commands and the claim list over the wire.

#include "aftersales_fixture.h"
#include "core/jsonbag.h"
#include "core/today.h"
#include "distribution/aftersales/vertriebgarantie.h"
#include "distribution/aftersales/vertriebgarantieliste.h"
#include "net/module4_rights.h"
#include "print/pdfprinter.h"
#include "support/pdffixtures.h"
#include "support/recorded.h"
#include "support/testfiles.h"
#include "workflow/crmnotice.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// A smaller claim with one working time and one part, whose status can be set separately. By
// default both lines are approved, so a decision meets no open line and goes straight to the note.
std::string claim(const char *status, const char *payment = "notreleased",
                  const char *workStatus = "approved", const char *partStatus = "approved") {
    return QStringLiteral(R"({"id":4711,"number":"4711","status":"%1","warrantyCase":"warranty",
      "paymentStatus":"%2","hourlyRate":80,"mandant":{"id":2,"label":"Süd"},
      "workingTimes":[{"id":11,"labourcode":"A1","description":"Öl","hours":1.5,"status":"%3"}],
      "spareParts":[{"id":21,"sparePartNumber":"P1","designation":"Filter","number":2,
                     "unitPrice":12.5,"status":"%4"}]})")
        .arg(QLatin1String(status), QLatin1String(payment), QLatin1String(workStatus),
             QLatin1String(partStatus))
        .toStdString();
}

// Runs the editor's commands through toolbar and menus, lets a hook answer the note dialog, and
// reads the outcome from the recorded PATCH and PUT requests.
class CommandTest : public AfterSalesTest {
protected:
    void TearDown() override {
        // The show hook is static and outlives a test. Hooks set below hold pointers or references
        // to variables of the test body, which are gone by now, so the hook must be emptied before
        // the windows are taken down.
        crmNotice::setShowHook({});
        AfterSalesTest::TearDown();
    }
    VertriebGarantie *opened(const std::string &json) {
        reply("GET", "qfleet/warranty/claim/4711", json);
        EXPECT_TRUE(windows::call("new:VertriebGarantie", "showClaim", Variant("4711")));
        return haupt->findChildren<VertriebGarantie *>().last();
    }
    // A plain command is found by the name of its action. A menu button sits in the toolbar as a
    // widget, so its name is on the widget and the action around it has to be asked. The action's
    // own flag is what counts, as it shows or hides the widget with it, and an unknown key counts
    // as not shown.
    static bool shown(QWidget *w, const char *key) {
        for (QAction *a : w->findChild<QToolBar *>("Toolbar1")->actions())
            if (a->objectName() == QLatin1String(key) ||
                (a->property("defaultWidget").isNull() &&
                 w->findChild<QToolBar *>("Toolbar1")->widgetForAction(a) &&
                 w->findChild<QToolBar *>("Toolbar1")->widgetForAction(a)->objectName() ==
                     QLatin1String(key)))
                return a->isVisible();
        return false;
    }
    // Triggers a menu entry without opening the menu, which would wait for the user. Qt ignores
    // trigger() on a disabled action, so a disabled entry shows up as a request that was not sent.
    static void entry(QWidget *w, const char *button, const char *key) {
        auto *b = w->findChild<QToolButton *>(QLatin1String(button));
        ASSERT_NE(b, nullptr);
        QAction *a = b->menu()->findChild<QAction *>(QLatin1String(key));
        ASSERT_NE(a, nullptr) << key;
        a->trigger();
    }
    // The note dialog answers with that text (nullopt: cancelled).
    static void noteAnswers(std::optional<QString> note, bool *asked = nullptr) {
        crmNotice::setShowHook([note, asked](crmNotice &d) {
            if (asked)
                *asked = true;
            if (!note) {
                d.reject();
                return;
            }
            d.findChild<QPlainTextEdit *>()->setPlainText(*note);
            d.accept();
        });
    }
    // Picks the PATCH requests to one path. The payment step goes to the claim's own path and a
    // decision to the path with /status/ behind it, so the two steps can be counted apart.
    std::vector<RecordedRequest> patches(const std::string &path) const {
        std::vector<RecordedRequest> out;
        for (const RecordedRequest &r : requestsTo(path))
            if (r.method == "PATCH")
                out.push_back(r);
        return out;
    }
};

// A decided claim may go back into processing until it is paid, so "progress" comes back for
// approved and rejected claims and is gone at "payed". An unknown status offers none of the four
// commands.
TEST_F(CommandTest, ToolbarFollowsStatusAndPayment) {
    struct Case {
        const char *status;
        const char *payment;
        std::vector<const char *> shown;
    } cases[] = {
        {"pending", "notreleased", {"progress"}},
        {"in_progress", "notreleased", {"inquire", "finish"}},
        {"inquire", "notreleased", {"inquire", "finish"}},
        {"approved", "notsettled", {"progress", "invoice"}},
        {"partly_approved", "released", {"progress", "invoice"}},
        {"approved", "payed", {}},
        {"partly_approved", "payed", {}},
        {"rejected", "rejected", {"progress"}},
        {"somewhere_else", "notreleased", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.status) + "/" + c.payment);
        auto *w = opened(claim(c.status, c.payment));
        // All four changing commands are checked in each case, so a button that stays visible by
        // mistake fails just like a missing one.
        for (const char *key : {"progress", "inquire", "finish", "invoice"}) {
            const bool expected =
                std::find_if(c.shown.begin(), c.shown.end(), [key](const char *k) {
                    return std::string(k) == key;
                }) != c.shown.end();
            EXPECT_EQ(shown(w, key), expected) << key;
        }
        // These commands don't depend on status or payment and must stay visible and enabled, even
        // for a paid claim or an unknown status.
        for (const char *key : {"save", "print", "notes", "documents", "remind"}) {
            EXPECT_TRUE(shown(w, key)) << key;
            EXPECT_TRUE(w->findChild<QAction *>(QLatin1String(key))->isEnabled()) << key;
        }
        w->closeWindow();
        settle();
    }
    // The face of a menu button shows its entries and sends nothing; the button shows the
    // picture of its image key.
    const struct {
        const char *status, *payment, *button, *image;
        QStringList entries;
    } faces[] = {{"in_progress",
                  "notreleased",
                  "finish",
                  "complete",
                  {"Genehmigt", "Teilweise genehmigt", "Abgelehnt"}},
                 {"approved",
                  "notsettled",
                  "invoice",
                  "invoice",
                  {"Abrechnung freigeben", "Rechnung erhalten", "Rechnung freigegeben",
                   "Rechnung abgelehnt", "Rechnung bezahlt", "Abrechnung nicht freigegeben"}}};
    for (const auto &f : faces) {
        SCOPED_TRACE(f.button);
        auto *w = opened(claim(f.status, f.payment));
        auto *button = w->findChild<QToolButton *>(QLatin1String(f.button));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->icon().isNull());
        // QIcon has no comparison of its own, so both icons are drawn at the same size and
        // compared by their pixels.
        EXPECT_EQ(button->icon().pixmap(16).toImage(),
                  haupt->imageListIcon(QLatin1String(f.image)).pixmap(16).toImage());
        // Opening the window has already sent a GET. Clearing the requests and questions here
        // means that the counts below cover only the click on the button.
        rest.server().clearRequests();
        answers.clear();
        QStringList shownEntries;
        // The click doesn't return while the menu is open, because the menu runs its own event
        // loop. The timer must therefore be set before the click: it fires inside that loop, reads
        // the entries and closes the menu again. If no menu came up, the list stays empty and the
        // comparison fails.
        QTimer::singleShot(0, [&shownEntries] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *a : menu->actions())
                    shownEntries << a->text();
                menu->close();
            }
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(shownEntries, f.entries);
        EXPECT_EQ(rest.server().requestCount(), 0u);
        EXPECT_TRUE(answers.asked().empty());
        w->closeWindow();
        settle();
    }
}

// Taking a claim into processing sends an empty body and asks nothing. The toolbar then follows
// the status in the reply, which is why "inquire" can be clicked next.
TEST_F(CommandTest, ProcessingAndInquiry) {
    auto *w = opened(claim("pending"));
    reply("PATCH", "qfleet/warranty/claim/4711/status/in_progress", claim("in_progress"));
    clickTool(w, "progress");
    auto sent = patches("qfleet/warranty/claim/4711/status/in_progress");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(recorded::at(sent, 0).body.isEmpty());
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_TRUE(shown(w, "inquire"));
    reply("PATCH", "qfleet/warranty/claim/4711/status/inquire", claim("inquire"));
    // The reply is already scripted when the dialog is cancelled, so the missing PATCH comes from
    // the cancel. The same click with a text then sends exactly one.
    noteAnswers(std::nullopt);
    clickTool(w, "inquire");
    EXPECT_TRUE(patches("qfleet/warranty/claim/4711/status/inquire").empty());
    noteAnswers(QStringLiteral("Bitte Bilder des Schadens nachreichen."));
    clickTool(w, "inquire");
    sent = patches("qfleet/warranty/claim/4711/status/inquire");
    ASSERT_EQ(sent.size(), 1u);
    // The order is read from the raw body, because a parsed QJsonObject sorts its keys and would
    // put "isPublic" first.
    EXPECT_EQ(keysInOrder(recorded::at(sent, 0).body),
              QStringList({"message", "title", "isPublic"}));
    EXPECT_EQ(body(recorded::at(sent, 0))["title"], "Rückfrage");
    EXPECT_EQ(body(recorded::at(sent, 0))["isPublic"], true);
}

// Open lines bring up a question before the decision. No leaves the lines as they are and the line
// checks then refuse, Yes gives the open lines the status of the decision, saves the claim and
// goes on only if the save worked.
TEST_F(CommandTest, DecisionWithOpenLines) {
    const QString workText = QStringLiteral("Es sind noch nicht alle Arbeitszeiten bearbeitet. "
                                            "Bitte prüfen Sie den Status der Arbeitszeiten und "
                                            "speichern Sie den Antrag.");
    // No: the work-time text, nothing sent.
    auto *w = opened(claim("in_progress", "notreleased", "pending"));
    answers.push(ZTBox::vbNo);
    bool noteAsked = false;
    noteAnswers(QString(), &noteAsked);
    entry(w, "finish", "approved");
    // Two boxes are expected: the question whether to set the open lines, answered with No, and
    // then the refusal by the line check. The note dialog must not come up in between.
    ASSERT_EQ(answers.asked().size(), 2u);
    EXPECT_EQ(answers.asked()[0].title, "Status setzen");
    EXPECT_TRUE(answers.asked()[0].text.contains(" auf den Status approved gesetzt"));
    EXPECT_EQ(answers.asked()[1].text, workText);
    EXPECT_FALSE(noteAsked);
    EXPECT_TRUE(patches("qfleet/warranty/claim/4711/status/approved").empty());

    // Yes, and the save fails: the decision stops.
    answers.clear();
    // The grid row is changed before the save, so it shows "abgelehnt" even though the server
    // refused the PUT. Neither the note nor the decision may follow.
    reply("PUT", "qfleet/warranty/claim/4711", R"({"message":"gesperrt"})", 500);
    answers.push(ZTBox::vbYes);
    entry(w, "finish", "rejected");
    EXPECT_EQ(w->worktimeTable()->item(0, VertriebGarantie::WorkStatus)->text(), "abgelehnt");
    EXPECT_FALSE(noteAsked);
    EXPECT_TRUE(patches("qfleet/warranty/claim/4711/status/rejected").empty());

    // Yes, saved: rows set, then the note and the decision.
    answers.clear();
    // A new window starts again from pending lines, this time with the part open too, so that one
    // Yes has to set both grids.
    w = opened(claim("in_progress", "notreleased", "pending", "pending"));
    // Three replies are needed for the chain: the PUT that saves the lines, the PATCH with the
    // decision, and the PATCH with the payment status. Each later step works on the claim from the
    // reply before it.
    reply("PUT", "qfleet/warranty/claim/4711",
          claim("in_progress", "notreleased", "partly_approved", "partly_approved"));
    reply("PATCH", "qfleet/warranty/claim/4711/status/partly_approved",
          claim("partly_approved", "notreleased", "partly_approved", "partly_approved"));
    reply("PATCH", "qfleet/warranty/claim/4711", claim("partly_approved", "notsettled"));
    answers.push(ZTBox::vbYes);
    noteAnswers(QStringLiteral("Teilweise genehmigt nach Rücksprache."), &noteAsked);
    entry(w, "finish", "partly_approved");
    EXPECT_TRUE(noteAsked);
    // The failed save above is recorded as well and carries "rejected". Taking the last PUT makes
    // sure that the body of the successful save is checked.
    const auto saved = [&] {
        QJsonObject last;
        for (const RecordedRequest &r : requestsTo("qfleet/warranty/claim/4711"))
            if (r.method == "PUT")
                last = body(r);
        return last;
    }();
    EXPECT_EQ(saved["workingTimes"].toArray()[0].toObject()["status"], "partly_approved");
    EXPECT_EQ(saved["spareParts"].toArray()[0].toObject()["status"], "partly_approved");
    const auto decision = patches("qfleet/warranty/claim/4711/status/partly_approved");
    ASSERT_EQ(decision.size(), 1u);
    EXPECT_EQ(keysInOrder(recorded::at(decision, 0).body),
              QStringList({"message", "title", "isPublic"}));
    EXPECT_EQ(body(recorded::at(decision, 0))["title"], "Teilweise Genehmigung");
    // The reply says "notreleased": the second step asks for "notsettled".
    const auto payment = patches("qfleet/warranty/claim/4711");
    ASSERT_EQ(payment.size(), 1u);
    // The whole body is compared, so the payment step may send this one member and nothing else.
    EXPECT_EQ(body(recorded::at(payment, 0)), QJsonObject({{"paymentStatus", "notsettled"}}));
    EXPECT_EQ(w->findChild<QLineEdit *>("paymentStatus")->text(), "Abrechnung freigeben");
}

// An added part is "genehmigt" from the start, so no question about open lines comes up and the
// list of texts holds just the refusal for the missing id.
TEST_F(CommandTest, DecisionChecksAndNotes) {
    // An unsaved row blocks with its text, also when decided.
    auto *w = opened(claim("in_progress"));
    control<QToolButton>(w, "btn_addSparePart")->click();
    entry(w, "finish", "approved");
    EXPECT_EQ(answers.texts(), std::vector<QString>({"Es sind noch nicht alle Ersatzteile "
                                                     "gespeichert. Bitte speichern Sie den "
                                                     "Antrag."}));
    // "Genehmigt" takes an empty note, the others refuse it in the dialog.
    struct Case {
        const char *key;
        const char *subject;
        bool emptyAccepted;
    } cases[] = {{"approved", "Genehmigung", true},
                 {"partly_approved", "Teilweise Genehmigung", false},
                 {"rejected", "Ablehnung", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // Each case opens a claim that is already "payed", so the decision's reply gives no reason
        // for a second step and the path of the claim itself must see no PATCH.
        w = opened(claim("in_progress", "payed"));
        answers.clear();
        const std::string path = std::string("qfleet/warranty/claim/4711/status/") + c.key;
        reply("PATCH", path, claim(c.key, "payed"));
        QString subject;
        // The hook notes the subject the dialog was opened with and then tries to accept an empty
        // text. Whether that goes through is left to the dialog: an approval is sent, while for
        // the other two accept() leads to no PATCH.
        crmNotice::setShowHook([&subject](crmNotice &d) {
            subject = d.findChild<QLineEdit *>()->text();
            d.findChild<QPlainTextEdit *>()->setPlainText(QString());
            d.accept();
        });
        entry(w, "finish", c.key);
        EXPECT_EQ(subject, c.subject);
        // Requests pile up over the loop, but each decision has its own path, so the count of 0 or
        // 1 belongs to this case.
        EXPECT_EQ(patches(path).size(), c.emptyAccepted ? 1u : 0u);
        // No second step: the payment was not "notreleased".
        EXPECT_TRUE(patches("qfleet/warranty/claim/4711").empty());
    }
}

// The first failing check decides the message. Working times come before parts, and for each kind
// the order is: a row without an id, a row that is open in the grid, then a line that is still
// pending in the claim behind the grid.
TEST_F(CommandTest, DecisionLineChecksComeInTheirOrder) {
    const QString workUnsaved = QStringLiteral(
        "Es sind noch nicht alle Arbeitszeiten gespeichert. Bitte speichern Sie den Antrag.");
    const QString workOpen = QStringLiteral(
        "Es sind noch nicht alle Arbeitszeiten bearbeitet. Bitte prüfen Sie den Status der "
        "Arbeitszeiten und speichern Sie den Antrag.");
    const QString partUnsaved = QStringLiteral(
        "Es sind noch nicht alle Ersatzteile gespeichert. Bitte speichern Sie den Antrag.");
    const QString partOpen = QStringLiteral(
        "Es sind noch nicht alle Ersatzteile gespeichert. Bitte prüfen Sie den Status der "
        "Ersatzteile und speichern Sie den Antrag.");
    // Sets the label directly in the cell and leaves the claim itself as loaded. That is how a row
    // can look decided while the claim still says pending.
    const auto label = [](QTableWidget *g, int row, int column, const char *text) {
        g->item(row, column)->setText(QString::fromUtf8(text));
    };
    // The change is made after loading and before the decision, and the message is the text of the
    // last box, compared in full.
    struct Case {
        const char *name;
        const char *work, *part; // the loaded lines' status
        std::function<void(VertriebGarantie *)> change;
        QString message;
    };
    // Some texts differ in small ways that are compared exactly. The message for work still
    // pending in the claim is the one for open work without its last full stop, hence chopped(1),
    // and an open part is reported as not saved ("gespeichert"). Row 1 is the added row, since the
    // claim brings only row 0.
    const std::vector<Case> cases = {
        {"unsaved work and unsaved part: the work first", "approved", "approved",
         [](VertriebGarantie *w) {
             control<QToolButton>(w, "btn_addWorkTime")->click();
             control<QToolButton>(w, "btn_addSparePart")->click();
         },
         workUnsaved},
        {"an unsaved open work row: its id first", "approved", "approved",
         [&](VertriebGarantie *w) {
             control<QToolButton>(w, "btn_addWorkTime")->click();
             label(w->worktimeTable(), 1, VertriebGarantie::WorkStatus, "offen");
         },
         workUnsaved},
        {"open work before an unsaved part", "pending", "approved",
         [](VertriebGarantie *w) { control<QToolButton>(w, "btn_addSparePart")->click(); },
         workOpen},
        {"work still pending in the claim", "pending", "approved",
         [&](VertriebGarantie *w) {
             label(w->worktimeTable(), 0, VertriebGarantie::WorkStatus, "genehmigt");
         },
         workOpen.chopped(1)},
        {"an unsaved part", "approved", "approved",
         [](VertriebGarantie *w) { control<QToolButton>(w, "btn_addSparePart")->click(); },
         partUnsaved},
        {"an open part", "approved", "pending", [](VertriebGarantie *) {}, partOpen},
        {"a part still pending in the claim", "approved", "pending",
         [&](VertriebGarantie *w) {
             label(w->sparePartsTable(), 0, VertriebGarantie::PartStatus, "genehmigt");
         },
         QStringLiteral("Es sind noch nicht alle Ersatzteile bearbeitet. Bitte prüfen Sie den "
                        "Status der Ersatzteile und speichern Sie den Antrag")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *w = opened(claim("in_progress", "notreleased", c.work, c.part));
        c.change(w);
        // Cleared only after the change, so that a box from the change or an unused No from the
        // case before doesn't get into this one.
        answers.clear();
        // Open lines ask first; No leaves them for the checks.
        answers.push(ZTBox::vbNo);
        bool noteAsked = false;
        noteAnswers(QString(), &noteAsked);
        entry(w, "finish", "approved");
        ASSERT_FALSE(answers.asked().empty());
        // Looks at the last box, because with open lines the question comes first and the refusal
        // second. In the cases without a question the refusal is the only one.
        EXPECT_EQ(answers.asked().back().text, c.message);
        EXPECT_EQ(answers.asked().back().title, "Fehler");
        EXPECT_FALSE(noteAsked);
        EXPECT_TRUE(patches("qfleet/warranty/claim/4711/status/approved").empty());
        w->closeWindow();
        settle();
    }
}

// The reply says "notreleased", which after an approval would lead to the second PATCH. After a
// rejection the same reply must not, so the claim's own path stays without one.
TEST_F(CommandTest, RejectionNeverSendsThePaymentStep) {
    auto *w = opened(claim("in_progress"));
    reply("PATCH", "qfleet/warranty/claim/4711/status/rejected", claim("rejected", "notreleased"));
    noteAnswers(QStringLiteral("Kein Garantiefall, Verschleißteil."));
    entry(w, "finish", "rejected");
    EXPECT_EQ(patches("qfleet/warranty/claim/4711/status/rejected").size(), 1u);
    EXPECT_TRUE(patches("qfleet/warranty/claim/4711").empty());
}

// "payed" closes the claim and is the entry that asks first, and No sends nothing. "notreleased"
// goes out without a question.
TEST_F(CommandTest, PaymentStatusAsksOnlyForPayedAndChangesByTheReply) {
    auto *w = opened(claim("approved", "notsettled"));
    answers.push(ZTBox::vbNo);
    entry(w, "invoice", "payed");
    EXPECT_EQ(answers.asked().at(0).title, "Abschließen?");
    EXPECT_TRUE(patches("qfleet/warranty/claim/4711").empty());
    answers.clear();
    reply("PATCH", "qfleet/warranty/claim/4711", claim("approved", "notreleased"));
    entry(w, "invoice", "notreleased");
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_EQ(body(patches("qfleet/warranty/claim/4711").at(0)),
              QJsonObject({{"paymentStatus", "notreleased"}}));
    // A failed PATCH leaves the held status and the next save as before.
    reply("PATCH", "qfleet/warranty/claim/4711", R"({"message":"nein"})", 500);
    entry(w, "invoice", "released");
    // The held claim changes by the server's reply and not by the chosen entry. After the 500 it
    // is still "notreleased" from the PATCH before, and the save that follows must send that and
    // not "released".
    EXPECT_EQ(w->claim()->Item("paymentStatus").toString(), "notreleased");
    reply("PUT", "qfleet/warranty/claim/4711", claim("approved", "notreleased"));
    ASSERT_TRUE(w->saveClaim());
    for (const RecordedRequest &r : requestsTo("qfleet/warranty/claim/4711"))
        if (r.method == "PUT")
            EXPECT_EQ(body(r)["paymentStatus"], "notreleased");
}

// The claim is printed from a PDF that the server makes, shown under a file name with the claim
// number and with the letterhead box ticked.
TEST_F(CommandTest, PrintAndPages) {
    auto *w = opened(claim("pending"));
    rest.script("GET", "/api/qfleet/warranty/claim/4711/print/claim",
                pdfReply(makePdf(QStringLiteral("Garantieantrag"))));
    clickTool(w, "print");
    const auto pdfs = haupt->findChildren<PDFPrinter *>();
    ASSERT_FALSE(pdfs.isEmpty());
    EXPECT_EQ(requestsTo("qfleet/warranty/claim/4711/print/claim").size(), 1u);
    EXPECT_EQ(QFileInfo(pdfs.last()->shownFile()).fileName(), "Garantieantrag_4711.pdf");
    EXPECT_TRUE(pdfs.last()->briefpapier()->isChecked());
    for (const char *key : {"notes", "documents", "remind"})
        clickTool(w, key);
    // The three clicks above open the pages in the order notes, documents, reminder, so the
    // positions 0 to 2 below follow that order. Without the stop here the later reads would have
    // nothing to look at.
    ASSERT_EQ(webModules.size(), 3u);
    EXPECT_EQ(recorded::at(webModules, 0).params, "object=qfleet_warranty_claim&object_id=4711");
    EXPECT_EQ(recorded::at(webModules, 0).title, "Notizen zu Antrag 4711");
    EXPECT_TRUE(recorded::at(webModules, 0).sharedWindow);
    EXPECT_EQ(recorded::at(webModules, 0).widthTwips, 0);
    EXPECT_EQ(recorded::at(webModules, 1).params, "object=qfleet_warranty_claim&object_id=4711");
    EXPECT_EQ(recorded::at(webModules, 1).title, "Dokumente zu Antrag 4711");
    // The reminder page takes the number as id_object, while notes and documents use object_id. It
    // is also the page with a size of its own, 500 by 500 pixels turned into twips, where the
    // notes page has a width of 0.
    EXPECT_EQ(recorded::at(webModules, 2).params, "object=qfleet_warranty_claim&id_object=4711");
    EXPECT_EQ(recorded::at(webModules, 2).title, "Merkzettel Antrag 4711");
    EXPECT_EQ(recorded::at(webModules, 2).widthTwips, Module4::pixelToTwipsX(500));
    EXPECT_EQ(recorded::at(webModules, 2).heightTwips, Module4::pixelToTwipsY(500));
}

} // namespace

namespace {

// Opens the claim list with three partners and an empty search result as a base. The tests compare
// the query sent to the server as an ordered list, because several parameters come up more than
// once.
class ClaimListTest : public AfterSalesTest {
protected:
    void SetUp() override {
        AfterSalesTest::SetUp();
        // The partner ids 1, 3 and 7 have gaps on purpose of the checks below: row 1 of the list
        // is id 3 and row 2 is id 7, so a mix-up of row and id would be seen.
        service.on("mandant", "doGetList",
                   ztreply::rows({{{"mandantid", "1"}, {"mandant", "Demo"}},
                                  {{"mandantid", "3"}, {"mandant", "Nord"}},
                                  {{"mandantid", "7"}, {"mandant", "Süd"}}}));
        reply("GET", "qfleet/warranty/claim", "[]");
    }
    VertriebGarantieListe *list() {
        return open<VertriebGarantieListe>("new:VertriebGarantieListe");
    }
    // Forgets earlier requests, searches once and returns the parameters of that search in the
    // order sent. If no request went out, the result is empty and a comparison with an expected
    // query fails.
    Query searched(VertriebGarantieListe *w) {
        rest.server().clearRequests();
        clickTool(w, "search");
        const auto r = requestsTo("qfleet/warranty/claim");
        return r.empty() ? Query() : query(recorded::last(r));
    }
    static QTreeWidget *partners(QWidget *w) { return control<QTreeWidget>(w, "partnerList"); }
};

// Without a remembered filter the window starts with the three open status values and with all the
// listed cases and payment states ticked. No partner, text or date parameter is sent as long as
// those fields are empty.
TEST_F(ClaimListTest, AFreshWindowSendsTheOpenWork) {
    deleteSetting("WarrantyClaimsFilter");
    auto *w = list();
    EXPECT_EQ(w->windowTitle(), "Garantieanträge");
    Query expected = {{"filter[status][]", "pending"},
                      {"filter[status][]", "inquire"},
                      {"filter[status][]", "in_progress"}};
    for (const char *c : {"service_contract", "warranty_pre_approval", "warranty", "gw", "fsa",
                          "spare_parts_warranty", "rsa"})
        expected.push_back({"filter[warrantyCase][]", c});
    for (const char *p : {"notsettled", "invoiced", "payed", "notreleased", "released", "rejected"})
        expected.push_back({"filter[paymentStatus][]", p});
    EXPECT_EQ(searched(w), expected);
    // The default "none" would come back if the setting were still missing. The empty text shows
    // that the search has stored the choice of no partner.
    EXPECT_EQ(getSetting("WarrantyClaimsFilter", "Partner", "none"), "");
    // Every status box unticked: no status parameter.
    for (int i : {0, 1, 2, 4, 5, 6})
        control<QCheckBox>(w, QStringLiteral("status(%1)").arg(i))->setChecked(false);
    const Query none = searched(w);
    EXPECT_TRUE(std::none_of(none.begin(), none.end(),
                             [](const auto &p) { return p.first == "filter[status][]"; }));
}

// The parameters come in a fixed order: status, case and payment first, then the partners, the
// text fields, the year if ticked, and the two dates at the end.
TEST_F(ClaimListTest, PartnersAreRememberedAndFiltersFollowInOrder) {
    deleteSetting("WarrantyClaimsFilter");
    auto *w = list();
    for (int i : {1, 2})
        partners(w)->topLevelItem(i)->setCheckState(0, Qt::Checked);
    // The blank and the ampersand in these values test the encoding. An ampersand sent as it is
    // would cut the number to "GA" and start a new parameter.
    control<QLineEdit>(w, "ew_claim_number")->setText("EW 1");
    control<QLineEdit>(w, "number")->setText("GA&7");
    control<QLineEdit>(w, "zip")->setText("809");
    control<QLineEdit>(w, "vin")->setText("YV2");
    control<QLineEdit>(w, "partnerTransactionNumber")->setText("SN-1");
    control<QLineEdit>(w, "dateFrom")->setText("2026-01-01");
    control<QLineEdit>(w, "dateTo")->setText("2026-12-31");
    Query q = searched(w);
    // Two partners, five text fields and two dates make nine parameters. The ones before them come
    // from the ticked boxes and are covered by the test of a fresh window.
    Query tail(q.end() - 9, q.end());
    EXPECT_EQ(tail, Query({{"filter[idMandant][]", "3"},
                           {"filter[idMandant][]", "7"},
                           {"filter[ewClaimNumber]", "EW 1"},
                           {"filter[number]", "GA&7"},
                           {"filter[zip]", "809"},
                           {"filter[vin]", "YV2"},
                           {"filter[partnerTransactionNumber]", "SN-1"},
                           {"filter[startDate]", "2026-01-01"},
                           {"filter[endDate]", "2026-12-31"}}));
    // The ticked partners are stored by id, with a comma after each one including the last.
    EXPECT_EQ(getSetting("WarrantyClaimsFilter", "Partner"), "3,7,");
    // "Jahr" unticked sends no year; ticked it goes before the dates.
    control<QCheckBox>(w, "zeitraum")->setChecked(true);
    q = searched(w);
    // The two dates stay at the end, so the third entry from behind is the year, taken from the
    // current date.
    EXPECT_EQ(q[q.size() - 3],
              std::make_pair(QString("filter[year]"), QString::number(today().year())));
    // The export: the same without the postcode, the memory untouched.
    partners(w)->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    QTemporaryDir dir;
    rest.script(
        "GET", "/api/qfleet/warranty/claim",
        {200, "PK-x", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", {}});
    // Queues the answer for the file dialog, so the export writes into the temporary folder
    // without a window that waits for the user.
    fileAnswers.push_back(dir.filePath("a.xlsx"));
    rest.server().clearRequests();
    clickTool(w, "export");
    const Query exported = query(requestsTo("qfleet/warranty/claim").at(0));
    EXPECT_TRUE(std::none_of(exported.begin(), exported.end(),
                             [](const auto &p) { return p.first == "filter[zip]"; }));
    // q comes from the second search and includes the year, so it holds 16 box parameters, 9
    // filters and 1 year, 26 in all. The export is left with 24.
    EXPECT_EQ(exported.size(), q.size() - 2); // one partner less, no postcode
    EXPECT_EQ(getSetting("WarrantyClaimsFilter", "Partner"), "3,7,");
    EXPECT_EQ(readTestFile(dir.filePath("a.xlsx")), "PK-x");
    // The next window opens with both ticked.
    auto *next = list();
    EXPECT_EQ(partners(next)->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(partners(next)->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(partners(next)->topLevelItem(2)->checkState(0), Qt::Checked);
}

// 120 times 0.1 must give exactly 12 and 120 times 0.2 exactly 24. Adding up doubles would drift,
// as ten times 0.1 already comes to slightly less than 1, and the shown sum could then carry stray
// digits.
TEST_F(ClaimListTest, RowsCountAndExactSums) {
    QStringList rows;
    for (int i = 1; i <= 120; ++i)
        rows << QStringLiteral(R"({"id":%1,"number":"GA-%1","status":"pending","releasedAmount":0.1,
                                   "totalAmount":0.2,"mandant":{"label":"Süd"}})")
                    .arg(i);
    reply("GET", "qfleet/warranty/claim", ("[" + rows.join(',') + "]").toStdString());
    auto *w = list();
    clickTool(w, "search");
    QTreeWidget *l = control<QTreeWidget>(w, "ListView1");
    ASSERT_EQ(l->topLevelItemCount(), 120);
    // The running number is filled up with zeros to three digits, so sorting it as text gives the
    // right order. Without them "10" would come before "2".
    l->sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(l->topLevelItem(0)->text(0), "001");
    EXPECT_EQ(l->topLevelItem(119)->text(0), "120");
    EXPECT_EQ(control<QLineEdit>(w, "cntClaims")->text(), "120");
    EXPECT_EQ(control<QLineEdit>(w, "sumAmount")->text(), "12");
    EXPECT_EQ(control<QLineEdit>(w, "sumTotal")->text(), "24");
    // A failed search keeps list and totals; an empty answer gives 0.
    reply("GET", "qfleet/warranty/claim", R"({"message":"kaputt"})", 500);
    clickTool(w, "search");
    EXPECT_EQ(l->topLevelItemCount(), 120);
    EXPECT_EQ(control<QLineEdit>(w, "sumAmount")->text(), "12");
    reply("GET", "qfleet/warranty/claim", "[]");
    clickTool(w, "search");
    EXPECT_EQ(l->topLevelItemCount(), 0);
    EXPECT_EQ(control<QLineEdit>(w, "cntClaims")->text(), "0");
    EXPECT_EQ(control<QLineEdit>(w, "sumAmount")->text(), "0");
    EXPECT_EQ(control<QLineEdit>(w, "sumTotal")->text(), "0");
}

// Types a filter, searches and opens a claim by double click. List and editor ask different paths,
// so both replies are scripted before the window opens.
TEST_F(ClaimListTest, UserFiltersAndOpensAClaim) {
    reply("GET", "qfleet/warranty/claim",
          R"([{"id":4711,"vehicleVin":"YV2A","number":"4711","warrantyCase":"rsa",
               "mandant":{"label":"Süd"},"date":"2026-12-01","status":"in_progress",
               "paymentStatus":"notreleased","releasedAmount":285,"totalAmount":300.5}])");
    reply("GET", "qfleet/warranty/claim/4711", claim("in_progress"));
    auto *w = list();
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
    QTest::keyClicks(control<QLineEdit>(w, "vin"), "YV2");
    clickTool(w, "search");
    QTreeWidget *l = control<QTreeWidget>(w, "ListView1");
    ASSERT_EQ(l->topLevelItemCount(), 1);
    EXPECT_EQ(l->topLevelItem(0)->text(8), "285,00");
    // Editors are counted before the first double click, so the check below measures the growth.
    // Opening the same row twice must give two more windows and not bring the first one back to
    // the front.
    const int before = haupt->findChildren<VertriebGarantie *>().size();
    doubleClickRow(l, 0);
    // An opened row is marked with bold text in column 1 and an icon in column 0, so the user can
    // see which claims were already looked at.
    EXPECT_TRUE(l->topLevelItem(0)->font(1).bold());
    EXPECT_FALSE(l->topLevelItem(0)->icon(0).isNull());
    doubleClickRow(l, 0);
    EXPECT_EQ(haupt->findChildren<VertriebGarantie *>().size(), before + 2);
    auto *editor = haupt->findChildren<VertriebGarantie *>().last();
    EXPECT_EQ(editor->windowTitle(), "Antrag 4711");
}

// The whole way from a new claim to an approved one. Both lines are approved from the start, so no
// question about open lines comes up and the note leads straight to the decision.
TEST_F(CommandTest, UserTakesAClaimIntoProcessingAndApprovesIt) {
    auto *w = opened(claim("pending"));
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
    reply("PATCH", "qfleet/warranty/claim/4711/status/in_progress", claim("in_progress"));
    QToolBar *bar = w->findChild<QToolBar *>("Toolbar1");
    QTest::mouseClick(bar->widgetForAction(w->findChild<QAction *>("progress")), Qt::LeftButton);
    ASSERT_TRUE(shown(w, "finish"));
    // The reply to the decision still says "notreleased", which triggers the second PATCH to the
    // claim itself. Its reply brings "notsettled", and from there come the caption "Abrechnung
    // freigeben" and the "invoice" button.
    reply("PATCH", "qfleet/warranty/claim/4711/status/approved", claim("approved", "notreleased"));
    reply("PATCH", "qfleet/warranty/claim/4711", claim("approved", "notsettled"));
    noteAnswers(QStringLiteral("Genehmigt wie beantragt."));
    entry(w, "finish", "approved");
    EXPECT_EQ(patches("qfleet/warranty/claim/4711/status/approved").size(), 1u);
    EXPECT_EQ(w->findChild<QLineEdit *>("paymentStatus")->text(), "Abrechnung freigeben");
    EXPECT_TRUE(shown(w, "invoice"));
    // The approved status locks the editor at once, without loading the claim again.
    EXPECT_TRUE(w->worktimeTable()->isEnabled() == false);
}

} // namespace
