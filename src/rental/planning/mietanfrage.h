#pragma once

// One customer's rental request and its small CRM workflow: notes and
// e-mails to the customer, an offer made from it, and closing it as
// successful, rejected or declined. Any number of windows may be open.
//
//     ZTWindow::fresh<mietanfrage>()->createMietanfrage();   // a new request
//     w->showAnfrage("42");                                  // load one
//
// The named controls are the record: they are created in the order in which
// the save sends them (the binding walks them in creation order), so keep
// that order when adding one. Until the first save gives the request its
// number, only the save and the pickers act.

#include "shell/ztwindow.h"

#include <QString>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;

class mietanfrage : public ZTWindow {
    Q_OBJECT
public:
    static mietanfrage *instance();
    static mietanfrage *create();

    void createMietanfrage();
    // A slot too: the offer save reloads the open windows of its request.
    Q_INVOKABLE void showAnfrage(const QString &id);

    void anfrageSpeichern();
    void anfrageNotiz(bool withMail = false);
    // 128 successful, 256 rejected by the firm, 512 declined by the customer.
    void anfrageStatusSetzen(int code);
    void toolbarAktualisieren();

    // The toolbar's buttons and the close menu's items by key; an unknown
    // key does nothing.
    void toolbarClick(const QString &key);
    void menuClick(const QString &key);
    QAction *button(const QString &key) const;

    // The state codes of crm_status, by entry.
    static constexpr int kStates[] = {1, 16, 256, 512, 128, 32};

protected:
    void onLoad() override;

private:
    mietanfrage();
    friend class ZTWindow;

    void buildControls();
    void buildToolbar();
    void mandantClicked();
    void mitarbeiterClicked();
    void kundeClicked();
    void makeOffer();
    void openPage(const QString &module, const QString &action, const QString &titleWord,
                  const QString &idParam, bool shared, bool small);
    // The saved request's number; empty before the first save.
    QString number() const;
    QLineEdit *box(const char *name) const;
    QString text(const char *name) const;

    QToolBar *toolbar_ = nullptr;
    QToolButton *doneButton_ = nullptr;
    QComboBox *status_{}, *type_{};
    QPushButton *command1_ = nullptr;
};
