#pragma once

// The free vehicle offers: offers of vehicles with net prices that name no
// customer. The second tab finds the stored offers of a year; opening one
// shows its vehicles, whose prices and list the user may change on screen.
// The first tab finds vehicles by criteria and takes them in. Nothing here
// stores an offer: the print reads the stored one from the server, so the
// print key is off whenever the list differs from what was opened.
//
//     windows::open("newsAngebotver");
//
// Every request is a numbered transaction (670 offers of a year, 680 one
// offer, 230 its vehicles, 30 the vehicle search, 40 one vehicle); their
// conditions are built by WhereClause only.

#include "shell/ztwindow.h"

#include <QStringList>

class PlainTextEdit;
class QAction;
class QLineEdit;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class newsAngebotver : public ZTWindow {
    Q_OBJECT
public:
    static newsAngebotver *instance();

    // Columns of the offer's vehicle list.
    static constexpr int kPriceColumn = 7;
    static constexpr int kInternalIdColumn = 8;

    QAction *printKey() const { return print_; }

    // The condition of the vehicle search as the criteria boxes give it.
    QString fahrzeugBedingung() const;
    // A row of "#"-terminated values; what follows the last "#" is no value.
    static QStringList terminatedValues(const QString &row);

    ~newsAngebotver() override;

protected:
    void onLoad() override;
    void onActivate() override;
    void placeOnShow() override;

private:
    newsAngebotver();
    // "entfernen" and "bearbeiten" act on the chosen vehicle.
    void updateVehicleButtons();
    friend class ZTWindow;

    void buildControls();
    QWidget *buildOfferSearch();
    QWidget *buildVehicleSearch(); // newsangebotver_fahrzeugsuche.cpp

    // offers (newsangebotver.cpp)
    // Transaction 670 or 680 with the list it fills emptied; false when it
    // failed or found no offer (said to the user).
    bool offerAnswer(const QString &number, const QString &condition, QTreeWidget *shown);
    void angeboteSuchen();
    void angebotOeffnen(QTreeWidgetItem *item);
    void stepYear(int delta);
    void removeVehicle();
    void editVehicle();
    void pickDate();
    void angebotDrucken();

    // vehicle search (newsangebotver_fahrzeugsuche.cpp)
    void fahrzeugeSuchen();
    void fahrzeugUebernehmen();
    void clearCriteria();
    void pickCriterion(int box);

    QLineEdit *text2(int index) const;
    QLineEdit *text1(int index) const;
    void resetPointer();

    QAction *print_ = nullptr;
    QTabWidget *tabs_ = nullptr;
    QTreeWidget *vehicles_ = nullptr; // ListView4
    QTreeWidget *offers_ = nullptr;   // ListView3
    QTreeWidget *found_ = nullptr;    // ListView1
    QLineEdit *zeitraum_ = nullptr;
    PlainTextEdit *note_ = nullptr;
};
