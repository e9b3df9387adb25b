/*
 * Drives a Mietverwaltung window by its toolbar keys and buttons, and checks which requests,
 * dialogs, web pages, reports and child windows come out. The shared fixture puts recorders in
 * place of the web module hook, the report engine and the print page hook, while service replies
 * and dialog answers are scripted beforehand. A typical test shows a contract through displayed(),
 * queues its answers, triggers one action and then reads the recorders. Those recorders and the
 * service's request log keep filling across the rows of a table, so rows either clear them or
 * compare against a count taken before the click.
 */
#include "rental/contracts/management/mietverwaltung_fixture.h"

#include "net/module4_rights.h"
#include "platform/registry/registry.h"
#include "platform/widgets/dateedit.h"
#include "print/druckmodul.h"
#include "print/pdfprinter.h"
#include "print/printstate.h"
#include "print/report/recordingengine.h"
#include "rental/contracts/checkinout.h"
#include "rental/contracts/contractcalls.h"
#include "rental/contracts/mietneu.h"
#include "shell/haupt_services.h"
#include "support/recorded.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Installs the recording hooks on top of the base fixture and takes them out again. The hooks are
// process-wide and their lambdas hold this, so none may stay installed once the test object is
// gone.
class MietverwaltungActions : public MietverwaltungTest {
protected:
    void SetUp() override {
        MietverwaltungTest::SetUp();
        // webModuleResult is read at the moment of each request, so a test can change the reply
        // between two clicks.
        shell::setWebModuleHookForTests([this](const shell::WebModuleRequest &r) {
            webModules.push_back(r);
            return webModuleResult;
        });
        auto recording = std::make_unique<RecordingEngine>();
        // The raw pointer is taken before the move, since setReportEngine receives the ownership.
        // It is usable until TearDown puts the previous engine back.
        engine = recording.get();
        previousEngine = setReportEngine(std::move(recording));
        saveSetting("Reports", "Path", reports.path());
        previousPageHook = Druckmodul::setPrintPageHookForTests(
            [this](const QString &module, const QString &action, const QString &params,
                   const QString &title) {
                // One string per page in the form module/action [title] params, for example
                // "Mietvertrag/popupPrintFormular178 [Formular 178] id=4711&_printLanguage=0".
                // Tests compare prefixes of it, so the order of the parts matters.
                pages << module + u'/' + action + " [" + title + "] " + params;
            });
        service.on("mietvertrag", "doGetPrintData",
                   row({{"vertragsnummer", "4711"}, {"vermieter", "Demo"}}));
        // Hand-over and return lists get the same single row, so either protocol has an item to
        // print.
        const std::string rows = row({{"bezeichnung", "Warndreieck"}, {"wert", "1"}});
        service.on("Checkout", "doGetList", rows);
        service.on("Checkin", "doGetList", rows);
    }
    // Undoes SetUp before the base fixture is torn down. The page hook and the report engine go
    // back to what was installed before, while the web module hook is simply emptied.
    void TearDown() override {
        shell::setWebModuleHookForTests({});
        Druckmodul::setPrintPageHookForTests(std::move(previousPageHook));
        setReportEngine(std::move(previousEngine));
        deleteSetting("Reports");
        MietverwaltungTest::TearDown();
    }
    // Reduces the engine's recorded calls to the projects that were started, as language directory
    // and file name. A call whose path ends in \de\agb.crd yields "de/agb.crd"; calls of another
    // kind, or without such a path, are dropped. Emptiness therefore means that no report project
    // was recognised as started.
    QStringList printedProjects() const {
        QStringList out;
        static const QRegularExpression re(
            QStringLiteral("\\\\([a-z]{2})\\\\([a-z_]+\\.(lst|crd))"));
        for (const QString &c : engine->calls)
            if (c.startsWith("printProject") || c.startsWith("startPrintWithBox")) {
                const auto m = re.match(c);
                if (m.hasMatch())
                    out << m.captured(1) + u'/' + m.captured(2);
            }
        return out;
    }
    // Scripts the date picker for every later opening, until another call replaces the hook. No
    // date means the user closes the calendar without choosing. The date is captured by value
    // because the hook runs after this function has returned.
    static void calendarAnswers(std::optional<QDate> date) {
        Kalender::setShowHook([date](Kalender &k) {
            if (!date) {
                k.close();
                return;
            }
            // The date has to be selected before the click, because the click is what confirms the
            // selection.
            k.findChild<QCalendarWidget *>(QStringLiteral("Calendar1"))->setSelectedDate(*date);
            k.findChild<QToolButton *>(QStringLiteral("Command1"))->click();
        });
    }

    std::vector<shell::WebModuleRequest> webModules;
    QString webModuleResult;
    // Not owned; the installed report engine is the same object.
    RecordingEngine *engine = nullptr;
    std::unique_ptr<ReportEngine> previousEngine;
    Druckmodul::PrintPageHook previousPageHook;
    QTemporaryDir reports;
    QStringList pages;
};

const QString kNotClosed = "Abgeschlossene Mietverträge können nicht storniert werden";
const QString kNotOwnCancel = "Mietverträge können nur von dem Mandanten storniert werden, der "
                              "diesen Mietvertrag auch angelegt hat!";
const QString kNotOwnExtend =
    "Mietverträge können nur von dem Mandanten verlängert werden, der sie auch angelegt hat!";
const QString kNotActive = "Es können nur Mietverträge verlängert werden, die gerade aktiv sind!";

// Several rows break two rules at once, so the message that appears proves which guard runs first.
// Cancelling checks the state before the tenant, extending checks the tenant before the state.
TEST_F(MietverwaltungActions, CancelAndExtendGuardsInTheirOrder) {
    struct Case {
        const char *name;
        const char *state;
        QString tenant;
        bool admin;
        const char *action; // "Stornieren" or "Date"
        QString message;    // empty: goes on (the page, the question)
    };
    // The pair state "3" with a foreign tenant appears twice: cancelling answers with kNotClosed,
    // extending with kNotOwnExtend. Being an administrator lifts the tenant rule for cancelling
    // only.
    const Case cases[] = {
        {"cancel: the state first", "3", kForeignTenant, false, "Stornieren", kNotClosed},
        {"cancel: returned", "2", kOwnTenant, false, "Stornieren", kNotClosed},
        {"cancel: a foreign contract", "1", kForeignTenant, false, "Stornieren", kNotOwnCancel},
        {"cancel: an administrator, foreign", "1", kForeignTenant, true, "Stornieren", {}},
        {"extend: the tenant first", "3", kForeignTenant, false, "Date", kNotOwnExtend},
        {"extend: no exception for an administrator", "1", kForeignTenant, true, "Date",
         kNotOwnExtend},
        {"extend: not running", "0", kOwnTenant, false, "Date", kNotActive},
        {"extend: running", "1", kOwnTenant, false, "Date", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set for every row, so that an administrator row does not leak its right into the next
        // one.
        session().isAdmin = c.admin;
        Mietverwaltung *w =
            displayed(merged(kShownContract, {{"status", c.state}, {"mandant", c.tenant}}));
        answers.clear();
        webModules.clear();
        // Cancel ends the permitted extension at its question, so even that row must not reach the
        // service.
        answers.push(ZTBox::vbCancel); // the extension's question
        w->toolbarClick(QLatin1String(c.action));
        if (c.message.isEmpty()) {
            if (QLatin1String(c.action) == u"Stornieren") {
                ASSERT_EQ(webModules.size(), 1u);
                EXPECT_EQ(recorded::at(webModules, 0).module, "mietvertrag");
                EXPECT_EQ(recorded::at(webModules, 0).action, "showStornoDialog");
                EXPECT_EQ(recorded::at(webModules, 0).params, "id=4711");
                EXPECT_TRUE(recorded::at(webModules, 0).modal);
                // The dialog is laid out 500 pixels wide, but the request carries twips, so the
                // expectation is converted in the same way.
                EXPECT_EQ(recorded::at(webModules, 0).widthTwips, Module4::pixelToTwipsX(500));
            } else {
                ASSERT_EQ(answers.asked().size(), 1u);
                EXPECT_EQ(answers.asked()[0].title, "Mietvertrag verlängern");
            }
        } else {
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_EQ(answers.asked()[0].text, c.message);
            // A refusal has to stop the action before a page is requested, not merely show a
            // message beside it.
            EXPECT_TRUE(webModules.empty());
        }
        w->closeWindow();
    }
    // Holds for all rows together: the refused ones stop at their guard, the permitted one at the
    // cancelled question.
    EXPECT_TRUE(requestsOf("Mietvertrag", "doLongerMietvertrag").empty());
}

// The shown contract ends on 2026-12-14. Picking that same day sends nothing, the 15th is sent and
// shown, and a reply with an error leaves the old end in the field although the request went out.
TEST_F(MietverwaltungActions, TheNewEndMustBeLater) {
    struct Case {
        const char *name;
        std::optional<QDate> picked;
        bool error;
        // The text of the end field after the action, which changes only when the service has
        // accepted the new date.
        const char *endAfter;
        bool sent;
    };
    const Case cases[] = {
        {"the current end", QDate(2026, 12, 14), false, "2026-12-14", false},
        {"a day later", QDate(2026, 12, 15), false, "2026-12-15", true},
        {"cancelled calendar", std::nullopt, false, "2026-12-14", false},
        {"an error reply", QDate(2026, 12, 20), true, "2026-12-14", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        service.on("Mietvertrag", "doLongerMietvertrag",
                   c.error ? ztreply::error(99, QString("gesperrt")) : row({{"ok", "1"}}));
        Mietverwaltung *w = displayed(merged(kShownContract, {{"status", "1"}}));
        // Requests of earlier rows stay in the log, so only the growth counts. Over the four rows
        // the total goes 0, 1, 1, 2.
        const size_t before = requestsOf("Mietvertrag", "doLongerMietvertrag").size();
        answers.clear();
        // Confirms the question that comes before the calendar; without it the scripted date would
        // not be reached.
        answers.push(ZTBox::vbOK);
        calendarAnswers(c.picked);
        w->toolbarClick("Date");
        EXPECT_EQ(w->mietende->text().toStdString(), c.endAfter);
        const auto sent = requestsOf("Mietvertrag", "doLongerMietvertrag");
        ASSERT_EQ(sent.size(), before + (c.sent ? 1 : 0));
        if (c.sent) {
            EXPECT_EQ(recorded::last(sent).param("id"), "4711");
            // picked may be dereferenced here because every row with sent set also has a date. A
            // new row must keep to that.
            EXPECT_EQ(recorded::last(sent).param("_longerdate"), c.picked->toString("yyyy-MM-dd"));
        }
        w->closeWindow();
    }
    // An end that is no date: a clear refusal.
    answers.clear();
    Mietverwaltung *w = displayed(merged(kShownContract, {{"status", "1"}, {"mietende", ""}}));
    answers.push(ZTBox::vbOK);
    calendarAnswers(QDate(2026, 12, 20));
    w->toolbarClick("Date");
    // The first dialog is the question, the second the refusal, so the end date is judged only
    // after the user has confirmed.
    ASSERT_EQ(answers.asked().size(), 2u);
    EXPECT_EQ(answers.asked()[1].text, "Das Mietende des Vertrages ist kein gültiges Datum.");
}

// The page's reply decides: "0" leaves mask and list untouched, "1" counts as a completed
// cancellation, clears the mask and removes the first row of the list.
TEST_F(MietverwaltungActions, ADoneCancellationEmptiesTheMaskAndTheFirstRow) {
    service.on("Mietvertrag", "doGetContractList",
               ztreply::rows({{{"vertragsnr", "4711"}}, {{"vertragsnr", "4712"}}}));
    Mietverwaltung *w = displayed(kShownContract);
    // Fills the list through the search, so that there are two rows of which one can disappear.
    w->Command2[0]->click();
    ASSERT_EQ(w->ListView1->topLevelItemCount(), 2);

    webModuleResult = "0";
    w->toolbarClick("Stornieren");
    EXPECT_EQ(w->vertragsnr->text(), "4711");
    EXPECT_EQ(w->ListView1->topLevelItemCount(), 2);

    webModuleResult = "1";
    w->toolbarClick("Stornieren");
    EXPECT_EQ(w->vertragsnr->text(), "");
    ASSERT_EQ(w->ListView1->topLevelItemCount(), 1);
    // Checking the remaining number proves that the row of 4711 went, not just some row.
    EXPECT_EQ(w->ListView1->topLevelItem(0)->text(0), "4712");
    // Actions without an object name, such as separators, are left out; the named ones must all be
    // disabled.
    for (QAction *a : w->Toolbar1->actions())
        if (!a->objectName().isEmpty())
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // Nothing acts on the empty mask.
    webModules.clear();
    answers.clear();
    // The keys go straight to toolbarClick, past the disabled actions, so each handler has to
    // notice the missing contract itself.
    for (const char *key : {"Stornieren", "Date", "newedit", "docheck", "btnTransfer", "merkliste",
                            "notices", "printing"})
        w->toolbarClick(QLatin1String(key));
    EXPECT_TRUE(webModules.empty());
    EXPECT_TRUE(answers.asked().empty());
    EXPECT_TRUE(pages.isEmpty());
    EXPECT_TRUE(ZTWindow::sharedIfOpen<Checkinout>() == nullptr);
}

// Each entry of the selection has exactly one outlet: a report project, a web page or a PDF. The
// other two must stay silent, which is why every row checks all three.
TEST_F(MietverwaltungActions, ThePrintEntries) {
    struct Case {
        int entry;
        // An empty string means that nothing may arrive in that outlet.
        QString project, page, pdf;
    };
    const Case cases[] = {
        {0, "de/mietvertrag.lst", {}, {}},
        {1,
         {},
         "Mietvertrag/popupPrintBerichtDialog [Vertragsbericht] id=4711&_printLanguage=0",
         {}},
        {2, {}, {}, "Mietvertrag_Zusatzvereinbarungen_4711.pdf"},
        {3, "de/ueberlassung.lst", {}, {}},
        {4, "de/hints.crd", {}, {}},
        {5, "de/ueberschein.lst", {}, {}},
        {6, "de/rueckschein.lst", {}, {}},
        {7, "de/agb.crd", {}, {}},
        {8, "de/zession.crd", {}, {}},
        {9, "de/lsva.crd", {}, {}},
        {10, {}, "Mietvertrag/popupPrintFormular178 [Formular 178] id=4711&_printLanguage=0", {}},
        {11, {}, "Mietvertrag/popupPrintFormular178 [Formular 178] id=4711&_printLanguage=0", {}},
    };
    // State "2" lets every entry through, including the return protocol at entry 6, which is
    // refused in states "0" and "1".
    Mietverwaltung *w = displayed(merged(kShownContract, {{"status", "2"}}));
    // Index 0 is what gives the "de" directory in the project paths and _printLanguage=0 in the
    // page parameters.
    w->ReportLanguage->setCurrentIndex(0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        engine->calls.clear();
        pages.clear();
        // Printers stay children of the main window after their row, so a new one is recognised by
        // the count going up by one.
        const int pdfsBefore = haupt->findChildren<PDFPrinter *>().size();
        w->ReportSelect->setCurrentIndex(c.entry);
        w->toolbarClick("printing");
        const QStringList printed = printedProjects();
        // value(0) gives an empty string for an empty list, so rows without a project verify here
        // that no report was started.
        EXPECT_EQ(printed.value(0), c.project);
        if (c.page.isEmpty())
            EXPECT_TRUE(pages.isEmpty());
        else {
            ASSERT_EQ(pages.size(), 1);
            // Only the beginning is compared, so parameters after the language are left open.
            // Entries 10 and 11 share the same beginning.
            EXPECT_TRUE(pages[0].startsWith(c.page)) << pages[0].toStdString();
        }
        const auto pdfs = haupt->findChildren<PDFPrinter *>();
        if (c.pdf.isEmpty())
            EXPECT_EQ(pdfs.size(), pdfsBefore);
        else {
            ASSERT_EQ(pdfs.size(), pdfsBefore + 1);
            EXPECT_EQ(pdfs.last()->storedFileName(), c.pdf);
        }
    }
    // Form 178 as a PDF, each with its type.
    settingsStore().set("Formulare:Formular178:asPDF", Variant("1"));
    // The setting moves both entries from the page to a PDF: no page is recorded any more, and the
    // newest printer carries the contract number in its file name.
    for (int entry : {10, 11}) {
        pages.clear();
        w->ReportSelect->setCurrentIndex(entry);
        w->toolbarClick("printing");
        EXPECT_TRUE(pages.isEmpty());
        EXPECT_EQ(haupt->findChildren<PDFPrinter *>().last()->storedFileName(),
                  "Formular_178_4711.pdf");
    }
    // No entry chosen: nothing.
    engine->calls.clear();
    w->ReportSelect->setCurrentIndex(-1);
    w->toolbarClick("printing");
    EXPECT_TRUE(printedProjects().isEmpty());
}

// Entry 5 is refused in state "0" and prints from "1"; entry 6 is refused in "0" and "1" and
// prints in "2" and "10".
TEST_F(MietverwaltungActions, TheProtocolsWaitForTheirBooking) {
    const QString handOver = "Übergabescheine können nur gedruckt werden";
    const QString taken = "Rücknahmescheine können nur gedruckt werden";
    struct Case {
        const char *state;
        int entry;
        QString refusal;
    };
    // State "10" guards against comparing states as text, where "10" would sort before "2" and the
    // return protocol would be refused.
    const Case cases[] = {{"0", 5, handOver}, {"1", 5, {}}, {"0", 6, taken},
                          {"1", 6, taken},    {"2", 6, {}}, {"10", 6, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.state) + " entry " + std::to_string(c.entry));
        Mietverwaltung *w = displayed(merged(kShownContract, {{"status", c.state}}));
        answers.clear();
        engine->calls.clear();
        w->ReportSelect->setCurrentIndex(c.entry);
        w->toolbarClick("printing");
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(answers.asked().empty());
            EXPECT_FALSE(printedProjects().isEmpty());
        } else {
            ASSERT_EQ(answers.asked().size(), 1u);
            // Only the opening words are fixed; they tell the hand-over refusal from the return
            // refusal.
            EXPECT_TRUE(answers.asked()[0].text.startsWith(c.refusal));
            EXPECT_EQ(answers.asked()[0].title, "Nicht möglich!");
            EXPECT_TRUE(printedProjects().isEmpty());
        }
        w->closeWindow();
    }
}

TEST_F(MietverwaltungActions, PagesHandOverTransfersAndEditing) {
    Mietverwaltung *w = displayed(kShownContract);
    for (const char *key : {"notices", "documents", "admin", "merkliste"})
        w->toolbarClick(QLatin1String(key));
    // One request per key in the order of the clicks, which is what the indexes below rely on.
    ASSERT_EQ(webModules.size(), 4u);
    EXPECT_EQ(recorded::at(webModules, 0).module, "NoticesController");
    EXPECT_EQ(recorded::at(webModules, 0).params, "object=mietvertrag&object_id=4711");
    EXPECT_EQ(recorded::at(webModules, 0).title, "Notizen zu Mietvertrag 4711");
    EXPECT_EQ(recorded::at(webModules, 1).module, "DocumentsController");
    EXPECT_EQ(recorded::at(webModules, 1).title, "Dokumente zu Mietvertrag 4711");
    EXPECT_EQ(recorded::at(webModules, 2).action, "doAdminFunctions");
    EXPECT_EQ(recorded::at(webModules, 2).params, "id=4711");
    EXPECT_EQ(recorded::at(webModules, 2).title, "Erweiterte Funktionen zu Mietvertrag 4711");
    EXPECT_EQ(recorded::at(webModules, 3).params, "object=mietvertrag&id_object=4711");
    EXPECT_EQ(recorded::at(webModules, 3).widthTwips, Module4::pixelToTwipsX(500));

    // Hand-over in state 0, return in state 1, each a window of its own.
    for (const auto &[state, mode] : {std::pair{"0", 0}, {"1", 1}}) {
        Mietverwaltung *m = displayed(merged(kShownContract, {{"status", state}}));
        // Earlier windows remain under the main window, so the second pass starts with one already
        // there and expects two.
        const int before = haupt->findChildren<Checkinout *>().size();
        m->toolbarClick("docheck");
        const auto windows = haupt->findChildren<Checkinout *>();
        ASSERT_EQ(windows.size(), before + 1);
        EXPECT_EQ(windows.last()->mode(), mode);
        EXPECT_EQ(windows.last()->contractNumber(), "4711");
    }

    // Transfers: the face without customer, the menu with it.
    std::vector<std::shared_ptr<UeberfuehrungArgs>> transfers;
    // Catches the transfer window's creation call and keeps its arguments instead of opening a
    // window.
    windows::registerOperation(
        "new:UeberfuehrungenDetail", "createUeberfuehrung", windows::ArgKind::Text,
        [&](const Variant &a) { transfers.push_back(a.objectAs<UeberfuehrungArgs>()); });
    w->toolbarClick("btnTransfer");
    w->toolbarMenuClick("transferTo");
    w->toolbarMenuClick("transferFrom");
    // An unknown menu key must do nothing: four calls here, but only three transfers are expected.
    w->toolbarMenuClick("anderes");
    ASSERT_EQ(transfers.size(), 3u);
    EXPECT_EQ(transfers[0]->idFahrzeug.toString(), "1");
    EXPECT_EQ(transfers[0]->vertragsnr.toString(), "4711");
    EXPECT_TRUE(transfers[0]->idKundeTo.isEmpty());
    // transferTo puts the customer on the receiving side and transferFrom on the sending side; the
    // plain button leaves the receiving customer empty.
    EXPECT_EQ(transfers[1]->idKundeTo.toString(), "10001");
    EXPECT_TRUE(transfers[1]->idKundeFrom.isEmpty());
    EXPECT_EQ(transfers[2]->idKundeFrom.toString(), "10001");

    // Editing only before the hand-over.
    Mietverwaltung *running = displayed(merged(kShownContract, {{"status", "1"}}));
    answers.clear();
    running->toolbarClick("newedit");
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text,
              "Verträge können nur im Status 'nicht übergeben' überarbeitet werden.");
    // The refusal must also keep the editing window from being created.
    EXPECT_TRUE(haupt->findChildren<Mietneu *>().isEmpty());
}

TEST_F(MietverwaltungActions, TheCorrespondingContractOnTheSharedWindow) {
    service.on("Mietvertrag", "getCorrespondingContract", row({{"vertragsnummer", "4700"}}));
    Mietverwaltung *w = displayed(kShownContract);
    // Replaced only once w is shown, so that the 4700 reply serves the load started by the click
    // below.
    service.on("Mietvertrag", "doGetContract",
               row(merged(kShownContract, {{"vertragsnr", "4700"}})));
    w->Command7->click();
    Mietverwaltung *shared = ZTWindow::sharedIfOpen<Mietverwaltung>();
    ASSERT_TRUE(shared);
    // The counterpart opens in the shared window, so the window the user clicked in is a different
    // one.
    EXPECT_NE(shared, w);
    EXPECT_EQ(shared->vertragsnr->text(), "4700");
    EXPECT_EQ(recorded::last(requestsOf("Mietvertrag", "doGetContract")).param("vertragsnummer"),
              "4700");

    // No counterpart, whether the answer is empty or names none, is said.
    for (const std::string &reply :
         {ztreply::emptyData(), row({{"vertragsnummer", "0"}}), row({{"vertragsnummer", ""}})}) {
        service.on("Mietvertrag", "getCorrespondingContract", reply);
        answers.clear();
        w->Command7->click();
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked()[0].text,
                  "Es wurde kein korrespondierender Mietvertrag gefunden!");
        EXPECT_EQ(answers.asked()[0].title, "Kein Mietvertrag gefunden");
        EXPECT_EQ(shared->vertragsnr->text(), "4700");
    }
    // Without a contract shown the button says what is missing and asks nothing.
    Mietverwaltung *empty = openWindow();
    // The log already holds the requests of the earlier clicks, so only an unchanged count shows
    // that nothing was asked.
    const size_t asked = requestsOf("Mietvertrag", "getCorrespondingContract").size();
    answers.clear();
    empty->Command7->click();
    EXPECT_EQ(answers.texts(),
              std::vector<QString>{"Bitte wählen Sie erst einen Mietvertrag aus!"});
    EXPECT_EQ(requestsOf("Mietvertrag", "getCorrespondingContract").size(), asked);
}

// Goes through a real mouse click on the toolbar button rather than toolbarClick, which also
// covers the connection from the action to its handler.
TEST_F(MietverwaltungActions, ARunningContractIsExtendedByTheUser) {
    service.on("Mietvertrag", "doLongerMietvertrag", row({{"ok", "1"}}));
    Mietverwaltung *w = displayed(merged(kShownContract, {{"status", "1"}}));
    answers.push(ZTBox::vbOK);
    calendarAnswers(QDate(2026, 12, 31));
    // widgetForAction returns null when the action is not on this toolbar, hence the check before
    // the click.
    QWidget *button = w->Toolbar1->widgetForAction(w->actionDate);
    ASSERT_TRUE(button);
    // A disabled button would swallow the click and the later checks would fail without showing
    // why.
    ASSERT_TRUE(w->actionDate->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(w->mietende->text(), "2026-12-31");
    // The text field and the calendar field both have to follow the accepted end date.
    EXPECT_EQ(w->Calendar2->value(), QDate(2026, 12, 31));
    const auto sent = requestsOf("Mietvertrag", "doLongerMietvertrag");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(recorded::at(sent, 0).param("_longerdate"), "2026-12-31");
}

} // namespace
