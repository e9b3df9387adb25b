#pragma once

// The model of the long result lists (fleets and contract years run to
// thousands of rows): uniform rows of texts, each with its text colour, and
// the header rule of the sortable lists (the sort column again reverses the
// order, another column keeps it; cells compare as texts).
//
//     auto *model = new ListTableModel({"Nr.", "Hersteller"}, view);
//     installListTable(view, model);
//     view->setSortingEnabled(false);
//     model->setRows(std::move(rows));
//     view->setSortingEnabled(true);   // sorts by the current column and order
//
// A row may hold more cells than there are columns: they travel with it out
// of sight.

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <vector>

class QTreeView;

class ListTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Row {
        QStringList cells;
        QColor colour; // invalid: the view's own text colour
    };

    explicit ListTableModel(const QStringList &headings, QObject *parent = nullptr);

    void setHeadings(const QStringList &headings);
    const QStringList &headings() const { return headings_; }
    void setRightAligned(int column);
    void setRows(std::vector<Row> rows);
    void clear() { setRows({}); }
    // In displayed order.
    const std::vector<Row> &rows() const { return rows_; }
    void setCell(int row, int column, const QString &text);
    void removeRowAt(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    QStringList headings_;
    std::vector<Row> rows_;
    std::vector<int> rightAligned_;
    Qt::SortOrder order_ = Qt::AscendingOrder;
};

// A list view of the model: whole rows, no tree, uniform row heights, the
// header rule; sorting is switched on by whoever fills it.
void installListTable(QTreeView *view, ListTableModel *model);
