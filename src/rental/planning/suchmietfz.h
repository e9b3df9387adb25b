#pragma once

// The search of the rental vehicles on which no contract runs in a period,
// optionally of one category and matching a text; each row's colour tells
// the vehicle's availability, a double-click opens the vehicle.
//
//     windows::open("suchmietfz");
//
// The rows hold thirteen cells, five of them without a column: the print
// routine reads cells 0 to 11 and the double-click cell 8 (the vehicle id),
// so keep the cell order.

#include "shell/ztwindow.h"

#include <QColor>

class QCalendarWidget;
class QCheckBox;
class QLineEdit;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

class suchmietfz : public ZTWindow {
    Q_OBJECT
public:
    static suchmietfz *instance();

    // "Suchen", "Drucken", "Abbrechen"; other keys do nothing.
    void toolbarClick(const QString &key);
    void suchen();

    // The text colour of a row by its dispotyp and dispoberechtigung;
    // invalid: the grey text of the palette.
    static QColor rowColour(const QString &dispotyp, const QString &dispoberechtigung);

protected:
    void onLoad() override;

private:
    suchmietfz();
    friend class ZTWindow;

    void kategorieClicked();
    void open(QTreeWidgetItem *item);

    QLineEdit *text1_ = nullptr;
    QLineEdit *text2_ = nullptr;
    QCalendarWidget *calendar1_ = nullptr;
    QCalendarWidget *calendar2_ = nullptr;
    QCheckBox *check1_ = nullptr;
    QTreeWidget *list_ = nullptr;
    QToolBar *toolbar_ = nullptr;
};
