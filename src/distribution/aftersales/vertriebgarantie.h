#pragma once

// The warranty claim editor: one claim on six pages, editable as far as its
// status allows, with its labour and spare-part lines and the released sums.
// The held claim is replaced only by a successful reply:
//
//   auto *w = ZTWindow::fresh<VertriebGarantie>();
//   w->showClaim(4711);
//   if (w->saveClaim()) ...   // PUT of the whole held claim, reply shown
//
// Save and commands stay disabled until a load succeeded, so a claim
// without id is never sent.

#include "shell/ztwindow.h"

#include <memory>
#include <vector>

class jsonBag;
class GridCellDelegate;
class MaskEdit;
class NumberEdit;
class QAction;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QTabWidget;
class QToolBar;
class QToolButton;

class VertriebGarantie : public ZTWindow {
    Q_OBJECT
public:
    enum WorkColumn { WorkCode, WorkDescription, WorkHours, WorkStatus, WorkId };
    enum PartColumn { PartNumber, PartDesignation, PartQuantity, PartPrice, PartStatus, PartId };

    void showClaim(qint64 id);
    // Draws the window from the held claim (set to the reply before).
    void displayClaim();
    // True when the server stored the claim and its reply is shown.
    bool saveClaim();
    void applyEditState();
    void calculateSums();

    void addWorkTime();
    void addSparePart();

    std::shared_ptr<jsonBag> claim() const { return claim_; }
    bool claimLoaded() const;
    // "Der Garantieantrag <number>", as messages name the held claim.
    QString claimName() const;
    QTableWidget *worktimeTable() const { return worktime_; }
    QTableWidget *sparePartsTable() const { return spareParts_; }

    // The caption of a payment status as its menu entry shows it; the key
    // itself when it has none.
    static QString paymentCaption(const QString &key);
    // Line status and its label.
    static QString lineLabel(const QString &status);
    static QString lineStatus(const QString &label);

    // The toolbar commands by key ("progress", "inquire", "print", ...).
    void runCommand(const QString &key);
    // A decision of the "Abschließen" menu ("approved", "partly_approved",
    // "rejected") and a payment status of the "Abrechnung" menu.
    void decide(const QString &key);
    void setPaymentStatus(const QString &key);

protected:
    VertriebGarantie();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct MenuEntry {
        QString key;
        QString caption;
    };
    void buildCommands();
    QToolButton *menuButton(const char *key, const char *caption, const char *image,
                            const char *tip, const std::vector<MenuEntry> &entries, QAction *&slot);
    // Which commands the held claim offers.
    void updateToolbar();
    bool patchStatus(const QString &status, const std::shared_ptr<jsonBag> &body);
    // PATCH of the claim's path with that ending; the answer is the claim shown next.
    bool patchClaim(const QString &below, const jsonBag *body);
    // The decision body from the note dialog, or nullptr when cancelled.
    std::shared_ptr<jsonBag> askNote(const QString &subject, bool optional);
    void inquire();
    // The first unsaved or unprocessed line's text, or empty.
    QString lineCheck() const;
    bool sendPaymentStatus(const QString &key);
    void print();
    void showWebPage(const QString &key);

    void buildLayout();
    QWidget *buildHeader();
    QWidget *truckPage();
    QWidget *customerPage();
    QWidget *damagePage();
    QWidget *repairPage();
    QWidget *rsaPage();
    QWidget *invoicePage();
    QTableWidget *lineGrid(QWidget *parent, const char *name, const QStringList &headers,
                           const std::vector<int> &widths, int statusColumn);
    void fillLines();
    std::shared_ptr<jsonBag> unloadWorkTimes() const;
    std::shared_ptr<jsonBag> unloadSpareParts() const;
    void appendWorkRow(const std::shared_ptr<jsonBag> &line);
    void appendPartRow(const std::shared_ptr<jsonBag> &line);
    void cellEdited(QTableWidget *grid, int row, int column);
    // Every hour, quantity and price cell reads as an amount; else the first
    // that does not is named and gets the cursor.
    bool lineAmountsReadable();
    // Marks a control whose editing the claim's status decides.
    template <class W> W *bound(W *w);
    QLineEdit *box(QWidget *parent, const char *name, bool locked = false);
    NumberEdit *number(QWidget *parent, const char *name, bool locked = false);
    MaskEdit *mask(QWidget *parent, const char *name, const char *inputMask);
    QPlainTextEdit *text(QWidget *parent, const char *name);
    QWidget *dateRow(QWidget *parent, QLineEdit *field, const char *button);

    QToolBar *toolbar_ = nullptr;
    QAction *save_{}, *progress_{}, *inquire_{}, *finish_{}, *invoice_{}, *print_{}, *notes_{},
        *documents_{}, *remind_{};
    std::shared_ptr<jsonBag> claim_;
    std::vector<QWidget *> statusBound_;
    QTabWidget *tabs_ = nullptr;
    QWidget *rsaTab_ = nullptr;
    QTableWidget *worktime_{}, *spareParts_{};
    GridCellDelegate *workDelegate_{}, *partDelegate_{};
    bool summing_ = false;

    friend class ZTWindow;
};
