// The vehicle search of pro-forma invoices (the fourth tab of an invoice of
// kind 20): criteria, the stock list of transaction 30, and a vehicle taken
// into the position inputs through transaction 280.

#include "invoice/showrechnung.h"

#include "core/dialog.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/datenteile.h"
#include "net/module4_pickers.h"
#include "net/transaction.h"
#include "net/whereclause.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/listsort.h"
#include "shell/haupt_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

#include <functional>

namespace {

// The criteria in the order of the where clause: box, label, column, the
// picker that fills it.
struct Criterion {
    // The number in the control's name, from 22 to 30. The pointer sits at text20_[box - 22], so
    // "Text20(28)" is text20_[6].
    int box;
    const char *label;
    WhereClause::Constant column;
    const char *picker; // button, nullptr when only typed
};
// Both buildFahrzeugsuche and fahrzeugsucheBedingung walk this table, so a new entry becomes an
// input line and a condition at once. Boxes 27, 28 and 30 are placed by hand in the form, so
// changing their label here does not change the screen.
constexpr Criterion kCriteria[] = {
    {28, "Fahrzeugnr.", "fznr", nullptr},
    {27, "", "fznr2", nullptr},
    {24, "Kategorie", "kategorie", "Command17"},
    // The design filtered "Kategorie Detail" on the plate; it is the body.
    {30, "Kategorie Detail", "fzaufbau", nullptr},
    {29, "Hersteller", "hersteller", "Command14"},
    {26, "Modell", "modell", "Command15"},
    {25, "Typ", "typ", "Command16"},
    {23, "Mandant", "mandant", "Command18"},
    {22, "Standort", "standort", "Command19"},
};

// Also the last column: the list gets kInternalCell + 1 = 11 columns and hides this one.
// fahrzeugUebernehmen reads the id from it, so the header labels must keep matching this position.
constexpr int kInternalCell = 10; // sub-item 10: the vehicle's internal number

// v returns the part of transaction 280's answer at the given index; these indices have nothing to
// do with the columns of the search list. Every line ends in CR LF, and an empty part leaves its
// label standing. With v(11) = "110" and v(12) = "150" the power line reads "KW(PS): 110(150)".
QString vehicleDescription(const std::function<QString(int)> &v) {
    const QString crlf = QStringLiteral("\r\n");
    return v(5) + u' ' + v(6) + u' ' + v(7) + crlf + QStringLiteral("Erstzulassung: ") + v(8) +
           crlf + QStringLiteral("Baujahr: ") + v(9) + crlf + QStringLiteral("km-Stand: ") + v(10) +
           crlf + QStringLiteral("KW(PS): ") + v(11) + u'(' + v(12) + u')' + crlf +
           QStringLiteral("Farbe: ") + v(16) + crlf + QStringLiteral("Fahrgestellnr.: ") + v(13) +
           crlf;
}

// The transaction's rows, split up with the pointer back to normal; false
// after an error the transaction has already reported.
bool datenteileHolen(const QString &number, const QString &first, const QString &second) {
    // The answer is not returned but left in shared state, which the datenteile functions read
    // without arguments. Callers may read rows only after a true result, and must do so before
    // they start another transaction.
    transaction(number, first, second, QString());
    if (transactionError())
        return false;
    if (HauptInterface *haupt = mainWindow())
        haupt->setMousePointer(0);
    splitDatenteile();
    return true;
}

} // namespace

// The frame is created without a parent, so the caller has to place it in one that owns it. It
// also fills text20_, check2_ and listView2_, which the search methods use without a null check,
// so it must run before them.
QWidget *showrechnung::buildFahrzeugsuche() {
    auto *frame = new QWidget;
    auto *grid = new QGridLayout(frame);
    const auto box = [this, frame](int index) {
        QLineEdit *e = forms::lineBox(frame, QStringLiteral("Text20(%1)").arg(index));
        text20_[index - 22] = e;
        return e;
    };
    // The object name is the key by which the handlers further down find the button again. Without
    // auto-default, a button in a dialog does not react to Enter pressed in an input.
    const auto pickerButton = [frame](const char *name) {
        auto *b = new QPushButton(QStringLiteral("..."), frame);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 18);
        return b;
    };
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Fahrzeugnr."), frame), row, 0);
    auto *numbers = new QHBoxLayout;
    numbers->addWidget(box(28));
    numbers->addWidget(box(27));
    grid->addLayout(numbers, row++, 1);
    for (const Criterion &c : kCriteria) {
        if (c.box == 27 || c.box == 28 || c.box == 30)
            continue; // on the vehicle number's line and below "Kategorie"
        grid->addWidget(new QLabel(QString::fromUtf8(c.label), frame), row, 0);
        grid->addWidget(box(c.box), row, 1);
        if (c.picker)
            grid->addWidget(pickerButton(c.picker), row, 2);
        ++row;
        // Box 30 is skipped in its own turn of the loop, so it is placed here, directly below box
        // 24, and moves row on a second time.
        if (c.box == 24) {
            grid->addWidget(new QLabel(QStringLiteral("Kategorie Detail"), frame), row, 0);
            grid->addWidget(box(30), row++, 1);
        }
    }
    check2_ = new QCheckBox(QStringLiteral("auch bereits verkaufte Fahrzeuge anzeigen"), frame);
    check2_->setObjectName(QStringLiteral("Check2"));
    grid->addWidget(check2_, row++, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    auto *clear = new QPushButton(QStringLiteral("Kriterien löschen"), frame);
    clear->setObjectName(QStringLiteral("Command20"));
    auto *search = new QPushButton(QStringLiteral("Suchen"), frame);
    search->setObjectName(QStringLiteral("Command13"));
    for (QPushButton *b : {clear, search}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    grid->addLayout(buttons, row++, 0, 1, 3);

    listView2_ = new QTreeWidget(frame);
    listView2_->setObjectName(QStringLiteral("ListView2"));
    listView2_->setToolTip(
        QStringLiteral("Klicken Sie auf die SPaltenüberschriften, um die Liste neu anzuordnen"));
    listView2_->setRootIsDecorated(false);
    listView2_->setUniformRowHeights(true);
    listView2_->setAllColumnsShowFocus(true);
    listView2_->setColumnCount(kInternalCell + 1);
    listView2_->setHeaderLabels(
        {QStringLiteral("Nr"), QStringLiteral("Hersteller"), QStringLiteral("Modell"),
         QStringLiteral("Typ"), QStringLiteral("Aufbau"), QStringLiteral("Baujahr"),
         QStringLiteral("EZ"), QStringLiteral("Kennzeichen"), QStringLiteral("Kategorie"),
         QStringLiteral("Fahrgestellnr"), QString()});
    listView2_->setColumnHidden(kInternalCell, true);
    installHeaderSortRule(listView2_);
    listView2_->header()->setSortIndicatorShown(true);
    // At this point row is the first free row, 10 with the present criteria. The list spans rows 0
    // to 10 beside the inputs, and row 10 takes the spare height so that the inputs stay together
    // at the top.
    grid->addWidget(listView2_, 0, 3, row + 1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(row, 1);

    connect(search, &QPushButton::clicked, this, [this] { fahrzeugeSuchen(); });
    // Only the typed criteria are emptied; the tick in check2_ and the vehicles already listed
    // stay.
    connect(clear, &QPushButton::clicked, this, [this] {
        for (QLineEdit *e : text20_)
            e->clear();
    });
    // A double click and Enter on a row both take the vehicle.
    connect(listView2_, &QTreeWidget::itemDoubleClicked, this, [this] { fahrzeugUebernehmen(); });
    listView2_->installEventFilter(this);

    // The picker runs at the click, not here. A cancelled choice leaves the box as it was;
    // otherwise the label is written, not the id, because the search compares the text of the box
    // with the column.
    const auto fill = [this](QPushButton *b, int index, std::function<Variant()> pick) {
        connect(b, &QPushButton::clicked, this, [this, index, pick] {
            const Variant choice = pick();
            if (SelectionArray::isChosen(choice))
                text20_[index - 22]->setText(SelectionArray::label(choice));
        });
    };
    const auto button = [frame](const char *name) {
        return frame->findChild<QPushButton *>(QLatin1String(name));
    };
    fill(button("Command14"), 29, [this] { return Module4::selectHersteller(this); });
    // The maker is read from box 29 at each click, so a typed one counts as much as a picked one.
    // Returning nothing() after the message makes fill leave box 26 alone.
    fill(button("Command15"), 26, [this]() -> Variant {
        Module4::herstellerArg = text20_[29 - 22]->text();
        if (Module4::herstellerArg.isEmpty()) {
            shell::box(QStringLiteral("Bitte wählen Sie erst einen Hersteller aus"),
                       ZTBox::vbOKOnly, QStringLiteral("Hersteller auswählen!"));
            return SelectionArray::nothing();
        }
        return Module4::selectModell(Module4::herstellerArg, this);
    });
    // Maker and model are both read again here, so the picker works with what the boxes show now
    // and not with values left over from an earlier picker.
    fill(button("Command16"), 25, [this]() -> Variant {
        Module4::herstellerArg = text20_[29 - 22]->text();
        Module4::modellArg = text20_[26 - 22]->text();
        if (Module4::modellArg.isEmpty()) {
            shell::box(QStringLiteral("Bitte wählen Sie erst ein Modell aus!"), ZTBox::vbOKOnly,
                       QStringLiteral("Modell auswählen!"));
            return SelectionArray::nothing();
        }
        return Module4::selectTyp(Module4::herstellerArg, Module4::modellArg, this);
    });
    fill(button("Command17"), 24, [this] { return Module4::selectKategorie(this); });
    fill(button("Command18"), 23, [this] { return Module4::selectMandant(this); });
    fill(button("Command19"), 22, [this] { return Module4::selectStandort(this); });
    return frame;
}

// The where clause of the search; the final ";" goes out as a blank.
QString showrechnung::fahrzeugsucheBedingung() const {
    using W = WhereClause;
    // All conditions must hold together. "Kipper" in box 24 with check2_ off asks for kategorie
    // equal to "Kipper", fzstatus not 2 and fzstatus below 10.
    std::vector<W::Condition> conditions;
    for (const Criterion &c : kCriteria) {
        const QString text = text20_[c.box - 22]->text();
        if (text.isEmpty())
            continue;
        if (c.box == 28) {
            // A vehicle number that is no number is left out.
            if (W::number(text))
                conditions.push_back(W::equalsNumber(c.column, text));
            continue;
        }
        conditions.push_back(W::equals(c.column, text));
    }
    // Added even when every box is empty, so the list of conditions is never empty and vehicles of
    // status 2 stay out whatever is ticked.
    conditions.push_back(W::compareNumber("fzstatus", W::Op::NotEqual, QStringLiteral("2")));
    // The tick removes a limit instead of adding a condition: a vehicle of status 12 appears only
    // with it, one of status 1 either way.
    if (!check2_->isChecked())
        conditions.push_back(W::compareNumber("fzstatus", W::Op::Less, QStringLiteral("10")));
    return W::where(W::allOf(conditions)).value_or(QString()) + u';';
}

void showrechnung::fahrzeugeSuchen() {
    // Cleared before the request, so after an error or an empty result no vehicles of the previous
    // search are left to be taken.
    listView2_->clear();
    if (!datenteileHolen(QStringLiteral("30"), QString(), fahrzeugsucheBedingung()))
        return;
    if (!datenteileFound()) {
        shell::box(QStringLiteral("Kein Fahrzeug gefunden!"));
        return;
    }
    // With sorting on, the tree could move a row while its cells are still being written, so it is
    // switched off until the list is full.
    listView2_->setSortingEnabled(false);
    // The index equal to datenteileCount() is included. An empty row gives no cells and is skipped
    // below.
    for (qsizetype i = 0; i <= datenteileCount(); ++i) {
        // Every "#" closes a cell; text after the last one is no cell.
        QStringList cells = datenteileRow(i).split(u'#');
        // split() returns at least one piece, so there is something to remove even for an empty
        // row. "12#Kipper#" splits into "12", "Kipper" and "", which leaves two cells.
        cells.removeLast();
        if (cells.isEmpty())
            continue;
        auto *row = new QTreeWidgetItem(listView2_);
        for (int c = 0; c < cells.size(); ++c)
            row->setText(c, cells[c]);
    }
    // Set before sorting is enabled, because enabling it sorts at once by the indicated column.
    // Each search therefore starts in order of "Nr", whatever header was clicked before.
    listView2_->header()->setSortIndicator(0, Qt::AscendingOrder);
    listView2_->setSortingEnabled(true);
}

void showrechnung::fahrzeugUebernehmen() {
    const QTreeWidgetItem *row = listView2_->currentItem();
    // A row can be current without being selected, for example after its selection was removed;
    // such a row is not taken.
    if (!row || !row->isSelected())
        return;
    // A row that came with fewer than 11 cells has no text here, which ends in the message below.
    const std::optional<qint64> id = windows::parseId(Variant(row->text(kInternalCell)));
    if (!id) {
        shell::box(QStringLiteral("Zu diesem Fahrzeug fehlt die Nummer; es kann nicht übernommen "
                                  "werden."),
                   ZTBox::vbOKOnly, QStringLiteral("Fahrzeug übernehmen"));
        return;
    }
    // Nothing has been written yet, so an error leaves the position inputs untouched.
    if (!datenteileHolen(QStringLiteral("280"), QString::number(*id), QString()))
        return;
    const auto value = [](int i) { return datenteileRow(i); };
    ::setBoxText(text6_[0], QStringLiteral("1"));
    combo1_->setEditText(QStringLiteral("Stück"));
    ::setBoxText(text6_[2], value(30));
    ::setBoxText(text6_[1], vehicleDescription(value));
    // Applying makes the vehicle a new row, even while another row is under edit.
    state.bearbeiteteZeile = 0;
    // Only the inputs are filled; listView1_ gets no row here. The change of tab runs frameChoice,
    // which brings up the frame with these inputs.
    tabs_->setCurrentIndex(1);
}
