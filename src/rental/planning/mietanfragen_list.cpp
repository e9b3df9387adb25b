/*
 * Builds the search window for rental requests and runs its searches on the server. The
 * constructor creates the filter boxes, the two combo boxes and the result list; onLoad then fills
 * the years, the column captions and the first sort order. A search, started from the toolbar or
 * with Return in a text box, reads the filters by object name, sends those that are set and fills
 * the list from the reply. A double click or the "new" key leads to a separate request window.
 */
#include "rental/planning/mietanfragen_list.h"

#include "rental/planning/planninglists.h"

#include "core/session.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/listsort.h"
#include "rental/planning/mietanfrage.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Captions and reply fields belong together by position: the column "Firma" shows the field
// "firma". A column added or moved in one array needs the same change in the other.
const char *const kColumns[] = {"Nr.", "Datum", "Firma", "Strasse", "PLZ", "Ort"};
const char *const kFields[] = {"id", "datum", "firma", "strasse", "plz", "ort"};
// The position in this array is the value sent as the state filter, so "In Bearbeitung" sends 1.
// Reordering the captions changes what is searched for, and kAll must stay the index of "Alle".
const char *const kStates[] = {"Neu", "In Bearbeitung", "Abgeschlossen", "Abgelehnt", "Alle"};
constexpr int kAll = 4;
// The text filters in the order they are sent.
const char *const kFilters[] = {"id", "id_kunde", "freiekdnr", "firma", "plz"};

} // namespace

mietanfragen_list *mietanfragen_list::instance() {
    mietanfragen_list *w = ZTWindow::shared<mietanfragen_list>();
    w->ensureLoaded();
    return w;
}

mietanfragen_list::mietanfragen_list()
    : ZTWindow(QStringLiteral("mietanfragen_list"), {11400, 6600}) {
    setWindowTitle(QStringLiteral("Mietanfragen verwalten"));
    auto *root = new QVBoxLayout(this);
    toolbar_ = rentalplanning::keyToolbar(this,
                                          {{"suchen", nullptr, "search", "Mietangebot suchen"},
                                           {"new", nullptr, "new", "Neue Mietanfrage erfassen"}},
                                          [this](const QString &key) { toolbarClick(key); });
    root->addWidget(toolbar_);

    auto *filters = new QHBoxLayout;
    auto *boxes = new QGridLayout;
    // The name is more than a label: anfragenSuchen looks the boxes up by it, so each entry of
    // kFilters needs a box made here.
    const auto textBox = [this](const char *name) {
        QLineEdit *e = forms::lineBox(this, QString::fromLatin1(name));
        connect(e, &QLineEdit::returnPressed, this, &mietanfragen_list::anfragenSuchen);
        return e;
    };
    const auto caption = [this](const char *text) {
        return new QLabel(QString::fromUtf8(text), this);
    };
    boxes->addWidget(caption("Nummer"), 0, 0);
    boxes->addWidget(textBox("id"), 0, 1, 1, 2);
    forms::addCells(boxes, 1, {caption("Kundennr.:"), textBox("id_kunde"), textBox("freiekdnr")});
    boxes->addWidget(caption("Firma"), 2, 0);
    boxes->addWidget(textBox("firma"), 2, 1, 1, 2);
    boxes->addWidget(caption("PLZ"), 3, 0);
    boxes->addWidget(textBox("plz"), 3, 1, 1, 2);
    boxes->setColumnStretch(1, 1);
    boxes->setColumnStretch(2, 1);
    filters->addLayout(boxes, 2);

    auto *state = new QGroupBox(QStringLiteral("Status"), this);
    auto *sl = new QVBoxLayout(state);
    status_ = new QComboBox(state);
    status_->setObjectName(QStringLiteral("Combo2"));
    for (const char *s : kStates)
        status_->addItem(QString::fromUtf8(s));
    sl->addWidget(status_);
    sl->addStretch(1);
    filters->addWidget(state, 1);

    auto *period = new QGroupBox(QStringLiteral("Zeitraum"), this);
    auto *pl = new QVBoxLayout(period);
    year_ = new QComboBox(period);
    year_->setObjectName(QStringLiteral("Combo1"));
    // The year can be typed as well as picked; the search sends the combo's text just as it
    // stands.
    year_->setEditable(true);
    pl->addWidget(year_);
    pl->addStretch(1);
    filters->addWidget(period, 1);
    root->addLayout(filters);

    list_ = forms::resultList(this);
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { open(item); });
    root->addWidget(list_, 1);
}

void mietanfragen_list::onLoad() {
    // Entry 0 is "Neu", so a first search with untouched filters asks for new requests and not for
    // all of them.
    status_->setCurrentIndex(0);
    const int year = QDate::currentDate().year();
    rentalplanning::fillYearsAround(year_, year);
    list_->setHeaderLabels(rentalplanning::translatedCaptions(kColumns));
    list_->header()->resizeSection(0, Module4::twipsToPixelX(1200));
    // First order: by number, ascending.
    list_->sortByColumn(0, Qt::AscendingOrder);
}

void mietanfragen_list::toolbarClick(const QString &key) {
    if (key == u"suchen")
        anfragenSuchen();
    else if (key == u"new")
        mietanfrage::create()->createMietanfrage();
}

void mietanfragen_list::anfragenSuchen() {
    // The old rows go before the request is sent, so a search that fails or finds nothing leaves
    // an empty list rather than earlier results.
    list_->clear();
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("MietanfrageController"),
                              QStringLiteral("doGetList"));
    for (const char *name : kFilters) {
        const QString t = findChild<QLineEdit *>(QString::fromLatin1(name))->text();
        // An empty box is left out of the request altogether instead of being sent as an empty
        // value.
        if (!t.isEmpty())
            request->addParameter(QString::fromLatin1(name), t);
    }
    // A combo without a selection gives -1 and sends no state, just like "Alle" with 4; the
    // entries 0 to 3 are sent as their index.
    if (const int entry = status_->currentIndex(); entry >= 0 && entry != kAll)
        request->addParameter(QStringLiteral("status"), QString::number(entry));
    request->addParameter(QStringLiteral("zeitraum"), year_->currentText());
    request->process();
    if (!request->hasData) {
        // The message appears only when the server answered without an error; after a failed
        // request this method adds no message of its own.
        if (!request->hasError)
            ZTBox().show(QStringLiteral("Keine Anfrage gefunden!"));
        return;
    }
    QStringList fields;
    for (const char *f : kFields)
        fields << QString::fromLatin1(f);
    request->fillListView(list_, fields, QStringLiteral("id"));
}

void mietanfragen_list::open(QTreeWidgetItem *item) {
    if (list_->topLevelItemCount() == 0 || !item)
        return;
    // Column 0 holds the request number because kFields starts with "id"; moving that field would
    // open the wrong request.
    mietanfrage::create()->showAnfrage(item->text(0));
}
