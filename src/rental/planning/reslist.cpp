/*
 * Queries reservations by the filters above the list, shows them as coloured rows and opens the
 * one that is double-clicked. The constructor builds the controls and sets the starting filters;
 * headings and column widths follow on loading, which instance() makes sure of. Pressing the show
 * button or Enter in an editable filter box sends the current filters and replaces the rows with
 * the reply. A row keeps only its cell texts, so its first cell is the link back to the
 * reservation. Changing a filter or picking a value does not query by itself.
 */
#include "rental/planning/reslist.h"

#include "rental/planning/planninglists.h"

#include "core/dialog.h"
#include "core/haupt_iface.h"
#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace forms;

namespace {

// The heading is kept untranslated and the width in twips; onLoad converts both.
struct Column {
    const char *heading;
    int twips;
};
// The order must match the cells built in reservierungenAnzeigen, and the number must stay in
// column 0, where open() reads it.
const Column kColumns[] = {{"Nr.", 800},
                           {"Fahrzeug", 1000},
                           {"Kennzeichen", 1500},
                           {"von", 1000},
                           {"bis", 1000},
                           {"Grund", 1500},
                           {"Reserviert durch", 2000},
                           {"Angelegt durch", 2000},
                           {"Storniert durch", 2000}};
// A reason's code is its position in this list: 0 is Vermietung, 4 is Überführung. Inserting or
// reordering names would relabel existing reservations.
const QString kReasons = QStringLiteral("Vermietung,Reparatur,Verkauf,Sonstiges,Überführung");
const QColor kCaptionColour = forms::fromBgr(0xC00000);

// Changes one role in a copy of the palette, so the widget's other colours stay.
void captionColour(QWidget *w) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, kCaptionColour);
    w->setPalette(p);
}

} // namespace

reslist *reslist::instance() {
    reslist *w = ZTWindow::shared<reslist>();
    w->ensureLoaded();
    return w;
}

// Turns a reason code into its name: "1" gives Reparatur. Anything that is not a whole number from
// 0 to 4, such as "7" or an empty text, comes back unchanged, so an unknown code stays visible in
// the list.
QString reslist::reasonName(const QString &code) {
    bool whole = false;
    const int n = code.trimmed().toInt(&whole);
    const QStringList names = kReasons.split(u',');
    return whole && n >= 0 && n < names.size() ? names.at(n) : code;
}

reslist::reslist()
    : ZTWindow(QStringLiteral("reslist"), {11400, 6720}) {
    setWindowTitle(QStringLiteral("Reservierungen Übersicht"));
    setFixedBorder(true);
    setPaletteColour(this, fromBgr(0xF0F0F0));

    auto *root = new QHBoxLayout(this);
    auto *body = new QVBoxLayout;
    root->addLayout(body, 1);
    auto *top = new QHBoxLayout;

    auto *show = new QGroupBox(QStringLiteral("Anzeigen"), this);
    captionColour(show);
    auto *sl = new QVBoxLayout(show);
    scope_ = new QButtonGroup(show);
    const char *const scopes[] = {"Alle Reservierungen",
                                  "Alle durch den aktuellen Mandanten gebuchten Reservierungen ",
                                  "Alle Reservierungen für Fahrzeuge des aktuellen Mandanten"};
    // The loop index becomes the button's id, and reservierungenAnzeigen decides by it: 1 limits
    // to bookings by the tenant, 2 to the tenant's vehicles, 0 sets no limit. The order of the
    // texts is therefore part of the query.
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(QString::fromUtf8(scopes[i]), show);
        b->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        captionColour(b);
        scope_->addButton(b, i);
        sl->addWidget(b);
    }
    stornos_ = new QCheckBox(QStringLiteral("Stornierte Reservierungen anzeigen"), show);
    stornos_->setObjectName(QStringLiteral("stornos"));
    captionColour(stornos_);
    sl->addWidget(stornos_);
    sl->addStretch(1);
    top->addWidget(show, 1);

    auto *filter = new QGroupBox(QStringLiteral("Filtern nach"), this);
    captionColour(filter);
    auto *fg = new QGridLayout(filter);
    const auto caption = [filter](const char *text) {
        auto *l = new QLabel(QString::fromUtf8(text), filter);
        captionColour(l);
        return l;
    };
    // Creates a filter box under the object name by which box() finds it again. Enter starts the
    // query in editable boxes only; the locked ones are filled through their buttons.
    const auto box = [this, filter](const char *name, bool locked) {
        QLineEdit *e =
            lineBox(filter, QString::fromLatin1(name), locked ? Look::Locked : Look::Edit);
        if (!locked)
            connect(e, &QLineEdit::returnPressed, this, &reslist::reservierungenAnzeigen);
        return e;
    };
    onlyActive_ = new QCheckBox(QStringLiteral("Nur aktuelle und zukünftige"), filter);
    onlyActive_->setObjectName(QStringLiteral("only_active"));
    captionColour(onlyActive_);
    fg->addWidget(onlyActive_, 0, 0, 1, 4);
    fg->addWidget(caption("Kennzeichen"), 1, 0);
    fg->addWidget(box("kennzeichen", false), 1, 1, 1, 3);
    fg->addWidget(caption("Suche (Kunde / Lieferant / Anmerkung)"), 2, 0);
    fg->addWidget(box("suchtext", false), 2, 1, 1, 3);
    fg->addWidget(caption("Zeitraum"), 3, 0);
    QLineEdit *zeitraum = box("zeitraum", true);
    fg->addWidget(zeitraum, 3, 1, 1, 2);
    auto *command4 = new QPushButton(filter);
    command4->setObjectName(QStringLiteral("Command4"));
    if (HauptInterface *main = mainWindow())
        command4->setIcon(main->imageListIcon(QStringLiteral("calendar")));
    command4->setToolTip(QStringLiteral("Tag wählen"));
    // The picker writes straight into the period box, whose text later goes out as "datum".
    connect(command4, &QPushButton::clicked, this,
            [zeitraum] { Module4::pickDateToTextBox(zeitraum, true); });
    fg->addWidget(command4, 3, 3);
    fg->addWidget(caption("Reservierung Nummer"), 4, 0);
    fg->addWidget(box("id_reservierung", false), 4, 1, 1, 3);
    fg->addWidget(caption("Standort"), 5, 0);
    QLineEdit *standort = box("standort", true);
    // A location's name shows whole beside its picker button.
    standort->setMinimumWidth(20 * standort->fontMetrics().averageCharWidth());
    standort->setToolTip(
        QStringLiteral("Nur Reservierungen für Fahrzeuge dieses Standorts anzeigen"));
    fg->addWidget(standort, 5, 1);
    auto *command5 = new QPushButton(QStringLiteral("..."), filter);
    command5->setObjectName(QStringLiteral("Command5"));
    connect(command5, &QPushButton::clicked, this, &reslist::standortClicked);
    fg->addWidget(command5, 5, 2);
    auto *command1 = new QPushButton(QStringLiteral("x"), filter);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setToolTip(QStringLiteral("Standort entfernen"));
    // Empties the text only; the query therefore looks at the text before it uses the tag.
    connect(command1, &QPushButton::clicked, standort, &QLineEdit::clear);
    fg->addWidget(command1, 5, 3);
    fg->setColumnStretch(1, 1);
    top->addWidget(filter, 1);
    body->addLayout(top);

    list_ = resultList(this, false);
    list_->header()->setSectionsClickable(true);
    list_->header()->setSortIndicatorShown(true);
    // The list stays in reply order until a header is clicked.
    connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Clicking the same header again reverses the order, while another header takes over the
        // current one. After a descending sort by number, a first click on "von" sorts that column
        // descending as well.
        if (column == sortColumn_)
            sortOrder_ =
                sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        sortColumn_ = column;
        list_->sortItems(sortColumn_, sortOrder_);
        list_->header()->setSortIndicator(sortColumn_, sortOrder_);
    });
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { open(item); });
    body->addWidget(list_, 1);

    // The keys given here are the ones toolbarClick compares, so both places must change together.
    toolbar_ = rentalplanning::keyToolbar(this,
                                          {{"show", nullptr, "search", "Reservierungen anzeigen"},
                                           {"close", nullptr, "close", "Schliessen"}},
                                          [this](const QString &key) { toolbarClick(key); });
    toolbar_->setOrientation(Qt::Vertical);
    root->addWidget(toolbar_);

    // The window starts with current and future reservations for the tenant's own vehicles, the
    // third choice in the group.
    choose(scope_, 2);
    onlyActive_->setChecked(true);
}

// Finds a filter box by object name and returns null when none matches. Callers use the result
// unchecked, so a name must be spelt as in the constructor.
QLineEdit *reslist::box(const char *name) const {
    return findChild<QLineEdit *>(QString::fromLatin1(name));
}

// Sets headings and widths here because both depend on services outside the window, the
// translation and the twips conversion.
void reslist::onLoad() {
    QStringList headings;
    for (const Column &c : kColumns)
        headings << translateText(QString::fromUtf8(c.heading));
    list_->setHeaderLabels(headings);
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        list_->header()->resizeSection(i, Module4::twipsToPixelX(kColumns[i].twips));
    // Only places the arrow in the header; no rows are sorted by this.
    list_->header()->setSortIndicator(sortColumn_, sortOrder_);
}

void reslist::toolbarClick(const QString &key) {
    if (key == u"show")
        reservierungenAnzeigen();
    else if (key == u"close")
        closeWindow();
}

// The query reads the text and tag of this box, not the picker's result, so the choice has to be
// stored there.
void reslist::standortClicked() {
    Module4::takeChoice(box("standort"), Module4::selectStandort(this));
}

// Builds the request from the controls as they stand, sends it and refills the list. Each outcome
// starts from an empty list, so old rows never stand under new filters.
void reslist::reservierungenAnzeigen() {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("ReservierungController"),
                              QStringLiteral("getReservierungListe"));
    // An empty filter is left out of the request altogether instead of being sent as an empty
    // value.
    const auto addIfSet = [&request](const char *name, const QString &value) {
        if (!value.isEmpty())
            request->addParameter(QString::fromLatin1(name), value);
    };
    const QString one = QStringLiteral("1");
    // With no button checked the value is empty and equals neither 1 nor 2, so the query runs
    // without a limit, as for the first choice.
    const std::optional<int> scope = chosen(scope_);
    addIfSet("kennzeichen", box("kennzeichen")->text());
    addIfSet("suchbegriff", box("suchtext")->text());
    addIfSet("mandant", scope == 1 ? one : QString());
    addIfSet("onlyownfz", scope == 2 ? one : QString());
    // The sense is reversed: the box asks for current reservations only, the parameter asks for
    // expired ones as well. Checked sends nothing, unchecked sends 1.
    addIfSet("showabgelaufen", onlyActive_->isChecked() ? QString() : one);
    addIfSet("showstorno", stornos_->isChecked() ? one : QString());
    // A cleared location keeps its old id in the tag: the text decides.
    if (!box("standort")->text().isEmpty())
        request->addParameter(QStringLiteral("id_standort"), controlTag(box("standort")));
    addIfSet("datum", box("zeitraum")->text());
    addIfSet("id_reservierung", box("id_reservierung")->text());
    request->process();
    // Comes before the error check, so a failed request also leaves the list empty.
    list_->clear();
    if (request->hasError)
        return;
    // A reply without data is not an error; the user is told that nothing matched.
    if (!request->hasData || !request->dataset) {
        ZTBox().show(QStringLiteral("Keine Reservierungen gefunden"), ZTBox::vbOKOnly,
                     QStringLiteral("Hinweis"));
        return;
    }
    Recordset &rs = *request->dataset;
    QList<QTreeWidgetItem *> items;
    const QString open = translateText(QStringLiteral("auf weiteres"));
    for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
        const auto field = [&rs](const char *name) { return rs.text(QString::fromLatin1(name)); };
        auto *item = new QTreeWidgetItem;
        // An open end is shown as the translated "auf weiteres" in place of the end date, even if
        // the record has one.
        const QString bis = field("noend").trimmed() == u"1" ? open : field("bis");
        // One entry for each heading in kColumns, in the same order. The reason is turned from
        // code to name here, and the first and last names of the person share one cell.
        const QStringList cells = {field("id"),
                                   field("hersteller"),
                                   field("kennzeichen"),
                                   field("von"),
                                   bis,
                                   reasonName(field("grund")),
                                   field("mandant"),
                                   field("vorname") + u' ' + field("name"),
                                   field("storniertdurch")};
        // A status of 10 or above counts as cancelled: "10" turns the row red, "9" leaves it
        // black.
        const bool cancelled = Module4::leadingNumber(field("status").trimmed()) >= 10;
        for (int c = 0; c < cells.size(); ++c) {
            // Text and colour are held per cell, so the colour has to be set in every column for
            // the whole row to show it.
            item->setText(c, cells.at(c));
            item->setForeground(c, cancelled ? QColor(255, 0, 0) : QColor(0, 0, 0));
        }
        items << item;
    }
    // The tree takes ownership of the items here. Until then only the local list holds them, so a
    // return added inside the loop would have to delete them.
    list_->addTopLevelItems(items);
}

// Hands the number in the first cell to the reservation window. A missing item is ignored.
void reslist::open(QTreeWidgetItem *item) {
    if (list_->topLevelItemCount() == 0 || !item)
        return;
    // Window and method are named by strings, so a rename of either has to be carried over here by
    // hand.
    shell::openById(QStringLiteral("Reservierung"), QStringLiteral("show_res"), item->text(0));
}
