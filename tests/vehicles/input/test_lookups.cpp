// The buttons beside the vehicle's fields: pickers, calendars, the
// availability menu, info pages, the history menu, the two lists and the
// couplings between fields.

#include "inputfixture.h"

#include "core/kalender.h"
#include "shell/haupt_services.h"
#include "shell/popupmenus.h"
#include "support/dialogdriver.h"
#include "support/recorded.h"
#include "vehicles/fahrzeughistory.h"
#include "vehicles/kategorieauswahl.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Operates the controls beside the vehicle's fields and checks what lands in the boxes, which
// requests went out and which pages, menus or windows were asked for. Modal parts are answered by
// hooks: page requests are collected in pagesShown, while menus, calendars and dialogs are driven
// by a hook that has to be in place before the click, because the click returns after they have
// closed. A lookup box has two values, the shown text and a tag with the id or code, and many
// tests give both a known start so that an untouched value can be told from a written one. The
// hooks are static and outlive a test, so TearDown removes them.
class Lookups : public VehicleInputTest {
protected:
    void SetUp() override {
        VehicleInputTest::SetUp();
        // A record's buttons are free as they are for a user with the rights.
        w->unlockVehicleFields();
        // Requests are copied in the order of the clicks, which is why tests may index pagesShown
        // by click. The lambda holds this, so it must be gone before the fixture is destroyed.
        shell::setWebModuleHookForTests([this](const shell::WebModuleRequest &r) {
            pagesShown.push_back(r);
            return QString();
        });
    }
    // Some tests install hooks that refer to their own local variables. Left in place, such a hook
    // would reach into a finished test the next time a menu or calendar opens.
    void TearDown() override {
        shell::setWebModuleHookForTests({});
        PopupMenus::setPopupHookForTests({});
        Kalender::setShowHook({});
        Dialog::setShowHook({});
        KategorieAuswahl::setShowHook({});
        VehicleInputTest::TearDown();
    }
    // A disabled QAbstractButton ignores click(), so without the check a test that expects nothing
    // to happen would pass for the wrong reason. The ASSERT leaves this helper only; the calling
    // test goes on with the failure recorded.
    void click(const char *name) {
        auto *b = control<QAbstractButton>(w, QLatin1String(name));
        ASSERT_TRUE(b->isEnabled()) << name;
        b->click();
    }
    QString tag(const char *name) const { return controlTag(box(name)); }
    // Goes through all requests recorded so far, not just the last, so the result grows within a
    // test: one entry after the model list, three after the type list. Other parameters are
    // dropped, and a request with neither name adds nothing.
    QStringList paramsOf(const QString &action) const {
        QStringList out;
        for (const ClientRequest &r : service.requests())
            if (r.action() == action)
                for (const ClientPart &p : r.parts)
                    if (p.name == u"hersteller" || p.name == u"modell")
                        out << p.name + u'=' + p.text();
        return out;
    }
    // Starts empty in each test, as the test framework builds a new fixture object for each one.
    std::vector<shell::WebModuleRequest> pagesShown;
};

// Make, model and type form a chain: each list is filtered by the boxes before it, and a new
// choice empties the boxes after it. The test walks the chain forwards and then goes back up to
// see the emptying.
TEST_F(Lookups, AMakeEmptiesModelAndTypeAndTheyNeedWhatStandsBeforeThem) {
    service.on("hersteller", "doGetList", ztreply::rows({{{"hersteller", "MAN"}}}));
    service.on("modelle", "doGetList", ztreply::rows({{{"modell", "TGX"}}}));
    service.on("typen", "doGetList", ztreply::rows({{{"typen", "18.470"}}}));

    // The guards: no list opens.
    answers.push(ZTBox::vbOK);
    // The answer is queued before the click because the message box asks for it while click() is
    // still running.
    click("Command3");
    answers.push(ZTBox::vbOK);
    click("Command4");
    // Stops the test on a wrong count, since the next lines index both entries.
    ASSERT_EQ(answers.asked().size(), 2u);
    EXPECT_EQ(answers.asked()[0].text, "Sie müssen zuerst einen Hersteller auswählen!");
    EXPECT_EQ(answers.asked()[1].text, "Sie müssen zuerst ein Modell auswählen!");
    for (const ZTBoxRequest &r : answers.asked()) {
        EXPECT_EQ(r.title, "Fehler!");
        EXPECT_EQ(r.buttons, int(ZTBox::vbCritical));
    }
    // The replies for all three lists are ready, so a count of zero shows that the guards act
    // before the request and not on its result.
    EXPECT_EQ(requestsOf("doGetList"), 0u);

    // Stays in force for the following clicks: each list opened from here on takes its first row,
    // until the row is set to -1 below.
    chooseDialogRow(0);
    click("Command2");
    EXPECT_EQ(text("hersteller"), "MAN");
    click("Command3");
    EXPECT_EQ(text("modell"), "TGX");
    // Choosing the make also sent a doGetList, but with neither a make nor a model in it, so the
    // model list's entry stands alone.
    EXPECT_EQ(paramsOf("doGetList"), QStringList({"hersteller=MAN"}));
    click("Command4");
    EXPECT_EQ(text("typ"), "18.470");
    // The first entry is still the one from the model list; the type list adds the other two.
    EXPECT_EQ(paramsOf("doGetList"),
              QStringList({"hersteller=MAN", "hersteller=MAN", "modell=TGX"}));

    // A new model empties the type; the same make again empties both.
    click("Command3");
    // The model chosen here is TGX again, so the type is emptied by the act of choosing, not by a
    // changed text.
    EXPECT_EQ(text("typ"), "");
    // Filled by hand so that the click on the make has a type to empty; otherwise the check below
    // would pass on a box that was empty already.
    box("typ")->setText(QStringLiteral("18.470"));
    click("Command2");
    EXPECT_EQ(text("hersteller"), "MAN");
    EXPECT_EQ(text("modell"), "");
    EXPECT_EQ(text("typ"), "");
    // A closed list changes nothing.
    box("modell")->setText(QStringLiteral("TGS"));
    // Row -1 closes the list without a choice. TGS occurs in no reply, so finding it afterwards
    // shows that the emptying was skipped as well.
    chooseDialogRow(-1);
    click("Command2");
    EXPECT_EQ(text("modell"), "TGS");
}

// Runs one procedure over all simple lookups: prepare a one-row reply, give the box an old tag,
// click, then compare text and tag.
TEST_F(Lookups, EachLookupWritesItsBox) {
    struct Case {
        // Module and action say which request gets the reply. labelField is the reply column whose
        // text goes to the box, idField the one that goes to the tag of a tagged box.
        const char *button, *module, *action, *labelField, *idField;
        const char *box;
        // False for boxes that keep the text alone; their tag must come through the click
        // unchanged.
        bool tagged;
    };
    // The column names differ between the modules, for example mandantid in place of id, so each
    // row names its own. The leasing bank has to stay last, because the checks after the loop
    // build on its effect.
    const Case cases[] = {
        {"Command5", "kategorien", "doGetList", "kategorie", "id", "id_kategorie", true},
        {"Command6", "standort", "doGetList", "standorte", "id", "standort", false},
        {"Command7", "mandant", "doGetList", "mandant", "mandantid", "mandant", false},
        {"btn_mietkategorie_select", "MietpreiseController", "doGetKategorieSelectList", "label",
         "id", "id_mietkategorie", true},
        {"btnAufbauHersteller", "AufbauherstellerController", "doGetList", "label", "id",
         "id_bodymanufacturer", true},
        {"Command11", "cabs", "doGetList", "fahrerhaus", "id", "id_cab", true},
        {"Command12", "versicherungen", "doGetSelectList", "label", "id", "id_versicherung", true},
        {"Command1", "lg_bank", "doGetList", "bank", "id", "leasing_bank", false},
    };
    chooseDialogRow(0);
    for (const Case &c : cases) {
        service.on(c.module, c.action,
                   ztreply::rows({{{c.labelField, "Gewählt"}, {c.idField, "77"}}}));
        // The old tag 1 differs from the reply's id 77. A tagged box must end with 77, an untagged
        // one with 1, so a missing write and an unwanted one both show.
        setControlTag(box(c.box), QStringLiteral("1"));
        click(c.button);
        EXPECT_EQ(text(c.box), "Gewählt") << c.button;
        EXPECT_EQ(tag(c.box), c.tagged ? "77" : "1") << c.button;
    }
    // Follows from the last case of the table, where a bank was chosen.
    EXPECT_TRUE(control<QCheckBox>(w, "leasing_ja_nein")->isChecked())
        << "a leasing bank ticks the leasing box";

    // Unticking it empties the bank, the contract number and the end date.
    box("leasing_vorlauf")->setText(QStringLiteral("LV-1"));
    // The bank is still filled from the loop; with these two boxes set, each of the three has a
    // text to lose.
    box("leasing_end_date")->setText(QStringLiteral("2027-01-31"));
    // A check box signals a change only when its state really changes, so this step needs the tick
    // that the bank lookup set.
    control<QCheckBox>(w, "leasing_ja_nein")->setChecked(false);
    for (const char *name : {"leasing_bank", "leasing_vorlauf", "leasing_end_date"})
        EXPECT_EQ(text(name), "") << name;
}

TEST_F(Lookups, TheEmissionClassPickerCanEmptyTheBox) {
    service.on("OptionenController", "getSchadstoffklassen", ztreply::rows({{{"skl", "Euro 6"}}}));
    chooseDialogRow(0);
    click("btnSklSelect");
    EXPECT_EQ(text("skl"), "Euro 6");
    // Presses the dialog's own delete button in place of taking a row. The box holds "Euro 6" at
    // this point, so an empty text afterwards comes from the button.
    Dialog::setShowHook([](Dialog &d) {
        QTest::mouseClick(d.findChild<QToolButton *>(QStringLiteral("btnDelete")), Qt::LeftButton);
    });
    click("btnSklSelect");
    EXPECT_EQ(text("skl"), "");
}

// Each calendar is opened twice, first cancelled and then confirmed with today's date, to show
// that just the second writes. Clearing is tried once at the end, on a box that offers it.
TEST_F(Lookups, CalendarsWriteTheirBoxAndOnlySomeMayClearIt) {
    struct Case {
        const char *button, *box;
        // Whether the calendar offers to empty the date. This differs from button to button, so a
        // new calendar button needs its own row here.
        bool clearOffered;
    };
    const Case cases[] = {
        {"Command14", "eingang", false},
        {"Command15", "stillegung", true},
        {"Command16", "kalk_restwert_datum", false},
        {"Command21", "vk_partner_datum", false},
        {"calendar_verfuegbar_ab", "verfuegbar_ab", false},
        {"Command10", "preis_vom", false},
        {"Command8", "leasing_end_date", false},
        {"Command9", "ez", true},
        {"Command13", "deliverydate", true},
        {"Command19(0)", "km_datum", false},
        {"Command19(1)", "betrieb_elektro_datum", false},
        {"Command19(2)", "betrieb_diesel_datum", false},
        {"Command19(3)", "betrieb_gesamt_datum", false},
    };
    // The calendar writes the date in this form, whatever form the box had before: "01.02.2026"
    // turns into year, month and day joined by hyphens.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    for (const Case &c : cases) {
        box(c.box)->setText(QStringLiteral("01.02.2026"));
        // Starts as the opposite of what is expected. For "ez" that is false, so if the calendar
        // did not open and the hook did not run, the comparison would fail.
        bool offered = !c.clearOffered;
        // Cancelled: the box keeps its text, even in another format.
        Kalender::setShowHook([&](Kalender &k) {
            offered = k.clearOffered();
            // This Command2 is looked up inside the calendar and has nothing to do with the
            // vehicle window's button of the same name. The same holds for the other Command names
            // in these hooks.
            QTest::mouseClick(k.findChild<QToolButton *>("Command2"), Qt::LeftButton);
        });
        click(c.button);
        EXPECT_EQ(offered, c.clearOffered) << c.button;
        EXPECT_EQ(text(c.box), "01.02.2026") << c.button;
        // "Heutiges Datum" and OK.
        Kalender::setShowHook([](Kalender &k) {
            QTest::mouseClick(k.findChild<QToolButton *>("Command4"), Qt::LeftButton);
            // Covers both behaviours: if the button for today already closed the calendar, no
            // confirmation follows; if it is still open, OK is pressed.
            if (k.isVisible())
                QTest::mouseClick(k.findChild<QToolButton *>("Command1"), Qt::LeftButton);
        });
        click(c.button);
        EXPECT_EQ(text(c.box), today) << c.button;
    }
    Kalender::setShowHook([](Kalender &k) {
        QTest::mouseClick(k.findChild<QToolButton *>("Command3"), Qt::LeftButton);
    });
    // The loop left today's date in this box, so the empty text is the result of the clear button.
    click("Command15");
    EXPECT_EQ(text("stillegung"), "");
}

// The menu changes three things together: the code in the tag, the text shown for it and,
// depending on an answer, the tick for the initial check.
TEST_F(Lookups, TheAvailabilityMenuStoresTheCodeAndAsksAboutTheInitialCheck) {
    struct Case {
        const char *oldCode;
        const char *item; // nullptr: the menu is closed
        bool inspected;
        // Zero can mark "no question" because the constants for the answers are not zero.
        int answer; // 0: no question expected
        const char *code;
        bool inspectedAfter;
    };
    // The question needs three conditions at once: old code 2, the item "fv" and an unticked
    // check. The third case drops the missing tick, the fourth picks another item and the fifth
    // starts from code 3; none of them asks.
    const Case cases[] = {
        {"2", "fv", false, ZTBox::vbYes, "0", true},
        {"2", "fv", false, ZTBox::vbNo, "0", false},
        {"2", "fv", true, 0, "0", true},
        {"0", "iZ", false, 0, "2", false},
        {"3", "fv", false, 0, "0", false},
        {"2", nullptr, false, 0, "2", false},
    };
    auto *inspection = control<QCheckBox>(w, "receiving_inspection");
    for (const Case &c : cases) {
        // Tag and text are set apart from each other on purpose: the code is valid, the text is
        // not, so a refreshed display can be recognised.
        setControlTag(box("verfuegbarkeit"), QString::fromLatin1(c.oldCode));
        box("verfuegbarkeit")->setText(QStringLiteral("veraltet"));
        inspection->setChecked(c.inspected);
        // Forgets the questions of the previous case, so that the count below belongs to this one.
        answers.clear();
        if (c.answer)
            answers.push(c.answer);
        // Takes the place of the user's choice: the returned action is the chosen item, and
        // nullptr means the menu was closed. The items belong to the main window, not to the
        // vehicle window.
        PopupMenus::setPopupHookForTests([this, &c](QMenu *) -> QAction * {
            return c.item ? haupt->menuItem(QLatin1String(c.item)) : nullptr;
        });
        // The main window's tag gets a leftover value to show that it is empty after the click, on
        // the closed menu as well.
        haupt->setTag(QStringLiteral("alt"));
        click("Command18");
        EXPECT_EQ(tag("verfuegbarkeit"), c.code) << c.oldCode << " " << (c.item ? c.item : "-");
        EXPECT_EQ(answers.asked().size(), c.answer ? 1u : 0u);
        // The size check above does not stop the test, so the entry is read only when it exists.
        if (c.answer && !answers.asked().empty()) {
            EXPECT_EQ(answers.asked()[0].title, "Initialer Fahrzeugcheck durchgeführt?");
        }
        EXPECT_EQ(inspection->isChecked(), c.inspectedAfter);
        // The display always shows the code's own text.
        EXPECT_NE(text("verfuegbarkeit"), "veraltet");
        EXPECT_EQ(haupt->tag(), "");
    }
}

// Each info button is clicked twice, with an empty box and with a filled one. The first round must
// give a message and no page, the second a page and no further guard.
TEST_F(Lookups, InfoPagesNeedTheirFieldAndEncodeIt) {
    click("btnMandantInfo");
    click("btnStandortInfo");
    EXPECT_TRUE(pagesShown.empty());
    // An empty field: the button says why no page opens.
    EXPECT_EQ(answers.texts(), (std::vector<QString>{"Es ist kein Mandant eingetragen.",
                                                     "Es ist kein Standort eingetragen."}));

    // The blank and the ampersand are the point of this value. Sent as it is, "Demo & Co" would
    // end the parameter at the ampersand; encoded it travels as Demo%20%26%20Co, while the title
    // keeps the readable text.
    box("mandant")->setText(QStringLiteral("Demo & Co"));
    box("standort")->setText(QStringLiteral("Hamburg Nord"));
    click("btnMandantInfo");
    click("btnStandortInfo");
    ASSERT_EQ(pagesShown.size(), 2u);
    EXPECT_EQ(recorded::at(pagesShown, 0).module, "Mandant");
    EXPECT_EQ(recorded::at(pagesShown, 0).params, "mandant=Demo%20%26%20Co");
    EXPECT_EQ(recorded::at(pagesShown, 0).title, "Mandant Information Demo & Co");
    EXPECT_EQ(recorded::at(pagesShown, 1).module, "Standort");
    EXPECT_EQ(recorded::at(pagesShown, 1).action, "showInfo");
    // The two pages name their parameter differently: the location goes out as label_standort, the
    // client simply as mandant.
    EXPECT_EQ(recorded::at(pagesShown, 1).params, "label_standort=Hamburg%20Nord");
    EXPECT_EQ(recorded::at(pagesShown, 1).title, "Standort Information Hamburg Nord");
    for (const auto &p : pagesShown) {
        EXPECT_TRUE(p.modal);
        EXPECT_FALSE(p.sharedWindow);
        // The expected size goes through the same conversion from 500 pixels to twips, so the
        // check does not depend on the screen's resolution.
        EXPECT_EQ(p.widthTwips, shell::pixelToTwipsX(500));
        EXPECT_EQ(p.heightTwips, shell::pixelToTwipsY(500));
    }
}

TEST_F(Lookups, BookmarkAndMarketplacePagesOfTheShownVehicle) {
    serveVehicle(vehicle("12"));
    w->loadFahrzeug(12);
    click("btn_bookmark");
    click("config(0)");
    // Saved between two clicks on the same button. The first page has the default title and the
    // next one the saved name, so the setting is read at each click.
    saveSetting(QStringLiteral("Options"), QStringLiteral("marketplaceName"),
                QStringLiteral("Nutzfahrzeugmarkt Nord"));
    click("config(0)");
    ASSERT_EQ(pagesShown.size(), 3u);
    EXPECT_EQ(recorded::at(pagesShown, 0).module, "MerklisteController");
    EXPECT_EQ(recorded::at(pagesShown, 0).action, "doEdit");
    // The page gets the record's id 12, while the title below shows F12, the form meant for the
    // reader.
    EXPECT_EQ(recorded::at(pagesShown, 0).params, "object=fahrzeuge&id_object=12");
    EXPECT_EQ(recorded::at(pagesShown, 0).title, "Merkzettel Fahrzeug F12");
    EXPECT_EQ(recorded::at(pagesShown, 1).module, "InternetExport");
    EXPECT_EQ(recorded::at(pagesShown, 1).action, "showFarvioTruckConfiguration");
    EXPECT_EQ(recorded::at(pagesShown, 1).params, "id=12");
    EXPECT_EQ(recorded::at(pagesShown, 1).title, "Fahrzeugbörse");
    // These sizes are fixed twips, unlike the info pages, whose size is computed from pixels.
    EXPECT_EQ(recorded::at(pagesShown, 1).widthTwips, 7000);
    EXPECT_EQ(recorded::at(pagesShown, 1).heightTwips, 5000);
    EXPECT_EQ(recorded::at(pagesShown, 2).title, "Nutzfahrzeugmarkt Nord");
    for (const auto &p : pagesShown)
        EXPECT_TRUE(p.modal);
}

// Uses one menu hook for three clicks and tells the outcomes apart by two counters: menus shown
// and vehicles requested.
TEST_F(Lookups, TheHistoryMenuOpensAnotherVehicleOnly) {
    int popups = 0;
    // The hook holds this by reference, so setting a new text before a click is enough to choose
    // another entry.
    QString choose;
    PopupMenus::setPopupHookForTests([&](QMenu *menu) -> QAction * {
        ++popups;
        for (QAction *a : menu->actions())
            if (a->text() == choose)
                return a;
        // No entry with that text: the menu counts as closed without a choice.
        return nullptr;
    });
    auto *marker = control<QLabel>(w, "Image5(0)");
    QTest::mouseClick(marker, Qt::LeftButton);
    EXPECT_EQ(popups, 0) << "an empty history shows no menu";

    serveVehicle(vehicle("12"));
    w->loadFahrzeug(12);
    // Enters vehicle 31 in the history without loading it. The window still shows 12, so choosing
    // 31 later has to cause a real load.
    vehicles::recordHistory(QStringLiteral("31"), QStringLiteral("F31 HH-ZT 31"));
    // Taken after the load of vehicle 12, so the comparisons below count just what the menu
    // choices add.
    const size_t loads = requestsOf("doGetFahrzeug");
    choose = QStringLiteral("F12 HH-ZT 12");
    QTest::mouseClick(marker, Qt::LeftButton);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(requestsOf("doGetFahrzeug"), loads) << "the shown vehicle is not loaded again";

    // The reply must be ready before the click, as the load happens while the click is being
    // handled.
    serveVehicle(vehicle("31"));
    choose = QStringLiteral("F31 HH-ZT 31");
    QTest::mouseClick(marker, Qt::LeftButton);
    EXPECT_EQ(popups, 2);
    EXPECT_EQ(requestsOf("doGetFahrzeug"), loads + 1);
    EXPECT_EQ(text("id"), "31");
}

// Switching the radio buttons may fill or empty the body maker, depending on the factory setting
// and the tag already there. A changed text in place of "vorher" shows that the box was written.
TEST_F(Lookups, ABodyFromTheFactoryTakesTheFactoryBodyMaker) {
    struct Case {
        const char *factoryId; // nullptr: no setting
        int option;
        const char *tagBefore;
        const char *tagAfter;
        const char *textAfter;
    };
    // A missing id, "0" and "false" all mean that there is no factory maker. With id 7, option 1
    // fills an empty tag but leaves a tag that is 7 already, text included. Option 0 empties the
    // box only if its tag is the factory's: 7 goes, 5 stays. Without the setting, even 7 stays.
    const Case cases[] = {
        {nullptr, 1, "", "", "vorher"}, {"0", 1, "", "", "vorher"},
        {"false", 1, "", "", "vorher"}, {"7", 1, "", "7", "Werksaufbau"},
        {"7", 1, "7", "7", "vorher"},   {"7", 0, "7", "", ""},
        {"7", 0, "5", "5", "vorher"},   {nullptr, 0, "7", "7", "vorher"},
    };
    BigArray &settings = *session().settingsStore;
    for (const Case &c : cases) {
        // Removed before the preparing switch below, so that this switch cannot fill or empty the
        // box on its own.
        settings.set(QStringLiteral("bodymanufacturer:factory:id"), Variant());
        // Selects the other button first, 1 - option, so that selecting the wanted one later is a
        // real change and gets a signal.
        control<QRadioButton>(w, QStringLiteral("assembly_ex_works(%1)").arg(1 - c.option))
            ->setChecked(true);
        // Set after the preparing switch and before the one under test, so the outcome depends on
        // these values alone.
        setControlTag(box("id_bodymanufacturer"), QString::fromLatin1(c.tagBefore));
        box("id_bodymanufacturer")->setText(QStringLiteral("vorher"));
        if (c.factoryId) {
            settings.set(QStringLiteral("bodymanufacturer:factory:id"),
                         Variant(QString::fromLatin1(c.factoryId)));
            // The label is stored for "0" and "false" too, which shows that the id decides and not
            // the presence of a label.
            settings.set(QStringLiteral("bodymanufacturer:factory:label"),
                         Variant(QStringLiteral("Werksaufbau")));
        }
        control<QRadioButton>(w, QStringLiteral("assembly_ex_works(%1)").arg(c.option))
            ->setChecked(true);
        EXPECT_EQ(tag("id_bodymanufacturer"), c.tagAfter)
            << (c.factoryId ? c.factoryId : "-") << " option " << c.option;
        EXPECT_EQ(text("id_bodymanufacturer"), c.textAfter);
    }
}

// The colour goes by the text, not by a number: just "0" is grey, and an empty box is green like
// one with 3.
TEST_F(Lookups, CountersAreGreyAtZeroAndGreenOtherwise) {
    for (const char *name : {"num_documents", "num_notices"}) {
        for (const auto &[value, colour] :
             {std::pair{"0", QColor(224, 224, 224)}, std::pair{"", QColor(0, 255, 0)},
              std::pair{"3", QColor(0, 255, 0)}}) {
            box(name)->setText(QString::fromLatin1(value));
            EXPECT_EQ(box(name)->palette().color(QPalette::Base), colour)
                << name << " '" << value << "'";
        }
    }
}

// Registers recording operations for both target windows and checks that a double click passes on
// the tag of the row, not its visible text.
TEST_F(Lookups, ListDoubleClicksOpenTheContractAndTheRepairOrder) {
    std::vector<QString> calls;
    const auto record = [&calls](const char *window, const char *operation) {
        windows::registerOperation(QLatin1String(window), QLatin1String(operation),
                                   windows::ArgKind::Id, [&calls, window](const Variant &arg) {
                                       calls.push_back(QLatin1String(window) + u' ' +
                                                       arg.toString());
                                   });
    };
    record("new:Mietverwaltung", "showmietvertrag");
    record("new:reparatur", "show_auftrag");
    struct Case {
        const char *list;
        int tab;
        const char *tag;
        const char *call;
    };
    const Case cases[] = {{"ListView3", 9, "2026123", "new:Mietverwaltung 2026123"},
                          {"repairsList", 10, "55", "new:reparatur 55"}};
    for (const Case &c : cases) {
        calls.clear();
        auto *list = control<QTreeWidget>(w, QLatin1String(c.list));
        // The list's page is brought to the front first, because the mouse positions below are
        // taken from the list as it is laid out.
        w->selectTab(c.tab);
        list->clear();
        // There is no row under the mouse and none to fall back on, so the handler has to cope
        // with a missing item.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(calls.empty()) << c.list << ": an empty list opens nothing";
        // Passing the list as parent adds the row and hands it over; the list deletes it.
        auto *row = new QTreeWidgetItem(list, {QStringLiteral("Zeile")});
        setItemTag(row, QString::fromLatin1(c.tag));
        const QPoint at = list->visualItemRect(row).center();
        // A single click comes first, as in a real double click. As exactly one call is expected,
        // it also shows that the single click opens nothing.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(calls, (std::vector<QString>{QLatin1String(c.call)}));
    }
}

// The same gesture on the contract list as above, but without registering an operation first. The
// user then gets a message in place of a window.
TEST_F(Lookups, AnUnregisteredWindowSaysItIsNotAvailable) {
    auto *contracts = control<QTreeWidget>(w, "ListView3");
    w->selectTab(9);
    contracts->clear();
    auto *row = new QTreeWidgetItem(contracts, {"2026-01-01"});
    setItemTag(row, QStringLiteral("2026123"));
    answers.push(ZTBox::vbOK);
    const QPoint at = contracts->visualItemRect(row).center();
    QTest::mouseClick(contracts->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(contracts->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(answers.asked().size(), 1u);
    // Compares only the beginning, so the message may go on with further details.
    EXPECT_TRUE(answers.asked()[0].text.startsWith(
        QStringLiteral("Diese Funktion ist noch nicht verfügbar.")));
}

TEST_F(Lookups, TheRepairListSortsByTheClickedColumn) {
    auto *repairs = control<QTreeWidget>(w, "repairsList");
    w->selectTab(10);
    repairs->clear();
    // Both columns get the same text. The visible order then tells the direction of the sort,
    // whichever column is the active one.
    for (const char *n : {"R-2", "R-10", "R-1"})
        new QTreeWidgetItem(repairs, {QString::fromLatin1(n), QString::fromLatin1(n)});
    const auto order = [repairs] {
        QStringList out;
        for (int i = 0; i < repairs->topLevelItemCount(); ++i)
            out << repairs->topLevelItem(i)->text(0);
        return out;
    };
    // Nobody has clicked yet, so this is the list's initial order, ascending. As texts, R-10
    // stands before R-2 because 1 sorts before 2.
    EXPECT_EQ(order(), QStringList({"R-1", "R-10", "R-2"})) << "cells compare as texts";
    auto *header = repairs->header();
    const auto clickColumn = [header](int column) {
        // The click goes to the header's viewport, a few pixels inside the section, since that is
        // the widget that receives the mouse.
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    // The first column is already the active one, so this click turns the direction round.
    clickColumn(0);
    EXPECT_EQ(order(), QStringList({"R-2", "R-10", "R-1"}));
    // Another column keeps the order (descending).
    clickColumn(1);
    EXPECT_EQ(order(), QStringList({"R-2", "R-10", "R-1"}));
    // A second click on the now active column turns it back to ascending.
    clickColumn(1);
    EXPECT_EQ(order(), QStringList({"R-1", "R-10", "R-2"}));
}

// Opens the selection twice, cancelled and then saved. The main category sits in a tagged box, the
// extra ones in a list whose rows carry their ids.
TEST_F(Lookups, TheCategoryButtonTakesTheMainAndTheExtraCategories) {
    service.on("Kategorien", "doGetList",
               ztreply::rows({{{"id", "3"}, {"Kategorie", "Sattelzug"}},
                              {{"id", "9"}, {"Kategorie", "Kühl"}},
                              {{"id", "4"}, {"Kategorie", "Kipper"}}}));
    setControlTag(box("id_kategorie"), QStringLiteral("3"));
    box("id_kategorie")->setText(QStringLiteral("Sattelzug"));
    auto *extras = control<QTreeWidget>(w, "lstKategorien");
    auto *kept = new QTreeWidgetItem(extras, {"Kühl"});
    setItemTag(kept, QStringLiteral("9"));

    QStringList ticked;
    KategorieAuswahl::setShowHook([&](KategorieAuswahl &d) {
        auto *list = d.findChild<QTreeWidget *>("ListView1");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
                ticked << list->topLevelItem(i)->text(0);
        QTest::mouseClick(d.findChild<QToolButton *>("Picture1"), Qt::LeftButton);
    });
    click("btn_KategorienSelect");
    // Just the extra category is ticked on opening. Sattelzug, the main category, is in the list
    // but stays unticked.
    EXPECT_EQ(ticked, QStringList({"Kühl"}));
    ASSERT_EQ(extras->topLevelItemCount(), 1) << "cancelled: nothing changes";

    KategorieAuswahl::setShowHook([](KategorieAuswahl &d) {
        auto *list = d.findChild<QTreeWidget *>("ListView1");
        // Turns the selection round: Kühl, the former extra, is unticked and the other two are
        // ticked.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setCheckState(
                0, list->topLevelItem(i)->text(0) == u"Kühl" ? Qt::Unchecked : Qt::Checked);
        QTest::mouseClick(d.findChild<QToolButton *>("btn_save"), Qt::LeftButton);
    });
    click("btn_KategorienSelect");
    // The main category stays, although it was ticked as an extra as well and now appears in both
    // places.
    EXPECT_EQ(tag("id_kategorie"), "3");
    ASSERT_EQ(extras->topLevelItemCount(), 2);
    // The rows do not follow the reply, where Sattelzug came first. Kühl is gone, so saving
    // replaces the list and does not add to it.
    EXPECT_EQ(extras->topLevelItem(0)->text(0), "Kipper");
    EXPECT_EQ(itemTag(extras->topLevelItem(0)), "4");
    EXPECT_EQ(itemTag(extras->topLevelItem(1)), "3");
}

TEST_F(Lookups, ShowingPutsTheWindowTopLeftAndComingBackToItLeavesItWhereItWas) {
    ASSERT_NE(w->subWindow(), nullptr);
    // A second window is needed so that the first can lose the activation and get it back.
    Fahrzeugverwaltung *other = openWindow();
    // Any place other than the corner would do; from (0, 0) a reset could not be noticed.
    w->frame()->move(40, 30);
    auto *area = w->subWindow()->mdiArea();
    area->setActiveSubWindow(other->subWindow());
    area->setActiveSubWindow(w->subWindow());
    EXPECT_EQ(w->frame()->pos(), QPoint(40, 30));
    // An explicit showing resets the position, which a mere change of the active window above must
    // not do.
    w->showWindow();
    EXPECT_EQ(w->frame()->pos(), QPoint(0, 0));
}

} // namespace
