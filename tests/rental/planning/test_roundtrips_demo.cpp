/*
 * Enters an offer and a reservation through their windows, saves them, opens them again by number
 * in a second window and compares the two. The Fields lists serve twice, first as input and later
 * as expectation; what the test does not type itself is either read from the window before it
 * closes or known from the demo data. The first window is closed and really deleted before the
 * second is created, so the values cannot come from its widgets. Show hooks for dialogs and the
 * calendar are static: they are set before the click that opens the picker and cleared after it.
 */
#include "rental/planning/demo_fixture.h"
#include "rental/planning/mietangebot.h"
#include "rental/planning/reservierung.h"
#include "rental/typing.h"

#include "core/kalender.h"
#include "platform/webview/webview.h"
#include "platform/widgets/dateedit.h"
#include "support/dialogdriver.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

namespace {

using Fields = std::vector<std::pair<const char *, QString>>;

// Finds controls by object name. Option buttons carry their index in the name, as in
// "zeitraum(1)".
class RoundTrip : public PlanningDemoTest {
protected:
    // Gives null if no child has the name. The callers pass the result straight on to typeInto,
    // which uses it at once, so the name has to exist.
    static QWidget *control(QWidget *w, const char *name) {
        return w->findChild<QWidget *>(QString::fromLatin1(name));
    }
    // The assertion leaves this helper, not the calling test: with a missing button the failure is
    // recorded and the test goes on. A disabled button ignores click() without a failure here.
    static void click(QWidget *w, const char *name) {
        auto *b = w->findChild<QAbstractButton *>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
};

// What a user writes into an offer comes back after save, close and reopen,
// field by field: the customer and vehicle from their searches, typed texts
// with umlauts and "ß", amounts with a decimal comma, the chosen options, the
// tariff, location and validity from their pickers.
TEST_F(RoundTrip, EveryFieldOfASavedOfferComesBack) {
    // The demo's own clerk writes the offer.
    settingsStore().set(QStringLiteral("User:mitarbeiterid"), Variant("1"));
    // The clerk's id has to be in the settings before the offer is created; the reopened offer is
    // expected to show Dora Demo with the tag 1.
    QPointer<Mietangebot> w = Mietangebot::create();
    w->createMietangebot();
    // The page loads asynchronously, so the test waits before it goes on, and waits again after
    // the vehicle is picked.
    ASSERT_TRUE(w->bausteinePage()->waitForLoad());
    ZTBoxAnswers answers;

    // Number and name are separated by "#". The number is expected again in kundennr, while firma
    // is typed separately below.
    customerAnswer = QStringLiteral("10001#Nordbau Transporte GmbH");
    click(w, "btn_select_kunde");
    // The answer here is just the number 2. The fznr 1002, the maker and the plate expected after
    // reopening are never typed; they belong to vehicle 2 of the demo data.
    vehicleAnswer = QStringLiteral("2");
    click(w, "select_truck");
    ASSERT_TRUE(w->bausteinePage()->waitForLoad());
    w->findChild<QTabBar *>("TabStrip2")->setCurrentIndex(1);

    const Fields typed = {
        {"firma", QStringLiteral("Müller & Söhne Straßenbau GmbH")},
        {"strasse", QStringLiteral("Große Allee 5")},
        {"plz", QStringLiteral("20457")},
        {"ort", QStringLiteral("Hamburg-Süd")},
        {"land", QStringLiteral("Österreich")},
        {"vertretendurch", QStringLiteral("Frau Weiß")},
        {"kunde_telefon", QStringLiteral("040 123456")},
        {"kunde_fax", QStringLiteral("040 123457")},
        {"kunde_email", QStringLiteral("weiss@strassenbau.example")},
        {"mietbeginn", QStringLiteral("2027-02-10")},
        {"mietende", QStringLiteral("2027-02-24")},
    };
    for (const auto &[name, value] : typed)
        typeInto(control(w, name), value);
    click(w, "zeitraum(1)");
    // Set before the click, because the hook makes the choice while the dialog is being shown. Row
    // 0 is expected to give the tariff Standard with the tag 1.
    chooseDialogRow(0);
    click(w, "btn_tarif");
    Dialog::setShowHook({});
    // Typed after the tariff was picked, and typeInto replaces what a box holds, so the amounts
    // compared later are these and not ones that came with the tariff.
    const Fields terms = {
        {"mietpreis", QStringLiteral("530,50")},   {"inclkm", QStringLiteral("1600")},
        {"kmextra", QStringLiteral("0,35")},       {"sb_kasko", QStringLiteral("1200")},
        {"sb_haftpflicht", QStringLiteral("600")}, {"kaution", QStringLiteral("1500,00")},
        {"wbw", QStringLiteral("98000,00")},
    };
    click(w, "kmbegr_ja_nein(1)");
    click(w, "versicherung(1)");
    for (const auto &[name, value] : terms)
        typeInto(control(w, name), value);
    click(w, "teilrech_ja_nein(1)");
    const Fields texts = {
        {"sonstiges", QStringLiteral("Übergabe an der Güterhalle, Schlüssel beim Pförtner.")},
        {"freitext", QStringLiteral("Preise zzgl. MwSt.; Straßengebühren gehen extra.")},
    };
    for (const auto &[name, value] : texts)
        typeInto(control(w, name), value);
    // The hook sets the date and presses the calendar's own Command1, so valid_to is expected to
    // read 2027-01-31. The Command2 clicked afterwards belongs to the offer window and opens the
    // calendar.
    Kalender::setShowHook([](Kalender &k) {
        k.findChild<QCalendarWidget *>(QStringLiteral("Calendar1"))
            ->setSelectedDate(QDate(2027, 1, 31));
        k.findChild<QToolButton *>(QStringLiteral("Command1"))->click();
    });
    click(w, "Command2");
    Kalender::setShowHook({});
    chooseDialogRow(1);
    click(w, "btn_getmandant_standort");
    Dialog::setShowHook({});
    w->findChild<QComboBox *>("ReportLanguage")->setCurrentIndex(3);
    // The test does not know which location row 1 holds, so the shown name and the id behind it
    // are noted here as the expectation for the reopened offer.
    const QString standort = text(w, "id_standort");
    const QString standortId = controlTag(edit(w, "id_standort"));

    w->button("Speichern")->trigger();
    // No message box may have come up since answers was created. The text after << is evaluated
    // only when the check fails, and then asked() has a first entry.
    EXPECT_TRUE(answers.asked().empty()) << answers.asked()[0].text.toStdString();
    // Read before the window closes, since it is the key for opening the offer again. An empty
    // number would mean that nothing was saved.
    const QString nr = text(w, "vertragsnr");
    ASSERT_FALSE(nr.isEmpty());
    w->closeWindow();
    // Closing may leave the window waiting for its DeferredDelete event, which is delivered here
    // because the test runs no event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QPointer<Mietangebot> again = Mietangebot::create();
    again->showAngebot(nr);
    ASSERT_TRUE(again->bausteinePage()->waitForLoad());
    // The texts have to come back exactly as typed: "1500,00" must not turn into "1500", nor
    // "530,50" into "530.50".
    for (const Fields *list : {&typed, &terms, &texts})
        for (const auto &[name, value] : *list)
            EXPECT_EQ(boxText(control(again, name)), value) << name;
    // Values that were not typed: they come from the save, the pickers, the clerk setting and the
    // demo data.
    const std::pair<const char *, QString> kept[] = {
        {"vertragsnr", nr},
        {"valid_to", QStringLiteral("2027-01-31")},
        {"kundennr", QStringLiteral("10001")},
        {"freiekdnr", QStringLiteral("K-1001")},
        {"internefznr", QStringLiteral("2")},
        {"fznr", QStringLiteral("1002")},
        {"hersteller", QStringLiteral("Mercedes-Benz")},
        {"kennzeichen", QStringLiteral("HH-ZT 102")},
        {"id_tarif", QStringLiteral("Standard")},
        {"id_standort", standort},
        {"id_mitarbeiter", QStringLiteral("Dora Demo")},
        {"mandant", QStringLiteral("Demo Nutzfahrzeuge GmbH")},
    };
    for (const auto &[name, value] : kept)
        EXPECT_EQ(text(again, name), value) << name;
    // The text of a picked field is a name, its tag the id behind it. Both are compared, since a
    // right name could stand over a wrong id.
    EXPECT_EQ(controlTag(edit(again, "id_tarif")), "1");
    EXPECT_EQ(controlTag(edit(again, "id_mitarbeiter")), "1");
    EXPECT_EQ(controlTag(edit(again, "id_standort")), standortId);
    const std::pair<const char *, int> options[] = {
        {"zeitraum", 1}, {"kmbegr_ja_nein", 1}, {"versicherung", 1}, {"teilrech_ja_nein", 1}};
    // The index is the number in the button's name, so the click on "versicherung(1)" has to come
    // back as 1.
    for (const auto &[name, index] : options)
        EXPECT_EQ(chosenOption(again, name), index) << name;
    EXPECT_EQ(again->findChild<QComboBox *>("ReportLanguage")->currentIndex(), 3);
}

// The same for a reservation: vehicle and customer from their searches, the
// typed lessee and note, reason, period with times and the location.
TEST_F(RoundTrip, EveryFieldOfASavedReservationComesBack) {
    settingsStore().set(QStringLiteral("User:mitarbeiterid"), Variant("1"));
    QPointer<Reservierung> w = Reservierung::create();
    w->res_neu(0);
    ZTBoxAnswers answers;
    // Ten fields, four of them empty; the separators stay so that the others keep their places.
    // The first is expected in fahrzeug_nummer and the last in fzintern. The fifth, which would
    // hold the plate, is empty, so the HH-ZT 102 expected after reopening cannot come from this
    // answer.
    vehicleAnswer = QStringLiteral("1002#Mercedes-Benz#Actros#1845 LS#####x#2");
    click(w, "select_truck");
    customerAnswer = QStringLiteral("10001#Nordbau Transporte GmbH");
    click(w, "btn_select_kunde");
    const Fields typed = {
        {"kmstand", QStringLiteral("123456")},
        {"firma", QStringLiteral("Müller & Söhne Straßenbau GmbH")},
        {"strasse", QStringLiteral("Große Allee 5")},
        {"plz", QStringLiteral("20457")},
        {"ort", QStringLiteral("Hamburg-Süd")},
        {"telefon", QStringLiteral("040 123456")},
        {"email", QStringLiteral("weiss@strassenbau.example")},
        {"anmerkung", QStringLiteral("Kühlaggregat prüfen; Übergabe an Frau Weiß.")},
    };
    for (const auto &[name, value] : typed)
        typeInto(control(w, name), value);
    w->findChild<QComboBox *>("grund")->setCurrentIndex(3);
    // Dates and times are set through the widgets, not typed, because this test is about storing
    // them and not about keyboard entry.
    w->findChild<DateEdit *>("von")->setValue(QDate(2027, 3, 1));
    w->findChild<DateEdit *>("bis")->setValue(QDate(2027, 3, 12));
    w->findChild<DateTimePicker *>("uhrzeit_ab")->setTime(QTime(7, 30));
    w->findChild<DateTimePicker *>("uhrzeit_bis")->setTime(QTime(16, 45));
    chooseDialogRow(1);
    click(w, "btn_getmandant_standort");
    Dialog::setShowHook({});
    const QString standort = text(w, "id_standort");
    const QString standortId = controlTag(edit(w, "id_standort"));

    w->button("Speichern")->trigger();
    EXPECT_TRUE(answers.asked().empty());
    const QString id = text(w, "id");
    ASSERT_FALSE(id.isEmpty());
    // The test never enters this date, so what the window shows after the save is the expectation
    // for the reopened one.
    const QString datum = text(w, "datum");
    w->closeWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QPointer<Reservierung> again = Reservierung::create();
    // Has to succeed before the comparison, which would otherwise report each field of an empty
    // window.
    ASSERT_TRUE(again->show_res(id));
    for (const auto &[name, value] : typed)
        EXPECT_EQ(boxText(control(again, name)), value) << name;
    // ablauf is not entered in this test either; 2027-01-31 is what the demo data is expected to
    // give.
    const Fields kept = {
        {"id", id},
        {"datum", datum},
        {"ablauf", QStringLiteral("2027-01-31")},
        {"fzintern", QStringLiteral("2")},
        {"fahrzeug_nummer", QStringLiteral("1002")},
        {"fahrzeug_hersteller", QStringLiteral("Mercedes-Benz")},
        {"fahrzeug_kennzeichen", QStringLiteral("HH-ZT 102")},
        {"id_kunde", QStringLiteral("10001")},
        {"id_standort", standort},
        {"mandant", QStringLiteral("Demo Nutzfahrzeuge GmbH")},
        {"id_mid", QStringLiteral("Dora Demo")},
    };
    for (const auto &[name, value] : kept)
        EXPECT_EQ(text(again, name), value) << name;
    EXPECT_EQ(controlTag(edit(again, "id_standort")), standortId);
    EXPECT_EQ(controlTag(edit(again, "id_mid")), "1");
    EXPECT_EQ(again->findChild<QComboBox *>("grund")->currentIndex(), 3);
    EXPECT_EQ(again->findChild<DateEdit *>("von")->value(), QDate(2027, 3, 1));
    EXPECT_EQ(again->findChild<DateEdit *>("bis")->value(), QDate(2027, 3, 12));
    EXPECT_EQ(again->findChild<DateTimePicker *>("uhrzeit_ab")->text(), "07:30");
    EXPECT_EQ(again->findChild<DateTimePicker *>("uhrzeit_bis")->text(), "16:45");
    // The reservation was saved with an end date, so the box must not come back checked.
    EXPECT_FALSE(again->findChild<QCheckBox *>("noend")->isChecked());
}

} // namespace
