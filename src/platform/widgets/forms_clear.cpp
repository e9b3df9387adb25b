/*
 * Empties a form's controls, or returns them to a picture taken earlier. Both ways walk what
 * formControls() gives and choose the handling by the control's class. take() stores the contents
 * in Control records, and a later take() replaces them. restore() runs apply() twice over those
 * records; apply() writes the stored controls back, then chooses the options, then empties through
 * clearOne() the named controls that the picture lacks.
 */
#include "platform/widgets/forms_clear.h"

#include "platform/widgets/dateedit.h"
#include "platform/widgets/formcontrols.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <set>

namespace forms {

namespace {

// Checking a button needs nothing special, but unchecking does: Qt ignores setChecked(false) on
// the checked button of an exclusive group, or of auto-exclusive siblings. Both rules are
// therefore lifted for the moment and put back as they were found, so a group that was not
// exclusive stays so.
void setOption(QRadioButton *r, bool on) {
    if (r->isChecked() == on)
        return;
    if (on) {
        r->setChecked(true);
        return;
    }
    // No button of the group chosen: exclusiveness would keep one.
    QButtonGroup *group = r->group();
    const bool exclusive = group && group->exclusive();
    const bool autoExclusive = r->autoExclusive();
    if (group)
        group->setExclusive(false);
    // Auto-exclusiveness binds buttons of one parent that are in no QButtonGroup, so it has to be
    // lifted as well as the group's own rule.
    r->setAutoExclusive(false);
    r->setChecked(false);
    r->setAutoExclusive(autoExclusive);
    if (group)
        group->setExclusive(exclusive);
}

// Kinds without a branch here, such as lists, trees and tables, keep their rows and choice.
void clearOne(QWidget *w) {
    if (auto *d = qobject_cast<DateTimePicker *>(w)) {
        d->setNull();
    } else if (auto *d = qobject_cast<DateEdit *>(w)) {
        d->setNull();
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->clear();
        // The tag holds a value apart from the text, so clearing the text alone would leave the
        // old one behind.
        setControlTag(e, QString());
    } else if (auto *e = qobject_cast<QPlainTextEdit *>(w)) {
        e->clear();
    } else if (auto *e = qobject_cast<QTextEdit *>(w)) {
        e->clear();
    } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
        c->setCheckState(Qt::Unchecked);
    } else if (auto *r = qobject_cast<QRadioButton *>(w)) {
        setOption(r, false);
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        if (c->isEditable())
            c->setEditText(QString());
        // Index -1 is Qt's "no entry chosen"; index 0 would choose the first entry.
        c->setCurrentIndex(-1);
    }
}

// Check marks of a list's first column, "0", "1" or "2" a row.
QStringList treeMarks(const QTreeWidget *t) {
    // Top-level rows only. A row without a check box also gives "0", which is why apply() looks
    // for a real check state before it writes a mark back.
    QStringList marks;
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        marks << QString::number(int(t->topLevelItem(i)->checkState(0)));
    return marks;
}

QStringList listMarks(const QListWidget *l) {
    QStringList marks;
    for (int i = 0; i < l->count(); ++i)
        marks << QString::number(int(l->item(i)->checkState()));
    return marks;
}

} // namespace

void clearControls(QWidget *form) {
    for (QWidget *w : formControls(form))
        if (!w->objectName().isEmpty())
            clearOne(w);
}

// Unnamed controls are stored too, while the clearing of controls outside the picture asks for a
// name.
void FreshState::take(QWidget *form) {
    controls_.clear();
    taken_ = true;
    for (QWidget *w : formControls(form)) {
        // The QPointer turns null when the widget is destroyed, so the picture may outlive single
        // controls.
        Control c{w};
        if (auto *d = qobject_cast<DateTimePicker *>(w)) {
            // Without a date, c.value stays an invalid QVariant, which apply() turns back into "no
            // value".
            if (const auto v = d->value())
                c.value = *v;
        } else if (auto *d = qobject_cast<DateEdit *>(w)) {
            if (const auto v = d->value())
                c.value = *v;
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            c.text = e->text();
            c.tag = controlTag(e);
        } else if (auto *e = qobject_cast<QPlainTextEdit *>(w)) {
            c.text = e->toPlainText();
        } else if (auto *e = qobject_cast<QTextEdit *>(w)) {
            c.text = e->toPlainText();
        } else if (auto *b = qobject_cast<QCheckBox *>(w)) {
            c.state = int(b->checkState());
        } else if (auto *r = qobject_cast<QRadioButton *>(w)) {
            c.state = r->isChecked();
        } else if (auto *b = qobject_cast<QComboBox *>(w)) {
            c.state = b->currentIndex();
            c.text = b->currentText();
        } else if (auto *t = qobject_cast<QTreeWidget *>(w)) {
            c.state = t->topLevelItemCount();
            c.marks = treeMarks(t);
        } else if (auto *l = qobject_cast<QListWidget *>(w)) {
            c.state = l->count();
            c.marks = listMarks(l);
        } else if (auto *g = qobject_cast<QTableWidget *>(w)) {
            c.state = g->rowCount();
            c.columns = g->columnCount();
            // Cells are stored row by row as clones, because the table owns its items and deletes
            // them when its rows go. A cell without an item is stored as null, so that a position
            // can still be computed from row and column.
            for (int row = 0; row < g->rowCount(); ++row)
                for (int col = 0; col < g->columnCount(); ++col)
                    c.cells.emplace_back(g->item(row, col) ? g->item(row, col)->clone() : nullptr);
        } else {
            // A control of another kind gets no record; clearOne() has no branch for it either, so
            // a restore leaves it alone.
            continue;
        }
        controls_.push_back(c);
    }
}

// Before any take() there are no records, so this empties the named controls outside `leave`.
void FreshState::restore(QWidget *form, const QList<QWidget *> &leave) const {
    // First as a user's changes, so that what hangs on a control follows it
    // (a frame shown, a box unlocked); then once more quietly, so that every
    // control shows exactly what the new form showed, also where a handler
    // of another control wrote into it.
    apply(form, leave, false);
    apply(form, leave, true);
}

void FreshState::apply(QWidget *form, const QList<QWidget *> &leave, bool quietly) const {
    // Starts with `leave`, so that the clearing at the end spares those controls as well as the
    // restored ones.
    std::set<const QWidget *> known(leave.begin(), leave.end());
    for (const Control &c : controls_) {
        QWidget *w = c.widget.data();
        if (!w || leave.contains(w))
            continue;
        known.insert(w);
        // A blocker on a null pointer does nothing, so in the first pass the signals go out.
        const QSignalBlocker quiet(quietly ? w : nullptr);
        // A date control goes back quietly: its handler would write the date
        // into the box it feeds, which a new form shows as it was made.
        if (auto *d = qobject_cast<DateTimePicker *>(w)) {
            const QSignalBlocker quiet(d);
            d->setValue(c.value.isValid() ? std::optional(c.value.toDateTime()) : std::nullopt);
        } else if (auto *d = qobject_cast<DateEdit *>(w)) {
            const QSignalBlocker quiet(d);
            d->setValue(c.value.isValid() ? std::optional(c.value.toDate()) : std::nullopt);
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            // The tag first: a box's change handling reads the id with the text.
            setControlTag(e, c.tag);
            e->setText(c.text);
        } else if (auto *e = qobject_cast<QPlainTextEdit *>(w)) {
            e->setPlainText(c.text);
        } else if (auto *e = qobject_cast<QTextEdit *>(w)) {
            e->setPlainText(c.text);
        } else if (auto *b = qobject_cast<QCheckBox *>(w)) {
            b->setCheckState(Qt::CheckState(c.state));
        } else if (auto *r = qobject_cast<QRadioButton *>(w)) {
            // Only unchecking happens here; the chosen options wait for the loop below. If A was
            // chosen in the picture and B is now, B goes off here and A comes on there.
            if (!c.state)
                setOption(r, false);
        } else if (auto *b = qobject_cast<QComboBox *>(w)) {
            // The entry is found by position, and the list may have become shorter: a stored index
            // 4 with 3 entries left gives -1. The edit text follows, because setting the index
            // overwrites it.
            b->setCurrentIndex(c.state < b->count() ? c.state : -1);
            if (b->isEditable())
                b->setEditText(c.text);
        } else if (auto *t = qobject_cast<QTreeWidget *>(w)) {
            if (c.state == 0) {
                t->clear();
            } else {
                // Rows are not rebuilt: a list that had some keeps its present ones and gets its
                // marks back by position, as far as both rows and marks reach. Setting a state on
                // a row without one would give it a check box, hence the isValid() test.
                t->clearSelection();
                for (int i = 0; i < t->topLevelItemCount() && i < c.marks.size(); ++i)
                    if (t->topLevelItem(i)->data(0, Qt::CheckStateRole).isValid())
                        t->topLevelItem(i)->setCheckState(0, Qt::CheckState(c.marks[i].toInt()));
            }
        } else if (auto *l = qobject_cast<QListWidget *>(w)) {
            if (c.state == 0) {
                l->clear();
            } else {
                l->clearSelection();
                for (int i = 0; i < l->count() && i < c.marks.size(); ++i)
                    if (l->item(i)->data(Qt::CheckStateRole).isValid())
                        l->item(i)->setCheckState(Qt::CheckState(c.marks[i].toInt()));
            }
        } else if (auto *g = qobject_cast<QTableWidget *>(w)) {
            g->clearSelection();
            // Cuts surplus rows and adds missing ones, so the loop below can reach each stored
            // row.
            g->setRowCount(c.state);
            // Each cell as it was made, with nothing of a record's values.
            for (int row = 0; row < c.state; ++row)
                for (int col = 0; col < c.columns && col < g->columnCount(); ++col) {
                    // The row length is the column count at the time of take(), not the present
                    // one: with 3 stored columns, row 2, column 1 is cell 7. The grid takes
                    // ownership of what it is given, so it gets a new clone and the stored item
                    // remains for the second pass and later restores.
                    const auto &fresh = c.cells[std::size_t(row * c.columns + col)];
                    if (fresh)
                        g->setItem(row, col, fresh->clone());
                    else
                        delete g->takeItem(row, col);
                }
        }
    }
    // Options last: choosing one unchooses the others of its group.
    for (const Control &c : controls_)
        if (auto *r = qobject_cast<QRadioButton *>(c.widget.data());
            r && c.state && !leave.contains(r)) {
            const QSignalBlocker quiet(quietly ? r : nullptr);
            setOption(r, true);
        }
    // The controls are listed anew, so one made since take() is found here.
    for (QWidget *w : formControls(form))
        if (!known.count(w) && !w->objectName().isEmpty()) {
            const QSignalBlocker quiet(quietly ? w : nullptr);
            clearOne(w);
        }
}

} // namespace forms
