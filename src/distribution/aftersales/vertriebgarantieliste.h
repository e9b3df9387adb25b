#pragma once

// The warranty claim list: status, case and payment boxes, the partners with
// their workstation memory, text, year and date filters; count and sums of
// the answer; every double-click opens an editor of its own.

#include "shell/ztwindow.h"

#include <map>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class ZTNetConsumer;

class VertriebGarantieListe : public ZTWindow {
    Q_OBJECT
public:
    void search();
    void exportList();
    void openRow();
    // The list, count and sums from a successful answer.
    void showAnswer(ZTNetConsumer &net);

protected:
    VertriebGarantieListe();
    void onLoad() override;

private:
    // The filters in the order they are sent; the partner memory text.
    QString addFilter(ZTNetConsumer &net, bool withZip) const;

    std::map<int, QCheckBox *> status_;
    std::map<int, QCheckBox *> warrantyCase_;
    std::map<int, QCheckBox *> paymentStatus_;
    QTreeWidget *partnerList_ = nullptr;
    QLineEdit *ewClaimNumber_{}, *number_{}, *zip_{}, *vin_{}, *partnerTransactionNumber_{};
    QCheckBox *zeitraum_ = nullptr;
    QComboBox *yearselect_ = nullptr;
    QLineEdit *dateFrom_{}, *dateTo_{};
    QTreeWidget *list_ = nullptr;
    QLineEdit *cntClaims_{}, *sumAmount_{}, *sumTotal_{};

    friend class ZTWindow;
};
