/*
 * Builds the window for a rental offer and fills it either as a new offer or from a saved one. The
 * constructor creates the controls and then connects them; onLoad fetches the tenant's insurance
 * settings and puts in the defaults of a new offer. After that, createMietangebot prepares a new
 * offer from a vehicle, customer or request, while showAngebot loads a saved one and locks it.
 * Both can run repeatedly on the same window, and used_ tells createMietangebot when old contents
 * must be cleared first. The controls are found by object name, so names and creation order are
 * part of how the form works.
 */
#include "rental/planning/mietangebot.h"

#include "common/replyfields.h"
#include "core/eingabeart.h"
#include "core/imagelist.h"
#include "core/session.h"
#include "core/sessionuser.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/webview/webview.h"
#include "platform/widgets/dateedit.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "shell/startup.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace forms;

namespace {

// Buttons that need an offer number, in the toolbar's state table.
const char *const kNumberActions[] = {"Drucken", "email",          "copy",
                                      "notices", "do_mietvertrag", "merkliste"};

// The values pass through fromBgr, blue in the high byte. Grey and pure green read the same in
// either byte order; another colour would have to be written as BGR.
constexpr unsigned kNoticesGrey = 0xE0E0E0;
constexpr unsigned kNoticesGreen = 0xFF00;

QLineEdit *lineEdit(const char *name, QWidget *parent) {
    return lineBox(parent, QString::fromLatin1(name));
}

// A wrapped text keeps the height its lines need at the width it gets; a
// grid alone gives it one line.
class WrappedLabel : public QLabel {
public:
    WrappedLabel(const QString &text, QWidget *parent)
        : QLabel(text, parent) {
        setWordWrap(true);
    }

protected:
    void resizeEvent(QResizeEvent *event) override {
        // The height can be worked out only once the width is known, hence here and not in the
        // constructor. Setting the minimum height can cause another layout pass and another
        // resize; the comparison with the present minimum ends that cycle once the height fits. A
        // negative result from heightForWidth is ignored.
        QLabel::resizeEvent(event);
        const int needed = heightForWidth(width());
        if (needed > 0 && needed != minimumHeight())
            setMinimumHeight(needed);
    }
};

// The name is optional because most captions are never looked up; it is given to the labels that
// correspond to named controls of the form.
QLabel *label(const QString &text, QWidget *parent, const char *name = nullptr) {
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton *pushButton(const char *name, const QString &text, QWidget *parent) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// An option array "name(0)", "name(1)", … in a group box, one button a row.
QButtonGroup *optionArray(const char *name, const QStringList &captions, QWidget *parent,
                          QLayout *layout) {
    // The id of a button is its position in the captions, so the order of the captions is the
    // meaning of the choice: in "zeitraum", id 2 is "Monat" and its button is named "zeitraum(2)".
    // The group is exclusive by Qt's default.
    auto *group = new QButtonGroup(parent);
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QRadioButton(captions[i], parent);
        b->setObjectName(QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(i));
        group->addButton(b, i);
        layout->addWidget(b);
    }
    return group;
}

QGroupBox *groupBox(const QString &title, QWidget *parent) {
    return new QGroupBox(title, parent);
}

} // namespace

Mietangebot *Mietangebot::instance() {
    // The shared window is reused between calls, while create() below makes a separate one. Both
    // are loaded before the caller gets them, so the defaults are in place when an offer is
    // created or shown.
    Mietangebot *w = ZTWindow::shared<Mietangebot>();
    w->ensureLoaded();
    return w;
}

Mietangebot *Mietangebot::create() {
    Mietangebot *w = ZTWindow::fresh<Mietangebot>();
    w->ensureLoaded();
    return w;
}

Mietangebot::Mietangebot()
    : ZTWindow(QStringLiteral("Mietangebot"), {12000, 8700}) {
    setWindowTitle(QStringLiteral("Mietangebot"));
    // The controls must exist before they are connected. Connecting afterwards also keeps
    // tabClicked quiet while the tabs are added, since QTabBar reports a change when its first tab
    // becomes current.
    buildControls();
    connectHandlers();
}

// Creation order is the save's parameter order: the header's validity, the
// terms, the remarks, customer and vehicle, then the rest of the header.
void Mietangebot::buildControls() {
    auto *root = new QVBoxLayout(this);
    auto *header = new QGridLayout;

    QLineEdit *validTo = lineEdit("valid_to", this);
    auto *command2 = pushButton("Command2", QStringLiteral("..."), this);

    tabStrip_ = new QTabBar(this);
    tabStrip_->setObjectName(QStringLiteral("TabStrip2"));
    for (const char *tab :
         {"Kunde und Fahrzeug", "Mietbedingungen", "Mietbausteine", "Allgemeine Anmerkungen"})
        tabStrip_->addTab(QString::fromUtf8(tab));
    // The frames share one place and are shown or hidden, never raised:
    // raising would change the order in which the save sends their controls.
    auto *frames = new QWidget(this);
    auto *framesGrid = new QGridLayout(frames);
    framesGrid->setContentsMargins(0, 0, 0, 0);
    // All four places exist before the loop fills them out of index order. The index is that of
    // the tab, so frame6_[1] belongs to "Mietbedingungen"; the loop's order 1, 3, 0, 2 is the
    // creation order and matches the build calls below it.
    frame6_ = {nullptr, nullptr, nullptr, nullptr};
    for (int i : {1, 3, 0, 2}) {
        frame6_[i] = new QWidget(frames);
        frame6_[i]->setObjectName(QStringLiteral("Frame6(%1)").arg(i));
        framesGrid->addWidget(frame6_[i], 0, 0);
    }
    buildTermsFrame(frame6_[1]);
    buildRemarksFrame(frame6_[3]);
    buildCustomerVehicleFrame(frame6_[0]);
    buildComponentsFrame(frame6_[2]);
    // Hides the three other frames, which share one grid cell and would otherwise lie on top of
    // each other. The handler for tab changes is not connected yet, so the first frame has to be
    // chosen by hand.
    showFrame(0);

    QLineEdit *standort = lineEdit("id_standort", this);
    standort->setReadOnly(true);
    auto *standortButton = pushButton("btn_getmandant_standort", QStringLiteral("..."), this);
    QLineEdit *mitarbeiter = lineEdit("id_mitarbeiter", this);
    mitarbeiter->setReadOnly(true);

    // The toolbar is created here, between id_mitarbeiter and vertragsdatum, because it contains
    // named controls that take their place in the creation order. Where it appears is decided
    // separately, when it is added to the root layout.
    buildToolbar();

    QLineEdit *datum = lineEdit("vertragsdatum", this);
    auto *command1 = pushButton("Command1", QStringLiteral("..."), this);
    QLineEdit *nr = lineEdit("vertragsnr", this);
    nr->setReadOnly(true);
    QLineEdit *mandant = lineEdit("mandant", this);
    mandant->setReadOnly(true);
    // This box is never placed in a layout or shown. It stays a named control of the form so that
    // the vehicle's internal number can be kept with the other fields.
    QLineEdit *fahrzeugId = lineEdit("internefznr", this);
    fahrzeugId->setVisible(false);

    addCells(header, 0,
             {label(QStringLiteral("Angebotsnr.:"), this), nr, label(QStringLiteral("Datum"), this),
              datum, command1, label(QStringLiteral("Gültig bis"), this), validTo, command2});
    addCells(header, 1,
             {label(QStringLiteral("Sachbearbeiter"), this), mitarbeiter,
              label(QStringLiteral("Standort"), this), standort, standortButton});
    header->addWidget(mandant, 1, 5, 1, 3);
    header->setColumnStretch(1, 1);
    header->setColumnStretch(3, 1);
    header->setColumnStretch(6, 1);

    root->addWidget(toolbar_);
    root->addLayout(header);
    root->addWidget(tabStrip_);
    root->addWidget(frames, 1);

    // Qt's own tab order follows creation, which here serves the save and not the eye. The chain
    // below makes the Tab key follow the header as it is seen, from the offer number to the tabs.
    setTabOrder(nr, datum);
    setTabOrder(datum, command1);
    setTabOrder(command1, validTo);
    setTabOrder(validTo, command2);
    setTabOrder(command2, mitarbeiter);
    setTabOrder(mitarbeiter, standort);
    setTabOrder(standort, standortButton);
    setTabOrder(standortButton, tabStrip_);

    connect(command1, &QPushButton::clicked, this,
            [this] { Module4::pickDateToTextBox(box("vertragsdatum")); });
    connect(command2, &QPushButton::clicked, this,
            [this] { Module4::pickDateToTextBox(box("valid_to")); });
    connect(standortButton, &QPushButton::clicked, this, &Mietangebot::standortClicked);
}

void Mietangebot::buildTermsFrame(QWidget *page) {
    auto *grid = new QGridLayout(page);

    QGroupBox *insurance = groupBox(QStringLiteral("Versicherung"), page);
    auto *insuranceGrid = new QGridLayout(insurance);
    // Created before sb_kasko although it is placed below it; the grid rows set the look, the
    // creation order is separate and must not be tidied to match.
    QLineEdit *sbHaftpflicht = lineEdit("sb_haftpflicht", insurance);
    QLineEdit *sbKasko = lineEdit("sb_kasko", insurance);
    auto *insuranceOptions = new QVBoxLayout;
    // Button 0 stands for insurance by the renter and button 1 for insurance by the lessor.
    // applyInsuranceDefaults chooses by these numbers, so the captions cannot be swapped alone.
    versicherung_ = optionArray("versicherung",
                                {QStringLiteral("durch Mieter"), QStringLiteral("durch Vermieter")},
                                insurance, insuranceOptions);
    insuranceGrid->addLayout(insuranceOptions, 0, 0, 1, 2);
    insuranceGrid->addWidget(label(QStringLiteral("Selbstbeteiligung bei"), insurance), 1, 0, 1, 2);
    insuranceGrid->addWidget(label(QStringLiteral("Kasko"), insurance), 2, 0);
    insuranceGrid->addWidget(sbKasko, 2, 1);
    insuranceGrid->addWidget(label(QStringLiteral("Haftpflicht"), insurance), 3, 0);
    insuranceGrid->addWidget(sbHaftpflicht, 3, 1);

    QLineEdit *gesamtpreis = lineEdit("gesamtpreis", page);
    gesamtpreis->setReadOnly(true);

    QGroupBox *agreements = groupBox(QStringLiteral("Weitere Vereinbarungen"), page);
    auto *agreementsLayout = new QVBoxLayout(agreements);
    sonstiges_ = new QPlainTextEdit(agreements);
    sonstiges_->setObjectName(QStringLiteral("sonstiges"));
    agreementsLayout->addWidget(sonstiges_);

    QGroupBox *invoicing = groupBox(QStringLiteral("Rechnungsstellung"), page);
    auto *invoicingLayout = new QVBoxLayout(invoicing);
    teilrech_ = optionArray("teilrech_ja_nein",
                            {QStringLiteral("1 Rechnung über Gesamtmietzeitraum"),
                             QStringLiteral("Teilrechnungen nach jeweils 1 Monat")},
                            invoicing, invoicingLayout);

    QGroupBox *other = groupBox(QStringLiteral("Sonstiges"), page);
    auto *otherGrid = new QGridLayout(other);
    QLineEdit *kaution = lineEdit("kaution", other);
    QLineEdit *wbw = lineEdit("wbw", other);
    otherGrid->addWidget(label(QStringLiteral("Kaution"), other), 0, 0);
    otherGrid->addWidget(kaution, 0, 1);
    otherGrid->addWidget(label(QStringLiteral("Wiederbeschaffungswert"), other), 1, 0);
    otherGrid->addWidget(wbw, 1, 1);

    QGroupBox *km = groupBox(QStringLiteral("km-Preis"), page);
    auto *kmGrid = new QGridLayout(km);
    QLineEdit *kmextra = lineEdit("kmextra", km);
    QLineEdit *inclkm = lineEdit("inclkm", km);
    auto *kmOptions = new QVBoxLayout;
    kmbegr_ = optionArray("kmbegr_ja_nein",
                          {QStringLiteral("km unbegrenzt"), QStringLiteral("km-Abrechnung")}, km,
                          kmOptions);
    // The labels are kept in the order of their names, not of their places. In the grid they read
    // as two lines: "incl.", the box, "km", "pro Tag", then "zzgl.", the box, "jeder weitere km".
    // Index 0 is the period caption that resetToNewOffer sets back to "pro Tag".
    kmLabels_ = {label(QStringLiteral("pro Tag"), km, "Label8"),
                 label(QStringLiteral("incl."), km, "Label9"),
                 label(QStringLiteral("jeder weitere km"), km, "Label10"),
                 label(QStringLiteral("km"), km, "Label11"),
                 label(QStringLiteral("zzgl."), km, "Label12")};
    kmGrid->addLayout(kmOptions, 0, 0, 1, 4);
    kmGrid->addWidget(kmLabels_[1], 1, 0);
    kmGrid->addWidget(inclkm, 1, 1);
    kmGrid->addWidget(kmLabels_[3], 1, 2);
    kmGrid->addWidget(kmLabels_[0], 1, 3);
    kmGrid->addWidget(kmLabels_[4], 2, 0);
    kmGrid->addWidget(kmextra, 2, 1);
    kmGrid->addWidget(kmLabels_[2], 2, 2, 1, 2);

    QGroupBox *price = groupBox(QStringLiteral("Mietpreis"), page);
    auto *priceLayout = new QHBoxLayout(price);
    QLineEdit *mietpreis = lineEdit("mietpreis", price);
    // Both captions are changed later, so they are kept as members: this one is set back to "pro
    // Tag" for a new offer, and "(netto)" becomes "(brutto)" in onLoad if the session works with
    // prices including VAT.
    label6_ = label(QStringLiteral("pro Tag"), price, "Label6");
    label7_ = label(QStringLiteral("(netto)"), price, "Label7");
    priceLayout->addWidget(mietpreis, 1);
    priceLayout->addWidget(label7_);
    priceLayout->addWidget(label6_);

    QGroupBox *tariff = groupBox(QStringLiteral("Miettarif"), page);
    auto *tariffLayout = new QHBoxLayout(tariff);
    QLineEdit *idTarif = lineEdit("id_tarif", tariff);
    idTarif->setReadOnly(true);
    btnTarif_ = pushButton("btn_tarif", QStringLiteral("..."), tariff);
    tariffLayout->addWidget(idTarif, 1);
    tariffLayout->addWidget(btnTarif_);

    // The end of the rental is created before its beginning, the reverse of how the two rows are
    // laid out further down.
    QLineEdit *mietende = lineEdit("mietende", page);
    QLineEdit *mietbeginn = lineEdit("mietbeginn", page);

    QGroupBox *period = groupBox(QStringLiteral("Berechnungsgrundlage"), page);
    auto *periodLayout = new QVBoxLayout(period);
    zeitraum_ = optionArray(
        "zeitraum", {QStringLiteral("Tag"), QStringLiteral("Woche"), QStringLiteral("Monat")},
        period, periodLayout);

    // Each date has a text box and a calendar beside it. The box holds the value of the form; a
    // date taken in the calendar is copied into it by connectHandlers, and showAngebot sets the
    // calendars from the boxes.
    calendar1_ = new DateEdit(page);
    calendar1_->setObjectName(QStringLiteral("Calendar1"));
    calendar2_ = new DateEdit(page);
    calendar2_->setObjectName(QStringLiteral("Calendar2"));

    auto *dates = new QGridLayout;
    addCells(dates, 0, {label(QStringLiteral("Mietbeginn"), page), mietbeginn, calendar1_});
    addCells(dates, 1, {label(QStringLiteral("Mietende"), page), mietende, calendar2_});
    auto *total = new QHBoxLayout;
    total->addWidget(label(QStringLiteral("Gesamtpreis"), page));
    total->addWidget(gesamtpreis, 1);

    grid->addLayout(dates, 0, 0);
    grid->addWidget(period, 0, 1);
    grid->addWidget(tariff, 0, 2);
    grid->addWidget(price, 1, 0);
    grid->addWidget(km, 1, 1, 1, 2);
    grid->addWidget(insurance, 2, 0);
    grid->addWidget(other, 2, 1);
    grid->addWidget(invoicing, 2, 2);
    grid->addWidget(agreements, 3, 0, 1, 2);
    grid->addLayout(total, 3, 2, Qt::AlignTop);
    grid->setRowStretch(3, 1);

    // Links each widget to the one before it, so the list can be edited as a whole. The first has
    // no predecessor and is only remembered: 24 widgets give 23 links. The order is that of the
    // screen, with the read-only total last.
    QWidget *previous = nullptr;
    for (QWidget *w : std::initializer_list<QWidget *>{mietbeginn,
                                                       calendar1_,
                                                       mietende,
                                                       calendar2_,
                                                       zeitraum_->button(0),
                                                       zeitraum_->button(1),
                                                       zeitraum_->button(2),
                                                       idTarif,
                                                       btnTarif_,
                                                       mietpreis,
                                                       kmbegr_->button(0),
                                                       kmbegr_->button(1),
                                                       inclkm,
                                                       kmextra,
                                                       versicherung_->button(0),
                                                       versicherung_->button(1),
                                                       sbKasko,
                                                       sbHaftpflicht,
                                                       kaution,
                                                       wbw,
                                                       teilrech_->button(0),
                                                       teilrech_->button(1),
                                                       sonstiges_,
                                                       gesamtpreis}) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }

    // The kilometres get the input kind Ziffern, the six amounts the kind Waehrung. The total is
    // not in the list, since it is read-only.
    Module4::setArt(inclkm, Module4::Art::Ziffern);
    for (QLineEdit *amount : {mietpreis, kmextra, kaution, wbw, sbKasko, sbHaftpflicht})
        Module4::setArt(amount, Module4::Art::Waehrung);
}

void Mietangebot::buildRemarksFrame(QWidget *page) {
    auto *layout = new QVBoxLayout(page);
    freitext_ = new QPlainTextEdit(page);
    freitext_->setObjectName(QStringLiteral("freitext"));
    layout->addWidget(label(QStringLiteral("Allgemeine Anmerkungen"), page));
    layout->addWidget(freitext_, 1);
}

void Mietangebot::buildCustomerVehicleFrame(QWidget *page) {
    auto *grid = new QGridLayout(page);

    QGroupBox *vehicle = groupBox(QStringLiteral("Fahrzeug"), page);
    auto *vg = new QGridLayout(vehicle);
    selectTruck_ = pushButton("select_truck", QStringLiteral("Fahrzeug suchen"), vehicle);
    vg->addWidget(selectTruck_, 0, 0, 1, 3);
    int row = 1;
    // Adds one captioned row and moves the shared counter on. A single box spans columns 1 and 2,
    // while two boxes take one column each, so "fznr" and "fznr2" together are as wide as
    // "hersteller". The button sits in row 0, so the eight calls fill rows 1 to 8 and leave row at
    // 9, the empty row that takes up the spare height.
    const auto vehicleRow = [&](const char *caption, std::initializer_list<const char *> names) {
        vg->addWidget(label(QString::fromUtf8(caption), vehicle), row, 0);
        int column = 1;
        for (const char *name : names)
            vg->addWidget(lineEdit(name, vehicle), row, column++, 1, names.size() == 1 ? 2 : 1);
        ++row;
    };
    vehicleRow("Fahrzeugnr.", {"fznr", "fznr2"});
    vehicleRow("Hersteller", {"hersteller"});
    vehicleRow("Modell", {"modell"});
    vehicleRow("Typ", {"typ"});
    vehicleRow("Kategorie", {"kategorie"});
    vehicleRow("Detail", {"fzaufbau"});
    vehicleRow("Kennzeichen", {"kennzeichen"});
    vehicleRow("Fahrgestellnr.", {"idnr"});
    vg->setRowStretch(row, 1);

    // Created bottom up, as the save sends them; laid out top down.
    QGroupBox *customer = groupBox(QStringLiteral("Kunde"), page);
    auto *cg = new QGridLayout(customer);
    QLineEdit *email = lineEdit("kunde_email", customer);
    QLineEdit *fax = lineEdit("kunde_fax", customer);
    QLineEdit *telefon = lineEdit("kunde_telefon", customer);
    QLineEdit *freiekdnr = lineEdit("freiekdnr", customer);
    QLineEdit *vertreter = lineEdit("vertretendurch", customer);
    QLineEdit *land = lineEdit("land", customer);
    QLineEdit *ort = lineEdit("ort", customer);
    QLineEdit *plz = lineEdit("plz", customer);
    QLineEdit *strasse = lineEdit("strasse", customer);
    QLineEdit *firma = lineEdit("firma", customer);
    QLineEdit *kundennr = lineEdit("kundennr", customer);
    kundennr->setReadOnly(true);
    btnSelectKunde_ = pushButton("btn_select_kunde", QStringLiteral("Kunden suchen"), customer);
    btnAddKunde_ = pushButton("btn_add_kunde", QStringLiteral("Neuer Kunde"), customer);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnSelectKunde_);
    buttons->addWidget(btnAddKunde_);
    buttons->addStretch(1);
    cg->addLayout(buttons, 0, 0, 1, 3);
    cg->addWidget(label(QStringLiteral("Kundennr.:"), customer), 1, 0);
    cg->addWidget(kundennr, 1, 1);
    cg->addWidget(freiekdnr, 1, 2);
    // Only the layout follows this list. Postcode and town share a line and are put in when the
    // loop reaches "land": Firma is row 2, Strasse 3, PLZ Ort 4, Land 5, and so on to E-Mail in
    // row 9, which leaves row 10 for the hint.
    const QList<std::pair<const char *, QLineEdit *>> rows = {
        {"Firma", firma},     {"Strasse", strasse},
        {"Land", land},       {"vertreten durch", vertreter},
        {"Telefon", telefon}, {"Fax", fax},
        {"E-Mail", email}};
    row = 2;
    for (const auto &[caption, edit] : rows) {
        if (edit == land) {
            cg->addWidget(label(QStringLiteral("PLZ Ort"), customer), row, 0);
            cg->addWidget(plz, row, 1);
            cg->addWidget(ort, row, 2);
            ++row;
        }
        cg->addWidget(label(QString::fromUtf8(caption), customer), row, 0);
        cg->addWidget(edit, row, 1, 1, 2);
        ++row;
    }
    auto *hint = new WrappedLabel(QStringLiteral("Wenn der Interessent nicht in den Kundenstamm "
                                                 "aufgenommen werden soll, können Sie die "
                                                 "Anschrift auch direkt hier erfassen."),
                                  customer);
    cg->addWidget(hint, row, 0, 1, 3);
    cg->setColumnStretch(2, 1);

    // The customer boxes were created from the bottom up, so without this chain the Tab key would
    // run backwards through them.
    QWidget *order[] = {kundennr, freiekdnr, firma,   strasse, plz,  ort,
                        land,     vertreter, telefon, fax,     email};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Lists existing rental contracts. The captions come in onLoad, where they are translated, and
    // resetToNewOffer removes the rows so that those of an earlier customer or vehicle do not
    // remain.
    listView3_ = new QTreeWidget(page);
    listView3_->setObjectName(QStringLiteral("ListView3"));
    listView3_->setRootIsDecorated(false);
    listView3_->setUniformRowHeights(true);

    grid->addWidget(vehicle, 0, 0);
    grid->addWidget(customer, 0, 1);
    grid->addWidget(label(QStringLiteral("Vorhandene Mietverträge"), page), 1, 0, 1, 2);
    grid->addWidget(listView3_, 2, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
}

void Mietangebot::buildComponentsFrame(QWidget *page) {
    auto *layout = new QVBoxLayout(page);
    // The components are not controls of this form but a page from the server; showComponents
    // loads it for one offer, or with id 0 for an offer that has no number yet.
    webMietbausteine_ = new WebView(page);
    webMietbausteine_->setObjectName(QStringLiteral("web_mietbausteine"));
    auto *add = pushButton("btn_add_mietbaustein", QStringLiteral("Mietbaustein hinzufügen"), page);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(add);
    layout->addWidget(webMietbausteine_, 1);
    layout->addLayout(row);
    connect(add, &QPushButton::clicked, this, &Mietangebot::addMietbausteinClicked);
}

void Mietangebot::buildToolbar() {
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The object name given here is the key by which button() finds the action and toolbarClick
    // tells which one was pressed. The spaces around this caption, seven before and nine after,
    // only make the button wider.
    addButton(toolbar_, "Speichern",
              QString(7, u' ') + QStringLiteral("Speichern") + QString(9, u' '),
              imageListIcon("save"), QStringLiteral("Speichern"));
    addButton(toolbar_, "copy", QStringLiteral("Kopieren"), imageListIcon("copy"));
    addButton(toolbar_, "notices", QStringLiteral("Notizen"), imageListIcon("notices"));
    addButton(toolbar_, "do_mietvertrag", QStringLiteral("Mietvertrag"),
              imageListIcon("mietvertrag_add"),
              QStringLiteral("Mietvertrag aus Mietangebot erstellen"));
    addButton(toolbar_, "merkliste", QStringLiteral("Wiedervorlage"), imageListIcon("bookmark"));
    addButton(toolbar_, "Drucken", QStringLiteral("Mietangebot"), imageListIcon("print"),
              QStringLiteral("Mietangebot drucken"));
    addButton(toolbar_, "email", QStringLiteral("Mietangebot"), imageListIcon("email"),
              QStringLiteral("Mietangebot per email versenden"));
    toolbar_->addSeparator();
    numNotices_ = new QLineEdit(QStringLiteral("0"), toolbar_);
    numNotices_->setObjectName(QStringLiteral("num_notices"));
    numNotices_->setReadOnly(true);
    numNotices_->setAlignment(Qt::AlignCenter);
    // Room for six digits plus 12 pixels for the frame: with digits 8 pixels wide the limit is 60.
    // It follows the font, so a larger one does not cut the number off.
    numNotices_->setMaximumWidth(numNotices_->fontMetrics().horizontalAdvance(u'0') * 6 + 12);
    toolbar_->addWidget(numNotices_);
    reportLanguage_ = new QComboBox(toolbar_);
    reportLanguage_->setObjectName(QStringLiteral("ReportLanguage"));
    toolbar_->addWidget(reportLanguage_);
    // The separator and the two embedded widgets are actions of the toolbar as well, but have no
    // object name; skipping them leaves the real buttons. Each lambda holds its own action and
    // passes on its name as the key.
    for (QAction *a : toolbar_->actions())
        if (!a->objectName().isEmpty())
            connect(a, &QAction::triggered, this, [this, a] { toolbarClick(a->objectName()); });
}

void Mietangebot::connectHandlers() {
    // Adding or removing tabs shifts the indexes that tabClicked and showFrame work with, so the
    // tabs, frame6_ and the check for index 1 have to change together.
    connect(tabStrip_, &QTabBar::currentChanged, this, &Mietangebot::tabClicked);
    connect(selectTruck_, &QPushButton::clicked, this, &Mietangebot::selectTruckClicked);
    connect(btnSelectKunde_, &QPushButton::clicked, this, &Mietangebot::selectKundeClicked);
    connect(btnAddKunde_, &QPushButton::clicked, this, &Mietangebot::addKundeClicked);
    connect(btnTarif_, &QPushButton::clicked, this, &Mietangebot::tarifClicked);
    // Code that chooses a button runs the same rule as a click.
    connect(zeitraum_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // A change of choice toggles two buttons, the old one off and the new one on. Going from
        // "Tag" to "Monat" reports 0 off and 2 on, and this test lets the rule run once, for 2.
        // The two groups below work the same way.
        if (on)
            zeitraumClicked(id);
    });
    connect(kmbegr_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            kmOptionClicked(id);
    });
    connect(versicherung_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            versicherungClicked(id);
    });
    // Only a date the user picks: code setting the calendars leaves the boxes.
    connect(calendar1_, &QDateEdit::userDateChanged, this, [this](const QDate &d) {
        // An emptied calendar has no date to pass on, so the box keeps its text instead of
        // receiving an invalid date.
        if (!calendar1_->isNull())
            setText("mietbeginn", isoDate(d));
    });
    connect(calendar2_, &QDateEdit::userDateChanged, this, [this](const QDate &d) {
        if (!calendar2_->isNull())
            setText("mietende", isoDate(d));
    });
}

QLineEdit *Mietangebot::box(const char *name) const {
    // Searches through all frames, so a box name must be unique in the whole window. The result is
    // null for an unknown name: text() and setText() allow for that, but callers that use the
    // pointer directly depend on the name being right.
    return findChild<QLineEdit *>(QString::fromLatin1(name));
}

QString Mietangebot::text(const char *name) const {
    const QLineEdit *b = box(name);
    return b ? b->text() : QString();
}

void Mietangebot::setText(const char *name, const QString &value) {
    if (QLineEdit *b = box(name))
        b->setText(value);
}

QAction *Mietangebot::button(const QString &key) const {
    // An unknown key gives null. setToolbarState uses the result without a test, so the entries of
    // kNumberActions must match the names given in buildToolbar exactly.
    for (QAction *a : toolbar_->actions())
        if (a->objectName() == key)
            return a;
    return nullptr;
}

void Mietangebot::onLoad() {
    angebotGesperrt_ = false;
    StartUp::fillLanguages(reportLanguage_);
    listView3_->setHeaderLabels(
        {translateText(QStringLiteral("Mietbeginn")), translateText(QStringLiteral("Mietende")),
         translateText(QStringLiteral("Mieter")), translateText(QStringLiteral("Vermieter")),
         translateText(QStringLiteral("Nr"))});
    listView3_->header()->resizeSection(4, Module4::twipsToPixelX(500));
    // Must come before applyLoadDefaults, which puts the insurance settings fetched here into the
    // form. The server is asked once per load; later resets use the stored answer.
    loadTenantOptions();
    applyLoadDefaults();
    // There is no offer yet, so the page for id 0 is loaded. resetToNewOffer recognises these
    // parameters and does not load the same page again.
    showComponents(QStringLiteral("id=0"));
    label7_->setText(translateText(session().vatInclusive ? QStringLiteral("(brutto)")
                                                          : QStringLiteral("(netto)")));
}

void Mietangebot::placeOnShow() {
    // A maximised or minimised window is brought back to its normal state first, so that the move
    // applies to its normal position.
    frame()->showNormal();
    frame()->move(0, 0);
}

// Steps of the window load that a window started anew repeats.
void Mietangebot::applyLoadDefaults() {
    const QDate now = QDate::currentDate();
    // The calendars are set before the boxes, and this order matters for the end date: its
    // calendar shows today, but the box is emptied afterwards and stays empty until an end is
    // entered or picked.
    calendar1_->setValue(now);
    calendar2_->setValue(now);
    setText("mietbeginn", isoDate(now));
    setText("vertragsdatum", isoDate(now));
    setText("mietende", QString());
    setText("mandant", session().mandantName);
    setCurrentUser();
    applyInsuranceDefaults();
}

void Mietangebot::setCurrentUser() {
    setIdBox(box("id_mitarbeiter"), sessionUserId(), sessionUserName());
}

// The tenant decides who insures and the standard deductibles.
void Mietangebot::loadTenantOptions() {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("mandant"),
                              QStringLiteral("doGetOptions"));
    request->addParameter(QStringLiteral("id_mandant"), QString::number(session().idMandant));
    request->process();
    // The old settings are dropped before the reply is looked at, so after a failed request the
    // initial values of InsuranceDefaults apply and not those of an earlier load.
    insurance_ = InsuranceDefaults();
    // Only the text "1" leaves the insurance with the renter. Every other value, an empty one
    // included, means the lessor insures, and only then are the two deductibles taken over.
    if (request->hasData &&
        request->dataset->text(QStringLiteral("versicherung")).trimmed() != u"1") {
        insurance_.byLessor = true;
        insurance_.sbKasko = request->dataset->text(QStringLiteral("sb_kasko"));
        insurance_.sbHaftpflicht = request->dataset->text(QStringLiteral("sb_haftpflicht"));
    }
}

void Mietangebot::applyInsuranceDefaults() {
    choose(versicherung_, insurance_.byLessor ? 1 : 0);
    // Called directly as well, because a button that is already chosen does not toggle and the
    // connected rule would then not run. The deductibles are written after it, so the tenant's
    // values stand whatever the rule did to the boxes.
    versicherungClicked(insurance_.byLessor ? 1 : 0);
    setText("sb_kasko", insurance_.sbKasko);
    setText("sb_haftpflicht", insurance_.sbHaftpflicht);
    // The standards are read back from the boxes rather than copied from insurance_, so they equal
    // the text as the boxes hold it and can be compared with it directly.
    standardSbKasko_ = text("sb_kasko");
    standardSbHaftpflicht_ = text("sb_haftpflicht");
}

void Mietangebot::showComponents(const QString &params) {
    // Remembered so that a reset can tell whether the page of another offer is on view.
    componentsParams_ = params;
    // The page sits in its own tab: no waiting page in front of it.
    sharedConsumer().displayWeb(webMietbausteine_, QStringLiteral("MietangebotController"),
                                QStringLiteral("getBausteineTab"), params, true);
}

// An offer made from another record starts from what a new window shows:
// nothing of the previous customer or vehicle stays behind.
void Mietangebot::resetToNewOffer() {
    // Goes through the form's controls instead of a list of names, so a box added later is cleared
    // too. The tag is cleared with the text, or a value stored there for the previous record would
    // stay behind an empty box. The notices count is left alone because createMietangebot sets it
    // itself, together with its colour.
    for (QWidget *w : formControls(this)) {
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            if (e != numNotices_) {
                e->clear();
                setControlTag(e, QString());
            }
        } else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
            p->clear();
        }
    }
    // The insurance group is missing here on purpose: applyLoadDefaults chooses one of its buttons
    // again, whereas these three start without a choice.
    for (QButtonGroup *g : {zeitraum_, kmbegr_, teilrech_})
        clearChoice(g);
    listView3_->clear();
    // The stored price answer belongs to the previous offer and must not be applied to the next
    // one. The captions go back to "pro Tag" along with it, as no period is chosen any more.
    preisAntwort_.reset();
    label6_->setText(translateText(QStringLiteral("pro Tag")));
    kmLabels_[0]->setText(translateText(QStringLiteral("pro Tag")));
    // Boxes and captions for price and kilometres may have been switched off for the previous
    // offer, and clearing the text does not switch them on again.
    for (QWidget *w :
         std::initializer_list<QWidget *>{box("mietpreis"), box("inclkm"), box("kmextra")})
        w->setEnabled(true);
    for (QLabel *l : kmLabels_)
        l->setEnabled(true);
    // Has to follow the clearing above, which would otherwise wipe the dates, the tenant's name,
    // the user and the deductibles that it puts in.
    applyLoadDefaults();
    // The page for id 0 needs no second request; after a saved offer such as "id=17" it is loaded
    // anew.
    if (componentsParams_ != u"id=0")
        showComponents(QStringLiteral("id=0"));
}

void Mietangebot::createMietangebot(const Variant &fahrzeug, const Variant &kunde,
                                    const Variant &anfrage,
                                    const std::optional<QStringList> &kundendaten) {
    // The first use finds the defaults from onLoad and skips the reset. Both this method and
    // showAngebot set the flag, so a new offer started after a loaded one is cleared as well.
    if (used_)
        resetToNewOffer();
    used_ = true;
    setWindowTitle(translateText(QStringLiteral("Neues Mietangebot")));
    setNoticesCount(QStringLiteral("0"));
    setToolbarState(false);
    for (const char *name : {"mietpreis", "kmextra", "inclkm"})
        box(name)->setEnabled(true);
    // A loaded offer leaves the lock on, so it is taken off here, before vehicle and customer are
    // filled in.
    angebotGesperrt_ = false;
    setText("vertragsnr", QString());
    setCurrentUser();
    // The offer is valid for the number of days in the settings, counted from today: with 14 days,
    // an offer made on 1 March runs until 15 March, and with 0 it ends on the same day.
    const qint64 days =
        settingsStore().value(QStringLiteral("Mietangebot:Gueltigkeit:Tage")).toInt64();
    setText("valid_to", isoDate(QDate::currentDate().addDays(days)));
    showWindow();

    // Without a usable vehicle id the vehicle fields stay empty, and the user can search for one.
    // The id is written out again from the parsed number, not passed on as it came.
    if (const auto id = windows::parseId(fahrzeug))
        fahrzeugLaden(QString::number(*id));
    // 0 means the offer does not come from a rental request; showAngebot sets the same value for
    // an offer it loads.
    anfrageId_ = windows::parseId(anfrage).value_or(0);

    // A missing customer becomes "0". A number such as "17" loads that customer and kundendaten is
    // ignored; "0" takes the address from kundendaten if there is one. Text made up of blanks is
    // trimmed to nothing and does neither.
    const QString customer = kunde.isEmpty() ? QStringLiteral("0") : kunde.toString().trimmed();
    if (!customer.isEmpty() && customer != u"0") {
        addKunde(customer);
    } else if (customer == u"0" && kundendaten) {
        const char *const fields[] = {"firma",     "strasse",       "plz",       "ort",
                                      "land",      "kunde_telefon", "kunde_fax", "kunde_email",
                                      "freiekdnr", "vertretendurch"};
        // The position in kundendaten decides the box, so the caller must keep to the order of
        // fields, from the company at 0 to the representative at 9. A shorter list is allowed:
        // value() gives an empty string past its end.
        for (int i = 0; i < 10; ++i)
            setText(fields[i], kundendaten->value(i));
    }
    setPickButtonsVisible(true);
    setIdBox(box("id_standort"), settingsStore().text(QStringLiteral("User:id_standort")),
             settingsStore().text(QStringLiteral("User:standort_label")));
}

void Mietangebot::showAngebot(const QString &nr) {
    const auto id = windows::parseId(Variant(nr));
    if (!id)
        return; // no offer number, no request
    // From here on the number is used in its plain form, in the request, in the message and in the
    // parameters of the components page.
    const QString number = QString::number(*id);
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("MietangebotController"),
                              QStringLiteral("doGetMietangebot"));
    request->addParameter(QStringLiteral("id_mietangebot"), number);
    request->process();
    if (!request->hasData) {
        // An offer that cannot be loaded leaves the window as it was; one
        // that has shown nothing yet goes again.
        rentalcontracts::reportNotFound(
            *request, QStringLiteral("Unter dieser Nummer wurde kein Mietangebot gefunden"),
            QStringLiteral("Kein Mietangebot gefunden"), number);
        // Only a window that has never been shown is removed, and deleteLater waits for the event
        // loop, so the caller's pointer is still valid when this call returns.
        if (!subWindow() && !isVisible())
            deleteLater();
        return;
    }
    used_ = true;
    anfrageId_ = 0;
    // onLoad has put the current user in this box. Emptying it first keeps that user from
    // appearing as the clerk of an offer whose data names none.
    box("id_mitarbeiter")->clear();
    showWindow();
    setWindowTitle(translateText(QStringLiteral("Mietangebot")));
    // Set before the form is filled: filling can choose option buttons and so start their rules,
    // which then already find the offer locked.
    angebotGesperrt_ = true;
    request->fillForm(this);

    showComponents(QStringLiteral("id=") + number);
    // The calendars follow the boxes, so they can be set only after fillForm has written the
    // offer's dates.
    calendar1_->setValue(readDate(text("mietbeginn")));
    calendar2_->setValue(readDate(text("mietende")));
    setToolbarState(true);
    // Must come after setToolbarState, which always turns "Speichern" on. A loaded offer can be
    // printed, mailed or copied, but starts with saving off.
    button(QStringLiteral("Speichern"))->setEnabled(false);
    setPickButtonsVisible(false);
    // A missing, unreadable or negative count becomes "0", because toLongLong gives 0 for text
    // that is not a number. "3" is kept and shown on green, an empty value ends as "0" on grey.
    const QString notices = request->dataset->text(QStringLiteral("num_notices")).trimmed();
    setNoticesCount(notices.toLongLong() > 0 ? notices : QStringLiteral("0"));
}

void Mietangebot::setNoticesCount(const QString &count) {
    numNotices_->setText(count);
    setPaletteColour(numNotices_, fromBgr(count.toLongLong() > 0 ? kNoticesGreen : kNoticesGrey));
}

// saved: the actions that need a number are on; "Speichern" stays on.
void Mietangebot::setToolbarState(bool saved) {
    button(QStringLiteral("Speichern"))->setEnabled(true);
    // These actions work on a saved offer, so they stay off until there is a number. A new toolbar
    // button that needs one has to be entered in kNumberActions, or its state is not switched
    // here.
    for (const char *key : kNumberActions)
        button(QString::fromLatin1(key))->setEnabled(saved);
}

void Mietangebot::setPickButtonsVisible(bool visible) {
    // Customer and vehicle can be picked while an offer is new; showAngebot hides the three
    // buttons for a saved one.
    btnAddKunde_->setVisible(visible);
    btnSelectKunde_->setVisible(visible);
    selectTruck_->setVisible(visible);
}

void Mietangebot::tabClicked(int index) {
    // Setting the tab back below reports a change at once and calls this method again from within
    // itself. The guard ends that inner call, which is why the frame is then switched explicitly.
    if (tabGuard_)
        return;
    showFrame(index);
    // The terms depend on a vehicle, so tab 1 cannot be kept open while "fznr" is empty. Its frame
    // is already visible behind the message; after that, the strip and the frame both return to
    // tab 0.
    if (index == 1 && text("fznr").isEmpty()) {
        ZTBox().show(QStringLiteral("Bitte wählen Sie erst ein Fahrzeug aus!"), ZTBox::vbOKOnly,
                     QStringLiteral("Fahrzeug?"));
        tabGuard_ = true;
        tabStrip_->setCurrentIndex(0);
        tabGuard_ = false;
        showFrame(0);
    }
}

void Mietangebot::showFrame(int index) {
    // One pass shows the wanted frame and hides the rest, so at most one is visible. An index
    // outside 0 to 3 would hide them all.
    for (int i = 0; i < frame6_.size(); ++i)
        frame6_[i]->setVisible(i == index);
}
