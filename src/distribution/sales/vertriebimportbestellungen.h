#pragma once

// Uploads an order export of the maker's ordering system (a spreadsheet) to
// the server, which updates the orders from it, and shows the counts, notes
// and errors of its answer. A fresh window per menu click
// ("new:VertriebImportBestellungen").

#include "shell/ztwindow.h"

class PlainTextEdit;
class QLineEdit;

class VertriebImportBestellungen : public ZTWindow {
    Q_OBJECT
public:
    // The button "Herstellerdatei importieren"; false when nothing was
    // imported (cancelled, unreadable file, refused upload).
    bool importFile();

private:
    VertriebImportBestellungen();
    friend class ZTWindow;

    QLineEdit *recordsetCnt_{}, *updateCnt_{};
    PlainTextEdit *messages_{}, *importErrors_{};
};
