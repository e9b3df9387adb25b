/*
 * Keeps a table as one flat list of cells, row after row, where each cell only points into a
 * shared pool of UTF-8 text. Names lead through a case-folded index to a column, and visible row
 * numbers lead through the filter's view to stored rows. The cell list must stay exactly rows
 * times columns long, so adding a column or a row resizes it. Changing a cell appends new text to
 * the pool and leaves the old text unused.
 */
#include "net/recordset.h"

const QStringList &Recordset::reportFieldNames() {
    static const QStringList names = {
        QStringLiteral("___Bildpfad"),
        QStringLiteral("___NiederlassungFirma"),
        QStringLiteral("___NiederlassungStrasse"),
        QStringLiteral("___NiederlassungPLZ"),
        QStringLiteral("___NiederlassungOrt"),
        QStringLiteral("___NiederlassungTelefon"),
        QStringLiteral("___NiederlassungFax"),
        QStringLiteral("___NiederlassungEmail"),
        QStringLiteral("___NiederlassungWWW"),
    };
    return names;
}

QString Recordset::fieldName(int column) const {
    return column >= 0 && column < names_.size() ? names_[column] : QString();
}

int Recordset::fieldIndex(const QString &name) const {
    return index_.value(name.toCaseFolded(), -1);
}

int Recordset::appendField(const QString &name) {
    const QString folded = name.toCaseFolded();
    if (const auto it = index_.constFind(folded); it != index_.constEnd())
        return *it;
    const std::size_t oldWidth = names_.size();
    names_.append(name);
    index_.insert(folded, int(oldWidth));
    // The row width is part of every cell's place, so existing cells must move. Going from 3 to 4
    // columns, row 1 column 2 moves from place 5 to place 6.
    if (rows_ > 0) {
        std::vector<Cell> wider(std::size_t(rows_) * names_.size());
        for (int r = 0; r < rows_; ++r)
            for (std::size_t c = 0; c < oldWidth; ++c)
                wider[std::size_t(r) * names_.size() + c] = cells_[std::size_t(r) * oldWidth + c];
        cells_.swap(wider);
    }
    return int(oldWidth);
}

void Recordset::setPosition(int row) {
    current_ = qBound(-1, row, visibleRows());
}

void Recordset::MoveNext() {
    if (current_ < visibleRows())
        ++current_;
}

void Recordset::MovePrevious() {
    if (current_ >= 0)
        --current_;
}

void Recordset::AddNew() {
    cells_.resize(cells_.size() + names_.size());
    // Must come before the count goes up: rows_ is still the index of the new row here.
    if (filtered_)
        view_.push_back(rows_); // a new row shows, as in the original
    ++rows_;
    current_ = visibleRows() - 1;
}

// Tests all stored rows, so a second filter replaces the first instead of narrowing it. The view
// is fixed by this call; later changes to a cell do not move its row in or out.
void Recordset::Filter(const QString &field, FieldFilter filter) {
    filtered_ = filter != FieldFilter::None;
    view_.clear();
    if (filtered_) {
        const int column = fieldIndex(field);
        const bool wantEmpty = filter == FieldFilter::Empty;
        for (int row = 0; row < rows_; ++row) {
            const bool empty = column < 0 || cell(row, column).length <= 0; // null or ""
            if (empty == wantEmpty)
                view_.push_back(row);
        }
    }
    current_ = 0;
}

std::shared_ptr<Recordset> Recordset::copy() const {
    // The pool is copied along with the cells, so their offsets stay valid in the twin.
    auto twin = std::make_shared<Recordset>(*this);
    twin->current_ = 0;
    return twin;
}

bool Recordset::Find(const QString &field, const QString &value) {
    const int column = fieldIndex(field);
    // The current row is tested as well, so a search for the next match needs MoveNext first. A
    // missing field skips the loop.
    for (int row = qMax(current_, 0); column >= 0 && row < visibleRows(); ++row) {
        const Variant cell = valueAt(row, column);
        if (!cell.isNull() && cell.toString() == value) {
            current_ = row;
            return true;
        }
    }
    current_ = visibleRows();
    return false;
}

Variant Recordset::value(const QString &name) const {
    const int column = fieldIndex(name);
    return column < 0 ? Variant() : valueAt(current_, column);
}

Variant Recordset::valueAt(int row, int column) const {
    // The range test must precede physical(), which indexes the view unchecked.
    if (row < 0 || row >= visibleRows() || column < 0 || column >= names_.size())
        return {};
    const Cell &c = cell(physical(row), column);
    if (c.length < 0)
        return Variant::null();
    return Variant(QString::fromUtf8(pool_.data() + c.offset, c.length));
}

bool Recordset::setValue(const QString &name, const Variant &value) {
    return setValue(fieldIndex(name), value);
}

bool Recordset::setValue(int column, const Variant &value) {
    if (!hasCurrent() || column < 0 || column >= names_.size())
        return false;
    if (value.isNull()) {
        cell(physical(current_), column) = Cell{};
        return true;
    }
    const QByteArray utf8 = value.toString().toUtf8();
    cell(physical(current_), column) =
        store(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    return true;
}

Recordset::Cell Recordset::store(std::string_view utf8) {
    // Offsets are 32-bit to keep large tables small; a pool beyond that is
    // far past any reply the server sends.
    if (pool_.size() + utf8.size() > kMaxPool)
        return Cell{};
    Cell c{std::uint32_t(pool_.size()), std::int32_t(utf8.size())};
    pool_.append(utf8);
    return c;
}
