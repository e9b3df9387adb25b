#pragma once

// The invoice dispatch wizard: first the server mails every invoice that can
// be mailed, then the invoices that cannot are printed for the post, one
// server-made PDF per letter (or one for all when the tenant prints so).
//
//     windows::call("new:RechnungVersandAssistent", "process");  // always fresh
//
// Step 0 mails at most once and freezes its list afterwards, so that the
// copy print prints exactly what went out; a mailing the server did not
// confirm leaves the step as it was, to try again. Step 1 never leads back.

#include "shell/ztwindow.h"

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;

class RechnungVersandAssistent : public ZTWindow {
    Q_OBJECT
public:
    // Shows step 0 and loads the mail list.
    void process();
    int currentStep() const;
    bool mailed() const { return mailed_; }

protected:
    void onLoad() override;

private:
    RechnungVersandAssistent();
    friend class ZTWindow;

    // A step's frame "Steps(index)" with its text and the date it lists from.
    struct Step {
        QGroupBox *frame;
        QGridLayout *grid;
        QToolButton *picker;
    };
    Step buildStep(int index, QLineEdit *&from);
    QWidget *buildMailStep();
    QWidget *buildPostStep();
    void ladeMailListe();
    void ladePostListe();
    void loadList(QTreeWidget *list, const QString &start, const QString &state,
                  const QString &stateName);
    void mailVersand();
    void rechnungenDrucken(QTreeWidget *list);
    void toPost();
    void pickDate(QLineEdit *box, void (RechnungVersandAssistent::*reload)());
    void openInvoice(const QTreeWidget *list);
    void setMailControlsEnabled(bool enabled);

    QStackedWidget *steps_ = nullptr;
    QLineEdit *mailFrom_{}, *postFrom_{};
    QToolButton *mailFromPicker_ = nullptr;
    QCheckBox *printedInvoice_ = nullptr;
    QTreeWidget *mailList_{}, *postList_{};
    QPushButton *btnMail_{}, *btnPrintMailCopy_{}, *btnPost_{};
    bool mailed_ = false;
};
