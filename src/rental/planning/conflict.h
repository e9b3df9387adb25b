#pragma once

// The bookings that stand in a transaction's way: rental contracts,
// reservations and leasing returns with their numbers. A double-click or
// Enter on a row opens its contract or reservation.
//
//     windows::call("Conflict", "show_conflicts", "0:4711;2:88;-1:12;");
//
// The text is a list of "kind:number" entries, each closed by ";"; whatever
// follows the last ";" is no entry.

#include "shell/ztwindow.h"

#include <QString>

class QStandardItemModel;
class QTableView;

class Conflict : public ZTWindow {
    Q_OBJECT
public:
    static Conflict *instance();

    // Lists the conflicts of the text and shows the window.
    void show_conflicts(const QString &text);
    // Opens the record of a row; a leasing return opens nothing.
    void openRow(int row);

    const QStandardItemModel *table() const { return model_; }

    // The entries of a conflict text as (kind, number); entries without
    // ":", kind or number are skipped.
    static QList<std::pair<QString, QString>> entries(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Conflict();
    friend class ZTWindow;

    QStandardItemModel *model_ = nullptr;
    QTableView *grid_ = nullptr;
};
