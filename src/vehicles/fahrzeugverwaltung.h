#pragma once

// The vehicle record window: one vehicle's fields on a header and eleven tab
// pages, bound by control name to the server's vehicle record, and at the
// same time the search mask of its own result list.
//
//     auto *shared = ZTWindow::shared<Fahrzeugverwaltung>(); // menus, hand-off
//     auto *own = Fahrzeugverwaltung::create();              // page links
//     own->ensureLoaded();
//     own->loadFahrzeug(4711);
//
// Each window keeps its own inHistory, loadedAvailability and lastZeitraum;
// the record history is one list for the login (fahrzeughistory.h). Easy to
// get wrong: whether fields are editable is held by the controls alone, so
// anything that changes the record must end with setToolbarState().

#include "shell/ztwindow.h"
#include "vehicles/ausstattung.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class WebView;
class jsonBag;

class Fahrzeugverwaltung : public ZTWindow {
    Q_OBJECT
public:
    // A fresh window of its own (not yet loaded).
    static Fahrzeugverwaltung *create();

    // Shows the window, searches the vehicle by id, selects "Wartungen" and
    // takes the focus. The text form serves the page links' refresh: only
    // an id opens anything.
    void showFz(qint64 nr);
    Q_INVOKABLE void showFz(const QString &nr);
    // Shows the window and opens the vehicle by id (loadFahrzeug's load
    // steps); an id the server does not know changes nothing but the
    // emptied category list.
    void loadFahrzeug(qint64 id);
    // The form's fields as filters (or only the id) into the result list;
    // a single hit opens.
    void searchVehicles(std::optional<qint64> id = std::nullopt);
    // The picture menu of slot 0..3 and the action chosen in it.
    void pictureMenu(int slot);
    // Every missing item of the save, one line each (CR LF), in rule order;
    // empty when the form may be saved.
    QString checkMandatoryFields(bool creationReport);
    // The toolbar's "Speichern": check, the server's questions, write-back
    // and the creation report. False when nothing was saved.
    bool saveVehicle();
    // A toolbar key by its key text, as a click runs it; the drop-down
    // entry "addFromDAT" of "Neu".
    void toolbarClick(const QString &key);
    void toolbarMenuClick(const QString &key);
    // The commands on the form as a whole.
    void clearVehicleMask();
    void newVehicle();
    void copyVehicle();
    void deleteVehicle();
    void openPurchaseContract();
    void openSalesOffer();
    // A new vehicle from the DAT data of the chassis number the user types.
    void importFromDat();
    // The pool filter of the search: 0 Gesamt, 1 Miete, 2 Verkauf, 3 Firma,
    // 4 History; anything else is ignored.
    void setFahrzeugpool(const QString &index);

    // Availability text and colour from the code in the tag of
    // "verfuegbarkeit"; the expected date only for code 2.
    void showAvailability();
    void lockVehicleFields();
    void unlockVehicleFields();
    // Keys, locks, picker buttons and the two pages from the record shown.
    void setToolbarState();
    // setToolbarState without loading the two pages (its last but one step).
    void applyToolbarState();

    // The running costs: the sum of the eight amounts into kalkKosten, and
    // all eight converted from the period they stood in to the one shown.
    void sumLfdKosten();
    void convertLfdKosten();
    // Shades the tyre positions that carry no tyre ("-").
    void shadeReifenLayout();

    bool inHistory() const { return inHistory_; }
    QString loadedAvailability() const { return loadedAvailability_; }
    int lastZeitraum() const { return lastZeitraum_; }
    bool editFlag() const { return editFlag_; }

    // A toolbar key by its key text ("Speichern", "Neu", ...).
    QAction *toolbarKey(const QString &key) const;
    QStringList toolbarKeys() const;
    // Tabs counted from 1; selecting one runs its handler, also when it is
    // selected already.
    void selectTab(int index);
    int selectedTab() const;
    // The result list's double-click: the selected row's vehicle.
    void openSelectedVehicle();

    // Boxes that only pickers or the server fill: never unlocked.
    static bool isAlwaysReadOnly(const QString &name);

protected:
    void onLoad() override;
    void placeOnShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class ZTWindow;
    Fahrzeugverwaltung();

    // The form (fahrzeugverwaltung_form.cpp, _pages.cpp, _pages2.cpp).
    void buildToolbar();
    QWidget *buildHeader();
    void buildPages();
    QWidget *pageVerwaltung();
    QWidget *pageDetails();
    QWidget *pageAufbau();
    QWidget *pageAusstattung();
    QWidget *pageBilder();
    QWidget *pageVerkauf();
    QWidget *pageVermietung();
    QWidget *pageReparaturen();
    QWidget *pageBuchhaltung();
    void makeConversionPage();
    void collectControls();

    static constexpr int kMaintenanceTab = 5;

    // Loading (fahrzeugverwaltung_load.cpp).
    bool confirmLeavingEntry();
    void applyUse(const QString &fzstatus);
    Ausstattung shownEquipment() const;
    void showEquipment(const Ausstattung &equipment);
    void fillSubCategories(const QString &json);

    // Tabs and pictures (fahrzeugverwaltung_tabs.cpp, _pictures.cpp).
    void tabSelected(int index);
    void showPictures();
    void showContracts();
    void showRepairReleases();
    QLabel *pictureBox(int number) const;
    bool loadPicture(int number);
    void clearPicture(int number);
    bool hasPicture(int number) const;
    void deletePicture(qint64 id, int number);
    void importPicture(qint64 id, int number);
    void reloadPicture(qint64 id, int number);
    void savePictureAs(int number);
    void showFullPicture(qint64 id, int number);

    // Check and save (fahrzeugverwaltung_check.cpp, _save.cpp).
    static bool qdmEnabled();
    QString textOf(const QString &name) const;
    QString pageValidationError();
    bool creationReportDue() const;
    QString useCode() const;
    void reportCreation(const QString &savedId, bool due, const QString &registration,
                        const QString &telvar);

    // Toolbar and DAT import (fahrzeugverwaltung_toolbar.cpp, _dat.cpp).
    void runOwnKey(const QString &key);
    // The registry call, or the message that the window is not there yet
    // (caption as shown: the key's tip).
    void callWindow(const QString &window, const QString &operation, const Variant &arg,
                    const QString &caption);
    void showDatTexts(const jsonBag &reply);
    void showDatAxles(const jsonBag &reply);
    void showDatGearbox(const jsonBag &reply);
    // A check box or option button by name.
    void setChoice(const QString &name, bool on);

    // Input rules and lookups (fahrzeugverwaltung_input.cpp, _lookups.cpp).
    void installInputRules();
    void installLookups();
    void convertPower(bool kwToPs);
    void pickHersteller();
    void pickModell();
    void pickTyp();
    void chooseAvailability();
    void chooseCategories();
    void showInfoPage(const QString &field);
    void showBookmarkPage();
    void showMarketplacePage();
    void showHistoryMenu();
    void bodyFromFactory(bool exWorks);
    static void colourCounter(QLineEdit *counter);
    // The marker beside a field that the search uses: Image5(index).
    static QLabel *searchMarker(QWidget *parent, int index);

    // States (fahrzeugverwaltung_state.cpp).
    static bool isInertKey(const QString &key);
    void setKeys(const QStringList &keys, bool enabled);
    void setBoxLocked(QWidget *box, bool locked);
    void showRecordPages();
    void setBookmark(bool enabled);

    // Controls the steps reach often; the rest by name.
    template <class T> T *control(const QString &name) const { return findChild<T *>(name); }

    QToolBar *toolbar_{};
    QHash<QString, QAction *> keys_;
    QStringList keyOrder_;
    QToolButton *bookmark_{};
    QComboBox *pool_{};
    QLineEdit *numNotices_{}, *numDocuments_{};
    QTabBar *tabs_{};
    QStackedWidget *pages_{};
    QList<QWidget *> frames_; // Frame2(0) .. Frame2(10)

    QLineEdit *id_{}, *fznr_{}, *kennzeichen_{}, *mandant_{}, *verfuegbarkeit_{}, *verfuegbarAb_{};
    QLabel *verfuegbarAbLabel_{};
    QPushButton *calendarVerfuegbarAb_{};
    QCheckBox *fzstatus_[2] = {};
    QCheckBox *receivingInspection_{}, *dispoberechtigung_{};
    QGroupBox *kalkulationFrame_{};
    QTreeWidget *listView1_{}, *listView3_{}, *repairsList_{}, *lstKategorien_{};
    WebView *webWartungen_{}, *webImage_{};

    // The controls the lock and unlock steps change, sorted once.
    struct Lockable {
        QWidget *widget;
        enum Kind { Box, Button, Choice } kind;
        bool lockSkipped;   // left alone by the lock step
        bool unlockSkipped; // left alone by the unlock step
    };
    QList<Lockable> lockables_;

    bool inHistory_ = false;
    QString loadedAvailability_;
    int lastZeitraum_ = 0;
    bool editFlag_ = false;
    bool showingAvailability_ = false;
    // showFz has asked the entry guard already.
    bool leavingConfirmed_ = false;
    bool summingCosts_ = false;
};
