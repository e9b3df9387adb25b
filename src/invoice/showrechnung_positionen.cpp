// The positions tab: typing, applying, editing, duplicating and deleting the
// rows of the positions list.

#include "invoice/showrechnung.h"

#include "core/betraganzeige.h"
#include "core/eingabeart.h"
#include "core/module4_amounts.h"
#include "core/ztbox.h"
#include "invoice/menge.h"
#include "invoice/positionrow.h"
#include "platform/widgets/focusguard.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/plaintextedit.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr int kDescriptionLength = 255;

// Text that formatBetrag cannot read comes back unchanged, so an odd price in a row still reaches
// the input box as it stands.
QString amountText(const QString &text) {
    Variant v(text);
    return Module4::formatBetrag(v).value_or(text);
}

} // namespace

// The boxes, the list and the four buttons must exist before this runs, since they are looked up
// and connected right here. Call it once per window: a second call would connect each button
// again, and one click would then apply or delete twice.
void showrechnung::installPositionRules() {
    auto *description = static_cast<PlainTextEdit *>(text6_[1]);
    description->setMaxLength(kDescriptionLength);
    // The vehicle text is made of CR LF lines; typed lines break the same way.
    description->setLineBreak(QStringLiteral("\r\n"));
    // positionKey tests for the same two boxes, so a change to this list needs the same change
    // there.
    for (QWidget *box : {text6_[0], text6_[2]})
        box->installEventFilter(this);
    auto *menge = static_cast<QLineEdit *>(text6_[0]);
    // The first function tidies and judges the quantity, the second tells the user what is wrong.
    FocusGuard::install(
        menge, this,
        [menge] {
            const Menge m = mengeAuswerten(menge->text());
            // Writing only a changed text leaves the cursor alone and fires no needless change
            // signal.
            if (menge->text() != m.text)
                menge->setText(m.text);
            // An empty quantity passes here, so the user may leave the box without typing one;
            // positionUebernehmen goes by m.valid alone.
            return m.text.isEmpty() || m.valid;
        },
        [] {
            shell::box(QStringLiteral("Bitte geben Sie die Menge in einem gültigen Format an!"),
                       ZTBox::vbOKOnly, QStringLiteral("Menge?"));
        });

    const auto button = [this](const char *name) {
        return findChild<QPushButton *>(QLatin1String(name));
    };
    connect(button("Command8"), &QPushButton::clicked, this, [this] { positionUebernehmen(); });
    connect(button("Command5"), &QPushButton::clicked, this, [this] { positionBearbeiten(); });
    connect(button("Command6"), &QPushButton::clicked, this, [this] { positionDuplizieren(); });
    connect(button("Command7"), &QPushButton::clicked, this, [this] { positionLoeschen(); });
    // The clicked item is not passed on: positionBearbeiten reads the list's current row itself.
    connect(listView1_, &QTreeWidget::itemDoubleClicked, this, [this] { positionBearbeiten(); });
}

// Enter in the quantity or the price applies; in the description it stays a
// line break.
bool showrechnung::positionKey(QObject *watched, QEvent *event) {
    // Other widgets and other events are answered with false, and the cast below relies on the
    // type checked here.
    if ((watched != text6_[0] && watched != text6_[2]) || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Key_Return is the main key, Key_Enter the one on the number pad.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    positionUebernehmen();
    return true;
}

// The list may no longer match the saved invoice, so printing, cancelling and the other actions on
// it are turned off. rechnungSpeichern turns them on again after a confirmed save.
void showrechnung::positionenSperren() {
    enableKeys({QStringLiteral("Drucken"), QStringLiteral("storno"), QStringLiteral("erweitert"),
                QStringLiteral("notices"), QStringLiteral("documents")},
               false);
}

// The selected row's number (from 1); 0 when the list is empty or nothing is
// selected, which the user is told: the button would otherwise do nothing.
int showrechnung::selectedPosition() const {
    const QTreeWidgetItem *row = listView1_->currentItem();
    // Qt keeps a current item even when it is not selected, so both are tested; otherwise a button
    // could act on a row that is not highlighted.
    if (!row || !row->isSelected()) {
        shell::box(QStringLiteral("Bitte wählen Sie zuerst eine Position in der Liste aus."),
                   ZTBox::vbOKOnly, QStringLiteral("Position"));
        return 0;
    }
    // Counting from 1 keeps 0 free for "none". The const_cast is there because indexOfTopLevelItem
    // takes a non-const pointer; the row is not changed.
    return listView1_->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(row)) + 1;
}

// All checks come before the list is touched. A refusal returns with the inputs and the row under
// edit kept, so the user can correct the value and apply again.
void showrechnung::positionUebernehmen() {
    auto *menge = static_cast<QLineEdit *>(text6_[0]);
    auto *preis = static_cast<QLineEdit *>(text6_[2]);
    const Menge m = mengeAuswerten(menge->text());
    menge->setText(m.text);
    if (!m.valid) {
        shell::box(QStringLiteral("Geben Sie bitte eine gültige Anzahl ein!"), ZTBox::vbOKOnly,
                   QStringLiteral("Anzahl?"));
        return;
    }
    if (combo1_->currentText().isEmpty()) {
        shell::box(QStringLiteral("Geben Sie bitte die Einheit ein!"), ZTBox::vbOKOnly,
                   QStringLiteral("Stückelung?"));
        return;
    }
    // Read as the user writes it: "1.234,50" is 1234.50; "1.234" could be
    // two amounts and is refused naming both, never guessed.
    const Module4::Eingabe price = Module4::lies(preis);
    // Only an ambiguous price is handed to melde. The general message appears for the other bad
    // prices, and also when melde returns false.
    if (!price.ok()) {
        if (price.status != Module4::Eingabe::Status::Mehrdeutig ||
            !price.melde(QStringLiteral("Einzelpreis?")))
            shell::box(QStringLiteral("Geben Sie bitte einen gültigen Einzelpreis ein!"),
                       ZTBox::vbOKOnly, QStringLiteral("Einzelpreis?"));
        return;
    }
    preis->setText(Module4::betragText(price.scaled));

    // The total from the price as shown (at most three decimals), not as typed.
    const QString unitPrice = amountText(preis->text());
    const qint64 price4 = Module4::readBetrag(Variant(unitPrice)).value_or(0);
    // Without a total the cell stays empty instead of showing a made-up figure.
    const std::optional<qint64> total = positionTotal(m, price4);
    // The order is the column order of the list: quantity, unit, description, unit price, total.
    // fillPositionInputs and rechnungSpeichern read the cells by these indexes.
    const QStringList cells = {m.text, combo1_->currentText(), ::boxText(text6_[1]), unitPrice,
                               total ? Module4::betragText(*total) : QString()};
    const int bound = state.bearbeiteteZeile;
    // The number counts from 1: with three rows, 3 rewrites the item at index 2, while 0 or 4
    // appends a new row. A rewrite touches the first five columns only, so column 6, which the
    // save reads, keeps its value.
    if (bound > 0 && bound <= listView1_->topLevelItemCount()) {
        QTreeWidgetItem *row = listView1_->topLevelItem(bound - 1);
        for (int c = 0; c < cells.size(); ++c)
            row->setText(c, cells[c]);
    } else {
        appendPosition(listView1_, cells);
    }

    // From here the next apply appends; a number left standing would make it overwrite the row
    // just finished.
    state.bearbeiteteZeile = 0;
    menge->clear();
    ::setBoxText(text6_[1], QString());
    preis->clear();
    combo1_->setCurrentIndex(-1);
    combo1_->setEditText(QString());
    summenBerechnen();
    positionenSperren();
    menge->setFocus();
}

// The row counts from 1 and must exist; both callers take it from selectedPosition and stop on 0.
// The total in column 4 is not loaded, because applying computes it anew.
void showrechnung::fillPositionInputs(int row) {
    const QTreeWidgetItem *item = listView1_->topLevelItem(row - 1);
    ::setBoxText(text6_[0], item->text(0));
    combo1_->setEditText(item->text(1));
    ::setBoxText(text6_[1], item->text(2));
    ::setBoxText(text6_[2], amountText(item->text(3)));
}

void showrechnung::positionBearbeiten() {
    const int row = selectedPosition();
    if (row == 0)
        return;
    // The list row stays as it is until positionUebernehmen writes the inputs back to this number.
    state.bearbeiteteZeile = row;
    fillPositionInputs(row);
    positionenSperren();
}

// Nothing is added to the list yet: the copy sits in the inputs until positionUebernehmen appends
// it.
void showrechnung::positionDuplizieren() {
    const int row = selectedPosition();
    if (row == 0)
        return;
    fillPositionInputs(row);
    // The copy is a new row, even while another row is under edit.
    state.bearbeiteteZeile = 0;
    summenBerechnen();
    positionenSperren();
}

void showrechnung::positionLoeschen() {
    const int row = selectedPosition();
    if (row == 0)
        return;
    // The first stammPositionen rows are fixed: with 2, rows 1 and 2 are refused and row 3 can go.
    if (row <= state.stammPositionen) {
        shell::box(QStringLiteral("Eine Stamm-Position kann nicht gelöscht werden!"),
                   ZTBox::vbOKOnly, QStringLiteral("Löschen nicht möglich!"));
        return;
    }
    // takeTopLevelItem hands the item over to the caller, who has to delete it.
    delete listView1_->takeTopLevelItem(row - 1);
    // The row under edit is gone, so its inputs go too; with the old number kept, applying would
    // overwrite the row that moved up into its place.
    if (row == state.bearbeiteteZeile) {
        state.bearbeiteteZeile = 0;
        for (QWidget *box : text6_)
            ::setBoxText(box, QString());
        combo1_->setCurrentIndex(-1);
        combo1_->setEditText(QString());
    } else if (row < state.bearbeiteteZeile) {
        // Rows below the deleted one move up: with row 5 under edit, deleting row 3 makes it row
        // 4.
        --state.bearbeiteteZeile;
    }
    summenBerechnen();
    positionenSperren();
}
