#pragma once

// The goods receipt: on the left the stored receipts and the delivery-note
// import, on the right one receipt with its header and article rows. The
// record keeps every member the server sent; a save writes the header and
// the rebuilt positions last:
//
//   auto *w = ZTWindow::shared<Wareneingang>();
//   w->showReceipt(12);
//   w->saveReceipt();   // PUT, or POST for a new receipt
//
// Rows stand in a content widget that the scroll bar moves; rowTop(),
// rowCount() and rowPending() are the row-set state.

#include "shell/ztwindow.h"

#include <QPointer>

#include <memory>
#include <vector>

class ArticleRow;
class jsonBag;
class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QScrollBar;
class QTreeWidget;
class ZTNetConsumer;

class Wareneingang : public ZTWindow {
    Q_OBJECT
public:
    // The supplier window calls back with the chosen supplier's id.
    Q_INVOKABLE void setLieferant(const QString &number);

    void newReceipt();
    void showReceipt(qint64 id);
    // True when the server stored the receipt and it is shown again.
    bool saveReceipt();
    void updateToolbar();

    void searchReceipts();
    void importDeliveryNote();
    void pickSupplier();
    void pickDeliveryDate();

    // Article rows.
    void clearArticleRows();
    ArticleRow *addArticleRow();
    void fillStoredRow(ArticleRow *row, const std::shared_ptr<jsonBag> &position);
    void fillImportedRow(ArticleRow *row, const std::shared_ptr<jsonBag> &line);
    bool checkArticleRow(ArticleRow *row);
    void confirmRow(ArticleRow *row, bool plus);
    void deleteRow(ArticleRow *row);
    int findWarehouseIndex(const QString &id) const;

    int rowTop() const { return rowTop_; }
    int rowCount() const { return rowCount_; }
    bool rowPending() const { return rowPending_; }
    std::vector<ArticleRow *> rows() const;
    QScrollBar *scrollBar() const { return vsbScroll_; }
    // The row frame's inner height: rows beyond it scroll.
    int innerHeight() const;
    std::shared_ptr<jsonBag> record() const { return receiptRecord_; }

protected:
    Wareneingang();
    void onLoad() override;

private:
    QWidget *buildListPane();
    QWidget *buildEditorPane();
    void showWebPage(const QString &key);
    qint64 recordId() const;

    std::shared_ptr<jsonBag> receiptRecord_;
    std::shared_ptr<ZTNetConsumer> warehouseRequest_;
    std::vector<QPointer<ArticleRow>> rows_;
    int rowTop_ = 0;
    int rowCount_ = 0;
    bool rowPending_ = false;

    QAction *save_{}, *addArticle_{}, *notes_{}, *documents_{}, *remind_{};
    QLineEdit *lieferant_{}, *deliveryBill_{}, *deliveryDate_{};
    QFrame *picContainer_ = nullptr;
    QWidget *picContent_ = nullptr;
    QScrollBar *vsbScroll_ = nullptr;
    QComboBox *yearselect_ = nullptr;
    QLineEdit *searchDeliveryNumber_ = nullptr;
    QTreeWidget *list_ = nullptr;

    friend class ZTWindow;
};
