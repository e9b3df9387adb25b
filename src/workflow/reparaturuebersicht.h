#pragma once

// The repair orders overview: searches the repair orders by period, numbers,
// plate, supplier and a free text and opens a hit in a repair-order window
// of its own. Opener "Reparaturuebersicht" (the menu, to front).

#include "shell/ztwindow.h"

class QCheckBox;
class QComboBox;
class QTreeWidget;

class Reparaturuebersicht : public ZTWindow {
    Q_OBJECT
public:
    // The toolbar's "suchen".
    void search();

protected:
    void onLoad() override;

private:
    Reparaturuebersicht();
    friend class ZTWindow;
    void open();

    QCheckBox *zeitraum_{}, *showDone_{}, *showStorno_{};
    QComboBox *years_{}, *month_{};
    QTreeWidget *list_{};
};
