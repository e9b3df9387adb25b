#pragma once

// The contract management window: finds rental contracts, shows one on
// eight pages with the actions its state and tenant allow.
//
//     Mietverwaltung::instance()->showmietvertrag("4711");   // shared window
//     Mietverwaltung::create()->showmietvertrag("4711");     // one of its own
//
// The contract is the set of named controls below and of ContractMask (those
// the contract form shares), filled by the reply field of each name and sent
// back by name (docs/binding.md); the search fields, counters and print
// lists travel with a save as well. Easy to get
// wrong: option groups chosen by code run their rules (D20), so a display
// sets wirdGeladen first, and the insurance rule zeroes the deductibles
// only for a click of the user.
//
// Topic files: mietverwaltung_layout.cpp (the controls),
// mietverwaltung_search.cpp (the search), mietverwaltung_show.cpp (showing
// a contract), mietverwaltung_invoices.cpp, _toll.cpp and _transfers.cpp
// (the lists of pages 2, 7 and 8), mietverwaltung_actions.cpp (cancel,
// extend, prints), mietverwaltung_toolbar.cpp, mietverwaltung_save.cpp (save
// and close) and mietverwaltung_mask.cpp (pickers and small handlers).

#include "rental/contracts/contractmask.h"
#include "rental/contracts/contractrules.h"
#include "shell/ztwindow.h"

#include <QColor>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

class QListWidget;
class QStackedWidget;
class QTabBar;
class QTreeWidget;

class Mietverwaltung : public ZTWindow, public ContractMask {
    Q_OBJECT
public:
    Mietverwaltung();
    ~Mietverwaltung() override;

    // The shared window and a fresh one, both loaded.
    static Mietverwaltung *instance();
    static Mietverwaltung *create();

    // --- public operations ---------------------------------------------------
    // Loads and shows the contract; with showFocus the window takes the focus.
    Q_INVOKABLE void showmietvertrag(const QString &nr, bool showFocus = true);
    // Reloads the invoice list of the shown contract and the period it covers.
    Q_INVOKABLE void rechupdate();

    // --- pages ---------------------------------------------------------------
    QTabBar *TabStrip1;
    QStackedWidget *pages;
    QList<QWidget *> Frame2; // Frame2(0) … Frame2(7)

    // page 1: search
    QLineEdit *search_vermieter, *search_standort;
    QToolButton *btn_search_vermieter, *btn_search_vermieter_delete;
    QToolButton *btn_search_standort, *btn_search_standort_delete;
    QList<QLineEdit *> Text2; // by index; 0, 1, 7 and 8 unused
    QCheckBox *search_aktiv, *search_history, *search_storno;
    QList<QRadioButton *> Option2;
    QList<QToolButton *> Command2; // 0 "alle", 1 … 26 "A" … "Z"
    QTreeWidget *ListView1;

    // page 1: contract
    QListWidget *intern;
    QToolButton *Command7;
    QToolButton *Command5;
    QLineEdit *sachbearbeiter;
    QToolButton *Command1;
    QToolButton *Command6;
    QList<QRadioButton *> status; // by index; only 0 … 3 and 10 exist
    QLineEdit *ueberdatum, *ueberzeit, *kmueber, *tankinhalt, *mv_standort_out, *mv_mid_out,
        *mv_adblue_out, *mv_tkm_out;
    QLineEdit *rueckdatum, *rueckzeit, *kmrueck, *ruecktank, *rueckmandant, *mv_mid_in,
        *mv_adblue_in, *mv_tkm_in;
    QLabel *labelTkmOut, *labelTkmIn;

    // page 2: invoices and notes
    QLineEdit *mv_rechnungan_freiekdnr;
    QPlainTextEdit *mv_rechnungan_firma;
    QLineEdit *mv_rechnungan_strasse, *mv_rechnungan_plz, *mv_rechnungan_ort, *mv_rechnungan_land;
    QList<QLineEdit *> Text3;
    QTreeWidget *ListView2;
    QToolButton *Command3, *Command4, *btnMakeMautRechnung;
    QTreeWidget *standzeiten;
    QToolButton *btn_standzeit_add;

    // page 3: terms
    QLabel *Label14;
    QToolButton *btn_storbo_select;
    QToolButton *Command8, *Command9;

    // pages 4 to 8
    WebView *web;
    QTreeWidget *lstTransfers;
    QTreeWidget *listEFN;
    QLineEdit *efn_maut_km, *efn_maut_betrag;
    QCheckBox *exclude_toll_automatic;

    // --- toolbar -------------------------------------------------------------
    QAction *actionStornieren, *actionDate, *actionSpeichern, *actionAbschluss, *actionNewedit,
        *actionNotices, *actionDocuments, *actionDocheck, *actionTransfer, *actionAdmin;
    QLineEdit *num_notices, *num_documents;

    // --- form state ----------------------------------------------------------
    bool eigenerVertrag = false;
    bool wirdGeladen = false;
    std::shared_ptr<ZTConsumer> vertragsDaten;

    // --- handlers ------------------------------------------------------------
    void tabClicked(int index);
    void search(int index);
    void sortColumn(int column);
    void openContractRow();
    void openInvoiceRow();
    void openStandzeitRow();
    void zeitraumClick(int index);
    void kmbegrClick(int index);
    void versicherungClick(int index);
    void lastschriftClick(int index);
    void ueberfuehrungenLaden();
    void einzelfahrtenLaden();
    void makeMautRechnung();
    void mietrechnungErstellen();
    // --- actions and toolbar -----------------------------------------------------
    void mietvertragStornieren();
    void mietvertragVerlaengern();
    void korrespondierenderVertrag();
    void uebergabescheinDrucken();
    void ruecknahmescheinDrucken();
    // Dispatches a toolbar button or menu entry by its key; other keys do nothing.
    void toolbarClick(const QString &key);
    void toolbarMenuClick(const QString &key);
    void mietvertragBearbeiten();
    void printChosen();
    void mietvertragSpeichern();
    void mietvertragAbschliessen();
    // The first save check that fails: the dates its state needs, then the
    // checks of ContractMask.
    std::optional<Refusal> firstFailedSaveCheck() const;
    // --- mask handlers -----------------------------------------------------------
    void showEmployee();
    void rechnungTagStep(int delta);
    void kdAbweichendClick(bool checked);
    // The search result and the toll trips of a reply (the requests' second half).
    void showContractRows(ZTConsumer &reply);
    void showTrips(ZTConsumer &reply);
    void zusatzrechnungErstellen();
    void openTransferRow();
    void addStandzeit();
    // The colour of a toll trip's row: invoiced, assigned, own use or not assigned.
    static QColor tripColour(const QString &idRechnung, const QString &idMietvertrag);

    int statusIndex() const;
    int zeitraumIndex() const;
    int zahlungsweiseIndex() const;
    void maskeLeeren();
    // The status list of the search: History, Storno, aktiv.
    QString statusFilter();
    // The actions the shown contract allows (state, tenant, rights).
    ContractActions allowedActions() const;

    // The tab selection without its guard (code that only switches a page).
    void selectTab(int index);

protected:
    void onLoad() override;
    void placeOnShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    QWidget *buildContractPage();
    QWidget *buildInvoicesPage();
    QWidget *buildTermsPage();
    QWidget *buildComponentsPage();
    QWidget *buildAgreementsPage();
    QWidget *buildDetailsPage();
    QWidget *buildTransfersPage();
    QWidget *buildTollPage();
    void buildToolbar();
    void connectHandlers();

    void refuse();
    // No contract shown: every contract action off.
    void disableContractActions();
    void connectToolbar();
    void connectMask();
    void contractPage(const QString &module, const QString &action, const QString &params,
                      const QString &titleWord, int pixels = 0);
    void doCheck();
    void createTransfer(bool toCustomer, bool fromCustomer);
    QString printLanguage() const;
    std::shared_ptr<struct MietrechnungArgs> invoiceArguments(int kind) const;
    // The billable components of the contract, or nullptr when it has none.
    std::shared_ptr<ZTConsumer> factorableComponents(bool each) const;
    bool invoiceCanStart();
    void applyActions(const ContractActions &actions);
    void fillStandzeiten(const ZTConsumer &reply);
    void internalContractCheck();
    void periodCaptions(int index, bool translated);
    void setCounterColour(QLineEdit *counter);
    void kdAbweichendClicked(bool checked);

    bool tabGuardActive_ = false;
    int sortKey_ = 0;
    int sortOrder_ = 0;
};
