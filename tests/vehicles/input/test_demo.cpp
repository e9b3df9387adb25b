// The vehicle form's pickers against zantor-testserver's fixtures, as
// "./dev run" serves them.

#include "inputfixture.h"

#include "core/kalender.h"
#include "demoserver.h"
#include "shell/popupmenus.h"
#include "support/dialogdriver.h"
#include "vehicles/kategorieauswahl.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <thread>

namespace {

// Lets the vehicle form talk over HTTP to a demo server that runs in a thread of the test itself.
// SetUp binds a free port, starts the thread and points the session at it; the pickers then fetch
// their lists as they would from a real server. Dialogs are answered by hooks that have to be set
// before the button is pressed. The round trip class further down builds on this one and adds
// filling in and reading back every field of a table.
class VehicleDemo : public VehicleInputTest {
protected:
    // The routes are installed before the server listens. The port is bound here and not in the
    // thread, so that its number is known when serverHost is set.
    void SetUp() override {
        VehicleInputTest::SetUp();
        demo = std::make_unique<DemoServer>(QStringLiteral(ZANTOR_FIXTURES "/demo"));
        demo->install(http);
        const int port = http.bind_to_any_port("127.0.0.1");
        // The thread works on a member of the fixture, so it has to end before the fixture is
        // destroyed.
        thread = std::thread([this] { http.listen_after_bind(); });
        session().serverHost = QStringLiteral("127.0.0.1:%1").arg(port);
        // No vehicle is loaded, so the fields are unlocked by hand for the pickers to be usable.
        w->unlockVehicleFields();
    }
    // The base fixture is torn down while the server still answers. stop() then ends the listen
    // loop and join() waits for it. Joining first would wait for ever, and destroying a thread
    // that was not joined ends the program.
    void TearDown() override {
        Dialog::setShowHook({});
        Kalender::setShowHook({});
        KategorieAuswahl::setShowHook({});
        VehicleInputTest::TearDown();
        http.stop();
        thread.join();
    }
    // Picks the row with that label in the next selection dialog.
    static void pickLabel(const QString &label) {
        // The label is captured by value because the dialog opens after this function has
        // returned. The hook stays set until the next pick replaces it or TearDown removes it.
        Dialog::setShowHook([label](Dialog &d) {
            auto *list = d.findChild<QListWidget *>(QStringLiteral("List1"));
            const QList<QListWidgetItem *> hits = list->findItems(label, Qt::MatchExactly);
            // A label that is absent or occurs twice fails here. The assertion leaves the hook and
            // not the test, so the test goes on to its own checks.
            ASSERT_EQ(hits.size(), 1) << label.toStdString();
            // The item's rectangle is in viewport coordinates, which is why the clicks go to the
            // viewport and not to the list.
            const QPoint at = list->visualItemRect(hits.front()).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            // The single click selects the row, and the double click takes it and closes the
            // dialog.
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        });
    }
    void press(const char *button) {
        QTest::mouseClick(control<QPushButton>(w, QLatin1String(button)), Qt::LeftButton);
    }

    // Declared before demo and thread and therefore destroyed after them, since both make use of
    // it.
    httplib::Server http;
    std::unique_ptr<DemoServer> demo;
    std::thread thread;
};

// The order is fixed: the models offered depend on the make, and the type is picked last. Each
// pick is prepared before the press, because the dialog is answered during the click.
TEST_F(VehicleDemo, MakeModelAndTypeComeFromTheDemoLists) {
    pickLabel(QStringLiteral("MAN"));
    press("Command2");
    // Only the make's own models are offered.
    pickLabel(QStringLiteral("TGS"));
    press("Command3");
    pickLabel(QStringLiteral("26.440 6x4"));
    press("Command4");
    EXPECT_EQ(text("hersteller"), "MAN");
    EXPECT_EQ(text("modell"), "TGS");
    EXPECT_EQ(text("typ"), "26.440 6x4");
    // No message box appeared, so no step ended in a message to the user.
    EXPECT_TRUE(answers.asked().empty());
}

// Each row names the button, the label to pick and the box that has to show exactly this label
// afterwards.
TEST_F(VehicleDemo, TheOtherListsAreFilled) {
    const struct {
        const char *button, *label, *box;
    } cases[] = {
        {"Command1", "Hansa Leasing GmbH", "leasing_bank"},
        {"Command11", "Fernverkehr (L)", "id_cab"},
        {"btnAufbauHersteller", "Werksaufbau ab Hersteller", "id_bodymanufacturer"},
        {"Command12", "HDI", "id_versicherung"},
        {"btn_mietkategorie_select", "Klasse B (Kühlkoffer)", "id_mietkategorie"},
        {"btnSklSelect", "Euro 6", "skl"},
        {"Command5", "Kipper", "id_kategorie"},
        {"Command6", "Bremen", "standort"},
    };
    for (const auto &c : cases) {
        pickLabel(QString::fromUtf8(c.label));
        // The buttons lie on several tabs and none is brought up here. click() needs the button to
        // be enabled but not visible, unlike a mouse click at a position.
        control<QPushButton>(w, QLatin1String(c.button))->click();
        EXPECT_EQ(text(c.box), QString::fromUtf8(c.label)) << c.button;
    }
    EXPECT_TRUE(answers.asked().empty());
}

} // namespace

namespace {

// One field of the round trip: how the user fills it and what reopening
// shows (the input itself unless said otherwise).
struct Filled {
    // The kind decides how input is read: as text to type, label to pick, ISO date, wanted tick
    // state or list index. Choose has no input, since clicking the option says it all.
    enum How { Type, Pick, Date, Tick, Choose, Select };
    const char *name;
    How how;
    const char *input = "";       // text typed, label picked, date, "1"/"0", list index
    const char *button = nullptr; // the picker or date button
    // Set where the form rewrites an entry: battery_capacity is typed as 282,5 and comes back as
    // 282,50. A null pointer means that the input itself is expected.
    const char *shown = nullptr;
};

// Every field a user fills on a new vehicle, page by page.
const Filled kVehicleFields[] = {
    {"fznr2", Filled::Type, "Zweit-Nr. Ä1"},
    {"id_kategorie", Filled::Pick, "Kipper", "Command5"},
    {"fzaufbau", Filled::Type, "Kühlkoffer groß"},
    {"hersteller", Filled::Pick, "MAN", "Command2"},
    {"modell", Filled::Pick, "TGS", "Command3"},
    {"typ", Filled::Pick, "26.440 6x4", "Command4"},
    {"idnr", Filled::Type, "WMA06XZZ0PM012345"},
    {"fahrgestellnr_kurz", Filled::Type, "PM012345"},
    {"kennzeichen", Filled::Type, "HB-ÄÖ 12"},
    {"ez", Filled::Date, "2022-03-15", "Command9"},
    {"bj", Filled::Type, "2022"},
    {"km", Filled::Type, "184200"},
    {"km_datum", Filled::Date, "2026-11-30", "Command19(0)"},
    // Leaving kW sets PS; PS typed afterwards sets kW back to the same.
    {"kw", Filled::Type, "346"},
    {"ps", Filled::Type, "470"},
    {"farbe", Filled::Type, "weiß"},
    {"skl", Filled::Type, "6d"},
    {"gkl", Filled::Type, "G2"},
    {"eingang", Filled::Date, "2026-01-10", "Command14"},
    {"stillegung", Filled::Date, "2031-12-31", "Command15"},
    {"netto", Filled::Type, "1234,50"},
    {"waehrung", Filled::Select, "1"},
    {"preis_vom", Filled::Date, "2026-10-01", "Command10"},
    {"mwst", Filled::Tick, "0"},
    {"sonstiges", Filled::Type, "Zweitschlüssel im Tresor, Hafenstraße 5"},
    // Verwaltung
    {"mandant", Filled::Pick, "Demo Nutzfahrzeuge GmbH", "Command7"},
    {"standort", Filled::Pick, "Bremen", "Command6"},
    {"wkz_promotion", Filled::Type, "WKZ Frühjahr"},
    {"is_kommission", Filled::Tick, "1"},
    {"kommission_von", Filled::Type, "Händler Süd"},
    {"receiving_inspection", Filled::Tick, "1"},
    {"zulassung_steuerfrei", Filled::Tick, "1"},
    {"anhaengerzuschlag", Filled::Tick, "1"},
    {"herkunft", Filled::Type, "Spedition Nord KG"},
    {"anzahlvb", Filled::Type, "2"},
    {"has_telematik", Filled::Tick, "1"},
    {"id_versicherung", Filled::Pick, "HDI", "Command12"},
    {"versicherungsnr", Filled::Type, "HA-55102"},
    {"vorgangsnr", Filled::Type, "V-2026-118"},
    {"deliverydate", Filled::Date, "2026-12-20", "Command13"},
    {"fzstatus(0)", Filled::Tick, "1"},
    {"fzstatus(1)", Filled::Tick, "1"},
    {"firmenfahrzeug", Filled::Tick, "1"},
    // The bank ticks "Leasingfahrzeug".
    {"leasing_bank", Filled::Pick, "Hansa Leasing GmbH", "Command1"},
    {"leasing_ja_nein", Filled::Tick, "1"},
    {"leasing_vorlauf", Filled::Type, "LV-77/ß"},
    {"leasing_end_date", Filled::Date, "2029-06-30", "Command8"},
    {"briefnr", Filled::Type, "ZB2-778812"},
    {"briefbei", Filled::Type, "Zentrale Düsseldorf"},
    // Details
    {"reifenformel", Filled::Select, "1"},
    {"reifen_va1_l1", Filled::Type, "80"},
    {"reifen_va1_l2", Filled::Type, "-"},
    {"reifen_va1_r1", Filled::Type, "80"},
    {"reifen_va1_r2", Filled::Type, "-"},
    {"reifen_va2_l1", Filled::Type, "-"},
    {"reifen_va2_l2", Filled::Type, "-"},
    {"reifen_va2_r1", Filled::Type, "-"},
    {"reifen_va2_r2", Filled::Type, "-"},
    {"reifen_ha1_l1", Filled::Type, "65"},
    {"reifen_ha1_l2", Filled::Type, "60"},
    {"reifen_ha1_r1", Filled::Type, "x"},
    {"reifen_ha1_r2", Filled::Type, "60"},
    {"reifen_ha2_l1", Filled::Type, "55"},
    {"reifen_ha2_l2", Filled::Type, "55"},
    {"reifen_ha2_r1", Filled::Type, "55"},
    {"reifen_ha2_r2", Filled::Type, "55"},
    {"reifen_ha3_l1", Filled::Type, "-"},
    {"reifen_ha3_l2", Filled::Type, "-"},
    {"reifen_ha3_r1", Filled::Type, "-"},
    {"reifen_ha3_r2", Filled::Type, "-"},
    {"reifen_reserve1", Filled::Type, "70"},
    {"reifengr_a1", Filled::Type, "385/65 R22.5"},
    {"reifengr_a2", Filled::Type, "—"},
    {"reifengr_a3", Filled::Type, "315/70 R22.5"},
    {"reifengr_a4", Filled::Type, "315/70 R22.5 Ü"},
    {"reifen_ha3_groesse", Filled::Type, "keine"},
    {"rfg_reserve1", Filled::Type, "385/65 R22.5"},
    {"reserverad", Filled::Tick, "1"},
    {"kraftstoff(4)", Filled::Choose},
    {"battery_capacity", Filled::Type, "282,5", nullptr, "282,50"},
    {"tankvolumen", Filled::Type, "900"},
    {"tankvolumen_adblue", Filled::Type, "75"},
    {"hubraum", Filled::Type, "12419"},
    {"gesgew", Filled::Type, "18000"},
    {"leergew", Filled::Type, "7850"},
    {"nutzlast", Filled::Type, "10150"},
    {"lang", Filled::Type, "5950"},
    {"breit", Filled::Type, "2550"},
    {"hoch", Filled::Type, "3850"},
    {"radstand", Filled::Type, "3700"},
    {"achslastvo", Filled::Type, "7100"},
    {"achslasthin", Filled::Type, "11500"},
    {"ahgebr", Filled::Type, "3500"},
    {"ahungebr", Filled::Type, "750"},
    {"anzahltueren", Filled::Type, "2"},
    {"motornr", Filled::Type, "D2676LF"},
    {"tauschaggr", Filled::Type, "Überholt 2024"},
    {"getriebeart", Filled::Type, "TipMatic"},
    {"gangzahl", Filled::Type, "12"},
    {"federung", Filled::Type, "Luft/Luft"},
    {"fahrerhaus", Filled::Type, "GX"},
    {"id_cab", Filled::Pick, "Fernverkehr (L)", "Command11"},
    // Aufbau
    {"id_bodymanufacturer", Filled::Pick, "Werksaufbau ab Hersteller", "btnAufbauHersteller"},
    {"assembly_label", Filled::Type, "Kühlkoffer"},
    {"aufbau_idnr", Filled::Type, "SKO-4711"},
    {"aufbaulang", Filled::Type, "13600"},
    {"aufbaubreit", Filled::Type, "2480"},
    {"aufbauhoch", Filled::Type, "2700"},
    {"aufbau_baujahr", Filled::Type, "2022"},
    {"aufbaubeschreibung", Filled::Type, "Trennwand, Fußboden verstärkt"},
    {"plane", Filled::Tick, "1"},
    {"assembly_ex_works(0)", Filled::Choose},
    {"kuehlmaschine_typ", Filled::Type, "Thermo King"},
    {"kuehlmaschine_seriennummer", Filled::Type, "TK-1"},
    {"aggregat_datenschreiber", Filled::Type, "Euroscan"},
    {"aggregat_datenschreiber_sn", Filled::Type, "ES-9"},
    {"aggregat_betriebsstunden", Filled::Type, "1200"},
    {"betrieb_gesamt_datum", Filled::Date, "2026-11-01", "Command19(3)"},
    {"aggregat_betrieb_diesel", Filled::Type, "800"},
    {"betrieb_diesel_datum", Filled::Date, "2026-11-02", "Command19(2)"},
    {"aggregat_betrieb_elektro", Filled::Type, "400"},
    {"betrieb_elektro_datum", Filled::Date, "2026-11-03", "Command19(1)"},
    // Ausstattung und Zubehör
    {"Check8(0)", Filled::Tick, "1"},
    {"Check8(4)", Filled::Tick, "1"},
    {"Check8(7)", Filled::Tick, "1"},
    {"Check8(15)", Filled::Tick, "1"},
    {"klima(2)", Filled::Choose},
    {"ahk(3)", Filled::Choose},
    {"Schaltung(1)", Filled::Choose},
    {"druckluftanschluss_rotgelb", Filled::Tick, "1"},
    {"druckluftanschluss_duomatic", Filled::Tick, "1"},
    {"steckdose_abs", Filled::Tick, "1"},
    {"steckdose_15pol", Filled::Tick, "1"},
    {"steckdose_7u4pol", Filled::Tick, "1"},
    {"steckdose_2x7", Filled::Tick, "1"},
    {"ausstattung", Filled::Type, "Standklimaanlage, Kühlschrank"},
    {"zubehoer", Filled::Type, "Warnweste, Unterlegkeile, Feuerlöscher"},
    // Verkauf
    {"neufahrzeug", Filled::Select, "1"},
    {"ek", Filled::Type, "1234567,89"},
    {"vkhandel", Filled::Type, "69500,00"},
    {"vk_partner_datum", Filled::Date, "2026-09-15", "Command21"},
    {"intern", Filled::Type, "nur für Händler – vertraulich"},
    {"unfallschaden", Filled::Tick, "1"},
    {"unfall", Filled::Type, "Heckschaden behoben"},
    {"web_ja_nein", Filled::Tick, "1"},
    {"chkfarvio", Filled::Tick, "1"},
    // Vermietung
    {"id_mietkategorie", Filled::Pick, "Klasse B (Kühlkoffer)", "btn_mietkategorie_select"},
    {"dispoberechtigung", Filled::Tick, "1"},
    // Buchhaltung: the period first, so no amount is converted afterwards.
    {"kalk_lfd_zeitraum", Filled::Select, "1"},
    {"kalk_ek_fzg", Filled::Type, "80000,00"},
    {"kalk_ek_aufbau", Filled::Type, "15000,50"},
    {"kalk_ek_montage", Filled::Type, "1200"},
    {"ueberfuehrung", Filled::Type, "450"},
    {"sonstkosten", Filled::Type, "99,90"},
    {"gesamtek", Filled::Type, "96750,40"},
    {"kalk_restwert", Filled::Type, "40000"},
    {"kalk_restwert_datum", Filled::Date, "2026-12-31", "Command16"},
    {"versicherungswert", Filled::Type, "95000"},
    {"kalk_lfd_fzg", Filled::Type, "1450,00"},
    {"kalk_lfd_aufbau", Filled::Type, "120"},
    {"kalk_lfd_steuer", Filled::Type, "55,00"},
    {"kalk_lfd_versicherung", Filled::Type, "310,00"},
    {"kalk_lfd_wartung", Filled::Type, "180"},
    {"kalk_lfd_wartungkalk", Filled::Type, "90,5"},
    {"kalk_lfd_reifen", Filled::Type, "60"},
    {"kalk_lfd_fix", Filled::Type, "25"},
    {"sollkonto", Filled::Type, "0840"},
    {"habenkonto", Filled::Type, "1600"},
    {"kostenstelle", Filled::Type, "110"},
    {"anlagevermoegen", Filled::Type, "AV-2022-7"},
    {"anmerkung_buchhaltung", Filled::Type, "Abschreibung über 5 Jahre"},
};

// fill() and shown() are counterparts that work on the same table row: one enters the value as a
// user would, the other returns what the control shows in the table's notation, so the two can be
// compared as text.
class VehicleRoundTrip : public VehicleDemo {
protected:
    // The tab whose page holds the control, as the user brings it up.
    void showPageOf(Fahrzeugverwaltung *form, QWidget *field) {
        // Pages count from 0 and tabs from 1, so a field inside Frame2(8) brings up tab 9. A field
        // outside these frames leaves the tab as it is.
        for (int i = 0; i < 11; ++i)
            if (auto *page = form->findChild<QWidget *>(QStringLiteral("Frame2(%1)").arg(i));
                page && page->isAncestorOf(field) && form->selectedTab() != i + 1)
                form->selectTab(i + 1);
    }
    void fill(Fahrzeugverwaltung *form, const Filled &f) {
        SCOPED_TRACE(f.name);
        auto *field = form->findChild<QWidget *>(QLatin1String(f.name));
        // An unknown name ends this call alone. The test goes on with the next field, and the
        // trace above names the one that failed.
        ASSERT_NE(field, nullptr);
        // The page has to be up first, because a control on a hidden page takes neither focus nor
        // mouse clicks as it would from a user.
        showPageOf(form, field);
        const QString input = QString::fromUtf8(f.input);
        switch (f.how) {
        case Filled::Type:
            field->setFocus();
            // Selects the present text so that the first key replaces it. Without this the digits
            // for PS would be added to the value that leaving kW has already put there.
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            // QTest types ASCII only: other letters go in as the keyboard sends them.
            for (const QChar c : input)
                if (c.unicode() < 128)
                    QTest::keyClick(field, char(c.unicode()));
                else
                    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c),
                                        Qt::NoModifier);
            break;
        case Filled::Pick:
            pickLabel(input);
            QTest::mouseClick(form->findChild<QPushButton *>(QLatin1String(f.button)),
                              Qt::LeftButton);
            break;
        case Filled::Date:
            // The date is set on the calendar directly and then confirmed with the dialog's
            // button. The hook is removed after the click, so that no later calendar gets this
            // date.
            Kalender::setShowHook([input](Kalender &k) {
                k.findChild<QCalendarWidget *>()->setSelectedDate(
                    QDate::fromString(input, Qt::ISODate));
                QTest::mouseClick(k.findChild<QToolButton *>("Command1"), Qt::LeftButton);
            });
            QTest::mouseClick(form->findChild<QPushButton *>(QLatin1String(f.button)),
                              Qt::LeftButton);
            Kalender::setShowHook({});
            break;
        case Filled::Tick:
            // A click toggles, so it is sent only when the state differs: leasing_ja_nein is
            // already ticked by the bank and gets none. The point near the left edge hits the tick
            // box even where the control is wider than its label.
            if (static_cast<QCheckBox *>(field)->isChecked() != (input == u"1"))
                QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
            break;
        case Filled::Choose:
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
            break;
        case Filled::Select: {
            auto *list = static_cast<QComboBox *>(field);
            field->setFocus();
            // Each key press moves down one entry, so index 1 takes one press from the top. The
            // index must exist and not lie above the current entry, because the loop ends only
            // when it is reached.
            while (list->currentIndex() < input.toInt())
                QTest::keyClick(field, Qt::Key_Down);
            break;
        }
        }
        // Leaving the box runs its focus rules (kW/PS, the net price).
        form->findChild<QLineEdit *>("fznr2")->setFocus();
        // Lets the focus change and what it triggers finish before the next field is filled.
        QCoreApplication::processEvents();
    }
    // What the field shows, as the table writes it.
    static QString shown(Fahrzeugverwaltung *form, const Filled &f) {
        QWidget *field = form->findChild<QWidget *>(QLatin1String(f.name));
        if (auto *line = qobject_cast<QLineEdit *>(field))
            return line->text();
        if (auto *area = qobject_cast<QPlainTextEdit *>(field))
            return area->toPlainText();
        // The same "1" and "0" as in the table's Tick rows.
        if (auto *box = qobject_cast<QCheckBox *>(field))
            return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        // A chosen option gives an empty text, which is also what the test expects for Choose
        // rows. Any other state gives words that match no row.
        if (auto *option = qobject_cast<QRadioButton *>(field))
            return option->isChecked() ? QString() : QStringLiteral("not chosen");
        if (auto *list = qobject_cast<QComboBox *>(field))
            return QString::number(list->currentIndex());
        // Reached for an unknown name as well, since each cast of a null pointer gives null. The
        // sign matches no expected value, so the comparison fails and names the field.
        return QStringLiteral("?");
    }
};

// Fills the form by keyboard and mouse, saves, closes the window and loads the vehicle into a
// second one. What that window shows has passed through the save and the server.
TEST_F(VehicleRoundTrip, EveryFieldOfANewVehicleComesBackAfterSaveAndReopen) {
    w->toolbarClick("Neu");
    // The table's order matters: make before model, kW before PS, and the cost period before the
    // amounts.
    for (const Filled &f : kVehicleFields)
        fill(w, f);
    // Availability "im Zulauf" with its expected date; two extra categories.
    PopupMenus::setPopupHookForTests(
        [this](QMenu *) -> QAction * { return haupt->menuItem(QStringLiteral("iZ")); });
    // The hook above returns the menu entry "iZ" in place of letting the popup wait for a user. It
    // is removed right after the press.
    press("Command18");
    PopupMenus::setPopupHookForTests({});
    fill(w, {"verfuegbar_ab", Filled::Date, "2027-02-01", "calendar_verfuegbar_ab"});
    KategorieAuswahl::setShowHook([](KategorieAuswahl &d) {
        auto *list = d.findChild<QTreeWidget *>("ListView1");
        // A label without a row in the list ticks nothing, which the check for two chosen
        // categories below would catch.
        for (const char *label : {"Kipper", "Kühlkoffer"})
            for (QTreeWidgetItem *row : list->findItems(QString::fromUtf8(label), Qt::MatchExactly))
                row->setCheckState(0, Qt::Checked);
        QTest::mouseClick(d.findChild<QToolButton *>("btn_save"), Qt::LeftButton);
    });
    // press() does not bring up the page of its button as fill() does, so the tab is selected by
    // hand.
    w->selectTab(9);
    press("btn_KategorienSelect");
    KategorieAuswahl::setShowHook({});
    const auto categories = [](Fahrzeugverwaltung *form) {
        QStringList rows;
        auto *list = form->findChild<QTreeWidget *>("lstKategorien");
        // Each row is written as its id, a blank and its label, so the later comparison covers
        // ids, labels and order.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << itemTag(list->topLevelItem(i)) + u' ' + list->topLevelItem(i)->text(0);
        return rows;
    };
    const QStringList chosenCategories = categories(w);
    ASSERT_EQ(chosenCategories.size(), 2);

    answers.clear();
    answers.push(ZTBox::vbOK); // the demo server's question
    w->toolbarClick("Speichern");
    // One box is the server's question. A failed check or an error from the save would add
    // another.
    ASSERT_EQ(answers.asked().size(), 1u) << answers.texts().size() << " boxes";
    EXPECT_EQ(answers.asked()[0].title, "Bitte bestätigen");
    const QString id = box("id")->text();
    ASSERT_FALSE(id.isEmpty());
    const QString number = box("fznr")->text();
    // The demo server forms the number from the id with a 5 in front, so id 13 would give 513.
    EXPECT_EQ(number, "5" + id);
    ASSERT_TRUE(w->closeWindow());
    // Carries out pending deferred deletions now, so the old window is gone before the second
    // opens. From here on w must not be used, and with it box() and text(), which is why the
    // checks below search in the new window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    Fahrzeugverwaltung *again = openWindow();
    again->showFz(id.toLongLong());
    // An assertion, because without the loaded vehicle each field comparison below would fail as
    // well.
    ASSERT_EQ(again->findChild<QLineEdit *>("id")->text(), id);
    EXPECT_EQ(again->findChild<QLineEdit *>("fznr")->text(), number);
    // The expected text is shown if it is set, otherwise empty for Choose, otherwise the input.
    // That gives "282,50" for battery_capacity, an empty text for kraftstoff(4) and "2022" for bj.
    for (const Filled &f : kVehicleFields)
        EXPECT_EQ(shown(again, f), QString::fromUtf8(f.shown                   ? f.shown
                                                     : f.how == Filled::Choose ? ""
                                                                               : f.input))
            << f.name;
    auto *availability = again->findChild<QLineEdit *>("verfuegbarkeit");
    EXPECT_EQ(controlTag(availability), "2");
    EXPECT_EQ(availability->text(), "im Zulauf");
    EXPECT_EQ(again->findChild<QLineEdit *>("verfuegbar_ab")->text(), "2027-02-01");
    EXPECT_EQ(categories(again), chosenCategories);
    // A label could come back without its id. "0" is the tag of a lookup with nothing chosen, so
    // the tag is checked in addition to the text.
    for (const char *lookup :
         {"id_kategorie", "id_versicherung", "id_cab", "id_bodymanufacturer", "id_mietkategorie"})
        EXPECT_NE(controlTag(again->findChild<QLineEdit *>(QLatin1String(lookup))), "0") << lookup;
    EXPECT_EQ(answers.asked().size(), 1u) << "no box on reopening";
}

} // namespace
