/*
 * Builds a search form over a result list, sends the chosen filters to the server and opens a
 * double-clicked hit in a repair-order window. The constructor creates the widgets and onLoad adds
 * what they need before use, the years and the list columns. A search then reads the widgets
 * afresh, sends only filters that are set and lets the reply fill the list. Widget names tie the
 * parts together: the text boxes are created under the names by which the search finds them again.
 * The list columns and the reply fields are matched by position, so both have to change together.
 */
#include "workflow/reparaturuebersicht.h"

#include "core/session.h"
#include "core/windows.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace forms;

namespace {

// The text filters: control, parameter.
const std::pair<const char *, const char *> kTextFilters[] = {{"auftragsnr", "auftragsnr"},
                                                              {"kennzeichen", "kennzeichen"},
                                                              {"fznr", "fznr"},
                                                              {"filter_suche", "suche"},
                                                              {"lieferant", "lieferant"}};

} // namespace

// Creates and connects the widgets only; the year box and the list columns stay empty until
// onLoad. The constructor is private, and ZTWindow as a friend creates the window.
Reparaturuebersicht::Reparaturuebersicht()
    : ZTWindow(QStringLiteral("Reparaturuebersicht"), {11100, 6600}) {
    setWindowTitle(QStringLiteral("Bestellungen"));
    auto *outer = new QVBoxLayout(this);
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    QAction *find =
        toolbar->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString());
    find->setObjectName(QStringLiteral("suchen"));
    find->setToolTip(QStringLiteral("Suchen"));
    outer->addWidget(toolbar);

    auto *filters = new QHBoxLayout;
    QGroupBox *period = groupFrame(this, QStringLiteral("Zeitraum"));
    auto *pg = new QGridLayout(period);
    zeitraum_ =
        checkBox(period, QStringLiteral("zeitraum"), QStringLiteral("Nur Aufträge aus dem Jahr"));
    // Ticked from the start, so a search is limited to one year unless the user removes the tick.
    zeitraum_->setChecked(true);
    years_ = new QComboBox(period);
    years_->setObjectName(QStringLiteral("Combo1"));
    month_ = new QComboBox(period);
    month_->setObjectName(QStringLiteral("monat"));
    // The position of an entry is the month number sent to the server: "Alle" is 0, "März" is 3,
    // "Dezember" is 12. Adding or reordering entries would shift the months.
    month_->addItems({QStringLiteral("Alle"), QStringLiteral("Januar"), QStringLiteral("Februar"),
                      QStringLiteral("März"), QStringLiteral("April"), QStringLiteral("Mai"),
                      QStringLiteral("Juni"), QStringLiteral("Juli"), QStringLiteral("August"),
                      QStringLiteral("September"), QStringLiteral("Oktober"),
                      QStringLiteral("November"), QStringLiteral("Dezember")});
    // Filling the box selects its first entry, so the selection is taken back and the box starts
    // blank. search() treats -1 like "Alle" and sends no month.
    month_->setCurrentIndex(-1);
    pg->addWidget(zeitraum_, 0, 0);
    pg->addWidget(years_, 0, 1);
    addRow(pg, QStringLiteral("aus Monat"), month_);
    filters->addWidget(period);

    QGroupBox *search = groupFrame(this, QStringLiteral("Suche"));
    auto *sg = new QGridLayout(search);
    // The first part of each pair becomes the object name of the box and must also appear in
    // kTextFilters as the control. The order here only decides the place in the grid.
    const std::pair<const char *, const char *> labels[] = {{"auftragsnr", "Auftragsnummer"},
                                                            {"fznr", "Fahrzeugnummer"},
                                                            {"kennzeichen", "Kennzeichen"},
                                                            {"lieferant", "Lieferant"},
                                                            {"filter_suche", "Suche"}};
    int i = 0;
    for (const auto &[name, caption] : labels) {
        auto *l = new QLabel(QString::fromUtf8(caption), search);
        QLineEdit *e = lineBox(search, QString::fromLatin1(name), Look::Free);
        l->setBuddy(e);
        // Three filters share a line, each with its label above its box, so a line takes two grid
        // rows. For i = 4 the label goes to row 2, column 1, and the box to row 3, column 1.
        sg->addWidget(l, i / 3 * 2, i % 3);
        sg->addWidget(e, i / 3 * 2 + 1, i % 3);
        ++i;
    }
    filters->addWidget(search, 1);

    QGroupBox *states = groupFrame(this, QStringLiteral("Anzeigen"));
    auto *stl = new QVBoxLayout(states);
    showDone_ = checkBox(states, QStringLiteral("show_done"), QStringLiteral("erledigte Aufträge"));
    showStorno_ =
        checkBox(states, QStringLiteral("show_storno"), QStringLiteral("stornierte Aufträge"));
    stl->addWidget(showDone_);
    stl->addWidget(showStorno_);
    filters->addWidget(states);
    outer->addLayout(filters);

    list_ = reportList(this, QStringLiteral("listRepairs"));
    outer->addWidget(list_, 1);

    connect(find, &QAction::triggered, this, &Reparaturuebersicht::search);
    // Double-clicking leads to open(), which takes the row from the list's current item and not
    // from the signal.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &Reparaturuebersicht::open);
}

// Fills the parts that depend on the current date or belong to the list, then translates the form.
void Reparaturuebersicht::onLoad() {
    const int year = QDate::currentDate().year();
    // Six years, oldest first: in 2024 the box runs from 2019 to 2024. The current year is
    // therefore at index 5, which is selected below; a different span needs a different index.
    for (int y = year - 5; y <= year; ++y)
        years_->addItem(QString::number(y));
    years_->setCurrentIndex(5);

    // Six columns, in the order in which search() names the reply fields.
    setListColumns(list_, {{QStringLiteral("Nr."), 700},
                           {QStringLiteral("Datum"), 1000},
                           {QStringLiteral("Kennzeichen"), 1100},
                           {QStringLiteral("Fahrzeugnr."), 700},
                           {QStringLiteral("Lieferant"), 2000},
                           {QStringLiteral("Beschreibung"), 4000}});
    // Comes last, when the column headings and the widgets from the constructor all exist.
    shell::translateForm(this);
}

// Collects the filters into one getList request and fills the list from its reply. The filtering
// is left to the server; nothing is sorted out here.
void Reparaturuebersicht::search() {
    auto c = sharedConsumer().getInstance();
    c->initializeAction(session().serverHost, QStringLiteral("ReparaturauftragController"),
                        QStringLiteral("getList"));
    // The month depends on this tick too: without it neither year nor month is sent, whatever the
    // boxes show.
    if (zeitraum_->isChecked()) {
        c->addParameter(QStringLiteral("year"), years_->currentText());
        // Skips both the blank start (-1) and "Alle" (0); May is sent as "5".
        if (month_->currentIndex() > 0)
            c->addParameter(QStringLiteral("month"), QString::number(month_->currentIndex()));
    }
    for (const auto &[control, parameter] : kTextFilters) {
        // The box is used without a null check, so each control in kTextFilters needs a line box
        // of that name in the constructor.
        const QString text = findChild<QLineEdit *>(QLatin1String(control))->text();
        if (!text.isEmpty())
            c->addParameter(QLatin1String(parameter), text);
    }
    // A missing parameter stands for an unticked box; "0" is never sent.
    if (showDone_->isChecked())
        c->addParameter(QStringLiteral("show_done"), QStringLiteral("1"));
    if (showStorno_->isChecked())
        c->addParameter(QStringLiteral("show_storno"), QStringLiteral("1"));
    c->process();
    // The fields stand in the order of the headings set in onLoad, so "fznr" lands under
    // "Fahrzeugnr." and "title" under "Beschreibung". The id is passed separately because it has
    // no column of its own; open() works with the tag of the row.
    c->fillListView(list_,
                    {QStringLiteral("auftragsnr"), QStringLiteral("Datum"),
                     QStringLiteral("Kennzeichen"), QStringLiteral("fznr"),
                     QStringLiteral("Lieferant"), QStringLiteral("title")},
                    QStringLiteral("id"));
}

void Reparaturuebersicht::open() {
    QTreeWidgetItem *item = list_->currentItem();
    // A tree can have a current item that is not selected, so both are checked before a window is
    // opened.
    if (!item || !item->isSelected())
        return;
    // The row's tag is handed on as the order to show.
    windows::call(QStringLiteral("new:reparatur"), QStringLiteral("show_auftrag"),
                  Variant(itemTag(item)));
}
