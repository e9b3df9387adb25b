// The controls of the transfer order, created in the order in which the save
// sends them.

#include "core/betraganzeige.h"
#include "platform/widgets/forms.h"
#include "workflow/ueberfuehrungendetail.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace forms;

namespace {

// The parent owns the button, so a caller needs the returned pointer only to place and connect it.
// It has no caption, which leaves the tip as its one explanation.
QPushButton *picture(QWidget *parent, const char *name, QStyle::StandardPixmap icon,
                     const QString &tip) {
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(tip);
    // In a dialog, Enter presses an auto-default button even while the user types in a line box;
    // switched off, Enter cannot open a search by accident.
    b->setAutoDefault(false);
    // Held at its size hint, so the grid cell or row it stands in cannot stretch it.
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return b;
}

// An option group "name(0)", "name(1)", ... in one exclusive button group.
QList<QRadioButton *> options(QWidget *parent, const QStringList &names,
                              const QStringList &captions) {
    // As a child of the parent, the group lives as long as its buttons. Membership and not the
    // name makes options exclusive, so buttons with different names still switch each other off.
    // None is checked here.
    auto *group = new QButtonGroup(parent);
    QList<QRadioButton *> out;
    // Both lists must run in step: captions is read at each index of names without a look at its
    // length.
    for (int i = 0; i < names.size(); ++i) {
        auto *r = new QRadioButton(captions[i], parent);
        r->setObjectName(names[i]);
        // The id is the position in the list, so names are passed in the order of their bracketed
        // numbers to keep id, index and name alike.
        group->addButton(r, i);
        out << r;
    }
    return out;
}

// An address frame: "Firma", "Strasse", "PLZ / Ort", "Telefon", "E-Mail",
// "Ansprechpartner" for the fields of that prefix, and its search button.
QGroupBox *addressFrame(QWidget *parent, const QString &caption, const QString &prefix,
                        QPushButton **search) {
    // The pick-up and delivery frames differ by caption, prefix and button name: "transfer_von_"
    // gives "transfer_von_firma", "transfer_von_plz" and so on. The caller receives the frame to
    // place it and, through search, the button to connect it.
    QGroupBox *g = groupFrame(parent, caption);
    auto *grid = new QGridLayout(g);
    addRow(grid, QStringLiteral("Firma"), lineBox(g, prefix + QStringLiteral("firma"), Look::Free));
    *search = picture(g, prefix == u"transfer_von_" ? "btnAdresseVon" : "btnAdresseNach",
                      QStyle::SP_FileDialogContentsView, QStringLiteral("Adresse suchen"));
    // Row 0 is fixed because "Firma" is the first row of this grid; a row added before it would
    // leave the button beside the wrong box.
    grid->addWidget(*search, 0, 2);
    addRow(grid, QStringLiteral("Strasse"),
           lineBox(g, prefix + QStringLiteral("strasse"), Look::Free));
    // addRow takes a single widget as its field, so postcode and town share a wrapper; without
    // margins it stays level with the boxes above and below.
    auto *town = new QWidget(g);
    auto *tl = new QHBoxLayout(town);
    tl->setContentsMargins(0, 0, 0, 0);
    QLineEdit *plz = lineBox(town, prefix + QStringLiteral("plz"), Look::Free);
    // Room for eight digits in the box's own font plus 12 pixels: with a digit 7 pixels wide that
    // is 7 * 8 + 12 = 68. It caps the width, not the length of the text; the town takes the space
    // left over.
    plz->setMaximumWidth(plz->fontMetrics().horizontalAdvance(u'0') * 8 + 12);
    tl->addWidget(plz);
    tl->addWidget(lineBox(town, prefix + QStringLiteral("ort"), Look::Free), 1);
    addRow(grid, QStringLiteral("PLZ / Ort"), town);
    addRow(grid, QStringLiteral("Telefon"),
           lineBox(g, prefix + QStringLiteral("telefon"), Look::Free));
    addRow(grid, QStringLiteral("E-Mail"),
           lineBox(g, prefix + QStringLiteral("email"), Look::Free));
    addRow(grid, QStringLiteral("Ansprechpartner"),
           lineBox(g, prefix + QStringLiteral("kontakt"), Look::Free));
    return g;
}

} // namespace

UeberfuehrungenDetail::UeberfuehrungenDetail()
    : ZTWindow(QStringLiteral("UeberfuehrungenDetail"), {12600, 9300}) {
    // Its designed texts stand as they are; messages are translated.
    setTranslateOnLoad(false);
    // Building in the constructor means that the controls exist before createUeberfuehrung or
    // showUeberfuehrung can be called on the window.
    build();
}

// Creates the frames from top to bottom, left column before right, and connects the options and
// buttons only at the end, when the members their handlers use are set. A control moved to another
// place in this method also changes its place in the creation order.
void UeberfuehrungenDetail::build() {
    setWindowTitle(QStringLiteral("Überführung"));
    auto *outer = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    // Each caption is at once the visible text, the end of the object name and the key in
    // buttons_. After a change here, the lookups by caption further down and through button()
    // would return null.
    for (const auto &[caption, icon] : {std::pair{"Dokumente", QStyle::SP_DirIcon},
                                        std::pair{"Notizen", QStyle::SP_FileDialogContentsView},
                                        std::pair{"Drucken", QStyle::SP_FileDialogDetailedView},
                                        std::pair{"Stornieren", QStyle::SP_DialogCancelButton},
                                        std::pair{"Speichern", QStyle::SP_DialogSaveButton}}) {
        auto *b = new QToolButton(this);
        const QString name = QString::fromLatin1(caption);
        b->setObjectName(QStringLiteral("btn") + name);
        b->setText(name);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setToolTip(name);
        buttons_.insert(name, b);
        top->addWidget(b);
    }
    top->addStretch();
    outer->addLayout(top);

    // Head: the order's number, date, tenant, clerk and contract.
    QGroupBox *head = groupFrame(this, QStringLiteral("Auftrag"));
    auto *hg = new QGridLayout(head);
    QLineEdit *id = lineBox(head, QStringLiteral("id"), Look::Free);
    // The hidden box keeps the order's id among the named controls. It shares its grid cell with
    // the "Mandant" label, which does no harm as a hidden widget takes no room.
    id->hide();
    hg->addWidget(id, 0, 4);
    const std::pair<const char *, const char *> heads[] = {{"auftragsnummer", "Auftrag Nr."},
                                                           {"datum", "Datum"},
                                                           {"id_mandant", "Mandant"},
                                                           {"id_user", "Sachbearbeiter"},
                                                           {"id_mietvertrag", "Mietvertrag"}};
    int n = 0;
    for (const auto &[name, caption] : heads) {
        auto *l = new QLabel(QString::fromUtf8(caption), head);
        QLineEdit *e = lineBox(head, QString::fromLatin1(name), Look::Locked);
        l->setBuddy(e);
        // Three pairs of label and box to a row: "Mietvertrag" has n = 4, so it goes to row 4 / 3
        // = 1 with its label in column (4 % 3) * 2 = 2 and its box in column 3.
        hg->addWidget(l, n / 3, (n % 3) * 2);
        hg->addWidget(e, n / 3, (n % 3) * 2 + 1);
        ++n;
    }
    outer->addWidget(head);

    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    QGroupBox *vehicle = groupFrame(this, QStringLiteral("Fahrzeug"));
    auto *vg = new QGridLayout(vehicle);
    // The index is the code handed to vehicleKindChosen: 0 for a vehicle of the own stock, 1 for
    // an outside one.
    truckExtern_ =
        options(vehicle, {QStringLiteral("truck_extern(0)"), QStringLiteral("truck_extern(1)")},
                {QStringLiteral("Internes Fahrzeug"), QStringLiteral("Externes Fahrzeug")});
    auto *kinds = new QHBoxLayout;
    kinds->addWidget(truckExtern_[0]);
    kinds->addWidget(truckExtern_[1]);
    kinds->addStretch();
    QLineEdit *vehicleId = lineBox(vehicle, QStringLiteral("id_fahrzeug"), Look::Free);
    vehicleId->hide();
    kinds->addWidget(vehicleId);
    vg->addLayout(kinds, 0, 0, 1, 3);
    addRow(vg, QStringLiteral("Nummer"),
           lineBox(vehicle, QStringLiteral("fahrzeug_fznr"), Look::Locked));
    vehicleButton_ = picture(vehicle, "btnFahrzeug", QStyle::SP_FileDialogContentsView,
                             QStringLiteral("Fahrzeug suchen"));
    // rowCount() - 1 is the row "Nummer" has just taken, so this must follow directly after that
    // addRow. Column 2 is kept for search buttons.
    vg->addWidget(vehicleButton_, vg->rowCount() - 1, 2);
    const std::pair<const char *, const char *> vehicleBoxes[] = {
        {"fahrzeug_hersteller", "Hersteller"},
        {"fahrzeug_modell", "Modell"},
        {"fahrzeug_typ", "Typ"},
        {"fahrzeug_kategorie", "Kategorie"},
        {"fahrzeug_kennzeichen", "Kennzeichen"}};
    for (const auto &[name, caption] : vehicleBoxes)
        addRow(vg, QString::fromUtf8(caption),
               lineBox(vehicle, QString::fromLatin1(name), Look::Locked));
    auto *dateRow = new QWidget(vehicle);
    auto *dl = new QHBoxLayout(dateRow);
    dl->setContentsMargins(0, 0, 0, 0);
    // The box is created locked; a date gets in through the button beside it, which calls
    // pickDate.
    dl->addWidget(lineBox(dateRow, QStringLiteral("transfer_date"), Look::Locked), 1);
    QPushButton *dateButton =
        picture(dateRow, "btnDatum", QStyle::SP_FileDialogInfoView, QStringLiteral("Datum wählen"));
    dl->addWidget(dateButton);
    addRow(vg, QStringLiteral("am"), dateRow);
    isOpen_ = checkBox(vehicle, QStringLiteral("is_open"), QStringLiteral("Auftrag offen"));
    // Here rowCount() without the - 1 opens a new row below the date, across label, field and
    // button column.
    vg->addWidget(isOpen_, vg->rowCount(), 0, 1, 3);
    left->addWidget(vehicle);

    // addressFrame fills both pointers. They stay local because only the connects at the end of
    // this method need them.
    QPushButton *fromSearch = nullptr;
    QPushButton *toSearch = nullptr;
    left->addWidget(addressFrame(this, QStringLiteral("Überführung von"),
                                 QStringLiteral("transfer_von_"), &fromSearch));
    left->addStretch();
    columns->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    right->addWidget(addressFrame(this, QStringLiteral("Überführung nach"),
                                  QStringLiteral("transfer_nach_"), &toSearch));
    company_ = groupFrame(this, QStringLiteral("Überführungsfirma"));
    company_->setObjectName(QStringLiteral("frmFirma"));
    auto *cg = new QGridLayout(company_);
    // The codes run the other way round from truck_extern: there 1 means outside, here 1 means the
    // own company ("selbst") and 0 an outside one. Code that compares the two groups has to allow
    // for that.
    isIntern_ = options(company_, {QStringLiteral("is_intern(0)"), QStringLiteral("is_intern(1)")},
                        {QStringLiteral("extern"), QStringLiteral("selbst")});
    cg->addWidget(isIntern_[0], 0, 0);
    cg->addWidget(isIntern_[1], 0, 1);
    // Holds the supplier's id out of sight, next to the name and address boxes that show the same
    // supplier.
    QLineEdit *supplierId = lineBox(company_, QStringLiteral("id_lieferant"), Look::Free);
    supplierId->hide();
    cg->addWidget(supplierId, 0, 3);
    addRow(cg, QStringLiteral("Firma"), lineBox(company_, QStringLiteral("firma"), Look::Locked));
    supplierButton_ = picture(company_, "btnLieferant", QStyle::SP_FileDialogContentsView,
                              QStringLiteral("Lieferanten suchen"));
    cg->addWidget(supplierButton_, cg->rowCount() - 1, 2);
    addRow(cg, QStringLiteral("Strasse"),
           lineBox(company_, QStringLiteral("strasse"), Look::Locked));
    auto *town = new QWidget(company_);
    auto *tl = new QHBoxLayout(town);
    tl->setContentsMargins(0, 0, 0, 0);
    QLineEdit *plz = lineBox(town, QStringLiteral("plz"), Look::Locked);
    plz->setMaximumWidth(plz->fontMetrics().horizontalAdvance(u'0') * 8 + 12);
    tl->addWidget(plz);
    tl->addWidget(lineBox(town, QStringLiteral("ort"), Look::Locked), 1);
    addRow(cg, QStringLiteral("PLZ / Ort"), town);
    // From here on the boxes of the frame can be typed in, while the company's name and address
    // above are locked and filled by code.
    addRow(cg, QStringLiteral("Telefon"),
           lineBox(company_, QStringLiteral("transfer_firma_telefon"), Look::Free));
    addRow(cg, QStringLiteral("E-Mail"),
           lineBox(company_, QStringLiteral("transfer_firma_email"), Look::Free));
    addRow(cg, QStringLiteral("Fahrer"),
           lineBox(company_, QStringLiteral("transfer_firma_fahrer"), Look::Free));
    addRow(cg, QStringLiteral("Kontakt Fahrer (Tel., etc.)"),
           lineBox(company_, QStringLiteral("transfer_firma_fahrer_kontakt"), Look::Free));
    right->addWidget(company_);

    QGroupBox *money = groupFrame(this, QStringLiteral("Kosten"));
    auto *mg = new QGridLayout(money);
    QLineEdit *costs = lineBox(money, QStringLiteral("kosten"), Look::Free);
    // Amounts as a German user writes them ("1.234,50"); the save names one
    // that could be two.
    Module4::setBetragsfeld(costs);
    addRow(mg, QStringLiteral("Kosten"), costs);
    const QString costsTip = QStringLiteral(
        "Die internen Kosten der Überführung bzw. das Auftragsvolumen für einen externen "
        "Dienstleister");
    costs->setToolTip(costsTip);
    // addRow creates the label itself, so it is fetched back from column 0 of the last row. This
    // has to happen before the next addRow, when the last row is still "Kosten".
    if (QWidget *label = mg->itemAtPosition(mg->rowCount() - 1, 0)->widget())
        label->setToolTip(costsTip);
    QLineEdit *charged = lineBox(money, QStringLiteral("betrag"), Look::Free);
    Module4::setBetragsfeld(charged);
    addRow(mg, QStringLiteral("weiter zu berechnender Betrag"), charged);
    // The three choices go through one options call and so exclude each other in spite of their
    // two names. No pointer to them is kept; later code has to reach them by name.
    auto *billing = new QWidget(money);
    auto *bl = new QVBoxLayout(billing);
    bl->setContentsMargins(0, 0, 0, 0);
    // Code 1 travels as typ_abrechnung, 0 and 2 as abrechnung.
    for (QRadioButton *r :
         options(billing,
                 {QStringLiteral("abrechnung(0)"), QStringLiteral("typ_abrechnung(1)"),
                  QStringLiteral("abrechnung(2)")},
                 {QStringLiteral("Keine"), QStringLiteral("erfolgt im Mietvertrag"),
                  QStringLiteral("in Rechnung stellen")}))
        bl->addWidget(r);
    addRow(mg, QStringLiteral("Abrechnung"), billing);
    QPlainTextEdit *notice = textBox(money, QStringLiteral("transfer_notice"), 3);
    // With the maximum equal to the minimum the height is fixed, and a longer text scrolls instead
    // of pushing the form apart.
    notice->setMaximumHeight(notice->minimumHeight());
    addRow(mg, QStringLiteral("Anmerkung"), notice);
    right->addWidget(money);
    right->addStretch();
    columns->addLayout(right, 1);
    outer->addLayout(columns, 1);

    // The counters beside the notes and documents buttons.
    for (const auto &[name, beside] :
         {std::pair{"num_notices", "Notizen"}, std::pair{"num_documents", "Dokumente"}}) {
        QLineEdit *counter = lineBox(this, QString::fromLatin1(name), Look::Locked);
        QFont verdana(QStringLiteral("Verdana"));
        verdana.setPointSizeF(counter->font().pointSizeF());
        counter->setFont(verdana);
        counter->setAlignment(Qt::AlignCenter);
        // Measured after setFont, since the width has to fit four digits of the new font and not
        // of the one the box was created with.
        counter->setMaximumWidth(counter->fontMetrics().horizontalAdvance(QStringLiteral("0000")) +
                                 12);
        // The position is looked up anew because each insert shifts what follows. "Notizen" stands
        // at 1, so its counter goes to 2; "Dokumente" stands at 0, so its counter goes to 1 and
        // moves "Notizen" to 2.
        top->insertWidget(top->indexOf(buttons_.value(QString::fromLatin1(beside))) + 1, counter);
        // textChanged is also sent when code sets the text, so the counter is updated when a count
        // is filled in and not only when a user types.
        connect(counter, &QLineEdit::textChanged, this, [this, counter] { showCounter(counter); });
        // The starting colour is set by hand, as a box that is still empty has sent no
        // textChanged.
        setBackground(counter, kGrey);
    }

    // A switch sends toggled from both buttons, off from the old one and on from the new. Reacting
    // to on alone runs the handler once per switch, also when code checks the button.
    connect(truckExtern_[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            vehicleKindChosen(0);
    });
    connect(truckExtern_[1], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            vehicleKindChosen(1);
    });
    connect(isIntern_[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            companyKindChosen(0);
    });
    connect(isIntern_[1], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            companyKindChosen(1);
    });
    connect(isOpen_, &QCheckBox::toggled, this, &UeberfuehrungenDetail::showCompany);
    connect(vehicleButton_, &QPushButton::clicked, this, &UeberfuehrungenDetail::pickVehicle);
    connect(dateButton, &QPushButton::clicked, this, &UeberfuehrungenDetail::pickDate);
    // The flag picks the side: true is the pick-up address ("von"), false the delivery address
    // ("nach").
    connect(fromSearch, &QPushButton::clicked, this, [this] { pickAddress(true); });
    connect(toSearch, &QPushButton::clicked, this, [this] { pickAddress(false); });
    connect(supplierButton_, &QPushButton::clicked, this, &UeberfuehrungenDetail::pickSupplier);
    connect(buttons_.value("Speichern"), &QToolButton::clicked, this, &UeberfuehrungenDetail::save);
    connect(buttons_.value("Stornieren"), &QToolButton::clicked, this,
            &UeberfuehrungenDetail::storno);
    connect(buttons_.value("Drucken"), &QToolButton::clicked, this, &UeberfuehrungenDetail::print);
    connect(buttons_.value("Notizen"), &QToolButton::clicked, this, [this] { showNotes(false); });
    connect(buttons_.value("Dokumente"), &QToolButton::clicked, this, [this] { showNotes(true); });
    // Rows stand as close as the design's, so the whole form fits a main
    // window of 1280 by 800 pixels.
    for (QGridLayout *grid : findChildren<QGridLayout *>())
        grid->setVerticalSpacing(2);
    outer->setSpacing(2);
}
