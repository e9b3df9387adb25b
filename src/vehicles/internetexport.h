#pragma once

// The marketplace export: the account and a few filters, and the request
// that has the server run the export now.
//
//     windows::open("internetexport");
//
// The user name and the two filters are remembered per user (settings
// Options/farvioUser, farvioFilterMandant, farvioFilterEZ); the password is
// never stored or shown.

#include "shell/ztwindow.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class internetexport : public ZTWindow {
    Q_OBJECT
public:
    void startExport();
    // The comparison the list shows at its top.
    QString comparison() const;

protected:
    void onLoad() override;
    void onUnload() override;

private:
    friend class ZTWindow;
    internetexport();

    void pickDate();
    void showPreselection();

    QLineEdit *user_{}, *password_{}, *date_{};
    QCheckBox *filterEz_{}, *filterMandant_{};
    QListWidget *condition_{};
    QPushButton *preselect_{};
};
