#pragma once

// The toll-trip window ("Einzelfahrten bearbeiten"): finds the single toll
// trips, shows each one's state by colour, prints them and assigns them to
// rental contracts, to own use or to nothing, or annotates them.
//
//     windows::open("Mautabrech");
//     windows::call("Mautabrech", "setEigenbedarf");   // the popup menu's entries
//
// A month of trips is tens of thousands of rows: the list is a QTreeView over
// EinzelfahrtenModel, and the commands recolour rows in place.

#include "shell/ztwindow.h"

#include <QAbstractTableModel>
#include <QColor>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolBar;
class QTreeView;
class Recordset;

// The trips of a search: 24 texts each (tcnummer … anmerkung), the id, the
// state's colour and tooltip.
class EinzelfahrtenModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kSpalten = 24;
    static constexpr int kVertrag = 21;
    static constexpr int kRechnung = 22;
    static constexpr int kAnmerkung = 23;

    struct Fahrt {
        QString id;
        std::array<QString, kSpalten> zellen;
        QColor farbe;
        QString tooltip;
    };

    using QAbstractTableModel::QAbstractTableModel;
    // The rows of a getEinzelfahrten answer, each coloured by its state.
    void fill(Recordset &rs);
    void clear();
    // The column captions in the user's language, once.
    void uebersetzeKoepfe();
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // By the cell texts; rows with the same text keep their order.
    void sort(int column, Qt::SortOrder order) override;

    const Fahrt &fahrt(int row) const { return fahrten_[size_t(row)]; }
    void setZelle(int row, int column, const QString &text);
    void setFarbe(int row, const QColor &farbe);

    // The state of a trip: colour and tooltip by the first rule that holds.
    static std::pair<QColor, QString> zustand(const QString &vertrag, const QString &rechnung);

private:
    std::vector<Fahrt> fahrten_;
    QStringList koepfe_;
};

class Mautabrech : public ZTWindow {
    Q_OBJECT
public:
    void toolbarClick(const QString &key);
    void searchTrips();
    void drucken();
    // The popup menu's commands on the selected trips.
    void addNotices();
    void manuelleVertragszuordnung();
    void deleteZuordnung();
    void setEigenbedarf();
    void automatischeZuordnung();

    EinzelfahrtenModel *model() const { return model_; }
    QTreeView *list() const { return list_; }

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Mautabrech();
    friend class ZTWindow;

    void buildControls();
    void sortieren(int column);
    // The selected rows, top to bottom.
    std::vector<int> auswahl() const;
    bool gesperrt(const std::vector<int> &rows) const;
    // Sends a row command with the ids of the rows; true when it succeeded.
    bool zeilenBefehl(const char *action, const std::vector<int> &rows,
                      const std::vector<std::pair<const char *, QString>> &before = {},
                      const std::vector<std::pair<const char *, QString>> &after = {});
    void zuordnungAufheben(const char *action, const QColor &farbe);

    QToolBar *toolbar_{};
    // The filters above the list.
    QComboBox *status_{}, *faktura_{};
    QLineEdit *vertragsnummer_{}, *rechnungsnummer_{}, *tcnummer_{}, *kennzeichen_{}, *mautDatum_{},
        *mvSum_{};
    QCheckBox *checkDatum_{}, *onlyClosed_{};
    QTreeView *list_{};
    EinzelfahrtenModel *model_{};
    int sortColumn_ = 0;
    Qt::SortOrder order_ = Qt::AscendingOrder;
};
