/*
 * Drives the rental offer window from its toolbar and checks what the user sees, which requests
 * went out and which other windows were asked for. The first fixture answers each offer load with
 * one fixed record, so a test can compare the boxes with known values after a copy, a print or a
 * contract click. The second keeps what is saved in a map and answers the list and the load from
 * it, so one test can follow an offer by mouse and keyboard from creation through saving and
 * copying to the list and back into a window. Replies must be set before the click that needs
 * them, because the clicks run their dialogs and requests at once.
 */
#include "offer_fixture.h"

#include "net/module4_rights.h"
#include "print/pdfprinter.h"
#include "rental/planning/mietangverw.h"
#include "rental/planning/registration.h"
#include "support/recorded.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>

namespace {

class OfferToolbarTest : public OfferTest {
protected:
    void SetUp() override {
        OfferTest::SetUp();
        service.on("MietangebotController", "doGetMietangebot",
                   ztreply::rows({{{"vertragsnr", "1001"},
                                   {"firma", "Bau AG"},
                                   {"kundennr", "10042"},
                                   {"internefznr", "77"},
                                   {"fznr", "F-1077"},
                                   {"mietbeginn", "2026-03-10"},
                                   {"mietende", "2026-03-20"},
                                   {"zeitraum", "1"},
                                   {"id_tarif", "3"},
                                   {"tarif_label", "Standard"},
                                   {"mietpreis", "480"},
                                   {"kmbegr_ja_nein", "1"},
                                   {"inclkm", "1400"},
                                   {"kmextra", "0,3"},
                                   {"teilrech_ja_nein", "0"},
                                   {"id_mitarbeiter", "8"},
                                   {"mitarbeiter_label", "Max Muster"},
                                   {"num_notices", "2"}}}));
        // Takes the place of the contract window under the name the toolbar calls, so a click
        // leaves the offer number in contractsMade and opens nothing.
        windows::registerOperation(QStringLiteral("new:Mietneu"), QStringLiteral("makeFromAngebot"),
                                   windows::ArgKind::Id,
                                   [this](const Variant &nr) { contractsMade << nr.toString(); });
    }
    // The wait lets the building-block page finish first, so that its load does not disturb
    // request counts a test takes afterwards.
    Mietangebot *shownOffer() {
        QPointer<Mietangebot> w = Mietangebot::create();
        w->showAngebot("1001");
        w->bausteinePage()->waitForLoad();
        return w;
    }
    // Walks every widget of the application, so PDF windows add up within a test: one after
    // printing, two after mailing.
    static QList<PDFPrinter *> pdfWindows() {
        QList<PDFPrinter *> out;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *p = qobject_cast<PDFPrinter *>(w))
                out << p;
        return out;
    }
    QStringList contractsMade;
};

TEST_F(OfferToolbarTest, ACopyIsANewOfferWithTheSameContent) {
    QPointer<Mietangebot> w = shownOffer();
    // Loading the offer may have asked for prices already, so the test compares with the counts
    // before the click and not with fixed totals.
    const size_t priceRequests = requestsOf("MietpreiseController", "doGetPreise").size();
    const size_t before = service.count();
    w->toolbarClick("copy");

    EXPECT_EQ(w->windowTitle(), "Neues Mietangebot");
    EXPECT_EQ(text(w, "vertragsnr"), "");
    EXPECT_TRUE(action(w, "Speichern")->isEnabled());
    // These actions work on a stored offer by its number. The copy has none until it is saved, so
    // they must be off while saving is on.
    for (const char *key : {"Drucken", "email", "copy", "notices", "do_mietvertrag", "merkliste"})
        EXPECT_FALSE(action(w, key)->isEnabled()) << key;
    EXPECT_FALSE(w->angebotGesperrt());
    EXPECT_EQ(text(w, "id_mitarbeiter"), "Dora Demo");
    // The loaded record names a clerk with id 8; the copy belongs to the current user instead. The
    // box shows the name and its tag holds the id, so both have to change together.
    EXPECT_EQ(controlTag(edit(w, "id_mitarbeiter")), "4711");
    for (const char *pick : {"btn_add_kunde", "btn_select_kunde", "select_truck"})
        EXPECT_FALSE(w->findChild<QPushButton *>(pick)->isHidden()) << pick;
    // The content stays, the prices too: one price request, nothing set.
    EXPECT_EQ(text(w, "firma"), "Bau AG");
    EXPECT_EQ(text(w, "mietpreis"), "480");
    EXPECT_EQ(text(w, "inclkm"), "1400");
    EXPECT_EQ(chosenOption(w, "zeitraum"), 1);
    EXPECT_EQ(text(w, "num_notices"), "2");
    const auto prices = requestsOf("MietpreiseController", "doGetPreise");
    ASSERT_EQ(prices.size(), priceRequests + 1);
    EXPECT_EQ(recorded::last(prices).param("id_tarif"), "3");
    EXPECT_EQ(recorded::last(prices).param("id_kunde"), "10042");
    EXPECT_EQ(service.count(), before + 1); // no offer is made by copying

    // Unlocked: the period rules work again.
    option(w, "zeitraum", 2)->click();
    // The price was 480 for period 1. That choosing period 2 turns it into 1800 shows that the
    // copy is unlocked and has a price reply to calculate from.
    EXPECT_EQ(text(w, "mietpreis"), "1800");
}

TEST_F(OfferToolbarTest, ACopyKeepsItsRequestAndSavesAsASecondOffer) {
    int next = 1002; // a fresh number for an offer without one
    // An offer sent without a number gets the next one, and one sent with a number gets it back.
    // The first save yields 1002; the copy has an empty number, so its save yields 1003. The
    // handler refers to a local variable, so no save may arrive after the test body ends.
    service.on("MietangebotController", "doSaveMietangebot", [&next](const ClientRequest &r) {
        const QString nr = r.param(QStringLiteral("vertragsnr"));
        return ztreply::rows({{{"angebotsnr", nr.isEmpty() ? QString::number(next++) : nr}}});
    });
    service.on("MietanfrageController", "doSetMietangebot", ztreply::emptyData());
    ZTBoxAnswers quiet;
    QPointer<Mietangebot> w = Mietangebot::create();
    // The third argument is the id of the rental request. It has no part in the visible text of
    // the offer, which makes it easy to lose when copying.
    w->createMietangebot(Variant("77"), Variant("10042"), Variant("9"));
    w->bausteinePage()->waitForLoad();
    edit(w, "mietbeginn")->setText("2026-02-10");
    edit(w, "mietende")->setText("2026-02-20");
    option(w, "zeitraum", 1)->click();
    // The row must be chosen before the click, because the tariff dialog opens and is answered
    // inside it.
    chooseDialogRow(0);
    w->findChild<QPushButton *>("btn_tarif")->click();
    option(w, "teilrech_ja_nein", 0)->click();
    w->toolbarClick("Speichern");
    ASSERT_EQ(text(w, "vertragsnr"), "1002");

    w->toolbarClick("copy");
    EXPECT_EQ(w->anfrageId(), 9);
    w->toolbarClick("Speichern");
    EXPECT_EQ(text(w, "vertragsnr"), "1003");
    const auto links = requestsOf("MietanfrageController", "doSetMietangebot");
    ASSERT_EQ(links.size(), 2u); // the first save of the copy links it too
    EXPECT_EQ(recorded::at(links, 1).param("id"), "9");
}

TEST_F(OfferToolbarTest, PrintAndMailGoInTheChosenLanguage) {
    // With this value printing ends in a PDFPrinter window, which the test can find and ask for
    // its language.
    settingsStore().set(QStringLiteral("Formulare:Mietangebot:asPDF"), Variant("2"));
    QPointer<Mietangebot> w = shownOffer();
    auto *language = w->findChild<QComboBox *>("ReportLanguage");
    ASSERT_EQ(language->itemText(3), "Englisch");
    // The position in the box is what goes to the server as _printLanguage, here 3, while the PDF
    // window gets the language code "en".
    language->setCurrentIndex(3);
    w->toolbarClick("Drucken");
    QList<PDFPrinter *> pdfs = pdfWindows();
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_EQ(pdfs[0]->language(), "en");
    const auto fetched = pageRequests("popupPrintMietangebot");
    ASSERT_FALSE(fetched.empty());
    EXPECT_EQ(recorded::last(fetched).queryValue("id"), "1001");
    EXPECT_EQ(recorded::last(fetched).queryValue("_printLanguage"), "3");

    language->setCurrentIndex(4);
    w->toolbarClick("email");
    // The window from printing is still there, so mailing brings the count to two.
    EXPECT_EQ(pdfWindows().size(), 2);
    EXPECT_EQ(recorded::last(pageRequests("popupPrintMietangebot")).queryValue("_printLanguage"),
              "4");
}

TEST_F(OfferToolbarTest, EachContractClickMakesAContractFromTheOffer) {
    QPointer<Mietangebot> w = Mietangebot::create();
    w->createMietangebot();
    w->toolbarClick("do_mietvertrag"); // no number: nothing
    w->toolbarClick("notices");
    // Two recorders are checked because the two keys end in different places: the contract in
    // contractsMade, the notes page in webModules.
    EXPECT_TRUE(contractsMade.isEmpty());
    EXPECT_TRUE(webModules.empty());

    QPointer<Mietangebot> shown = shownOffer();
    shown->toolbarClick("do_mietvertrag");
    // A second click is not held back by the contract already made; the operation runs again with
    // the same number.
    shown->toolbarClick("do_mietvertrag");
    EXPECT_EQ(contractsMade, (QStringList{"1001", "1001"}));
    shown->toolbarClick("nichts"); // unknown key
    EXPECT_EQ(contractsMade.size(), 2);
}

TEST_F(OfferToolbarTest, NotesAndReminderOpenTheirPages) {
    QPointer<Mietangebot> w = shownOffer();
    w->toolbarClick("notices");
    w->toolbarClick("merkliste");
    ASSERT_EQ(webModules.size(), 2u);
    const shell::WebModuleRequest &notes = recorded::at(webModules, 0);
    EXPECT_EQ(notes.module, "NoticesController");
    EXPECT_EQ(notes.action, "doShow");
    // The two pages name the offer differently: the notes take object_id, the reminder id_object.
    // Mixing them up would open a page without its offer.
    EXPECT_EQ(notes.params, "object=mietangebot&object_id=1001");
    EXPECT_EQ(notes.title, "Notizen zu Mietangebot 1001");
    EXPECT_TRUE(notes.modal);
    EXPECT_TRUE(notes.sharedWindow);
    EXPECT_EQ(notes.widthTwips, 0);
    EXPECT_EQ(notes.heightTwips, 0);
    const shell::WebModuleRequest &reminder = recorded::at(webModules, 1);
    EXPECT_EQ(reminder.module, "MerklisteController");
    EXPECT_EQ(reminder.action, "doEdit");
    EXPECT_EQ(reminder.params, "object=mietangebot&id_object=1001");
    EXPECT_EQ(reminder.title, "Merkzettel Mietangebot 1001");
    EXPECT_TRUE(reminder.modal);
    EXPECT_FALSE(reminder.sharedWindow);
    EXPECT_EQ(reminder.widthTwips, Module4::pixelToTwipsX(500));
    EXPECT_EQ(reminder.heightTwips, Module4::pixelToTwipsY(500));
    // Both sides of the size checks use the same conversion, so they would also agree if it
    // returned its input. At 96 dpi 500 pixels are 7500 twips, so the result has to be larger than
    // 500.
    EXPECT_GT(reminder.widthTwips, 500);
    EXPECT_EQ(text(w, "num_notices"), "2"); // not refreshed
}

} // namespace

namespace {

// A server that keeps the offers it is sent, as the demo server does.
class OfferUserPathTest : public OfferTest {
protected:
    void SetUp() override {
        OfferTest::SetUp();
        service.on("MietangebotController", "doSaveMietangebot", [this](const ClientRequest &r) {
            // All three handlers share the map and take the same mutex, so a request served on
            // another thread cannot see a half-written row.
            std::lock_guard lock(mutex);
            QString nr = r.param(QStringLiteral("vertragsnr"));
            // An empty number means a new offer: with nothing stored it gets 1001, with one stored
            // 1002. Saving under a known number overwrites that entry and does not use up a
            // number.
            if (nr.isEmpty())
                nr = QString::number(1001 + int(saved.size()));
            ztreply::Row row;
            // The row keeps the names and values as they were sent, except the number. A new offer
            // arrives with an empty one and would be listed without it.
            for (const QString &name : callerParams(r))
                row.emplace_back(name, name == u"vertragsnr" ? nr : r.param(name));
            saved[nr] = row;
            return ztreply::rows({{{"angebotsnr", nr}}});
        });
        service.on("MietangebotController", "getMietangebotListe", [this](const ClientRequest &) {
            std::lock_guard lock(mutex);
            std::vector<ztreply::Row> rows;
            for (const auto &[nr, row] : saved)
                rows.push_back(row);
            return ztreply::rows(rows);
        });
        service.on("MietangebotController", "doGetMietangebot", [this](const ClientRequest &r) {
            std::lock_guard lock(mutex);
            const auto it = saved.find(r.param(QStringLiteral("id_mietangebot")));
            return it == saved.end() ? ztreply::emptyData() : ztreply::rows({it->second});
        });
    }
    // Clicks the real button, so a disabled action does not react, whereas toolbarClick hands the
    // key straight to the window.
    static void click(Mietangebot *w, const char *key) {
        auto *bar = w->findChild<QToolBar *>("Toolbar1");
        QTest::mouseClick(bar->widgetForAction(w->button(QString::fromLatin1(key))),
                          Qt::LeftButton);
    }

    std::mutex mutex;
    // The key is the number as text. The list therefore comes out in text order, which for four
    // digits is also the numeric order.
    std::map<QString, ztreply::Row> saved;
};

TEST_F(OfferUserPathTest, AUserSavesAnOfferCopiesItAndFindsBothInTheList) {
    // The windows are called by name below, so their names have to be registered first.
    rentalplanning::registerWindows();
    ZTBoxAnswers answers;
    ASSERT_TRUE(windows::call("new:Mietangebot", "createMietangebot", Variant("77")));
    // The call reports only success, so the new window is taken from the active subwindow of the
    // main window.
    QPointer<Mietangebot> w =
        qobject_cast<Mietangebot *>(haupt->findChild<QMdiArea *>()->activeSubWindow()->widget());
    ASSERT_TRUE(w);
    w->bausteinePage()->waitForLoad();
    customerAnswer = QStringLiteral("10042#Spedition Nord 10042");
    QTest::mouseClick(w->findChild<QPushButton *>("btn_select_kunde"), Qt::LeftButton);
    auto *tabs = w->findChild<QTabBar *>("TabStrip2");
    // Mouse and keyboard need the page in front, so the tab is changed before the dates and
    // options are entered.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    for (const auto &[box, typed] :
         {std::pair{"mietbeginn", "2026-02-10"}, {"mietende", "2026-02-20"}}) {
        // Typed keys are inserted into what the box already holds, so it is emptied first.
        edit(w, box)->clear();
        QTest::keyClicks(edit(w, box), QString::fromLatin1(typed));
    }
    QRadioButton *woche = option(w, "zeitraum", 1);
    // A radio button reacts on its circle and text, not on the blank space to the right. The
    // centre of a wide one could miss, so the click lands 4 pixels from the left edge.
    QTest::mouseClick(woche, Qt::LeftButton, {}, QPoint(4, woche->height() / 2));
    chooseDialogRow(0);
    QTest::mouseClick(w->findChild<QPushButton *>("btn_tarif"), Qt::LeftButton);
    QRadioButton *einmal = option(w, "teilrech_ja_nein", 0);
    QTest::mouseClick(einmal, Qt::LeftButton, {}, QPoint(4, einmal->height() / 2));

    click(w, "Speichern");
    EXPECT_EQ(text(w, "vertragsnr"), "1001");
    click(w, "copy");
    EXPECT_EQ(text(w, "vertragsnr"), "");
    click(w, "Speichern");
    EXPECT_EQ(text(w, "vertragsnr"), "1002");
    EXPECT_TRUE(answers.asked().empty());

    ASSERT_TRUE(windows::open("mietangverw"));
    mietangverw *list = ZTWindow::sharedIfOpen<mietangverw>();
    ASSERT_NE(list, nullptr);
    list->findChild<QCheckBox *>("zeitraum")->setChecked(false);
    auto *bar = list->findChild<QToolBar *>("Toolbar1");
    QTest::mouseClick(bar->widgetForAction(bar->actions().first()), Qt::LeftButton);
    auto *rows = list->findChild<QTreeWidget *>("ListView1");
    ASSERT_EQ(rows->topLevelItemCount(), 2);
    EXPECT_EQ(rows->topLevelItem(1)->text(0), "1002");
    // The offer is stored with the field in lower case, yet the list also has to read it with a
    // capital, so the column must not depend on case.
    EXPECT_EQ(rows->topLevelItem(1)->text(2), "MAN"); // sent as "hersteller"
    EXPECT_EQ(rows->topLevelItem(1)->text(5), "Spedition Nord 10042");

    const QRect r = rows->visualItemRect(rows->topLevelItem(1));
    // A real double click begins with a single one, which selects the row. Item rectangles are
    // relative to the viewport, so the events go there.
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, r.center());
    auto *shown =
        qobject_cast<Mietangebot *>(haupt->findChild<QMdiArea *>()->activeSubWindow()->widget());
    ASSERT_NE(shown, nullptr);
    // The window that saved 1002 is still open. The list must open a second one and not bring the
    // first to the front.
    ASSERT_NE(shown, w.data());
    EXPECT_EQ(text(shown, "vertragsnr"), "1002");
    EXPECT_EQ(text(shown, "firma"), "Spedition Nord 10042");
    // The test typed no price: the window worked it out, sent it with the save and now shows it
    // again from the stored row.
    EXPECT_EQ(text(shown, "mietpreis"), "500");
    EXPECT_EQ(chosenOption(shown, "zeitraum"), 1);
    EXPECT_TRUE(shown->angebotGesperrt());
    shown->bausteinePage()->waitForLoad();
    EXPECT_TRUE(shown->findChild<QWidget *>("Frame6(0)")->isVisible());
}

} // namespace
