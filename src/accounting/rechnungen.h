#pragma once

// The invoice list ("Rechnungsverwaltung"): finds invoices or pro-forma
// invoices by period, customer, number, kind, dispatch state, texts and
// more; opens, prints and dispatches them.
//
//     windows::call("Rechnungen", "rechverwaltung", "20");   // pro-forma mode
//
// The list is the print module's too: Druckmodul::druckRechnungsliste reads
// the selected rows of ListView1 of the window named "Rechnungen".

#include "shell/ztwindow.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QTreeWidget;

class Rechnungen : public ZTWindow {
    Q_OBJECT
public:
    // "20": pro-forma mode, anything else invoice mode; the list is emptied,
    // the filters stay, nothing is searched.
    void rechverwaltung(const Variant &kind);
    void toolbarClick(const QString &key);
    void rechnungenSuchen();
    // Prints the selected invoices: all in one PDF, or one address group
    // (date, street, postcode) per call.
    void auswahlDrucken();
    bool proForma() const { return proForma_; }

protected:
    void onLoad() override;
    void placeOnShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Rechnungen();
    friend class ZTWindow;

    void buildControls();
    void gruppenSchalten();
    void datumWaehlen(int index);
    void kundeWaehlen();
    void standortWaehlen();
    void oeffnen();
    // The prints work on the rows of the list: only then they are on.
    void druckSchalten();

    bool proForma_ = false;
    QToolBar *toolbar_{};
    // The filter groups, left to right.
    std::array<QCheckBox *, 3> check1_{};
    std::array<QLineEdit *, 2> text3_{}, text1_{}, text2_{};
    std::array<QLabel *, 2> kundeLabels_{}, nummerLabels_{};
    QPushButton *kundeButton_{};
    QCheckBox *rechart_{};
    std::array<QCheckBox *, 11> recharten_{};
    QCheckBox *versandFilter_{};
    std::array<QCheckBox *, 7> versand_{};
    QCheckBox *showDetail_{}, *kennzeichen_{}, *standort_{}, *storno_{}, *bezug_{};
    QLineEdit *searchDetail_{}, *txtKennzeichen_{}, *searchStandort_{}, *bezugsnr_{};
    QComboBox *zahlungsweise_{};
    QTreeWidget *list_{};
};
