/*
 * Drives the year chart window of a vehicle from loading to double-click against scripted servers.
 * change_car first fetches the vehicle by transaction 280 for the header, then asks the booking
 * service for the year shown and draws the bars; fzdispo skips the transaction and leaves the
 * header empty. The year box has to be set before a load, because the request takes its year from
 * there. The tests compare the requests sent, the segments drawn, the tooltip texts and the
 * windows opened, and change the scripted answers between loads.
 */
#include "rental/planning/planning_fixture.h"

#include "core/zttranslator.h"
#include "rental/planning/dispochart.h"
#include "rental/planning/disposition.h"
#include "rental/planning/registration.h"
#include "rental/planning/reservierung.h"
#include "support/layoutcheck.h"
#include "support/recorded.h"
#include "support/transactionserver.h"

#include <gmock/gmock.h>

#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Transaction 280 of a vehicle: its values by position.
QByteArray vehicle280() {
    // The reply is positional, so all 31 places must exist even though just eight are filled; the
    // rest become empty values between semicolons. The header takes places 1, 5, 6, 7, 3 and 15,
    // in that order.
    QStringList v(31);
    const std::pair<int, const char *> values[] = {{0, "90102"}, {1, "1202"},    {3, "Sattelzug"},
                                                   {5, "Volvo"}, {6, "FH"},      {7, "500 4x2"},
                                                   {15, "HH-ZT 1202"}, {30, "75000"}};
    for (const auto &[i, value] : values)
        v[i] = QString::fromUtf8(value);
    return v.join(u';').toUtf8();
}

using Row = ztreply::Row;

// A contract over March, an open-ended reservation, a leasing return and a
// row of a kind the chart does not know, for 2024.
std::vector<Row> bookings2024() {
    // The order of the fields matters to the tests as well: DoubleClickOpensTheBookingByKind
    // changes the number through index 3 of the first row.
    return {{{"typ", "0"},
             {"beginn", "2024-03-05"},
             {"ende", "2024-03-10"},
             {"vertragsnr", "4711"},
             {"mandant", "Muster Vermietung GmbH"},
             {"firma", "Spedition Nord"},
             {"grund", ""}},
            {{"typ", "2"},
             {"beginn", "2024-05-02"},
             {"ende", "noend"},
             {"vertragsnr", "17"},
             {"mandant", "Demo Logistik Nord GmbH"},
             {"firma", ""},
             {"grund", "4"}},
            {{"typ", "3"},
             {"beginn", "2024-09-30"},
             {"ende", "2024-09-30"},
             {"vertragsnr", "0"},
             {"mandant", ""},
             {"firma", ""},
             {"grund", ""}},
            {{"typ", "5"},
             {"beginn", "2024-11-01"},
             {"ende", "2024-11-02"},
             {"vertragsnr", "9"},
             {"mandant", ""},
             {"firma", ""},
             {"grund", ""}}};
}

} // namespace

// Puts the chart between a scripted transaction server, a scripted booking service and recorders
// for the contract and vehicle forms. A test changes bookingRows or the script and reloads to see
// the effect.
class DispositionTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        // Texts such as "März" and "31.12.2024" are expected below, so the default locale is set
        // to German whatever the machine uses. It applies to the whole process and is put back in
        // TearDown, or later tests would inherit it.
        previousLocale_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        transactions.script("280", TransactionServer::envelope(vehicle280()));
        // The rows are read anew at each request, so a test can change bookingRows after the first
        // load and see the change with the next one.
        service.on("DispositionController", "getDispodaten",
                   [this](const ClientRequest &) { return ztreply::rows(bookingRows); });
        rentalplanning::registerWindows();
        // The prefix "new:" is part of the registered name here, so the recorded text also tells
        // whether the chart asked for a new window or for the shared one.
        for (const char *name : {"new:Mietverwaltung", "Fahrzeugverwaltung"})
            for (const char *op : {"showmietvertrag", "showFz"})
                windows::registerOperation(QString::fromLatin1(name), QString::fromLatin1(op),
                                           windows::ArgKind::Id,
                                           [this, name, op](const Variant &id) {
                                               calls << QStringLiteral("%1.%2 %3").arg(
                                                   QLatin1String(name), QLatin1String(op),
                                                   id.toString());
                                           });
    }
    void TearDown() override {
        PlanningTest::TearDown();
        QLocale::setDefault(previousLocale_);
    }

    // A shared chart of 2024 on vehicle 90102.
    Disposition *chart2024() {
        Disposition *w = Disposition::instance();
        // The box is read-only for the user, but setText still works. It must come before
        // change_car, which would otherwise ask for the current year.
        yearBox(w)->setText(QStringLiteral("2024"));
        w->change_car(QStringLiteral("90102"));
        return w;
    }
    static QLineEdit *yearBox(Disposition *w) { return edit(w, "Text2"); }
    std::vector<ClientRequest> dispoRequests() const {
        return requestsOf(QStringLiteral("DispositionController"), QStringLiteral("getDispodaten"));
    }
    static DispoChart *area(Disposition *w) { return w->findChild<DispoChart *>("Frame1"); }
    // The pixel in the middle of the first segment of a booking row.
    static QPoint middleOf(Disposition *w, int row) {
        // Segments are held in the chart's own units, so the centre has to be converted before the
        // mouse can be sent there. Without a bar for the row the test is marked as failed but goes
        // on with point 0, 0.
        for (const auto &s : w->chart().segments)
            if (s.row == row)
                return area(w)->toPixels(s.rect().center());
        ADD_FAILURE() << "no bar of row " << row;
        return {};
    }
    QList<Reservierung *> reservationWindows() const {
        QList<Reservierung *> out;
        // Reservation windows opened by the chart are not handed back to the test, so they are
        // searched among all widgets. Hidden ones don't count as open.
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *r = qobject_cast<Reservierung *>(widget); r && r->isVisible())
                out << r;
        return out;
    }

    TransactionServer transactions{server};
    std::vector<Row> bookingRows = bookings2024();
    QStringList calls;
    QLocale previousLocale_;
};

TEST_F(DispositionTest, OpensEmptyForTheCurrentYear) {
    Disposition *w = Disposition::instance();
    w->showWindow();
    EXPECT_EQ(yearBox(w)->text(), QString::number(QDate::currentDate().year()));
    EXPECT_TRUE(yearBox(w)->isReadOnly());
    // Until change_car has loaded a vehicle the box holds its own name as text, and the reload
    // button stays disabled. Other tests use this text as the sign that no vehicle was taken over.
    EXPECT_EQ(edit(w, "Text1")->text(), "Text1");
    EXPECT_FALSE(w->findChild<QToolButton *>("Command5")->isEnabled());
    EXPECT_TRUE(w->chart().segments.empty());
    EXPECT_FALSE(w->findChild<QPlainTextEdit *>("tip")->isVisible());
    const auto *header = w->findChild<QTableWidget *>("auto");
    ASSERT_EQ(header->rowCount(), 2);
    ASSERT_EQ(header->columnCount(), 6);
    QStringList headings;
    for (int c = 0; c < 6; ++c)
        headings << header->item(0, c)->text();
    EXPECT_EQ(headings, QStringList({"Nummer", "Hersteller", "Modell", "Typ", "Kategorie",
                                     "Kennzeichen"}));
    // The button indexes start at zero: Tage(30) is day 31 and Monate(2) is March.
    EXPECT_EQ(w->findChild<QToolButton *>("Tage(30)")->text(), "31");
    EXPECT_EQ(w->findChild<QToolButton *>("Monate(2)")->text(), "März");
    EXPECT_THAT(layoutProblems(w), ::testing::IsEmpty());
    EXPECT_TRUE(hasCloseButton(w->frame()));
}

TEST_F(DispositionTest, ChangeCarFillsTheHeaderAndDrawsTheYear) {
    Disposition *w = chart2024();
    const auto received = transactions.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(recorded::at(received, 0).value("transid"), "280");
    EXPECT_EQ(recorded::at(received, 0).value("arg1"), "90102");
    EXPECT_EQ(recorded::at(received, 0).value("arg2"), "");
    EXPECT_EQ(recorded::at(received, 0).value("arg3"), "");
    QStringList header;
    for (int c = 0; c < 6; ++c)
        header << w->findChild<QTableWidget *>("auto")->item(1, c)->text();
    EXPECT_EQ(header, QStringList({"1202", "Volvo", "FH", "500 4x2", "Sattelzug", "HH-ZT 1202"}));
    EXPECT_EQ(edit(w, "Text1")->text(), "90102");
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->findChild<QToolButton *>("Command5")->isEnabled());

    const auto requests = dispoRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(callerParams(recorded::at(requests, 0)), QStringList({"id", "year"}));
    EXPECT_EQ(recorded::at(requests, 0).param("id"), "90102");
    EXPECT_EQ(recorded::at(requests, 0).param("year"), "2024");
    // Contract in March, the reservation May to December, the leasing return,
    // the unknown kind in the top lane.
    std::vector<int> rows;
    for (const auto &s : w->chart().segments)
        rows.push_back(s.row);
    // The open reservation begins in May and gets one segment for each month up to December, which
    // makes eight times row 1 among the eleven segments.
    EXPECT_EQ(rows, std::vector<int>({0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3}));
    // The open end now reads as the year's last day.
    EXPECT_EQ(w->bookings()->dataset->valueAt(1, w->bookings()->dataset->fieldIndex("ende"))
                  .toString(),
              "31.12.2024");

    // A later vehicle keeps the year shown.
    yearBox(w)->setText(QStringLiteral("2023"));
    w->change_car(QStringLiteral("90102"));
    EXPECT_EQ(recorded::last(dispoRequests()).param("year"), "2023");
}

TEST_F(DispositionTest, ChangeCarFailures) {
    {
        SCOPED_TRACE("transaction error: nothing new");
        // An answer that starts with **ERROR** is reported as an error and stops the load before
        // the bookings are asked for. The window stays alive but hidden, with its header
        // untouched, so the test deletes it itself.
        transactions.script("280", TransactionServer::envelope("**ERROR**kaputt"));
        Disposition *w = Disposition::create();
        QPointer<Disposition> guard(w);
        w->change_car(QStringLiteral("90102"));
        EXPECT_EQ(shown.errors.size(), 1u);
        EXPECT_TRUE(dispoRequests().empty());
        ASSERT_TRUE(guard);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(edit(w, "Text1")->text(), "Text1");
        EXPECT_EQ(w->findChild<QTableWidget *>("auto")->item(1, 0)->text(), "");
        delete w;
    }
    {
        SCOPED_TRACE("no data: message, the open window closes");
        transactions.script("280", TransactionServer::envelope(vehicle280()));
        Disposition *w = chart2024();
        // The guard watches the frame, since closing the window must take the frame with it.
        QPointer<QWidget> frame(w->frame());
        transactions.script("280", TransactionServer::envelope(""));
        ZTBoxAnswers answers;
        w->change_car(QStringLiteral("5"));
        EXPECT_EQ(answers.texts(), std::vector<QString>{"Fahrzeug nicht in Datenbank gefunden!"});
        // Deferred deletes run only when their events are delivered, and no event loop turns here,
        // so they are delivered by hand before the guard is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(frame);
        // The one request comes from chart2024; the vehicle that was not found must not add a
        // second.
        EXPECT_EQ(dispoRequests().size(), 1u);
    }
    {
        SCOPED_TRACE("a fresh window from the hand-off goes again");
        // The script still answers with no data. The hand-off counts as done and returns true, yet
        // the window created for it has to be gone again, so the number of widgets must be as
        // before.
        const auto before = QApplication::allWidgets().size();
        ZTBoxAnswers answers;
        EXPECT_TRUE(windows::call("new:Disposition", "change_car", Variant("6")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(answers.texts().size(), 1u);
        EXPECT_EQ(QApplication::allWidgets().size(), before);
    }
    // "12a" is no valid id, so the call is refused.
    EXPECT_FALSE(windows::call("new:Disposition", "change_car", Variant("12a")));
}

TEST_F(DispositionTest, NoBookingsNoBar) {
    Disposition *w = chart2024();
    ASSERT_FALSE(w->chart().segments.empty());
    bookingRows.clear();
    // Command5 loads the same vehicle and year again. An empty answer has to remove the bars of
    // the load before.
    w->findChild<QToolButton *>("Command5")->click();
    EXPECT_EQ(dispoRequests().size(), 2u);
    EXPECT_TRUE(w->chart().segments.empty());
    service.on("DispositionController", "getDispodaten", ztreply::error(99, QStringLiteral("x")));
    w->findChild<QToolButton *>("Command5")->click();
    EXPECT_TRUE(w->chart().segments.empty());
}

TEST_F(DispositionTest, PageLinkDrawsBarsUnderAnEmptyHeader) {
    ASSERT_TRUE(windows::call("new:Disposition", "fzdispo", Variant("90102")));
    Disposition *w = nullptr;
    // windows::call returns only whether the operation ran, so the new window is looked up by its
    // type.
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *d = qobject_cast<Disposition *>(widget))
            w = d;
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // No transaction 280 is sent on this path. Only the bookings are fetched, and the vehicle box
    // keeps its initial text.
    EXPECT_TRUE(transactions.received().empty());
    EXPECT_EQ(edit(w, "Text1")->text(), "Text1");
    EXPECT_EQ(dispoRequests().size(), 1u);
    // Year buttons change only the number: no vehicle is loaded.
    w->findChild<QPushButton *>("Command3")->click();
    EXPECT_EQ(dispoRequests().size(), 1u);
}

TEST_F(DispositionTest, TooltipTexts) {
    Disposition *w = chart2024();
    // Dates appear as the booking holds them. The open end was rewritten while loading and so
    // reads 31.12.2024, while the dates from the server keep their form. The reason is stored as
    // code 4 and is turned into its word, and an unknown kind gives an empty text.
    EXPECT_EQ(w->tipText(0), "Mietvertrag 4711\r\n\r\nVermieter \r\nMuster Vermietung GmbH\r\n"
                             "Mieter:\r\nSpedition Nord\r\nBeginn:2024-03-05\r\nEnde:2024-03-10");
    EXPECT_EQ(w->tipText(1), "Reservierung 17\r\n\r\nReserviert durch:\r\nDemo Logistik Nord "
                             "GmbH\r\nBeginn:2024-05-02\r\nEnde:31.12.2024\r\nGrund:Überführung\r\n");
    EXPECT_EQ(w->tipText(2), "Geplante Leasing-Rückgabe.\r\n2024-09-30");
    EXPECT_EQ(w->tipText(3), "");

    auto translator = std::make_shared<ZTTranslator>();
    translator->setTranslations({{Variant("Reservierung"), Variant("Reservation")},
                                 {Variant("Überführung"), Variant("Transfer")},
                                 {Variant("Grund"), Variant("Reason")}});
    // The text is built on each call, so the open chart follows a new translator without a reload.
    // Heading, label and reason are looked up one by one.
    session().translator = translator;
    EXPECT_THAT(w->tipText(1).toStdString(), ::testing::StartsWith("Reservation 17\r\n"));
    EXPECT_THAT(w->tipText(1).toStdString(), ::testing::EndsWith("\r\nReason:Transfer\r\n"));
}

TEST_F(DispositionTest, DoubleClickOpensTheBookingByKind) {
    service.on("ReservierungController", "doGetReservierung",
               ztreply::rows({{{"id", "17"}, {"fzintern", "90102"}, {"mandant", "Muster Vermietung GmbH"}}}));
    Disposition *w = chart2024();
    // Every opening of a contract asks for a new window, so two calls give two entries. A leasing
    // return has no number of its own (it is "0") and opens the chart's vehicle, 90102, instead.
    w->openBooking(0);
    w->openBooking(0);
    w->openBooking(2);
    w->openBooking(3); // an unknown kind opens nothing
    EXPECT_EQ(calls, QStringList({"new:Mietverwaltung.showmietvertrag 4711",
                                  "new:Mietverwaltung.showmietvertrag 4711",
                                  "Fahrzeugverwaltung.showFz 90102"}));
    w->openBooking(1);
    w->openBooking(1);
    // Reservations also get a window of their own each time, and each window fetches its record by
    // the booking's number.
    EXPECT_EQ(reservationWindows().size(), 2);
    const auto shows = requestsOf("ReservierungController", "doGetReservierung");
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(recorded::at(shows, 1).param("id"), "17");

    // A number that is no id opens nothing.
    bookingRows[0][3].second = QStringLiteral("47-11");
    // The changed number reaches the chart only through a new load, and fzdispo does that without
    // another transaction.
    w->fzdispo(QStringLiteral("90102"));
    calls.clear();
    w->openBooking(0);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(DispositionTest, YearButtons) {
    Disposition *w = Disposition::instance();
    w->showWindow();
    yearBox(w)->setText(QStringLiteral("2024"));
    w->findChild<QPushButton *>("Command2")->click();
    EXPECT_EQ(yearBox(w)->text(), "2023");
    EXPECT_TRUE(dispoRequests().empty()) << "no vehicle yet: only the number changes";

    w->change_car(QStringLiteral("90102"));
    // Puts the year one step above the limit: the next step back shows 0, and for year 0 nothing
    // is requested. One step forward gives 1 and loads again, which makes the second request.
    yearBox(w)->setText(QStringLiteral("1"));
    const auto bars = w->chart().segments.size();
    w->findChild<QPushButton *>("Command2")->click();
    EXPECT_EQ(yearBox(w)->text(), "0");
    EXPECT_EQ(dispoRequests().size(), 1u);
    EXPECT_EQ(w->chart().segments.size(), bars) << "the old bars stay";
    w->findChild<QPushButton *>("Command3")->click();
    EXPECT_EQ(yearBox(w)->text(), "1");
    ASSERT_EQ(dispoRequests().size(), 2u);
    EXPECT_EQ(recorded::last(dispoRequests()).param("year"), "1");
    w->findChild<QToolButton *>("Command5")->click();
    ASSERT_EQ(dispoRequests().size(), 3u);
    // The reload button asks again for the vehicle that change_car took over.
    EXPECT_EQ(recorded::last(dispoRequests()).param("id"), "90102");
}

TEST_F(DispositionTest, AnotherVehicleFromThePicker) {
    Disposition *w = chart2024();
    transactions.script("280", TransactionServer::envelope(vehicle280()));
    // The picker answers with one text of fields separated by "#". The chart takes the last one,
    // 90103, as the id to load, not the vehicle number 1203 at the front.
    vehicleAnswer = QStringLiteral("1203#MAN#TGX#18.510#Sattel#2019#05/2019#HH-A 2#LKW#90103");
    w->findChild<QToolButton *>("Command4")->click();
    ASSERT_EQ(transactions.received().size(), 2u);
    EXPECT_EQ(recorded::at(transactions.received(), 1).value("arg1"), "90103");
    // The scripted reply still carries 90102 in its first place, so this shows that the box takes
    // the id asked for and not the one in the reply.
    EXPECT_EQ(edit(w, "Text1")->text(), "90103");
    EXPECT_EQ(recorded::last(dispoRequests()).param("id"), "90103");
    ASSERT_TRUE(vehicleSearch);
    // Both an empty answer and the word "False" mean that no vehicle was picked, and neither may
    // start a load.
    for (const QString answer : {QString(), QStringLiteral("False")}) {
        vehicleAnswer = answer;
        w->findChild<QToolButton *>("Command4")->click();
    }
    EXPECT_EQ(transactions.received().size(), 2u);
}

TEST_F(DispositionTest, AUserHoversAndDoubleClicksTheBars) {
    service.on("ReservierungController", "doGetReservierung",
               ztreply::rows({{{"id", "17"}, {"fzintern", "90102"}, {"mandant", "Muster Vermietung GmbH"}}}));
    Disposition *w = chart2024();
    DispoChart *chart = area(w);
    auto *tip = w->findChild<QPlainTextEdit *>("tip");
    // The first bar of row 1 is the reservation in May. Its centre is at y = 2760 + 220 + 110 =
    // 3090 in chart units, above the middle of the chart.
    QTest::mouseMove(chart, middleOf(w, 1));
    ASSERT_TRUE(tip->isVisible());
    // The text edit gives its line breaks back as "\n", so the "\r\n" of the tooltip text has to
    // be converted before comparing.
    EXPECT_EQ(tip->toPlainText(), w->tipText(1).replace("\r\n", "\n"));
    // The reservation lies in the upper half: the box sits below the pointer.
    EXPECT_GT(tip->y(), chart->mapTo(w, middleOf(w, 1)).y());

    // A day cell without a bar (1 January) hides it.
    QTest::mouseMove(chart, chart->toPixels({200, 300}));
    EXPECT_FALSE(tip->isVisible());

    QTest::mouseDClick(chart, Qt::LeftButton, {}, middleOf(w, 1));
    ASSERT_EQ(reservationWindows().size(), 1);
    EXPECT_EQ(recorded::last(requestsOf("ReservierungController", "doGetReservierung")).param("id"),
              "17");
}
