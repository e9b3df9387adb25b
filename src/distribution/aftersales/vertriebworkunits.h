#pragma once

// The labour-code catalogue: search (an empty text lists every code) and the
// import of a labour-code list.

#include "shell/ztwindow.h"

class QLineEdit;
class QTreeWidget;

class VertriebWorkUnits : public ZTWindow {
    Q_OBJECT
public:
    void search();
    void importWorkUnits();

protected:
    VertriebWorkUnits();
    void onLoad() override;

private:
    QLineEdit *search_ = nullptr;
    QTreeWidget *list_ = nullptr;

    friend class ZTWindow;
};
