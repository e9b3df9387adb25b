// The vehicle window's pages from "Ausstattung und Zubehör" to "Buchhaltung".

#include "vehicles/fahrzeugverwaltung.h"

#include "platform/widgets/forms.h"
#include "platform/widgets/plaintextedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace forms;

namespace {

// Differs from a plain lineBox in the right alignment alone, which lines amounts up under each
// other. maxLength is handed through to lineBox as given, and no check for numbers is attached
// here.
QLineEdit *amount(QWidget *parent, const QString &name, int maxLength = 0) {
    QLineEdit *box = lineBox(parent, name, Look::Edit, maxLength);
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

// Builds the page on a grid of four columns. The tick boxes, the AHK options and the sockets each
// span rows 0 and 1 in columns 0, 2 and 3, while Klima and Schaltung share column 1, one row each.
// The two free texts lie below in row 2 across the full width. A group that changes its cell or
// span has to leave these cells free, because QGridLayout lets widgets overlap without complaint.
QWidget *Fahrzeugverwaltung::pageAusstattung() {
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);

    auto *checks = new QGroupBox(page);
    auto *c = new QGridLayout(checks);
    // The position in this array is the index in the control name, so inserting or reordering a
    // caption moves it to another Check8 box. The array is sized by Ausstattung::kChecks: too many
    // captions fail to compile, whereas too few leave null pointers at the end, which fromUtf8
    // turns into empty captions.
    const char *captions[Ausstattung::kChecks] = {"el. Fensterheber",
                                                  "Tempomat",
                                                  "metallic",
                                                  "ESP",
                                                  "ABS",
                                                  "Lederausstattung",
                                                  "Wegfahrsperre",
                                                  "Navigationsgerät",
                                                  "Schiebedach",
                                                  "Zentralverriegelung",
                                                  "Standheizung",
                                                  "Schlafplatz",
                                                  "Pritarder",
                                                  "Intarder",
                                                  "Hydraulik",
                                                  "Kompressor"};
    // Fills the group column by column with eight boxes each: i % 8 is the row and i / 8 the
    // column. Check8(10), "Standheizung", therefore lands in row 2 of column 1.
    for (int i = 0; i < Ausstattung::kChecks; ++i)
        c->addWidget(
            checkBox(checks, QStringLiteral("Check8(%1)").arg(i), QString::fromUtf8(captions[i])),
            i % 8, i / 8);
    grid->addWidget(checks, 0, 0, 2, 1);

    // Each option carries its number explicitly, so the number does not depend on the position in
    // the list. A reworded caption keeps its number, and so does an option that is moved within
    // the braces.
    grid->addWidget(optionFrame(page, QStringLiteral("klima"), QStringLiteral("Klima"),
                                {{0, QStringLiteral("keine Klima")},
                                 {1, QStringLiteral("Klima")},
                                 {2, QStringLiteral("Klimaautomatik")}}),
                    0, 1);
    grid->addWidget(optionFrame(page, QStringLiteral("ahk"), QStringLiteral("AHK"),
                                {{0, QStringLiteral("keine AHK")},
                                 {1, QStringLiteral("40mm")},
                                 {2, QStringLiteral("50mm")},
                                 {3, QStringLiteral("Kugelkopf")},
                                 {4, QStringLiteral("Tiefkoppel")}}),
                    0, 2, 2, 1);
    // Goes into row 1 of column 1, directly below Klima, although it is added after AHK. The cell
    // decides the place, not the order of the calls.
    grid->addWidget(optionFrame(page, QStringLiteral("Schaltung"), QStringLiteral("Schaltung"),
                                {{0, QStringLiteral("Schalter")},
                                 {1, QStringLiteral("Autom.")},
                                 {2, QStringLiteral("Halbautomatik")},
                                 {3, QStringLiteral("keine Schaltung")}}),
                    1, 1);

    auto *sockets = new QGroupBox(page);
    auto *s = new QVBoxLayout(sockets);
    // Pairs the control name with the visible caption. The strings are converted at run time with
    // fromLatin1 and fromUtf8 because QStringLiteral accepts literals only. A new socket needs
    // just one more entry, since the loop below runs over the whole array.
    const struct {
        const char *name;
        const char *caption;
    } kSockets[] = {
        {"druckluftanschluss_rotgelb", "Druckluftanschl. rot/gelb"},
        {"druckluftanschluss_duomatic", "Druckluftanschl. Duomatic"},
        {"steckdose_abs", "Steckdose ABS"},
        {"steckdose_15pol", "Steckdose 15 pol."},
        {"steckdose_7u4pol", "Steckdose 7 und 4 pol."},
        {"steckdose_2x7", "Steckdose 2x7"},
    };
    for (const auto &k : kSockets)
        s->addWidget(checkBox(sockets, QString::fromLatin1(k.name), QString::fromUtf8(k.caption)));
    grid->addWidget(sockets, 0, 3, 2, 1);

    // The two texts get a widget and grid of their own, so their two equal columns are independent
    // of the four column widths above. Zero margins keep the boxes flush with the groups over
    // them.
    auto *texts = new QWidget(page);
    auto *t = new QGridLayout(texts);
    t->setContentsMargins(0, 0, 0, 0);
    t->addWidget(new QLabel(QStringLiteral("Ausstattung"), texts), 0, 0);
    t->addWidget(limitedTextBox(texts, QStringLiteral("ausstattung"), 10000), 1, 0);
    t->addWidget(new QLabel(QStringLiteral("Zubehör"), texts), 0, 1);
    t->addWidget(limitedTextBox(texts, QStringLiteral("zubehoer"), 10000), 1, 1);
    grid->addWidget(texts, 2, 0, 1, 4);
    // Spare height goes to the text row, so enlarging the window enlarges the text boxes and
    // leaves the option groups compact.
    grid->setRowStretch(2, 1);
    return page;
}

// Lays out four picture slots in two rows of two, each with its button underneath. The names count
// differently: labels start at Image1, buttons at bildbutton(0). Slot 2 thus has the label Image3,
// the button bildbutton(2) and the caption "Bild 3". pictureMenu follows the same split, taking
// the slot from zero and adding 1 for the picture number.
QWidget *Fahrzeugverwaltung::pageBilder() {
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    for (int i = 0; i < 4; ++i) {
        auto *picture = new QLabel(page);
        picture->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        picture->setFrameShape(QFrame::StyledPanel);
        picture->setAlignment(Qt::AlignCenter);
        // The minimum keeps an empty slot visible, as a label without a picture would otherwise
        // shrink to almost nothing. The expanding policy then shares any further room among the
        // slots.
        picture->setMinimumSize(200, 150);
        picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Each slot uses two grid rows, hence the factor 2 after the integer division. For i = 3
        // the picture goes to row 2, column 1, and its button to row 3, column 1.
        grid->addWidget(picture, (i / 2) * 2, i % 2);
        grid->addWidget(pushButton(page, QStringLiteral("bildbutton(%1)").arg(i),
                                   QStringLiteral("Bild %1").arg(i + 1)),
                        (i / 2) * 2 + 1, i % 2, Qt::AlignLeft);
    }
    return page;
}

// Arranges the page in two columns: sale type, prices and accident on the left, notes and web
// publishing on the right. The notes span rows 0 and 1 to match the two left-hand blocks, and the
// empty row 3 takes the spare height so that the blocks stay at the top.
QWidget *Fahrzeugverwaltung::pageVerkauf() {
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);

    auto *sale = new QWidget(page);
    Rows v(sale);
    v.add(QStringLiteral("Verkauf als"),
          {comboBox(sale, QStringLiteral("neufahrzeug"),
                    {QStringLiteral("Gebrauchtfahrzeug"), QStringLiteral("Neufahrzeug")})});
    grid->addWidget(sale, 0, 0);

    auto *prices = new QGroupBox(QStringLiteral("Kalkulation"), page);
    Rows p(prices);
    p.add(QStringLiteral("VK Partner"), {lineBox(prices, QStringLiteral("ek"))});
    p.add(QStringLiteral("VK Händler"), {lineBox(prices, QStringLiteral("vkhandel"))});
    QLineEdit *date = lineBox(prices, QStringLiteral("vk_partner_datum"), Look::ReadOnly);
    date->setAlignment(Qt::AlignRight);
    date->setToolTip(QStringLiteral("Geben Sie hier das aktualisierungsdatum des VK-Preises ein"));
    p.add(QStringLiteral("zu Datum"), {date, pushButton(prices, QStringLiteral("Command21"))});
    grid->addWidget(prices, 1, 0);

    auto *notes = new QGroupBox(QStringLiteral("interne Anmerkungen"), page);
    (new QVBoxLayout(notes))->addWidget(limitedTextBox(notes, QStringLiteral("intern")));
    grid->addWidget(notes, 0, 1, 2, 1);

    auto *accident = new QWidget(page);
    auto *a = new QVBoxLayout(accident);
    a->setContentsMargins(0, 0, 0, 0);
    QCheckBox *damage =
        checkBox(accident, QStringLiteral("unfallschaden"), QStringLiteral("Unfallschaden"));
    PlainTextEdit *report = limitedTextBox(accident, QStringLiteral("unfall"));
    // stateChanged reports changes only, so the state that fits an unticked box has to be set by
    // hand. Without this line the text could be edited until the box is toggled for the first
    // time. A partially checked box also leaves the text read-only, because the handler compares
    // with Qt::Checked.
    report->setReadOnly(true);
    a->addWidget(damage);
    a->addWidget(report);
    grid->addWidget(accident, 2, 0);
    // The accident text belongs to a ticked box only, also when code ticks it.
    connect(damage, &QCheckBox::stateChanged, report,
            [report](int state) { report->setReadOnly(state != Qt::Checked); });

    auto *web = new QGroupBox(QStringLiteral("Internetbörsen"), page);
    auto *w = new QVBoxLayout(web);
    w->addWidget(checkBox(web, QStringLiteral("web_ja_nein"),
                          QStringLiteral("Auf Homepage veröffentlichen")));
    // Created without a parent; addLayout below hands it to the group's layout, which then owns
    // it. The widgets inside already have the group as their parent.
    auto *market = new QHBoxLayout;
    market->addWidget(checkBox(web, QStringLiteral("chkfarvio"),
                               QStringLiteral("Auf der Fahrzeugbörse veröffentlichen")));
    market->addWidget(
        pushButton(web, QStringLiteral("config(0)"), QStringLiteral("Einstellungen")));
    w->addLayout(market);
    grid->addWidget(web, 2, 1);
    grid->setRowStretch(3, 1);
    return page;
}

// Besides building the page, this sets lstKategorien_, dispoberechtigung_ and listView3_.
// saveVehicle reads lstKategorien_ without a null check, so the page has to exist before a vehicle
// is saved.
QWidget *Fahrzeugverwaltung::pageVermietung() {
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);

    auto *categories = new QWidget(page);
    auto *k = new QVBoxLayout(categories);
    k->setContentsMargins(0, 0, 0, 0);
    // saveVehicle sends the tag of each top-level item as a subcategory, so a row put into this
    // list needs the category's id as its tag; the visible text is not sent from there.
    lstKategorien_ = reportList(categories, QStringLiteral("lstKategorien"),
                                {{QStringLiteral("Kategorie"), 3500}});
    k->addWidget(lstKategorien_);
    k->addWidget(pushButton(categories, QStringLiteral("btn_KategorienSelect")), 0, Qt::AlignLeft);
    grid->addWidget(categories, 0, 0, 3, 1);

    auto *rental = new QGroupBox(QStringLiteral("Mietkategorie"), page);
    auto *r = new QHBoxLayout(rental);
    // Stretch 1 gives the field the free width, leaving the button and the search marker at their
    // natural size.
    r->addWidget(lineBox(rental, QStringLiteral("id_mietkategorie"), Look::Locked, 50), 1);
    r->addWidget(pushButton(rental, QStringLiteral("btn_mietkategorie_select")));
    r->addWidget(searchMarker(rental, 18));
    grid->addWidget(rental, 0, 1);

    auto *dispatch = new QGroupBox(QStringLiteral("Dispositionsberechtigung"), page);
    dispoberechtigung_ = checkBox(dispatch, QStringLiteral("dispoberechtigung"),
                                  QStringLiteral("nur Eigentümer / Vertretungsberechtigte"));
    dispoberechtigung_->setToolTip(QStringLiteral(
        "Wählen Sie diese Option, wenn dieses Fahrzeug nur durch den Eigentümer oder durch "
        "einen Vertretungsberechtigten Partner disponiert werden darf."));
    (new QVBoxLayout(dispatch))->addWidget(dispoberechtigung_);
    grid->addWidget(dispatch, 1, 1);

    auto *contracts = new QGroupBox(QStringLiteral("Aktuelle Mietverträge"), page);
    listView3_ = reportList(contracts, QStringLiteral("ListView3"),
                            {{QStringLiteral("Mietbeginn"), 0},
                             {QStringLiteral("Mietende"), 0},
                             {QStringLiteral("Mieter"), 0},
                             {QStringLiteral("Vermieter"), 0},
                             {QStringLiteral("Nr"), 0}});
    listView3_->setToolTip(QStringLiteral(
        "Hier werden Mietverträge angezeigt, die für dieses Fahrzeug bereits abgeschlossen wurden "
        "und noch nicht beendet sind."));
    (new QVBoxLayout(contracts))->addWidget(listView3_);
    grid->addWidget(contracts, 2, 1);
    // Row 2 holds the contract list, which therefore gets the extra height, while the two small
    // groups above stay flat. The category list spans the same three rows and grows along with it.
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

// The list is the page's sole content, so the layout stretches it over the whole page. It starts
// with headings and no rows; repairsList_ keeps it reachable for filling.
QWidget *Fahrzeugverwaltung::pageReparaturen() {
    auto *page = new QWidget(this);
    repairsList_ = reportList(page, QStringLiteral("repairsList"),
                              {{QStringLiteral("Nummer"), 1500},
                               {QStringLiteral("Datum"), 1500},
                               {QStringLiteral("Lieferant"), 4000},
                               {QStringLiteral("Zusammenfassung"), 7000}});
    repairsList_->setToolTip(
        QStringLiteral("Klicken Sie auf die Spaltenüberschriften, um die Liste neu anzuordnen"));
    (new QVBoxLayout(page))->addWidget(repairsList_);
    return page;
}

// Puts the calculation above the accounts. The calculation is split by k.column() into purchase
// and residual values first and running costs second. Most fields are kept in no member and have
// to be found by their object names, so renaming one also affects code that looks it up.
QWidget *Fahrzeugverwaltung::pageBuchhaltung() {
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);

    kalkulationFrame_ = new QGroupBox(QStringLiteral("Kalkulation"), page);
    kalkulationFrame_->setObjectName(QStringLiteral("KalkulationFrame"));
    Rows k(kalkulationFrame_);
    // A plain QWidget pointer to the same group box; the fields below are created with it as their
    // parent.
    QWidget *f = kalkulationFrame_;
    k.add(QStringLiteral("Fahrzeug / Fahrgestell"), {amount(f, QStringLiteral("kalk_ek_fzg"))});
    QLineEdit *bodyCost = amount(f, QStringLiteral("kalk_ek_aufbau"));
    // The object returned by add gets a name of its own here, unlike in the other rows, so that
    // code can find it separately from the input field.
    k.add(QStringLiteral("Aufbau"), {bodyCost})->setObjectName(QStringLiteral("lblKalkEkAufbau"));
    k.add(QStringLiteral("Montage"), {amount(f, QStringLiteral("kalk_ek_montage"))});
    k.add(QStringLiteral("Überführungskosten"), {lineBox(f, QStringLiteral("ueberfuehrung"))});
    k.add(QStringLiteral("sonstige Kosten"), {lineBox(f, QStringLiteral("sonstkosten"))});
    k.add(QStringLiteral("Gesamt EK"), {lineBox(f, QStringLiteral("gesamtek"), Look::ReadOnly)});
    // Created ahead of the row because alignment and tooltip are set on the date box before add
    // receives it. The row then holds four widgets: amount, label, date and button.
    QLineEdit *rest = amount(f, QStringLiteral("kalk_restwert"));
    QLineEdit *restDate = lineBox(f, QStringLiteral("kalk_restwert_datum"), Look::Locked);
    restDate->setAlignment(Qt::AlignRight);
    restDate->setToolTip(
        QStringLiteral("Geben Sie hier das aktualisierungsdatum des VK-Preises ein"));
    k.add(QStringLiteral("Restwert"), {rest, new QLabel(QStringLiteral("zu Datum"), f), restDate,
                                       pushButton(f, QStringLiteral("Command16"))});
    k.add(QStringLiteral("Versicherungswert"),
          {amount(f, QStringLiteral("versicherungswert"), 10)});

    k.column();
    // Starts at "0" and sits beside the period selection. No member keeps this label, so updating
    // the total means finding it under the name kalkKosten.
    auto *sum = new QLabel(QStringLiteral("0"), f);
    sum->setObjectName(QStringLiteral("kalkKosten"));
    k.add(QStringLiteral("laufende Kosten"),
          {comboBox(f, QStringLiteral("kalk_lfd_zeitraum"),
                    {QStringLiteral("Monat"), QStringLiteral("Quartal"), QStringLiteral("Halbjahr"),
                     QStringLiteral("Jahr")}),
           sum});
    const struct {
        const char *name;
        const char *label;
    } kRunning[] = {
        {"kalk_lfd_fzg", "Leasing Fahrzeug"},
        {"kalk_lfd_aufbau", "Leasing Aufbau"},
        {"kalk_lfd_steuer", "Steuer"},
        {"kalk_lfd_versicherung", "Versicherung"},
        {"kalk_lfd_wartung", "Wartungsvertrag"},
        {"kalk_lfd_wartungkalk", "Wartung kalkulatorisch"},
        {"kalk_lfd_reifen", "Reifen kalkulatorisch"},
        {"kalk_lfd_fix", "kalk. Umlegung Fixkosten"},
    };
    // Turns each table entry into one row with a right-aligned field, in table order. The table's
    // name becomes the control's name, so it must be unique on the form.
    for (const auto &r : kRunning)
        k.add(QString::fromUtf8(r.label), {amount(f, QString::fromLatin1(r.name))});
    grid->addWidget(kalkulationFrame_, 0, 0);

    auto *accounts = new QGroupBox(QStringLiteral("Konten und Kostenstellen"), page);
    Rows a(accounts);
    a.add(QStringLiteral("S"),
          {lineBox(accounts, QStringLiteral("sollkonto")), searchMarker(accounts, 15)});
    a.add(QStringLiteral("H"),
          {lineBox(accounts, QStringLiteral("habenkonto")), searchMarker(accounts, 16)});
    a.add(QStringLiteral("Kostenstelle"),
          {lineBox(accounts, QStringLiteral("kostenstelle")), searchMarker(accounts, 14)});
    a.add(QStringLiteral("Anlagevermögen Nr."),
          {lineBox(accounts, QStringLiteral("anlagevermoegen"), Look::Edit, 25)});
    a.add(QStringLiteral("Anmerkung"),
          {limitedTextBox(accounts, QStringLiteral("anmerkung_buchhaltung"), 255)});
    grid->addWidget(accounts, 1, 0);
    // Row 2 is empty and takes the spare height, which keeps both groups together at the top.
    grid->setRowStretch(2, 1);
    return page;
}
