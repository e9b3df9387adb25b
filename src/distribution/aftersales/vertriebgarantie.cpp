/*
 * Builds the form for a warranty claim: a toolbar, a header with the claim's main data and six tab
 * pages. Small helpers create the input fields and give them the object names they are known by.
 * While the pages are built, bound() collects many of the input widgets and buttons in
 * statusBound_, so that they can be treated as one group. Changes to the hourly rate or the RSA
 * amount run calculateSums. buildLayout must run before anything that uses the toolbar, the tabs
 * or the grids, because it creates them.
 */
#include "distribution/aftersales/vertriebgarantie.h"

#include "core/jsonbag.h"
#include "distribution/aftersales/gridcelldelegate.h"
#include "distribution/aftersales/listfiles.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/maskedit.h"
#include "platform/widgets/numberedit.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using forms::addRow;

// The claim starts as an empty bag, not a null pointer. The edit state and the toolbar are set
// after buildLayout, as their widgets do not exist before it.
VertriebGarantie::VertriebGarantie()
    : ZTWindow(QStringLiteral("VertriebGarantie"), {15600, 9900})
    , claim_(std::make_shared<jsonBag>()) {
    setWindowTitle(QStringLiteral("Garantieantrag"));
    // Only the caption word, the status and the case pass the translator.
    setTranslateOnLoad(false);
    buildLayout();
    applyEditState();
    updateToolbar();
}

// Returns the pointer it was given, with its own type, so a call can wrap a widget right where it
// is created. The list only points to the widgets; their Qt parents own them. Wrapping one twice
// would list it twice.
template <class W> W *VertriebGarantie::bound(W *w) {
    statusBound_.push_back(w);
    return w;
}

// The locked flag picks between two looks of the same line box, so a header field for display and
// an input field come from one helper.
QLineEdit *VertriebGarantie::box(QWidget *parent, const char *name, bool locked) {
    return forms::lineBox(parent, QLatin1String(name),
                          locked ? forms::Look::Locked : forms::Look::Free);
}

// setLocked is called for both values of the flag, so the state is set explicitly for an unlocked
// box as well.
NumberEdit *VertriebGarantie::number(QWidget *parent, const char *name, bool locked) {
    auto *n = new NumberEdit(parent);
    n->setObjectName(QLatin1String(name));
    forms::setLocked(n, locked);
    return n;
}

MaskEdit *VertriebGarantie::mask(QWidget *parent, const char *name, const char *inputMask) {
    auto *m = new MaskEdit(QLatin1String(inputMask), parent);
    m->setObjectName(QLatin1String(name));
    return m;
}

QPlainTextEdit *VertriebGarantie::text(QWidget *parent, const char *name) {
    return forms::textBox(parent, QLatin1String(name), 4);
}

// Puts a date field and its picker button into one widget that fits a single grid cell. The field
// is created by the caller and moved into the row here, so it lives and dies with the row.
QWidget *VertriebGarantie::dateRow(QWidget *parent, QLineEdit *field, const char *button) {
    auto *row = new QWidget(parent);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    field->setParent(row);
    auto *b = new QToolButton(row);
    b->setObjectName(QLatin1String(button));
    b->setText(QStringLiteral("..."));
    h->addWidget(field, 1);
    h->addWidget(b);
    // Only the button joins statusBound_, not the field. Code that walks the list therefore
    // reaches the button that fills in the date and leaves the field itself alone.
    bound(b);
    // Date fields show light yellow; their buttons write the date.
    forms::setBackground(field, forms::kLightYellow);
    // The lambda keeps a plain pointer to the field. Field and button are children of the same
    // row, so the button does not outlive it in normal use.
    connect(b, &QToolButton::clicked, this,
            [field] { Module4::pickDateToTextBox(field, false, false); });
    return row;
}

void VertriebGarantie::buildLayout() {
    auto *outer = new QVBoxLayout(this);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    save_ = aftersales::toolAction(toolbar_, "save", "Speichern", "save", "Daten speichern");
    // The lambda drops the checked flag that triggered sends, so it cannot end up as an argument
    // of saveClaim.
    connect(save_, &QAction::triggered, this, [this] { saveClaim(); });
    buildCommands();
    outer->addWidget(toolbar_);
    outer->addWidget(buildHeader());
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("TabStrip1"));
    // The pages are created in the order written, since a braced list is evaluated from left to
    // right. That order also decides the order of entries in statusBound_.
    const std::pair<QWidget *, const char *> pages[] = {
        {truckPage(), "Fahrzeug"},   {customerPage(), "Endkunde"}, {damagePage(), "Schaden"},
        {repairPage(), "Reparatur"}, {rsaPage(), "RSA"},           {invoicePage(), "Abrechnung"}};
    // Runs parallel to pages: entry i is the tag of page i. A page added or moved above needs the
    // same change here, or tags and captions no longer match.
    const char *keys[] = {"truck", "customer", "damage", "repair", "rsa", "invoice"};
    int i = 0;
    for (const auto &[page, caption] : pages) {
        page->setObjectName(QStringLiteral("tabFrame(%1)").arg(i));
        page->setProperty("tag", QLatin1String(keys[i]));
        // The pages were created as children of the window. addTab makes the tab widget their
        // owner.
        page->setParent(tabs_);
        tabs_->addTab(page, QString::fromUtf8(caption));
        ++i;
    }
    // Index 4 is the "RSA" page. It must change along with the array if a page is put in before
    // it.
    rsaTab_ = pages[4].first;
    outer->addWidget(tabs_, 1);
}

QWidget *VertriebGarantie::buildHeader() {
    auto *header = new QWidget(this);
    auto *g = new QGridLayout(header);
    g->setContentsMargins(0, 0, 0, 0);
    // Counts columns in pairs of label and field: column 3 means grid column 6 for the label and 7
    // for the field.
    const auto cell = [g, header](int row, int column, const char *label, QWidget *field) {
        auto *l = new QLabel(QString::fromUtf8(label), header);
        g->addWidget(l, row, column * 2);
        g->addWidget(field, row, column * 2 + 1);
    };
    cell(0, 0, "Nummer", box(header, "number", true));
    cell(0, 1, "Datum", box(header, "date", true));
    cell(0, 2, "Antrag durch", box(header, "mandant", true));
    cell(0, 3, "Sachbearbeiter Partner", box(header, "clerk", true));
    // Most header fields are locked and only show data. This one and the button for the repair
    // date are the two header widgets in statusBound_.
    cell(1, 0, "EW Claim Number", bound(box(header, "ewClaimNumber")));
    cell(1, 1, "Antragsart", box(header, "warrantyCase", true));
    cell(1, 2, "Strasse", box(header, "dealerStreet", true));
    cell(1, 3, "Vorgangsnummer Partner", box(header, "partnerTransactionNumber", true));
    cell(2, 0, "Reparatur Datum", dateRow(header, box(header, "dateOfRepair"), "btnDateRepair"));
    cell(2, 1, "Status", box(header, "status", true));
    // Zip and city share one grid cell under a single label. The city gets three times the stretch
    // of the zip, whose minimum width is set below.
    auto *zipCity = new QWidget(header);
    auto *zc = new QHBoxLayout(zipCity);
    zc->setContentsMargins(0, 0, 0, 0);
    QLineEdit *zip = box(zipCity, "dealerZip", true);
    // Five digits and more show whole beside the city.
    zip->setMinimumWidth(zip->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    zc->addWidget(zip, 1);
    zc->addWidget(box(zipCity, "dealerCity", true), 3);
    cell(2, 2, "PLZ, Ort", zipCity);
    cell(2, 3, "Fahrzeug", box(header, "vehicle", true));
    // The odd grid columns hold the fields, so they share the extra width while the labels keep
    // their size.
    for (int c : {1, 3, 5, 7})
        g->setColumnStretch(c, 1);
    return header;
}

QWidget *VertriebGarantie::truckPage() {
    auto *page = new QWidget(this);
    auto *g = new QGridLayout(page);
    addRow(g, QStringLiteral("Fahrgestellnummer"), bound(box(page, "vehicleVin")));
    addRow(g, QStringLiteral("km-Stand"), bound(number(page, "vehicleMileage")));
    addRow(g, QStringLiteral("Kennzeichen"), bound(box(page, "vehicleLicensePlate")));
    addRow(g, QStringLiteral("Betriebsstunden"), bound(number(page, "vehicleOperationHours")));
    // Created locked, so the date comes from the picker button that dateRow adds and not from
    // typing.
    QLineEdit *first = box(page, "vehicleFirstRegistration", true);
    addRow(g, QStringLiteral("Erstzulassung"), dateRow(page, first, "btnDateInitialRegistration"));
    // In Qt's mask syntax a 9 stands for a required digit and the character after the semicolon
    // marks an empty place. Typing 052025 shows as 05/2025.
    addRow(g, QStringLiteral("HU"), bound(mask(page, "vehicleLastMainInspection", "99/9999;_")));
    addRow(g, QStringLiteral("SP"), bound(mask(page, "vehicleLastSafetyInspection", "99/9999;_")));
    addRow(g, QStringLiteral("Tacho §57b"), bound(mask(page, "vehicleTachograph", "99/9999;_")));
    // rowCount is one past the last row used, so this empty row takes the spare height and keeps
    // the fields at the top. It has to come after the last addRow.
    g->setRowStretch(g->rowCount(), 1);
    return page;
}

QWidget *VertriebGarantie::customerPage() {
    auto *page = new QWidget(this);
    auto *g = new QGridLayout(page);
    addRow(g, QStringLiteral("Firma"), bound(box(page, "customerName")));
    addRow(g, QStringLiteral("Strasse"), bound(box(page, "customerStreet")));
    addRow(g, QStringLiteral("Hausnummer"), bound(box(page, "customerHousenumber")));
    addRow(g, QStringLiteral("PLZ"), bound(box(page, "customerZip")));
    addRow(g, QStringLiteral("Ort"), bound(box(page, "customerCity")));
    addRow(g, QStringLiteral("Land"), bound(box(page, "customerCountry")));
    // As on the truck page, an empty last row takes up the spare height.
    g->setRowStretch(g->rowCount(), 1);
    return page;
}

// No stretch row here: the two text boxes may share the full height of the page.
QWidget *VertriebGarantie::damagePage() {
    auto *page = new QWidget(this);
    auto *g = new QGridLayout(page);
    addRow(g, QStringLiteral("Schadensbeschreibung"), bound(text(page, "disclosure")));
    addRow(g, QStringLiteral("Anmerkung"), bound(text(page, "additionalInformation")));
    return page;
}

QWidget *VertriebGarantie::repairPage() {
    auto *page = new QWidget(this);
    auto *v = new QVBoxLayout(page);
    auto *g = new QGridLayout;
    // Kept in a local variable because its changes are connected to calculateSums at the end.
    NumberEdit *rate = bound(number(page, "hourlyRate"));
    addRow(g, QStringLiteral("Stundensatz"), rate);
    addRow(g, QStringLiteral("Rechnungs-Datum"),
           dateRow(page, box(page, "sparePartsWarrantyDateOfInvoice"), "btnDateInvoice"));
    addRow(g, QStringLiteral("Rechnungsnummer Ersatzteile"),
           bound(box(page, "sparePartsWarrantyBillNumber")));
    v->addLayout(g);
    // The buttons made here go through bound(), so adding lines belongs to the same group as
    // editing the fields.
    const auto addButton = [this, page](const char *name, const char *tip) {
        auto *b = new QToolButton(page);
        b->setObjectName(QLatin1String(name));
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
        b->setToolTip(QString::fromUtf8(tip));
        return bound(b);
    };
    QToolButton *addWork = addButton("btn_addWorkTime", "Arbeitszeit hinzufügen");
    // Five headings but four widths: the last column, "id", gets no width of its own. The spare
    // parts grid follows the same pattern with six and five.
    worktime_ =
        lineGrid(page, "worktimeTable",
                 {QStringLiteral("Arbeits-Code"), QStringLiteral("Beschreibung"),
                  QStringLiteral("Stunden"), QStringLiteral("Status"), QStringLiteral("id")},
                 {1000, 6500, 1100, 1100}, WorkStatus);
    // The cast gives null if the grid has a different delegate, so lineGrid must have installed a
    // GridCellDelegate by now. The same holds for the parts grid.
    workDelegate_ = qobject_cast<GridCellDelegate *>(worktime_->itemDelegate());
    QToolButton *addPart = addButton("btn_addSparePart", "Ersatzteil hinzufügen");
    spareParts_ = lineGrid(page, "sparePartsTable",
                           {QStringLiteral("Teile-Nummer"), QStringLiteral("Beschreibung"),
                            QStringLiteral("Anzahl"), QStringLiteral("Einzelpreis"),
                            QStringLiteral("Status"), QStringLiteral("id")},
                           // The status as wide as in the labour grid: "genehmigt"
                           // does not fit the 900 twips of the other numbers.
                           {1100, 6000, 900, 900, 1100}, PartStatus);
    partDelegate_ = qobject_cast<GridCellDelegate *>(spareParts_->itemDelegate());
    // The order on the page is set here, not by creation: each button stands directly above the
    // grid it adds to. The two grids share the remaining height equally.
    v->addWidget(addWork, 0, Qt::AlignLeft);
    v->addWidget(worktime_, 1);
    v->addWidget(addPart, 0, Qt::AlignLeft);
    v->addWidget(spareParts_, 1);
    connect(addWork, &QToolButton::clicked, this, &VertriebGarantie::addWorkTime);
    connect(addPart, &QToolButton::clicked, this, &VertriebGarantie::addSparePart);
    // textChanged also fires when code sets the text, so filling in a rate recalculates the sums
    // just as typing does.
    connect(rate, &QLineEdit::textChanged, this, &VertriebGarantie::calculateSums);
    return page;
}

QWidget *VertriebGarantie::rsaPage() {
    auto *page = new QWidget(this);
    auto *g = new QGridLayout(page);
    addRow(g, QStringLiteral("Reisegrund"), bound(text(page, "rsaTravelReason")));
    // The mask takes four digits with the colon in place, so 0830 shows as 08:30. The same mask
    // serves all four times of the trip.
    addRow(g, QStringLiteral("Abfahrt Werkstatt"), bound(mask(page, "rsaDeparture", "99:99;_")));
    addRow(g, QStringLiteral("Ankunft Pannenort"),
           bound(mask(page, "rsaTimeBreakdown", "99:99;_")));
    addRow(g, QStringLiteral("Abfahrt Pannenort"),
           bound(mask(page, "rsaDepartureBreakdownLocation", "99:99;_")));
    addRow(g, QStringLiteral("Ankunft Werkstatt"),
           bound(mask(page, "rsaArrivalWorkshop", "99:99;_")));
    addRow(g, QStringLiteral("Gesamtreisezeit h"), bound(number(page, "rsaTotalTravelTime")));
    addRow(g, QStringLiteral("Gesamtfahrstrecke"), bound(number(page, "rsaTotalTravelDistance")));
    addRow(g, QStringLiteral("RSA Pannenfallnummer"), bound(number(page, "rsaBreakdownNumber")));
    // Not passed to bound(), unlike the other fields of this page, so code that walks statusBound_
    // does not reach it.
    addRow(g, QStringLiteral("Abschleppkosten"), number(page, "rsaTowingCosts"));
    g->setRowStretch(g->rowCount(), 1);
    return page;
}

// None of the fields here joins statusBound_. Three of the four amounts are created locked; the
// RSA amount is the exception.
QWidget *VertriebGarantie::invoicePage() {
    auto *page = new QWidget(this);
    auto *g = new QGridLayout(page);
    addRow(g, QStringLiteral("Rechnungs-Status"), box(page, "paymentStatus", true));
    addRow(g, QStringLiteral("Rechnungs-Nummer"), box(page, "invoiceNumber"));
    // Places the amount and a euro sign in one row widget, so addRow still gets a single field.
    // The amount is moved from the page into that row.
    const auto euro = [page](QWidget *field) {
        auto *row = new QWidget(page);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        field->setParent(row);
        h->addWidget(field, 1);
        h->addWidget(new QLabel(QStringLiteral("€"), row));
        return row;
    };
    addRow(g, QStringLiteral("Freigabe Arbeitszeit"), euro(number(page, "sumWorkTime", true)));
    addRow(g, QStringLiteral("Freigabe Teile"), euro(number(page, "sumSpareParts", true)));
    NumberEdit *rsa = number(page, "rsaAmount");
    addRow(g, QStringLiteral("Freigabe RSA"), euro(rsa));
    addRow(g, QStringLiteral("Freigabe Gesamt"), euro(number(page, "releasedAmount", true)));
    g->setRowStretch(g->rowCount(), 1);
    // The RSA amount feeds the same recalculation as the hourly rate, whether the user or code
    // changes it.
    connect(rsa, &QLineEdit::textChanged, this, &VertriebGarantie::calculateSums);
    return page;
}
