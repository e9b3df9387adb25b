#pragma once

// What the two list prints read from the windows that show the lists: the
// rental contract list "mvliste" and the rental-vehicle search "suchmietfz".
// current() reads the open window by its control names; with no such window
// (the form designer) it gives the window's initial state. Tests fill the
// values directly.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// One list row: its text and its sub-items, sub-item 1 first.
struct ListRow {
    QString text;
    QStringList subItems;
    // Sub-item n (from 1); empty beyond the last.
    QString subItem(int n) const { return subItems.value(n - 1); }
};

class MietvertragslisteQuelle {
public:
    QList<ListRow> rows;         // ListView1
    QString total;               // Text3
    bool periodFilter = false;   // Check1
    QString periodFrom;          // Text5(0)
    QString periodTo;            // Text5(1)
    bool yearFilter = false;     // Check3
    QString year;                // Combo2
    bool customerFilter = false; // Check2
    QString customer;            // Text1(0)
    bool currentTenant = true;   // Option1(0), else "alle Mandanten"
    int contractKind = 0;        // the chosen Option2(i); -1 none
    bool vehicleFilter = false;  // Check4
    QString vehicle;             // Text2

    static MietvertragslisteQuelle current();
    static MietvertragslisteQuelle fromWindow(const QWidget *window);
    static MietvertragslisteQuelle initial();
};

class VormietfzQuelle {
public:
    QList<ListRow> rows; // ListView1
    QDate from;          // Calendar1
    QDate to;            // Calendar2
    QString category;    // Text1

    static VormietfzQuelle current();
    static VormietfzQuelle fromWindow(const QWidget *window);
    static VormietfzQuelle initial();
};
