#pragma once

// The dispatch chart as a model in twips: twelve month rows of day cells in
// the chart area, and one bar segment per month a booking touches. The
// chart widget only scales it to pixels and paints it.
//
//     const auto chart = dispolayout::layoutYear(bookings, 2024, {12195, 8250});
//     for (const auto &s : chart.segments) ... s.left, s.top, s.width ...
//
// Colours are Windows colour values (0x00BBGGRR), as the bookings' row
// numbers make them.

#include <QDate>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace dispolayout {

// The fields of one booking row that decide its bar.
struct Booking {
    QString typ;
    QString beginn;
    QString ende;
};

// Contract lane on top, reservations in the middle, leasing returns below.
enum class Lane { Contract = 0, Reservation = 1, LeasingReturn = 2 };

struct Segment {
    int row = 0; // the booking's position in the reply, from 0
    Lane lane = Lane::Contract;
    int month = 1; // 1..12
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    unsigned colour = 0; // 0x00BBGGRR
    QRect rect() const { return {left, top, width, height}; }
};

struct DayCell {
    int month = 1;
    int day = 1;
    QRect rect;
};

struct Chart {
    QSize area;        // the chart area in twips
    int rowHeight = 0; // H
    int dayWidth = 0;  // W
    std::vector<DayCell> days;
    std::vector<Segment> segments; // in drawing order: later ones lie on top
};

// The kind of a booking as the chart reads it (Val of the field).
double typOf(const QString &typ);
// "noend" and "0000-00-00" mark a booking without end.
bool isOpenEnd(const QString &ende);
// The colour of booking row k; past the 24-bit range it wraps.
unsigned rowColour(int row);
constexpr unsigned kLeasingReturnColour = 0xDDDDDD;

// Row height and day width of a chart area, the 366 cells of the 2004
// layout (they do not change with the year).
Chart emptyChart(QSize area);
// The bars of the bookings for the year. A booking whose dates do not read
// or that lies wholly outside the year draws nothing; an open end runs to
// 31 December, an earlier start begins on 1 January, an end before its
// start is swapped with it.
Chart layoutYear(const std::vector<Booking> &bookings, int year, QSize area);

// The topmost segment under a point of the chart area, if any.
const Segment *segmentAt(const Chart &chart, QPoint twips);

// Where the tooltip box goes, in the window's twips: below the pointer in
// the upper half of the chart area, above it in the lower half, shifted left
// by half its width in the right half. pointerY counts from the window's
// top, pointerX from the chart area's left edge.
QPoint tipPlace(int pointerY, int pointerX, QSize area, QSize box);

} // namespace dispolayout
