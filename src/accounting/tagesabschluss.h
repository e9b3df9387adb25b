#pragma once

// The daily closing: the server checks a year's invoices for the accounting
// export, the user mends faulty invoices or vehicles, turns a month's
// faultless invoices into a booking batch and exports it, looks up earlier
// batches and exports them again; a third page shows the server's import
// page for open items.
//
//     windows::open("Tagesabschluss");   // the one shared window
//
// A batch the server made stays when a later export step stops: the history
// exports it again without making another one.

#include "shell/ztwindow.h"

#include <QStringList>

#include <array>
#include <optional>

class InvoiceListModel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QTreeView;
class QTreeWidget;
class WebView;

class Tagesabschluss : public ZTWindow {
    Q_OBJECT
public:
    static constexpr int kNewBatchPage = 0;
    static constexpr int kHistoryPage = 1;
    static constexpr int kImportPage = 2;

    void checkInvoices();
    int currentPage() const;
    void showPage(int page);

    // The DATEV master data the exports need: accountant and client number
    // (trimmed) and the account length, all three given.
    struct MasterData {
        QString beraternr;
        QString mandantennr;
        QString kontenlaenge;
    };

protected:
    void onLoad() override;

private:
    Tagesabschluss();
    friend class ZTWindow;

    QWidget *buildNewBatchPage();
    QWidget *buildHistoryPage();
    QWidget *buildImportPage();
    void changeYear(int by);
    void openFaultless(const QModelIndex &index);
    void openFaulty(const QModelIndex &index);

    // The history page (tagesabschluss_history.cpp).
    void loadHistory();
    void showBatchRows(const QString &batchId);
    QString selectedBatch() const;
    // The selected batch's id; without one (no selection, no number) the
    // user is told why the button does nothing.
    std::optional<qint64> chosenBatch();
    void printBatch();

    // The exports (tagesabschluss_export.cpp, the local file in
    // tagesabschluss_kne.cpp).
    void writeDatevKne(qint64 batchId);
    void writeLocalFile(qint64 batchId);
    // The month box holds 1 to 12; otherwise says so.
    bool monthIsValid();
    void stopExport(quint16 code);
    void exportBatchFromServer(qint64 batchId);
    void exportBatchDocuments(qint64 batchId);
    // The folder last used for exports, chosen again; empty when cancelled.
    QString chooseRememberedFolder();
    // A new batch of the month shown, or 0 after its message.
    qint64 createBatch();
    bool readMasterData(MasterData &data);
    // Downloads the web-module address into the file and says how it went.
    void download(const QString &action, qint64 batchId, const QString &target);
    void reportExportFailure();

    QTabBar *tabs_{};
    QStackedWidget *pages_{};
    // The page of a new batch.
    QLineEdit *year_{}, *okCount_{}, *errorCount_{}, *month_{};
    QPushButton *export_{};
    InvoiceListModel *okModel_{}, *errorModel_{};
    QTreeView *okList_{}, *errorList_{};
    // The page of the exported batches.
    QTreeWidget *batches_{}, *batchRows_{};
    QToolButton *printButton_{};
    // The two exports work on a listed batch as the print does.
    std::array<QToolButton *, 2> exportButtons_{};
    WebView *import_{};
};
