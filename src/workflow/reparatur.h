#pragma once

// The repair order: an order a location gives to an outside workshop to
// repair one of its vehicles. Opened through the window registry:
//   ("reparatur", "addNewRepair", vehicle id)   shared window, a new order
//   ("reparatur", "show_auftrag", order id)     shared window shows the order
//   ("new:reparatur", "show_auftrag", order id) a window of its own
// The supplier list calls setLieferant back by name.
//
// The order on screen is the set of named controls (bound by name for load
// and save) plus the inputs of the server's work page in webAuftragDetails.
// A new order always starts from an emptied window, so a save never carries
// anything of the order shown before.

#include "shell/ztwindow.h"

#include <QHash>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolBar;
class WebView;

class reparatur : public ZTWindow {
    Q_OBJECT
public:
    void addNewRepair(qint64 truck_fzid);
    void show_auftrag(qint64 id);
    // The supplier list's answer; ids of 0 or less change nothing.
    Q_INVOKABLE void setLieferant(const QString &id_lieferant);

    // The toolbar button by its key ("Speichern", "Drucken", "mail", ...).
    QAction *toolButton(const QString &key) const { return tools_.value(key); }
    WebView *workPage() const { return web_; }
    qint64 mandantId() const { return mandantId_; }

    // The toolbar's handlers.
    void save();
    void markDone();
    void cancelOrder();
    void mailOrder();
    void printOrder();
    void showNotes(bool documents);
    void showReminder();
    void pickSupplier();
    void pickRecipient();

protected:
    void onLoad() override;

private:
    reparatur();
    friend class ZTWindow;

    void buildControls();
    void showWorkPage(qint64 orderId);
    void showState();
    void showCounter(QLineEdit *counter);
    void enableTools(bool viewing, bool changing);
    void fillRecipient(const class Recordset &customer);
    QString text(const char *name) const;
    QLineEdit *box(const char *name) const;

    QHash<QString, QAction *> tools_;
    QToolBar *toolbar_ = nullptr;
    WebView *web_ = nullptr;
    QLabel *statusLabel_ = nullptr;
    QLineEdit *status_ = nullptr;
    qint64 orderId_ = 0;   // the id the last save answered
    qint64 mandantId_ = 0; // the tenant of the order shown
};
