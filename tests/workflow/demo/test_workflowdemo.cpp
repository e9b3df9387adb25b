/*
 * Runs the transfer, message, checklist, text-block and address windows against a demo server's
 * fixtures and checks that what was entered is kept. The fixture starts the demo run, sets tenant
 * and user and registers the window classes before a test opens windows by name. The round-trip
 * tests fill a form, save it, close the window, find the record again in its list and compare the
 * reopened form with what was typed. Dialogs and popup menus are answered by hooks or queued
 * answers, which have to be in place before the click or call that opens them.
 */
#include "core/kalender.h"
#include "masterdata/demorun.h"
#include "masterdata/roundtrip.h"
#include "net/module4_pickers.h"
#include "platform/widgets/formcontrols.h"
#include "rental/contracts/contractcalls.h"
#include "shell/popupmenus.h"
#include "textblocks/registration.h"
#include "textblocks/textbausteine.h"
#include "workflow/adressen.h"
#include "workflow/capturedataadmin.h"
#include "workflow/checklist.h"
#include "workflow/messages.h"
#include "workflow/registration.h"
#include "workflow/ueberfuehrungendetail.h"
#include "workflow/ueberfuehrungenliste.h"
#include "workflow/workflow_fixture.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

#include <optional>

namespace {

using typing::clickMark;
using typing::expectSame;
using typing::openRow;
using typing::snapshot;
using typing::typeInto;

// The windows against zantor-testserver's fixtures; saves are kept for the test.
class WorkflowDemoTest : public WorkflowTest {
protected:
    // The base fixture comes first because session(), settingsStore() and haupt are used right
    // after it. TearDown goes the other way round: the demo run is reset last, so it still exists
    // while the base cleans up.
    void SetUp() override {
        WorkflowTest::SetUp();
        demo.emplace();
        session().idMandant = 1;
        // Spelling out std::pair on the first entry lets the compiler deduce the element type for
        // the rest. It deduces two const char pointers, so texts of different lengths fit in one
        // list.
        for (const auto &[key, value] : {std::pair{"Mandant:mandantid", "1"},
                                         {"Mandant:Mandant", "Demo Nutzfahrzeuge GmbH"},
                                         {"User:id", "1"},
                                         {"User:name", "Dora Demo"}})
            settingsStore().set(QString::fromLatin1(key), Variant(QString::fromUtf8(value)));
        haupt->show();
        workflow::registerWindows();
        textblocks::registerWindows();
    }
    // The hooks are static and would outlive the test. One of them captures locals of its test by
    // reference, so leaving it installed would let a later test write into dead variables. The
    // Adressen hook is not in this list because the test that sets it clears it again itself.
    void TearDown() override {
        Textbausteine::setShowHook({});
        Kalender::setShowHook({});
        PopupMenus::setPopupHookForTests({});
        WorkflowTest::TearDown();
        demo.reset();
    }
    // Closes the order, finds it in the transfer list (finished ones shown
    // too) and opens it from there again.
    UeberfuehrungenDetail *reopenThroughList(UeberfuehrungenDetail *order, const QString &number) {
        // closeWindow leaves the widget to a deferred delete, which a test without a running event
        // loop has to flush by hand. If the old window were still a child of haupt, the lookup at
        // the end would return it, and the test would compare the old form with itself.
        order->closeWindow();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(windows::call("UeberfuehrungenListe", "Init"));
        auto *list = ZTWindow::sharedIfOpen<UeberfuehrungenListe>();
        // ASSERT macros return void and cannot be used in a function that returns a pointer, hence
        // EXPECT plus an explicit return.
        EXPECT_NE(list, nullptr);
        if (!list)
            return nullptr;
        list->findChild<QCheckBox *>("only_active")->setChecked(false);
        list->ueberfuehrungenSuchen();
        openRow(list->findChild<QTreeWidget *>("ListView1"), number);
        // value(0) gives nullptr when no order window was opened, for example when no row carries
        // the number, so callers assert on the result.
        return haupt->findChildren<UeberfuehrungenDetail *>().value(0);
    }
    // Looks a control up by type and object name. A missing control is reported with its name, but
    // the test goes on and the null pointer is still handed to the caller.
    template <class T> static T *child(QWidget *w, const char *name) {
        T *c = w->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Texts of one column over the top-level rows, in display order; child rows are not visited.
    static QStringList column(QTreeWidget *list, int c) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(c);
        return out;
    }

    // Optional so that the run starts in SetUp and ends at a chosen point in TearDown, not with
    // the fixture's construction and destruction.
    std::optional<DemoRun> demo;
};

// The order is read back through a second window, so the values checked at the end come from the
// saved record and not from the controls that were typed into.
TEST_F(WorkflowDemoTest, ASavedTransferIsListedAndOpensAgain) {
    ASSERT_TRUE(windows::call("UeberfuehrungenListe", "Init"));
    auto *list = ZTWindow::sharedIfOpen<UeberfuehrungenListe>();
    list->ueberfuehrungenSuchen();
    QTreeWidget *rows = child<QTreeWidget>(list, "ListView1");
    // Three transfers are there to begin with; the order saved below makes it four.
    EXPECT_EQ(rows->topLevelItemCount(), 3);

    // The arguments carry ids alone. The plate and the company name checked below therefore had to
    // be looked up by the window itself.
    auto args = std::make_shared<UeberfuehrungArgs>();
    args->idFahrzeug = Variant("1");
    args->idKundeTo = Variant("10002");
    args->idKundeFrom = Variant("10001");
    ASSERT_TRUE(windows::call("new:UeberfuehrungenDetail", "createUeberfuehrung", Variant(args)));
    auto *order = haupt->findChildren<UeberfuehrungenDetail *>().value(0);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(child<QLineEdit>(order, "fahrzeug_kennzeichen")->text(), "HH-ZT 101");
    EXPECT_EQ(child<QLineEdit>(order, "transfer_nach_firma")->text(), "Nordbau Holding AG");
    child<QLineEdit>(order, "transfer_date")->setText("2027-03-01");
    order->save();
    // The number is read after the save because the save is what fills it; a refused save leaves
    // the box empty. Just the prefix is compared, so the test does not depend on the running
    // number.
    const QString number = child<QLineEdit>(order, "auftragsnummer")->text();
    EXPECT_TRUE(number.startsWith("UE-2026-")) << number.toStdString();
    EXPECT_FALSE(order->button("Drucken")->isHidden());

    list->ueberfuehrungenSuchen();
    ASSERT_EQ(rows->topLevelItemCount(), 4);
    EXPECT_TRUE(column(rows, 0).contains(number));
    const QString id = child<QLineEdit>(order, "id")->text();
    ASSERT_TRUE(windows::call("new:UeberfuehrungenDetail", "showUeberfuehrung", Variant(id)));
    // The first order window is still open, so the reopened one is the second match.
    auto *again = haupt->findChildren<UeberfuehrungenDetail *>().value(1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(child<QLineEdit>(again, "transfer_date")->text(), "2027-03-01");
    // The box named id_mandant shows the tenant's name, not its id.
    EXPECT_EQ(child<QLineEdit>(again, "id_mandant")->text(), "Demo Nutzfahrzeuge GmbH");
    EXPECT_FALSE(again->button("Stornieren")->isHidden());
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(WorkflowDemoTest, TodoListAndChecklistsOpenFilledAndKeepTheirSaves) {
    ASSERT_TRUE(windows::open("messages"));
    EXPECT_EQ(
        child<QTreeWidget>(ZTWindow::sharedIfOpen<messages>(), "ListView1")->topLevelItemCount(),
        9);

    ASSERT_TRUE(windows::open("Checklist"));
    auto *checklist = ZTWindow::sharedIfOpen<Checklist>();
    checklist->editCat();
    // The queued text answers the prompt that newCategory brings up, so it has to be pushed before
    // the call. The new category is then the fourth entry, at index 3.
    answers.pushText("Papiere");
    checklist->newCategory();
    EXPECT_EQ(child<QListWidget>(checklist, "list_cat")->count(), 4);
    EXPECT_EQ(child<QListWidget>(checklist, "list_cat")->item(3)->text(), "Papiere");

    auto *editor = ZTWindow::shared<CaptureDataAdmin>();
    editor->ensureLoaded();
    editor->editCapture(Variant("3"));
    // Checking a known value first proves that record 3 was loaded before its label is
    // overwritten.
    EXPECT_EQ(child<QLineEdit>(editor, "field_label")->text(), "km");
    child<QLineEdit>(editor, "label")->setText("Kilometerstand bei Übergabe");
    editor->save();
    // The list is loaded again after the editor's save, so the new label has to come from the kept
    // record.
    checklist->ladeDatensaetze();
    QStringList labels;
    QListWidget *records = child<QListWidget>(checklist, "lst_checklist");
    for (int i = 0; i < records->count(); ++i)
        labels << records->item(i)->text();
    EXPECT_EQ(records->count(), 8);
    // List entries put the category before the label, so an exact match on the label alone would
    // fail. The entries are joined and searched for the label as a part. The count of 8 above goes
    // with an edited record, not an added one.
    EXPECT_TRUE(labels.join(u'|').contains("Kilometerstand bei Übergabe"));
    EXPECT_TRUE(shown.errors.empty());
}

TEST_F(WorkflowDemoTest, OwnTextBlocksComeBackAfterASave) {
    // The hook runs while selectTextbaustein is showing the window and plays the user: it writes a
    // text into row 5 and clicks the button that keeps it.
    Textbausteine::setShowHook([](Textbausteine &w) {
        EXPECT_EQ(w.rowKind(0), "static");
        w.row(5)->setPlainText("Neuer eigener Baustein");
        w.findChild<QPushButton *>("Command2")->click();
    });
    Module4::selectTextbaustein(Variant("paymentCondition"));
    QString fifth;
    int rows = 0;
    // The second hook just reads. It copies the values out so that they are checked after the
    // call; had the window not been shown, rows would still be 0 and the check would fail.
    // Capturing by reference works because the hook runs inside the call.
    Textbausteine::setShowHook([&](Textbausteine &w) {
        rows = w.rowCount();
        fifth = w.rowText(5);
    });
    Module4::selectTextbaustein(Variant("paymentCondition"));
    EXPECT_EQ(rows, 18);
    EXPECT_EQ(fifth, "Neuer eigener Baustein");

    // The hook searches and then closes the window without taking an address, which lets
    // getAdresse return.
    Adressen::setShowHook([](Adressen &d) {
        d.findChild<QLineEdit *>("suche")->setText("Nord");
        d.adressenSuchen();
        EXPECT_GT(d.findChild<QTreeWidget *>("ListView1")->topLevelItemCount(), 0);
        d.close();
    });
    Adressen::getAdresse();
    Adressen::setShowHook({});
    EXPECT_TRUE(shown.errors.empty());
}

// --- round trips: what a user enters comes back after save, close and reopen ---

TEST_F(WorkflowDemoTest, TransferOrderKeepsEveryFieldThroughSaveAndReopen) {
    // No customers are given, so the sender and recipient boxes have to be filled by the typing
    // below.
    auto args = std::make_shared<UeberfuehrungArgs>();
    args->idFahrzeug = Variant("1");
    ASSERT_TRUE(windows::call("new:UeberfuehrungenDetail", "createUeberfuehrung", Variant(args)));
    // QPointer turns null when the window is deleted, which happens to this one inside
    // reopenThroughList.
    QPointer<UeberfuehrungenDetail> w = haupt->findChildren<UeberfuehrungenDetail *>().value(0);
    ASSERT_TRUE(w);

    // 28 February exists in every year, so adding a year cannot give an invalid date, and it lies
    // in the future whenever the test runs.
    const QDate date(QDate::currentDate().year() + 1, 2, 28);
    // Installed before the click on btnDatum, since that click opens the calendar. The hook picks
    // the day and confirms with Command1; run in 2026, the order's box must then read 2027-02-28.
    Kalender::setShowHook([date](Kalender &k) {
        k.findChild<QCalendarWidget *>()->setSelectedDate(date);
        QTest::mouseClick(k.findChild<QToolButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    QTest::mouseClick(w->findChild<QPushButton *>("btnDatum"), Qt::LeftButton);
    ASSERT_EQ(w->findChild<QLineEdit *>("transfer_date")->text(), date.toString(Qt::ISODate));

    // Umlauts, an ampersand, a comma and a semicolon are in here on purpose: they are the
    // characters that a wrong encoding or separator on the way to the server and back would
    // change.
    const std::pair<const char *, const char *> texts[] = {
        {"transfer_von_firma", "Nordbau Transporte GmbH"},
        {"transfer_von_strasse", "Am Kai 12"},
        {"transfer_von_plz", "20457"},
        {"transfer_von_ort", "Hamburg"},
        {"transfer_von_telefon", "040 3344550"},
        {"transfer_von_email", "info@nordbau.example"},
        {"transfer_von_kontakt", "Herr Jörgensen"},
        {"transfer_nach_firma", "Grün & Söhne Gartenbau"},
        {"transfer_nach_strasse", "Mühlenweg 3"},
        {"transfer_nach_plz", "28195"},
        {"transfer_nach_ort", "Bremen"},
        {"transfer_nach_telefon", "0421 556677"},
        {"transfer_nach_email", "info@gruen.example"},
        {"transfer_nach_kontakt", "Frau Weiß"},
        {"transfer_firma_fahrer", "Jürgen Groß"},
        {"transfer_firma_fahrer_kontakt", "0170 1234567, ab 7 Uhr"},
        {"kosten", "350"},
        {"betrag", "420"},
        {"transfer_notice", "Schlüssel beim Pförtner; Tank voll übergeben"},
    };
    for (const auto &[name, value] : texts)
        typeInto(w->findChild<QWidget *>(QString::fromLatin1(name)), QString::fromUtf8(value));
    // An outside transfer company from the supplier list.
    clickMark(w->findChild<QCheckBox *>("is_open"));
    clickMark(w->findChild<QRadioButton *>("is_intern(0)"));
    w->setLieferant(QStringLiteral("1"));
    // Without this check a supplier that failed to load would go unnoticed, because an empty box
    // before the save equals an empty box after it.
    ASSERT_FALSE(w->findChild<QLineEdit *>("firma")->text().isEmpty());
    clickMark(w->findChild<QRadioButton *>("abrechnung(2)"));

    // Number and counters are the server's; the hidden vehicle and supplier
    // boxes travel by their ids.
    const QStringList hidden = {"id_fahrzeug", "id_lieferant"};
    // These boxes keep the record's id in their tag. The tags are noted now, while the window
    // exists, and compared with those of the reopened one.
    std::vector<std::pair<QString, QString>> ids;
    for (const QString &name : hidden)
        ids.emplace_back(name, controlTag(w->findChild<QWidget *>(name)));
    // Taken before the save, when the order number is still empty, so comparing the boxes that the
    // save fills would fail on a correct round trip.
    const auto before = snapshot(
        w, QStringList{"id", "auftragsnummer", "num_notices", "num_documents", "datum"} + hidden);
    w->button("Speichern")->click();
    const QString number = w->findChild<QLineEdit *>("auftragsnummer")->text();
    ASSERT_FALSE(number.isEmpty());

    QPointer<UeberfuehrungenDetail> again = reopenThroughList(w, number);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->findChild<QLineEdit *>("auftragsnummer")->text(), number);
    expectSame(again, before);
    for (const auto &[name, tag] : ids)
        EXPECT_EQ(controlTag(again->findChild<QWidget *>(name)), tag) << qPrintable(name);
    EXPECT_TRUE(shown.errors.empty());
}

// Costs typed as a German user writes them come back with their value after
// save and reopen; "1.234" could be two amounts: named, nothing saved.
TEST_F(WorkflowDemoTest, TransferCostsFromAThousandUpKeepTheirValue) {
    // The first pair is what gets typed, the second what the reopened order must show. In
    // "1.234,50" the dot groups and the comma starts the decimals, giving "1234,50"; a blank may
    // group as well. Two dots, as in "1.234.567,89", can only be grouping. A single dot before
    // three digits with no comma stays ambiguous and is refused.
    struct Case {
        const char *kosten, *betrag;
        const char *kostenBack, *betragBack; // nullptr: refused
    };
    const Case cases[] = {
        {"1.234,50", "1 234,50", "1234,50", "1234,50"},
        {"1.234.567,89", "1234567,89", "1234567,89", "1234567,89"},
        {"1.234", "420", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kosten);
        // The refused case expects exactly one question, so those of the previous case have to go
        // first.
        answers.clear();
        auto args = std::make_shared<UeberfuehrungArgs>();
        args->idFahrzeug = Variant("1");
        ASSERT_TRUE(
            windows::call("new:UeberfuehrungenDetail", "createUeberfuehrung", Variant(args)));
        QPointer<UeberfuehrungenDetail> w = haupt->findChildren<UeberfuehrungenDetail *>().value(0);
        ASSERT_TRUE(w);
        w->findChild<QLineEdit *>("transfer_date")->setText("2027-02-26");
        // Fills company, street, postcode and town on both sides, eight boxes from
        // transfer_von_firma to transfer_nach_ort, so that the amount is what the refused order
        // stumbles over.
        for (const char *side : {"von", "nach"})
            for (const char *field : {"firma", "strasse", "plz", "ort"})
                typeInto(
                    w->findChild<QWidget *>(QStringLiteral("transfer_%1_%2")
                                                .arg(QLatin1String(side), QLatin1String(field))),
                    QStringLiteral("Hafen 1"));
        typeInto(w->findChild<QWidget *>("kosten"), QString::fromUtf8(c.kosten));
        typeInto(w->findChild<QWidget *>("betrag"), QString::fromUtf8(c.betrag));
        w->button("Speichern")->click();
        const QString number = w->findChild<QLineEdit *>("auftragsnummer")->text();
        // No order number means nothing was saved, and the one message must name both readings of
        // the amount.
        if (!c.kostenBack) {
            EXPECT_TRUE(number.isEmpty());
            ASSERT_EQ(answers.asked().size(), 1u);
            EXPECT_TRUE(answers.asked()[0].text.contains("„1.234“: 1.234,00 oder 1,234"))
                << answers.asked()[0].text.toStdString();
            // The window has to be gone before the next round, whose lookup takes the first order
            // window it finds.
            w->closeWindow();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            continue;
        }
        ASSERT_FALSE(number.isEmpty()) << answers.texts().size();
        QPointer<UeberfuehrungenDetail> again = reopenThroughList(w, number);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->findChild<QLineEdit *>("kosten")->text(), c.kostenBack);
        EXPECT_EQ(again->findChild<QLineEdit *>("betrag")->text(), c.betragBack);
        // Same reason as after a refusal: a leftover window would be mistaken for the next case's
        // new order.
        again->closeWindow();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WorkflowDemoTest, ChecklistRecordKeepsEveryFieldThroughSaveAndReopen) {
    ASSERT_TRUE(windows::open("Checklist"));
    auto *admin = ZTWindow::sharedIfOpen<Checklist>();
    ASSERT_NE(admin, nullptr);
    auto *tabs = admin->findChild<QTabBar *>("TabStrip1");
    // Tab 1 holds the records. It is clicked in the middle of its rectangle, as a user would do
    // it.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QTest::mouseClick(admin->findChild<QPushButton *>("Command6"), Qt::LeftButton);
    QPointer<CaptureDataAdmin> w = ZTWindow::sharedIfOpen<CaptureDataAdmin>();
    ASSERT_TRUE(w);

    // The popup lists answer with the entry of that caption.
    const auto choose = [](const QString &caption) {
        // The caption is captured by value because the hook runs after choose has returned. If no
        // entry has that caption it answers nullptr, nothing is picked, and the check following
        // the click fails.
        PopupMenus::setPopupHookForTests([caption](QMenu *menu) -> QAction * {
            for (QAction *a : menu->actions())
                if (a->text() == caption)
                    return a;
            return nullptr;
        });
    };
    choose(QStringLiteral("Fahrerhaus"));
    QTest::mouseClick(w->findChild<QPushButton *>("btnKategorie"), Qt::LeftButton);
    ASSERT_EQ(w->findChild<QLineEdit *>("id_capture_cat")->text(), "Fahrerhaus");
    choose(QStringLiteral("Außen:Außenspiegel"));
    QTest::mouseClick(w->findChild<QPushButton *>("btnAbhaengig"), Qt::LeftButton);
    const QString dependsOn = controlTag(w->findChild<QLineEdit *>("id_capture_data"));
    // An empty id here would let the comparison at the end succeed with no dependency stored at
    // all.
    ASSERT_FALSE(dependsOn.isEmpty());
    typeInto(w->findChild<QWidget *>("label"), QStringLiteral("Tachostand bei Übergabe"));
    // Both lists are moved off their first entry, so a record that reopened on the first one would
    // be noticed.
    w->findChild<QComboBox *>("typ")->setCurrentIndex(1);
    w->findChild<QComboBox *>("default_status")->setCurrentIndex(2);
    typeInto(w->findChild<QWidget *>("field_label"), QStringLiteral("Zählerstand"));
    typeInto(w->findChild<QWidget *>("measure"), QStringLiteral("km"));
    typeInto(w->findChild<QWidget *>("default_val"), QStringLiteral("0"));
    for (const char *name : {"validation_required", "validation_numeric", "alwaysUseDefault",
                             "print_disabled", "text_default_empty", "value_default_empty"})
        clickMark(w->findChild<QCheckBox *>(QString::fromLatin1(name)));

    // The record's id is the server's; the dependency's caption is the picker's
    // own ("category:label"), so it travels by its id.
    const auto before = snapshot(w, {"id", "id_capture_data"});
    // Saving also closes the editor. Once its deferred delete has been flushed no shared editor
    // may be left, which makes sure that the one compared below was opened afresh.
    w->findChild<QAction *>("save")->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(ZTWindow::sharedIfOpen<CaptureDataAdmin>(), nullptr) << "closed after the save";

    // Reopened as a user does: the records page, the new line, "Bearbeiten".
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    auto *records = admin->findChild<QListWidget *>("lst_checklist");
    // The list writes "category: label" with a blank after the colon, unlike the picker's
    // "category:label". Exactly one hit also shows that the save did not add the record twice.
    const QList<QListWidgetItem *> hits =
        records->findItems(QStringLiteral("Fahrerhaus: Tachostand bei Übergabe"), Qt::MatchExactly);
    ASSERT_EQ(hits.size(), 1);
    records->setCurrentItem(hits[0]);
    QTest::mouseClick(admin->findChild<QPushButton *>("Command8"), Qt::LeftButton);
    QPointer<CaptureDataAdmin> again = ZTWindow::sharedIfOpen<CaptureDataAdmin>();
    ASSERT_TRUE(again);
    expectSame(again, before);
    EXPECT_EQ(controlTag(again->findChild<QLineEdit *>("id_capture_data")), dependsOn);
    EXPECT_TRUE(shown.errors.empty());
}

} // namespace
