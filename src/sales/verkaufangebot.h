#pragma once

// The sales offer: vehicles offered to one customer, each with a price and
// a remark, saved with one request. Always a window of its own.
//
//     verkaufAngebot::create()->newAngebot(77);       // a new offer with vehicle 77
//     verkaufAngebot::create()->showAngebot("5001");  // a saved one, mode "show"
//
// The vehicle rows are run-time copies of the template row 0, stacked in a
// clipping frame and scrolled a row at a time by VScroll1. Their layout is
// kept in twips, the design's unit, and converted only where it reaches a
// widget. A row keeps its index until it is removed; the save and its reply
// name rows by it. The window shows its own texts as designed (they are
// not translated); its messages and page titles are translated.

#include "shell/ztwindow.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class PlainTextEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class Recordset;

class verkaufAngebot : public ZTWindow {
    Q_OBJECT
public:
    // A fresh window, loaded, not yet shown.
    static verkaufAngebot *create();

    // A new offer; with a vehicle id that vehicle becomes the first row.
    void newAngebot(std::optional<qint64> truck = std::nullopt);
    // False when the offer could not be loaded: the window has said so and
    // is closing.
    bool showAngebot(const QString &nummer);

    // "new", "edit" or "show".
    QString mode() const { return mode_; }

    // One vehicle row: the controls of the arrays with the row's index.
    struct Row {
        int index = 0;
        QFrame *frame = nullptr;
        QLineEdit *modell = nullptr;
        QLineEdit *kategorie = nullptr;
        QLineEdit *fznr = nullptr;
        QLineEdit *freiefznr = nullptr;
        QLineEdit *kennzeichen = nullptr;
        QLineEdit *price = nullptr;
        PlainTextEdit *notice = nullptr;
        QLabel *picture = nullptr;
        QLineEdit *truckId = nullptr;
        QLineEdit *detailId = nullptr;
        QPushButton *link = nullptr;
        QPushButton *remove = nullptr;
        QPushButton *finance = nullptr;
        int topTwips = 0; // inside scrollInner
    };
    // Rows whose frame is shown, in ascending index.
    std::vector<int> visibleRows() const;
    // nullptr for an index no row has.
    const Row *row(int index) const;
    // Rows filled since the window was loaded; never decreases.
    int rowCounter() const { return rowCounter_; }

    // The rows' layout, in twips.
    int rowHeightTwips() const { return rowHeight_; }
    int innerTopTwips() const { return innerTop_; }
    int innerHeightTwips() const { return innerHeight_; }
    QScrollBar *scrollBar() const { return scroll_; }

    // Design sizes, in twips.
    static constexpr int kRowHeight = 1935;
    static constexpr int kOuterWidth = 9255;
    static constexpr int kOuterHeight = 10575;
    static constexpr int kInnerWidth = 8895;

protected:
    void onLoad() override;

private:
    verkaufAngebot();
    friend class ZTWindow;

    // building and modes (verkaufangebot.cpp)
    void buildControls();
    QWidget *buildToolbar();
    QWidget *buildHeader();
    QWidget *buildRows();
    void setMode(const QString &mode);
    void setBadge(QLineEdit *badge, const QString &text);

    // rows (verkaufangebot_rows.cpp)
    Row *makeRow(int index);
    void addTruckRow(const Recordset &record, bool isVehicle);
    void layoutTruckRows();
    void placeInner();
    void scrolled(int value);
    void selectTruck();
    void removeRow(int index);
    void linkRow(int index);
    void financeRow(int index);
    void showPicture(Row &row);

    // save and commands (verkaufangebot_speichern.cpp)
    void save();
    void selectKunde();
    void selectDate();
    void print();
    void openPage(const char *module, const char *title);

    QLineEdit *box(const char *name) const;
    QString text(const char *name) const;
    // The offer's number as an id; none while unsaved or not a number.
    std::optional<qint64> offerId() const;

    QString mode_;
    QWidget *frame1_{};
    // The band's buttons, each in its slot.
    QPushButton *btnSave_{}, *btnPrint_{}, *btnNotes_{}, *btnDocuments_{};
    QWidget *slotSave_{}, *slotPrint_{}, *slotNotes_{}, *slotDocuments_{};
    QLineEdit *numNotices_{}, *numDocuments_{};
    QPushButton *btnSelectKunde_{}, *btnDate_{}, *selectTruck_{};
    PlainTextEdit *anmerkung_{};

    QFrame *scrollOuter_ = nullptr;
    QWidget *scrollInner_ = nullptr;
    QScrollBar *scroll_ = nullptr;
    std::map<int, std::unique_ptr<Row>> rows_;
    int rowHeight_ = kRowHeight;
    int rowCounter_ = 0;
    int innerTop_ = 0;
    int innerHeight_ = 0;
};
