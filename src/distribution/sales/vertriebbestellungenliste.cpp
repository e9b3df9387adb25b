/*
 * Builds the order list window in a single constructor. The base class receives the window key,
 * size, resource path, column table and the operation that opens an order. The body then stacks
 * three parts from top to bottom: the coloured band with the search button, the filter inputs and
 * the result list inherited as list_. Last, the inputs are registered through addFilter under the
 * query parameters of the request, and the button is tied to the inherited search. The inputs have
 * to exist before they are registered, because the filter entries carry pointers to them.
 */
#include "distribution/sales/vertriebbestellungenliste.h"
#include "platform/widgets/forms.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using forms::addRow;
using forms::lineBox;
using forms::Look;

// A column entry gives the caption, the key in the record and the width; a dotted key such as
// "orderMandant.label" names a value inside a nested object. The last two strings are the window
// and operation pair that opens a chosen order.
VertriebBestellungenListe::VertriebBestellungenListe()
    : VertriebListe(QStringLiteral("VertriebBestellungenListe"), {13500, 7200},
                    QStringLiteral("qfleet/orders"),
                    {{"Datum", "date", 1200},
                     {"Nummer", "orderNumber", 1200},
                     {"Hersteller Bestellung", "makeOrderNumber", 1800},
                     {"Bestellt durch", "orderMandant.label", 2200},
                     {"Fahrzeug", "truckConfiguration.model", 2500},
                     {"VK netto", "price_partner", 1300},
                     {"Status", "status", 1500}},
                    QStringLiteral("new:VertriebBestellung"), QStringLiteral("showOrder")) {
    setWindowTitle(QStringLiteral("Eingangs-Bestellungen Neufahrzeuge"));
    translateStatus = true;
    auto *outer = new QVBoxLayout(this);

    // The blue band above the filters with the search picture.
    auto *band = new QWidget(this);
    // A child widget does not paint its own background by default, so without this the palette
    // colour set below would not show.
    band->setAutoFillBackground(true);
    QPalette bandColours = band->palette();
    bandColours.setColor(QPalette::Window, QColor(0x42, 0x8B, 0xD0));
    band->setPalette(bandColours);
    auto *bandLayout = new QHBoxLayout(band);
    auto *title = new QLabel(QStringLiteral("Eingangs-Bestellungen Neufahrzeuge"), band);
    QPalette white = title->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(white);
    auto *find = new QToolButton(band);
    find->setObjectName(QStringLiteral("btn_search"));
    find->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    find->setToolTip(QStringLiteral("Suchen"));
    bandLayout->addWidget(title, 1);
    bandLayout->addWidget(find);
    outer->addWidget(band);

    auto *filters = new QHBoxLayout;
    // Filled by boxGroup and read again when the status filter is registered, so the group has to
    // be built first.
    std::vector<QCheckBox *> states;
    // One box may stand for several status keys: the production and delivery entry carries three,
    // joined by commas. "Neu" is the one entry marked true.
    filters->addWidget(
        boxGroup(this, QStringLiteral("Status"), QStringLiteral("status"),
                 {{"Neu", "new", true},
                  {"Bestellung abgelehnt", "rejected", false},
                  {"in Produktion oder Auslieferung", "production,terminals,delivery", false},
                  {"Abgeschlossen", "completed", false},
                  {"bestellt", "ordered", false},
                  {"Bestellung storniert", "storno", false},
                  {"Bestellung bestätigt", "confirmed", false}},
                 states, 2));
    // Rows appear in the order of the addRow calls.
    auto *right = new QGridLayout;
    addRow(right, QStringLiteral("Bestellt durch Mandant"), mandantRow(this));
    QLineEdit *order = lineBox(this, QStringLiteral("orderNumber"), Look::Free);
    addRow(right, QStringLiteral("Bestellung Nummer"), order);
    QLineEdit *makeOffer = lineBox(this, QStringLiteral("makeOfferNumber"), Look::Free);
    addRow(right, QStringLiteral("Angebotsnummer Hersteller"), makeOffer);
    QLineEdit *makeOrder = lineBox(this, QStringLiteral("makeOrderNumber"), Look::Free);
    addRow(right, QStringLiteral("Bestellnummer Hersteller"), makeOrder);
    filters->addLayout(right, 1);
    outer->addLayout(filters);
    outer->addWidget(list_, 1);

    addFilter(
        {.kind = Filter::Boxes, .parameter = QStringLiteral("filter[status][]"), .boxes = states});
    // No widget is named here, unlike the other filters; the row itself was made by mandantRow.
    addFilter({.kind = Filter::Mandant, .parameter = QStringLiteral("filter[id_order_mandant]")});
    addFilter(
        {.kind = Filter::Text, .parameter = QStringLiteral("filter[order_number]"), .text = order});
    addFilter({.kind = Filter::Text,
               .parameter = QStringLiteral("filter[make_offer_number]"),
               .text = makeOffer});
    addFilter({.kind = Filter::Text,
               .parameter = QStringLiteral("filter[make_order_number]"),
               .text = makeOrder});

    // The constructor body starts no search itself; it only connects the click.
    connect(find, &QToolButton::clicked, this, &VertriebListe::search);
}
