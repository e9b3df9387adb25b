// The vehicle window as a user drives it: from the menu, a vehicle from the
// result list, through the tabs.

#include "vehiclefixture.h"

#include "platform/registry/registry.h"
#include "platform/widgets/formcontrols.h"
#include "shell/popupmenus.h"
#include "support/transactionserver.h"
#include "vehicles/registration.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>

namespace {

class VehicleWindow : public VehicleTest {};

TEST_F(VehicleWindow, FromTheMenuToAVehicleAndThroughItsTabs) {
    // The menu entries find the window through the registry, which the fixture's TearDown()
    // empties, so the registration is repeated in each test that needs it.
    vehicles::registerWindows();
    // "Verkauffahrzeuge" loads the window without activating it.
    haupt->menuItem("verkauf")->trigger();
    Fahrzeugverwaltung *w = ZTWindow::sharedIfOpen<Fahrzeugverwaltung>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(control<QComboBox>(w, "Fahrzeugpool")->currentIndex(), 2);
    // "Mietfahrzeuge" sets the pool on the same window and brings it to the front.
    haupt->menuItem("vermietung")->trigger();
    // The same pointer shows that the second menu entry reused the shared window instead of
    // opening another.
    EXPECT_EQ(ZTWindow::sharedIfOpen<Fahrzeugverwaltung>(), w);
    EXPECT_EQ(control<QComboBox>(w, "Fahrzeugpool")->currentIndex(), 1);
    EXPECT_EQ(haupt->mdiArea()->activeSubWindow(), w->subWindow());
    EXPECT_TRUE(w->isVisible());
    // With no vehicle loaded one can search but not save. Loading one swaps the two keys, as
    // checked further down.
    EXPECT_TRUE(w->toolbarKey("Suchen")->isEnabled());
    EXPECT_FALSE(w->toolbarKey("Speichern")->isEnabled());

    // A row of the result list, double-clicked.
    serveVehicle(vehicle("12", {{"fzstatus", "2"}}));
    auto *list = control<QTreeWidget>(w, "ListView1");
    // The row is put in by hand, without a search. Its columns show only the number and the make,
    // so the id "12" goes in as the item's tag.
    auto *row = new QTreeWidgetItem(list, {"F12", "Mercedes-Benz"});
    setItemTag(row, "12");
    // Lets pending events run, so that the tree has laid out the new row before its rectangle is
    // read.
    QTest::qWait(0);
    // visualItemRect() answers in coordinates of the viewport, so the clicks have to go to the
    // viewport and not to the tree itself.
    const QRect cell = list->visualItemRect(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    // Exactly one request: the single click before the double click must not load the vehicle as
    // well.
    ASSERT_EQ(requestsOf("doGetFahrzeug"), 1u);
    EXPECT_EQ(control<QLineEdit>(w, "fznr")->text(), "F12");
    // selectedTab() counts from 1 while QTabBar counts from 0, so 5 is the tab at bar index 4.
    EXPECT_EQ(w->selectedTab(), 5);
    EXPECT_TRUE(w->toolbarKey("Speichern")->isEnabled());
    // These two keys follow the vehicle's status: with "2" in place of the fixture's default "1",
    // "mietvertrag" is enabled and "Kaufvertrag" is not.
    EXPECT_TRUE(w->toolbarKey("mietvertrag")->isEnabled());
    EXPECT_FALSE(w->toolbarKey("Kaufvertrag")->isEnabled());
    EXPECT_FALSE(w->toolbarKey("Suchen")->isEnabled());

    // Each tab brings its own page to the front.
    auto *tabs = w->findChild<QTabBar *>("TabStrip1");
    auto *pages = w->findChild<QStackedWidget *>("pageStack");
    // The page is checked by name as well as the tab by number: at i = 0 the window must report
    // tab 1 and show "Frame2(0)". A page stacked in the wrong order would pass the first check and
    // fail the second.
    for (int i = 0; i < tabs->count(); ++i) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
        EXPECT_EQ(w->selectedTab(), i + 1);
        EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("Frame2(%1)").arg(i));
    }

    // The user's own vehicle: fields open, typing reaches them.
    tabs->setCurrentIndex(1);
    auto *number = control<QLineEdit>(w, "versicherungsnr");
    // The vehicle is the user's own because vehicle() and the session in SetUp() name the same
    // tenant. Changing only one of the two names would break this.
    EXPECT_FALSE(number->isReadOnly());
    QTest::keyClicks(number, "VS-1");
    EXPECT_EQ(number->text(), "VS-1");
    // Number and tenant stay locked even on the user's own vehicle.
    EXPECT_TRUE(control<QLineEdit>(w, "fznr")->isReadOnly());
    EXPECT_TRUE(control<QLineEdit>(w, "mandant")->isReadOnly());
    EXPECT_TRUE(control<QPushButton>(w, "Command6")->isEnabled());
}

TEST_F(VehicleWindow, SearchByPlateOpenARowAndAnEmptyPictureSlot) {
    QTemporaryDir cache;
    // Points the picture cache at an empty directory, so no picture can come from an earlier run.
    // The setting outlives the test and is therefore deleted at its end.
    saveSetting(QStringLiteral("Bilder"), QStringLiteral("Path"), cache.path());
    TransactionServer transactions(server);
    // The server has no picture either, which leaves the slots empty.
    transactions.script("300", TransactionServer::envelope("NOFILE"));
    service.on("Fahrzeuge", "getFahrzeugListe",
               ztreply::rows({{{"id", "12"}, {"fznr", "F12"}, {"Kennzeichen", "HH-ZT 12"}},
                              {{"id", "13"}, {"fznr", "F13"}, {"Kennzeichen", "HH-ZT 12A"}}}));
    // The second hit is the one to be opened. Had the test used the first, a window that took the
    // top row regardless would pass.
    serveVehicle(vehicle("13"));
    Fahrzeugverwaltung *w = openWindow();

    QTest::keyClicks(control<QLineEdit>(w, "kennzeichen"), "HH-ZT 12");
    auto *toolbar = w->findChild<QToolBar *>("Toolbar1");
    // The key is a QAction, which cannot be clicked; widgetForAction() gives the button that the
    // toolbar shows for it.
    QTest::mouseClick(toolbar->widgetForAction(w->toolbarKey("Suchen")), Qt::LeftButton);
    ASSERT_EQ(requestsOf("getFahrzeugListe"), 1u);
    EXPECT_EQ(service.last().param("kennzeichen"), "HH-ZT 12");
    auto *list = control<QTreeWidget>(w, "ListView1");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    const QRect cell = list->visualItemRect(list->topLevelItem(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    // The service answers with vehicle 13 whatever id is asked for, so only this parameter proves
    // that the double-clicked row was used.
    EXPECT_EQ(service.last().param("id_fahrzeug"), "13");
    EXPECT_EQ(control<QLineEdit>(w, "id")->text(), "13");

    auto *tabs = w->findChild<QTabBar *>("TabStrip1");
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(6).center());
    EXPECT_EQ(w->selectedTab(), 7);
    EXPECT_EQ(transactions.received().size(), 4u); // none in the cache

    QStringList usable;
    // The hook takes the place of showing the menu, which would wait for a choice. It notes the
    // enabled entries and returns null, so nothing is chosen.
    PopupMenus::setPopupHookForTests([&usable](QMenu *menu) -> QAction * {
        for (QAction *a : menu->actions())
            if (a->isEnabled())
                usable << a->objectName();
        return nullptr;
    });
    QTest::mouseClick(control<QPushButton>(w, "bildbutton(2)"), Qt::LeftButton);
    // The hook holds a reference to the local list "usable", so it has to go before the test
    // returns.
    PopupMenus::setPopupHookForTests({});
    // An empty slot offers the import and nothing else; the comparison fails on further enabled
    // entries too.
    EXPECT_EQ(usable, QStringList({"pic_import"}));
    deleteSetting(QStringLiteral("Bilder"));
}

TEST_F(VehicleWindow, FillTheMandatoryFieldsSaveConfirmAndSeeTheNumber) {
    // Date and tank volume are not among the fixture's defaults. They are joined here so that the
    // check finds exactly the three missing items below.
    serveVehicle(vehicle("12", {{"eingang", "2026-01-10"}, {"tankvolumen", "900"}}));
    // The first save is answered with the question, the confirmed one with the row. Its "F12-2"
    // differs from the loaded "F12", so seeing it later proves that the window took over the
    // reply.
    service.onConfirmed(
        "fahrzeuge", "doSaveFahrzeug", "km",
        "Der Kilometerstand ist kleiner als zuvor. Trotzdem speichern?",
        ztreply::rows({{{"id", "12"}, {"fznr", "F12-2"}, {"km_datum", "2026-12-19"}}}));
    Fahrzeugverwaltung *w = openWindow();
    w->loadFahrzeug(12);
    auto *toolbar = w->findChild<QToolBar *>("Toolbar1");
    QWidget *save = toolbar->widgetForAction(w->toolbarKey("Speichern"));

    // Three items are missing: one message lists them all.
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, "Bitte Pflichtfelder ausfüllen");
    EXPECT_EQ(answers.asked()[0].text, "Verkaufspreis\r\nBereifung\r\nFahrerhaus\r\n");
    // The check comes before the sending: while items are missing, no save goes out.
    EXPECT_EQ(requestsOf("doSaveFahrzeug"), 0u);

    w->selectTab(3);
    // The pattern takes the axle boxes, such as "reifen_va1_l2", and leaves out "reifen_reserve1",
    // which the check does not ask for.
    for (QLineEdit *tyre :
         w->findChildren<QLineEdit *>(QRegularExpression("^reifen_(va|ha)\\d_[lr]\\d$")))
        QTest::keyClicks(tyre, "80");
    QTest::keyClicks(control<QLineEdit>(w, "netto"), "98500,00");
    auto *cab = control<QLineEdit>(w, "id_cab");
    cab->setText("L-Fahrerhaus"); // as its picker writes it
    setControlTag(cab, "4");
    // Drops the message about the missing fields, so that the count below covers only the
    // confirmation. Its answer must be waiting before the click.
    answers.clear();
    answers.push(ZTBox::vbOK);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, "Bitte bestätigen");
    // One request that was answered with the question and one sent after the OK; the click with
    // missing fields added none.
    EXPECT_EQ(requestsOf("doSaveFahrzeug"), 2u);
    EXPECT_EQ(control<QLineEdit>(w, "fznr")->text(), "F12-2");
    EXPECT_EQ(control<QLineEdit>(w, "km_datum")->text(), "2026-12-19");
}

// The tyre boxes of "Details" as a user fills them: each stands in its axle's
// row, shows what is typed whole and legible (white on dark grey), and the
// check and the save take every one of them, each with its own value.
TEST_F(VehicleWindow, TyreBoxesShowWhatIsTypedAndTheSaveTakesEachOne) {
    serveVehicle(vehicle("12", {{"eingang", "2026-01-10"}, {"tankvolumen", "900"}}));
    service.on("fahrzeuge", "doSaveFahrzeug", ztreply::rows({{{"id", "12"}, {"fznr", "F12"}}}));
    Fahrzeugverwaltung *w = openWindow();
    w->loadFahrzeug(12);
    QTest::keyClicks(control<QLineEdit>(w, "netto"), "98500,00");
    auto *cab = control<QLineEdit>(w, "id_cab");
    cab->setText("L-Fahrerhaus"); // as its picker writes it
    setControlTag(cab, "4");
    auto *tabs = w->findChild<QTabBar *>("TabStrip1");
    int details = 0;
    // The tab is found by its caption, so moving it does not break the test. If no caption
    // matches, the loop ends at count() and the assertion stops the test.
    while (details < tabs->count() && tabs->tabText(details) != u"Details")
        ++details;
    ASSERT_LT(details, tabs->count());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(details).center());
    QWidget *save =
        w->findChild<QToolBar *>("Toolbar1")->widgetForAction(w->toolbarKey("Speichern"));

    const struct {
        const char *axle, *label;
    } rows[] = {
        {"va1", "VA 1"}, {"va2", "VA 2"}, {"ha1", "HA 1"}, {"ha2", "HA 2"}, {"ha3", "HA 3"}};
    // Five axles with four wheels give indexes 0 to 19, from "reifen_va1_l1" to "reifen_ha3_r2".
    // The steps below rely on this order.
    QStringList names;
    for (const auto &row : rows) {
        for (const char *wheel : {"l1", "l2", "r1", "r2"}) {
            const QString name = QStringLiteral("reifen_%1_%2").arg(row.axle, wheel);
            names << name;
            auto *box = control<QLineEdit>(w, name);
            ASSERT_TRUE(box->isVisible()) << name.toStdString();
            // The row's label stands at the box's height, left of it.
            const QPoint centre = box->mapTo(w, box->rect().center());
            const QList<QLabel *> labels = w->findChildren<QLabel *>();
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](QLabel *l) {
                // The label's rectangle is moved into window coordinates, the same as the box's
                // centre, since the two may have different parents.
                const QRect at(l->mapTo(w, QPoint(0, 0)), l->size());
                return l->isVisible() && l->text() == QLatin1String(row.label) &&
                       at.top() <= centre.y() && at.bottom() >= centre.y() &&
                       at.right() < centre.x();
            })) << name.toStdString();
        }
    }
    // The spare has no axle row to be checked against, but it is typed into and saved like the
    // others. It becomes index 20, the last.
    names << QStringLiteral("reifen_reserve1");
    // Values no two boxes share, the widest a box takes among them.
    const auto typed = [](int i) {
        // Index 0 gives "100", the widest, index 1 gives "99" and index 20 gives "80". Index 5,
        // "reifen_va2_l2", gets "x" instead of "95", so a letter is tried as well.
        return i == 5 ? QStringLiteral("x") : QString::number(100 - i);
    };

    for (int i = 0; i < names.size(); ++i) {
        auto *box = control<QLineEdit>(w, names[i]);
        QTest::mouseClick(box, Qt::LeftButton);
        // The served vehicle has no tyre values, so the boxes start empty and must afterwards hold
        // just what was typed.
        QTest::keyClicks(box, typed(i));
        SCOPED_TRACE(names[i].toStdString());
        EXPECT_EQ(box->text(), typed(i));
        // The text must fit between the margins with 4 pixels to spare, or part of it would scroll
        // out of sight.
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()),
                  box->width() - box->textMargins().left() - box->textMargins().right() - 4);
        const QImage shown = box->grab().toImage();
        int light = 0;
        // Counts the light pixels of the drawn box. The background of 64, 64, 64 has a grey value
        // of 64 and stays below the limit of 160, so dark text on it would leave the count too
        // low.
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                light += qGray(shown.pixel(x, y)) > 160;
        EXPECT_GT(light, 4) << "no text to see";
        EXPECT_EQ(box->palette().color(QPalette::Base), QColor(64, 64, 64));
    }

    // One empty box is enough for "Bereifung"; the last one typed clears it.
    auto *last = control<QLineEdit>(w, names[names.size() - 2]);
    last->selectAll();
    QTest::keyClick(last, Qt::Key_Delete);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].text, "Bereifung\r\n");
    EXPECT_EQ(requestsOf("doSaveFahrzeug"), 0u);
    // Puts the same value back, "81" for index 19, because the loop at the end expects typed(i)
    // for every box.
    QTest::keyClicks(last, typed(names.size() - 2));
    answers.clear();
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(answers.asked().empty());
    // Must hold before the loop: service.last() is read there as the save request. As no two boxes
    // share a value, a mix-up between two of them would show.
    ASSERT_EQ(requestsOf("doSaveFahrzeug"), 1u);
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(service.last().param(names[i]), typed(i)) << names[i].toStdString();
}

TEST_F(VehicleWindow, ANewEntryKeptByTheGuardIsSavedAsANewVehicle) {
    vehicles::registerWindows();
    ASSERT_TRUE(windows::open(QStringLiteral("Fahrzeugverwaltung")));
    Fahrzeugverwaltung *w = ZTWindow::sharedIfOpen<Fahrzeugverwaltung>();
    ASSERT_NE(w, nullptr);
    auto *toolbar = w->findChild<QToolBar *>("Toolbar1");
    // Presses a toolbar key by its name, through the button that stands for it.
    const auto click = [&](const char *key) {
        QTest::mouseClick(toolbar->widgetForAction(w->toolbarKey(key)), Qt::LeftButton);
    };
    click("Neu");
    // What the pickers, the calendar and the user put into the new entry.
    const struct {
        const char *box, *text, *tag;
    } picked[] = {{"id_kategorie", "Kipper", "4"},
                  {"hersteller", "MAN", nullptr},
                  {"mandant", "Demo Nutzfahrzeuge GmbH", nullptr},
                  {"standort", "Bremen", nullptr},
                  {"eingang", "2026-12-01", nullptr},
                  {"id_cab", "L-Fahrerhaus", "4"}};
    // These boxes are filled by pickers, so their text is set directly and not typed. A null tag
    // means that the box gets text only.
    for (const auto &p : picked) {
        auto *box = control<QLineEdit>(w, p.box);
        box->setText(QString::fromUtf8(p.text));
        if (p.tag)
            setControlTag(box, QString::fromLatin1(p.tag));
    }
    QTest::keyClicks(control<QLineEdit>(w, "netto"), "98500,00");
    QTest::keyClicks(control<QLineEdit>(w, "tankvolumen"), "900");
    QTest::keyClicks(control<QLineEdit>(w, "kennzeichen"), "HB-NEU 7");
    for (QLineEdit *tyre :
         w->findChildren<QLineEdit *>(QRegularExpression("^reifen_(va|ha)\\d_[lr]\\d$")))
        QTest::keyClicks(tyre, "80");
    control<QCheckBox>(w, "fzstatus(1)")->click();

    // Another window opens vehicle 12 on the shared one; the user keeps the entry.
    service.on("Fahrzeuge", "getFahrzeugListe", ztreply::rows({{{"id", "12"}, {"fznr", "F12"}}}));
    // Neither reply may be fetched yet. They are scripted now so that a guard that let the call
    // through would really load vehicle 12 and fail the checks below; this one then serves the
    // agreed call at the end.
    serveVehicle(vehicle("12"));
    const int tab = w->selectedTab();
    answers.pushCancel();
    // The call returns true although the user declines, so the result says nothing about whether
    // the vehicle was shown.
    ASSERT_TRUE(windows::call("Fahrzeugverwaltung", "showFz", Variant(qint64(12))));
    ASSERT_EQ(answers.asked().size(), 1u);
    EXPECT_EQ(answers.asked()[0].title, "Fahrzeugerfassung abbrechen?");
    // Nothing of the window changed: no search, no list, the same tab.
    EXPECT_EQ(requestsOf("getFahrzeugListe"), 0u);
    EXPECT_EQ(requestsOf("doGetFahrzeug"), 0u);
    EXPECT_EQ(w->selectedTab(), tab);
    // The empty id marks an entry that has not been saved. It must survive the refused call, or
    // the save below would go to an existing vehicle.
    EXPECT_EQ(control<QLineEdit>(w, "id")->text(), "");
    EXPECT_EQ(control<QLineEdit>(w, "kennzeichen")->text(), "HB-NEU 7");
    EXPECT_TRUE(w->toolbarKey("Speichern")->isEnabled());

    service.on("fahrzeuge", "doSaveFahrzeug",
               ztreply::rows({{{"id", "13"}, {"fznr", "F13"}, {"km_datum", "2026-12-19"}}}));
    answers.clear();
    click("Speichern");
    EXPECT_TRUE(answers.asked().empty());
    ASSERT_EQ(requestsOf("doSaveFahrzeug"), 1u);
    const ClientRequest save = service.last();
    // Both id parameters go out empty, which makes this a new vehicle and not a change to one.
    EXPECT_EQ(save.param("id_fahrzeug"), "");
    EXPECT_EQ(save.param("id"), "");
    EXPECT_EQ(save.param("kennzeichen"), "HB-NEU 7");
    // The id from the reply is taken over, so the entry is now vehicle 13.
    EXPECT_EQ(control<QLineEdit>(w, "id")->text(), "13");

    // Agreed: the vehicle opens after one question.
    click("Neu");
    // The entry just begun with "Neu" is again unsaved, so the call has to ask once more.
    answers.clear();
    answers.push(ZTBox::vbOK);
    ASSERT_TRUE(windows::call("Fahrzeugverwaltung", "showFz", Variant(qint64(12))));
    EXPECT_EQ(answers.asked().size(), 1u);
    // Still the first load in this test, since the refused call sent none.
    EXPECT_EQ(requestsOf("doGetFahrzeug"), 1u);
    EXPECT_EQ(control<QLineEdit>(w, "id")->text(), "12");
    EXPECT_EQ(w->selectedTab(), 5);
}

TEST_F(VehicleWindow, StartsLargeEnoughForItsLayoutAndClosesForGood) {
    Fahrzeugverwaltung *w = openWindow();
    // The window starts at least as large as its layout asks.
    EXPECT_GE(w->width(), w->layout()->minimumSize().width());
    EXPECT_GE(w->height(), w->layout()->minimumSize().height());
    w->closeWindow();
    // The closed window is deleted by a deferred delete, which waits for the event loop. Sending
    // it here lets the next line tell a deleted window from a merely hidden one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(haupt->findChildren<Fahrzeugverwaltung *>().isEmpty());
}

} // namespace
