#pragma once

// The customer form ("Kunden"): the search on the left, one customer with
// its five tabs on the right.
//
//     ZTWindow::shared<kundenform>()->showClient(Variant("4711"));
//     kundenform::create()->showClient(Variant("4711")); // a window of its own
//
// The customer on screen is the set of named controls: each control is
// filled from and sent as the server field of its name (net/binding.h).
// Easy to get wrong: while showClient fills the window the loading flag is
// set, and every field reaction stays silent, also for values the binding
// sets. Closing writes the shown number into the main window's Tag and
// announces it through KundenformNotifier.

#include "core/variant.h"
#include "shell/ztwindow.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class LimitedTextEdit;
class QAbstractButton;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class QToolBar;
class QToolButton;
class QTreeWidget;
class ZTConsumer;

class kundenform : public ZTWindow {
    Q_OBJECT
public:
    // A fresh window of its own (the shared one is ZTWindow::shared).
    static kundenform *create();

    // Loads the customer with that number and shows it. Anything but a
    // positive whole number is refused: nothing is sent, nothing changes.
    void showClient(const Variant &idkd);
    // An empty mask for a new customer.
    void neu_kunde();

    void maskeLeeren();
    void sensibleFelderFreigeben(bool frei);
    void bonitaetsAmpel();
    void kundenSuche();
    void ladeVertraege();
    void ladeCrmNotizen();
    void kundeSpeichern();
    void kundeLoeschen();

    // The invoice address from the record an address search stands on; no
    // data or past the end: nothing changes ("rechnung_land" never does).
    void takeInvoiceAddress(ZTConsumer &request);
    // The workflow's address search (Adressen::getAdresse): shows it modally
    // and hands back its request object. Until one is set, the address
    // button says that the search is not available yet.
    using AddressSearch = std::function<std::shared_ptr<ZTConsumer>()>;
    static void setAddressSearch(AddressSearch search);

    bool isLoading() const { return loading_; }

    // The indicator's colour for the agency index text and the position of
    // the internal rating (-1: none).
    static QColor ampelFarbe(const QString &auskunftIndex, int bonitaet);
    // The address block that "Kopieren" puts on the clipboard.
    QString clipboardText() const;

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

private:
    kundenform();
    friend class ZTWindow;

    // Building (kundenform.cpp).
    QLineEdit *edit(QWidget *parent, const char *name, int limit = 0);
    LimitedTextEdit *multiLine(QWidget *parent, const char *name, int limit, int lines);
    QComboBox *combo(QWidget *parent, const char *name, const QStringList &items);
    QCheckBox *check(QWidget *parent, const char *name, const char *caption);
    QWidget *buildSearch();
    QWidget *buildMaster();
    QWidget *buildContact();
    QWidget *buildTabs();
    QWidget *buildBilling();
    QWidget *buildCredit();
    QWidget *buildPayment();
    QWidget *buildCrm();
    QWidget *buildIndustry();
    void buildToolbar();

    // Showing (kundenform_load.cpp).
    void connectEvents();
    void fillLookupLists();
    void showRecipient(const ZTConsumer &customer);
    void markEntries(QListWidget *list, const QString &json);
    void tabClicked(int index);
    void openContract(const QString &number);

    // Toolbar (kundenform_toolbar.cpp).
    void toolbarClicked(const QString &key);
    void showWebPage(const QString &key);
    void copyToClipboard();
    // "Liste drucken": the result list as it stands; on while it has rows
    // (the search and the delete are what change them).
    void printList();
    void updatePrintKey();
    // Enables the keyed buttons named, disables every other but "Drucken".
    void enableOnly(const QStringList &keys);

    // Saving and new (kundenform_save.cpp).
    void resetControls();
    QString missingInput() const;

    // Field reactions (kundenform_fields.cpp).
    void connectFieldHandlers();
    void pickMandant();
    void searchInvoiceAddress();
    void recipientToggled(bool ticked);
    void tollFeeToggled(bool ticked);
    void clearRecipient();
    void fillRecipient(const ZTConsumer &recipient);

    QLineEdit *box(const QString &name) const;
    QString text(const QString &name) const;

    bool loading_ = false;
    QString listCriteria_; // the search the result list was made from, for its print

    QWidget *body_ = nullptr; // everything below the toolbar
    QHash<QString, QLineEdit *> boxes_;
    QToolBar *toolbar_ = nullptr;
    QHash<QString, QAction *> keys_;

    QLineEdit *suche_ = nullptr;
    QCheckBox *showDeleted_ = nullptr;
    QToolButton *sucheKunde_ = nullptr;
    QTreeWidget *listView1_ = nullptr;

    QToolButton *btnMandant_ = nullptr;
    QButtonGroup *isPrivate_ = nullptr;
    LimitedTextEdit *firma_ = nullptr;
    LimitedTextEdit *anmerkungen_ = nullptr;
    QComboBox *rechtsform_ = nullptr;
    QComboBox *steuertyp_ = nullptr;
    QFrame *shapes_[2] = {nullptr, nullptr};

    QTabBar *tabStrip_ = nullptr;
    QStackedWidget *tabFrames_ = nullptr;

    QComboBox *rabattgruppe_ = nullptr;
    QCheckBox *nachlauf_ = nullptr;
    QCheckBox *zahltMaut_ = nullptr;
    QLabel *staffelLabels_[3] = {nullptr, nullptr, nullptr};
    QCheckBox *rechnungAbweichend_ = nullptr;
    LimitedTextEdit *rechnungFirma_ = nullptr;
    QToolButton *btnSearchVon_ = nullptr;
    QCheckBox *otherBillAccount_ = nullptr;
    LimitedTextEdit *abweichendFirma_ = nullptr;
    QComboBox *zahlungsweise_ = nullptr;
    QCheckBox *invoiceMail_ = nullptr;
    QCheckBox *excludeAttachments_ = nullptr;

    QComboBox *bonitaet_ = nullptr;
    QComboBox *kreditLimitIntern_ = nullptr;
    QTreeWidget *listMietvertrag_ = nullptr;

    QToolButton *command9_ = nullptr;
    QToolButton *command1_ = nullptr;
    QComboBox *ccTyp_ = nullptr;

    QCheckBox *showCrmIntern_ = nullptr;
    QTreeWidget *crmNotes_ = nullptr;

    QComboBox *fleetSize_ = nullptr;
    QListWidget *kategorien_ = nullptr;
    QListWidget *branchen_ = nullptr;
};
