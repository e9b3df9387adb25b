#pragma once

// The transfer list: searches the vehicle transfer orders by filters and
// opens one, or a new one, in a transfer order window of its own. Reached
// through ("UeberfuehrungenListe", "Init") from the menu.

#include "shell/ztwindow.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class QTreeWidget;

class UeberfuehrungenListe : public ZTWindow {
    Q_OBJECT
public:
    void Init() { showWindow(); }
    // The search picture.
    void ueberfuehrungenSuchen();
    void newTransfer();

protected:
    void onLoad() override;

private:
    UeberfuehrungenListe();
    friend class ZTWindow;
    void open();

    QCheckBox *onlyActive_ = nullptr;
    QCheckBox *zeitraum_ = nullptr;
    QComboBox *years_ = nullptr;
    QList<QRadioButton *> filter_;
    QCheckBox *stornos_ = nullptr;
    QTreeWidget *list_ = nullptr;
};
