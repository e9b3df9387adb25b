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

    QCheckBox *onlyActive_{}, *zeitraum_{}, *stornos_{};
    QComboBox *years_{};
    QList<QRadioButton *> filter_;
    QTreeWidget *list_{};
};
