#pragma once

// The selection dialog: one text field of every row of a record set in a
// list with a filter box; a double click, or Return on the current entry,
// hands the row back as a selection result.
//
// Selection result (what every picker returns), a Variant holding
// - a SelectionArray with two elements (id, label): a row was chosen;
// - a SelectionArray without elements: nothing was chosen;
// - the Boolean false: the user asked to clear the field (delete image);
// - an empty Variant: popup pickers only, nothing chosen or offered.
// The popup pickers answer with the main window's MenuResponsePair; the
// static helpers below read both kinds.

#include "core/variant.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QLineEdit;
class QListWidget;
class QToolButton;

class SelectionArray : public VariantObject {
public:
    SelectionArray() = default;
    SelectionArray(const Variant &id, const QString &label)
        : elements_{id, Variant(label)} {}

    // -1 for an array without elements.
    int UBound() const { return int(elements_.size()) - 1; }
    Variant at(int index) const {
        return index >= 0 && index < int(elements_.size()) ? elements_[index] : Variant();
    }

    static Variant nothing() { return Variant(std::make_shared<SelectionArray>()); }
    static Variant chosen(const Variant &id, const QString &label) {
        return Variant(std::make_shared<SelectionArray>(id, label));
    }

    // A row or menu item was chosen (an array with an upper bound of 1 or more).
    static bool isChosen(const Variant &result);
    // The delete image's answer: the Boolean false.
    static bool isClear(const Variant &result);
    // Element 0 (a whole number from the dialog, the item's tag text from a
    // popup) and element 1 of a chosen result; empty otherwise.
    static Variant id(const Variant &result);
    static QString label(const Variant &result);

private:
    std::vector<Variant> elements_;
};

class Dialog : public QDialog {
    Q_OBJECT
public:
    // One row as the dialog reads it: the label field's and the id field's value.
    struct Row {
        Variant label;
        Variant id;
    };

    // rs: anything with MoveFirst/eof/MoveNext/value(field), a Recordset in
    // practice; nullptr when the request brought none. It is read from its
    // first row to its end and left at its end. IdField empty or null: the
    // row's position (from 0) is the id and ignoreIds is ignored.
    template <class RecordSet>
    static Variant ShowSelect(RecordSet *rs, const QString &LabelField,
                              const Variant &IdField = Variant(),
                              const std::optional<QList<Variant>> &ignoreIds = std::nullopt,
                              bool showDelete = false, QWidget *owner = nullptr) {
        const bool hasId = !IdField.isEmptyOrNull();
        std::optional<std::vector<Row>> rows;
        if (rs) {
            rows.emplace();
            for (rs->MoveFirst(); !rs->eof(); rs->MoveNext())
                rows->push_back(
                    {rs->value(LabelField), hasId ? rs->value(IdField.toString()) : Variant()});
        }
        return showRows(rows, hasId, ignoreIds, showDelete, owner);
    }

    // The same over rows already read; nullopt stands for no record set.
    static Variant showRows(const std::optional<std::vector<Row>> &rows, bool hasIdField,
                            const std::optional<QList<Variant>> &ignoreIds, bool showDelete,
                            QWidget *owner = nullptr);

    // Tests drive the dialog instead of a person: the hook gets the dialog
    // shown (not blocking) and works its controls; a dialog still open when
    // the hook returns is closed by its close box.
    using ShowHook = std::function<void(Dialog &)>;
    static ShowHook setShowHook(ShowHook hook);

    // The visible entries as (text, item number).
    QList<std::pair<QString, qint64>> visibleEntries() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit Dialog(QWidget *owner);
    void fill(const std::optional<std::vector<Row>> &rows, bool hasIdField,
              const QList<Variant> &ignoreIds);
    void applyFilter();
    void choose();
    void deleteClicked();

    QLineEdit *filter_ = nullptr;
    QToolButton *delete_ = nullptr;
    QListWidget *list_ = nullptr;
    QList<std::pair<QString, qint64>> all_; // every entry, record-set order
    std::optional<Variant> answer_;
};
