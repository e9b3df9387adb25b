/*
 * Searches the rental vehicles that are free in a chosen period and lists them in colours that
 * tell their availability. The constructor builds the filters, the two calendars, the legend, the
 * list and the toolbar; onLoad then gives the calendars and the column heads their first values.
 * suchen reads these controls, sends them to the server and turns each record of the reply into
 * one row, with rowColour choosing its text colour. The same search decides whether the list can
 * be printed. A double-click hands the row's undisplayed vehicle id to the vehicle window.
 */
#include "rental/planning/suchmietfz.h"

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
#include "platform/widgets/listsort.h"
#include "print/druckmodul.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace forms;

namespace {

// The captions head cells 0 to 7 of kCells, position by position: the seventh, "Kategoriedetail",
// shows the field fzaufbau. A caption that moves here needs its field moved too.
const char *const kColumns[] = {"Hersteller",      "Modell",       "Typ",
                                "Kategorie",       "Kennzeichen",  "Standort",
                                "Kategoriedetail", "Erstzulassung"};
// The reply fields of the thirteen cells; 8 to 12 have no column.
const char *const kCells[] = {"hersteller", "modell",   "typ", "kategorie", "kennzeichen",
                              "standort",   "fzaufbau", "ez",  "fzid",      "standort",
                              "bj",         "ez",       "fznr"};
// Position of "fzid" in kCells. open reads the id from this cell, so the two must change together.
constexpr int kVehicleIdCell = 8;

// One legend square with its caption; a null tooltip leaves the label without one.
struct LegendEntry {
    QColor square;
    const char *label;
    const char *tooltip;
};
// rowColour writes its colours separately, so a new colour or meaning needs an edit in both
// places. The grey square has a fixed value, while grey rows take the disabled text colour of the
// palette.
const LegendEntry kLegend[] = {
    {QColor(0, 0, 255), "reserviert", nullptr},
    {QColor(255, 0, 0), "Status: nicht verfügbar", nullptr},
    // The list writes these rows in RGB(0,255,255); the square is darker.
    {QColor(0, 192, 192), "im Zulauf", nullptr},
    {QColor(192, 64, 0), "technisch nicht verfügbar", nullptr},
    {QColor(192, 192, 192), "Freigabe erforderlich",
     "Für dieses Fahrzeug ist eine Freigabe durch den Eigentümer erforderlich."},
    {QColor(0, 0, 0), "verfügbar", nullptr},
};
const QColor kCaptionColour(0, 0, 192);

const QString kHint = QStringLiteral(
    "Es werden alle Fahrzeuge gesucht, für die im ausgewählten Zeitraum kein Mietvertrag läuft. "
    "Beachten Sie bitte, dass evtl. Übergabe und Rücknahme vom tatsächlichen Mietzeitraum laut "
    "Mietvertrag abweichen. Überprüfen Sie deshalb Mietverträge, deren Mietbeginn bzw. Mietende "
    "knapp an den ausgewählten Zeitraum angrenzen, auf evtl. Anmerkungen hinsichtlich "
    "abweichenden Übergabe- bzw. Rücknahmedaten.");

QLabel *captionLabel(const QString &text, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, kCaptionColour);
    l->setPalette(p);
    return l;
}

// The label paints its Window colour only with autoFillBackground on; without it the square would
// be an empty frame.
QWidget *square(const QColor &colour, QWidget *parent) {
    auto *w = new QLabel(parent);
    w->setFixedSize(Module4::twipsToPixelX(270), Module4::twipsToPixelY(195));
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setFrameShape(QFrame::Box);
    return w;
}

} // namespace

suchmietfz *suchmietfz::instance() {
    suchmietfz *w = ZTWindow::shared<suchmietfz>();
    w->ensureLoaded();
    return w;
}

// The dispotyp wins over the dispoberechtigung: with dispotyp "2" the row is red whatever the
// second value is. Types other than 1, 2, 3 and 10 reach the last test, where a 1 gives the
// invalid colour, which suchen replaces by grey, and anything else gives black.
QColor suchmietfz::rowColour(const QString &dispotyp, const QString &dispoberechtigung) {
    const double typ = Module4::leadingNumber(dispotyp.trimmed());
    if (typ == 1)
        return QColor(0, 0, 255);
    if (typ == 2)
        return QColor(255, 0, 0);
    if (typ == 3)
        return QColor(0, 255, 255);
    if (typ == 10)
        return QColor(192, 64, 0);
    if (Module4::leadingNumber(dispoberechtigung.trimmed()) == 1)
        return QColor();
    return QColor(0, 0, 0);
}

suchmietfz::suchmietfz()
    : ZTWindow(QStringLiteral("suchmietfz"), {11850, 8490}) {
    setWindowTitle(QStringLiteral("Verfügbares Mietfahrzeug suchen"));
    setFixedBorder(true);

    auto *root = new QHBoxLayout(this);
    auto *body = new QVBoxLayout;
    root->addLayout(body, 1);

    auto *top = new QHBoxLayout;
    auto *filters = new QGridLayout;
    filters->addWidget(captionLabel(QStringLiteral("Kategorie"), this), 0, 0);
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    // Read-only because the text merely names the category: the search sends the id in the control
    // tag, which typing would not change.
    text1_->setReadOnly(true);
    auto *command1 = new QPushButton(QStringLiteral("..."), this);
    command1->setObjectName(QStringLiteral("Command1"));
    setPaletteColour(command1, QColor(255, 0, 0));
    connect(command1, &QPushButton::clicked, this, &suchmietfz::kategorieClicked);
    filters->addWidget(text1_, 0, 1);
    filters->addWidget(command1, 0, 2);
    filters->addWidget(captionLabel(QStringLiteral("Suchtext"), this), 1, 0);
    text2_ = new QLineEdit(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    connect(text2_, &QLineEdit::returnPressed, this, &suchmietfz::suchen);
    filters->addWidget(text2_, 1, 1, 1, 2);
    filters->addWidget(captionLabel(QStringLiteral("( z.B. OBU, Hydr , ...)"), this), 2, 0, 1, 3);
    auto *hint = captionLabel(kHint, this);
    hint->setObjectName(QStringLiteral("Label4"));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    filters->addWidget(hint, 3, 0, 1, 3);
    filters->setRowStretch(3, 1);
    filters->setColumnStretch(1, 1);
    top->addLayout(filters, 1);

    // Adds a captioned calendar as a new column of the given layout and returns it, so both ends
    // of the period are built alike.
    const auto calendar = [this](const char *name, const char *caption, QHBoxLayout *into) {
        auto *column = new QVBoxLayout;
        column->addWidget(captionLabel(QString::fromUtf8(caption), this));
        auto *c = new QCalendarWidget(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setGridVisible(true);
        column->addWidget(c);
        into->addLayout(column);
        return c;
    };
    calendar1_ = calendar("Calendar1", "Mietbeginn", top);
    calendar2_ = calendar("Calendar2", "Mietende", top);
    body->addLayout(top);

    auto *legend = new QHBoxLayout;
    for (const LegendEntry &e : kLegend) {
        legend->addWidget(square(e.square, this));
        QLabel *label = captionLabel(QString::fromUtf8(e.label), this);
        if (e.tooltip)
            label->setToolTip(QString::fromUtf8(e.tooltip));
        legend->addWidget(label);
        // The check box goes with the "nicht verfügbar" entry, which is recognised by the colour
        // of its square. If that red changed in kLegend alone, check1_ would stay null and suchen
        // would fail on it.
        if (e.square == QColor(255, 0, 0)) {
            check1_ = new QCheckBox(QStringLiteral("anzeigen"), this);
            check1_->setObjectName(QStringLiteral("Check1"));
            QPalette p = check1_->palette();
            p.setColor(QPalette::WindowText, kCaptionColour);
            check1_->setPalette(p);
            legend->addWidget(check1_);
        }
        legend->addSpacing(Module4::twipsToPixelX(120));
    }
    legend->addStretch(1);
    body->addLayout(legend);

    list_ = resultList(this);
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { open(item); });
    body->addWidget(list_, 1);

    // The first text of each entry is the key that toolbarClick compares. suchen also looks up
    // "Drucken" as an object name, so a renamed key must change there as well.
    toolbar_ = rentalplanning::keyToolbar(this,
                                          {{"Suchen", "Suchen", "search", "Fahrzeuge suchen"},
                                           {"Drucken", "Liste", "print", "Liste drucken"},
                                           {"Abbrechen", "Abbrechen", "close", "Modul schliessen"}},
                                          [this](const QString &key) { toolbarClick(key); });
    toolbar_->setOrientation(Qt::Vertical);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    root->addWidget(toolbar_);
}

void suchmietfz::onLoad() {
    // Both calendars start on today, so a search without further input covers the current day.
    calendar1_->setSelectedDate(QDate::currentDate());
    calendar2_->setSelectedDate(QDate::currentDate());
    list_->setHeaderLabels(rentalplanning::translatedCaptions(kColumns));
    // This leaves column 0, ascending, as the remembered sort order. Sorting then goes off, and
    // suchen applies the order when it turns sorting on again.
    list_->sortByColumn(0, Qt::AscendingOrder);
    list_->setSortingEnabled(false);
}

void suchmietfz::toolbarClick(const QString &key) {
    if (key == u"Suchen")
        suchen();
    else if (key == u"Drucken")
        Druckmodul::druckVormietfz(Variant(0), Variant(0));
    else if (key == u"Abbrechen")
        closeWindow();
}

void suchmietfz::kategorieClicked() {
    Module4::takeChoice(text1_, Module4::selectKategorie(this));
}

// The period goes into every request, while the category, the search text and withNonDisponable
// are added only when set.
void suchmietfz::suchen() {
    list_->setSortingEnabled(false);
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("verfuegbareTrucks"),
                              QStringLiteral("doGetVerfuegbareFahrzeuge"));
    request->addParameter(QStringLiteral("von"), isoDate(calendar1_->selectedDate()));
    request->addParameter(QStringLiteral("bis"), isoDate(calendar2_->selectedDate()));
    // The text of the box decides whether a category is sent; its tag supplies the id.
    if (!text1_->text().isEmpty())
        request->addParameter(QStringLiteral("id_kategorie"), controlTag(text1_));
    if (!text2_->text().isEmpty())
        request->addParameter(QStringLiteral("suche"), text2_->text());
    if (check1_->isChecked())
        request->addParameter(QStringLiteral("withNonDisponable"), QStringLiteral("1"));
    request->process();
    // The old rows go before the answer is judged, so a search without a result leaves an empty
    // list and not the rows of the search before.
    list_->clear();
    QAction *print = toolbar_->findChild<QAction *>(QStringLiteral("Drucken"));
    if (!request->hasData || !request->dataset) {
        print->setEnabled(false);
        // No free vehicle is said; a failed request has said so itself.
        if (!request->failureShown)
            ZTBox().show(QStringLiteral("Im gewählten Zeitraum ist kein Fahrzeug frei."),
                         ZTBox::vbOKOnly, QStringLiteral("Kein Ergebnis"));
        return;
    }
    // Taken at each search, so the grey follows the palette the window has at that time.
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    Recordset &rs = *request->dataset;
    // The rows are gathered without a parent and handed to the list in one call, which then owns
    // them.
    QList<QTreeWidgetItem *> items;
    for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
        auto *item = new QTreeWidgetItem;
        // An item keeps text beyond the last header column, so cells 8 to 12 stay readable for
        // code though the user does not see them.
        for (int c = 0; c < int(std::size(kCells)); ++c)
            item->setText(c, rs.text(QString::fromLatin1(kCells[c])));
        QColor colour = rowColour(rs.text(QStringLiteral("dispotyp")),
                                  rs.text(QStringLiteral("dispoberechtigung")));
        if (!colour.isValid())
            colour = grey;
        for (int c = 0; c < 12; ++c)
            item->setForeground(c, colour);
        items << item;
    }
    list_->addTopLevelItems(items);
    print->setEnabled(true);
    // Sorting comes back once all rows are in, so they are sorted once. Sorting while rows are
    // added would move them during the fill.
    list_->setSortingEnabled(true);
}

void suchmietfz::open(QTreeWidgetItem *item) {
    if (!item)
        return;
    shell::openById(QStringLiteral("Fahrzeugverwaltung"), QStringLiteral("showFz"),
                    item->text(kVehicleIdCell));
}
