// The warranty claim editor: display, edit state, lines, sums and the save
// over the wire.

#include "aftersales_fixture.h"
#include "core/jsonbag.h"
#include "distribution/aftersales/vertriebgarantie.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/numberedit.h"
#include "support/recorded.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

// A complete claim as the server would send it. The defaults give a claim that can be edited and
// has no RSA page. The four working times carry approved, rejected, partly approved and no status,
// and the two parts approved and pending, so a sum that counts the wrong lines shows up at once.
QByteArray claimJson(const QString &status = "pending", const QString &warrantyCase = "warranty",
                     const QString &more = {}) {
    // The three texts go in by one arg() call, which replaces the markers in a single pass, so a
    // percent sign in an inserted text is not taken for a marker. The third text lands right after
    // portalFlags and needs its own leading comma.
    return QStringLiteral(R"({"id":4711,"number":"4711","date":"2026-12-01",
  "mandant":{"id":2,"label":"Süd Nutzfahrzeuge AG"},"clerk":"Huber","ewClaimNumber":"EW-1",
  "warrantyCase":"%2","dealerStreet":"Ring 1","dealerZip":"80995","dealerCity":"München",
  "partnerTransactionNumber":"V-9","dateOfRepair":"2026-11-20","status":"%1",
  "vehicleVin":"VIN-A","vehicleMileage":120000,"vehicleLicensePlate":"M-X 1",
  "vehicleOperationHours":null,"vehicleFirstRegistration":"2022-03-01",
  "vehicleLastMainInspection":"03/2026","vehicleLastSafetyInspection":"09/2026",
  "vehicleTachograph":"01/2025","customerName":"Berg","customerStreet":"Weg",
  "customerHousenumber":"3","customerZip":"20457","customerCity":"Hamburg","customerCountry":"DE",
  "disclosure":"Motor läuft unrund","additionalInformation":null,"hourlyRate":80,
  "sparePartsWarrantyDateOfInvoice":"2026-11-25","sparePartsWarrantyBillNumber":"B-1",
  "workingTimes":[
   {"id":11,"labourcode":"A1","description":"Öl\twechseln","hours":1.5,"status":"approved"},
   {"id":12,"labourcode":"A2","description":null,"hours":2,"status":"rejected"},
   {"id":13,"labourcode":"A3","description":"Prüfen","hours":0.5,"status":"partly_approved"},
   {"id":14,"labourcode":"A4","description":"Warten","hours":3}],
  "spareParts":[
   {"id":21,"sparePartNumber":"P1","designation":"Filter","number":2,"unitPrice":12.5,
    "status":"approved"},
   {"id":22,"sparePartNumber":"P2","designation":"Pumpe","number":1,"unitPrice":99,
    "status":"pending"}],
  "rsaTravelReason":"Panne A7","rsaDeparture":"08:00","rsaTimeBreakdown":"09:10",
  "rsaDepartureBreakdownLocation":"10:30","rsaArrivalWorkshop":"11:45","rsaTotalTravelTime":3.75,
  "rsaTotalTravelDistance":140,"rsaBreakdownNumber":5531,"rsaTowingCosts":50,
  "paymentStatus":"payed","invoiceNumber":"R-1","rsaAmount":100,"releasedAmount":0,
  "totalAmount":500,"portalFlags":{"seen":true}%3})")
        .arg(status, warrantyCase, more)
        .toUtf8();
}

// Opens real editor windows against the scripted server and reads their controls by object name. A
// test scripts the reply first, then acts, then checks the controls or the recorded requests.
class ClaimTest : public AfterSalesTest {
protected:
    // The reply to the GET must be scripted before showClaim, which loads the claim during the
    // call. The last VertriebGarantie child of the main window is taken as the one just opened, so
    // a test may hold several windows and keep the newest pointer.
    VertriebGarantie *opened(const QByteArray &json = claimJson()) {
        rest.script("GET", "/api/qfleet/warranty/claim/4711",
                    {200, json.toStdString(), "application/json", {}});
        EXPECT_TRUE(windows::call("new:VertriebGarantie", "showClaim", Variant("4711")));
        return haupt->findChildren<VertriebGarantie *>().last();
    }
    // Scripts the reply to the next save. The editor takes a claim back from the PUT, so the reply
    // has to be a full claim and not just a success code.
    void answerSave(const QByteArray &json = claimJson()) {
        rest.script("PUT", "/api/qfleet/warranty/claim/4711",
                    {200, json.toStdString(), "application/json", {}});
    }
    // Returns the body of the latest PUT, so a test may save several times and look at each save
    // in turn. The loading GET goes to the same path and has to be filtered out by method.
    QJsonObject savedBody() {
        std::vector<RecordedRequest> puts;
        for (const RecordedRequest &r : requestsTo("qfleet/warranty/claim/4711"))
            if (r.method == "PUT")
                puts.push_back(r);
        // ASSERT_FALSE can't stand here because it returns without a value. The failure is
        // recorded and an empty object handed back, so the caller's own checks run on without
        // reading past the end of the list.
        EXPECT_FALSE(puts.empty());
        return puts.empty() ? QJsonObject() : body(recorded::last(puts));
    }
    static QString text(QWidget *w, const char *name) {
        return control<QLineEdit>(w, QLatin1String(name))->text();
    }
    static void setText(QWidget *w, const char *name, const QString &t) {
        control<QLineEdit>(w, QLatin1String(name))->setText(t);
    }
    // Collects the shown texts and not the values behind them, so expected hours read "1,50". Each
    // cell in the column must have an item, since item() gives null for an unset cell.
    static QStringList gridColumn(QTableWidget *g, int c) {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->item(r, c)->text();
        return out;
    }
    // A white background marks a field the user may edit, so the colour is compared with the
    // read-only flag.
    static bool white(QWidget *w) { return forms::background(w) == forms::kWhite; }
};

// The sums count approved and partly approved lines. Work is 80 * (1.5 + 0.5) = 160, parts are 2 *
// 12.5 = 25 because the pending pump is left out, and with an RSA amount of 100 the released
// amount is 285,00.
TEST_F(ClaimTest, ReleaseSums) {
    struct Case {
        const char *name;
        QString rsa;
        bool withLines;
        QString work, parts, total;
    } cases[] = {
        {"the Part's example", "100", true, "160", "25", "285,00"},
        {"empty RSA counts 0", "", true, "160", "25", "185,00"},
        {"0.125 rounds to even", "0,125", false, "0", "0", "0,12"},
        {"0.375 rounds to even", "0.375", false, "0", "0", "0,38"},
    };
    // One window serves the whole table. The rows removed for a case without lines don't come
    // back, so the cases with lines have to stand first.
    auto *w = opened();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without lines the total is the RSA amount alone, which leaves the rounding to be seen by
        // itself. 0.125 and 0.375 are exact in binary, so both are true ties: 0.125 goes down to
        // 0,12 and 0.375 up to 0,38, each to the even digit.
        if (!c.withLines) {
            w->worktimeTable()->setRowCount(0);
            w->sparePartsTable()->setRowCount(0);
        }
        // The RSA amount is typed, the sums follow at once.
        setText(w, "rsaAmount", c.rsa);
        EXPECT_EQ(text(w, "sumWorkTime"), c.work);
        EXPECT_EQ(text(w, "sumSpareParts"), c.parts);
        EXPECT_EQ(text(w, "releasedAmount"), c.total);
    }
    // The hourly rate recomputes at once; empty counts 0.
    w = opened();
    setText(w, "hourlyRate", "");
    EXPECT_EQ(text(w, "sumWorkTime"), "0");
    setText(w, "hourlyRate", "100");
    EXPECT_EQ(text(w, "sumWorkTime"), "200");
    EXPECT_EQ(text(w, "releasedAmount"), "325,00");
}

TEST_F(ClaimTest, ANonNumberQuantityBecomesZeroWhenTheEditEnds) {
    auto *w = opened();
    QTableWidget *g = w->sparePartsTable();
    // The grid must be on the current page, or it can't take the keys that open the cell editor.
    control<QTabWidget>(w, "TabStrip1")->setCurrentIndex(3);
    g->setCurrentCell(0, VertriebGarantie::PartQuantity);
    QTest::keyClick(g, Qt::Key_Return);
    auto *editor = g->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText("zwei");
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's item delegates queue the commit of a Return, so the posted events have to run before
    // the cell is read. Without this the old quantity could still stand there.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(g->item(0, VertriebGarantie::PartQuantity)->text(), "0,00");
    // The first part now counts 0 * 12.5 and the second is still pending, so nothing is left in
    // the sum.
    EXPECT_EQ(text(w, "sumSpareParts"), "0");
}

// A unit price typed as a German user writes it keeps its value through the
// sums and the save; "1.234" could be two amounts and is named with both,
// nothing saved.
TEST_F(ClaimTest, UnitPricesFromAThousandUpAsTypedAndAsShown) {
    // Each case gives the typed text, the text the cell shows once the edit has ended, and the
    // number expected in the saved body.
    struct Case {
        const char *typed;
        const char *shown; // empty: refused
        double sent;
    };
    const Case cases[] = {
        {"1234,50", "€1234,50", 1234.5},           {"1.234,50", "€1234,50", 1234.5},
        {"1 234,50", "€1234,50", 1234.5},          {"1.234.567,89", "€1234567,89", 1234567.89},
        {"1234567,89", "€1234567,89", 1234567.89}, {"1.234", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Clearing the questions and requests lets the counts below belong to this case alone. The
        // last case would otherwise find the PUTs of the earlier ones.
        answers.clear();
        rest.server().clearRequests();
        auto *w = opened();
        QTableWidget *g = w->sparePartsTable();
        control<QTabWidget>(w, "TabStrip1")->setCurrentIndex(3);
        g->setCurrentCell(0, VertriebGarantie::PartPrice);
        QTest::keyClick(g, Qt::Key_Return);
        auto *editor = g->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        // The editor opens with the old price in it, so everything is selected first and the typed
        // keys replace it.
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromUtf8(c.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::sendPostedEvents();
        // The reply is scripted for the refused case too. If the editor did send a PUT, it would
        // succeed and be noticed, so the false from saveClaim comes from the refusal and not from
        // a missing answer.
        answerSave();
        // An empty shown text marks the refused case. The question comes when the edit ends, the
        // cell keeps the typed text, and saving asks once more and gives up before a PUT goes out.
        if (*c.shown == 0) {
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_TRUE(answers.asked()[0].text.contains("„1.234“: 1.234,00 oder 1,234"))
                << answers.asked()[0].text.toStdString();
            EXPECT_EQ(g->item(0, VertriebGarantie::PartPrice)->text(), c.typed);
            answers.clear();
            EXPECT_FALSE(w->saveClaim());
            EXPECT_EQ(answers.asked().size(), 1u);
            for (const RecordedRequest &r : requestsTo("qfleet/warranty/claim/4711"))
                EXPECT_NE(r.method, "PUT");
            continue;
        }
        EXPECT_TRUE(answers.asked().empty());
        EXPECT_EQ(g->item(0, VertriebGarantie::PartPrice)->text(), c.shown);
        ASSERT_TRUE(w->saveClaim());
        const QJsonArray parts = savedBody()["spareParts"].toArray();
        ASSERT_FALSE(parts.isEmpty());
        EXPECT_DOUBLE_EQ(parts[0].toObject()["unitPrice"].toDouble(), c.sent);
    }
}

// Approved, partly approved and rejected lock the claim, while an unknown status leaves it
// editable. The warranty case decides separately about the RSA amount and the sixth tab, so a
// partly approved "rsa" claim is locked but its RSA amount can still be changed.
TEST_F(ClaimTest, EditStateByStatusAndCase) {
    struct Case {
        const char *status;
        const char *warrantyCase;
        bool locked;
        bool rsaAmountEditable;
        int tabs;
    } cases[] = {
        {"pending", "warranty", false, false, 5}, {"in_progress", "rsa", false, true, 6},
        {"approved", "warranty", true, false, 5}, {"partly_approved", "rsa", true, true, 6},
        {"rejected", "fsa", true, false, 5},      {"something_new", "gw", false, false, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.status) + " " + c.warrantyCase);
        auto *w = opened(claimJson(c.status, c.warrantyCase));
        // rsaTotalTravelTime is looked up for the claims with five tabs as well. The control
        // therefore has to exist and follow the lock even when there is no sixth tab.
        for (const char *name :
             {"ewClaimNumber", "vehicleVin", "vehicleMileage", "vehicleLastMainInspection",
              "customerName", "hourlyRate", "sparePartsWarrantyBillNumber", "rsaTotalTravelTime"}) {
            EXPECT_EQ(control<QLineEdit>(w, name)->isReadOnly(), c.locked) << name;
            EXPECT_EQ(white(control<QLineEdit>(w, name)), !c.locked) << name;
        }
        EXPECT_EQ(control<QPlainTextEdit>(w, "disclosure")->isReadOnly(), c.locked);
        EXPECT_EQ(w->worktimeTable()->isEnabled(), !c.locked);
        EXPECT_EQ(w->sparePartsTable()->isEnabled(), !c.locked);
        // isHidden() asks whether the button itself was hidden. isVisible() would also be false
        // for a button on a tab that is not in front, and the check would then say nothing about
        // the lock.
        for (const char *button : {"btnDateRepair", "btnDateInitialRegistration", "btnDateInvoice",
                                   "btn_addWorkTime", "btn_addSparePart"})
            EXPECT_EQ(control<QToolButton>(w, button)->isHidden(), c.locked) << button;
        // The invoice number and the towing costs stay open on a locked claim, which is why saving
        // remains enabled below. The payment status and the first registration are read-only in
        // each of the cases.
        EXPECT_FALSE(control<QLineEdit>(w, "invoiceNumber")->isReadOnly());
        EXPECT_FALSE(control<QLineEdit>(w, "rsaTowingCosts")->isReadOnly());
        EXPECT_TRUE(control<QLineEdit>(w, "paymentStatus")->isReadOnly());
        EXPECT_TRUE(control<QLineEdit>(w, "vehicleFirstRegistration")->isReadOnly());
        EXPECT_EQ(control<QLineEdit>(w, "rsaAmount")->isReadOnly(), !c.rsaAmountEditable);
        EXPECT_EQ(control<QTabWidget>(w, "TabStrip1")->count(), c.tabs);
        EXPECT_TRUE(w->findChild<QAction *>("save")->isEnabled());
        w->closeWindow();
        settle();
    }
}

// An emptied field can mean three things in the saved body: month fields and the invoice date fall
// back to the loaded value, the repair date is sent as empty text, and the mileage is sent as
// null.
TEST_F(ClaimTest, SaveBodyKeepsWhatThePartSaysAndSendsTheRest) {
    auto *w = opened();
    // Emptied month fields and invoice date keep their loaded values.
    for (const char *name :
         {"vehicleLastMainInspection", "vehicleLastSafetyInspection", "vehicleTachograph"})
        control<QLineEdit>(w, name)->clear();
    setText(w, "sparePartsWarrantyDateOfInvoice", "");
    setText(w, "dateOfRepair", "");
    setText(w, "vehicleVin", "VIN-B");
    setText(w, "vehicleMileage", "");
    setText(w, "rsaTowingCosts", "75,5");
    setText(w, "rsaTotalTravelTime", "9");
    control<QPlainTextEdit>(w, "rsaTravelReason")->setPlainText("geändert");
    // The server's reply carries the new VIN as well, so the header field checked at the end
    // agrees with the claim as stored.
    QByteArray stored = claimJson();
    stored.replace(R"("vehicleVin":"VIN-A")", R"("vehicleVin":"VIN-B")");
    answerSave(stored);
    ASSERT_TRUE(w->saveClaim());
    const QJsonObject b = savedBody();
    EXPECT_EQ(b["vehicleLastMainInspection"], "03/2026");
    EXPECT_EQ(b["vehicleLastSafetyInspection"], "09/2026");
    EXPECT_EQ(b["vehicleTachograph"], "01/2025");
    EXPECT_EQ(b["sparePartsWarrantyDateOfInvoice"], "2026-11-25");
    EXPECT_EQ(b["dateOfRepair"], "");
    EXPECT_EQ(b["vehicleVin"], "VIN-B");
    // A missing member would read as undefined, for which isNull() is false, so this proves that
    // the mileage is sent as an explicit null.
    EXPECT_TRUE(b["vehicleMileage"].isNull());
    // The towing costs are sent for any warranty case here, unlike the RSA members below, and the
    // decimal comma arrives as a number.
    EXPECT_DOUBLE_EQ(b["rsaTowingCosts"].toDouble(), 75.5);
    // Not an "rsa" claim: the other RSA members as loaded.
    EXPECT_EQ(b["rsaTravelReason"], "Panne A7");
    EXPECT_DOUBLE_EQ(b["rsaTotalTravelTime"].toDouble(), 3.75);
    EXPECT_EQ(b["rsaDeparture"], "08:00");
    // Unknown members round-trip; the computed total goes along.
    EXPECT_EQ(b["portalFlags"].toObject()["seen"], true);
    EXPECT_EQ(b["totalAmount"].toInt(), 500);
    // The loaded claim had a released amount of 0. The body carries the computed 160 + 25 + 100
    // instead, while totalAmount goes back as it was loaded.
    EXPECT_DOUBLE_EQ(b["releasedAmount"].toDouble(), 285);
    EXPECT_EQ(text(w, "vehicle"), "VIN-B");

    // An "rsa" claim sends its RSA members.
    w = opened(claimJson("pending", "rsa"));
    control<QPlainTextEdit>(w, "rsaTravelReason")->setPlainText("geändert");
    setText(w, "rsaTotalTravelTime", "9");
    control<QLineEdit>(w, "rsaArrivalWorkshop")->clear();
    answerSave(claimJson("pending", "rsa"));
    ASSERT_TRUE(w->saveClaim());
    const QJsonObject r = savedBody();
    EXPECT_EQ(r["rsaTravelReason"], "geändert");
    EXPECT_EQ(r["rsaTotalTravelTime"].toInt(), 9);
    // The emptied arrival time goes back as loaded even on an "rsa" claim, whereas the changed
    // reason and travel time are sent as entered.
    EXPECT_EQ(r["rsaArrivalWorkshop"], "11:45");
}

// Loading turns status words into German labels, a missing status into "offen", a tab in a
// description into a space and a null description into empty text. Saving turns the labels back
// into status words, so the fourth line is sent as "pending" although it was loaded without a
// status.
TEST_F(ClaimTest, LinesLoadAndUnload) {
    auto *w = opened();
    QTableWidget *work = w->worktimeTable();
    EXPECT_EQ(gridColumn(work, VertriebGarantie::WorkStatus),
              QStringList({"genehmigt", "abgelehnt", "angepasst", "offen"}));
    EXPECT_EQ(gridColumn(work, VertriebGarantie::WorkDescription),
              QStringList({"Öl wechseln", "", "Prüfen", "Warten"}));
    EXPECT_EQ(gridColumn(work, VertriebGarantie::WorkHours),
              QStringList({"1,50", "2,00", "0,50", "3,00"}));
    EXPECT_EQ(w->sparePartsTable()->item(0, VertriebGarantie::PartPrice)->text(), "€12,50");
    EXPECT_TRUE(work->isColumnHidden(VertriebGarantie::WorkId));
    // An added row starts with 0,00 hours and as "genehmigt". It has no id until the server gives
    // it one, so the saved line must leave the member out and not send it empty.
    control<QToolButton>(w, "btn_addWorkTime")->click();
    ASSERT_EQ(work->rowCount(), 5);
    EXPECT_EQ(work->item(4, VertriebGarantie::WorkHours)->text(), "0,00");
    EXPECT_EQ(work->item(4, VertriebGarantie::WorkStatus)->text(), "genehmigt");
    answerSave();
    ASSERT_TRUE(w->saveClaim());
    const QJsonArray lines = savedBody()["workingTimes"].toArray();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0].toObject()["id"], "11"); // as text
    EXPECT_EQ(lines[0].toObject()["description"], "Öl wechseln");
    EXPECT_EQ(lines[1].toObject()["description"], "");
    EXPECT_EQ(lines[3].toObject()["status"], "pending");
    EXPECT_DOUBLE_EQ(lines[0].toObject()["hours"].toDouble(), 1.5);
    const QJsonObject added = lines[4].toObject();
    EXPECT_FALSE(added.contains("id"));
    EXPECT_EQ(added["status"], "approved");
    EXPECT_EQ(added["hours"].toInt(), 0);
    const QJsonObject part = savedBody()["spareParts"].toArray()[0].toObject();
    EXPECT_DOUBLE_EQ(part["unitPrice"].toDouble(), 12.5);
    EXPECT_EQ(part["id"], "21");
    // A label outside the four sends no status.
    work->item(0, VertriebGarantie::WorkStatus)->setText("???");
    answerSave();
    ASSERT_TRUE(w->saveClaim());
    EXPECT_FALSE(savedBody()["workingTimes"].toArray()[0].toObject().contains("status"));
}

// Known payment words are shown by their captions and an unknown one as it came. The partner field
// shows the label and keeps the partner's id in its tag.
TEST_F(ClaimTest, DisplayCaptionHeaderAndAFailedLoad) {
    auto *w = opened();
    EXPECT_EQ(w->windowTitle(), "Antrag 4711");
    EXPECT_EQ(text(w, "mandant"), "Süd Nutzfahrzeuge AG");
    EXPECT_EQ(controlTag(control<QLineEdit>(w, "mandant")), "2");
    EXPECT_EQ(text(w, "vehicle"), "VIN-A");
    EXPECT_EQ(text(w, "paymentStatus"), "Rechnung bezahlt");
    w = opened(claimJson("pending", "warranty").replace(R"("payed")", R"("notsettled")"));
    EXPECT_EQ(text(w, "paymentStatus"), "Abrechnung freigeben");
    w = opened(claimJson().replace(R"("payed")", R"("somethingelse")"));
    EXPECT_EQ(text(w, "paymentStatus"), "somethingelse");
    EXPECT_EQ(VertriebGarantie::paymentCaption("notreleased"), "Abrechnung nicht freigegeben");

    rest.script("GET", "/api/qfleet/warranty/claim/4712",
                {404, R"({"message":"weg"})", "application/json", {}});
    // The call still returns true when the server answers 404: the window opens with its plain
    // title and saving disabled. A number that is not made of digits, such as 12a below, makes the
    // call itself return false.
    ASSERT_TRUE(windows::call("new:VertriebGarantie", "showClaim", Variant("4712")));
    auto *failed = haupt->findChildren<VertriebGarantie *>().last();
    EXPECT_EQ(failed->windowTitle(), "Garantieantrag");
    EXPECT_FALSE(failed->findChild<QAction *>("save")->isEnabled());
    // The failed load has already sent a GET. Clearing it makes the count of 0 speak for saveClaim
    // alone, which must stop before it reaches the server.
    rest.server().clearRequests();
    EXPECT_FALSE(failed->saveClaim());
    EXPECT_EQ(rest.server().requestCount(), 0u);
    EXPECT_FALSE(windows::call("new:VertriebGarantie", "showClaim", Variant("12a")));
}

TEST_F(ClaimTest, HeaderRowsOpenNoEditorAndCtrlShiftCCopiesNothing) {
    auto *w = opened();
    QTableWidget *g = w->worktimeTable();
    control<QTabWidget>(w, "TabStrip1")->setCurrentIndex(3);
    QTest::mouseClick(g->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(g->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
    // With no current cell there is nothing for Return to edit. The header click before it must
    // not have opened an editor either.
    g->setCurrentCell(-1, -1);
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(g->findChild<QLineEdit *>(), nullptr);
    g->setRangeSelected(QTableWidgetSelectionRange(0, 0, 0, 1), true);
    // A known text goes onto the clipboard first, so that copying nothing can be told from copying
    // an empty selection. Plain Ctrl+C then copies the same two cells, parted by a tab.
    QGuiApplication::clipboard()->setText("vorher");
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "vorher");
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "A1\tÖl wechseln");
}

// Goes the way a user does, by mouse and keyboard: one click opens the cell editor, Return ends
// the edit, and the save button in the toolbar sends the claim.
TEST_F(ClaimTest, UserChangesHoursAndAStatusSeesTheSumsAndSaves) {
    auto *w = opened();
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
    // The page has to be in front before visualItemRect is asked for the cell, because the click
    // goes to the place where the cell is really shown.
    control<QTabWidget>(w, "TabStrip1")->setCurrentIndex(3);
    QTableWidget *g = w->worktimeTable();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualItemRect(g->item(0, VertriebGarantie::WorkHours)).center());
    auto *hours = g->findChild<QLineEdit *>();
    ASSERT_NE(hours, nullptr);
    hours->selectAll();
    QTest::keyClicks(hours, "2");
    QTest::keyClick(hours, Qt::Key_Return);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(g->item(0, VertriebGarantie::WorkHours)->text(), "2,00");
    // Row 3 was loaded without a status and shows "offen", so its 3 hours did not count until now.
    // Choosing "genehmigt" brings them into the sum.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualItemRect(g->item(3, VertriebGarantie::WorkStatus)).center());
    auto *status = g->findChild<QComboBox *>();
    ASSERT_NE(status, nullptr);
    status->setCurrentText("genehmigt");
    QTest::keyClick(status, Qt::Key_Return);
    QCoreApplication::sendPostedEvents();
    // 80 * (2 + 0.5 + 3) = 440, parts 25, RSA 100.
    EXPECT_EQ(text(w, "sumWorkTime"), "440");
    EXPECT_EQ(text(w, "releasedAmount"), "565,00");
    answerSave();
    QTest::mouseClick(
        w->findChild<QToolBar *>("Toolbar1")->widgetForAction(w->findChild<QAction *>("save")),
        Qt::LeftButton);
    const QJsonArray lines = savedBody()["workingTimes"].toArray();
    EXPECT_EQ(lines[0].toObject()["hours"].toInt(), 2);
    EXPECT_EQ(lines[3].toObject()["status"], "approved");
}

} // namespace
