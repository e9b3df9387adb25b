/*
 * Creates named controls for a form and handles their shared behaviour: the locked look, sorting
 * by column clicks and emptying. The parent passed in owns what the builders create. The object
 * name matters beyond lookup, since clearControls passes over controls without one. setLocked
 * colours through setBackground, and background reads back the same palette role, so the colour of
 * a box can be used to tell its state.
 */
#include "workflow/workflowform.h"

#include "platform/widgets/dateedit.h"
#include "platform/widgets/formcontrols.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>

namespace workflowform {

QLineEdit *lineBox(QWidget *parent, const QString &name, bool locked) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    setLocked(e, locked);
    return e;
}

QPlainTextEdit *textBox(QWidget *parent, const QString &name, int lines) {
    auto *e = new QPlainTextEdit(parent);
    e->setObjectName(name);
    // Tab moves on to the next control instead of writing a tab into the text.
    e->setTabChangesFocus(true);
    // Text lines plus frame and a margin of 8: three lines of 16 pixels with a frame of 1 give 48
    // + 2 + 8 = 58.
    e->setMinimumHeight(lines * e->fontMetrics().lineSpacing() + 2 * e->frameWidth() + 8);
    return e;
}

QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &caption) {
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

QGroupBox *groupFrame(QWidget *parent, const QString &caption) {
    return new QGroupBox(caption, parent);
}

void addRow(QGridLayout *grid, const QString &label, QWidget *field) {
    // An empty grid still reports one row.
    const int row = grid->count() == 0 ? 0 : grid->rowCount();
    auto *l = new QLabel(label, field->parentWidget());
    l->setBuddy(field);
    grid->addWidget(l, row, 0);
    grid->addWidget(field, row, 1);
}

void setBackground(QWidget *w, const QColor &colour) {
    QPalette p = w->palette();
    // A label paints no base colour, so its colour goes into the window role and needs the
    // automatic fill to show.
    if (qobject_cast<QLabel *>(w)) {
        p.setColor(QPalette::Window, colour);
        w->setAutoFillBackground(true);
    } else {
        p.setColor(QPalette::Base, colour);
    }
    w->setPalette(p);
}

QColor background(const QWidget *w) {
    return w->palette().color(qobject_cast<const QLabel *>(w) ? QPalette::Window : QPalette::Base);
}

void setLocked(QLineEdit *box, bool locked) {
    box->setReadOnly(locked);
    setBackground(box, locked ? kLocked : kWhite);
}

void followColumnClicks(QTreeWidget *list) {
    QHeaderView *header = list->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(0, Qt::AscendingOrder);
    // A newly clicked section starts in the order its header item names.
    const auto keepOrder = [list](Qt::SortOrder order) {
        for (int c = 0; c < list->columnCount(); ++c)
            list->headerItem()->setData(c, Qt::InitialSortOrderRole, int(order));
    };
    // Called once by hand, because the indicator was set before the signal below is connected. It
    // reaches existing columns only, so the list needs its columns first.
    keepOrder(Qt::AscendingOrder);
    QObject::connect(header, &QHeaderView::sortIndicatorChanged, list,
                     [keepOrder](int, Qt::SortOrder order) { keepOrder(order); });
    // Switching sorting on sorts at once by the indicator, which is why column 0 and ascending are
    // set before.
    list->setSortingEnabled(true);
}

// Uses the ordinary setters without blocking signals, so handlers connected to the controls run
// while the form is being emptied.
void clearControls(QWidget *form) {
    for (QWidget *w : formControls(form)) {
        if (w->objectName().isEmpty())
            continue;
        if (auto *d = qobject_cast<DateTimePicker *>(w)) {
            d->setNull();
        } else if (auto *d = qobject_cast<DateEdit *>(w)) {
            d->setNull();
        } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
            e->clear();
            // An id left in the tag would outlive the text it belongs to.
            setControlTag(e, QString());
        } else if (auto *e = qobject_cast<QPlainTextEdit *>(w)) {
            e->clear();
        } else if (auto *e = qobject_cast<QTextEdit *>(w)) {
            e->clear();
        } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
            c->setCheckState(Qt::Unchecked);
        } else if (auto *r = qobject_cast<QRadioButton *>(w)) {
            // No button of the group chosen: exclusiveness would keep one.
            QButtonGroup *group = r->group();
            const bool exclusive = group && group->exclusive();
            const bool autoExclusive = r->autoExclusive();
            if (group)
                group->setExclusive(false);
            // Buttons outside a group exclude each other through their common parent, so this is
            // lifted too and restored after the uncheck.
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(autoExclusive);
            if (group)
                group->setExclusive(exclusive);
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            // Typed text need not belong to any item, so the text is emptied as well as the
            // choice.
            if (c->isEditable())
                c->setEditText(QString());
            c->setCurrentIndex(-1);
        }
    }
}

} // namespace workflowform
