/*
 * Drives the invoice window showrechnung with mouse and key events against a demo server that runs
 * in a thread of the test process. The fixture starts the server, points the session at its port,
 * and stops and joins it when a test ends. Tests load an invoice, mostly through open(), work on
 * it with clickTab() and typeOver(), and read back the texts the window shows. Several end by
 * checking the shared recorders shown and answers, where an unexpected error or question would
 * turn up. The window must be active before keys are sent, since keyboard input follows the focus.
 */
#include "invoice_fixture.h"

#include "demoserver.h"
#include "net/recordset.h"
#include "print/pdfprinter.h"
#include "rental/contracts/contractcalls.h"

#include <QLabel>
#include <QTest>
#include <QToolBar>

#include <thread>

namespace {

// The demo invoices of zantor-testserver, opened and worked on as a user
// would under "./dev run".
class DemoInvoice : public InvoiceTest {
protected:
    // The routes are installed before the thread starts, so no request arrives ahead of them.
    // Binding comes first because the system picks the port and the session needs its number,
    // while listen_after_bind blocks its thread until stop() is called.
    void SetUp() override {
        InvoiceTest::SetUp();
        demo.install(http);
        const int port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        session().serverHost = QStringLiteral("127.0.0.1:%1").arg(port);
    }
    // The join must follow stop(), since the thread stays in listen_after_bind until then and the
    // test would hang. It can't be left out either: destroying a std::thread that is still
    // joinable ends the program.
    void TearDown() override {
        http.stop();
        thread.join();
        InvoiceTest::TearDown();
    }
    // The checks are EXPECT_ because ASSERT_ macros return without a value and don't compile in a
    // function that returns a pointer. A failed call is therefore reported and the test runs on,
    // so a caller that can't be sure of the window must check the pointer itself.
    showrechnung *open(qint64 id) {
        EXPECT_TRUE(
            windows::call(QStringLiteral("showrechnung"), QStringLiteral("rechshow"), Variant(id)));
        showrechnung *w = ZTWindow::sharedIfOpen<showrechnung>();
        haupt->activateWindow();
        // Activation is asynchronous, so this waits for it; focus and keys sent earlier could get
        // lost.
        EXPECT_TRUE(QTest::qWaitForWindowActive(haupt.get()));
        return w;
    }
    // Clicks the middle of the tab's rectangle, which is in the tab bar's own coordinates. The
    // index counts tabs from 0 and need not equal currentFrame(). Pending events are run before
    // the check so that the page has settled when the caller reads it.
    void clickTab(showrechnung *w, int index) {
        auto *tabs = control<QTabBar>(w, "TabStrip1");
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        QApplication::processEvents();
        EXPECT_EQ(tabs->currentIndex(), index);
    }
    // Replaces the content: the click gives the box the focus, and the selection makes the first
    // key overwrite the old text. Without it the digits would be inserted into the old value.
    void typeOver(QLineEdit *box, const QString &text) {
        QTest::mouseClick(box, Qt::LeftButton);
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    httplib::Server http;
    DemoServer demo{QStringLiteral(ZANTOR_FIXTURES "/demo")};
    std::thread thread;
};

TEST_F(DemoInvoice, RentInvoiceOpensFilledAndTotalsFollowTheInputs) {
    showrechnung *w = open(4711);
    EXPECT_EQ(w->windowTitle(), u"Rechnungsassistent Mietrechnungen");
    EXPECT_EQ(text(w, "Text1(2)"), u"Nordbau Transporte GmbH");
    EXPECT_EQ(text(w, "rechnungsart__label"), u"Mietrechnung");
    clickTab(w, 1);
    EXPECT_EQ(control<QTreeWidget>(w, "ListView1")->topLevelItemCount(), 3);
    EXPECT_EQ(text(w, "Text1(6)"), u"3595,00");
    clickTab(w, 2);
    // 5 percent of 3595,00 is 179,75, which leaves 3415,25. The tax of 19 percent is 648,8975,
    // rounded to 648,90, and both together make 4064,15.
    EXPECT_EQ(text(w, "Text1(20)"), u"179,75");
    EXPECT_EQ(text(w, "Text1(21)"), u"4064,15");

    // With 10 percent the discount is 359,50 and the net 3235,50; adding 614,74 tax gives 3850,24.
    // The results are read right after the last key, so they must follow the typing without the
    // box being left.
    typeOver(control(w, "Text1(19)"), QStringLiteral("10"));
    EXPECT_EQ(text(w, "Text1(20)"), u"359,50");
    EXPECT_EQ(text(w, "Text1(8)"), u"3235,50");
    EXPECT_EQ(text(w, "Text1(7)"), u"614,74"); // 614,745: the half goes to the even cent
    EXPECT_EQ(text(w, "Text1(21)"), u"3850,24");
    // 7 percent of 3235,50 is 226,485, another exact half that goes to the even cent, 226,48. The
    // discount typed before stays in force, so the total is 3235,50 plus 226,48.
    typeOver(control(w, "Text4"), QStringLiteral("7"));
    EXPECT_EQ(text(w, "Text1(7)"), u"226,48");
    EXPECT_EQ(text(w, "Text1(21)"), u"3461,98");
    clickTab(w, 0);
    EXPECT_TRUE(shown.errors.empty());
    EXPECT_TRUE(answers.asked().empty());
}

TEST_F(DemoInvoice, MarginTaxedSaleShowsItsMarginTab) {
    showrechnung *w = open(4712);
    EXPECT_EQ(w->windowTitle(), u"Rechnungsassistent Kaufrechnung");
    // Asserted, not just expected, because the click on index 3 needs a fourth tab.
    ASSERT_EQ(w->tabCount(), 4);
    clickTab(w, 3);
    // The fourth tab shows frame 5 here but frame 4 for the pro forma invoice below: its content
    // depends on the kind of invoice, not on its position.
    EXPECT_EQ(w->currentFrame(), 5);
    EXPECT_EQ(text(w, "Text2(0)"), u"42000");
    EXPECT_EQ(text(w, "Text2(2)"), u"9000,00");
    // The tax is contained in the margin, not added to it: 9000,00 * 19 / 119 is 1436,97, and
    // 9000,00 less that leaves 7563,03.
    EXPECT_EQ(text(w, "Text2(4)"), u"1436,97");
    EXPECT_EQ(text(w, "Text2(5)"), u"7563,03");
}

TEST_F(DemoInvoice, ProFormaTakesAVehicleFromTheStock) {
    showrechnung *w = editor();
    // Calls rechshow on the fixture's editor directly, with a second argument open() doesn't pass.
    // The activation that open() would do has to be repeated here.
    w->rechshow(Variant(qint64(4801)), Variant(1));
    haupt->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(haupt.get()));
    EXPECT_EQ(w->windowTitle(), u"Rechnungsassistent Pro-Forma-Rechnung");
    clickTab(w, 3);
    ASSERT_EQ(w->currentFrame(), 4);
    QTest::mouseClick(control<QPushButton>(w, "Command13"), Qt::LeftButton);
    auto *stock = control<QTreeWidget>(w, "ListView2");
    ASSERT_EQ(stock->topLevelItemCount(), 3);
    // Looks for the exact text in column 1. value(0) yields a null pointer when nothing matches,
    // which the assertion catches before the item is used.
    QTreeWidgetItem *volvo =
        stock->findItems(QStringLiteral("Volvo"), Qt::MatchExactly, 1).value(0);
    ASSERT_NE(volvo, nullptr);
    // visualItemRect is relative to the viewport, so the clicks must go to the viewport and not to
    // the tree widget.
    const QRect rect = stock->visualItemRect(volvo);
    const QPoint at(rect.left() + 10, rect.center().y());
    QTest::mouseClick(stock->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(stock->viewport(), Qt::LeftButton, {}, at);
    // Taking the vehicle leads back to the tab with the position inputs, which are filled but not
    // yet part of the invoice; Command8 adds them as a row.
    EXPECT_EQ(control<QTabBar>(w, "TabStrip1")->currentIndex(), 1);
    EXPECT_TRUE(text(w, "Text6(1)").startsWith(u"Volvo FH 500 4x2\r\nErstzulassung: 03/2021"));
    QTest::mouseClick(control<QPushButton>(w, "Command8"), Qt::LeftButton);
    auto *positions = control<QTreeWidget>(w, "ListView1");
    ASSERT_EQ(positions->topLevelItemCount(), 2);
    EXPECT_EQ(positions->topLevelItem(1)->text(1), u"Stück");
    EXPECT_EQ(positions->topLevelItem(1)->text(4), u"75000,00");
    clickTab(w, 2);
    // 178500,00 is 150000,00 plus 19 percent, so the new 75000,00 row counts in full next to the
    // one already there.
    EXPECT_EQ(text(w, "Text1(21)"), u"178500,00");
    EXPECT_TRUE(shown.errors.empty());
    EXPECT_TRUE(answers.asked().empty());
}

TEST_F(DemoInvoice, EditedRentInvoiceIsSavedAndPrinted) {
    showrechnung *w = open(4711);
    // Finds the button widget that the toolbar made for an action, so that a real mouse click can
    // be sent to it instead of triggering the action.
    const auto toolbarButton = [w](const char *key) {
        return w->findChild<QToolBar *>(QStringLiteral("Toolbar1"))
            ->widgetForAction(w->toolbarButton(QLatin1String(key)));
    };
    clickTab(w, 1);
    auto *positions = control<QTreeWidget>(w, "ListView1");
    const QRect first = positions->visualItemRect(positions->topLevelItem(0));
    const QPoint at(first.left() + 10, first.center().y());
    QTest::mouseClick(positions->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(positions->viewport(), Qt::LeftButton, {}, at);
    // bearbeiteteZeile counts from 1, so the item at index 0 is row 1.
    ASSERT_EQ(w->state.bearbeiteteZeile, 1);
    typeOver(control(w, "Text6(0)"), QStringLiteral("31"));
    QTest::mouseClick(control<QPushButton>(w, "Command8"), Qt::LeftButton);
    // Command8 writes back into the row under edit instead of adding one. 31 units make 3410,00,
    // so the unit price of 110,00 was kept.
    EXPECT_EQ(positions->topLevelItem(0)->text(4), u"3410,00");
    // An unsaved change locks printing; saving below unlocks it again.
    EXPECT_FALSE(keyEnabled(w, "Drucken"));

    QTest::mouseClick(toolbarButton("Speichern"), Qt::LeftButton);
    // The id is still 4711, so saving updated the invoice and made no second one. The free number
    // and the service date must also survive the save.
    EXPECT_EQ(text(w, "Text1(0)"), u"4711");
    EXPECT_EQ(text(w, "rechnungnr_frei"), u"20260117");
    EXPECT_EQ(text(w, "leistungsdatum"), u"2026-11-30");
    ASSERT_TRUE(keyEnabled(w, "Drucken"));

    QTest::mouseClick(toolbarButton("Drucken"), Qt::LeftButton);
    // Printing leaves one PDFPrinter as a child of the main window and ticks the printed mark in
    // the open invoice.
    EXPECT_EQ(haupt->findChildren<PDFPrinter *>().size(), 1);
    EXPECT_TRUE(control<QCheckBox>(w, "is_printed")->isChecked());
    EXPECT_TRUE(shown.errors.empty());
    EXPECT_TRUE(answers.asked().empty());
}

// Every field a user fills in a new invoice comes back when the saved
// invoice is closed and opened again: texts with umlauts and "ß", several
// lines, amounts from a thousand up, dates, choices and check boxes.
TEST_F(DemoInvoice, EveryFieldTypedComesBackWhenReopened) {
    // A blank invoice for a demo customer, as the customer's "Rechnung" makes it.
    showrechnung *w = editor();
    w->makerechneu(Variant("10001"));
    ASSERT_EQ(text(w, "Text1(12)"), u"10001");
    haupt->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(haupt.get()));

    struct Field {
        int tab;
        const char *box;
        const char *typed; // "\n" is Enter in a box of several lines
    };
    const Field fields[] = {
        {0, "rechnungnr_frei", "778899"},
        {0, "Text1(1)", "2026-12-18"},
        {0, "Text1(15)", "Jürgen Weiß"},
        {0, "Text1(13)", "MÜLLER-SÖHNE"},
        {0, "Text1(2)", "Müller & Söhne Spedition GmbH\nAbteilung Straßenlogistik"},
        {0, "Text1(9)", "Große Elbstraße 5"},
        {0, "Text1(10)", "22767"},
        {0, "Text1(11)", "Hamburg-Övelgönne"},
        {0, "Text1(16)", "Österreich"},
        {0, "Text1(14)", "Miete für März\nÜberführung inklusive"},
        {0, "Text1(4)", "815"},
        {0, "debitor(0)", "Frau Weißgärber"},
        {0, "debitor(1)", "B-ÄÖÜ-2026"},
        {0, "debitor(2)", "Bitte Bestellnummer angeben\nGruß"},
        {2, "Text1(19)", "5"},
        {2, "Text4", "7"},
        {2, "Text7(0)", "2,5"},
        {2, "Text7(1)", "30"},
        {2, "Text1(17)", "Zahlbar in 14 Tagen\nohne Abzug"},
        {2, "Text1(18)", "Spedition Fuß"},
        {2, "date_zahlfrist", "2027-01-15"},
        {2, "leistungsdatum", "2026-11-30"},
        {2, "Text1(5)", "Vielen Dank für Ihren Auftrag – Grüße aus Übersee"},
    };
    // The positions as the user types them, and as the list shows them.
    struct Position {
        const char *menge, *einheit, *text, *preis;
        QStringList shown;
    };
    // The expected cells add the row total as a fifth column: 2 times 1234,50 is 2469,00. Enter
    // typed in the text comes back as "\r\n", so the shown text differs from the typed one there.
    const Position positions[] = {
        {"2",
         "Tag",
         "Miete Sattelzug für Groß",
         "1234,50",
         {"2", "Tag", "Miete Sattelzug für Groß", "1234,50", "2469,00"}},
        {"1",
         "Pauschal",
         "Überführung\nmit Fahrer",
         "1234567,89",
         {"1", "Pauschal", "Überführung\r\nmit Fahrer", "1234567,89", "1234567,89"}},
    };
    // Sends each character as the text of a key event without a known key code. Umlauts, "ß" and
    // the long dash then arrive as they are, the dash having no Latin-1 code at all. It inserts at
    // the cursor and clears nothing.
    const auto type = [](QWidget *box, const QString &text) {
        box->setFocus();
        for (const QChar ch : text) {
            if (ch == u'\n')
                QTest::keyClick(box, Qt::Key_Return);
            else
                QTest::sendKeyEvent(QTest::KeyAction::Click, box, Qt::Key_unknown, ch,
                                    Qt::NoModifier);
        }
    };
    // Uses the keyboard shortcut because the boxes differ in class, and a plain QWidget has no
    // selectAll().
    const auto selectAll = [](QWidget *box) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    };
    for (const Field &f : fields) {
        clickTab(w, f.tab);
        QWidget *box = w->findChild<QWidget *>(QLatin1String(f.box));
        // Names the box in the failure message, since the loop would otherwise not tell which one
        // is missing.
        ASSERT_NE(box, nullptr) << f.box;
        // Typed over what the box held, as a user does.
        selectAll(box);
        type(box, QString::fromUtf8(f.typed));
    }
    clickTab(w, 2);
    QTest::mouseClick(control<QCheckBox>(w, "Check3"), Qt::LeftButton);
    auto *zahlart = control<QComboBox>(w, "id_zahlart");
    zahlart->setFocus();
    // Steps down from the current entry until the wanted one is reached. The index check ends the
    // loop at the last entry, or at once in an empty list; a missing entry then fails the
    // comparison after reopening.
    while (zahlart->currentText() != u"Vorauskasse" &&
           zahlart->currentIndex() < zahlart->count() - 1)
        QTest::keyClick(zahlart, Qt::Key_Down);

    clickTab(w, 1);
    // Nothing is selected before typing here, so the second position comes out right only if
    // Command8 leaves the inputs ready for new text.
    for (const Position &p : positions) {
        type(control(w, "Text6(0)"), QString::fromUtf8(p.menge));
        type(control<QComboBox>(w, "Combo1")->lineEdit(), QString::fromUtf8(p.einheit));
        type(w->findChild<QWidget *>(QStringLiteral("Text6(1)")), QString::fromUtf8(p.text));
        type(control(w, "Text6(2)"), QString::fromUtf8(p.preis));
        QTest::mouseClick(control<QPushButton>(w, "Command8"), Qt::LeftButton);
    }
    clickTab(w, 0);
    // The type follows the sign of the total (a positive one is "Rechnung").
    auto *typ = control<QComboBox>(w, "id_rechnungstyp");

    // The streamed text is evaluated only when the assertion fails, so asked()[0] is not read
    // while the list is empty.
    ASSERT_TRUE(answers.asked().empty()) << answers.asked()[0].text.toStdString();
    QTest::mouseClick(w->findChild<QToolBar *>(QStringLiteral("Toolbar1"))
                          ->widgetForAction(w->toolbarButton(QStringLiteral("Speichern"))),
                      Qt::LeftButton);
    ASSERT_TRUE(answers.asked().empty()) << answers.asked()[0].text.toStdString();
    // What the user sees once it is saved is what must come back.
    std::map<QString, QString> before;
    for (const Field &f : fields)
        before[QLatin1String(f.box)] = text(w, QLatin1String(f.box));
    // None of these was typed: the customer number came from makerechneu, and amounts such as the
    // sum in Text1(6) are worked out by the window. They show that the reloaded values lead to the
    // same result.
    for (const char *box : {"Text1(12)", "Text1(20)", "Text1(21)", "Text7(2)", "Text1(6)"})
        before[QLatin1String(box)] = text(w, QLatin1String(box));
    // Copied now because typ and w must not be used once the window is closed and deleted.
    const QString typShown = typ->currentText();
    const QString id = text(w, "Text1(0)");
    ASSERT_FALSE(id.isEmpty());
    w->closeWindow();
    // Carries out pending deleteLater() calls at once; otherwise the old window could still exist
    // when the invoice is opened again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    showrechnung *again = open(id.toLongLong());
    ASSERT_NE(again, nullptr);
    // Inside this loop shown is the remembered text and hides the fixture's recorder of the same
    // name, which the last check uses again.
    for (const auto &[box, shown] : before)
        EXPECT_EQ(text(again, box), shown) << qPrintable(box);
    EXPECT_TRUE(control<QCheckBox>(again, "Check3")->isChecked());
    EXPECT_EQ(control<QComboBox>(again, "id_zahlart")->currentText(), u"Vorauskasse");
    EXPECT_EQ(control<QComboBox>(again, "id_rechnungstyp")->currentText(), typShown);
    auto *rows = control<QTreeWidget>(again, "ListView1");
    ASSERT_EQ(rows->topLevelItemCount(), int(std::size(positions)));
    for (int i = 0; i < rows->topLevelItemCount(); ++i)
        EXPECT_EQ(cells(again, i), positions[i].shown) << i;
    EXPECT_TRUE(shown.errors.empty());
}

// The builders on the demo fixtures: a rent invoice with the demo's texts
// and idle periods, a toll invoice with its fee, the planned May invoice,
// a cancellation; each ends as a user would see it.
TEST_F(DemoInvoice, BuildersWorkOnTheDemoData) {
    session().userFullName = QStringLiteral("Dora Demo");
    // The demo login's templates.
    settingsStore().set(QStringLiteral("Rechnung:Texte:Miete"),
                        Variant("Miete vom <Mietbeginn> bis <Mietende> für <Fahrzeugdaten>"));
    auto rent = std::make_shared<MietrechnungArgs>();
    rent->abrechnungab = Variant("2026-11-01");
    rent->abrechnungbis = Variant("2026-11-30");
    rent->rechnungsart = Variant("0");
    rent->mietgeld = Variant("1500");
    rent->zeitraum = Variant("2");
    rent->km = Variant("1");
    rent->vertragsnr = Variant("815");
    rent->anfang = Variant("2026-11-01");
    rent->miettext = Variant("MAN TGX 18.510 / Kennzeichen: HH-ZT 815");
    rent->kd1 = Variant("10001");
    rent->zahlweise = Variant("1");
    // Without the "new:" prefix the call works on the shared window, which is why sharedIfOpen
    // finds it afterwards.
    ASSERT_TRUE(windows::call(QStringLiteral("showrechnung"), QStringLiteral("mietrechnung"),
                              Variant(rent)));
    showrechnung *w = ZTWindow::sharedIfOpen<showrechnung>();
    EXPECT_EQ(text(w, "Text1(2)"), u"Nordbau Transporte GmbH");
    auto *rows = control<QTreeWidget>(w, "ListView1");
    ASSERT_EQ(rows->topLevelItemCount(), 3); // rent and the two idle periods
    EXPECT_EQ(rows->topLevelItem(0)->text(0), u"1");
    EXPECT_EQ(rows->topLevelItem(0)->text(2),
              u"Miete vom 2026-11-01 bis 2026-11-30 für MAN TGX 18.510 / Kennzeichen: HH-ZT 815");
    EXPECT_EQ(rows->topLevelItem(2)->text(6), u"standzeit");

    auto toll = std::make_shared<MautRechnungArgs>();
    toll->kdnr = Variant("10001");
    toll->vertragsnr = Variant("4711");
    toll->kennzeichen = Variant("HH-ZT 815");
    toll->zahlweise = Variant("0");
    ASSERT_TRUE(windows::call(QStringLiteral("showrechnung"), QStringLiteral("make_maut_rech"),
                              Variant(toll)));
    // The toll invoice replaces the three rent rows in the same window, so w and rows stay valid
    // and no rows are left over.
    ASSERT_EQ(rows->topLevelItemCount(), 2);
    EXPECT_EQ(rows->topLevelItem(0)->text(3), u"60,35");
    EXPECT_EQ(rows->topLevelItem(1)->text(3), u"10"); // the customer's second step
    EXPECT_EQ(w->state.mautFahrten->dataset->RecordCount(), 2);

    ASSERT_TRUE(windows::call(QStringLiteral("new:showrechnung"),
                              QStringLiteral("makeMonatsrechnung"), Variant("7")));
    // The "new:" call opened a window of its own, which sharedIfOpen isn't asked for. It is found
    // as the showrechnung among the application's widgets that isn't w.
    showrechnung *plan = nullptr;
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *r = qobject_cast<showrechnung *>(widget); r && r != w)
            plan = r;
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(text(plan, "Text3(0)"), u"2024-05-01");
    EXPECT_EQ(text(plan, "Text3(1)"), u"2024-05-31");
    EXPECT_TRUE(plan->state.geplanteRechnungAktiv);

    showrechnung *shown4711 = open(4711);
    // The answer must be queued before the click, because the cancellation asks its question while
    // toolbarClick runs.
    answers.push(ZTBox::vbOK);
    shown4711->toolbarClick(QStringLiteral("storno"));
    // isVisibleTo asks whether the label would show if its window did, so the result doesn't
    // depend on the window being on screen.
    EXPECT_TRUE(control<QLabel>(shown4711, "stornoLabel")->isVisibleTo(shown4711));
    EXPECT_TRUE(shown.errors.empty());
}

} // namespace
