#pragma once

// Hand-over and return of a rented vehicle: finds the contract, shows the
// server's hand-over or return page of it and prints the papers that go with
// it. Everything recorded lives in that page; the window only tells it to
// save itself.
//
//     Checkinout::instance()->checkout();            // the menu: search view
//     Checkinout::create()->showForVertrag("4711", 1); // one contract, return
//
// The mode (0 hand-over, 1 return) is fixed when the window is opened; the
// menu's entries share one window, the management window opens its own.

#include "shell/ztwindow.h"

#include <QString>

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QToolBar;
class QToolButton;
class QTreeWidget;
class WebView;

class Checkinout : public ZTWindow {
    Q_OBJECT
public:
    Checkinout();

    // The shared window of the menu and a fresh one, both loaded.
    static Checkinout *instance();
    static Checkinout *create();

    // Search view in hand-over or return mode; the search fields keep what
    // they hold, the list is emptied.
    void checkout();
    void checkin();
    // The page of one contract in the given mode (0 hand-over, 1 return).
    void showForVertrag(const QString &vertragsnr, int modus);

    int mode() const { return mode_; }
    QString contractNumber() const { return vertragsnr_; }
    bool showsPage() const;

    // --- search panel --------------------------------------------------------
    QGroupBox *Frame2;
    QLineEdit *search_vertragsnummer, *search_kundennummer, *search_plz, *search_kunde;
    QLineEdit *search_fahrzeugnummer, *search_kennzeichen;
    QLineEdit *search_mandant, *id_standort, *search_datum;
    QToolButton *btn_mandant, *btn_standort, *btn_date;
    QToolButton *Command1, *Command2, *Command3, *Command4;
    QTreeWidget *ListView1;

    // --- page panel ----------------------------------------------------------
    QGroupBox *Frame1;
    WebView *web;

    // --- toolbar -------------------------------------------------------------
    QToolBar *Toolbar1;
    QAction *actionSpeichern, *actionAbbrechen, *actionPrinting;
    QComboBox *ReportSelect, *ReportLanguage;

    // --- handlers ------------------------------------------------------------
    void search();
    void openSelected();
    // Dispatches a toolbar button by its key; other keys do nothing.
    void toolbarClick(const QString &key);
    void save();
    void print();

protected:
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void connectHandlers();
    void enterSearchView(int mode);
    void showCaption();
    // Shows the contract's page; false (nothing shown) for a number that is
    // no id.
    bool openPage(const QString &vertragsnr);
    void showPagePanel(bool page);

    int mode_ = 0;
    QString vertragsnr_;
};
