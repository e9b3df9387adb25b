/*
 * Shows one reservation in a window, fills it from server replies and enables its actions by the
 * reservation's state. res_neu starts a new one, with or without a vehicle, and show_res loads a
 * stored one; both ask the server first and leave the boxes alone when it has no record. The boxes
 * are found by object name, and reference ids sit in a box's tag beside the visible text. After
 * the customer or supplier box changes, kundenartUmschalten has to run. show_res sets
 * eigenerMandant_, on which setState bases the actions that need the owning tenant's right.
 */
#include "rental/planning/reservierung.h"

#include "common/replyfields.h"
#include "common/replyrecords.h"
#include "core/dialog.h"
#include "core/haupt_iface.h"
#include "core/imagelist.h"
#include "core/session.h"
#include "core/sessionuser.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "masterdata/lieferanten.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/plaintextedit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

using namespace forms;

namespace {

// The combo box takes these in order, so a position here is the index there: "Vermietung" is 0 and
// "Überführung" is 4.
const char *const kReasons[] = {"Vermietung", "Reparatur / technisch nicht verfügbar", "Verkauf",
                                "Sonstiges", "Überführung"};

// Only the time of day matters to the callers; the date merely completes the value. UTC has no
// daylight saving change, so each hour and minute exists on whatever day this runs.
QDateTime timeOfDay(int hour, int minute) {
    return QDateTime(QDate::currentDate(), QTime(hour, minute), Qt::UTC);
}

} // namespace

// Hands out the one shared window, so a caller may get it with a reservation already in it.
// create() below gives a separate window for each call.
Reservierung *Reservierung::instance() {
    Reservierung *w = ZTWindow::shared<Reservierung>();
    w->ensureLoaded();
    return w;
}

Reservierung *Reservierung::create() {
    Reservierung *w = ZTWindow::fresh<Reservierung>();
    w->ensureLoaded();
    return w;
}

Reservierung::Reservierung()
    : ZTWindow(QStringLiteral("Reservierung"), {11340, 7410}) {
    setWindowTitle(QStringLiteral("Reservierung"));
    keepFreshState();
    setFixedBorder(true);
    buildControls();
    // Comes last, because setState looks up the toolbar's actions and reads von_, and both exist
    // only after buildControls.
    setState(State::New);
}

// The object names given here are what box(), text() and setText() search for. A box whose name no
// longer matches is skipped silently by setText and reads as empty through text(), so a renamed
// box has to be changed at its callers too.
void Reservierung::buildControls() {
    auto *root = new QVBoxLayout(this);
    // Has to run before the next line, which puts toolbar_ into the layout.
    buildToolbar();
    root->addWidget(toolbar_);

    const auto line = [](const char *name, QWidget *parent, bool readOnly = false) {
        return lineBox(parent, QString::fromLatin1(name), readOnly ? Look::Locked : Look::Edit);
    };
    const auto caption = [](const char *text, QWidget *parent) {
        return new QLabel(QString::fromUtf8(text), parent);
    };
    const auto button = [](const char *name, const QString &text, const char *tip,
                           QWidget *parent) {
        auto *b = new QPushButton(text, parent);
        b->setObjectName(QString::fromLatin1(name));
        if (tip)
            b->setToolTip(QString::fromUtf8(tip));
        return b;
    };

    auto *head = new QGridLayout;
    QLineEdit *id = line("id", this, true);
    QLineEdit *datum = line("datum", this, true);
    QLineEdit *mid = line("id_mid", this, true);
    QLineEdit *standort = line("id_standort", this, true);
    auto *standortButton = button("btn_getmandant_standort", QStringLiteral("..."), nullptr, this);
    QLineEdit *mandant = line("mandant", this, true);
    QLineEdit *ablauf = line("ablauf", this, true);
    auto *ablaufButton = button("btn_ablauf", QStringLiteral("..."), nullptr, this);
    // A date and a location's name show whole beside their buttons.
    const int dateWidth =
        ablauf->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 16;
    ablauf->setMinimumWidth(dateWidth);
    standort->setMinimumWidth(dateWidth);
    int column = 0;
    for (const auto &[label, edit, extra] :
         {std::tuple{"Nummer", id, static_cast<QPushButton *>(nullptr)},
          {"Datum", datum, nullptr},
          {"Bearbeiter", mid, nullptr},
          {"Standort", standort, standortButton},
          {"Reserviert durch", mandant, nullptr},
          {"Läuft ab am", ablauf, ablaufButton}}) {
        auto *cell = new QHBoxLayout;
        cell->addWidget(edit, 1);
        if (extra)
            cell->addWidget(extra);
        head->addWidget(caption(label, this), 0, column);
        head->addLayout(cell, 1, column);
        // The tenant's name is the longest value of the row.
        head->setColumnStretch(column, edit == mandant ? 2 : 1);
        ++column;
    }
    root->addLayout(head);

    // This hidden box carries the vehicle's internal id, the one res_neu is called with. The
    // number the user sees is a different value, from the reply's fznr field, and stands in
    // fahrzeug_nummer.
    QLineEdit *fzintern = line("fzintern", this);
    fzintern->setVisible(false);
    auto *vehicle = new QGroupBox(QStringLiteral("Fahrzeug"), this);
    auto *vg = new QGridLayout(vehicle);
    column = 0;
    for (const auto &[label, name] : {std::pair{"Nummer", "fahrzeug_nummer"},
                                      {"Hersteller", "fahrzeug_hersteller"},
                                      {"Modell", "fahrzeug_modell"},
                                      {"Typ", "fahrzeug_typ"},
                                      {"Kategorie", "fahrzeug_kategorie"},
                                      {"Kennzeichen", "fahrzeug_kennzeichen"}}) {
        vg->addWidget(caption(label, vehicle), 0, column);
        QLineEdit *e = line(name, vehicle, true);
        // A make, type or category of a few words shows whole.
        e->setMinimumWidth(18 * e->fontMetrics().averageCharWidth());
        vg->addWidget(e, 1, column);
        vg->setColumnStretch(column, 1);
        ++column;
    }
    vg->addWidget(caption("km", vehicle), 0, column);
    QLineEdit *km = line("kmstand", vehicle);
    km->setMinimumWidth(km->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    vg->addWidget(km, 1, column++);
    selectTruck_ = button("select_truck", QStringLiteral("..."), "Fahrzeug suchen", vehicle);
    vg->addWidget(selectTruck_, 1, column);
    root->addWidget(vehicle);

    auto *data = new QGroupBox(QStringLiteral("Reservierungsdaten"), this);
    auto *dg = new QGridLayout(data);
    von_ = new DateEdit(data);
    von_->setObjectName(QStringLiteral("von"));
    uhrzeitAb_ = new DateTimePicker(data);
    uhrzeitAb_->setObjectName(QStringLiteral("uhrzeit_ab"));
    uhrzeitAb_->setTimeFormat(QStringLiteral("HH:mm"));
    bis_ = new DateEdit(data);
    bis_->setObjectName(QStringLiteral("bis"));
    uhrzeitBis_ = new DateTimePicker(data);
    uhrzeitBis_->setObjectName(QStringLiteral("uhrzeit_bis"));
    uhrzeitBis_->setTimeFormat(QStringLiteral("HH:mm"));
    noend_ = new QCheckBox(QStringLiteral("auf weiteres"), data);
    noend_->setObjectName(QStringLiteral("noend"));
    grund_ = new QComboBox(data);
    grund_->setObjectName(QStringLiteral("grund"));
    for (const char *reason : kReasons)
        grund_->addItem(QString::fromUtf8(reason));
    // No reason is preselected; without this the combo box would settle on the first entry as soon
    // as it is filled.
    grund_->setCurrentIndex(-1);

    auto *lessee = new QGroupBox(data);
    auto *lg = new QGridLayout(lessee);
    lblKundeNr_ = caption("Kundennummer", lessee);
    lblKundeNr_->setObjectName(QStringLiteral("lbl_kunde_nr"));
    lblLieferantNr_ = caption("Lieferant Nr.", lessee);
    lblLieferantNr_->setObjectName(QStringLiteral("lbl_lieferant_nr"));
    QLineEdit *kunde = line("id_kunde", lessee, true);
    QLineEdit *lieferant = line("id_lieferant", lessee, true);
    auto *selectKunde =
        button("btn_select_kunde", QStringLiteral("Kunde"), "Kunden suchen", lessee);
    auto *selectLieferant =
        button("btn_select_lieferant", QStringLiteral("Lieferant"), "Lieferanten suchen", lessee);
    // Customer and supplier share this row: both labels and both boxes are in it, but only one
    // pair is visible at a time. The window starts with the customer pair, and kundenartUmschalten
    // swaps them.
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(lblKundeNr_);
    numberRow->addWidget(lblLieferantNr_);
    numberRow->addWidget(kunde, 1);
    numberRow->addWidget(lieferant, 1);
    numberRow->addWidget(selectKunde);
    numberRow->addWidget(selectLieferant);
    lg->addLayout(numberRow, 0, 0, 1, 3);
    lg->addWidget(caption("Firma", lessee), 1, 0);
    lg->addWidget(line("firma", lessee), 1, 1, 1, 2);
    lg->addWidget(caption("Strasse", lessee), 2, 0);
    lg->addWidget(line("strasse", lessee), 2, 1, 1, 2);
    QLineEdit *plz = line("plz", lessee);
    // Limits typing only, so a longer postcode that setText writes from a record is kept whole.
    TypingLimit::install(plz, 5);
    lg->addWidget(caption("PLZ / Ort", lessee), 3, 0);
    lg->addWidget(plz, 3, 1);
    lg->addWidget(line("ort", lessee), 3, 2);
    lg->addWidget(caption("Telefon", lessee), 4, 0);
    lg->addWidget(line("telefon", lessee), 4, 1, 1, 2);
    lg->addWidget(caption("E-Mail", lessee), 5, 0);
    lg->addWidget(line("email", lessee), 5, 1, 1, 2);
    lg->setColumnStretch(2, 2);
    lieferant->setVisible(false);
    lblLieferantNr_->setVisible(false);

    addCells(dg, 0, {caption("Reserviert von", data), von_, uhrzeitAb_});
    addCells(dg, 1, {caption("Reserviert bis", data), bis_, uhrzeitBis_});
    dg->addWidget(noend_, 2, 1, 1, 2);
    dg->setRowStretch(3, 1);
    dg->addWidget(caption("Reserviert für", data), 0, 3);
    dg->addWidget(grund_, 0, 4);
    dg->addWidget(lessee, 1, 3, 3, 2);
    dg->setColumnStretch(4, 1);
    root->addWidget(data, 1);

    root->addWidget(caption("Anmerkung", this));
    auto *note = new PlainTextEdit(this);
    note->setObjectName(QStringLiteral("anmerkung"));
    note->setMaxLength(254);
    note->setMaximumHeight(note->fontMetrics().lineSpacing() * 4 + 12);
    anmerkung_ = note;
    root->addWidget(anmerkung_);

    connect(standortButton, &QPushButton::clicked, this, &Reservierung::standortClicked);
    connect(ablaufButton, &QPushButton::clicked, this,
            [this] { Module4::pickDateToTextBox(box("ablauf")); });
    connect(selectTruck_, &QPushButton::clicked, this, &Reservierung::fahrzeugWaehlen);
    connect(selectKunde, &QPushButton::clicked, this, &Reservierung::selectKundeClicked);
    connect(selectLieferant, &QPushButton::clicked, this, &Reservierung::selectLieferantClicked);
    // Loading a reservation ticks the box by code: the same rule runs.
    connect(noend_, &QCheckBox::toggled, this, &Reservierung::noendToggled);
}

// The keys given here are used in two other places. setState looks up the keys of its table and
// uses the found action without a null check, so removing a button here means removing its row
// there. toolbarClick matches the same keys to the methods they run.
void Reservierung::buildToolbar() {
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addButton(toolbar_, "Speichern", QStringLiteral("Speichern"), imageListIcon("save"));
    addButton(toolbar_, "print", QStringLiteral("Drucken"), imageListIcon("print"));
    addButton(toolbar_, "stop", QStringLiteral("Beenden"));
    addButton(toolbar_, "stornieren", QStringLiteral("Stornieren"), imageListIcon("cancel"));
    addButton(toolbar_, "exit", QStringLiteral("Mietvertrag"), imageListIcon("mietvertrag_add"),
              QStringLiteral("Mietvertrag anlegen"));
    addButton(toolbar_, "longer", QStringLiteral("Gültigkeit"), imageListIcon("calendar_add"));
    addButton(toolbar_, "notices", QStringLiteral("Notizen"), imageListIcon("notices"));
    addButton(toolbar_, "documents", QStringLiteral("Dokumente"), imageListIcon("documents"));
    addButton(toolbar_, "merkliste", QStringLiteral("Wiedervorlage"), imageListIcon("bookmark"));
    // The key is read from the action at the time of the click; the loop stands after the last
    // addButton so that no button is left unwired.
    for (QAction *a : toolbar_->actions())
        connect(a, &QAction::triggered, this, [this, a] { toolbarClick(a->objectName()); });
}

void Reservierung::onLoad() {
    von_->setValue(QDate::currentDate());
    bis_->setValue(QDate::currentDate());
}

QLineEdit *Reservierung::box(const char *name) const {
    return findChild<QLineEdit *>(QString::fromLatin1(name));
}

QString Reservierung::text(const char *name) const {
    const QLineEdit *b = box(name);
    return b ? b->text() : QString();
}

void Reservierung::setText(const char *name, const QString &value) {
    if (QLineEdit *b = box(name))
        b->setText(value);
}

// Gives the reservation's number in plain digits, or an empty string when the id box holds no
// valid id, as with a reservation that has not been saved.
QString Reservierung::number() const {
    const auto id = windows::parseId(Variant(text("id").trimmed()));
    return id ? QString::number(*id) : QString();
}

// Returns null for a key that no button has.
QAction *Reservierung::button(const QString &key) const {
    for (QAction *a : toolbar_->actions())
        if (a->objectName() == key)
            return a;
    return nullptr;
}

// The start day itself counts as begun: a reservation from 5 March is begun on 5 March, but not on
// 4 March. An empty start date counts as not begun. The answer comes from von_ as it stands now,
// so the date must be filled before a state that depends on it is set.
bool Reservierung::begonnen() const {
    const std::optional<QDate> start = von_->value();
    return start && QDate::currentDate() >= *start;
}

// The toolbar by the reservation's state. Every action that changes the
// reservation, the expiry date too, needs the owning tenant's right.
void Reservierung::setState(State state) {
    const bool open = state == State::Open;
    const bool saved = state == State::Saved;
    const bool shown = state != State::New;
    const bool own = eigenerMandant_;
    const bool started = begonnen();
    // "stop" and "stornieren" are never enabled together: before the start day a reservation can
    // be cancelled, from that day on it can only be ended. An open one of the own tenant that
    // began yesterday has "stop" on and "stornieren" off. A closed one keeps printing, notices,
    // documents and the follow-up, and "longer" if the tenant matches.
    const std::pair<const char *, bool> enabled[] = {
        {"Speichern", state == State::New || saved || (open && own)},
        {"print", shown},
        {"stop", (open && own && started) || (saved && started)},
        {"stornieren", (open && own && !started) || (saved && !started)},
        {"exit", (open && own) || saved},
        {"longer", shown && own},
        {"notices", shown},
        {"documents", shown},
        {"merkliste", shown},
    };
    for (const auto &[key, on] : enabled)
        button(QString::fromLatin1(key))->setEnabled(on);
    if (state != State::New)
        selectTruck_->setVisible(state != State::Closed && own && !started);
}

// The visible text decides, not the tag: a supplier box with any text shows the supplier pair, and
// an empty one shows the customer pair. That is why the callers blank the text of the unused box,
// even where its tag is "0".
void Reservierung::kundenartUmschalten() {
    const bool supplier = !text("id_lieferant").isEmpty();
    lblLieferantNr_->setVisible(supplier);
    box("id_lieferant")->setVisible(supplier);
    lblKundeNr_->setVisible(!supplier);
    box("id_kunde")->setVisible(!supplier);
}

void Reservierung::noendToggled(bool on) {
    // The end date and time are only hidden; their values stay and show again when the tick is
    // removed.
    bis_->setVisible(!on);
    uhrzeitBis_->setVisible(!on);
}

// Serves the vehicle reply and the reservation reply alike, as both are read by the same field
// names. The mileage is not set here; res_neu writes it from the vehicle's km field.
void Reservierung::setVehicle(const Recordset &rs) {
    setText("fahrzeug_nummer", rs.text(QStringLiteral("fznr")));
    setText("fahrzeug_hersteller", rs.text(QStringLiteral("hersteller")));
    setText("fahrzeug_modell", rs.text(QStringLiteral("modell")));
    setText("fahrzeug_typ", rs.text(QStringLiteral("typ")));
    setText("fahrzeug_kennzeichen", rs.text(QStringLiteral("kennzeichen")));
    setText("fahrzeug_kategorie", rs.text(QStringLiteral("kategorie")));
}

void Reservierung::res_neu(qint64 fznrIntern) {
    // The vehicle is asked for first: one the server does not know leaves
    // the window as it was (half a new reservation on a saved one would
    // save that one without its vehicle), and a window that has shown
    // nothing yet goes again.
    std::shared_ptr<ZTConsumer> vehicle;
    // Zero or a negative id asks the server nothing, and vehicle stays null; the filling further
    // down tests that pointer to tell the two cases apart.
    if (fznrIntern > 0) {
        vehicle = sharedConsumer().getInstance();
        vehicle->initializeAction(session().serverHost, QStringLiteral("fahrzeuge"),
                                  QStringLiteral("doGetFahrzeug"));
        vehicle->addParameter(QStringLiteral("id_fahrzeug"), QString::number(fznrIntern));
        vehicle->process();
        if (!vehicle->hasData) {
            rentalcontracts::reportNotFound(
                *vehicle, QStringLiteral("Unter dieser Nummer wurde kein Fahrzeug gefunden"),
                QStringLiteral("Kein Fahrzeug gefunden"), QString::number(fznrIntern));
            // A window that is already open stays. Deletion is put off to the event loop, so this
            // method and its caller can still return through the object.
            if (!subWindow() && !isVisible())
                deleteLater();
            return;
        }
    }
    showWindow();
    // Every box, tag and choice as the opened window showed them: nothing
    // of a reservation shown before goes with the new one.
    restoreFreshState();
    setText("datum", isoToday());
    setIdBox(box("id_mid"), sessionUserId(), sessionUserName());
    // The default times cover whole days, from 00:00 on the first day to 23:59 on the last.
    uhrzeitAb_->setValue(timeOfDay(0, 0));
    uhrzeitBis_->setValue(timeOfDay(23, 59));
    // Must follow restoreFreshState, which would otherwise wipe the vehicle's data again.
    if (vehicle) {
        setVehicle(*vehicle->dataset);
        setText("kmstand", vehicle->dataset->text(QStringLiteral("km")));
    }
    // A negative id is stored as 0, the same as no vehicle: -5 becomes "0", and 812 becomes "812".
    setText("fzintern", QString::number(qMax<qint64>(fznrIntern, 0)));
    setText("mandant", session().mandantName);
    setIdBox(box("id_standort"), settingsStore().text(QStringLiteral("User:id_standort")),
             settingsStore().text(QStringLiteral("User:standort_label")));
    // The start date may be filled after this call, since it has no effect on the buttons of a new
    // reservation.
    setState(State::New);
    von_->setValue(QDate::currentDate());
    bis_->setValue(QDate::currentDate());
    kundenartUmschalten();
}

// Returns false for an invalid number or an unknown reservation, with the window neither shown nor
// changed; the caller that made a fresh window uses this to remove it.
bool Reservierung::show_res(const QString &resnumber) {
    const auto id = windows::parseId(Variant(resnumber.trimmed()));
    if (!id)
        return false;
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("ReservierungController"),
                              QStringLiteral("doGetReservierung"));
    request->addParameter(QStringLiteral("id"), QString::number(*id));
    request->process();
    if (!request->hasData) {
        rentalcontracts::reportNotFound(
            *request, QStringLiteral("Unter dieser Nummer wurde keine Reservierung gefunden"),
            QStringLiteral("Keine Reservierung gefunden"), QString::number(*id));
        return false;
    }
    // An open window is refilled where it stands.
    if (!isVisible())
        showWindow();
    // The steps below depend on the values filled in here: they read the customer, supplier and
    // tenant boxes, and setState takes the start date from von_.
    request->fillForm(this);
    // A "0" stands for no customer or no supplier. It is blanked before kundenartUmschalten runs,
    // which would take the text "0" for a supplier and show the wrong pair.
    for (const char *lessee : {"id_lieferant", "id_kunde"})
        if (text(lessee).trimmed() == u"0")
            setText(lessee, QString());
    kundenartUmschalten();
    setVehicle(*request->dataset);

    const QString owner = text("mandant").trimmed();
    // The tenant's name is compared without outer blanks, and the deputy right is asked for only
    // when the names differ. The result has to be in place before setState, which reads it.
    eigenerMandant_ = owner == session().mandantName.trimmed() ||
                      Module4::hasVertretungsberechtigung(Variant(owner));
    const QString status = request->dataset->text(QStringLiteral("status")).trimmed();
    // Only status "0" is open. Any other value, an empty one included, shows the reservation as
    // closed, so nothing but "longer" can then be changed.
    setState(status == u"0" ? State::Open : State::Closed);
    return true;
}

// Lets the user pick a vehicle and starts a new reservation with it; cancelling leaves the window
// as it was.
void Reservierung::make_res() {
    const QString answer =
        Module4::selectFahrzeug(false, Variant(1), Variant(true), false).value.toString();
    const QStringList fields = answer.split(u'#');
    // The close box answers "False": fewer than ten fields, no vehicle.
    if (answer.isEmpty() || fields.size() < 10)
        return;
    // The tenth field, index 9, is the internal vehicle id that res_neu expects. If it is no valid
    // id, nothing happens.
    if (const auto id = windows::parseId(Variant(fields[9].trimmed())))
        res_neu(*id);
}

// Called by the supplier list and by the registered operation, which runs res_neu(0) first. An
// invalid id changes nothing, and a supplier without data keeps the lessee already shown.
void Reservierung::setLieferant(const QString &id) {
    const auto supplier = windows::parseId(Variant(id.trimmed()));
    if (!supplier)
        return;
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("LieferantController"),
                              QStringLiteral("getLieferant"));
    request->addParameter(QStringLiteral("id_lieferant"), QString::number(*supplier));
    request->process();
    if (request->hasData) {
        const suppliers::Supplier lessee = suppliers::fromRecord(*request->dataset);
        setIdBox(box("id_lieferant"), QString::number(*supplier), QString::number(*supplier));
        // A reservation has one lessee, so taking a supplier drops the customer: "0" goes into the
        // tag and the visible text is emptied. selectKundeClicked does the same the other way
        // round.
        setIdBox(box("id_kunde"), QStringLiteral("0"), QString());
        showLessee(
            {lessee.firma, lessee.strasse, lessee.plz, lessee.ort, lessee.phone, lessee.email});
    }
    kundenartUmschalten();
}

// The address boxes serve a customer and a supplier alike.
void Reservierung::showLessee(const QStringList &address) {
    const char *const boxes[] = {"firma", "strasse", "plz", "ort", "telefon", "email"};
    // The address must come in the order of the box names. value(i) gives an empty string past the
    // end of the list, so a short list clears the remaining boxes and leaves nothing of the
    // previous lessee.
    for (int i = 0; i < int(std::size(boxes)); ++i)
        setText(boxes[i], address.value(i));
}

void Reservierung::selectKundeClicked() {
    // Empties the main window's tag before the picker opens, so that no earlier value is left in
    // it.
    if (HauptInterface *main = mainWindow())
        main->setTag(QString());
    const Module4::PickResult pick = Module4::selectKunde(true);
    // Without a request or without data the lessee on show stays as it is.
    if (!pick.request || !pick.request->hasData)
        return;
    const customers::Customer lessee = customers::fromRecord(*pick.request->dataset);
    setIdBox(box("id_lieferant"), QStringLiteral("0"), QString());
    setIdBox(box("id_kunde"), lessee.kdnr, lessee.kdnr);
    showLessee({lessee.firma, lessee.street, lessee.plz, lessee.ort, lessee.phone, lessee.email});
    kundenartUmschalten();
}

void Reservierung::selectLieferantClicked() {
    // The supplier list answers later through setLieferant, by name.
    ZTWindow::shared<Lieferanten>()->getlieferantenid(this);
}

void Reservierung::standortClicked() {
    Module4::takeChoice(box("id_standort"), Module4::selectUserStandort(this));
}

// Finds the key in the table and runs its method; an unknown key does nothing. Two keys differ
// from what they seem to say: "stop" ends the reservation and "exit" turns it into a rental
// contract, and neither simply closes the window.
void Reservierung::toolbarClick(const QString &key) {
    const std::pair<const char *, std::function<void()>> actions[] = {
        {"Speichern", [this] { reservierungSpeichern(); }},
        {"stornieren", [this] { reservierungStornieren(); }},
        {"stop", [this] { reservierungBeenden(); }},
        {"longer", [this] { reservierungVerlaengern(); }},
        {"exit", [this] { inMietvertragUmwandeln(); }},
        {"print", [this] { drucken(); }},
        {"notices",
         [this] { openPage("NoticesController", QStringLiteral("Notizen zu Reservierung")); }},
        {"documents",
         [this] { openPage("DocumentsController", QStringLiteral("Dokumente zu Reservierung")); }},
        {"merkliste", [this] { openMerkliste(); }},
    };
    for (const auto &[name, run] : actions)
        if (key == QLatin1String(name)) {
            run();
            return;
        }
}
