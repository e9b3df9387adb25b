#pragma once

// The rental fleet with each vehicle's rental status at a reference date:
// filters by category, manufacturer, tenant and a free text travel to the
// server as a where clause; the status filter and the row colours are the
// client's.
//
//     windows::open("mietliste");
//
// The double-click opens the vehicle whose id the column "Mietende"
// carries, only when it holds a positive whole number: the same cell shows
// dates.

#include "rental/planning/listtable.h"
#include "shell/ztwindow.h"

#include <array>
#include <optional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QToolBar;
class QTreeView;

class mietliste : public ZTWindow {
    Q_OBJECT
public:
    static mietliste *instance();

    // "Suchen", "Drucken", "Abbrechen"; other keys do nothing.
    void toolbarClick(const QString &key);
    void fahrzeuglisteSuchen();
    void drucken();
    void openRow(int row);

    const ListTableModel *model() const { return model_; }

    // Which statuses pass, by code 0 to 4.
    using StatusFilter = std::array<bool, 5>;
    // The rows of a reply of transaction 540 that pass the filter, in reply
    // order, coloured by status; rows with fewer than 15 cells are skipped.
    static std::vector<ListTableModel::Row> rowsOfReply(const QStringList &replyRows,
                                                         const StatusFilter &filter);
    // The status colour of codes 0 to 4; none for any other code.
    static std::optional<QColor> statusColour(int code);

    // The where clause of the filters, as transaction 540 takes it.
    static QString whereClause(const QString &kategorie, const QString &hersteller,
                               const QString &mandant, const QString &text);

protected:
    void onLoad() override;

private:
    mietliste();
    friend class ZTWindow;

    void pick(int box);
    QLineEdit *text1(int index) const;

    QLineEdit *verfuegbarAb_{}, *text2_{};
    std::array<QCheckBox *, 5> status_{};
    QToolBar *toolbar_ = nullptr;
    QTreeView *list_ = nullptr;
    ListTableModel *model_ = nullptr;
};
