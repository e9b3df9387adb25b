#pragma once

// One article row of the goods receipt: part number, warehouse, order and
// delivery numbers, quantity, confirm and delete buttons on the first line,
// the designation below. Each row is 50 pixels high, as the row area moves
// whole rows by that step.

#include <QWidget>

class NumberEdit;
class QComboBox;
class QLineEdit;
class QToolButton;

class ArticleRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 50;
    static constexpr int kWidth = 537;

    ArticleRow(int index, QWidget *parent);

    int index() const { return index_; }

    QLineEdit *article = nullptr;   // tag: the resolved spare-part id
    QComboBox *warehouse = nullptr; // entry data: the warehouse id
    QLineEdit *orderNumber = nullptr;
    QLineEdit *shipment = nullptr;
    NumberEdit *quantity = nullptr;
    QToolButton *saveButton = nullptr;
    QToolButton *deleteButton = nullptr;
    QLineEdit *description = nullptr; // tag: the stored position id

signals:
    // Enter or '+' in the part or quantity field.
    void confirmKey(bool plus);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int index_;
};
