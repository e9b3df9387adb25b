#pragma once

// The spare-part order list: status boxes, ordering tenant, year, number and
// reference filters; each order opens in an editor window of its own.

#include "shell/ztwindow.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class ZTNetConsumer;

class VertriebErsatzteilBestellungListe : public ZTWindow {
    Q_OBJECT
public:
    void search();
    void newOrder();
    void exportList();
    void pickMandant();
    void clearMandant();
    void openRow();
    // The filter parameters, in the order they are sent.
    void addFilter(ZTNetConsumer &net) const;

protected:
    VertriebErsatzteilBestellungListe();
    void onLoad() override;

private:
    std::vector<QCheckBox *> status_;
    QLineEdit *orderNumber_{}, *customerReference_{}, *mandant_{};
    QCheckBox *yearFilter_ = nullptr;
    QComboBox *yearSelect_ = nullptr;
    QTreeWidget *list_ = nullptr;

    friend class ZTWindow;
};
