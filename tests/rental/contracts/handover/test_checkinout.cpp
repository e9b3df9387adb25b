/*
 * Drives the window that finds rental contracts and hands vehicles over or takes them back, with
 * mode 0 for hand-over and mode 1 for return. A test scripts the server's answers first, opens the
 * window, acts on its widgets directly and then reads what was recorded: search requests, page
 * requests, message boxes, shown errors and print calls. The contract page is a small HTML stub
 * whose script leaves a mark that the save test can read. The fixture swaps a recording report
 * engine in for the real one during set-up and must give the previous one back in tear-down,
 * because the engine is set for the whole program.
 */
#include "rental/contracts/mietneu_fixture.h"

#include "net/module4_rights.h"

#include "platform/registry/registry.h"
#include "print/printstate.h"
#include "print/report/recordingengine.h"
#include "rental/contracts/checkinout.h"
#include "rental/contracts/registration.h"
#include "support/layoutcheck.h"
#include "support/recorded.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

namespace {

class CheckinoutTest : public MietneuTest {
protected:
    // The base set-up comes first and the base tear-down last, so the steps here run while the
    // base fixture is up.
    void SetUp() override {
        MietneuTest::SetUp();
        // The stub stands for the contract page. Its submitForm sends nothing; it sets
        // data-submitted to 1 on the body, which is how the save test learns that the function
        // ran.
        page = "<html><body><form><input name='km_stand' value='0'></form><script>"
               "function submitForm(){document.body.setAttribute('data-submitted','1');}"
               "</script></body></html>";
        auto recording = std::make_unique<RecordingEngine>();
        // The raw pointer has to be taken before the move in the next statement, which leaves
        // recording empty.
        engine = recording.get();
        previousEngine = setReportEngine(std::move(recording));
        saveSetting("Reports", "Path", reports.path());
        service.on("mietvertrag", "doGetPrintData",
                   row({{"vertragsnummer", "4711"}, {"vermieter", "Demo"}}));
        const std::string protocolRows = row({{"bezeichnung", "Warndreieck"}, {"wert", "1"}});
        // The protocol rows are scripted under three module and action pairs, and the module is
        // spelt "Checkout" for one action but "checkout" for the other.
        service.on("Checkout", "doGetList", protocolRows);
        service.on("Checkin", "doGetList", protocolRows);
        service.on("checkout", "doGetCheckOutList", protocolRows);
    }
    void TearDown() override {
        // Nothing may use engine after this line, since the recorder it points to has been
        // replaced.
        setReportEngine(std::move(previousEngine));
        deleteSetting("Reports");
        MietneuTest::TearDown();
    }

    // Works on the shared instance, so a second call without closing the window meets the same
    // fields and list. Mode 1 calls checkin(); any other value calls checkout().
    Checkinout *openSearch(int mode) {
        Checkinout *w = Checkinout::instance();
        mode == 1 ? w->checkin() : w->checkout();
        return w;
    }

    // The search's parameters in the order sent, "name=value".
    QStringList lastSearch() const {
        // Acts as a filter and not as a sort order: the result keeps the order of the request's
        // parts, and parts with other names are dropped. That lets a test compare the order in
        // which the window sends its fields.
        static const QStringList known = {"status",
                                          "intern",
                                          "vertragsnummer",
                                          "kundennummer",
                                          "fahrzeugnummer",
                                          "kennzeichen",
                                          "kunde",
                                          "plz",
                                          "search_check_datum",
                                          "mandant",
                                          "id_check_standort"};
        const auto searches = requestsOf("mietvertrag", "doGetContractList");
        // No search yet gives an empty list, which looks the same as a search without any known
        // parameter.
        if (searches.empty())
            return {};
        QStringList out;
        const ClientRequest &r = recorded::last(searches);
        for (const ClientPart &p : r.parts) {
            const QString &name = p.name;
            if (known.contains(name))
                out << name + u'=' + p.text();
        }
        return out;
    }

    // Reduces the recorded print calls to language and project file. A path that contains
    // \de\hints.crd becomes "de/hints.crd"; calls of another kind, or without such a path, are
    // skipped.
    QStringList printedProjects() const {
        QStringList out;
        // Four backslashes in the literal are two in the pattern, which match one in the path. The
        // directory must be two lower-case letters, the name lower-case letters and underscores,
        // the ending lst or crd.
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

    // The date the window fills in by default, counted from today: on 2026-12-30 it is 2027-01-02.
    static QString inThreeDays() { return QDate::currentDate().addDays(3).toString("yyyy-MM-dd"); }

    // Not owned: the recorder belongs to whoever holds the report engine, and this pointer serves
    // to read and clear its calls.
    RecordingEngine *engine = nullptr;
    // Keeps the replaced engine alive during the test, until TearDown hands it back.
    std::unique_ptr<ReportEngine> previousEngine;
    QTemporaryDir reports;
};

// One row of the contract list. Its "vertragsnr" is the number that the page request later carries
// as "vertragsnummer".
const ztreply::Row kContract = {
    {"vertragsnr", "4711"}, {"fznr", "1001"},           {"Hersteller", "MAN"},
    {"Modell", "TGX"},      {"Kennzeichen", "HH-ZT 101"}, {"firma", "Nordbau"},
    {"mandant", "Demo"},    {"mietbeginn", "2026-12-01"}, {"mietende", "2026-12-14"}};

TEST_F(CheckinoutTest, SearchSendsTheModeAndOnlyTheFieldsThatHoldText) {
    service.on("mietvertrag", "doGetContractList", ztreply::emptyData());
    const QString date = "search_check_datum=" + inThreeDays();
    // Each case runs on a new window: act changes the fields and starts the search, expected lists
    // the parameters in the order sent.
    struct Case {
        const char *name;
        int mode;
        std::function<void(Checkinout *)> act;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"defaults, hand-over",
         0,
         [](Checkinout *w) { w->Command1->click(); },
         {"status=0", "intern=0", date, "id_check_standort=1"}},
        {"defaults, return",
         1,
         [](Checkinout *w) { w->Command1->click(); },
         {"status=1", "intern=0", date, "id_check_standort=1"}},
        {"location and date cleared",
         0,
         [](Checkinout *w) {
             // Command3 empties the location and Command4 the date, so both parameters vanish from
             // the request instead of being sent empty.
             w->Command3->click();
             w->Command4->click();
             w->Command1->click();
         },
         {"status=0", "intern=0"}},
        {"a tenant shown",
         0,
         [](Checkinout *w) {
             w->Command3->click();
             w->Command4->click();
             w->search_mandant->setText("Demo Logistik Nord GmbH");
             // The search sends the text of the tenant field, not the 7 kept in its tag.
             setControlTag(w->search_mandant, "7");
             w->Command1->click();
         },
         {"status=0", "intern=0", "mandant=Demo Logistik Nord GmbH"}},
        {"a tenant cleared, its tag kept",
         0,
         [](Checkinout *w) {
             w->search_mandant->setText("Demo Logistik Nord GmbH");
             setControlTag(w->search_mandant, "7");
             // Command2 clears the text and leaves the tag at 7. The request then has no mandant,
             // so it is the text that decides whether the field is sent.
             w->Command2->click();
             w->Command1->click();
             EXPECT_EQ(controlTag(w->search_mandant), "7");
         },
         {"status=0", "intern=0", date, "id_check_standort=1"}},
        {"every free field, in the fixed order",
         1,
         [](Checkinout *w) {
             // The fields are filled in the reverse of the expected order, so a request that
             // followed the order of input would fail.
             w->search_plz->setText("20095");
             w->search_kunde->setText("Nordbau");
             w->search_kennzeichen->setText("HH-ZT 101");
             w->search_fahrzeugnummer->setText("1001");
             w->search_kundennummer->setText("10001");
             w->search_vertragsnummer->setText("4711");
             w->Command1->click();
         },
         {"status=1", "intern=0", "vertragsnummer=4711", "kundennummer=10001",
          "fahrzeugnummer=1001", "kennzeichen=HH-ZT 101", "kunde=Nordbau", "plz=20095", date,
          "id_check_standort=1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Checkinout *w = openSearch(c.mode);
        c.act(w);
        EXPECT_EQ(lastSearch().join(' ').toStdString(), c.expected.join(' ').toStdString());
        w->closeWindow();
        // Deferred deletions wait for an event loop, and none runs between the cases. Delivering
        // them here keeps this case's field contents out of the next one, which expects the
        // defaults.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CheckinoutTest, EnterInEachFreeFieldSearchesAndTheFieldKeepsTheKey) {
    service.on("mietvertrag", "doGetContractList", ztreply::rows({kContract}));
    Checkinout *w = openSearch(0);
    const std::pair<QLineEdit *, const char *> fields[] = {
        {w->search_vertragsnummer, "vertragsnummer"},
        {w->search_kundennummer, "kundennummer"},
        {w->search_plz, "plz"},
        {w->search_kunde, "kunde"},
        {w->search_fahrzeugnummer, "fahrzeugnummer"},
        {w->search_kennzeichen, "kennzeichen"}};
    for (const auto &[box, name] : fields) {
        SCOPED_TRACE(name);
        const size_t before = requestsOf("mietvertrag", "doGetContractList").size();
        box->setText("x");
        QTest::keyClick(box, Qt::Key_Return);
        // Exactly one more request: if Return were also passed on to a button that searches, the
        // count would rise by two.
        ASSERT_EQ(requestsOf("mietvertrag", "doGetContractList").size(), before + 1);
        EXPECT_TRUE(lastSearch().contains(QString::fromLatin1(name) + "=x"));
        box->clear();
    }
    // Each search found the scripted row, so the message for an empty result must not appear.
    EXPECT_TRUE(answers.asked().empty());
}

TEST_F(CheckinoutTest, NoRowsAndNoServer) {
    service.on("mietvertrag", "doGetContractList", ztreply::rows({kContract}));
    Checkinout *w = openSearch(0);
    // The list is filled first, because emptying it could not be seen on a list that had no row.
    w->Command1->click();
    ASSERT_EQ(w->ListView1->topLevelItemCount(), 1);

    service.on("mietvertrag", "doGetContractList", ztreply::emptyData());
    w->Command1->click();
    EXPECT_EQ(w->ListView1->topLevelItemCount(), 0);
    // A search that finds nothing says so, rather than look like a dead button.
    EXPECT_EQ(answers.texts(), std::vector<QString>{"Kein Mietvertrag gefunden!"});
    EXPECT_TRUE(shown.errors.empty());

    // Drops the "nothing found" message, so that the check after the failed request sees new
    // messages alone.
    answers.clear();
    w->search_kunde->setText("Nordbau");
    // From here the request itself fails. That must show as an error and not also as "nothing
    // found", and the search fields must keep their contents for another try.
    server.stop();
    w->Command1->click();
    EXPECT_EQ(w->ListView1->topLevelItemCount(), 0);
    EXPECT_FALSE(shown.errors.empty());
    EXPECT_TRUE(answers.asked().empty()) << "the failed request said so itself";
    EXPECT_EQ(w->search_kunde->text(), "Nordbau");
    EXPECT_EQ(w->search_datum->text(), inThreeDays());
    EXPECT_EQ(w->id_standort->text(), "Hamburg");
}

TEST_F(CheckinoutTest, TheWindowAsItOpens) {
    Checkinout *w = openSearch(1);
    EXPECT_EQ(w->windowTitle(), "Fahrzeug Rücknahme");
    EXPECT_TRUE(w->Frame2->isVisible());
    EXPECT_FALSE(w->Frame1->isVisible());
    EXPECT_EQ(w->ListView1->columnCount(), 9);
    EXPECT_EQ(w->ListView1->headerItem()->text(8), "Mietende");
    // The width is given in twips, 1440 to the inch, so 1200 are 80 pixels at 96 dpi. The expected
    // value goes through the conversion function instead of naming a pixel count.
    EXPECT_EQ(w->ListView1->columnWidth(0), Module4::twipsToPixelX(1200));
    EXPECT_EQ(w->ReportSelect->count(), 7);
    EXPECT_EQ(w->ReportSelect->currentText(), "Protokoll");
    EXPECT_EQ(w->ReportLanguage->count(), 7);
    // Saving and printing need an open contract page, so both stay disabled while the search is
    // shown.
    EXPECT_FALSE(w->actionSpeichern->isEnabled());
    EXPECT_FALSE(w->actionPrinting->isEnabled());
    EXPECT_EQ(w->actionSpeichern->toolTip(), "Übergabe buchen");
    EXPECT_EQ(w->actionPrinting->text(), "     Formulardruck     ");
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
    EXPECT_TRUE(hasCloseButton(w->frame()));
}

TEST_F(CheckinoutTest, ACancelledCalendarKeepsTheDateEvenAnEmptyOne) {
    Checkinout *w = openSearch(0);
    // The hook closes the calendar without a choice, as a user who cancels would.
    Kalender::setShowHook([](Kalender &k) { k.close(); });
    w->btn_date->click();
    EXPECT_EQ(w->search_datum->text(), inThreeDays());
    w->Command4->click();
    // With the field empty, a cancelled calendar must not fill in a date of its own.
    w->btn_date->click();
    EXPECT_EQ(w->search_datum->text(), "");
}

TEST_F(CheckinoutTest, DoubleClickOpensThePageOfTheModeAndSaveSubmitsIt) {
    service.on("mietvertrag", "doGetContractList", ztreply::rows({kContract}));
    Checkinout *w = openSearch(1);
    // An empty list: nothing happens.
    emit w->ListView1->itemDoubleClicked(nullptr, 0);
    w->openSelected();
    EXPECT_EQ(pageCount(), 0u);
    EXPECT_FALSE(w->showsPage());

    w->Command1->click();
    ASSERT_EQ(w->ListView1->topLevelItemCount(), 1);
    QTreeWidgetItem *item = w->ListView1->topLevelItem(0);
    // A signal emitted by hand does not move the current item as a real double-click would, so it
    // is set first.
    w->ListView1->setCurrentItem(item);
    emit w->ListView1->itemDoubleClicked(item, 0);
    ASSERT_TRUE(w->showsPage());
    // Pages load asynchronously. The recorded request and the script call further down both rely
    // on the page being there.
    ASSERT_TRUE(w->web->waitForLoad());
    {
        // The mutex guards the list of page requests, and the block releases it before the window
        // is used again.
        std::lock_guard lock(pagesMutex);
        ASSERT_FALSE(pageRequests.empty());
        EXPECT_EQ(param(recorded::last(pageRequests), "module"), "checkin");
        EXPECT_EQ(param(recorded::last(pageRequests), "action"), "doShowCheckinForm");
        EXPECT_EQ(param(recorded::last(pageRequests), "vertragsnummer"), "4711");
    }
    EXPECT_EQ(w->contractNumber(), "4711");
    EXPECT_TRUE(w->actionSpeichern->isEnabled());
    EXPECT_TRUE(w->actionPrinting->isEnabled());

    w->actionSpeichern->trigger();
    // The attribute is "1" if the save action called the page's submitForm.
    EXPECT_EQ(w->web->evaluate("document.body.getAttribute('data-submitted')").toString(), "1");

    // Cancel: back to the search with its list, the page unsaved.
    w->actionAbbrechen->trigger();
    EXPECT_FALSE(w->showsPage());
    EXPECT_EQ(w->ListView1->topLevelItemCount(), 1);
    EXPECT_FALSE(w->actionSpeichern->isEnabled());

    // Cancel on the search closes the window.
    QPointer<Checkinout> open(w);
    w->actionAbbrechen->trigger();
    // Runs a pending deletion now. The QPointer turns null if the window is destroyed, so the next
    // check can accept either a deleted or a hidden window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull() || !open->isVisible());
}

TEST_F(CheckinoutTest, TheMenuEntrySwitchesAShownPageToItsModeAndEmptiesTheList) {
    service.on("mietvertrag", "doGetContractList", ztreply::rows({kContract}));
    Checkinout *w = openSearch(1);
    w->search_kunde->setText("Nordbau");
    w->Command1->click();
    w->ListView1->setCurrentItem(w->ListView1->topLevelItem(0));
    w->openSelected();
    ASSERT_TRUE(w->showsPage());

    // The window functions must be registered before windows::call can find one by name.
    rentalcontracts::registerWindows();
    ASSERT_TRUE(windows::call(QStringLiteral("Checkinout"), QStringLiteral("checkout")));
    EXPECT_EQ(Checkinout::instance(), w);
    EXPECT_EQ(w->mode(), 0);
    EXPECT_FALSE(w->showsPage());
    EXPECT_EQ(w->windowTitle(), "Fahrzeug Übergabe");
    // The rows came from a search with status=1 and do not fit the hand-over. The typed search
    // text is independent of the mode and stays.
    EXPECT_EQ(w->ListView1->topLevelItemCount(), 0);
    EXPECT_EQ(w->search_kunde->text(), "Nordbau");
    EXPECT_FALSE(w->actionSpeichern->isEnabled());
}

TEST_F(CheckinoutTest, ShowForVertragOpensThePageAndRefusesANumberThatIsNoId) {
    // create() gives a separate window per call, unlike instance(), so two contracts can be open
    // side by side.
    Checkinout *w = Checkinout::create();
    w->showForVertrag("4711", 0);
    ASSERT_TRUE(w->showsPage());
    ASSERT_TRUE(w->web->waitForLoad());
    EXPECT_EQ(w->windowTitle(), "Fahrzeug Übergabe");
    {
        std::lock_guard lock(pagesMutex);
        ASSERT_EQ(pageRequests.size(), 1u);
        EXPECT_EQ(param(recorded::last(pageRequests), "module"), "checkout");
        EXPECT_EQ(param(recorded::last(pageRequests), "action"), "doShowCheckoutForm");
    }
    Checkinout *other = Checkinout::create();
    EXPECT_NE(other, w);
    // Put into a query string, this text would add a second vertragsnummer. The window must refuse
    // it whole: no page, no save action, and the page count stays at the one request made before.
    other->showForVertrag("4711&vertragsnummer=1", 1);
    EXPECT_FALSE(other->showsPage());
    EXPECT_FALSE(other->actionSpeichern->isEnabled());
    EXPECT_EQ(pageCount(), 1u);
}

TEST_F(CheckinoutTest, TheProtocolFollowsTheModeTheOtherEntriesDoNot) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        Checkinout *w = Checkinout::create();
        w->showForVertrag("4711", mode);
        // Index 0 is the language whose projects lie under "de".
        w->ReportLanguage->setCurrentIndex(0);
        QStringList projects;
        for (int entry = 0; entry < w->ReportSelect->count(); ++entry) {
            // The recorder collects calls across entries; without clearing, first() would keep
            // returning the project of an earlier entry.
            engine->calls.clear();
            w->ReportSelect->setCurrentIndex(entry);
            w->actionPrinting->trigger();
            const QStringList printed = printedProjects();
            // An entry that prints nothing leaves a "-", so the later entries keep their positions
            // in the comparison.
            projects << (printed.isEmpty() ? QString("-") : printed.first());
        }
        // The first entry alone depends on the mode: ueberschein for hand-over, rueckschein for
        // return.
        const QStringList expected = {mode == 0 ? "de/ueberschein.lst" : "de/rueckschein.lst",
                                      "de/hints.crd",
                                      "de/mietvertrag.lst",
                                      "de/agb.crd",
                                      "de/zession.crd",
                                      "de/lsva.crd",
                                      "de/checklist.lst"};
        EXPECT_EQ(projects.join(' ').toStdString(), expected.join(' ').toStdString());
        const auto printData = requestsOf("mietvertrag", "doGetPrintData");
        ASSERT_FALSE(printData.empty());
        EXPECT_EQ(recorded::last(printData).param("vertragsnummer"), "4711");
        w->closeWindow();
    }
}

} // namespace
