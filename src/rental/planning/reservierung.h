#pragma once

// The reservation window: one vehicle blocked for a period and a reason, for
// a customer or a supplier, on behalf of the booking tenant. The controls are
// the record; a reservation booked by another tenant is changed only by that
// tenant's employees or its representatives (eigenerMandant).
//
//     ZTWindow::fresh<Reservierung>()->res_neu(77);   // a new one for vehicle 77
//     Reservierung::instance()->show_res("17");       // refilled where it stands
//
// A reused window keeps reason, note, expiry date and open end for the next
// new reservation, as the users expect of it.

#include "core/variant.h"
#include "shell/ztwindow.h"

#include <QString>
#include <QStringList>

#include <optional>

class DateEdit;
class DateTimePicker;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolBar;

class Reservierung : public ZTWindow {
    Q_OBJECT
public:
    // The shared window (vehicle form, lists, to-do list), loaded.
    static Reservierung *instance();
    // A window of its own (menu, hand-off, chart, page links), loaded.
    static Reservierung *create();

    // The supplier as lessee; the supplier list calls it by name.
    Q_INVOKABLE void setLieferant(const QString &id);
    // A new reservation, for that vehicle when the id is above 0.
    void res_neu(qint64 fznrIntern);
    // Loads and shows the reservation; false (window untouched, not shown)
    // when the server does not return it.
    bool show_res(const QString &resnumber);
    // The vehicle search, then res_neu for the chosen vehicle.
    void make_res();
    // Mails the reservation confirmation (never shows the window).
    void doMail(const QString &id);

    // The toolbar's buttons by key; an unknown key does nothing.
    void toolbarClick(const QString &key);
    QAction *button(const QString &key) const;

    bool eigenerMandant() const { return eigenerMandant_; }
    // The start day has come.
    bool begonnen() const;

    // The message of a cancellation that failed after the new vehicle's
    // booking was saved.
    static QString cancelFailedText() {
        return QStringLiteral("Die bisherige Reservierung konnte nicht storniert werden.");
    }

protected:
    void onLoad() override;

private:
    Reservierung();
    friend class ZTWindow;

    enum class State { New, Open, Closed, Saved };

    // window (reservierung.cpp)
    void buildControls();
    void buildToolbar();
    void setState(State state);
    void kundenartUmschalten();
    void noendToggled(bool on);
    // firma, strasse, plz, ort, telefon, email
    void showLessee(const QStringList &address);
    void selectKundeClicked();
    void selectLieferantClicked();
    void standortClicked();
    void setVehicle(const class Recordset &rs);

    // changes (reservierung_speichern.cpp)
    bool reservierungSpeichern();
    void fahrzeugWaehlen();
    void fahrzeugWechseln();
    void reservierungVerlaengern();
    void reservierungBeenden();
    bool reservierungStornieren(std::optional<int> mietvertrag = std::nullopt);
    void inMietvertragUmwandeln();
    void ownerMessage();

    // print and pages (reservierung_druck.cpp)
    void drucken();
    void openPage(const char *module, const QString &titleWord);
    void openMerkliste();

    QLineEdit *box(const char *name) const;
    QString text(const char *name) const;
    void setText(const char *name, const QString &value);
    QString number() const; // the reservation number, checked; empty when none

    QToolBar *toolbar_ = nullptr;
    DateEdit *von_{}, *bis_{};
    DateTimePicker *uhrzeitAb_{}, *uhrzeitBis_{};
    QCheckBox *noend_ = nullptr;
    QComboBox *grund_ = nullptr;
    QLabel *lblKundeNr_{}, *lblLieferantNr_{};
    QPlainTextEdit *anmerkung_ = nullptr;
    QPushButton *selectTruck_ = nullptr;

    bool eigenerMandant_ = false;
};
