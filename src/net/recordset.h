#pragma once

// The in-memory table in which server replies arrive: named text columns,
// rows of cells that hold a text or null, and one current row.
//
// - Field names compare without regard to letter case.
// - A cell reads back exactly the text stored in it, however long (no
//   column widths are applied).
// - The current row moves as in the original's record sets: before the
//   first row bof() is true, after the last one eof() is true; on an empty
//   table both are.
//
// Typical reading:
//     for (rs.MoveFirst(); !rs.eof(); rs.MoveNext())
//         list << rs.text("name");
//
// A filter hides rows as the original's filter does: counts, moves, finds
// and row numbers then see only the rows that pass it.

#include "core/variant.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Recordset : public VariantObject {
public:
    // The report fields that lead every client-service record set, in order.
    static const QStringList &reportFieldNames();

    // Columns.
    int fieldCount() const { return int(names_.size()); }
    QString fieldName(int column) const;
    QStringList fieldNames() const { return names_; }
    // -1 when there is no such field.
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    // Adds a column (null in every existing row); a name already present
    // adds nothing. Returns the column's index.
    int appendField(const QString &name);

    // Rows and the current row.
    int RecordCount() const { return visibleRows(); }
    bool bof() const { return visibleRows() == 0 || current_ < 0; }
    bool eof() const { return visibleRows() == 0 || current_ >= visibleRows(); }
    bool hasCurrent() const { return current_ >= 0 && current_ < visibleRows(); }
    // 0-based; -1 before the first row, RecordCount() after the last.
    int position() const { return current_; }
    void setPosition(int row);
    void MoveFirst() { current_ = 0; }
    void MoveLast() { current_ = visibleRows() - 1; }
    void MoveNext();
    void MovePrevious();
    // Appends a row of nulls and makes it current.
    void AddNew();
    // Searches from the current row (the first one when before it) forward
    // for a row whose field reads exactly as value and stays there; without
    // one it stands after the last row and answers false.
    bool Find(const QString &field, const QString &value);

    // Only the rows whose field is empty (a null or missing field counts as
    // empty), or not empty, stay visible; None shows every row again. The
    // first visible row becomes current. No expression language: one field,
    // one test.
    enum class FieldFilter { None, Empty, NotEmpty };
    void Filter(const QString &field, FieldFilter filter);
    // A record set of its own with the same fields, rows and filter, on its
    // first row.
    std::shared_ptr<Recordset> copy() const;

    // Cells of the current row. A missing field or no current row reads as
    // an empty Variant; a null cell as Variant::null(); otherwise a text.
    Variant value(const QString &name) const;
    Variant value(int column) const { return valueAt(current_, column); }
    // The text of a cell; null and missing read as the empty text.
    QString text(const QString &name) const { return value(name).toString(); }
    bool isNull(const QString &name) const { return value(name).isNull(); }
    // Stores the value's text (null stays null); false when there is no such
    // field or no current row.
    bool setValue(const QString &name, const Variant &value);
    bool setValue(int column, const Variant &value);

    // Any cell, for models that show the whole table.
    Variant valueAt(int row, int column) const;

private:
    friend class ReplyParser;
    struct Cell {
        std::uint32_t offset = 0;
        std::int32_t length = -1; // -1: null
    };
    static constexpr std::size_t kMaxPool = 0xFFFFFFF0u;

    Cell store(std::string_view utf8);
    int visibleRows() const { return filtered_ ? int(view_.size()) : rows_; }
    // The stored row of a visible one.
    int physical(int row) const { return filtered_ ? view_[std::size_t(row)] : row; }
    Cell &cell(int row, int column) { return cells_[std::size_t(row) * names_.size() + column]; }
    const Cell &cell(int row, int column) const {
        return cells_[std::size_t(row) * names_.size() + column];
    }

    QStringList names_;
    QHash<QString, int> index_; // case-folded name -> column
    std::vector<Cell> cells_;
    std::string pool_; // every cell's text, UTF-8, back to back
    int rows_ = 0;     // stored rows
    int current_ = -1; // a visible row
    bool filtered_ = false;
    std::vector<int> view_; // the stored rows a filter lets through
};
