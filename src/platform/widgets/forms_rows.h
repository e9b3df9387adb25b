#pragma once

// Label and field rows in Qt layouts: the designs' arrangement of which
// control stands in which row and column, without fixed positions.

#include <QString>

#include <initializer_list>

class QGridLayout;
class QLabel;
class QWidget;

namespace forms {

// A label and its field in the next row of a two-column grid; the label is
// the field's buddy.
void addRow(QGridLayout *grid, const QString &label, QWidget *field);

// The widgets side by side in one grid row, a cell each, from column on.
void addCells(QGridLayout *grid, int row, std::initializer_list<QWidget *> cells, int column = 0);

// Label and field rows in columns: add() puts a label and its widgets side by
// side in the current column pair; column() starts the next pair. Extra
// height goes below the rows.
class Rows {
public:
    explicit Rows(QWidget *container);
    ~Rows();
    Rows(const Rows &) = delete;
    Rows &operator=(const Rows &) = delete;
    QLabel *add(const QString &label, std::initializer_list<QWidget *> widgets);
    void addWide(QWidget *widget); // across the label and field
    void column();
    QGridLayout *grid() const { return grid_; }

private:
    QWidget *container_;
    QGridLayout *grid_;
    int column_ = 0;
    int row_ = 0;
};

} // namespace forms
