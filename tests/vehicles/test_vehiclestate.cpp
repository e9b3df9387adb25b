// Availability display, field locks, toolbar states and the switches of
// the window load.

#include "vehiclefixture.h"

#include "core/cltooltips.h"
#include "platform/registry/registry.h"
#include "platform/webview/webview.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/numberedit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

namespace {

// Checks how the vehicle window shows its state: the availability box, locked and open fields,
// toolbar keys, the two web pages and what the window load takes from the settings. Most cases
// open a window, bring it into a state through a setter or a load, and compare the controls found
// by name. Rights, the administrator flag and the settings store live outside the window, so they
// have to be set before the call that reads them. Locking is judged by two signs, the read-only or
// enabled state and the base colour, for which the helpers below are used.
const QColor kGrey(249, 249, 249);
// The base colour of boxes such as "hersteller" that have one of their own. The availability case
// also paints it as a marker, to see whether the colour was touched.
const QColor kYellow(255, 255, 192);

QColor base(const QWidget *w) {
    return w->palette().color(QPalette::Base);
}

// Asks the application for the palette of this kind of widget, not the widget itself, so a colour
// set on the widget does not change the answer. It is the value an unlocked box must return to.
QColor systemBase(const QWidget *w) {
    return QApplication::palette(w).color(QPalette::Base);
}

// Takes line edits and plain text edits only, since the second cast is used without a check.
// Buttons, combo boxes and tick boxes are tested through isEnabled() instead.
bool readOnly(const QWidget *w) {
    if (auto *l = qobject_cast<const QLineEdit *>(w))
        return l->isReadOnly();
    return qobject_cast<const QPlainTextEdit *>(w)->isReadOnly();
}

class VehicleState : public VehicleTest {
protected:
    // Returns the keys in toolbar order. A caller that compares with a list in another order has
    // to sort both sides first.
    QStringList disabledKeys(Fahrzeugverwaltung *w) const {
        QStringList out;
        // The two boxes in front of "Suchen" are never on (the empty form's
        // case shows it); the lists leave them out.
        for (const QString &k : w->toolbarKeys())
            if (!w->toolbarKey(k)->isEnabled() && !k.startsWith(u"Suchenbox"))
                out << k;
        return out;
    }
};

TEST_F(VehicleState, AvailabilityCodeGivesTextColourAndExpectedDate) {
    // Text and colour need an exact code, while the date fields go by the number in it: " 2"
    // leaves text and colour alone but still shows the date. Empty and unknown codes change
    // neither text nor colour and hide the date.
    const struct {
        const char *code;
        const char *text; // nullptr: text and colour stay
        QColor colour;
        bool expectedDate;
    } cases[] = {
        {"0", "siehe Disposition", QColor(0, 255, 0), false},
        {"1", "vermietet", QColor(0, 0, 255), false},
        {"2", "im Zulauf", QColor(255, 255, 255), true},
        {"3", "nicht verfügbar", QColor(255, 0, 0), false},
        {"4", "Abgang geplant", QColor(255, 128, 0), false},
        {"", nullptr, {}, false},
        {" 2", nullptr, {}, true},
        {"9", nullptr, {}, false},
    };
    Fahrzeugverwaltung *w = openWindow();
    auto *box = control<QLineEdit>(w, "verfuegbarkeit");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // Writing the text below runs the display at once. With the tag of the previous case still
        // in place, "vorher" would be replaced immediately; "x" is no code, so the marker text
        // stays until the real code is set.
        setControlTag(box, "x");
        box->setText("vorher");
        QPalette p = box->palette();
        p.setColor(QPalette::Base, kYellow);
        box->setPalette(p);
        setControlTag(box, c.code);
        // Changing the tag alone does not refresh the box, so the display is called explicitly.
        w->showAvailability();
        EXPECT_EQ(box->text(), c.text ? QString::fromUtf8(c.text) : QString("vorher"));
        EXPECT_EQ(base(box), c.text ? c.colour : kYellow);
        // isHidden() looks at the control's own flag. isVisible() would also be false for a
        // control on a page that is not in front.
        for (const char *name : {"verfuegbar_ab", "calendar_verfuegbar_ab"})
            EXPECT_EQ(!w->findChild<QWidget *>(name)->isHidden(), c.expectedDate) << name;
        EXPECT_EQ(!control<QLabel>(w, "verfuegbar_ab_label")->isHidden(), c.expectedDate);
    }
    // Code that writes the text runs the display too.
    setControlTag(box, "3");
    // The written "3" does not survive: the display runs on the change, reads the tag and puts the
    // wording in its place.
    box->setText("3");
    EXPECT_EQ(box->text(), "nicht verfügbar");
}

TEST_F(VehicleState, LockLeavesTheNamedControlsUsableAndUnlockRestoresColours) {
    Fahrzeugverwaltung *w = openWindow();
    // Unlocking first makes the result below the work of the lock. Boxes such as "skl" are
    // read-only by design until the first unlock and would pass without it.
    w->unlockVehicleFields();
    w->lockVehicleFields();

    for (const char *name :
         {"km", "reifengr_a1", "reifengr_a4", "reifen_ha3_groesse", "rfg_reserve1",
          "aggregat_betriebsstunden", "aggregat_betrieb_diesel", "aggregat_betrieb_elektro"})
        EXPECT_FALSE(readOnly(control<QWidget>(w, name))) << name;
    for (const char *name :
         {"bildbutton(0)", "bildbutton(3)", "btnMandantInfo", "btnStandortInfo", "Command6"})
        EXPECT_TRUE(control<QPushButton>(w, name)->isEnabled()) << name;
    EXPECT_FALSE(control<NumberEdit>(w, "battery_capacity")->isReadOnly());

    // Locked text boxes become read-only and grey rather than disabled. The list mixes single-line
    // and multi-line boxes because both must behave alike.
    for (const char *name : {"farbe", "kennzeichen", "sonstiges", "kalk_lfd_fzg", "skl"}) {
        auto *box = control<QWidget>(w, name);
        EXPECT_TRUE(readOnly(box)) << name;
        EXPECT_EQ(base(box), kGrey) << name;
    }
    // A box with a colour of its own keeps it.
    EXPECT_EQ(base(control<QLineEdit>(w, "hersteller")), kYellow);
    // These controls are disabled outright, among them buttons, tick boxes, radio buttons and
    // combo boxes.
    for (const char *name :
         {"Command5", "btnSklSelect", "config(0)", "Check8(0)", "fzstatus(1)", "kraftstoff(0)",
          "klima(1)", "Fahrzeugpool", "kalk_lfd_zeitraum", "waehrung", "mwst"})
        EXPECT_FALSE(control<QWidget>(w, name)->isEnabled()) << name;

    w->unlockVehicleFields();
    // Unlocking must give back the system colour; a box left grey would still look locked although
    // it can be edited.
    for (const char *name : {"farbe", "sonstiges", "kalk_lfd_fzg"}) {
        auto *box = control<QWidget>(w, name);
        EXPECT_FALSE(readOnly(box)) << name;
        EXPECT_EQ(base(box), systemBase(box)) << name;
    }
    // Unlocking does not open every box: these two stay read-only after it, and "hersteller" keeps
    // its own colour through both steps.
    EXPECT_TRUE(readOnly(control<QLineEdit>(w, "hersteller")));
    EXPECT_TRUE(readOnly(control<QLineEdit>(w, "km_datum")));
    EXPECT_EQ(base(control<QLineEdit>(w, "hersteller")), kYellow);
    for (const char *name : {"Command5", "Check8(0)", "Fahrzeugpool", "kraftstoff(0)"})
        EXPECT_TRUE(control<QWidget>(w, name)->isEnabled()) << name;
}

TEST_F(VehicleState, DesignReadOnlyBoxesOpenAtTheFirstUnlock) {
    Fahrzeugverwaltung *w = openWindow();
    // Checked before any unlock, so the read-only state seen here comes from the design of the
    // window.
    for (const char *name : {"skl", "deliverydate", "vk_partner_datum", "gesamtek"})
        EXPECT_TRUE(readOnly(control<QWidget>(w, name))) << name;
    w->unlockVehicleFields();
    for (const char *name : {"skl", "deliverydate", "vk_partner_datum", "gesamtek"})
        EXPECT_FALSE(readOnly(control<QWidget>(w, name))) << name;
}

TEST_F(VehicleState, WithRight10000TheLockChangesNothing) {
    setRights({"10000"});
    Fahrzeugverwaltung *w = openWindow();
    w->unlockVehicleFields();
    w->lockVehicleFields();
    EXPECT_FALSE(readOnly(control<QLineEdit>(w, "farbe")));
    EXPECT_TRUE(control<QPushButton>(w, "Command5")->isEnabled());
    // A right without its field in the record is not held (D10).
    setRights({});
    // The same window locks as soon as the right is gone, so the right is looked up at each call
    // and not remembered from the window load.
    w->lockVehicleFields();
    EXPECT_TRUE(readOnly(control<QLineEdit>(w, "farbe")));
}

// One row of the toolbar table. Rows are filled by position, so a new member belongs at the end;
// put in between, it would shift the values of the existing rows. The defaults describe an
// unlocked vehicle with the calculation shown and the inspection still open. A null representation
// also asserts that no check is sent.
struct ToolbarCase {
    const char *name;
    ztreply::Row fields; // of the vehicle loaded
    bool admin = false;
    QStringList rights;
    const char *representation = nullptr; // reply status, "error", nullptr: not asked
    QStringList disabled;
    bool locked = false;
    bool calculation = true;
    bool inspectionEnabled = true;
};

TEST_F(VehicleState, ToolbarStateOfAShownVehicle) {
    const QString foreign = QStringLiteral("Andere Vermietung AG");
    // The lists are compared whole: a key that is missing from a list is thereby expected to be
    // on.
    const QStringList history = {
        "Suchen", "Angebot",  "Kaufvertrag", "mietpreise", "fzcheck", "mietangebot", "mietvertrag",
        "reserv", "Kopieren", "Löschen",     "Speichern",  "reptool", "schadentool"};
    const QStringList notEditable = {"Suchen", "reptool", "schadentool", "toolbar_telematik",
                                     "admin"};
    // The representation check is expected only for another company's vehicle and a user who is no
    // administrator. A failed check counts like a refusal. Right 10010 locks the fields as well,
    // but leaves the toolbar, the calculation and the edit flag as for an own vehicle.
    const ToolbarCase cases[] = {
        {"own vehicle, sale and rent", {}, false, {}, nullptr, {"Suchen"}},
        {"foreign, administrator", {{"mandant", foreign}}, true, {}, nullptr, {"Suchen"}},
        {"foreign, may represent", {{"mandant", foreign}}, false, {}, "1", {"Suchen"}},
        {"foreign, may not represent",
         {{"mandant", foreign}},
         false,
         {},
         "0",
         notEditable,
         true,
         false},
        {"foreign, check failed",
         {{"mandant", foreign}},
         false,
         {},
         "error",
         notEditable,
         true,
         false},
        {"right 10010", {}, false, {"10010"}, nullptr, {"Suchen"}, true},
        {"sale only",
         {{"fzstatus", "0"}},
         false,
         {},
         nullptr,
         {"Suchen", "mietpreise", "fzcheck", "mietangebot", "mietvertrag"}},
        {"rent only",
         {{"fzstatus", "2"}},
         false,
         {},
         nullptr,
         {"Suchen", "Angebot", "Kaufvertrag"}},
        {"neither",
         {{"fzstatus", "3"}},
         false,
         {},
         nullptr,
         {"Suchen", "Angebot", "Kaufvertrag", "mietpreise", "fzcheck", "mietangebot",
          "mietvertrag"}},
        {"history vehicle", {{"fzstatus", "10"}}, false, {}, nullptr, history},
        {"inspection done",
         {{"receiving_inspection", "1"}},
         false,
         {},
         nullptr,
         {"Suchen"},
         false,
         true,
         false},
    };
    // One window through all cases, back in search mode before each, as
    // "Maske_löschen" leaves it.
    Fahrzeugverwaltung *w = openWindow();
    for (const ToolbarCase &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *box : {"id", "fznr", "mandant"})
            control<QLineEdit>(w, box)->clear();
        // Has to follow the clearing. After a load the number box is read-only, and empty plus
        // read-only is what the entry guard takes for a vehicle being entered, so the next load
        // would stop to ask.
        w->applyToolbarState();
        session().isAdmin = c.admin;
        setRights(c.rights);
        if (c.representation && QByteArray(c.representation) == "error")
            service.on("MitarbeiterController", "checkVertretungsberechtigung",
                       ztreply::error(3, QStringLiteral("Fehler")));
        else if (c.representation)
            service.on("MitarbeiterController", "checkVertretungsberechtigung",
                       ztreply::rows({{{"status", c.representation}}}));
        serveVehicle(vehicle("7", c.fields));
        // Requests add up over all cases in this window, so each case counts from here.
        const size_t asked = requestsOf("checkVertretungsberechtigung");
        w->loadFahrzeug(7);

        // Expected lists name "schadentool" only where they are written out in full; it is added
        // to the others below. Both sides are then sorted, as the tables do not follow toolbar
        // order.
        QStringList disabled = disabledKeys(w), expected = c.disabled;
        // A key without an action is never on.
        if (!expected.contains("schadentool"))
            expected << "schadentool";
        disabled.sort();
        expected.sort();
        EXPECT_EQ(disabled, expected);
        // The flag falls only if the check was made and did not return "1": null and "1" keep it,
        // "0" and "error" clear it.
        EXPECT_EQ(w->editFlag(), !(c.representation && QByteArray(c.representation) != "1"));
        EXPECT_EQ(requestsOf("checkVertretungsberechtigung") - asked, c.representation ? 1u : 0u);
        if (c.representation) {
            // The check must be the last request of the load, since the company it asks about
            // comes from the record fetched before it.
            EXPECT_EQ(service.last().param("mandant"), foreign);
        }
        // Follows the lock, not the edit flag: with right 10010 the flag stays set and the fields
        // are locked all the same.
        EXPECT_EQ(readOnly(control<QLineEdit>(w, "farbe")), c.locked);
        EXPECT_EQ(readOnly(control<QLineEdit>(w, "sollkonto")), c.locked);
        EXPECT_EQ(control<QCheckBox>(w, "dispoberechtigung")->isEnabled(), !c.locked);
        // These two buttons disappear while the fields are locked, whereas the tick box above is
        // only disabled.
        EXPECT_EQ(control<QPushButton>(w, "Command7")->isHidden(), c.locked);
        EXPECT_EQ(control<QPushButton>(w, "Command18")->isHidden(), c.locked);
        EXPECT_EQ(control<QGroupBox>(w, "KalkulationFrame")->isHidden(), !c.calculation);
        // Locked fields lock the inspection box too.
        EXPECT_EQ(control<QCheckBox>(w, "receiving_inspection")->isEnabled(),
                  c.inspectionEnabled && !c.locked);
        // Two boxes do not depend on the case: the number of a loaded vehicle is never open, and
        // the mileage stays open even under a lock.
        EXPECT_TRUE(readOnly(control<QLineEdit>(w, "fznr")));
        EXPECT_FALSE(readOnly(control<QLineEdit>(w, "km")));
        EXPECT_EQ(control<QWidget>(w, "btn_bookmark")->property("image").toString(), "bookmark");
    }
}

TEST_F(VehicleState, ToolbarStateWithoutAVehicleNumber) {
    Fahrzeugverwaltung *w = openWindow();
    // The two boxes in front of "Suchen" have no action: never on.
    const QStringList searchOnly = {"Suchen", "Neu", "Maske_löschen"};
    // The empty form of search mode.
    w->setToolbarState();
    // Collects the enabled keys instead of the disabled ones, so a key that is wrongly on shows up
    // by name.
    QStringList enabled;
    for (const QString &k : w->toolbarKeys())
        if (w->toolbarKey(k)->isEnabled())
            enabled << k;
    EXPECT_EQ(enabled, searchOnly);
    EXPECT_FALSE(control<QWidget>(w, "btn_bookmark")->isEnabled());
    EXPECT_EQ(control<QWidget>(w, "btn_bookmark")->property("image").toString(), "bookmark_greyed");
    EXPECT_TRUE(control<QPushButton>(w, "config(0)")->isHidden());
    EXPECT_FALSE(readOnly(control<QLineEdit>(w, "fznr")));

    // An id without a number.
    control<QLineEdit>(w, "id")->setText("7");
    w->setToolbarState();
    // Id and number act separately. The id alone locks the number box and enables the bookmark,
    // while the keys that work on a vehicle stay off until there is a number too. The list is in
    // toolbar order and is compared unsorted.
    EXPECT_EQ(
        disabledKeys(w),
        QStringList({"Speichern", "reptool", "schadentool", "Angebot", "Kaufvertrag", "mietangebot",
                     "mietvertrag", "mietpreise", "fzcheck", "reserv", "Kopieren", "Löschen"}));
    EXPECT_TRUE(control<QWidget>(w, "btn_bookmark")->isEnabled());
    EXPECT_TRUE(readOnly(control<QLineEdit>(w, "fznr")));
}

TEST_F(VehicleState, TheTwoPagesFollowTheId) {
    Fahrzeugverwaltung *w = openWindow();
    auto *maintenance = control<WebView>(w, "web_wartungen");
    auto *teaser = control<WebView>(w, "webImage");
    const auto settle = [&] {
        maintenance->waitForLoad();
        teaser->waitForLoad();
    };
    // Lets the page loads of the opening window finish first; otherwise a late one could still
    // arrive after the list is cleared and be counted.
    settle();
    server.clearRequests();
    control<QLineEdit>(w, "id")->setText("4711");
    w->setToolbarState();
    settle();
    // Only a well-formed id reaches an address.
    control<QLineEdit>(w, "id")->setText("4711/../x");
    // A malformed id is treated like none: the image is asked for id 0 and the maintenance page is
    // not fetched. That is where "displayTeaserImage 0" in the expected list comes from.
    w->setToolbarState();
    settle();
    QStringList asked;
    for (const RecordedRequest &r : server.requests())
        if (r.method == "GET" && r.path == ZTConsumer::kPath)
            asked << QString::fromStdString(r.queryValue("action") + " " + r.queryValue("id"));
    asked.sort();
    EXPECT_EQ(asked, QStringList({"displayTeaserImage 0", "displayTeaserImage 4711",
                                  "getWartungsTab 4711"}));
}

TEST_F(VehicleState, WindowLoadAppliesSettingsAndSwitches) {
    // The settings have to be stored before the window opens, because its load is what applies
    // them. The length limit is stored as text, "10", and must arrive as a number.
    saveSetting(QStringLiteral("Options"), QStringLiteral("Waehrung"), QStringLiteral("1"));
    BigArray &store = settingsStore();
    store.set(QStringLiteral("Fahrzeugstamm:Kennzeichen:maxLength"), QStringLiteral("10"));
    store.set(QStringLiteral("User:Fahrzeugstamm:Mandant:Preselect"), QStringLiteral("1"));
    store.set(QStringLiteral("User:Mandant"), QStringLiteral("Demo Nutzfahrzeuge GmbH"));
    store.set(QStringLiteral("Extensions:DAT:enabled"), QStringLiteral("1"));
    Fahrzeugverwaltung *w = openWindow();
    EXPECT_EQ(control<QComboBox>(w, "waehrung")->currentIndex(), 1);
    EXPECT_EQ(control<QComboBox>(w, "Fahrzeugpool")->currentIndex(), 0);
    EXPECT_EQ(control<QLineEdit>(w, "kennzeichen")->maxLength(), 10);
    EXPECT_EQ(control<QLineEdit>(w, "mandant")->text(), "Demo Nutzfahrzeuge GmbH");
    EXPECT_EQ(base(control<QWidget>(w, "battery_capacity")), QColor(Qt::white));
    EXPECT_EQ(w->selectedTab(), 1);
    EXPECT_FALSE(w->inHistory());
    // One DAT switch is not enough for the drop-down of "Neu".
    EXPECT_EQ(w->toolbarKey("Neu")->menu(), nullptr);

    store.set(QStringLiteral("mandant:dat_enabled"), QStringLiteral("1"));
    // A new window is opened because the second switch was set after the first one had loaded.
    Fahrzeugverwaltung *both = openWindow();
    ASSERT_NE(both->toolbarKey("Neu")->menu(), nullptr);
    EXPECT_EQ(both->toolbarKey("Neu")->menu()->actions().value(0)->objectName(), "addFromDAT");
}

TEST_F(VehicleState, ConversionSwitchTurnsTheBodyPageIntoAConversionPage) {
    // Opened before the switch is set, this window shows that the frame is normally there, so its
    // absence below is due to the switch.
    Fahrzeugverwaltung *plain = openWindow();
    EXPECT_FALSE(control<QGroupBox>(plain, "frameAggregat")->isHidden());
    settingsStore().set(QStringLiteral("Extensions:qdm:enabled"), QStringLiteral("2"));
    Fahrzeugverwaltung *w = openWindow();
    EXPECT_TRUE(control<QGroupBox>(w, "frameAggregat")->isHidden());
    EXPECT_TRUE(control<QCheckBox>(w, "plane")->isHidden());
    EXPECT_EQ(w->findChild<QTabBar *>("TabStrip1")->tabText(3), "Umbau");
    EXPECT_EQ(control<QLabel>(w, "lblAufbauHersteller")->text(), "Converter");
    EXPECT_EQ(control<QLabel>(w, "lblKalkEkAufbau")->text(), "Kosten");
    // The cost box must sit somewhere inside this frame; isAncestorOf() accepts any depth, so a
    // layout widget in between does no harm.
    EXPECT_TRUE(
        control<QWidget>(w, "Frame2(3)")->isAncestorOf(control<QWidget>(w, "kalk_ek_aufbau")));
    // The index decides the meaning: 1 is the works option and 0 the external conversion. Swapping
    // the captions would turn the choice round.
    EXPECT_EQ(control<QRadioButton>(w, "assembly_ex_works(1)")->text(), "SVO (Werksoption)");
    EXPECT_EQ(control<QRadioButton>(w, "assembly_ex_works(0)")->text(), "Externer Umbau");
    const auto balloon = clToolTips::balloonOf(control<QWidget>(w, "aufbaubeschreibung"));
    // The balloon is dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(balloon);
    EXPECT_EQ(balloon->title, "Umbau");
    EXPECT_EQ(balloon->icon, 1);
    EXPECT_EQ(balloon->text, "Branche, Ausstattung");
}

TEST_F(VehicleState, DesignTooltipsBecomeBalloonsInTheirOwnWording) {
    Fahrzeugverwaltung *w = openWindow();
    const auto tip = clToolTips::balloonOf(control<QWidget>(w, "leasing_vorlauf"));
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text, "Vertragsnummer / Aktenzeichen");
    // The plain tooltip must be gone once the balloon has taken over its text, or Qt would show a
    // second one beside it.
    EXPECT_TRUE(control<QWidget>(w, "leasing_vorlauf")->toolTip().isEmpty());
    EXPECT_TRUE(clToolTips::balloonOf(control<QWidget>(w, "Image5(20)")));
    // The trailing blank is part of the expected wording, so trimming the text would fail here.
    EXPECT_EQ(w->toolbarKey("mietvertrag")->toolTip(), "Mietvertrag erstellen ");
    // The count includes the two "Suchenbox" entries, which disabledKeys() leaves out.
    EXPECT_EQ(w->toolbarKeys().size(), 23);
}

} // namespace
