#pragma once

// The rental offer window: one vehicle for one customer or prospect, with
// period, tariff prices, terms and the server's components page. The
// controls are the record; they are created in the order the save sends them
// (the binding sends in creation order), so keep that order when adding one.
//
//     Mietangebot::create()->createMietangebot(Variant("77"));   // a new offer
//     Mietangebot::instance()->showAngebot("1001");             // locked
//
// A shown offer is locked (angebotGesperrt): the tariff button and the period
// options do nothing, and only a copy can be saved.

#include "core/variant.h"
#include "shell/ztwindow.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QAction;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QComboBox;
class QTabBar;
class QToolBar;
class QTreeWidget;
class DateEdit;
class WebView;
class ZTConsumer;

class Mietangebot : public ZTWindow {
    Q_OBJECT
public:
    // The shared window (rental request, to-do list), loaded.
    static Mietangebot *instance();
    // A window of its own (menu, vehicle form, offer list), loaded.
    static Mietangebot *create();

    // A new unsaved offer. A missing argument is an empty Variant: a missing
    // kunde counts as "0"; kundendaten (firma, strasse, plz, ort, land,
    // telefon, fax, e-mail, free customer number, contact) only with "0".
    void createMietangebot(const Variant &fahrzeug = {}, const Variant &kunde = {},
                           const Variant &anfrage = {},
                           const std::optional<QStringList> &kundendaten = std::nullopt);
    // The saved offer, locked.
    Q_INVOKABLE void showAngebot(const QString &nr);
    // The customer record into the customer fields, with the credit warnings.
    void addKunde(const QString &kdnr);

    // The toolbar's buttons by key; an unknown key does nothing.
    void toolbarClick(const QString &key);
    QAction *button(const QString &key) const;

    bool angebotGesperrt() const { return angebotGesperrt_; }
    qint64 anfrageId() const { return anfrageId_; }
    WebView *bausteinePage() const { return webMietbausteine_; }

    // How long the save waits for the components page's own check.
    static constexpr int kPageCheckTimeoutMs = 10000;

protected:
    void onLoad() override;
    void placeOnShow() override;

private:
    Mietangebot();
    friend class ZTWindow;

    // building (mietangebot.cpp)
    void buildControls();
    void buildTermsFrame(QWidget *frame);
    void buildRemarksFrame(QWidget *frame);
    void buildCustomerVehicleFrame(QWidget *frame);
    void buildComponentsFrame(QWidget *frame);
    void buildToolbar();
    void connectHandlers();
    void tabClicked(int index);
    void showFrame(int index);
    void setToolbarState(bool saved);
    void setPickButtonsVisible(bool visible);
    void setNoticesCount(const QString &count);
    void setCurrentUser();
    void loadTenantOptions();
    void applyInsuranceDefaults();
    void applyLoadDefaults();
    void resetToNewOffer();
    void showComponents(const QString &params);

    // vehicle and customer (mietangebot_kunde.cpp)
    void fahrzeugLaden(const QString &id);
    void selectTruckClicked();
    void selectKundeClicked();
    void addKundeClicked();
    void standortClicked();

    // prices and terms (mietangebot_preise.cpp)
    void preiseLaden();
    void preiseSetzen();
    std::optional<int> zeitraumIndex() const;
    std::optional<QString> tarifId() const;
    void tarifClicked();
    void zeitraumClicked(int index);
    void kmOptionClicked(int index);
    void versicherungClicked(int index);
    void setKmInputsEnabled(bool enabled);
    void addMietbausteinClicked();

    // save (mietangebot_speichern.cpp) and toolbar (mietangebot_toolbar.cpp)
    void mietangebotSpeichern();
    void mietangebotKopieren();
    void mietangebotDrucken(int mode);
    void openContract();
    void openNotices();
    void openMerkliste();

    QLineEdit *box(const char *name) const;
    QString text(const char *name) const;
    void setText(const char *name, const QString &value);

    QToolBar *toolbar_ = nullptr;
    QLineEdit *numNotices_ = nullptr;
    QComboBox *reportLanguage_ = nullptr;
    QTabBar *tabStrip_ = nullptr;
    QList<QWidget *> frame6_; // Frame6(0) .. Frame6(3), one shown at a time
    QTreeWidget *listView3_ = nullptr;
    WebView *webMietbausteine_ = nullptr;
    DateEdit *calendar1_ = nullptr;
    DateEdit *calendar2_ = nullptr;
    QPlainTextEdit *sonstiges_ = nullptr;
    QPlainTextEdit *freitext_ = nullptr;
    QPushButton *selectTruck_ = nullptr;
    QPushButton *btnSelectKunde_ = nullptr;
    QPushButton *btnAddKunde_ = nullptr;
    QPushButton *btnTarif_ = nullptr;
    QButtonGroup *zeitraum_ = nullptr;
    QButtonGroup *kmbegr_ = nullptr;
    QButtonGroup *versicherung_ = nullptr;
    QButtonGroup *teilrech_ = nullptr;
    QLabel *label6_ = nullptr;
    QLabel *label7_ = nullptr;
    QList<QLabel *> kmLabels_; // Label8 .. Label12

    bool angebotGesperrt_ = false;
    qint64 anfrageId_ = 0;
    std::shared_ptr<ZTConsumer> preisAntwort_;
    QString standardSbKasko_;
    QString standardSbHaftpflicht_;
    QString componentsParams_;
    bool used_ = false;     // a record was made or shown in this window
    bool tabGuard_ = false; // the tab handler is putting the first tab back

    // What the tenant options decided at load, for a window started anew.
    struct InsuranceDefaults {
        bool byLessor = false; // "durch Vermieter"
        QString sbKasko = QStringLiteral("0");
        QString sbHaftpflicht = QStringLiteral("0");
    } insurance_;
};
