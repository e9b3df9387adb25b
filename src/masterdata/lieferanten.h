#pragma once

// The supplier window: search, show, create and change suppliers, and hand
// one to the window that asked for it.
//
//     ZTWindow::shared<Lieferanten>()->getlieferantenid(this);
//     ... later the user presses "Übernehmen", and this window's
//     Q_INVOKABLE void setLieferant(const QString &number) is called.
//
// Records travel as positional text: 792 searches, 791 loads, 790 saves;
// box Text1(i) holds value i of the record. Easy to get wrong: the caller is
// remembered across closing this window, but only as long as the caller
// itself lives; a closed caller is never called.

#include "shell/ztwindow.h"

#include <QPointer>
#include <QString>

class QAction;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

class Lieferanten : public ZTWindow {
    Q_OBJECT
public:
    static constexpr int kFields = 24;
    static constexpr int kNumber = 16; // the supplier number's box

    // Remembers the caller and shows this window in front, not modal.
    void getlieferantenid(QWidget *caller);

    void suchen();
    void neu();
    void speichern();
    // Hands the shown supplier to the remembered caller and closes.
    void uebernehmen();
    // Loads the supplier of a result row.
    void showRow(QTreeWidgetItem *row);

    QString fieldText(int index) const;
    void setFieldText(int index, const QString &text);

    // The condition of the search: company at the start or after a blank,
    // and the postcode when one is given.
    static QString searchCondition(const QString &company, const QString &postcode);
    // Adds one row per part of a 792 reply ("a#b#c#;d#e#"): every "#" ends a
    // cell, text after the last one is dropped, a part without "#" is no row.
    // Returns the number of rows added.
    static int fillResultList(QTreeWidget *list, const QString &payload);

private:
    Lieferanten();
    friend class ZTWindow;

    QWidget *field(int index) const { return fields_[index]; }
    void toolbarClicked(const QString &key);
    void updateTakeKey();
    void watchCaller();

    QWidget *fields_[kFields] = {};
    QTreeWidget *list_ = nullptr;
};
