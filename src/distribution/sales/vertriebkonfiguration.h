#pragma once

// The figures of the edition's finance calculation: swap rates and interest
// surcharges by term, the finance company's surcharge and subsidy, the
// highest residual value for rent-to-own and residual-value adjustments by
// part code. Read from and written to "qfleet/finance/configuration"; members
// the window does not show travel back unchanged. One window
// ("VertriebKonfiguration").

#include "shell/ztwindow.h"

#include <memory>
#include <vector>

class jsonBag;
class NumberEdit;
class QPushButton;
class QTableWidget;

class VertriebKonfiguration : public ZTWindow {
    Q_OBJECT
public:
    // "Speichern"; false without a read configuration or when the server
    // refused it.
    bool save();
    // "+": an empty row at the end of the adjustments.
    void addRow();

    const std::shared_ptr<jsonBag> &configuration() const { return config_; }

protected:
    void onLoad() override;

private:
    VertriebKonfiguration();
    friend class ZTWindow;
    void fill();

    std::shared_ptr<jsonBag> config_;
    std::vector<NumberEdit *> swap_;
    std::vector<NumberEdit *> leasing_;
    std::vector<NumberEdit *> renttoown_;
    NumberEdit *yvf_{}, *subsidy_{}, *maxResidualValue_{};
    QTableWidget *residualValues_ = nullptr;
    // Offered only once a configuration was read.
    QPushButton *saveButton_{}, *plus_{};
};
