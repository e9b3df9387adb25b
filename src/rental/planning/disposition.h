#pragma once

// The dispatch chart of one vehicle's year: twelve month rows of day cells
// with the vehicle's contracts, reservations and planned leasing returns as
// bars; hovering reads a booking, a double-click opens it.
//
//     Disposition::create()->change_car("90102");   // header, then the bars
//     w->fzdispo("90102");                          // only the bars of the year shown
//
// fzdispo neither reads nor sets the vehicle (Text1): a page that calls it on
// a new window gets bars under an empty header, and its year and reload
// buttons do nothing.

#include "rental/planning/dispolayout.h"
#include "shell/ztwindow.h"

#include <QString>

#include <memory>

class DispoChart;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QToolButton;
class QPushButton;
class ZTConsumer;

class Disposition : public ZTWindow {
    Q_OBJECT
public:
    // The shared chart (vehicle form), loaded.
    static Disposition *instance();
    // A chart of its own (hand-off, page links), loaded.
    static Disposition *create();

    // Loads the vehicle's header and draws its bookings; a vehicle the server
    // does not know closes the window.
    void change_car(const QString &id);
    // Draws the vehicle's bookings for the year shown.
    void fzdispo(const QString &id);

    // The year buttons; the bars follow only for a year above 0 and once a
    // vehicle is loaded.
    void previousYear();
    void nextYear();
    // The vehicle picker, then change_car for the chosen vehicle.
    void chooseVehicle();
    // Opens the record of booking row `row` (a contract or reservation in a
    // window of its own, a leasing return on the vehicle form).
    void openBooking(int row);

    // The tooltip text of booking row `row`, lines joined by CR LF.
    QString tipText(int row) const;
    // The booking table of the last fzdispo (nullptr before the first).
    const ZTConsumer *bookings() const { return bookings_.get(); }
    const dispolayout::Chart &chart() const;

    // The chart area and the tooltip box, in twips.
    static constexpr QSize kArea{12195, 8250};
    static constexpr QSize kTip{2595, 1875};
    // The chart area's place in the window's design.
    static constexpr QPoint kAreaOrigin{630, 990};

protected:
    void onLoad() override;
    void placeOnShow() override;

private:
    Disposition();
    friend class ZTWindow;

    void buildControls();
    void fitHeaderGrid();
    void showTip(const dispolayout::Segment &segment, QPoint twips);
    void hideTip();
    bool moveToRow(int row) const;
    QString field(int row, const char *name) const;
    bool vehicleLoaded() const;

    QPushButton *command2_{}, *command3_{};
    QLineEdit *text1_{}, *text2_{};
    QTableWidget *auto_ = nullptr;
    QToolButton *command4_{}, *command5_{};
    QList<QToolButton *> tage_;
    QList<QToolButton *> monate_;
    DispoChart *chart_ = nullptr;
    QPlainTextEdit *tip_ = nullptr;
    std::shared_ptr<ZTConsumer> bookings_;
};
