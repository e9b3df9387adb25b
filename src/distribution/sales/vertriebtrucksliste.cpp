/*
 * Builds the search window for trucks on top of VertriebListe, which gets the columns, the REST
 * path and the window to open through its constructor. The body lays out a toolbar, the filter
 * controls and the list, then registers each filter with the query parameter it feeds. The
 * controls have to exist before addFilter is called, since the filters take pointers to them.
 * Searching and exporting run in the base class and are triggered by the two toolbar actions; this
 * constructor starts neither.
 */
#include "distribution/sales/vertriebtrucksliste.h"

#include "platform/widgets/forms.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using forms::addRow;
using forms::lineBox;
using forms::Look;

// Column keys are paths into a record, so "mandant.label" reaches the label inside the tenant
// object. The last two arguments name the target window and its method as plain text, which the
// compiler does not check: renaming VertriebTruck or showTruck means changing them here too.
VertriebTrucksListe::VertriebTrucksListe()
    : VertriebListe(QStringLiteral("VertriebTrucksListe"), {12000, 7200},
                    QStringLiteral("qfleet/trucks"),
                    {{"VIN", "vin", 2200},
                     {"Bestellnummer", "orderNumber", 1500},
                     {"Hersteller Bestellung", "makeOrderNumber", 1800},
                     {"Mandant", "mandant.label", 2500},
                     {"Fahrzeug", "model", 3000}},
                    QStringLiteral("new:VertriebTruck"), QStringLiteral("showTruck")) {
    setWindowTitle(QStringLiteral("Fahrzeuge"));
    auto *outer = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    QAction *find = forms::addButton(bar, QStringLiteral("search"), QStringLiteral("Suchen"),
                                     QIcon(), QStringLiteral("Suchen"));
    QAction *excel = forms::addButton(bar, QStringLiteral("excel"), QStringLiteral("Exportieren"),
                                      QIcon(), QStringLiteral("Exportieren"));
    outer->addWidget(bar);

    auto *filters = new QHBoxLayout;
    auto *left = new QGridLayout;
    addRow(left, QStringLiteral("Bestellt durch Mandant"), mandantRow(this));
    QLineEdit *vin = lineBox(this, QStringLiteral("vin"), Look::Free);
    addRow(left, QStringLiteral("Fahrgestellnummer"), vin);
    QLineEdit *makeOrder = lineBox(this, QStringLiteral("makeOrderNumber"), Look::Free);
    addRow(left, QStringLiteral("Bestellnummer Hersteller"), makeOrder);
    // rowCount() is one past the last row in use, so the year row opens a new row below the three
    // boxes, and it spans both the caption and the field column.
    left->addWidget(yearRow(this, QStringLiteral("Ausgeliefert in")), left->rowCount(), 0, 1, 2);
    filters->addLayout(left, 1);

    auto *useFrame = new QGroupBox(this);
    auto *useLayout = new QVBoxLayout(useFrame);
    // Beside the frame's title: only a switch for the filter, the boxes stay usable.
    QCheckBox *filterUse =
        forms::checkBox(useFrame, QStringLiteral("filter_use"), QStringLiteral("Verwendung"));
    filterUse->setChecked(true);
    useLayout->addWidget(filterUse);
    std::vector<QCheckBox *> uses;
    // The second text of each entry is a use key and has to match the keys in vertriebfields.cpp;
    // captions and order differ from those of the truck window and may do so. Only the end
    // customer entry starts with false.
    QGroupBox *boxes = boxGroup(useFrame, QString(), QStringLiteral("use"),
                                {{"Lager", "storage", true},
                                 {"Vorführung", "demo", true},
                                 {"Vermietung", "rental", true},
                                 {"Test", "test", true},
                                 {"Endkunde", "customer", false}},
                                uses, 2);
    boxes->setFlat(true);
    useLayout->addWidget(boxes);
    filters->addWidget(useFrame);
    outer->addLayout(filters);
    outer->addWidget(list_, 1);

    // The tenant and year filters name no control here, because their rows come from mandantRow
    // and yearRow of the base class.
    addFilter({.kind = Filter::Mandant, .parameter = QStringLiteral("filter[mandantId]")});
    addFilter({.kind = Filter::Text, .parameter = QStringLiteral("filter[vin]"), .text = vin});
    addFilter({.kind = Filter::Text,
               .parameter = QStringLiteral("filter[make_order_number]"),
               .text = makeOrder});
    addFilter({.kind = Filter::Year, .parameter = QStringLiteral("filter[deliveryDate]")});
    // uses is empty until boxGroup has been called, so this filter can only be registered after
    // it. The gate is the "Verwendung" check box.
    addFilter({.kind = Filter::Boxes,
               .parameter = QStringLiteral("filter[use][]"),
               .boxes = uses,
               .gate = filterUse});

    connect(find, &QAction::triggered, this, &VertriebListe::search);
    connect(excel, &QAction::triggered, this, &VertriebListe::exportList);
}
