/*
 * Searches the purchase contracts and opens the chosen one in a contract window. Enter in a filter
 * box and the Suchen button run the same search, which sends the filled filters and the year and
 * puts the answer into the list. The year box starts at the current year and is moved by the arrow
 * buttons; stepping it does not search, so the list keeps its old rows until the next search. A
 * double click passes the row's tag, the contract number, to a new Kaufneu window, which loads the
 * contract itself.
 */
#include "sales/kaufverwaltung.h"

#include "core/eingabeart.h"
#include "core/imagelist.h"
#include "core/session.h"
#include "core/today.h"
#include "core/windows.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/listsort.h"
#include "sales/kaufneu.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Each name serves twice, as the object name of a box made in buildControls() and as the request
// parameter. A name without a box reads as empty text and is silently not sent.
const char *const kFilters[] = {"vertragsnr", "firma", "kdnr", "kdnrfrei", "fznr", "kennzeichen"};
// Paired with kHeaders by position, 11 entries each: field 1, kaufvertrag_datum, stands under
// Datum. Change both together, or values appear under the wrong heading.
const char *const kFields[] = {
    "vertragsnr", "kaufvertrag_datum", "firma",     "strasse", "plz", "ort", "hersteller", "modell",
    "typ",        "kennzeichen",       "preisnetto"};
const char *const kHeaders[] = {"Nr",         "Datum",  "Firma", "Strasse",     "PLZ",        "Ort",
                                "Hersteller", "Modell", "Typ",   "Kennzeichen", "Preis netto"};
// Position of firma in kFields, counted from 0; it must follow if the columns are reordered.
constexpr int kFirma = 2;
// The bytes run blue, green, red, as fromBgr() takes them: C0 is 192 of blue, with no green or
// red, a dark blue.
constexpr unsigned kLabelColour = 0xC00000;

} // namespace

Kaufverwaltung *Kaufverwaltung::instance() {
    auto *w = ZTWindow::shared<Kaufverwaltung>();
    w->ensureLoaded();
    return w;
}

Kaufverwaltung::Kaufverwaltung()
    : ZTWindow(QStringLiteral("Kaufverwaltung"), {11370, 4605}) {
    setWindowTitle(QStringLiteral("Kaufvertrag Verwaltung"));
    setFixedBorder(true);
    buildControls();
}

void Kaufverwaltung::buildControls() {
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(Module4::twipsToPixelX(120), Module4::twipsToPixelY(120), 0,
                             Module4::twipsToPixelY(120));
    auto *content = new QVBoxLayout;
    root->addLayout(content, 1);
    auto *grid = new QGridLayout;
    const auto caption = [this](const char *text) {
        auto *l = new QLabel(QString::fromUtf8(text), this);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, forms::fromBgr(kLabelColour));
        l->setPalette(p);
        return l;
    };
    // The object name set here is what text() later looks the box up by.
    const auto filter = [this](const char *name) {
        QLineEdit *e = forms::lineBox(this, QString::fromLatin1(name));
        connect(e, &QLineEdit::returnPressed, this, &Kaufverwaltung::kaufvertragSuchen);
        return e;
    };
    // In tab order; a caption stands left of its box.
    const struct {
        const char *caption; // none: the box continues the one before
        const char *name;
        int row, column, span;
    } filters[] = {{"Vertragsnr", "vertragsnr", 0, 1, 1}, {"Firma", "firma", 0, 3, 2},
                   {"Kundennr", "kdnr", 1, 1, 1},         {nullptr, "kdnrfrei", 1, 2, 1},
                   {"Fahrzeugnummer", "fznr", 1, 4, 1},   {"Kennzeichen", "kennzeichen", 2, 4, 1}};
    // A caption takes the column left of its box, so fznr in column 4 has its label in column 3.
    // kdnrfrei has no caption and sits directly right of kdnr.
    for (const auto &f : filters) {
        if (f.caption)
            grid->addWidget(caption(f.caption), f.row, f.column - 1);
        grid->addWidget(filter(f.name), f.row, f.column, 1, f.span);
    }
    storno_ = new QCheckBox(QStringLiteral("stornierte Verträge anzeigen"), this);
    storno_->setObjectName(QStringLiteral("Check1"));
    grid->addWidget(storno_, 2, 0, 1, 2);
    auto *years = new QHBoxLayout;
    auto *back = new QPushButton(QStringLiteral("<"), this);
    back->setObjectName(QStringLiteral("Command2"));
    year_ = new QLineEdit(this);
    year_->setObjectName(QStringLiteral("Text2"));
    // Only the arrows change the year, so the box holds a number once onLoad() has run.
    year_->setReadOnly(true);
    year_->setAlignment(Qt::AlignCenter);
    year_->setMaximumWidth(Module4::twipsToPixelX(800));
    forms::setPaletteColour(year_, forms::kDataYellow);
    auto *forward = new QPushButton(QStringLiteral(">"), this);
    forward->setObjectName(QStringLiteral("Command3"));
    years->addWidget(back);
    years->addWidget(year_);
    years->addWidget(forward);
    years->addStretch(1);
    // Row 2 is shared: the checkbox spans columns 0 and 1, the year stands in 2, and Kennzeichen
    // has its caption in 3 and its box in 4.
    grid->addLayout(years, 2, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    content->addLayout(grid);

    list_ = forms::reportList(this, QStringLiteral("ListView2"));
    QStringList headers;
    for (const char *h : kHeaders)
        headers << QString::fromUtf8(h);
    list_->setHeaderLabels(headers);
    installHeaderSortRule(list_);
    content->addWidget(list_, 1);

    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setOrientation(Qt::Vertical);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    search_ = forms::addButton(toolbar, "Suchen", QStringLiteral("Suchen"), imageListIcon("search"),
                               QStringLiteral("Kaufvertrag suchen"));
    root->addWidget(toolbar);

    connect(search_, &QAction::triggered, this, &Kaufverwaltung::kaufvertragSuchen);
    connect(back, &QPushButton::clicked, this, [this] { stepYear(-1); });
    connect(forward, &QPushButton::clicked, this, [this] { stepYear(1); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &Kaufverwaltung::open);
}

void Kaufverwaltung::onLoad() {
    year_->setText(QString::number(today().year()));
    list_->header()->resizeSection(0, Module4::twipsToPixelX(500));
}

// Suchen is the one key known here; another key gives nullptr, which the caller has to expect.
QAction *Kaufverwaltung::button(const QString &key) const {
    return key == u"Suchen" ? search_ : nullptr;
}

QString Kaufverwaltung::text(const char *name) const {
    const auto *e = findChild<QLineEdit *>(QString::fromLatin1(name));
    return e ? e->text() : QString();
}

// Steps from the year shown, or from the current year if the text is no whole number: 2024 with -1
// becomes 2023.
void Kaufverwaltung::stepYear(int delta) {
    const qint64 year = Module4::ganzeZahl(year_->text()).value_or(today().year());
    year_->setText(QString::number(year + delta));
}

void Kaufverwaltung::kaufvertragSuchen() {
    // Each search goes back to sorting by company but keeps the direction last set in the header,
    // so a descending list stays descending.
    list_->sortByColumn(kFirma, list_->header()->sortIndicatorOrder());
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("KaufvertragController"),
                              QStringLiteral("doGetList"));
    // Empty boxes are left out of the request instead of being sent as empty values.
    for (const char *name : kFilters)
        if (const QString t = text(name); !t.isEmpty())
            request->addParameter(QString::fromLatin1(name), t);
    if (storno_->isChecked())
        request->addParameter(QStringLiteral("storno"), QStringLiteral("1"));
    // The year goes along with every search, even when a contract number is given.
    request->addParameter(QStringLiteral("jahr"), year_->text());
    request->process();
    QStringList fields;
    for (const char *f : kFields)
        fields << QString::fromLatin1(f);
    // The last argument supplies the row's tag, which open() reads back as the contract number.
    request->fillListView(list_, fields, QStringLiteral("vertragsnr"));
}

void Kaufverwaltung::open(QTreeWidgetItem *item) {
    if (!item || list_->topLevelItemCount() == 0)
        return;
    // The tag is parsed before a window is created, so a row without a usable number opens
    // nothing.
    const auto id = windows::parseId(Variant(itemTag(item).trimmed()));
    if (!id)
        return;
    // create() gives a fresh window each time, so contracts can stand open side by side. It is
    // shown first and then loads the contract.
    Kaufneu *w = Kaufneu::create();
    w->showWindow();
    w->showvertrag(QString::number(*id));
}
