#pragma once

// The invoice editor ("Rechnungsassistent"): one window in which every kind
// of invoice is shown, built, edited, saved and printed.
//
//     ZTWindow::shared<showrechnung>()->rechshow(4711);        // the shared editor
//     windows::call("new:showrechnung", "rechshow", 4711);     // a fresh one
//
// The invoice has no record structure: the named controls are the record
// ("Text1(12)" the customer number, "Text1(0)" the hidden invoice id, empty
// for an unsaved invoice), plus the window state in `state`. The handlers are
// split by topic: _layout (controls), _load (rechshow, customer block),
// _header (header inputs), _summen (totals, key filters, leave checks).
//
// Easy to get wrong: handlers run on the signals that code changes fire too
// (a code-set invoice type runs the type rule), each guarded against
// re-entry; summenBerechnen re-enters through the boxes it fills.

#include "invoice/mietkontext.h"
#include "shell/ztwindow.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

class FocusGuard;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolBar;
class QTreeWidget;
class ZTConsumer;
struct MietrechnungArgs;
struct MautRechnungArgs;
class Recordset;

class showrechnung : public ZTWindow {
    Q_OBJECT
public:
    showrechnung();
    ~showrechnung() override;

    // What the window keeps besides its controls.
    struct State {
        // Leading rows that cannot be deleted (a built invoice's master rows).
        int stammPositionen = 0;
        // Margin-taxation data, travels in the server field "gedruckt":
        // "|*|rate|*|purchase price"; "1" (no separator) means none; empty
        // means margin-taxed without data yet.
        QString differenzDaten;
        // The open toll trips of a toll invoice being built.
        std::shared_ptr<ZTConsumer> mautFahrten;
        // The position row in the inputs (from 1), 0 when a new one is typed.
        int bearbeiteteZeile = 0;
        bool geplanteRechnungAktiv = false;
        qint64 geplanteRechnungId = 0;
        QString geplanteDatumLetzte;
        // The customer takes invoices by e-mail.
        bool kundeEmailRechnung = false;
        // The window's own request object; the idle-time positions use it.
        std::shared_ptr<ZTConsumer> standzeitenAnfrage;
        // Kept by the rent-invoice builder for the recompute, the period
        // adder and the period buttons.
        MietKontext mietKontext;
        // Follow-ups of the save that created the invoice that the server
        // has not confirmed yet: sent again with the next save.
        bool mautLinkOffen = false;
        bool geplantOffen = false;
        // The contradictions of the rent invoice the user chose to save anyway.
        QStringList bestaetigteWidersprueche;
    } state;

    // Positions that other windows append, each with the period flag and
    // the type id (a component, an open position, "standzeit"), then the
    // totals. Values may be texts, numbers or record fields. A value that
    // is no number is refused with a message (false).
    bool addRechnungPositionEinzel(const Variant &anzahl, const Variant &artikel,
                                   const Variant &text, const Variant &betrag,
                                   const Variant &typId);
    // The quantity is the rent period of the rent invoice built here;
    // without one it is refused.
    bool addRechnungPositionZeitraum(const Variant &text, const Variant &betrag,
                                     const Variant &typId);
    // The idle times of the contract within the period replace the idle-time
    // rows added before.
    void standzeitenEinfuegen();

    // Every control back to a newly opened editor's value, the window's
    // state cleared: the first step of every builder.
    void neuBeginnen();

    // The rent (kind 0), final (1) or additional (2) invoice of a rental
    // contract with its master rows and the period tab. Values that cannot
    // be used are refused with a message naming them, the editor unchanged.
    void mietrechnung(const MietrechnungArgs &args);
    // What the rent invoice built here says that cannot be: a period that
    // ends before it starts without being a credit the dates explain (days
    // after the contract's first day that earlier invoices billed), fewer
    // free or driven kilometres than none. Empty for any other invoice.
    QStringList mietWidersprueche() const;
    // True when the rent invoice is sound or the user confirms saving its
    // contradictions; asks once per set of contradictions.
    bool mietWiderspruchBestaetigt();

    // The toll invoice of a contract: its open toll trips and the handling
    // fee; the trips are kept for the save, which links them.
    void make_maut_rech(const MautRechnungArgs &args);

    // Builders: each leaves an unsaved invoice in the state New. A record
    // they need that the server does not give leaves the editor unchanged.
    // The sales invoice of a purchase contract (kind 15).
    void kaufrechnung(const Variant &vertragsnr);
    // A blank invoice (kind 5 unless given), optionally for a customer and
    // with the origin it was made from.
    void makerechneu(const Variant &kundennummer = {}, const Variant &rechnungsart = {},
                     const Variant &bezugsnummer = {}, const Variant &strObject = {},
                     const Variant &strObjectId = {});
    // A pro-forma invoice (kind 20), empty or from a purchase contract.
    void makeproforma(const Variant &vtnr = {});
    // The next invoice of a planned monthly invoice: a copy of its template
    // for the plan's month ("YY-MM"), linked to the plan until saved.
    void makeMonatsrechnung(const Variant &id);
    // Invoices of the distribution edition's new-truck and spare-part orders.
    void makeQfleetSalesInvoice(const Variant &orderId);
    void makeQfleetSparepartInvoice(const Variant &orderId);

    // Loads the stored invoice nr (prof not 0: a pro-forma invoice).
    void rechshow(const Variant &nr, const Variant &prof = Variant());
    // Fills the customer block from the customer master; the request object
    // stands on the customer's record (test its hasData).
    std::shared_ptr<ZTConsumer> ladeKundendaten(const QString &kdnr);
    // Recomputes every total from the positions and the input boxes.
    void summenBerechnen();
    // Rebuilds the positions that follow the rent period, then the totals.
    void insertmz();
    // The cancelled look, then the toolbar for it.
    void stornoAnzeigen();
    // The toolbar for what the controls show: an unsaved invoice offers the
    // save only, a cancelled one its notes and documents.
    void toolbarZustand();
    // "new": the toolbar of a built, unsaved invoice; anything else does
    // nothing. Every builder ends with it.
    void setModuleState(const QString &status);
    // Currency from the settings, locked unless several are allowed.
    void waehrungEinstellen();

    // The fourth tab ("Mietzeitraum", "Differenzbesteuerung",
    // "Fahrzeugposition hinzufügen"): adding one replaces an existing one.
    void setFourthTab(const QString &caption);
    void removeFourthTab();
    int tabCount() const;
    // The frame in front (index of Frame4).
    int currentFrame() const;

    // Toolbar buttons by key ("Speichern", "Drucken", ...); nullptr for an
    // unknown key. A click runs the key's operation; unknown keys do nothing.
    QAction *toolbarButton(const QString &key) const;
    void toolbarClick(const QString &key);

    // Text of a box of the record by control name ("Text1(12)"), for the
    // builders and tests; line edits and multi-line boxes alike.
    QString boxText(const QString &control) const;
    void setBoxText(const QString &control, const QString &text);

private:
    // _layout
    void buildControls();
    QWidget *buildKunde();
    QWidget *buildPositionen();
    QWidget *buildSonstiges();
    QWidget *buildMietzeitraum();
    QWidget *buildDifferenz();
    void buildToolbar();
    QWidget *buildFahrzeugsuche();
    static void sizeColumns(QTreeWidget *list, const QList<int> &twips);
    // The first record of an answer, or nullptr when it has none.
    static const Recordset *ersterDatensatz(const std::shared_ptr<ZTConsumer> &answer);
    void connectHandlers();

    // _load: an invoice that cannot be shown is reported (unless the request
    // did so already) and leaves an empty editor without commands.
    void nichtGeladen(const QString &nr, bool melden);

    // _header (set-up and header inputs)
    void onLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void frameChoice();
    void rechnungsartWaehlen();
    void typRegel(bool keyUp);
    void mietendeGewaehlt();
    void letzterTagGeklickt();
    void zuruecksetzen();
    void mietendeTag(int tage);
    void kundeWaehlen();
    void kundeNeu();
    void kundeZeigen();
    void textbausteinEinfuegen(QWidget *box);
    void bezugZeigen();
    void showFrame(int index);

    // _positionen (position entry and editing)
    void installPositionRules();
    bool positionKey(QObject *watched, QEvent *event);
    void positionUebernehmen();
    void positionBearbeiten();
    void positionDuplizieren();
    void positionLoeschen();
    void fillPositionInputs(int row);
    void positionenSperren();
    int selectedPosition() const;

    // _fahrzeugsuche (vehicle search of pro-forma invoices)
    QString fahrzeugsucheBedingung() const;
    void fahrzeugeSuchen();
    void fahrzeugUebernehmen();

    // _save (the save, its follow-ups, the origin's refresh)
    void rechnungSpeichern();
    void folgeauftraegeSenden();
    void herkunftAktualisieren();

    // _miete
    bool mietrechnungPruefen(const MietrechnungArgs &args);

    // _qfleet: customer, references and origin of an order's invoice.
    void qfleetKopf(const QString &kunde, const QString &orderNumber, const QString &clerk,
                    const QString &object, qint64 orderId);

    // _toolbar
    void onlyKeys(const QStringList &keys);
    void positionsBefehleSchalten(bool on);
    bool storniert() const;
    std::optional<qint64> rechnungsId() const;
    void objektModulZeigen(const char *module, const char *title);
    void erweitertZeigen();

    // _maut
    QString mautGebuehr(qint64 summe, const Recordset *kunde, qint64 staffel1, qint64 staffel2);
    void mautlisteDrucken();

    // _storno: cancel the invoice, make a credit note of it
    void rechnungStornieren();
    void gutschriftErstellen();

    // _druck, _versand
    void rechnungDrucken();
    void differenzBelegDrucken();
    void eRechnungVersenden();

    // _summen (totals, key filters, change rules, leave checks)
    void installInputRules();
    void vorfinanzierungGeklickt();
    void datumUmschreiben(QLineEdit *box);
    void rabattRegel();
    void differenzUebernehmen();
    QList<QWidget *> finanzWidgets() const;
    // Discount 0 to 100 %, VAT rate 0 to 100 %, financing percentage and days
    // not negative; false after telling the user which value is refused.
    bool bereichePruefen();

    // Text1(i), whichever widget the index is.
    QString text1(int index) const;
    void setText1(int index, const QString &text);
    void enableKeys(const QStringList &keys, bool enabled);

    // Controls, named as the record names them.
    QToolBar *toolbar_{};
    QCheckBox *isPrinted_{}, *isMailed_{};
    QTabBar *tabs_{};
    QStackedWidget *frames_{};
    std::array<QWidget *, 6> frame4_{};

    std::array<QWidget *, 22> text1_{}; // QLineEdit or QPlainTextEdit
    QLineEdit *rechnungnrFrei_{}, *rechnungsartLabel_{}, *object_{}, *objectId_{};
    QComboBox *rechnungstyp_{};
    QPushButton *btnRechnungsart_{};
    std::array<QWidget *, 3> debitor_{};
    QFrame *stornoBackground_{};
    QLabel *stornoLabel_{};

    std::array<QLineEdit *, 2> text3_{};
    QCheckBox *check1_{}, *check3_{};
    QLineEdit *text4_{}, *text5_{}, *zahlfrist_{}, *leistungsdatum_{};
    std::array<QLineEdit *, 3> text7_{};
    std::array<QLineEdit *, 6> text2_{};
    QLabel *labelVon_{}, *label12_{}, *label13_{}, *label14_{}, *label1_8_{};
    QComboBox *currency_{}, *zahlart_{};
    QPushButton *command21_{};

    QTreeWidget *listView1_{}, *listView2_{};
    std::array<QWidget *, 3> text6_{}; // Text6(1) is multi-line
    QComboBox *combo1_{};
    std::array<QLineEdit *, 9> text20_{}; // Text20(22) to Text20(30)
    QCheckBox *check2_{};

    // What a newly opened editor shows (_neustart).
    struct Neuzustand;
    std::shared_ptr<Neuzustand> neuzustand_;
    void neuzustandMerken();

    // Re-entry guards of the rules that code changes fire.
    bool inSummen_ = false;
    bool inTypRegel_ = false;
    bool inRabattRegel_ = false;
    bool inDatum_ = false;
    // A build sets the period controls: their handlers wait for it.
    bool inAufbau_ = false;
};
