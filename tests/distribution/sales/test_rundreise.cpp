// What is saved comes back: each editor filled as a user fills it, saved
// against the demo server, closed, opened again and read field by field.

#include "demo_fixture.h"
#include "distribution/sales/kalkulationpanel.h"
#include "distribution/sales/vertriebangebot.h"
#include "distribution/sales/vertriebbestellung.h"
#include "distribution/sales/vertriebkonfiguration.h"
#include "distribution/sales/vertriebtruck.h"
#include "platform/widgets/numberedit.h"
#include "roundtrip.h"

#include <QAction>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTabWidget>

namespace {

// Adds to DemoTest the steps a round trip repeats. The tests here go the same way: open, fill,
// save, check that no message came up, close, settle, open again under the same id and compare. A
// message check before closing matters because a refused save would otherwise show up only later
// as a puzzling difference between fields.
class RoundTripTest : public DemoTest {
protected:
    // Calls the window's opener with the id and takes the last W found below haupt, which is the
    // newest when an earlier one is still there. A failed call is reported but does not stop the
    // helper, and last() needs a non-empty list, so the opener must have created the window by the
    // time it returns.
    template <class W> W *opened(const char *window, const char *operation, qint64 id) {
        EXPECT_TRUE(windows::call(QLatin1String(window), QLatin1String(operation), Variant(id)));
        return haupt->findChildren<W *>().last();
    }
    // Types an amount into a cell of the calculation grid as a user does.
    static void typeCell(QTableWidget *grid, int row, int column, const QString &text) {
        // visualItemRect() answers in viewport coordinates, so a cell scrolled out of sight would
        // put the press outside the viewport.
        grid->scrollToItem(grid->item(row, column));
        // The press alone has to open the cell's editor, because the next statement already looks
        // for it.
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(row, column)).center());
        // Item views make a cell's editor a child of the viewport, not of the grid itself, and
        // findChild() returns the first match. An editor left over from an earlier edit would
        // therefore be found in place of the new one.
        auto *editor = grid->viewport()->findChild<QLineEdit *>();
        // Leaves only this helper, not the calling test; the test then goes on and fails at its
        // own comparison.
        ASSERT_NE(editor, nullptr);
        // Replaces the amount already in the cell; otherwise the typed digits would be added to
        // it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The grid ends the edit on its next round; then the closed editor goes, so the
        // next edit finds its own.
        QCoreApplication::processEvents();
        // processEvents() does not carry out pending deleteLater() calls, so they are delivered
        // explicitly, with a null receiver meaning all objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Picks the tab by its caption, not its position. A caption that no tab has leaves the current
    // tab as it is, without a failure.
    static void showTab(QWidget *w, const QString &caption) {
        auto *tabs = w->findChild<QTabWidget *>("TabStrip1");
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption)
                tabs->setCurrentIndex(i);
    }
    // Fails with the text of the first message, then empties the list so that the next check
    // counts only what comes after it.
    void expectNoMessage() {
        EXPECT_TRUE(answers.asked().empty())
            << (answers.asked().empty() ? "" : answers.asked()[0].text.toStdString());
        answers.clear();
    }
};

TEST_F(RoundTripTest, Truck) {
    // Name, typed text and, where the box writes it differently, the text expected on reopening:
    // 98750,5 comes back as 98750,50 and 5000 as 5000,00. Umlauts, ß, & and ; are in the texts, so
    // a break in encoding or escaping shows as a difference.
    const Field fields[] = {
        {"firstRegistration", "2026-03-01"},
        {"deliveryDate", "2026-03-02"},
        {"customerDeliveryDate", "2026-03-03"},
        {"guaranteeEndDate", "2029-02-28"},
        {"orderDetails__use", "Endkunde"},
        {"orderDetails__sellingPrice", "98750,5", "98750,50"},
        {"orderDetails__notice", "Übergabe mit Straßenkarte; Grüße an Jürgen"},
        {"orderDetails__isLeasing", "1"},
        {"orderDetails__leasingBank", "Hanse Leasing Süd"},
        {"orderDetails__leasingDate", "2026-03-04"},
        {"orderDetails__customerId", "10023"},
        {"orderDetails__salutation", "Frau"},
        {"orderDetails__company", "Spedition Weiß & Söhne"},
        {"orderDetails__street", "Große Straße 5"},
        {"orderDetails__address", "Hinterhof, 2. Tor"},
        {"orderDetails__zip", "20457"},
        {"orderDetails__city", "Hamburg"},
        {"orderDetails__contact", "Jürgen Weiß"},
        {"orderDetails__telephone", "040 123456"},
        {"orderDetails__email", "weiss@spedition.example"},
        {"orderDetails__paymentGuarantee", "5000", "5000,00"},
    };
    auto *truck = opened<VertriebTruck>("new:VertriebTruck", "showTruck", 7);
    for (const Field &f : fields)
        fill(truck, f);
    // The answer is set up before the click, because the click runs the dialog. The tenant is
    // picked, not typed, so it is missing from the fields above and gets a check of its own at the
    // end.
    chooseDialogRow(2);
    truck->findChild<QToolButton *>("btn_mandant")->click();
    ASSERT_TRUE(truck->saveTruck());
    expectNoMessage();
    // The filled window has to go before the truck is opened again, or the comparison could read
    // back the typed texts instead of what the server returned.
    truck->closeWindow();
    settle();

    auto *again = opened<VertriebTruck>("new:VertriebTruck", "showTruck", 7);
    for (const Field &f : fields)
        EXPECT_EQ(shownIn(again, f.name), f.expected()) << f.name;
    EXPECT_EQ(shownIn(again, "mandant"), "Nord Trucks Kiel GmbH");
}

TEST_F(RoundTripTest, OfferCalculationAndFinance) {
    const Field amounts[] = {
        {"discountMake", "2750,25", "2750,25"}, {"partnerDiscount", "1100", "1100,00"},
        {"calcSubService", "650,5", "650,50"},  {"calcSubLeasing", "300", "300,00"},
        {"costs", "412,75", "412,75"},
    };
    auto *offer = opened<VertriebAngebot>("new:VertriebAngebot", "showOffer", 501);
    // The grid is edited with real mouse presses, so its tab has to be the one shown.
    showTab(offer, "Kalkulation");
    for (const Field &f : amounts)
        fill(offer, f);
    auto *grid = offer->findChild<QTableWidget *>("calcTable");
    // Rows 0 and 1 are both typed into; with fewer, item() would return null.
    ASSERT_GE(grid->rowCount(), 2);
    typeCell(grid, 0, KalkulationPanel::ColEk, "71000,5");
    typeCell(grid, 1, KalkulationPanel::ColVkPartner, "7400");
    // Read after both cells are typed and before the save. Comparing it with the reopened offer
    // checks that the loaded rows give the same sum, without fixing a figure here.
    const QString partnerSum = shownIn(offer, "calcSumVk");
    ASSERT_TRUE(offer->saveOffer());
    expectNoMessage();

    // A finance calculation of the offer, recalculated and saved.
    showTab(offer, "Finanzierungen");
    // The calculation is opened inside the offer window, so its fields can be filled through the
    // same offer pointer.
    ASSERT_TRUE(offer->openFinance(801));
    // Decimals are expected with a point here and turned into commas at the final comparison:
    // 12500,5 is typed, 12500.5 stands in the table and 12500,5 must be shown. Whole numbers such
    // as 99500 pass through unchanged.
    const Field finance[] = {
        {"financeAmount", "99500"},
        {"financeDeposit", "12500,5", "12500.5"},
        {"financeTerm", "54"},
        {"financeMileage", "135000"},
        {"financeResidualValue", "18750"},
        {"financeSubsidy", "250"},
        {"financeInterestSurchargeYvf", "0,45", "0.45"},
        {"financeInterestSurchargeLeasing", "0,3", "0.3"},
        {"financeSwap", "2,75", "2.75"},
        {"financeProvisionPartner", "600"},
        {"financeSubsidyPartner", "125"},
    };
    for (const Field &f : finance)
        fill(offer, f);
    // The offer was saved earlier and is not saved again, so the finance values have to reach the
    // server through this button alone.
    offer->findChild<QPushButton *>("btnSaveFinance")->click();
    expectNoMessage();
    offer->closeWindow();
    settle();

    auto *again = opened<VertriebAngebot>("new:VertriebAngebot", "showOffer", 501);
    for (const Field &f : amounts)
        EXPECT_EQ(shownIn(again, f.name), f.expected()) << f.name;
    auto *grid2 = again->findChild<QTableWidget *>("calcTable");
    // The grid shows amounts with euro sign, thousands points and two decimals, unlike the boxes:
    // 71000,5 was typed.
    EXPECT_EQ(grid2->item(0, KalkulationPanel::ColEk)->text(), "€71.000,50");
    EXPECT_EQ(grid2->item(1, KalkulationPanel::ColVkPartner)->text(), "€7.400,00");
    EXPECT_EQ(shownIn(again, "calcSumVk"), partnerSum);
    // The reopened offer needs its calculation opened again before the finance fields can be
    // compared.
    ASSERT_TRUE(again->openFinance(801));
    for (const Field &f : finance)
        EXPECT_EQ(shownIn(again, f.name), QString(f.expected()).replace(u'.', u',')) << f.name;
}

TEST_F(RoundTripTest, OrderOfItsFirstStatusAndOneOnItsWay) {
    // The delivery date is typed as month and year, 06/26, and has to come back in that form.
    const Field fields[] = {
        {"paymentStatus", "Bezahlt"},
        {"paymentCondition", "30 Tage netto, 2 % Skonto bei Zahlung binnen 10 Tagen"},
        {"plannedDeliveryLocation", "Lübeck, Hafenstraße"},
        {"plannedDeliveryDate", "06/26"},
        {"vehicleGuaranteeMonth", "36"},
        {"partnerDiscount", "1250,5", "1250,50"},
        {"discountMake", "2600", "2600,00"},
        {"calcSubService", "610,25", "610,25"},
        {"calcSubLeasing", "90", "90,00"},
        {"costsInitialPackage", "475", "475,00"},
        {"costsConversion", "1200,75", "1200,75"},
    };
    auto *order = opened<VertriebBestellung>("new:VertriebBestellung", "showOrder", 3001);
    for (const Field &f : fields)
        fill(order, f);
    // findChild() also finds widgets on hidden tabs, so the grid can be fetched before its tab is
    // shown; only the mouse press needs it visible.
    auto *grid = order->findChild<QTableWidget *>("calcTable");
    showTab(order, "Kalkulation");
    typeCell(grid, 0, KalkulationPanel::ColVkPartner, "80750,5");
    ASSERT_TRUE(order->saveOrder());
    expectNoMessage();
    order->closeWindow();
    settle();
    auto *again = opened<VertriebBestellung>("new:VertriebBestellung", "showOrder", 3001);
    for (const Field &f : fields)
        EXPECT_EQ(shownIn(again, f.name), f.expected()) << f.name;
    EXPECT_EQ(again->findChild<QTableWidget *>("calcTable")
                  ->item(0, KalkulationPanel::ColVkPartner)
                  ->text(),
              "€80.750,50");
    // Closed before the second order is opened, so that the next lookup by type does not meet this
    // window.
    again->closeWindow();
    settle();

    // On its way to the dealer: customs and delivery are filled.
    const Field customs[] = {{"customClearance", "Bremerhaven"}};
    auto *moving = opened<VertriebBestellung>("new:VertriebBestellung", "showOrder", 3002);
    for (const Field &f : customs)
        fill(moving, f);
    // Both dates are picked through their buttons, and each click takes the answer set just before
    // it. Different days show up a mix-up of the two dates.
    calendarAnswers(QDate(2026, 3, 18));
    moving->findChild<QToolButton *>("btnCustomClearanceDate")->click();
    calendarAnswers(QDate(2026, 3, 21));
    moving->findChild<QToolButton *>("btnDeliveryDate")->click();
    ASSERT_TRUE(moving->saveOrder());
    expectNoMessage();
    moving->closeWindow();
    settle();
    auto *movingAgain = opened<VertriebBestellung>("new:VertriebBestellung", "showOrder", 3002);
    for (const Field &f : customs)
        EXPECT_EQ(shownIn(movingAgain, f.name), f.expected()) << f.name;
    EXPECT_EQ(shownIn(movingAgain, "customClearanceDate"), "2026-03-18");
    EXPECT_EQ(shownIn(movingAgain, "deliveryDate"), "2026-03-21");
}

TEST_F(RoundTripTest, FinanceConfiguration) {
    ASSERT_TRUE(windows::open("VertriebKonfiguration"));
    auto *config = haupt->findChildren<VertriebKonfiguration *>().last();
    std::vector<Field> fields;
    // The fields point into these arrays, so the vector has to live as long as they do.
    std::vector<QByteArray> names; // Field keeps the name's bytes
    // Appends to both vectors together, so that index i means the same field in each. The name
    // stays null until the loop further down sets it; an empty shownAs means the text is expected
    // back as typed.
    const auto add = [&](const QString &name, const QString &typed, const QString &shownAs) {
        names.push_back(name.toLatin1());
        fields.push_back({nullptr, typed, shownAs});
    };
    // Ten values for each of three indexed rows. The texts count up, so swap(9) gets 3,10 and must
    // show 3,1, while interestSurchargeLeasing(0) gets 1,0 and must show 1.
    for (int i = 0; i < 10; ++i) {
        // A number keeps its digits; "1,0" and "1" are one number.
        add(QStringLiteral("swap(%1)").arg(i), QStringLiteral("3,%1").arg(i + 1),
            i == 9 ? QStringLiteral("3,1") : QString());
        add(QStringLiteral("interestSurchargeLeasing(%1)").arg(i), QStringLiteral("1,%1").arg(i),
            i == 0 ? QStringLiteral("1") : QString());
        add(QStringLiteral("interestSurchargeRenttoown(%1)").arg(i),
            QStringLiteral("-0,%1").arg(i + 1), i == 9 ? QStringLiteral("-0,1") : QString());
    }
    add(QStringLiteral("interestSurchargeYvf"), QStringLiteral("0,55"), {});
    add(QStringLiteral("subsidy"), QStringLiteral("1750"), {});
    add(QStringLiteral("maxResidualValue"), QStringLiteral("42,5"), {});
    // The pointers are taken only now that names has stopped growing; an append could move its
    // elements.
    for (size_t i = 0; i < fields.size(); ++i)
        fields[i].name = names[i].constData();
    for (const Field &f : fields)
        fill(config, f);
    config->findChild<QPushButton *>("Command2")->click();
    auto *grid = config->findChild<QTableWidget *>("residualValues");
    // Counted after the click on Command2, so that it is the last row of the grid as that click
    // leaves it.
    const int row = grid->rowCount() - 1;
    grid->item(row, 0)->setText(QStringLiteral("GRÜN-ß1"));
    // The amount goes through a real editor and Return, unlike the code in column 0, which is set
    // on the item directly.
    grid->setCurrentCell(row, 1);
    grid->editItem(grid->item(row, 1));
    auto *editor = grid->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "-250,75");
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets the grid finish the edit before Command1 is clicked; otherwise the amount might not be
    // in the cell yet.
    QCoreApplication::processEvents();
    config->findChild<QPushButton *>("Command1")->click();
    expectNoMessage();
    config->closeWindow();
    settle();

    ASSERT_TRUE(windows::open("VertriebKonfiguration"));
    config = haupt->findChildren<VertriebKonfiguration *>().last();
    for (const Field &f : fields)
        EXPECT_EQ(shownIn(config, f.name), f.expected()) << f.name;
    grid = config->findChild<QTableWidget *>("residualValues");
    // The row's place after loading is not assumed, so it is searched by its code. Without the
    // flag a lost row would pass, since the loop would then compare nothing.
    bool found = false;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0)->text() == u"GRÜN-ß1") {
            found = true;
            EXPECT_EQ(grid->item(r, 1)->text(), "-€250,75");
        }
    EXPECT_TRUE(found);
}

} // namespace
