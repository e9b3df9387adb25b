#pragma once

// The rental contract form: a new, copied, internal, edited or offer-based
// contract, written on four tabs and saved as one request.
//
//     Mietneu *w = ZTWindow::shared<Mietneu>();   // or ZTWindow::fresh<Mietneu>()
//     w->ensureLoaded();
//     w->makemietvertrag(vehicleId);
//
// The contract is the set of named controls below: each is sent under its
// objectName and filled by the reply field of that name (docs/binding.md).
// Easy to get wrong: an option group chosen by code runs its rule like a
// click (D20), so anything that fills the form from a record sets isLoading
// first; the calendars run their handling only for a date the user chose.
//
// Topic files: mietneu_layout.cpp (the controls), mietneu_terms.cpp
// (period, km, invoicing, payment, insurance), mietneu_prices.cpp (tariff
// prices), mietneu_customer.cpp (renter and billing recipient).

#include "shell/ztwindow.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class DateEdit;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabBar;
class QToolBar;
class QToolButton;
class QTreeWidget;
class WebView;
class Recordset;
class ZTConsumer;

class Mietneu : public ZTWindow {
    Q_OBJECT
public:
    Mietneu();
    ~Mietneu() override;

    // The shared form and a fresh one, both loaded.
    static Mietneu *instance();
    static Mietneu *create();

    // --- public operations ---------------------------------------------------
    // Takes the customer into the contract; a given second argument (any
    // value) leaves the customer's stored billing recipient out.
    void addKunde(const QString &kdnr, std::optional<bool> ignoreOtherRechnung = std::nullopt);
    // An empty new contract, optionally with a vehicle and a period.
    void makemietvertrag(const QString &nr = {}, const QString &startDatum = {},
                         const QString &endeDatum = {});
    // A new external contract with the terms of an existing one.
    void copyVertrag(const QString &nr);
    // The internal contract of the vehicle's owner for an external contract.
    void makeintern(const QString &vertrag_extern);
    // An existing contract, still in state 0, opened for changes; after its
    // save the caller's showmietvertrag(QString) shows it again.
    void editVertrag(const QString &nr, QWidget *caller);
    // A new contract from a rental offer.
    void makeFromAngebot(const QString &angebotnr);

    // --- header --------------------------------------------------------------
    QLineEdit *vertragsnr;
    QLineEdit *vertragsdatum;
    QToolButton *Command1;
    QLineEdit *mandant;
    QToolButton *btnVermieterSelect;
    QLineEdit *id_standort;
    QToolButton *btn_getmandant_standort;

    QTabBar *TabStrip2;
    QList<QWidget *> Frame6;

    // --- tab 1: customer -----------------------------------------------------
    QLineEdit *kundennr, *freiekdnr;
    QPlainTextEdit *firma;
    QLineEdit *strasse, *plz, *ort, *land;
    QLineEdit *vertretendurch, *bestellnr;
    QPlainTextEdit *vermerk;
    QCheckBox *mv_kd_abweichend;
    QLineEdit *mv_kdnr_abweichend;
    QList<QWidget *> kdrech; // index 0 unused: kdrech(1) … kdrech(6)
    QCheckBox *mv_maut_abweichend;
    QGroupBox *frame_bank;
    QLineEdit *bank, *konto, *blz;
    QGroupBox *frame_kreditkarte;
    QComboBox *cc_typ;
    QLineEdit *cc_nummer, *cc_valid;
    QToolButton *btn_select_kunde, *btn_add_kunde;
    QLabel *labelNeuanlage;

    // --- tab 1: vehicle ------------------------------------------------------
    QLineEdit *fznr, *freiefznr, *hersteller, *modell, *typ;
    QLineEdit *kategorie, *kategoriedetail, *kennzeichen, *fgnr;
    QLineEdit *internefznr; // hidden; empty: no vehicle
    QToolButton *select_truck;
    QTreeWidget *ListView3;

    // --- tab 2: terms --------------------------------------------------------
    QLineEdit *mietbeginn, *mietende;
    DateEdit *Calendar1, *Calendar2;
    QList<QRadioButton *> zeitraum;
    QLineEdit *id_tarif;
    QToolButton *btn_tarif;
    QLineEdit *mietpreis;
    QLabel *labelNetto;
    QLabel *Label6, *Label8, *Label9, *Label10, *Label11, *Label12, *Label13;
    QList<QRadioButton *> kmbegr_ja_nein;
    QLineEdit *inclkm, *kmextra;
    QList<QRadioButton *> versicherung_ja_nein;
    QLineEdit *sb_kasko, *sb_haftpflicht;
    QCheckBox *zulassung;
    QLineEdit *id_stornobedingungen;
    QToolButton *Command2;
    QLineEdit *kaution, *wbw;
    QPlainTextEdit *sonstiges;
    QList<QRadioButton *> lastschrift_ja_nein;
    QList<QRadioButton *> teilrech_ja_nein;
    QLineEdit *rechnung_tag;
    QToolButton *Command13, *Command16;
    QCheckBox *rechnung_monatsende, *rechnung_rueckwirkend, *exclude_billing_run;
    QLineEdit *id_standort_out_geplant, *id_standort_in_geplant;
    QToolButton *btn_id_standort_out_geplant, *btn_id_standort_in_geplant;
    QLineEdit *intern;    // hidden: "1" internal contract
    QLineEdit *vn_extern; // hidden: the external contract of an internal one

    // --- tab 3: components page ----------------------------------------------
    QToolButton *btn_add_mietbaustein;
    WebView *web_mietbausteine;

    // --- tab 4: language, agreements, notes ----------------------------------
    QComboBox *mv_language, *mv_waehrung;
    QPlainTextEdit *zusatzvereinbarungen;
    QPlainTextEdit *uebernotiz, *uebertodo, *ruecknotiz, *ruecktodo, *abrechnotiz, *abrechtodo;

    // --- toolbar -------------------------------------------------------------
    QToolBar *Toolbar1;
    QAction *actionSave, *actionMerkliste, *actionPrinting;
    QComboBox *ReportLanguage, *ReportSelect;

    // --- form state ----------------------------------------------------------
    bool isLoading = false;
    bool isEdit = false;
    QPointer<QWidget> editCaller;
    std::optional<QString> quellAngebot; // the offer number; nullopt: not from an offer
    QString fahrzeugMandant;
    QString vorgabeSbKasko, vorgabeSbHaftpflicht;
    std::shared_ptr<ZTConsumer> preisAntwort;

    // --- handlers ------------------------------------------------------------
    void tabClicked(int index);
    void zeitraumClick(int index);
    void kmbegrClick(int index);
    void teilrechClick(int index);
    void lastschriftClick(int index);
    void versicherungClick(int index);
    void rechnungTagStep(int delta);
    void vertragsdatumPick();
    void stornoPick();
    void calendarChosen(DateEdit *calendar);
    void btnTarifClick();
    void preiseLaden();
    void preiseSetzen(bool quietInternal);
    QString tarifId() const;
    std::optional<int> zeitraumIndex() const;
    // The reply fields of the chosen period begin "tag_", "woche_" or "monat_".
    QString pricePrefix() const;
    void btnSelectKundeClick();
    void btnAddKundeClick();
    // False when the server has no such customer: nothing changes.
    bool rechnungsempfaengerLaden(const QString &kdnr);
    void kdAbweichendToggled(bool checked);
    void showBausteine(const QString &params);
    void selectTruckClick();
    void saveClientMietvertrag();
    // Dispatches a toolbar button by its key; other keys do nothing.
    void toolbarClick(const QString &key);
    void showMerkliste();
    void printChosen();
    // The first of the save's own checks that fails: its message and title.
    struct Refusal {
        QString message, title;
    };
    std::optional<Refusal> firstFailedCheck() const;
    void fahrzeugLaden(const QString &id);
    void addMietbaustein();

    // Option groups: choosing runs the group's rule, clearing runs none.
    static void chooseOption(const QList<QRadioButton *> &group, int index);
    static void clearOptions(const QList<QRadioButton *> &group);
    static std::optional<int> chosenOption(const QList<QRadioButton *> &group);
    // A calendar set by code: no handling runs.
    static void setCalendar(DateEdit *calendar, const QString &isoDate);

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildHeader(QWidget *parent);
    QWidget *buildCustomerVehicleTab();
    QWidget *buildTermsTab();
    QWidget *buildComponentsTab();
    QWidget *buildNotesTab();
    void buildToolbar();
    void connectHandlers();

    void periodCaptions(int index, bool translated);
    bool plannedLocation(QLineEdit *location, QToolButton *picker, const QString &question,
                         const QString &title);
    bool componentsValid();
    void contractSaved(const QString &number);
    // The shown contract number as an id; nullopt before the first save.
    std::optional<QString> savedNumber() const;
    void showNewContractLook();
    void takeSessionDefaults();
    void showUnlessOpen();
    void notLoaded(const ZTConsumer &reply, const QString &message, const QString &title);
    void bindRecord(const ZTConsumer &reply);
    void showRecordTerms(const ZTConsumer &reply, bool translatedCaptions);
    void reloadRecipient(const ZTConsumer &reply);
    void fetchVehicleOwner();
    void showContractComponents(const QString &nr);
    void priceFieldEntered(QWidget *field);
    void creditWarnings(const ZTConsumer &customer, bool indexWarnings);
    void takePaymentAndCards(const ZTConsumer &customer);
    void showRecipient(const Recordset &customer);
    void takeOfferTerms(const ZTConsumer &offer);
    void takeInvoicingInArrears(const ZTConsumer &customer);

    bool tabGuardActive_ = false;
    bool kdAbweichendBusy_ = false;
};
