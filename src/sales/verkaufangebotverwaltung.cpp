/*
 * Builds the search window for sales offers, sends its filters to the server as one request and
 * fills the list from the reply. The constructor creates the controls, and onLoad then sets column
 * widths, sorting and the years on offer. The search finds its text boxes by object name, so the
 * names given while building are the link between the two halves. A double click reads the row's
 * tag, and only a tag that parses as an id leads on to an offer window.
 */
#include "sales/verkaufangebotverwaltung.h"

#include "core/imagelist.h"
#include "core/processmodule.h"
#include "core/session.h"
#include "core/today.h"
#include "core/ztbox.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/listsort.h"
#include "sales/verkaufangebot.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace forms;

namespace {

// Headings and kFields run in step: the sixth heading, "Fahrzeuge", belongs to the sixth field,
// "fahrzeuge". onLoad addresses columns by position (0, 2 and 5), so a column inserted here shifts
// its widths and its sort column too.
const char *const kColumns[] = {"Nr", "Datum", "Firma", "PLZ", "Ort", "Fahrzeuge", "Mandant"};
const char *const kFields[] = {"angebotsnr", "datum",     "firma",  "plz",
                               "ort",        "fahrzeuge", "mandant"};
// Both colours are written blue first, as fromBgr takes them: 0xD08B42 is blue D0, green 8B, red
// 42.
constexpr unsigned kBand = 0xD08B42;
constexpr unsigned kCaption = 0xC00000;

void captionColour(QWidget *w) {
    setPaletteColour(w, forms::fromBgr(kCaption), QPalette::WindowText);
}

} // namespace

// The constructor is private, so this is the way to get the window. ensureLoaded is called before
// the pointer is handed out, on every call.
verkaufAngebotVerwaltung *verkaufAngebotVerwaltung::instance() {
    auto *w = ZTWindow::shared<verkaufAngebotVerwaltung>();
    w->ensureLoaded();
    return w;
}

verkaufAngebotVerwaltung::verkaufAngebotVerwaltung()
    : ZTWindow(QStringLiteral("verkaufAngebotVerwaltung"), {11730, 8145}) {
    setWindowTitle(QStringLiteral("Angebote Verkauf"));
    setFixedBorder(true);
    // The controls must exist before onLoad runs, because it uses list_ and yearselect_ without a
    // null check.
    buildControls();
}

// Stacks three blocks: the button band of fixed height, the two filter groups side by side, and
// the list, which has the stretch and so takes the height that is left.
void verkaufAngebotVerwaltung::buildControls() {
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);

    auto *band = new QFrame(this);
    band->setObjectName(QStringLiteral("Frame3"));
    band->setAutoFillBackground(true);
    setPaletteColour(band, forms::fromBgr(kBand), QPalette::Window);
    band->setFixedHeight(twipsToPixelY(615));
    auto *bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(twipsToPixelX(50), 0, 0, 0);
    QPushButton *search = imageButton(band, "btn_search", imageListIcon("edit-find"), "edit-find",
                                      QStringLiteral("Suchen"));
    search->setFixedSize(twipsToPixelX(480), twipsToPixelY(480));
    QPushButton *create = imageButton(band, "btn_new", imageListIcon("mietvertrag_neu"),
                                      "mietvertrag_neu", QStringLiteral("Neues Angebot erstellen"));
    create->setFixedSize(twipsToPixelX(615), twipsToPixelY(495));
    bandLayout->addWidget(search);
    bandLayout->addSpacing(twipsToPixelX(190));
    bandLayout->addWidget(create);
    bandLayout->addStretch(1);
    root->addWidget(band);

    auto *filters = new QHBoxLayout;
    filters->setContentsMargins(twipsToPixelX(120), twipsToPixelY(105), twipsToPixelX(120), 0);
    auto *scope = new QGroupBox(QStringLiteral("Anzeigen"), this);
    scope->setObjectName(QStringLiteral("Frame1"));
    captionColour(scope);
    auto *scopeLayout = new QVBoxLayout(scope);
    filter_ = new QButtonGroup(scope);
    // The position in this array becomes the button id, and angeboteSuchen tests for ids 1 and 2.
    // A new option in the middle would change which scope is sent.
    const char *const options[] = {"Alle Angebote",
                                   "Alle durch den aktuellen Mandanten erstellten Angebote",
                                   "Alle Angebote für Fahrzeuge des aktuellen Mandanten"};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(QString::fromUtf8(options[i]), scope);
        b->setObjectName(QStringLiteral("filter(%1)").arg(i));
        captionColour(b);
        filter_->addButton(b, i);
        scopeLayout->addWidget(b);
    }
    // A search with untouched filters therefore sends only_mandant=1.
    filter_->button(1)->setChecked(true);
    scopeLayout->addStretch(1);
    // Stretch factors, not widths: 5100 against 6255 for the second group gives this one about 45
    // percent of the row.
    filters->addWidget(scope, 5100);

    auto *by = new QGroupBox(QStringLiteral("Filtern nach"), this);
    by->setObjectName(QStringLiteral("Frame2"));
    captionColour(by);
    auto *grid = new QGridLayout(by);
    // Places a label in column c and its box in c + 1, so each call takes two columns and c is 0
    // or 2. The box is returned for extra settings such as a tooltip, and Return in it starts the
    // search.
    const auto row = [this, by, grid](int r, int c, const char *label, const char *name) {
        QLabel *l = forms::label(by, label);
        captionColour(l);
        QLineEdit *e = lineBox(by, name, Look::Edit);
        connect(e, &QLineEdit::returnPressed, this, &verkaufAngebotVerwaltung::angeboteSuchen);
        grid->addWidget(l, r, c);
        grid->addWidget(e, r, c + 1);
        return e;
    };
    row(0, 0, "Kennzeichen", "kennzeichen");
    row(1, 0, "Fahrzeug Nummer", "fznr");
    row(0, 2, "Angebot Nummer", "angebotsnr");
    row(1, 2, "Kunde", "kunde")
        ->setToolTip(QStringLiteral("Suche z.B. nach Kundennummer, Firmenname, PLZ, Ort"));
    zeitraum_ = new QCheckBox(QStringLiteral("Nur Angebote aus dem Jahr"), by);
    zeitraum_->setObjectName(QStringLiteral("zeitraum"));
    zeitraum_->setChecked(true);
    captionColour(zeitraum_);
    yearselect_ = new QComboBox(by);
    yearselect_->setObjectName(QStringLiteral("yearselect"));
    // The list holds only six years; being editable, the box also takes another year, which is
    // sent as typed.
    yearselect_->setEditable(true);
    // The check box spans columns 0 and 1, which puts the year directly beside it in column 2.
    grid->addWidget(zeitraum_, 2, 0, 1, 2);
    grid->addWidget(yearselect_, 2, 2);
    // The box columns 1 and 3 share spare width while the labels keep theirs; the empty row 3
    // takes up spare height.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(3, 1);
    filters->addWidget(by, 6255);
    root->addLayout(filters);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("lstAngebote"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->header()->setSectionsMovable(false);
    QStringList headers;
    for (const char *c : kColumns)
        headers << QString::fromUtf8(c);
    list_->setHeaderLabels(headers);
    installHeaderSortRule(list_);
    auto *listBox = new QVBoxLayout;
    listBox->setContentsMargins(0, twipsToPixelY(180), 0, 0);
    listBox->addWidget(list_);
    root->addLayout(listBox, 1);

    connect(search, &QPushButton::clicked, this, &verkaufAngebotVerwaltung::angeboteSuchen);
    connect(create, &QPushButton::clicked, this, &verkaufAngebotVerwaltung::newOffer);
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { open(item); });
}

void verkaufAngebotVerwaltung::onLoad() {
    list_->header()->resizeSection(0, twipsToPixelX(500));
    list_->header()->resizeSection(5, twipsToPixelX(4000));
    // Chosen before sorting is enabled, because setSortingEnabled sorts at once by the header's
    // current column. The list so starts ordered by "Firma".
    list_->sortByColumn(2, Qt::AscendingOrder);
    list_->setSortingEnabled(true);
    const int year = today().year();
    yearselect_->clear();
    // Offers the current year and the five before it: in 2024 that is 2019 to 2024. The newest is
    // last, hence the selection of the last index below.
    for (int y = year - 5; y <= year; ++y)
        yearselect_->addItem(QString::number(y));
    yearselect_->setCurrentIndex(yearselect_->count() - 1);
}

void verkaufAngebotVerwaltung::doShow() {
    showWindow();
    setFocus();
    ProcessModule::centerForm(this);
}

// Looks the box up by object name. An unknown name gives the empty text, which the search takes as
// "no filter", so a renamed box would drop out without an error.
QString verkaufAngebotVerwaltung::text(const char *name) const {
    const auto *e = findChild<QLineEdit *>(QString::fromLatin1(name));
    return e ? e->text() : QString();
}

// Sends just the filters that are set. They add up: with the year ticked, a search for an offer
// number still carries the year as well.
void verkaufAngebotVerwaltung::angeboteSuchen() {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("VerkaufsangebotController"),
                              QStringLiteral("getVerkaufangebotListe"));
    if (zeitraum_->isChecked())
        request->addParameter(QStringLiteral("jahr"), yearselect_->currentText());
    // Request parameter on the left, box name on the right. They differ only for the customer box,
    // whose text goes out as "suche".
    const std::pair<const char *, const char *> boxes[] = {{"angebotsnr", "angebotsnr"},
                                                           {"kennzeichen", "kennzeichen"},
                                                           {"fznr", "fznr"},
                                                           {"suche", "kunde"}};
    for (const auto &[parameter, name] : boxes)
        if (const QString t = text(name); !t.isEmpty())
            request->addParameter(QString::fromLatin1(parameter), t);
    // Id 0, all offers, adds no parameter.
    if (filter_->checkedId() == 1)
        request->addParameter(QStringLiteral("only_mandant"), QStringLiteral("1"));
    else if (filter_->checkedId() == 2)
        request->addParameter(QStringLiteral("only_fahrzeug"), QStringLiteral("1"));
    request->process();
    QStringList fields;
    for (const char *f : kFields)
        fields << QString::fromLatin1(f);
    request->fillListView(list_, fields, QStringLiteral("angebotsnr"));
    // Tested after fillListView, which is also called when the reply holds no data.
    if (!request->hasData)
        ZTBox().show(QStringLiteral("Es wurden keine Angebote gefunden"), 0,
                     QStringLiteral("Fehler"));
}

void verkaufAngebotVerwaltung::open(QTreeWidgetItem *item) {
    if (list_->topLevelItemCount() == 0 || !item)
        return;
    // A tag that is not a well-formed id opens nothing. The offer gets the parsed number turned
    // back into text, not the raw tag.
    const auto id = windows::parseId(Variant(itemTag(item).trimmed()));
    if (!id)
        return;
    verkaufAngebot::create()->showAngebot(QString::number(*id));
}

void verkaufAngebotVerwaltung::newOffer() {
    verkaufAngebot::create()->newAngebot();
}
