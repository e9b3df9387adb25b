#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class QTableWidgetItem;
class QWidget;

namespace forms {

// Every named control of the form back to what a new record shows: boxes
// empty (tags too), check boxes unticked, no option chosen, lists without a
// choice, dates without a value.
void clearControls(QWidget *form);

// What a form shows when it has just been opened, taken once its load is
// done, so that "Neu" can return every control to it: texts and tags of the
// boxes, ticks, chosen options, list choices, dates, and the rows of lists
// and grids (a list that was empty is emptied again). A control made after
// the picture was taken is cleared as clearControls does.
class FreshState {
public:
    void take(QWidget *form);
    bool taken() const { return taken_; }
    // Controls in `leave` keep what they show (a list of all records that
    // a new record does not change).
    void restore(QWidget *form, const QList<QWidget *> &leave = {}) const;

private:
    void apply(QWidget *form, const QList<QWidget *> &leave, bool quietly) const;
    struct Control {
        QPointer<QWidget> widget;
        QString text;
        QString tag;
        int state = 0;     // check state, chosen option, list index, row count
        QVariant value;    // a date's value
        QStringList marks; // the check marks of a list's rows
        std::vector<std::shared_ptr<QTableWidgetItem>> cells; // a grid's, row by row
        int columns = 0;
    };
    std::vector<Control> controls_;
    bool taken_ = false;
};

} // namespace forms
