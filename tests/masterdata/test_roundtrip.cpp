// What a user enters in an editor comes back unchanged once the record has
// been saved against the demo server, the window closed and the record opened
// again.

#include "core/kalender.h"
#include "demo_fixture.h"
#include "masterdata/kundenauswahl.h"
#include "masterdata/kundenform.h"
#include "masterdata/mandant.h"
#include "masterdata/mitarbeiter.h"
#include "masterdata/roundtrip.h"
#include "masterdata/standortedit.h"
#include "masterdata/versicherungen.h"
#include "platform/widgets/formcontrols.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Fixture of the four round trips below. Each fills in a new record, saves it, closes the window,
// lets the queued deletions run, opens the window again and compares the fields. The helpers work
// on the widgets and not on the record, so the windows' own handlers carry the values.
class RoundTripTest : public DemoTest {
protected:
    // The hooks are set on the dialog classes, not on a window, so one left behind would act in
    // the next test that shows such a dialog. They go before the base fixture is taken down.
    void TearDown() override {
        Kalender::setShowHook({});
        Kundenauswahl::setShowHook({});
        DemoTest::TearDown();
    }

    static void type(QWidget *box, const QString &text) { typing::typeInto(box, text); }
    // Clicks the button the toolbar made for the action, not the action itself, so the way through
    // the toolbar is tested too. A failed assertion leaves only this helper: the test is marked as
    // failed but goes on with its next step.
    void clickKey(QWidget *window, const char *key) {
        auto *toolbar = child<QToolBar>(window, QStringLiteral("Toolbar1"));
        QAction *action = child<QAction>(window, QString::fromLatin1(key));
        ASSERT_TRUE(action->isEnabled()) << key;
        QTest::mouseClick(toolbar->widgetForAction(action), Qt::LeftButton);
    }
    // Picks the n-th entry of a list box as a user does, with the keyboard.
    static void pick(QComboBox *combo, int index) {
        // The focus comes first, so that the box edited before is left before this value changes.
        combo->setFocus();
        combo->setCurrentIndex(index);
    }
    // Only installs the hook; the date is chosen later, when a click shows the calendar. It has to
    // be called before that click. The date is captured by value because the hook runs after this
    // function has returned.
    static void pickCalendarDate(const QDate &date) {
        Kalender::setShowHook([date](Kalender &k) {
            k.findChild<QCalendarWidget *>()->setSelectedDate(date);
            QTest::mouseClick(k.findChild<QToolButton *>(QStringLiteral("Command1")),
                              Qt::LeftButton);
        });
    }
};

using typing::expectSame;
using typing::openRow;
using typing::snapshot;

// --- customer form ----------------------------------------------------------------

TEST_F(RoundTripTest, CustomerFormKeepsEveryFieldThroughSaveAndReopen) {
    // Set before the window opens, so that it holds whenever the form reads it.
    settingsStore().set(QStringLiteral("User:is_admin"), Variant("1"));
    ASSERT_TRUE(windows::open("kundenform"));
    // windows::open only tells whether it worked; the window itself is fetched here, by its class.
    kundenform *w = ZTWindow::sharedIfOpen<kundenform>();
    ASSERT_NE(w, nullptr);
    clickKey(w, "Neu");

    // Text boxes, typed as a user types them.
    const std::vector<std::pair<const char *, const char *>> texts = {
        {"freiekdnr", "MÜ-Straße 7"},
        {"firma", "Müller & Söhne Straßenbau GmbH"},
        {"strasse", "Große Allee"},
        {"hausnummer", "12a"},
        {"plz", "20457"},
        {"ort", "Hamburg-Mühlenkamp"},
        {"land", "Deutschland"},
        {"tel", "040 123456"},
        {"fax", "040 123457"},
        {"email", "büro@mueller.example"},
        {"www", "www.mueller.example"},
        {"anmerkungen", "Zahlt pünktlich, Grüße an Frau Weiß"},
        {"anname", "Weiß"},
        {"anvorname", "Jürgen"},
        {"antelefon", "040 99"},
        {"anhandy", "0170 55"},
        {"anemail", "j.weiss@mueller.example"},
        {"gruendungsdatum", "1998-04-01"},
        {"geschfuehrer", "Björn Müßig"},
        {"ustidnr", "DE123456789"},
        {"hrb", "HRB 4711"},
        {"hrbbei", "Amtsgericht Lübeck"},
        {"maut_betrag_1", "7"},
        {"maut_betrag_2", "12"},
        {"maut_betrag_3", "25"},
        {"min_maut_betrag", "50"},
        {"rechnung_firma", "Müller Holding AG"},
        {"rechnung_strasse", "Königstraße 3"},
        {"rechnung_plz", "23552"},
        {"rechnung_ort", "Lübeck"},
        {"rechnung_land", "Österreich"},
        {"zahlungsziel", "30"},
        {"invoice_mail_address", "rechnung@mueller.example"},
        {"invoice_mail_address_cc", "chef@mueller.example"},
        {"auskunft_index", "190"},
        {"auskunft_firma", "Auskunftei Süd"},
        {"kredit_limit", "25000"},
        {"kredit_status", "geprüft"},
        {"rechtsform", "Gesellschaft mit beschränkter Haftung"},
        {"bank", "Förde Sparkasse"},
        {"blz", "21050170"},
        {"ktnr", "1234567"},
        {"bank_bic", "NOLADE21KIE"},
        {"bank_iban", "DE02210501700001234567"},
        {"separeferenz", "MANDAT-Ä1"},
        {"cc_valid", "12/29"},
    };
    const auto tickBox = [&](const char *name) {
        clickMark(child<QAbstractButton>(w, QString::fromLatin1(name)));
    };
    // The deviating address first: its boxes take input once it is ticked.
    tickBox("rechnung_abweichend");
    // The boxes are filled in the order of the list. Their names are plain ASCII, so fromLatin1 is
    // enough for them. The values hold umlauts in UTF-8 and need fromUtf8: read as Latin-1,
    // "Müller" would be typed as "MÃ¼ller".
    for (const auto &[name, value] : texts) {
        auto *box = child<QWidget>(w, QString::fromLatin1(name));
        // Boxes of other tabs are reached through their tab, as the user does.
        type(box, QString::fromUtf8(value));
    }
    type(child<QWidget>(w, "cc_nummer"), "4111111111111111");
    clickMark(child<QRadioButton>(w, "is_private(1)"));
    // The numbers are positions in the list box counted from 0, not keys of the record: 7 for
    // id_rechtsform takes the eighth entry.
    const std::vector<std::pair<const char *, int>> choices = {
        {"id_rechtsform", 7},    {"id_steuertyp", 1}, {"rabattgruppe", 4},
        {"id_zahlungsweise", 6}, {"bonitaet", 2},     {"kredit_limit_intern", 5},
        {"cc_typ", 2},           {"fleet_size", 3},
    };
    for (const auto &[name, index] : choices)
        pick(child<QComboBox>(w, QString::fromLatin1(name)), index);
    for (const char *name : {"rechnung_nachlauf", "invoice_mail", "exclude_attachments"})
        tickBox(name);
    // There is one hook at a time, so each date is set right before its own click: Command9 gets 1
    // March 2025, then the hook is replaced and Command1 gets 28 February 2027.
    pickCalendarDate(QDate(2025, 3, 1));
    QTest::mouseClick(child<QToolButton>(w, "Command9"), Qt::LeftButton);
    pickCalendarDate(QDate(2027, 2, 28));
    QTest::mouseClick(child<QToolButton>(w, "Command1"), Qt::LeftButton);
    // The caring tenant from the tenant list, the second one.
    choose(1);
    QTest::mouseClick(child<QToolButton>(w, "btn_mandant"), Qt::LeftButton);
    // Kept for the comparison at the end. It must not be empty, or a choice that never happened
    // would pass later as an empty box equal to an empty box.
    const QString tenant = child<QLineEdit>(w, "id_mandant")->text();
    ASSERT_FALSE(tenant.isEmpty());
    // Another customer receives the invoices.
    Kundenauswahl::setShowHook([](Kundenauswahl &d) {
        // Runs inside the dialog once it is shown. The postcode has to lead to exactly one
        // customer, so that row 0 can only be the one expected below, 10002.
        type(d.findChild<QLineEdit *>("search_plz"), "20095");
        QTest::keyClick(d.findChild<QLineEdit *>("search_plz"), Qt::Key_Return);
        auto *list = d.findChild<QTreeWidget *>("ListView1");
        ASSERT_EQ(list->topLevelItemCount(), 1);
        // Mouse positions in a tree are those of its viewport. Ten pixels from the left and the
        // middle of the row's height hit the row whatever the font size.
        const QPoint at(10, list->visualItemRect(list->topLevelItem(0)).center().y());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    });
    // Ticking this box brings up the customer dialog, so the hook above has to be in place by now.
    // The number checked next was put there by the double click in the hook.
    tickBox("use_other_bill_account");
    ASSERT_EQ(child<QLineEdit>(w, "id_rechnungsempfaenger")->text(), "10002");
    // Two industries and a category, marked by clicks.
    const auto mark = [](QListWidget *list, int row) {
        // A plain click adds to the marked rows here: after clicks on rows 1 and 4 both count as
        // marked, which the size check further down confirms.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    };
    auto *branchen = child<QListWidget>(w, "branchen");
    auto *kategorien = child<QListWidget>(w, "kategorien");
    mark(branchen, 1);
    mark(branchen, 4);
    mark(kategorien, 2);

    // What the form shows now is what must come back.
    std::vector<std::pair<QString, QString>> entered;
    // Keeps names and shown values, not widget pointers, because these widgets die with the
    // window. Controls without a name could not be found again, the search box and the two show_
    // boxes are left out by name, and item views are compared through markedTexts instead.
    for (QWidget *c : formControls(w)) {
        const QString name = c->objectName();
        if (name.isEmpty() || name == u"suche" || name == u"show_deleted" ||
            name == u"show_crm_intern" || qobject_cast<QAbstractItemView *>(c))
            continue;
        entered.emplace_back(name, typing::shown(c));
    }
    // Gives the marked entries in the order of the list, not in the order of the clicks. The
    // results before and after can therefore be compared directly, as long as the list itself is
    // filled in the same order.
    const auto markedTexts = [](QListWidget *list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected())
                out << list->item(i)->text();
        return out;
    };
    const QStringList industries = markedTexts(branchen);
    const QStringList categories = markedTexts(kategorien);
    // Without this check, clicks that marked nothing would give empty lists before and after, and
    // the comparison would still hold.
    ASSERT_EQ(industries.size(), 2);

    clickKey(w, "Speichern");
    // The customer number is there only after the save. The test cannot go on without it, since
    // the record is found again by it; a missing debtor number is noted but does not stop the
    // test.
    const QString number = child<QLineEdit>(w, "kdnr")->text();
    ASSERT_FALSE(number.isEmpty());
    const QString debtor = child<QLineEdit>(w, "debitornr")->text();
    EXPECT_FALSE(debtor.isEmpty());
    w->closeWindow();
    // Carries out the deletions queued with deleteLater, for all objects. Otherwise the old window
    // could still exist at the next open, and its boxes would show what was typed instead of what
    // was saved.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_TRUE(windows::open("kundenform"));
    w = ZTWindow::sharedIfOpen<kundenform>();
    ASSERT_NE(w, nullptr);
    auto *search = child<QLineEdit>(w, "suche");
    type(search, QString::fromUtf8("Müller"));
    QTest::keyClick(search, Qt::Key_Return);
    auto *results = child<QTreeWidget>(w, "ListView1");
    // The name can bring up several customers, so the row is looked up by number. findItems
    // searches column 0 unless told otherwise, and the exact match keeps a number such as 1000
    // from finding 10002.
    const QList<QTreeWidgetItem *> hits = results->findItems(number, Qt::MatchExactly);
    ASSERT_EQ(hits.size(), 1);
    // A row outside the visible part has its rectangle outside the viewport too, and the clicks
    // below would miss it.
    results->scrollToItem(hits[0]);
    const QPoint at(10, results->visualItemRect(hits[0]).center().y());
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, at);
    // Stops here if another record was loaded; the field comparison would then only produce a long
    // list of misleading failures.
    ASSERT_EQ(child<QLineEdit>(w, "kdnr")->text(), number);

    // The two numbers are skipped because their values were noted before the save, when the server
    // had not yet given them. The row was found by the customer number, and the debtor number is
    // compared below with its value from after the save.
    for (const auto &[name, before] : entered) {
        if (name == u"kdnr" || name == u"debitornr")
            continue;
        // The strings are turned into std::string so that a failure prints readable text, and the
        // field's name is added to it.
        EXPECT_EQ(typing::shown(w->findChild<QWidget *>(name)).toStdString(), before.toStdString())
            << qPrintable(name);
    }
    EXPECT_EQ(child<QLineEdit>(w, "id_mandant")->text(), tenant);
    EXPECT_EQ(child<QLineEdit>(w, "debitornr")->text(), debtor);
    EXPECT_EQ(markedTexts(child<QListWidget>(w, "branchen")), industries);
    EXPECT_EQ(markedTexts(child<QListWidget>(w, "kategorien")), categories);
    // Each error message shown at any point of the test fails it, even if all fields came back.
    // ADD_FAILURE does not stop, so they are all printed.
    for (const auto &e : shown.errors)
        ADD_FAILURE() << e.caption.toStdString() << ": " << e.text.toStdString();
}

// --- employee form ---------------------------------------------------------------

TEST_F(RoundTripTest, EmployeeFormKeepsEveryFieldThroughSaveAndReopen) {
    // Here the right is set in the session, not in the settings store as for the customer form,
    // and again before the window opens.
    session().isAdmin = true;
    ASSERT_TRUE(windows::open("Mitarbeiter"));
    Mitarbeiter *w = ZTWindow::sharedIfOpen<Mitarbeiter>();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(child<QAbstractButton>(w, "btn_new"), Qt::LeftButton);
    // Login name and password each have a confirm_ box, which gets the same value, so that the
    // pairs agree when the record is saved.
    const std::pair<const char *, const char *> texts[] = {
        {"name", "Groß"},
        {"vorname", "Jürgen"},
        {"strasse", "Königsweg 4"},
        {"plz", "24103"},
        {"ort", "Kiel-Düsternbrook"},
        {"telefon", "0431 1234"},
        {"fax", "0431 1235"},
        {"email", "j.gross@demo.example"},
        {"position", "Verkaufsleiter Süd"},
        {"anmeldename", "jgross"},
        {"confirm_anmeldename", "jgross"},
        {"passwort", "Geheim-ß1"},
        {"confirm_passwort", "Geheim-ß1"},
    };
    for (const auto &[name, value] : texts)
        type(child<QWidget>(w, QString::fromLatin1(name)), QString::fromUtf8(value));
    // choose tells which entry the next selection list will take, counted from 0, so it has to
    // come before the click that opens the list. Command2 gets the second entry, Command1 the
    // first.
    choose(1);
    QTest::mouseClick(child<QAbstractButton>(w, "Command2"), Qt::LeftButton);
    choose(0);
    QTest::mouseClick(child<QAbstractButton>(w, "Command1"), Qt::LeftButton);
    ASSERT_FALSE(child<QLineEdit>(w, "mandandt")->text().isEmpty());
    ASSERT_FALSE(child<QLineEdit>(w, "standort")->text().isEmpty());
    clickMark(child<QCheckBox>(w, "is_admin"));
    pick(child<QComboBox>(w, "password_state"), 2);

    // The number and the last login are the server's; the search filter is none of the record.
    const auto before = snapshot(w, {"mitarbeiter_id", "last_login", "show_inactive"});
    // The snapshot was taken before this click, so it holds what was entered. A value that the
    // save itself altered would show up as a difference after reopening.
    QTest::mouseClick(child<QAbstractButton>(w, "btn_save"), Qt::LeftButton);
    const QString number = child<QLineEdit>(w, "mitarbeiter_id")->text();
    ASSERT_FALSE(number.isEmpty());
    w->closeWindow();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_TRUE(windows::open("Mitarbeiter"));
    w = ZTWindow::sharedIfOpen<Mitarbeiter>();
    QTest::mouseClick(child<QAbstractButton>(w, "btn_search"), Qt::LeftButton);
    openRow(child<QTreeWidget>(w, "ListView1"), number);
    // The snapshot leaves the number out, so this line alone proves that the row opened is the
    // record just saved.
    ASSERT_EQ(child<QLineEdit>(w, "mitarbeiter_id")->text(), number);
    expectSame(w, before);
    for (const auto &e : shown.errors)
        ADD_FAILURE() << e.caption.toStdString() << ": " << e.text.toStdString();
}

// --- tenant form -------------------------------------------------------------------

TEST_F(RoundTripTest, TenantFormKeepsEveryFieldThroughSaveAndReopen) {
    session().isAdmin = true;
    // Switched on before the window opens, so that whatever the form decides from these settings
    // while it is built already finds them on.
    for (const char *key : {"Ext:farvio:Neuwagen", "Extensions:dat:enabled",
                            "Extensions:qfleet:enabled", "Extensions:qdm:enabled"})
        settingsStore().set(QString::fromLatin1(key), Variant("1"));
    ASSERT_TRUE(windows::open("load:mandant"));
    mandant *w = ZTWindow::sharedIfOpen<mandant>();
    ASSERT_NE(w, nullptr);
    clickKey(w, "neu");
    const std::pair<const char *, const char *> texts[] = {
        {"mandant", "Nord-Süd"},
        {"mandant_firma", "Nord-Süd Nutzfahrzeuge GmbH & Co. KG"},
        {"strasse", "Große Straße 7"},
        {"plz", "24937"},
        {"ort", "Flensburg"},
        {"telefon", "0461 1234"},
        {"fax", "0461 1235"},
        {"email", "info@nord-sued.example"},
        {"land", "Deutschland"},
        {"www", "www.nord-sued.example"},
        {"ustidnr", "DE987654321"},
        {"bank", "Förde Sparkasse"},
        {"blz", "21750000"},
        {"ktnr", "7654321"},
        {"hrb", "HRB 1234"},
        {"hrbbei", "Amtsgericht Flensburg"},
        {"geschfuehrer", "Maren Weiß"},
        {"kundennr", "4711"},
        {"sepa_ident_nr", "DE98ZZZ09999999999"},
        {"verrechnungskonto", "1590"},
        {"verkaufkonto", "8400"},
        {"kontenlaenge", "4"},
        {"mautkonto", "4510"},
        {"konto_erloes", "8100"},
        {"konto_eigenfzg", "8110"},
        {"konto_fremdfzg", "8120"},
        {"mandantennr", "12345"},
        {"beraternr", "67890"},
        {"maut_ba_prozent", "5"},
        {"maut_ba_einheit", "2"},
        {"maut_ba_max", "50"},
        {"invoice_mail_address_out", "rechnung@nord-sued.example"},
        {"sb_haftpflicht", "500"},
        {"sb_kasko", "1000"},
        {"adac_kundennummer", "ADAC-77"},
        {"print_address_x", "20"},
        {"print_address_y", "45"},
        {"farvio_import_new_user", "suche-api"},
        {"farvio_import_new_password", "Pässwort-1"},
        {"farvio_customernumber", "F-100"},
        {"api_token", "abcdefghijklmnopqrstuvwxyz0123"},
        {"dat_customernumber", "DAT-5"},
        {"dat_username", "datnutzer"},
        {"dat_password", "dät-geheim"},
        {"dealer_number", "H-77"},
        {"dealer_wpb", "WPB-3"},
    };
    for (const auto &[name, value] : texts)
        type(child<QWidget>(w, QString::fromLatin1(name)), QString::fromUtf8(value));
    for (const char *name :
         {"maut_extra", "fzg_unterkonten", "use_kostenstellen", "maut_ba_prozentual",
          "invoice_mail", "invoice_mail_address_as_sender", "invoice_read_confirmation",
          "force_invoice_type_select", "get_externe_kaufanfrage", "get_externe_anfragen",
          "get_mietanfragen", "zulassung", "versicherung", "makes_no_faktura", "print_senderrow",
          "print_barcode", "print_postbox", "farvio_import_new_active", "dat_enabled"}) {
        auto *box = child<QCheckBox>(w, QString::fromLatin1(name));
        // click() toggles, so a box that is already ticked for a new tenant is left alone. Each
        // box ends up ticked, whatever its default.
        if (!box->isChecked())
            box->click(); // boxes on pages not shown are reached through their tab; a click stays a
                          // click
    }
    pick(child<QComboBox>(w, "id_buchungsmodell"), 2);
    pick(child<QComboBox>(w, "id_datev_format"), 3);
    // Internal cancellation terms from their list; the external ones stay unset.
    choose(0);
    QTest::mouseClick(child<QToolButton>(w, "btn_stornobedingungen_intern"), Qt::LeftButton);
    ASSERT_FALSE(child<QLineEdit>(w, "id_stornobedingungen_intern")->text().isEmpty());

    // The number is the server's; the hierarchy panel is saved by its own request.
    const QString terms = controlTag(child<QLineEdit>(w, "id_stornobedingungen_intern"));
    const auto before = snapshot(w, {"mandantid", "id_type", "is_node"});
    clickKey(w, "Speichern");
    const QString number = child<QLineEdit>(w, "mandantid")->text();
    ASSERT_FALSE(number.isEmpty());
    w->closeWindow();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_TRUE(windows::open("load:mandant"));
    w = ZTWindow::sharedIfOpen<mandant>();
    // The reopened window has to bring up its list first, because openRow looks there for the row
    // with the new number.
    clickKey(w, "Liste");
    openRow(child<QTreeWidget>(w, "ListView1"), number);
    ASSERT_EQ(child<QLineEdit>(w, "mandantid")->text(), number);
    expectSame(w, before);
    // The box shows a text and keeps the key of the chosen terms in its tag. The same text could
    // stand over another key, so the tag is compared as well.
    EXPECT_EQ(controlTag(child<QLineEdit>(w, "id_stornobedingungen_intern")), terms);
    for (const auto &e : shown.errors)
        ADD_FAILURE() << e.caption.toStdString() << ": " << e.text.toStdString();
}

// --- insurers and locations -------------------------------------------------------

TEST_F(RoundTripTest, InsurerAndLocationKeepEveryFieldThroughSaveAndReopen) {
    // Both windows are MasterTableWindows with the same names for their keys, their list and the
    // id box, so one loop serves both. Only the texts and the tenant step differ.
    struct Editor {
        const char *window;
        std::vector<std::pair<const char *, const char *>> texts;
        bool tenant; // a location belongs to a tenant chosen from the list
    } const editors[] = {
        {"Versicherungen",
         {{"label", "WÜB"},
          {"firma", "Württembergische Versicherung AG"},
          {"strasse", "Gutenbergstraße 30"},
          {"plz", "70176"},
          {"ort", "Stuttgart"},
          {"telefon", "0711 6620"},
          {"fax", "0711 6621"},
          {"email", "schaden@wuerttembergische.example"},
          {"ansprechpartner", "Frau Schäfer"}},
         false},
        {"StandortEdit",
         {{"standorte", "Lübeck"},
          {"standort_firma", "Demo Nutzfahrzeuge GmbH, Niederlassung Lübeck"},
          {"standort_strasse", "Große Burgstraße 2"},
          {"standort_plz", "23552"},
          {"standort_ort", "Lübeck"},
          {"standort_land", "Deutschland"},
          {"standort_ansprechpartner", "Herr Groß"},
          {"standort_email", "luebeck@demo.example"}},
         true},
    };
    for (const Editor &e : editors) {
        // Adds the window's name to each failure of this round. A failed ASSERT ends the whole
        // test, so the second editor is then not tried.
        SCOPED_TRACE(e.window);
        ASSERT_TRUE(windows::open(QString::fromLatin1(e.window)));
        // The window is found by its object name. Both a missing window and one of another class
        // give null, so the one check below covers both.
        auto *w = qobject_cast<MasterTableWindow *>(
            haupt->findChild<QWidget *>(QString::fromLatin1(e.window)));
        ASSERT_NE(w, nullptr);
        clickKey(w, "Neu");
        for (const auto &[name, value] : e.texts)
            type(child<QWidget>(w, QString::fromLatin1(name)), QString::fromUtf8(value));
        if (e.tenant) {
            choose(1);
            QTest::mouseClick(child<QToolButton>(w, "btnVermieterSelect"), Qt::LeftButton);
            ASSERT_FALSE(child<QLineEdit>(w, "id_mandant")->text().isEmpty());
        }
        const auto before = snapshot(w, {"id"});
        // The key is written in lower case here, unlike "Speichern" in the customer and tenant
        // forms; object names are matched with their case.
        clickKey(w, "speichern");
        const QString id = child<QLineEdit>(w, "id")->text();
        ASSERT_FALSE(id.isEmpty());
        w->closeWindow();
        // Needed before the next open: the search by name under the main window could otherwise
        // find the old window again.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        ASSERT_TRUE(windows::open(QString::fromLatin1(e.window)));
        w = qobject_cast<MasterTableWindow *>(
            haupt->findChild<QWidget *>(QString::fromLatin1(e.window)));
        ASSERT_NE(w, nullptr);
        openRow(child<QTreeWidget>(w, "ListView2"), id);
        ASSERT_EQ(child<QLineEdit>(w, "id")->text(), id);
        expectSame(w, before);
    }
    for (const auto &e : shown.errors)
        ADD_FAILURE() << e.caption.toStdString() << ": " << e.text.toStdString();
}

} // namespace
