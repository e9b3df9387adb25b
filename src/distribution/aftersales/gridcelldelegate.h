#pragma once

// Cell editors of the after-sales grids: drop-down columns of key and text
// (a cell keeps the key in Qt::UserRole and shows its text, or the key
// itself when the list lacks it) and number columns. The grids open editors
// themselves; commitOpenEditor() ends an open edit so its value counts.

#include <QPointer>
#include <QStyledItemDelegate>

#include <map>
#include <vector>

class QTableWidget;
class QTableWidgetItem;

class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    struct Entry {
        QString key;
        QString text;
    };
    enum class Kind { Text, List, Whole, Number };

    explicit GridCellDelegate(QTableWidget *table);

    void setList(int column, std::vector<Entry> entries);
    void setNumber(int column, bool whole);

    // The text a key shows in that column.
    QString textOf(int column, const QString &key) const;
    // Stores key and shown text in a list cell.
    void setListCell(QTableWidgetItem *item, const QString &key) const;
    static QString keyOf(const QTableWidgetItem *item);

    void commitOpenEditor();
    bool editing() const { return !editor_.isNull(); }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

signals:
    // After an edit of that cell was stored.
    void cellEdited(int row, int column);

private:
    Kind kind(int column) const;

    std::map<int, std::vector<Entry>> lists_;
    std::map<int, bool> numbers_; // column -> whole numbers only
    mutable QPointer<QWidget> editor_;
};

// Copies the selected cells of the table: cells separated by tabs, rows by
// line breaks.
void copyTableSelection(QTableWidget *table);
