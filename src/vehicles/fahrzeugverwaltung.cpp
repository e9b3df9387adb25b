/*
 * Builds the vehicle window, sets its starting state and controls its toolbar keys and tabs. The
 * constructor creates the controls, gathers those that can be locked and connects the signals;
 * onLoad then applies the login's settings, which can take the menu off the "Neu" key or rebuild
 * the body page for conversions. Controls are mostly found by object name, so renaming one also
 * means changing the name sets and lookups here. The list in lockables_ has to be gathered again
 * after the page is rebuilt.
 */
#include "vehicles/fahrzeugverwaltung.h"

#include "core/cltooltips.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "net/ztconsumer.h"
#include "platform/registry/registry.h"
#include "platform/webview/webview.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms_boxes.h"
#include "platform/widgets/numberedit.h"
#include "platform/widgets/plaintextedit.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Filled by pickers, date buttons or the server only.
const QSet<QString> &alwaysReadOnly() {
    // Holds base names, without an index such as "(1)". collectControls applies the set to text
    // boxes alone: a match is left out of lockables_.
    static const QSet<QString> names = {QStringLiteral("betrieb_gesamt_datum"),
                                        QStringLiteral("betrieb_elektro_datum"),
                                        QStringLiteral("betrieb_diesel_datum"),
                                        QStringLiteral("standort"),
                                        QStringLiteral("mandant"),
                                        QStringLiteral("id_versicherung"),
                                        QStringLiteral("id_bodymanufacturer"),
                                        QStringLiteral("leasing_bank"),
                                        QStringLiteral("leasing_end_date"),
                                        QStringLiteral("id_cab"),
                                        QStringLiteral("kalk_restwert_datum"),
                                        QStringLiteral("id_mietkategorie"),
                                        QStringLiteral("km_datum"),
                                        QStringLiteral("verfuegbar_ab"),
                                        QStringLiteral("verfuegbarkeit"),
                                        QStringLiteral("stillegung"),
                                        QStringLiteral("preis_vom"),
                                        QStringLiteral("eingang"),
                                        QStringLiteral("ez"),
                                        QStringLiteral("typ"),
                                        QStringLiteral("modell"),
                                        QStringLiteral("hersteller"),
                                        QStringLiteral("id_kategorie")};
    return names;
}

// Mileage, tyre sizes, operating hours, pictures and the location stay
// open to every user.
const QSet<QString> &lockLeavesAlone() {
    // Unlike the read-only names, these controls do enter lockables_ when their type qualifies;
    // the match is stored there as a flag.
    static const QSet<QString> names = {QStringLiteral("km"),
                                        QStringLiteral("reifengr_a1"),
                                        QStringLiteral("reifengr_a2"),
                                        QStringLiteral("reifengr_a3"),
                                        QStringLiteral("reifengr_a4"),
                                        QStringLiteral("reifen_ha3_groesse"),
                                        QStringLiteral("rfg_reserve1"),
                                        QStringLiteral("bildbutton"),
                                        QStringLiteral("num_notices"),
                                        QStringLiteral("num_documents"),
                                        QStringLiteral("aggregat_betriebsstunden"),
                                        QStringLiteral("aggregat_betrieb_diesel"),
                                        QStringLiteral("aggregat_betrieb_elektro"),
                                        QStringLiteral("btnMandantInfo"),
                                        QStringLiteral("btnStandortInfo"),
                                        QStringLiteral("Command6")};
    return names;
}

// The counterpart for unlocking, stored as the second flag of a Lockable.
const QSet<QString> &unlockLeavesAlone() {
    static const QSet<QString> names = {
        QStringLiteral("num_notices"), QStringLiteral("num_documents"), QStringLiteral("km_datum")};
    return names;
}

// A setting read as a number; a missing or non-numeric one is none.
std::optional<double> settingNumber(const QString &key) {
    bool ok = false;
    const double v = settingsStore().text(key).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// Compares numbers, not texts: "1", " 1 " and "1.0" all count, while an empty text or "true" does
// not.
bool settingEquals1(const QString &key) {
    const auto v = settingNumber(key);
    return v && *v == 1;
}

// Wider than settingEquals1: "2" passes here and fails there.
bool settingAbove0(const QString &key) {
    const auto v = settingNumber(key);
    return v && *v > 0;
}

} // namespace

Fahrzeugverwaltung *Fahrzeugverwaltung::create() {
    return ZTWindow::fresh<Fahrzeugverwaltung>();
}

// The toolbar, header and pages are built before anything is connected, because the code after
// them looks up their controls and keys and uses the pointers without a check.
Fahrzeugverwaltung::Fahrzeugverwaltung()
    : ZTWindow(QStringLiteral("Fahrzeugverwaltung"), {17000, 11500}) {
    setWindowTitle(QStringLiteral("Fahrzeugverwaltung"));
    keepFreshState();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    buildToolbar();
    layout->addWidget(toolbar_);
    layout->addWidget(buildHeader());
    buildPages();
    layout->addWidget(tabs_);
    layout->addWidget(pages_, 1);
    collectControls();

    connect(verfuegbarkeit_, &QLineEdit::textChanged, this, [this] { showAvailability(); });
    connect(listView1_, &QTreeWidget::itemDoubleClicked, this, [this] { openSelectedVehicle(); });
    // Each lambda holds its own copy of the key, as the iterator has moved on by the time a key is
    // pressed.
    for (auto it = keys_.cbegin(); it != keys_.cend(); ++it)
        connect(it.value(), &QAction::triggered, this,
                [this, key = it.key()] { toolbarClick(key); });
    // One connection serves the whole menu; the entry's object name tells toolbarMenuClick which
    // one was chosen. onLoad may remove this menu later, and the connection ends with it.
    if (QMenu *menu = keys_.value(QStringLiteral("Neu"))->menu())
        connect(menu, &QMenu::triggered, this,
                [this](QAction *entry) { toolbarMenuClick(entry->objectName()); });
    // The buttons are named "bildbutton(0)" to "bildbutton(3)"; the number in the name is the slot
    // passed to pictureMenu.
    for (int slot = 0; slot < 4; ++slot)
        connect(control<QPushButton>(QStringLiteral("bildbutton(%1)").arg(slot)),
                &QPushButton::clicked, this, [this, slot] { pictureMenu(slot); });
    installInputRules();
    installLookups();

    // The design's tooltips become balloons in their own wording: this runs
    // before the window base translates the window.
    clToolTips tips;
    tips.NewSetUp(this);
    tips.DoAllToolTips();
}

// Expects the base name, as the set holds no indexed names.
bool Fahrzeugverwaltung::isAlwaysReadOnly(const QString &name) {
    return alwaysReadOnly().contains(name);
}

// Starts from an empty list, so it can run again after the page changed without entering a control
// twice. Each entry holds the widget, its kind and the two flags from the name sets.
void Fahrzeugverwaltung::collectControls() {
    lockables_.clear();
    for (QWidget *w : formControls(this)) {
        const QString base = parseControlName(w->objectName()).base;
        // Controls without a name and number fields are left out before the type tests below, so a
        // number field is not listed as a text box.
        if (base.isEmpty() || qobject_cast<NumberEdit *>(w))
            continue;
        Lockable l{w, Lockable::Box, lockLeavesAlone().contains(base),
                   unlockLeavesAlone().contains(base)};
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)) {
            // Leaving the box out means that code working through lockables_ cannot make it
            // editable.
            if (alwaysReadOnly().contains(base))
                continue;
        } else if (qobject_cast<QPushButton *>(w)) {
            l.kind = Lockable::Button;
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w) ||
                   qobject_cast<QComboBox *>(w)) {
            l.kind = Lockable::Choice;
        } else {
            // Other widget types, such as labels and tool buttons, are not listed; a QToolButton
            // is no QPushButton.
            continue;
        }
        lockables_ << l;
    }
}

// Runs on the finished window and brings it to the state of an empty form: web pages, first tab,
// default selections, then the settings of the login. The toolbar state comes last, after the
// "Neu" key and the pages have their final shape.
void Fahrzeugverwaltung::onLoad() {
    ZTConsumer pages;
    pages.displayWeb(webWartungen_, QStringLiteral("fahrzeuge"), QStringLiteral("getWartungsTab"),
                     QString());
    pages.displayWeb(webImage_, QStringLiteral("fahrzeuge"), QStringLiteral("displayTeaserImage"),
                     QString());

    // A currency index that is no entry of the list counts as the first.
    auto *currency = control<QComboBox>(QStringLiteral("waehrung"));
    // A text that is no number reads as 0. In a list of three, "2" selects the last entry, while
    // "3" and "-1" fall back to the first.
    const int index = getSetting(QStringLiteral("Options"), QStringLiteral("Waehrung")).toInt();
    currency->setCurrentIndex(index >= 0 && index < currency->count() ? index : 0);
    control<QComboBox>(QStringLiteral("kalk_lfd_zeitraum"))->setCurrentIndex(0);

    if (HauptInterface *main = mainWindow())
        main->setTag(QString());
    pool_->setCurrentIndex(0);
    inHistory_ = false;

    pages_->setCurrentIndex(0);
    // Changing the tab would run tabSelected while the window is still loading. With the signals
    // blocked the page does not follow the tab, which is why pages_ is set by hand above.
    tabs_->blockSignals(true);
    tabs_->setCurrentIndex(0);
    tabs_->blockSignals(false);

    // Either of the two settings is enough to fill in the tenant, and any text in it counts, even
    // "0". With both empty the field is left as it is.
    const QString tenant = settingsStore().text(QStringLiteral("User:Mandant"));
    if (!settingsStore().text(QStringLiteral("Fahrzeugstamm:Mandant:Preselect")).isEmpty())
        mandant_->setText(tenant);
    if (!settingsStore().text(QStringLiteral("User:Fahrzeugstamm:Mandant:Preselect")).isEmpty())
        mandant_->setText(tenant);

    // The fraction is cut off: "8.9" allows 8 characters, while "0.5" becomes 0 and is treated
    // like a missing setting.
    const auto plateLength = settingNumber(QStringLiteral("Fahrzeugstamm:Kennzeichen:maxLength"));
    if (plateLength && int(*plateLength) > 0)
        forms::setMaxLength(kennzeichen_, int(*plateLength));
    else
        forms::setMaxLength(kennzeichen_, 0);

    auto *battery = control<NumberEdit>(QStringLiteral("battery_capacity"));
    QPalette white = battery->palette();
    white.setColor(QPalette::Base, Qt::white);
    battery->setPalette(white);

    // Both settings have to be 1 for the "Neu" key to keep its menu; one that is missing or
    // different removes it.
    if (!settingEquals1(QStringLiteral("Extensions:DAT:enabled")) ||
        !settingEquals1(QStringLiteral("mandant:dat_enabled"))) {
        QAction *neu = keys_.value(QStringLiteral("Neu"));
        if (QMenu *menu = neu->menu()) {
            // Detached before the deferred deletion, so the action does not offer a menu that is
            // about to go.
            neu->setMenu(nullptr);
            menu->deleteLater();
        }
        // The action can be without a button on the toolbar, hence the check. The popup mode
        // belongs to the button and does not change with the menu.
        if (auto *b = qobject_cast<QToolButton *>(toolbar_->widgetForAction(neu)))
            b->setPopupMode(QToolButton::DelayedPopup);
    }
    if (settingAbove0(QStringLiteral("Extensions:qdm:enabled")))
        makeConversionPage();

    // The empty form's keys (the design's states are those of search mode).
    applyToolbarState();
}

// Turns the body page into the conversion page: hides what does not apply, renames labels and
// moves the cost field in. Meant to run once per window, since a second run would count the grown
// grid and move the cost row down again.
void Fahrzeugverwaltung::makeConversionPage() {
    control<QGroupBox>(QStringLiteral("frameAggregat"))->hide();
    control<QCheckBox>(QStringLiteral("plane"))->hide();
    // The base translated the window already: texts set now pass the
    // dictionary themselves.
    tabs_->setTabText(3, shell::translate(QStringLiteral("Umbau")));
    control<QLabel>(QStringLiteral("lblAufbauHersteller"))
        ->setText(shell::translate(QStringLiteral("Converter")));

    auto *cost = control<QLineEdit>(QStringLiteral("kalk_ek_aufbau"));
    auto *costLabel = control<QLabel>(QStringLiteral("lblKalkEkAufbau"));
    auto *body = control<QWidget>(QStringLiteral("aufbauFields"));
    // The cast is unchecked, so "aufbauFields" must have a grid layout whose last row is the
    // stretch row.
    auto *grid = static_cast<QGridLayout *>(body->layout());
    // Into the stretch row below the body's fields, which moves down one.
    const int row = grid->rowCount() - 1;
    costLabel->setText(shell::translate(QStringLiteral("Kosten")));
    // With 6 rows, row 5 gives up its stretch and takes the cost row, and row 6 becomes the new
    // stretch row. addWidget also takes both widgets out of their old layout and makes them
    // children of this page.
    grid->setRowStretch(row, 0);
    grid->addWidget(costLabel, row, 0);
    grid->addWidget(cost, row, 1);
    grid->setRowStretch(row + 1, 1);

    control<QRadioButton>(QStringLiteral("assembly_ex_works(1)"))
        ->setText(shell::translate(QStringLiteral("SVO (Werksoption)")));
    control<QRadioButton>(QStringLiteral("assembly_ex_works(0)"))
        ->setText(shell::translate(QStringLiteral("Externer Umbau")));

    clToolTips tips;
    tips.NewSetUp(this);
    QString tip = QStringLiteral("Branche, Ausstattung");
    tips.SetToolTip(control<QWidget>(QStringLiteral("aufbaubeschreibung")), tip, 1,
                    QStringLiteral("Umbau"));
    // Gathered again, so the list matches the controls in their new places.
    collectControls();
}

// Takes the index as text. With four entries "3" selects the last one; "4", "-1" or an empty text
// leaves the selection alone.
void Fahrzeugverwaltung::setFahrzeugpool(const QString &index) {
    bool ok = false;
    const int i = index.trimmed().toInt(&ok);
    if (ok && i >= 0 && i < pool_->count())
        pool_->setCurrentIndex(i);
}

// Returns null for an unknown key, so callers have to check.
QAction *Fahrzeugverwaltung::toolbarKey(const QString &key) const {
    return keys_.value(key);
}

// The order is kept in its own list, because keys_ is looked up by key and does not remember the
// order of adding.
QStringList Fahrzeugverwaltung::toolbarKeys() const {
    return keyOrder_;
}

// Counts tabs from 1, while the tab bar counts from 0: 4 selects bar index 3, the tab
// makeConversionPage renames. Numbers outside the bar are ignored.
void Fahrzeugverwaltung::selectTab(int index) {
    if (index < 1 || index > tabs_->count())
        return;
    // The tab bar sends no change signal for the tab that is already current, so its handler is
    // called directly and the page is still brought up.
    if (tabs_->currentIndex() == index - 1)
        tabSelected(index);
    else
        tabs_->setCurrentIndex(index - 1); // runs tabSelected
}

// Counts from 1 like selectTab; 0 means that no tab is current, as the bar then reports -1.
int Fahrzeugverwaltung::selectedTab() const {
    return tabs_->currentIndex() + 1;
}
