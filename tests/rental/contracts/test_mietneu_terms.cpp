/*
 * Drives the rental contract form as a user would and checks its rules: what a fresh form shows,
 * how dates and options fill, empty or lock other fields, and which steps wait for a vehicle, a
 * period or a tariff. Except for the menu test, each test opens its form with openForm, acts on
 * the widgets, then reads the widgets and the messages collected in answers. The way a value is
 * set matters: clicks and picked dates run the form's rules, while setCalendar and clearOptions
 * change the widgets without running them. Tests that loop over cases close the form after each
 * round, so the next round starts from a new one.
 */
#include "mietneu_fixture.h"

#include "platform/widgets/dateedit.h"

#include "platform/registry/registry.h"
#include "rental/contracts/registration.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>

namespace {

using MietneuTerms = MietneuTest;

// Gives the index of the checked button, or nullopt when none is checked. The two must stay apart
// because index 0 is itself a valid option.
std::optional<int> chosen(const QList<QRadioButton *> &group) {
    return Mietneu::chosenOption(group);
}

TEST_F(MietneuTerms, AFreshFormStartsAsANewContractOfTodayWithoutVehicle) {
    setting("User:standort_label", "Hamburg");
    Mietneu *w = openForm();
    // lastPageQuery below reads the page request caused by opening the form, so that request has
    // to arrive before the checks.
    waitForPage(w);
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    EXPECT_EQ(w->windowTitle(), "Neuer Mietvertrag");
    EXPECT_EQ(w->internefznr->text(), "");
    EXPECT_EQ(w->intern->text(), "0");
    EXPECT_EQ(w->vn_extern->text(), "0");
    EXPECT_EQ(w->mietbeginn->text(), today);
    EXPECT_EQ(w->mietende->text(), "");
    EXPECT_EQ(w->vertragsdatum->text(), today);
    EXPECT_EQ(w->mandant->text(), "Demo Nutzfahrzeuge GmbH");
    EXPECT_EQ(w->id_standort->text(), "Hamburg");
    EXPECT_EQ(tagOf(w->id_standort), "1");
    EXPECT_EQ(chosen(w->versicherung_ja_nein), 1);
    EXPECT_EQ(chosen(w->teilrech_ja_nein), 1);
    EXPECT_EQ(chosen(w->kmbegr_ja_nein), std::nullopt);
    EXPECT_EQ(chosen(w->lastschrift_ja_nein), std::nullopt);
    EXPECT_EQ(chosen(w->zeitraum), std::nullopt);
    // The price stays locked while no period is chosen; the date test further down sees it
    // unlocked once there is one.
    EXPECT_FALSE(w->mietpreis->isEnabled());
    EXPECT_EQ(w->labelNetto->text(), "(netto)");
    EXPECT_EQ(w->ReportLanguage->count(), 7);
    EXPECT_EQ(w->ReportSelect->currentIndex(), 0);
    EXPECT_EQ(lastPageQuery("id"), "0");
    EXPECT_EQ(lastPageQuery("id_fahrzeug"), "");
    EXPECT_TRUE(answers.asked().empty());
}

// The window must be registered before it can be opened by name. A second open while the form is
// up has to return the same instance, and a new contract can be saved but not yet printed or
// bookmarked.
TEST_F(MietneuTerms, TheMenuOpensTheSharedFormAsANewContract) {
    rentalcontracts::registerWindows();
    ASSERT_TRUE(windows::open("Mietneu"));
    Mietneu *shared = ZTWindow::sharedIfOpen<Mietneu>();
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->isVisible());
    EXPECT_FALSE(shared->actionPrinting->isEnabled());
    EXPECT_FALSE(shared->actionMerkliste->isEnabled());
    EXPECT_TRUE(shared->actionSave->isEnabled());
    EXPECT_EQ(haupt->mdiArea()->activeSubWindow(), shared->subWindow());
    ASSERT_TRUE(windows::open("Mietneu"));
    EXPECT_EQ(ZTWindow::sharedIfOpen<Mietneu>(), shared);

    // A closed shared form starts afresh.
    shared->vorgabeSbKasko = "999";
    shared->closeWindow();
    // The closed form is deleted through a posted event, which Qt holds back until the event loop
    // runs or it is sent explicitly. The pointer shared must not be used after this call, so the
    // form is looked up again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(windows::open("Mietneu"));
    EXPECT_EQ(ZTWindow::sharedIfOpen<Mietneu>()->vorgabeSbKasko, "");
}

// A stored index counts only if it lies within its list; otherwise entry 0 is selected. Language 3
// is kept while 6 and -1 fall back to 0, currency 1 is kept while 2 falls back, and so do the
// empty text and x, which are no numbers.
TEST_F(MietneuTerms, StoredLanguageAndCurrencyBeyondTheirListsSelectTheFirstEntry) {
    struct Case {
        const char *language, *currency;
        int languageIndex, currencyIndex;
    } cases[] = {{"3", "1", 3, 1}, {"6", "2", 0, 0}, {"", "x", 0, 0}, {"-1", "0", 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        // Both settings are stored before the form opens, because the selection is expected right
        // after opening.
        saveSetting("Options", "mv_language", c.language);
        saveSetting("Options", "Waehrung", c.currency);
        Mietneu *w = openForm();
        EXPECT_EQ(w->mv_language->currentIndex(), c.languageIndex);
        EXPECT_EQ(w->mv_waehrung->currentIndex(), c.currencyIndex);
        w->closeWindow();
    }
    // Stored settings outlive the form, so they are removed here to keep them from changing the
    // defaults other tests see.
    deleteSetting("Options", "mv_language");
    deleteSetting("Options", "Waehrung");
}

// With the start on 1 January 2024, an end 6 days later gives period 0, 7 to 30 days later gives
// 1, and 31 days later gives 2. An end on the same day or before the start also gives 0 and is not
// refused. The period is chosen only once both dates are there.
TEST_F(MietneuTerms, ChosenDatesSetThePeriodByTheLengthOfTheRental) {
    struct Case {
        const char *end;
        int period;
    } cases[] = {{"2024-01-07", 0}, {"2024-01-08", 1}, {"2024-01-31", 1},
                 {"2024-02-01", 2}, {"2023-12-20", 0}, {"2024-01-01", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.end);
        Mietneu *w = openForm();
        // With no period chosen beforehand, a choice found later can only come from the dates.
        Mietneu::clearOptions(w->zeitraum);
        w->Calendar1->setDate(QDate(2024, 1, 1)); // as the user picks it
        EXPECT_EQ(w->mietbeginn->text(), "2024-01-01");
        EXPECT_EQ(chosen(w->zeitraum), std::nullopt) << "the end is still empty";
        w->Calendar2->setDate(QDate::fromString(c.end, "yyyy-MM-dd"));
        EXPECT_EQ(w->mietende->text(), c.end);
        EXPECT_EQ(chosen(w->zeitraum), c.period);
        EXPECT_TRUE(w->mietpreis->isEnabled());
        w->closeWindow();
    }
}

// setCalendar moves the calendar widget but leaves the date fields and the period alone. Calendar2
// holds 1 May afterwards while mietende is still empty, so code that uses it has to fill the text
// fields itself.
TEST_F(MietneuTerms, DatesSetByTheProgramRunNoHandling) {
    Mietneu *w = openForm();
    Mietneu::setCalendar(w->Calendar1, "2024-03-01");
    Mietneu::setCalendar(w->Calendar2, "2024-05-01");
    EXPECT_EQ(w->mietende->text(), "");
    EXPECT_EQ(w->mietbeginn->text(), QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(chosen(w->zeitraum), std::nullopt);
    EXPECT_EQ(w->Calendar2->value(), QDate(2024, 5, 1));
}

// One form passes through the rules one after another, so each block first sets the fields it
// depends on. The last check, that no message was asked, covers all the blocks.
TEST_F(MietneuTerms, OptionRules) {
    Mietneu *w = openForm();

    // Unlimited km empties the km fields, and they stay empty after switching back.
    Mietneu::chooseOption(w->kmbegr_ja_nein, 1);
    w->inclkm->setText("250");
    w->kmextra->setText("0.30");
    w->kmbegr_ja_nein[0]->click();
    EXPECT_EQ(w->inclkm->text(), "");
    EXPECT_EQ(w->kmextra->text(), "");
    for (QWidget *c : std::initializer_list<QWidget *>{w->inclkm, w->kmextra, w->Label8, w->Label9,
                                                       w->Label10, w->Label11, w->Label12})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    w->kmbegr_ja_nein[1]->click();
    EXPECT_TRUE(w->inclkm->isEnabled());
    EXPECT_TRUE(w->Label12->isEnabled());
    EXPECT_EQ(w->inclkm->text(), "");

    // One invoice for the whole contract has no invoice day.
    w->rechnung_tag->setText("15");
    w->teilrech_ja_nein[0]->click();
    EXPECT_EQ(w->rechnung_tag->text(), "");
    EXPECT_FALSE(w->rechnung_tag->isEnabled());
    EXPECT_FALSE(w->Label13->isEnabled());
    w->teilrech_ja_nein[1]->click();
    EXPECT_TRUE(w->rechnung_tag->isEnabled());
    EXPECT_EQ(w->rechnung_tag->text(), "");

    // The invoice-day arrows wrap round the month; an empty day starts at an end.
    struct Step {
        const char *day;
        QToolButton *button;
        const char *result;
    } steps[] = {{"1", w->Command13, "31"},  {"31", w->Command16, "1"}, {"15", w->Command13, "14"},
                 {"15", w->Command16, "16"}, {"", w->Command13, "31"},  {"", w->Command16, "1"}};
    for (const Step &s : steps) {
        // The day is set anew for each step, so no result carries over into the next one.
        w->rechnung_tag->setText(s.day);
        s.button->click();
        EXPECT_EQ(w->rechnung_tag->text(), s.result) << s.day;
    }

    // Only the credit card shows the card frame.
    for (int i = 0; i < 7; ++i) {
        w->lastschrift_ja_nein[i]->click();
        // isVisibleTo tells whether the frame would show if the form were shown, so the check
        // doesn't depend on the form being on screen. The two frames exclude each other: option 4
        // shows the card frame, the other six the bank frame.
        EXPECT_EQ(w->frame_kreditkarte->isVisibleTo(w), i == 4) << i;
        EXPECT_EQ(w->frame_bank->isVisibleTo(w), i != 4) << i;
    }

    // The period relabels the units; the invoice day keeps its label.
    w->zeitraum[1]->click();
    EXPECT_EQ(w->Label6->text(), "pro Woche");
    EXPECT_EQ(w->Label8->text(), "pro Woche");
    EXPECT_EQ(w->Label13->text(), ". des Monats");

    // Insurance by the lessor brings back the remembered deductibles.
    w->vorgabeSbKasko = "1000";
    w->vorgabeSbHaftpflicht = "500";
    // Option 0 writes 0 into both deductibles and locks them; option 1 unlocks them and takes the
    // values from the two remembered fields, not from what the boxes held before.
    w->versicherung_ja_nein[0]->click();
    EXPECT_EQ(w->sb_kasko->text(), "0");
    EXPECT_EQ(w->sb_haftpflicht->text(), "0");
    EXPECT_FALSE(w->sb_kasko->isEnabled());
    w->versicherung_ja_nein[1]->click();
    EXPECT_EQ(w->sb_kasko->text(), "1000");
    EXPECT_EQ(w->sb_haftpflicht->text(), "500");
    EXPECT_TRUE(w->sb_haftpflicht->isEnabled());

    // Deductibles are amounts: a typed decimal comma stays where it was
    // typed ("500,00" is no 50000), letters do not get in, and the amount
    // goes to the server as it reads.
    for (QLineEdit *box : {w->sb_kasko, w->sb_haftpflicht}) {
        box->clear();
        box->setFocus();
        // The letters a and x are dropped, which leaves 500,00. Backspace must then be able to
        // leave the shorter 500,0, and typing the 0 again restores the amount that the request is
        // checked for below.
        QTest::keyClicks(box, "5a00,0x0");
        EXPECT_EQ(box->text(), "500,00") << box->objectName().toStdString();
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(box->text(), "500,0");
        QTest::keyClick(box, Qt::Key_0);
    }
    ZTConsumer sent;
    sent.addParameterFromForm(w);
    // Latin-1 turns each byte into one character, so the multipart body can be searched as text
    // whatever bytes it holds.
    const QString body = QString::fromLatin1(sent.body());
    EXPECT_TRUE(body.contains("name=\"sb_kasko\"\r\n\r\n500,00\r\n")) << body.toStdString();

    // Clearing a group runs no rule.
    w->inclkm->setText("100");
    // Had the rule for unlimited km run here, it would have emptied inclkm; the 100 still standing
    // shows that it did not.
    Mietneu::clearOptions(w->kmbegr_ja_nein);
    EXPECT_EQ(w->inclkm->text(), "100");
    EXPECT_TRUE(answers.asked().empty());
}

// Without a vehicle, tab 1 answers with a message and the strip goes back to tab 0. Tabs 2 and 3
// open without one.
TEST_F(MietneuTerms, TheTermsTabWantsAVehicleFirst) {
    Mietneu *w = openForm();
    w->TabStrip2->setCurrentIndex(1);
    ASSERT_EQ(answers.texts(), std::vector<QString>{"Bitte wählen Sie erst ein Fahrzeug aus!"});
    EXPECT_EQ(answers.asked()[0].title, "Fahrzeug?");
    EXPECT_EQ(w->TabStrip2->currentIndex(), 0);
    w->TabStrip2->setCurrentIndex(2);
    w->TabStrip2->setCurrentIndex(3);
    EXPECT_EQ(w->TabStrip2->currentIndex(), 3);
    // A number in the field is enough to open the tab; no vehicle has to be loaded for it.
    w->internefznr->setText("77");
    w->TabStrip2->setCurrentIndex(1);
    EXPECT_EQ(w->TabStrip2->currentIndex(), 1);
    EXPECT_EQ(answers.asked().size(), 1u);
}

// The period is asked for before the tariff, so when both are missing only the period message
// appears. After a message the field must lose the focus again, or the user could type a price
// without its basis.
TEST_F(MietneuTerms, PriceFieldsWantAPeriodThenATariff) {
    struct Case {
        bool period, tariff;
        std::vector<QString> messages;
    } cases[] = {
        {false, false, {"Bitte wählen Sie erst den Berechnungszeitraum aus!"}},
        {false, true, {"Bitte wählen Sie erst den Berechnungszeitraum aus!"}},
        {true, false, {"Bitte wählen Sie erst den Miettarif aus!"}},
        {true, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.period) + std::to_string(c.tariff));
        Mietneu *w = openForm();
        // The price field lies behind the tab that wants a vehicle, so a number is entered before
        // switching to it.
        w->internefznr->setText("77");
        w->TabStrip2->setCurrentIndex(1);
        if (c.period)
            Mietneu::chooseOption(w->zeitraum, 0);
        if (c.tariff)
            w->id_tarif->setText("Standard");
        answers.clear();
        // Qt delivers focus changes only within the active window, so the form's window is
        // activated before the field gets the focus.
        QApplication::setActiveWindow(w->frame());
        w->kmextra->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(answers.texts(), c.messages);
        if (!c.messages.empty()) {
            EXPECT_EQ(answers.asked()[0].title, "Fehler!");
            EXPECT_FALSE(w->kmextra->hasFocus());
        }
        // A second run of the event loop would bring up a message that the focus change had
        // triggered twice.
        QApplication::processEvents();
        EXPECT_EQ(answers.texts(), c.messages) << "asked once";
        w->closeWindow();
    }
}

} // namespace
