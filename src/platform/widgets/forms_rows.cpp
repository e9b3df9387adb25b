/*
 * Places labels and fields in grid layouts. addRow() and addCells() work on a grid passed in,
 * while Rows makes its own and counts row and column pair itself, so callers add fields in reading
 * order.
 */
#include "platform/widgets/forms_rows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace forms {

void addRow(QGridLayout *grid, const QString &label, QWidget *field) {
    // An empty grid still reports one row.
    const int row = grid->count() == 0 ? 0 : grid->rowCount();
    auto *l = new QLabel(label, field->parentWidget());
    l->setBuddy(field);
    grid->addWidget(l, row, 0);
    grid->addWidget(field, row, 1);
}

void addCells(QGridLayout *grid, int row, std::initializer_list<QWidget *> cells, int column) {
    for (QWidget *w : cells)
        grid->addWidget(w, row, column++);
}

Rows::Rows(QWidget *container)
    : container_(container)
    , grid_(new QGridLayout(container)) {}

QLabel *Rows::add(const QString &label, std::initializer_list<QWidget *> widgets) {
    QLabel *l = nullptr;
    if (!label.isEmpty()) {
        l = new QLabel(label, container_);
        // Each pair takes two grid columns: pair 1 has its label in column 2 and its widgets in
        // column 3. An empty label leaves its cell free and returns null.
        grid_->addWidget(l, row_, 2 * column_);
    }
    auto *line = new QHBoxLayout;
    line->setSpacing(3);
    // Buttons and labels keep their natural width; the other widgets share the rest.
    for (QWidget *w : widgets)
        line->addWidget(w, qobject_cast<QPushButton *>(w) || qobject_cast<QLabel *>(w) ? 0 : 1);
    grid_->addLayout(line, row_, 2 * column_ + 1);
    ++row_;
    return l;
}

// The stretch goes to the first row past the used ones, so the container and its grid must still
// exist when the Rows object ends.
Rows::~Rows() {
    grid_->setRowStretch(grid_->rowCount(), 1);
}

void Rows::addWide(QWidget *widget) {
    grid_->addWidget(widget, row_++, 2 * column_, 1, 2);
}

void Rows::column() {
    ++column_;
    row_ = 0;
}

} // namespace forms
