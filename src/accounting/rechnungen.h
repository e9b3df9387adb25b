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
class QGroupBox;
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
    QToolBar *toolbar_ = nullptr;
    std::array<QCheckBox *, 3> check1_{};
    std::array<QLineEdit *, 2> text3_{};
    std::array<QLineEdit *, 2> text1_{};
    std::array<QLineEdit *, 2> text2_{};
    std::array<QLabel *, 2> kundeLabels_{};
    std::array<QLabel *, 2> nummerLabels_{};
    QPushButton *kundeButton_ = nullptr;
    QCheckBox *rechart_ = nullptr;
    std::array<QCheckBox *, 11> recharten_{};
    QCheckBox *versandFilter_ = nullptr;
    std::array<QCheckBox *, 7> versand_{};
    QCheckBox *showDetail_ = nullptr;
    QLineEdit *searchDetail_ = nullptr;
    QCheckBox *kennzeichen_ = nullptr;
    QLineEdit *txtKennzeichen_ = nullptr;
    QCheckBox *standort_ = nullptr;
    QLineEdit *searchStandort_ = nullptr;
    QCheckBox *storno_ = nullptr;
    QCheckBox *bezug_ = nullptr;
    QLineEdit *bezugsnr_ = nullptr;
    QComboBox *zahlungsweise_ = nullptr;
    QTreeWidget *list_ = nullptr;
};
