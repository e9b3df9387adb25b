#pragma once

// The rental contract list: contracts by period, contract year, customer,
// tenant, kind, vehicle, employee and status, each contract's revenue and
// the total on request, and the list print.
//
//     windows::open("mvliste");
//
// The print routine reads the filter controls and ListView1 by name; keep
// them. The revenue is asked row by row in the order the list shows.

#include "rental/planning/listtable.h"
#include "shell/ztwindow.h"

#include <QString>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolBar;
class QTreeView;

class mvliste : public ZTWindow {
    Q_OBJECT
public:
    static mvliste *instance();

    // "Anzeigen", "Berechnen", "Drucken", "Abbrechen"; other keys do nothing.
    void toolbarClick(const QString &key);
    void vertragslisteAnzeigen();
    void umsaetzeBerechnen();

    const ListTableModel *model() const { return model_; }

    // What the clause is made of.
    struct Filter {
        std::optional<std::pair<QString, QString>> period; // from, to
        std::optional<QString> year;
        QString customer;                // a number above 0 counts
        std::optional<QString> tenant;   // the current tenant's name
        int kind = 0;                    // 0 all, 1 only external, 2 only internal
        std::optional<QString> employee; // a number counts
        QList<int> statuses;             // the ticked codes
    };
    // The where clause of transaction 570; empty when no condition applies.
    static QString whereClause(const Filter &filter);
    // The list rows of a reply of transaction 570: the nine cells (as many
    // as a row has) and the empty revenue column; empty rows are skipped.
    static std::vector<ListTableModel::Row> rowsOfReply(const QStringList &replyRows);
    // "2024-3-01", "" without the month switch.
    QString monthText() const;
    // The revenue of a reply of 580 ("10.5" -> 105000), 0 without a number.
    static qint64 revenueOf(const QString &firstRow);
    // "#####0.00 €" with the locale's decimal separator.
    static QString revenueText(qint64 scaled);

protected:
    void onLoad() override;

private:
    mvliste();
    friend class ZTWindow;

    void buildControls();
    void kundeClicked();
    Filter filter() const;
    QAction *button(const char *key) const;
    QLineEdit *box(const QString &name) const;
    QCheckBox *check(const QString &name) const;

    QButtonGroup *mandant_{}, *kind_{}, *mode_{};
    QComboBox *combo2_{}, *combo3_{}, *combo4_{};
    QLineEdit *text4_ = nullptr;
    QToolBar *toolbar_ = nullptr;
    QTreeView *list_ = nullptr;
    ListTableModel *model_ = nullptr;
};
