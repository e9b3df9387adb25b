/*
 * Searches the transfer orders on the server by the filters set in the window and lists what comes
 * back. The constructor creates and connects the controls, and onLoad then sets up the columns and
 * the years. In this code a search starts from the find button, not on loading: it reads the
 * controls afresh, sends those in use as parameters and fills the list from the reply. Each row
 * carries its order's id as a tag, which open hands to a new transfer order window; newTransfer
 * opens such a window without an order.
 */
#include "workflow/ueberfuehrungenliste.h"

#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "shell/haupt_services.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace forms;

namespace {

// Position links a column to its value: the field names given to fillListView in the search stand
// in this same order, so "Überführer" in eighth place shows "firma". A column added, removed or
// moved here needs the same change there.
const QList<ListColumn> kColumns = {{QStringLiteral("Nr."), 800},
                                    {QStringLiteral("Fahrzeug Nr."), 600},
                                    {QStringLiteral("Fahrzeug"), 2200},
                                    {QStringLiteral("Kennzeichen"), 1500},
                                    {QStringLiteral("Überführung am"), 1000},
                                    {QStringLiteral("Von"), 2200},
                                    {QStringLiteral("Nach"), 2200},
                                    {QStringLiteral("Überführer"), 2000},
                                    {QStringLiteral("Mandant"), 2000}};

} // namespace

UeberfuehrungenListe::UeberfuehrungenListe()
    : ZTWindow(QStringLiteral("UeberfuehrungenListe"), {15600, 7200}) {
    setWindowTitle(QStringLiteral("Überführungen"));
    setFixedBorder(true);
    auto *outer = new QVBoxLayout(this);

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("topBar"));
    // Without this a plain child widget does not paint its palette's window colour, and the blue
    // bar would not show.
    top->setAutoFillBackground(true);
    QPalette blue = top->palette();
    // The noted value has its bytes in the order blue, green, red: D0, 8B, 42 there becomes 0x42,
    // 0x8B, 0xD0 for QColor.
    blue.setColor(QPalette::Window, QColor(0x42, 0x8B, 0xD0)); // &H00D08B42
    top->setPalette(blue);
    auto *topLayout = new QHBoxLayout(top);
    auto *find = new QToolButton(top);
    find->setObjectName(QStringLiteral("btnSuchen"));
    find->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    find->setToolTip(QStringLiteral("Suchen"));
    auto *add = new QToolButton(top);
    add->setObjectName(QStringLiteral("btnNeu"));
    add->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    add->setToolTip(QStringLiteral("Neue Überführung"));
    topLayout->addWidget(find);
    topLayout->addWidget(add);
    topLayout->addStretch();
    outer->addWidget(top);

    auto *filters = new QHBoxLayout;
    QGroupBox *by = groupFrame(this, QStringLiteral("Filtern nach"));
    auto *bg = new QGridLayout(by);
    const std::pair<const char *, const char *> texts[] = {{"kennzeichen", "Kennzeichen"},
                                                           {"suchtext", "Suche (Start / Ziel)"},
                                                           {"auftragsnr", "Überführung Nummer"},
                                                           {"fznr", "Fahrzeug Nummer"}};
    int i = 0;
    for (const auto &[name, caption] : texts) {
        auto *l = new QLabel(QString::fromUtf8(caption), by);
        QLineEdit *e = lineBox(by, QString::fromLatin1(name), Look::Free);
        l->setBuddy(e);
        // Two filters to a row: "fznr" has i = 3, so its label goes to row 1, column 2 and its box
        // to column 3. The four fill rows 0 and 1; a fifth would land on row 2, where the check
        // boxes stand.
        bg->addWidget(l, i / 2, (i % 2) * 2);
        bg->addWidget(e, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    onlyActive_ =
        checkBox(by, QStringLiteral("only_active"), QStringLiteral("Nur aktuelle und zukünftige"));
    onlyActive_->setChecked(true);
    zeitraum_ =
        checkBox(by, QStringLiteral("zeitraum"), QStringLiteral("Nur Aufträge aus dem Jahr"));
    years_ = new QComboBox(by);
    years_->setObjectName(QStringLiteral("yearselect"));
    // Editable, so that a year older than the few onLoad offers can be typed in.
    years_->setEditable(true);
    bg->addWidget(onlyActive_, 2, 0, 1, 2);
    bg->addWidget(zeitraum_, 2, 2);
    bg->addWidget(years_, 2, 3);
    filters->addWidget(by, 1);

    QGroupBox *show = groupFrame(this, QStringLiteral("Anzeigen"));
    auto *sl = new QVBoxLayout(show);
    auto *group = new QButtonGroup(show);
    const char *captions[] = {"Alle Überführungen",
                              "Alle durch den aktuellen Mandanten erstellten Überführungen",
                              "Alle Überführungen für Fahrzeuge des aktuellen Mandanten"};
    // The index in filter_ carries the meaning: the search reads 1 as only_mandant and 2 as
    // only_fahrzeug, while 0 adds no restriction. New captions belong at the end.
    for (int n = 0; n < 3; ++n) {
        auto *r = new QRadioButton(QString::fromUtf8(captions[n]), show);
        r->setObjectName(QStringLiteral("filter(%1)").arg(n));
        group->addButton(r, n);
        sl->addWidget(r);
        filter_ << r;
    }
    filter_[0]->setChecked(true);
    stornos_ = checkBox(show, QStringLiteral("stornos"),
                        QStringLiteral("Stornierte Überführungen anzeigen"));
    sl->addWidget(stornos_);
    filters->addWidget(show);
    outer->addLayout(filters);

    list_ = reportList(this, QStringLiteral("ListView1"));
    outer->addWidget(list_, 1);

    connect(find, &QToolButton::clicked, this, &UeberfuehrungenListe::ueberfuehrungenSuchen);
    connect(add, &QToolButton::clicked, this, &UeberfuehrungenListe::newTransfer);
    // The clicked item is not used by open, which takes the list's current item; a double click
    // has made the two the same.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &UeberfuehrungenListe::open);
}

void UeberfuehrungenListe::onLoad() {
    setListColumns(list_, kColumns);
    followColumnClicks(list_);

    const int year = QDate::currentDate().year();
    years_->setEditText(QString::number(year));
    // Offers six years, the current one last: in 2024 the items run from 2019 at index 0 to 2024
    // at index 5. The first item added to an empty box becomes its choice, so the current year is
    // selected again afterwards, and that index has to follow any change of the range.
    for (int y = year - 5; y <= year; ++y)
        years_->addItem(QString::number(y));
    years_->setCurrentIndex(5);
    shell::translateForm(this);
}

// The steps depend on each other: initializeAction names the request, the parameters are added to
// it, process sends it, and only then can fillListView and hasData use the reply.
void UeberfuehrungenListe::ueberfuehrungenSuchen() {
    auto c = sharedConsumer().getInstance();
    c->initializeAction(session().serverHost, QStringLiteral("UeberfuehrungController"),
                        QStringLiteral("doGetList"));
    // The name must be one given in the constructor, because the result of findChild is used
    // without a null check.
    const auto text = [this](const char *name) {
        return findChild<QLineEdit *>(QLatin1String(name))->text();
    };
    // The year box always shows a year, so the tick decides whether it counts.
    if (zeitraum_->isChecked())
        c->addParameter(QStringLiteral("year"), years_->currentText());
    // Control and parameter names are paired because they can differ: the box "suchtext" is sent
    // as "suche". An empty box sends no parameter at all.
    const std::pair<const char *, const char *> boxes[] = {{"auftragsnr", "auftragsnr"},
                                                           {"kennzeichen", "kennzeichen"},
                                                           {"fznr", "fznr"},
                                                           {"suchtext", "suche"}};
    for (const auto &[control, parameter] : boxes)
        if (!text(control).isEmpty())
            c->addParameter(QLatin1String(parameter), text(control));
    const QString one = QStringLiteral("1");
    if (onlyActive_->isChecked())
        c->addParameter(QStringLiteral("only_active"), one);
    // With the first option chosen neither this nor the next parameter is sent, which asks for all
    // transfers.
    if (filter_[1]->isChecked())
        c->addParameter(QStringLiteral("only_mandant"), one);
    if (filter_[2]->isChecked())
        c->addParameter(QStringLiteral("only_fahrzeug"), one);
    if (stornos_->isChecked())
        c->addParameter(QStringLiteral("show_storno"), one);
    c->process();
    c->fillListView(list_,
                    {QStringLiteral("auftragsnummer"), QStringLiteral("fznr"),
                     QStringLiteral("fahrzeug"), QStringLiteral("kennzeichen"),
                     QStringLiteral("datum"), QStringLiteral("von"), QStringLiteral("nach"),
                     QStringLiteral("firma"), QStringLiteral("mandant")},
                    QStringLiteral("id"), true);
    if (!c->hasData)
        ZTBox().show(QStringLiteral("Es wurden keine Überführungen gefunden"), ZTBox::vbOKOnly,
                     QStringLiteral("Fehler"));
}

// Does nothing when the list is empty or no row is current, so the tag is read from an existing
// item only.
void UeberfuehrungenListe::open() {
    QTreeWidgetItem *item = list_->currentItem();
    if (list_->topLevelItemCount() == 0 || !item)
        return;
    windows::call(QStringLiteral("new:UeberfuehrungenDetail"), QStringLiteral("showUeberfuehrung"),
                  Variant(itemTag(item)));
}

void UeberfuehrungenListe::newTransfer() {
    // The empty argument leaves the new order without a vehicle, contract or address to start
    // from.
    windows::call(QStringLiteral("new:UeberfuehrungenDetail"),
                  QStringLiteral("createUeberfuehrung"), Variant());
}
