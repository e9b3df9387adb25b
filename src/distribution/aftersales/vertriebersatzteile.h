#pragma once

// The spare-part catalogue: search, one part's data and prices, its stock
// per warehouse with the counted-stock popup, the price-list import and the
// catalogue export. The server owns the catalogue; the only writes are a
// stock count and the price-list upload.
//
// The popup belongs to the part and stock entry it was opened for and edits
// a copy: showing another part closes it, a failed write keeps it open with
// the entry unchanged.

#include "shell/ztwindow.h"

#include <memory>

class jsonBag;
class NumberEdit;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;
class QTreeWidget;

class VertriebErsatzteile : public ZTWindow {
    Q_OBJECT
public:
    void showSparepart(qint64 id);

    void search();
    void importParts();
    void exportParts();
    void saveStock();
    void cancelStock();

    bool popupShown() const;
    // The part on display (an empty object before a load succeeded).
    std::shared_ptr<jsonBag> part() const { return part_; }

protected:
    VertriebErsatzteile();
    void onLoad() override;

private:
    void buildLayout();
    void openSelectedPart();
    void openStockPopup();
    void fillStockList();
    void clearDetails();
    // Each detail field shows the part's member of its name.
    void fillDetails();

    std::shared_ptr<jsonBag> part_;
    // The popup's part and entry, fixed when it opens.
    qint64 popupPartId_ = 0;
    int popupRow_ = 0; // 1-based position in sparePartStocks

    QLineEdit *search_ = nullptr;
    QTreeWidget *results_ = nullptr;
    QTreeWidget *stocks_ = nullptr;
    QWidget *details_ = nullptr;
    QFrame *popup_ = nullptr;
    QLabel *lblWarehouse_ = nullptr;
    NumberEdit *stockInput_ = nullptr;
    QLineEdit *inventoryNote_ = nullptr;

    friend class ZTWindow;
};
