#pragma once

// The rental contract form: a new, copied, internal, edited or offer-based
// contract, written on four tabs and saved as one request.
//
//     Mietneu *w = ZTWindow::shared<Mietneu>();   // or ZTWindow::fresh<Mietneu>()
//     w->ensureLoaded();
//     w->makemietvertrag(vehicleId);
//
// The contract is the set of named controls below and of ContractMask (those
// the management window shares): each is sent under its objectName and
// filled by the reply field of that name (docs/binding.md).
// Easy to get wrong: an option group chosen by code runs its rule like a
// click (D20), so anything that fills the form from a record sets isLoading
// first; the calendars run their handling only for a date the user chose.
//
// Topic files: mietneu_layout.cpp (the controls), mietneu_terms.cpp
// (period, km, invoicing, payment, insurance), mietneu_prices.cpp (tariff
// prices), mietneu_customer.cpp (renter and billing recipient).

#include "rental/contracts/contractmask.h"
#include "shell/ztwindow.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QButtonGroup;
class QFrame;
class QTabBar;
class QTreeWidget;
class Recordset;

class Mietneu : public ZTWindow, public ContractMask {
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
    QToolButton *Command1;
    QToolButton *btnVermieterSelect;

    QTabBar *TabStrip2;
    QList<QWidget *> Frame6;

    // --- tab 1: customer and vehicle -----------------------------------------
    QList<QWidget *> kdrech; // index 0 unused: kdrech(1) … kdrech(6)
    QToolButton *btn_select_kunde, *btn_add_kunde;
    QLabel *labelNeuanlage;
    QLineEdit *freiefznr, *kategorie, *kategoriedetail, *fgnr;
    QToolButton *select_truck;
    QTreeWidget *ListView3;

    // --- tab 2: terms --------------------------------------------------------
    QLabel *Label6, *Label13;
    QCheckBox *zulassung;
    QToolButton *Command2;
    QToolButton *Command13, *Command16;
    QLineEdit *intern;    // hidden: "1" internal contract
    QLineEdit *vn_extern; // hidden: the external contract of an internal one

    // --- toolbar -------------------------------------------------------------
    QAction *actionSave;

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
    void placeOnShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildHeader(QWidget *parent);
    QWidget *buildCustomerVehicleTab();
    QWidget *buildTermsTab();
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
