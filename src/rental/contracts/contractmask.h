#pragma once

// The controls the contract form and the contract management window share:
// the same names, texts, looks and limits, built once. Each window calls the
// builders where its own mask has the group, lays the group into its own
// arrangement and adds the controls only it has.
//
//     class Mietneu : public ZTWindow, public ContractMask { ... };
//     Mietneu::Mietneu() : ContractMask(ContractMask::Look::NewContract) { ... }
//     left->addWidget(bankGroup(page));
//
// Easy to get wrong: a save sends the controls in the order they were made
// (docs/binding.md) and Tab walks them in that order, so a builder makes its
// controls in the order both windows send them, and where the windows differ
// (the arrangement of a group, a limit only one of them sets) it follows the
// window's look.

#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

class DateEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolBar;
class QToolButton;
class QWidget;
class WebView;
class ZTConsumer;

class ContractMask {
public:
    // Whose arrangement a builder follows.
    enum class Look { NewContract, Management };

    explicit ContractMask(Look look)
        : look_(look) {}

    // Why a save is refused: its message and title.
    struct Refusal {
        QString message, title;
    };
    // The first of the checks both windows make before they save that fails:
    // renter, vehicle, rental period, billing period, tariff, km terms, rent,
    // invoicing, payment, no negative term. The form reads the period as the
    // server writes dates and the tariff from its box, the management window
    // any date the calendar reads and the tariff from its tag.
    std::optional<Refusal> firstFailedContractCheck() const;
    // The questions the server may answer a contract save with (the credit
    // limit reached, an internal contract existing): each asked, and the save
    // sent again with its confirmation. False when the user declines or a
    // request fails.
    static bool confirmContractSave(ZTConsumer &save);

    // --- contract and tenant -------------------------------------------------
    QLineEdit *vertragsnr = nullptr, *vertragsdatum = nullptr;
    QLineEdit *mandant = nullptr;
    QLineEdit *id_standort = nullptr;
    QToolButton *btn_getmandant_standort = nullptr;

    // --- renter, debtor and billing recipient --------------------------------
    QLineEdit *kundennr = nullptr, *freiekdnr = nullptr;
    QPlainTextEdit *firma = nullptr;
    QLineEdit *strasse = nullptr, *plz = nullptr, *ort = nullptr, *land = nullptr;
    QLineEdit *vertretendurch = nullptr, *bestellnr = nullptr;
    QPlainTextEdit *vermerk = nullptr;
    QCheckBox *mv_kd_abweichend = nullptr;
    QLineEdit *mv_kdnr_abweichend = nullptr;
    QCheckBox *mv_maut_abweichend = nullptr;
    QGroupBox *frame_bank = nullptr;
    QLineEdit *bank = nullptr, *konto = nullptr, *blz = nullptr;
    QGroupBox *frame_kreditkarte = nullptr;
    QComboBox *cc_typ = nullptr;
    QLineEdit *cc_nummer = nullptr, *cc_valid = nullptr;

    // --- vehicle --------------------------------------------------------------
    QLineEdit *fznr = nullptr, *hersteller = nullptr, *modell = nullptr, *typ = nullptr;
    QLineEdit *kennzeichen = nullptr;
    QLineEdit *internefznr = nullptr; // hidden; empty: no vehicle

    // --- terms ----------------------------------------------------------------
    QLineEdit *mietbeginn = nullptr, *mietende = nullptr;
    DateEdit *Calendar1 = nullptr, *Calendar2 = nullptr;
    QList<QRadioButton *> zeitraum;
    QLineEdit *id_tarif = nullptr;
    QToolButton *btn_tarif = nullptr;
    QLineEdit *mietpreis = nullptr;
    QLabel *labelNetto = nullptr;
    QList<QRadioButton *> kmbegr_ja_nein;
    QLineEdit *inclkm = nullptr, *kmextra = nullptr;
    QLabel *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr,
           *Label12 = nullptr;
    QList<QRadioButton *> versicherung_ja_nein;
    QLineEdit *sb_kasko = nullptr, *sb_haftpflicht = nullptr;
    QLineEdit *id_stornobedingungen = nullptr;
    QLineEdit *kaution = nullptr, *wbw = nullptr;
    QPlainTextEdit *sonstiges = nullptr;
    QList<QRadioButton *> lastschrift_ja_nein;
    QList<QRadioButton *> teilrech_ja_nein;
    QLineEdit *rechnung_tag = nullptr;
    QCheckBox *rechnung_monatsende = nullptr, *rechnung_rueckwirkend = nullptr,
              *exclude_billing_run = nullptr;
    QLineEdit *id_standort_out_geplant = nullptr, *id_standort_in_geplant = nullptr;
    QToolButton *btn_id_standort_out_geplant = nullptr, *btn_id_standort_in_geplant = nullptr;

    // --- components, language, agreements and notes --------------------------
    QToolButton *btn_add_mietbaustein = nullptr;
    WebView *web_mietbausteine = nullptr;
    QComboBox *mv_language = nullptr, *mv_waehrung = nullptr;
    QPlainTextEdit *zusatzvereinbarungen = nullptr;
    QPlainTextEdit *uebernotiz = nullptr, *uebertodo = nullptr, *ruecknotiz = nullptr,
                   *ruecktodo = nullptr, *abrechnotiz = nullptr, *abrechtodo = nullptr;

    // --- toolbar --------------------------------------------------------------
    QToolBar *Toolbar1 = nullptr;
    QAction *actionMerkliste = nullptr, *actionPrinting = nullptr;
    QComboBox *ReportLanguage = nullptr, *ReportSelect = nullptr;

protected:
    // The group's grid, as a builder made it.
    static QGridLayout *gridOf(QGroupBox *group);
    // A row "label | field [buttons]" of a grid.
    static void addRow(QGridLayout *g, int row, QWidget *parent, const char *caption,
                       QWidget *field, std::initializer_list<QWidget *> extra = {});
    // Rows "label | box | button" from row 0: the management window keeps box
    // and button together in the field column, the form gives the button one.
    struct BoxRow {
        const char *caption;
        QWidget *box;
        QWidget *button;
    };
    void boxRows(QGridLayout *g, QWidget *parent, std::initializer_list<BoxRow> rows) const;
    // The rows "Firma", "Strasse", "PLZ Ort" and "Land" from the given row on.
    static void addressRows(QGridLayout *g, int row, QWidget *parent, QWidget *company,
                            QWidget *street, QWidget *postcode, QWidget *town, QWidget *country);

    // A titled group of one read-only box and the button that picks its value.
    static QGroupBox *pickerGroup(QWidget *page, const char *title, QLineEdit *&field,
                                  const char *fieldName, QToolButton *&picker,
                                  const char *pickerName, const QString &pickerText);

    // "Mieter": its boxes in a grid; row 0 (the numbers) and the buttons are
    // the window's. afterNumbers makes the window's controls that come right
    // after the numbers.
    QGroupBox *tenantGroup(QWidget *page,
                           const std::function<void(QGroupBox *)> &afterNumbers = {});
    // The billing recipient: the switch, the number, the window's own address
    // boxes (number, company, street, postcode, town, country) and the toll
    // switch, laid out in full.
    QGroupBox *recipientGroup(QWidget *page,
                              const std::function<QList<QWidget *>(QGroupBox *)> &address);
    QGroupBox *debtorGroup(QWidget *page);
    QGroupBox *bankGroup(QWidget *page);
    // Hidden until the payment method is the card.
    QGroupBox *cardGroup(QWidget *page);

    QGroupBox *rentalPeriodGroup(QWidget *page);
    QGroupBox *billingPeriodGroup(QWidget *page);
    QGroupBox *tariffGroup(QWidget *page);
    // "Mietpreis": the price, the window's label "pro" (its name) and the
    // net/gross label.
    QGroupBox *priceGroup(QWidget *page, const char *perName, QLabel *&per);
    QGroupBox *kmGroup(QWidget *page);
    // "Versicherung" with its options and deductibles in an empty grid.
    QGroupBox *insuranceGroup(QWidget *page);
    // "Sonstiges": cancellation terms with the window's picker, deposit and
    // replacement value.
    QGroupBox *otherTermsGroup(QWidget *page, const char *pickerName, QToolButton *&picker);
    QGroupBox *agreementsGroup(QWidget *page);
    QGroupBox *paymentGroup(QWidget *page);
    QGroupBox *plannedPlacesGroup(QWidget *page);
    QGroupBox *languageGroup(QWidget *page);
    // Invoicing: each window orders these in its own group.
    void makeInvoicingOptions(QWidget *parent);
    void makeInvoiceDay(QWidget *parent);
    void makeMonthEnd(QWidget *parent);
    void makeInArrears(QWidget *parent);
    void makeExcludeFromRun(QWidget *parent);

    // The page of the contract's components, named as the window's frame.
    QWidget *componentsPage(const char *frameName);
    // "Zusatzvereinbarungen": its caption and box.
    QLabel *makeAdditionalAgreements(QWidget *parent);

    // The toolbar with buttons by key; the window dispatches on the key.
    void makeToolbar(QWidget *owner, bool textUnderIcon);
    QAction *addTool(const char *key, const char *caption, const char *tooltip, const char *image);
    void addBookmarkTool();
    void addPrintingTool();
    void makeReportLanguage();

private:
    bool management() const { return look_ == Look::Management; }

    Look look_;
};
