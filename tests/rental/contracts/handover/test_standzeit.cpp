/*
 * Drives the Standzeit window through its own widgets and checks what it sends, what it tells the
 * user and what it shows afterwards. Each test first registers a canned reply for a controller
 * action, then creates the window, enters it through add for a new period or load for a stored
 * one, and clicks its buttons. The requests are read back with requestsOf and the message boxes
 * from answers, which also supplies the button for a question. Replies and answers therefore have
 * to be in place before the click that uses them.
 */
#include "rental/contracts/mietneu_fixture.h"

#include "print/pdfprinter.h"
#include "rental/contracts/standzeit.h"
#include "shell/haupt_services.h"
#include "support/layoutcheck.h"
#include "support/recorded.h"

#include <gmock/gmock.h>

#include <QCalendarWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>

namespace {

// Adds a recorder for web module requests to the contract fixture, so that the notes and documents
// buttons can be checked by the request they make.
class StandzeitTest : public MietneuTest {
protected:
    void SetUp() override {
        MietneuTest::SetUp();
        // The hook keeps a pointer to this fixture, so it may not outlive it; TearDown takes it
        // out again.
        shell::setWebModuleHookForTests([this](const shell::WebModuleRequest &r) {
            webModules.push_back(r);
            return QString();
        });
    }
    void TearDown() override {
        // An empty hook replaces the lambda before the base is torn down. Left in place, it would
        // push into a destroyed vector when a later test opens a web module.
        shell::setWebModuleHookForTests({});
        MietneuTest::TearDown();
    }

    static QString boxText(const ZTBoxRequest &r) { return r.text; }

    // Holds the requests in the order they were made. GoogleTest builds a new fixture object for
    // each test, so it starts empty.
    std::vector<shell::WebModuleRequest> webModules;
};

// The label differs from the contract number on purpose: the load test can tell the text shown,
// "4711 Nordbau", from the tag kept behind it, "4711".
const ztreply::Row kPeriod = {{"id", "12"},
                              {"id_mietvertrag", "4711"},
                              {"mietvertrag_label", "4711 Nordbau"},
                              {"date_from", "2026-12-03"},
                              {"date_to", "2026-12-05"},
                              {"notice", "Werkstatt"},
                              {"num_notices", "2"},
                              {"num_documents", "0"}};

// Each row is one state of the mask at the moment of saving. Complaints are gathered into a single
// box in the order contract, begin, end, reason, and a save with a complaint sends nothing.
TEST_F(StandzeitTest, TheSaveChecksCollectOneBoxInOrder) {
    const QString contract = "Bitte erfassen Sie die Vertragsnummer";
    const QString begin = "Bitte erfassen Sie den Beginn der Standzeit";
    const QString end = "Bitte erfassen Sie das Ende der Standzeit";
    const QString order = "Der Beginn liegt nach dem Ende";
    const QString reason = "Bitte erfassen Sie eine Begründung für die Standzeit";
    struct Case {
        const char *name;
        const char *contract, *id, *from, *to, *notice;
        QStringList messages; // empty: saved
    };
    // Begin and end may be the same day; only a later begin is refused. The reason is required
    // only while the id is empty: with id 12 an empty notice is saved, without an id the same
    // entries are refused.
    const Case cases[] = {
        {"nothing entered", "4711", "", "", "", "", {begin, end, reason}},
        {"no contract either", "", "", "", "", "", {contract, begin, end, reason}},
        {"only the begin", "4711", "", "2026-12-03", "", "x", {end}},
        {"only the end", "4711", "", "", "2026-12-05", "x", {begin}},
        {"begin after end", "4711", "", "2026-12-06", "2026-12-05", "x", {order}},
        {"the same day", "4711", "", "2026-12-05", "2026-12-05", "x", {}},
        {"saved before, no reason", "4711", "12", "2026-12-03", "2026-12-05", "", {}},
        {"new, no reason", "4711", "", "2026-12-03", "2026-12-05", "", {reason}},
    };
    // The reply has to carry a usable id, or the cases that save would raise the box about a
    // missing number and their check for no boxes would fail.
    service.on("StandzeitenController", "saveStandzeit", row({{"id", "12"}}));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        // The request count runs on through all cases, so each compares with the value before its
        // own window. A saving case allows exactly one request for creating, filling and clicking
        // together.
        const size_t before = service.count();
        Standzeit *w = Standzeit::create();
        w->add(QString::fromUtf8(c.contract));
        // Writing the id into the field stands in for a period saved earlier, without a load
        // request that would disturb the count.
        w->id->setText(QString::fromUtf8(c.id));
        w->date_from->setText(QString::fromUtf8(c.from));
        w->date_to->setText(QString::fromUtf8(c.to));
        w->notice->setPlainText(QString::fromUtf8(c.notice));
        w->btn_save->click();
        if (c.messages.isEmpty()) {
            EXPECT_TRUE(answers.asked().empty());
            EXPECT_EQ(service.count(), before + 1);
        } else {
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_EQ(answers.asked()[0].title, "Fehler");
            // Every message ends in a line break, the last one too. With only the begin entered
            // the text is the sentence about the end plus one "\r\n".
            EXPECT_EQ(answers.asked()[0].text.toStdString(),
                      (c.messages.join("\r\n") + "\r\n").toStdString());
            EXPECT_EQ(service.count(), before);
            // A refused save leaves the user's entries in the mask.
            EXPECT_EQ(w->date_from->text(), QString::fromUtf8(c.from));
        }
        w->closeWindow();
    }
}

// Follows one period from the empty mask to its second save. The first request has an empty id,
// the server answers 31, and the window must keep that number so that the next save names the same
// period.
TEST_F(StandzeitTest, ANewPeriodIsSavedByNameAndASecondSaveSendsItsId) {
    service.on("StandzeitenController", "saveStandzeit", row({{"id", "31"}}));
    Standzeit *w = Standzeit::create();
    w->add("4711");
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->actionsShown());
    EXPECT_FALSE(w->btn_remove->isVisible());
    EXPECT_EQ(controlTag(w->id_mietvertrag), "4711");
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
    EXPECT_TRUE(hasCloseButton(w->frame()));

    // The calendars: a chosen date goes in, a cancelled one keeps it.
    Kalender::setShowHook([](Kalender &k) {
        // Plays the user inside the calendar: picks 3 December and confirms. Both date buttons run
        // through this hook, so begin and end get the same day, which the save accepts.
        k.findChild<QCalendarWidget *>(QStringLiteral("Calendar1"))
            ->setSelectedDate(QDate(2026, 12, 3));
        k.findChild<QToolButton *>(QStringLiteral("Command1"))->click();
    });
    w->btn_beginn->click();
    w->btn_ende->click();
    // This hook closes the calendar without confirming; the end date chosen before must survive.
    Kalender::setShowHook([](Kalender &k) { k.close(); });
    w->btn_ende->click();
    EXPECT_EQ(w->date_from->text(), "2026-12-03");
    EXPECT_EQ(w->date_to->text(), "2026-12-03");
    w->notice->setPlainText("Werkstatt");

    w->btn_save->click();
    auto saves = requestsOf("StandzeitenController", "saveStandzeit");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(recorded::at(saves, 0).param("id"), "");
    EXPECT_EQ(recorded::at(saves, 0).param("id_mietvertrag"), "4711");
    EXPECT_EQ(recorded::at(saves, 0).param("date_from"), "2026-12-03");
    EXPECT_EQ(recorded::at(saves, 0).param("date_to"), "2026-12-03");
    EXPECT_EQ(recorded::at(saves, 0).param("notice"), "Werkstatt");
    EXPECT_TRUE(recorded::at(saves, 0).has("num_notices"));
    // Fields travel under their object names. A button holds no value and stays out of the
    // request.
    EXPECT_FALSE(recorded::at(saves, 0).has("btn_save"));
    EXPECT_EQ(w->id->text(), "31");
    EXPECT_TRUE(w->actionsShown());
    EXPECT_TRUE(w->btn_remove->isVisible());

    // The period now has id 31, so the emptied reason no longer stops the save.
    w->notice->clear();
    w->btn_save->click();
    // Fetched again because the first list was taken before the second click.
    saves = requestsOf("StandzeitenController", "saveStandzeit");
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(recorded::at(saves, 1).param("id"), "31");
    EXPECT_TRUE(answers.asked().empty());
}

// A reply counts as a save only if it brings a number. An empty id, 0, "x12" and a reply without
// data all lead to the same box, and the window stays in its unsaved state.
TEST_F(StandzeitTest, ASaveAnswerWithoutANumberIsReportedAndNothingIsShownSaved) {
    for (const std::string &reply :
         {row({{"id", ""}}), row({{"id", "0"}}), row({{"id", "x12"}}), ztreply::emptyData()}) {
        SCOPED_TRACE(reply);
        service.on("StandzeitenController", "saveStandzeit", reply);
        Standzeit *w = Standzeit::create();
        w->add("4711");
        // Complete entries get the save past its own checks, so the one box can only come from the
        // reply.
        w->date_from->setText("2026-12-03");
        w->date_to->setText("2026-12-04");
        w->notice->setPlainText("Werkstatt");
        answers.clear();
        w->btn_save->click();
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text,
                  "Der Server hat keine Nummer der Standzeit zurückgegeben. Die Standzeit wurde "
                  "nicht gespeichert.");
        EXPECT_EQ(answers.asked()[0].title, "Standzeit");
        EXPECT_EQ(w->id->text(), "");
        EXPECT_FALSE(w->actionsShown());
        w->closeWindow();
    }
}

TEST_F(StandzeitTest, LoadShowsAKnownPeriodAndNothingForAnUnknownOne) {
    service.on("StandzeitenController", "getStandzeit", ztreply::emptyData());
    // The window may delete itself when nothing is found; QPointer turns null then, where a plain
    // pointer would dangle.
    QPointer<Standzeit> unknown = Standzeit::create();
    unknown->load("99");
    // Objects released with deleteLater die only when this event is delivered, and no event loop
    // is running here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!unknown || !unknown->isVisible());
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Unter dieser Nummer wurde keine Standzeit gefunden\r\n99");
    EXPECT_EQ(answers.asked()[0].title, "Keine Standzeit gefunden");
    ASSERT_EQ(requestsOf("StandzeitenController", "getStandzeit").size(), 1u);
    EXPECT_EQ(recorded::at(requestsOf("StandzeitenController", "getStandzeit"), 0).param("id"),
              "99");

    service.on("StandzeitenController", "getStandzeit", row(kPeriod));
    Standzeit *w = Standzeit::create();
    w->load("12");
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->actionsShown());
    EXPECT_EQ(w->id->text(), "12");
    EXPECT_EQ(w->id_mietvertrag->text(), "4711 Nordbau");
    EXPECT_EQ(controlTag(w->id_mietvertrag), "4711");
    EXPECT_EQ(w->notice->toPlainText(), "Werkstatt");
    EXPECT_EQ(w->num_notices->text(), "2");
    EXPECT_TRUE(w->num_notices->isVisible());
}

TEST_F(StandzeitTest, CancellingAsksFirstAndClosesOnlyOnARow) {
    service.on("StandzeitenController", "getStandzeit", row(kPeriod));
    QPointer<Standzeit> w = Standzeit::create();
    w->load("12");

    // The answer is queued before the click, since the question is asked and answered within it.
    answers.push(ZTBox::vbCancel);
    w->btn_remove->click();
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, "Stornieren?");
    EXPECT_EQ(answers.asked()[0].text, "Soll diese Standzeit wirklich storniert werden?");
    EXPECT_TRUE(requestsOf("StandzeitenController", "doStornoStandzeit").empty());

    // The user agrees, but the reply has no row: the cancellation is not confirmed, so the window
    // must stay open.
    service.on("StandzeitenController", "doStornoStandzeit", ztreply::emptyData());
    answers.push(ZTBox::vbOK);
    w->btn_remove->click();
    ASSERT_EQ(requestsOf("StandzeitenController", "doStornoStandzeit").size(), 1u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());

    service.on("StandzeitenController", "doStornoStandzeit", row({{"id", "12"}}));
    answers.push(ZTBox::vbOK);
    w->btn_remove->click();
    const auto cancels = requestsOf("StandzeitenController", "doStornoStandzeit");
    // Two requests for three clicks, because the declined question sent none.
    ASSERT_EQ(cancels.size(), 2u);
    EXPECT_EQ(recorded::at(cancels, 1).param("id"), "12");
    EXPECT_EQ(recorded::at(cancels, 1).param("id_mietvertrag"), "4711");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
}

TEST_F(StandzeitTest, PrintNotesAndDocumentsOfASavedPeriod) {
    // The label contains path characters. Taken over unchanged into the file name, "../4711/x"
    // would bring in slashes and could lead out of the folder.
    service.on("StandzeitenController", "getStandzeit",
               row(merged(kPeriod, {{"mietvertrag_label", "../4711/x"}})));
    settingsStore().set("Formulare:Ueberfuehrung:Briefpapier", "2");
    Standzeit *w = Standzeit::create();
    w->load("12");
    w->btn_print->click();
    const auto pdfs = haupt->findChildren<PDFPrinter *>();
    ASSERT_EQ(pdfs.size(), 1);
    const QString name = pdfs[0]->storedFileName();
    EXPECT_FALSE(name.contains(u'/'));
    EXPECT_FALSE(name.startsWith(u'.'));
    EXPECT_TRUE(name.startsWith("Standzeit_")) << name.toStdString();
    EXPECT_TRUE(name.endsWith("_12.pdf")) << name.toStdString();
    EXPECT_TRUE(pdfs[0]->letterheadShown());

    w->btn_notes->click();
    w->btn_documents->click();
    ASSERT_EQ(webModules.size(), 2u);
    EXPECT_EQ(recorded::at(webModules, 0).module, "NoticesController");
    EXPECT_EQ(recorded::at(webModules, 0).action, "doShow");
    EXPECT_TRUE(recorded::at(webModules, 0).modal);
    EXPECT_EQ(recorded::at(webModules, 0).params, "object=mietvertragStandzeit&object_id=12");
    EXPECT_EQ(recorded::at(webModules, 0).title, "Notizen zu Standzeit");
    EXPECT_EQ(recorded::at(webModules, 1).module, "DocumentsController");
    EXPECT_EQ(recorded::at(webModules, 1).title, "Dokumente zu Standzeit");

    // An id that is no number goes into no address.
    w->id->setText("12&object=kunde");
    w->btn_notes->click();
    w->btn_print->click();
    // The counts stay at two modules and one printer. Pasted into the parameters, the text would
    // have added a second object entry.
    EXPECT_EQ(webModules.size(), 2u);
    EXPECT_EQ(haupt->findChildren<PDFPrinter *>().size(), 1);
}

} // namespace
