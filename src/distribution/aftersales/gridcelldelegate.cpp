/*
 * Gives each table column its kind of editor and copies table selections to the clipboard.
 * setList() and setNumber() fix a column's kind, which createEditor() turns into a drop-down, a
 * checked line or a plain line; setEditorData() loads the cell into it, and setModelData() writes
 * the result back and emits cellEdited(). editor_ remembers the open editor, so commitOpenEditor()
 * can store an unfinished edit.
 */
#include "distribution/aftersales/gridcelldelegate.h"

#include "core/betraganzeige.h"
#include "core/eingabeart.h"
#include "platform/widgets/inputguard.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableWidget>

#include <set>

GridCellDelegate::GridCellDelegate(QTableWidget *table)
    : QStyledItemDelegate(table) {
    // editor_ is dropped at once on closing, so editing() turns false even while the widget still
    // waits for its deletion.
    connect(this, &QAbstractItemDelegate::closeEditor, this, [this] { editor_.clear(); });
}

void GridCellDelegate::setList(int column, std::vector<Entry> entries) {
    lists_[column] = std::move(entries);
}

void GridCellDelegate::setNumber(int column, bool whole) {
    numbers_[column] = whole;
}

// A list wins over a number when a column has both; a column with neither takes free text.
GridCellDelegate::Kind GridCellDelegate::kind(int column) const {
    if (lists_.count(column))
        return Kind::List;
    if (const auto it = numbers_.find(column); it != numbers_.end())
        return it->second ? Kind::Whole : Kind::Number;
    return Kind::Text;
}

QString GridCellDelegate::textOf(int column, const QString &key) const {
    if (const auto it = lists_.find(column); it != lists_.end())
        for (const Entry &e : it->second)
            if (e.key == key)
                return e.text;
    return key;
}

// The item must already sit in the table: column() is -1 before that, no list is found and the
// cell would show the bare key.
void GridCellDelegate::setListCell(QTableWidgetItem *item, const QString &key) const {
    item->setData(Qt::UserRole, key);
    item->setText(textOf(item->column(), key));
}

QString GridCellDelegate::keyOf(const QTableWidgetItem *item) {
    if (!item)
        return {};
    const QVariant key = item->data(Qt::UserRole);
    return key.isValid() ? key.toString() : item->text();
}

QWidget *GridCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const {
    QWidget *editor = nullptr;
    switch (kind(index.column())) {
    case Kind::List: {
        auto *box = new QComboBox(parent);
        for (const Entry &e : lists_.at(index.column()))
            box->addItem(e.text, e.key);
        editor = box;
        break;
    }
    case Kind::Whole: {
        auto *edit = new QLineEdit(parent);
        edit->setValidator(new QIntValidator(0, 999999, edit));
        guardValidator(edit, QStringLiteral("Dieses Feld nimmt nur eine ganze Zahl an."));
        editor = edit;
        break;
    }
    case Kind::Number: {
        auto *edit = new QLineEdit(parent);
        // Thousands marks may stand: the cell reads what was typed as an amount.
        static const QRegularExpression number(QStringLiteral("^[+-]?[0-9., \u00a0]*$"));
        // The pattern checks characters only, so an empty text passes too; whether it is an amount
        // is decided in setModelData().
        edit->setValidator(new QRegularExpressionValidator(number, edit));
        guardValidator(edit, QStringLiteral("Dieses Feld nimmt nur eine Zahl an."));
        editor = edit;
        break;
    }
    case Kind::Text:
        editor = new QLineEdit(parent);
        break;
    }
    editor_ = editor;
    return editor;
}

void GridCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        const QVariant key = index.data(Qt::UserRole);
        // A key the list lacks gives index -1, so nothing is selected and setModelData() leaves
        // the cell as it was.
        box->setCurrentIndex(box->findData(key.isValid() ? key : index.data()));
        return;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(index.data().toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const {
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        // No free text: an editor without a choice keeps the cell.
        if (box->currentIndex() < 0)
            return;
        // The key goes in first, so whoever reacts to the changed text already reads the matching
        // key.
        model->setData(index, box->currentData(), Qt::UserRole);
        model->setData(index, box->currentText(), Qt::DisplayRole);
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        const Module4::Eingabe typed = Module4::lies(edit);
        // An amount is shown as every amount is and keeps its value; a text
        // that is none stays as typed, so the save names it.
        if (kind(index.column()) == Kind::Number && typed.ok())
            Module4::setBetrag(model, index, typed.scaled);
        else
            model->setData(index, edit->text(), Qt::DisplayRole);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
    // The signal follows the stored value; a drop-down without a choice has returned before it.
    // The cast is needed because this override is const and the signal is not.
    emit const_cast<GridCellDelegate *>(this)->cellEdited(index.row(), index.column());
}

void GridCellDelegate::commitOpenEditor() {
    if (QWidget *editor = editor_.data()) {
        // Committing must come before closing, since closing with NoHint stores nothing by itself.
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// The selection's rows and columns span a grid: with A at row 0, column 0 and B at row 1, column 2
// selected, the first line is A and a tab, the second a tab and B. Column 1 is left out, as no
// cell of it is selected.
void copyTableSelection(QTableWidget *table) {
    const QModelIndexList selected = table->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    std::set<int> rows, columns;
    for (const QModelIndex &i : selected) {
        rows.insert(i.row());
        columns.insert(i.column());
    }
    QStringList lines;
    for (int r : rows) {
        QStringList cells;
        for (int c : columns) {
            if (table->isColumnHidden(c))
                continue;
            const QTableWidgetItem *item = table->item(r, c);
            cells << (item && table->selectionModel()->isSelected(table->model()->index(r, c))
                          ? item->text()
                          : QString());
        }
        lines << cells.join(u'\t');
    }
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")));
}
