/*
 * Checks the head area of the contract form opened by openForm: picker buttons, the contract date
 * calendar, text limits and the component button. Replies are registered on the fixture's service
 * before a button is clicked, and the results are read back from the form's widgets and its
 * embedded page. The dialogs are driven by chooseRow or a Kalender hook, which must be set before
 * the click that opens them.
 */
#include "mietneu_fixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

using MietneuHeader = MietneuTest;

TEST_F(MietneuHeader, PickersFillTheirBoxesAndCancelledOnesChangeNothing) {
    service.on("mitarbeiter_mandanten", "doGetUserMandantenList",
               ztreply::rows({{{"mandant", "Demo Logistik Nord GmbH"}}}));
    service.on("mitarbeiter_mandanten", "doGetUserStandortList",
               ztreply::rows({{{"id_standort", "2"}, {"standort", "Bremen"}}}));
    service.on("standort", "doGetList", ztreply::rows({{{"id", "3"}, {"standorte", "Hannover"}}}));
    service.on("OptionenController", "doGetStornoOptions",
               ztreply::rows({{{"id", "5"}, {"label", "Kulanz"}}}));
    Mietneu *w = openForm();
    struct Case {
        QToolButton *button;
        QLineEdit *box;
        const char *text, *tag;
    } cases[] = {
        {w->btnVermieterSelect, w->mandant, "Demo Logistik Nord GmbH", ""},
        {w->btn_getmandant_standort, w->id_standort, "Bremen", "2"},
        {w->btn_id_standort_out_geplant, w->id_standort_out_geplant, "Hannover", "3"},
        {w->btn_id_standort_in_geplant, w->id_standort_in_geplant, "Hannover", "3"},
        {w->Command2, w->id_stornobedingungen, "Kulanz", "5"},
    };
    // Both runs start from a known text and an empty tag, so a cancelled pick that cleared the box
    // would show up as well as one that filled it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        c.box->setText("vorher");
        setControlTag(c.box, "");
        chooseRow(-1);
        c.button->click();
        EXPECT_EQ(c.box->text(), "vorher");
        chooseRow(0);
        c.button->click();
        EXPECT_EQ(c.box->text(), c.text);
        // The first case expects an empty tag because its reply holds a mandant and no id; Bremen,
        // for example, brings tag 2.
        EXPECT_EQ(tagOf(c.box), c.tag) << "the tenant picker keeps no id";
    }
}

TEST_F(MietneuHeader, TheContractDateCalendarKeepsTheDateWhenCancelled) {
    Mietneu *w = openForm();
    w->vertragsdatum->setText("2024-05-06");
    Kalender::setShowHook([](Kalender &k) { k.close(); });
    w->Command1->click();
    EXPECT_EQ(w->vertragsdatum->text(), "2024-05-06");
    // The second pass leaves through the calendar's own button instead of closing the window, and
    // the date must survive that too.
    Kalender::setShowHook([](Kalender &k) {
        QTest::mouseClick(k.findChild<QToolButton *>("Command1"), Qt::LeftButton);
    });
    w->Command1->click();
    EXPECT_EQ(w->vertragsdatum->text(), "2024-05-06");
}

TEST_F(MietneuHeader, TypedTextStopsAtTheFieldsLimitButARecordIsKeptWhole) {
    Mietneu *w = openForm();
    struct Case {
        QWidget *box;
        int limit;
    } cases[] = {{w->vertretendurch, 70}, {w->bestellnr, 50},  {w->konto, 50},
                 {w->vermerk, 120},       {w->sonstiges, 250}, {w->ruecktodo, 250}};
    // 300 characters exceed the largest limit, 250, so each box has to cut something off.
    const QString longText(300, u'x');
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        c.box->setFocus();
        QTest::keyClicks(c.box, longText);
        // The cases mix line edits and plain text edits, which share no text getter, so the type
        // is checked at run time.
        const auto text = [&] {
            if (auto *e = qobject_cast<QLineEdit *>(c.box))
                return e->text();
            return static_cast<QPlainTextEdit *>(c.box)->toPlainText();
        };
        EXPECT_EQ(text().size(), c.limit);
    }
    // Setting the text from code bypasses the typing limit: vermerk takes 120 typed characters but
    // keeps all 300 here, so loading a long record loses nothing.
    w->vermerk->setPlainText(longText);
    EXPECT_EQ(w->vermerk->toPlainText(), longText);
}

TEST_F(MietneuHeader, TheComponentButtonRunsThePageSelector) {
    Mietneu *w = openForm();
    waitForPage(w);
    w->btn_add_mietbaustein->click();
    EXPECT_EQ(w->web_mietbausteine->evaluate("document.body.getAttribute('data-selector')"),
              QVariant("1"));
}

} // namespace
