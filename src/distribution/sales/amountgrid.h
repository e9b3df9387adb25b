#pragma once

// Amount cells of the edition's grids: shown as "€#,###0.00" (euro sign,
// group separators, two decimals), typed as up to six digits and two
// decimals ("######.##"). A cell keeps its exact amount (fixed point, value *
// 10000) under Qt::UserRole; an empty cell has none.
//
//   grid->setItemDelegateForColumn(1, new AmountDelegate(grid));
//   amountgrid::setAmount(item, 150000);     // shows "€15,00"
//   std::optional<qint64> a = amountgrid::amount(item);

#include <QStyledItemDelegate>

#include <optional>

class QLineEdit;
class QTableWidgetItem;

namespace amountgrid {

// "€1.234,50" in German.
QString euroText(qint64 scaled);
void setAmount(QTableWidgetItem *item, std::optional<qint64> scaled);
std::optional<qint64> amount(const QTableWidgetItem *item);
// The input rule of the cells, also for other boxes that take such amounts.
void applyInputMask(QLineEdit *editor);

} // namespace amountgrid

class AmountDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
};
