#pragma once

// The chart area of the dispatch chart: paints a dispolayout::Chart scaled
// from twips to pixels (px = twips × logical dpi / 1440) and tells which bar
// the pointer is over.

#include "rental/planning/dispolayout.h"

#include <QWidget>

class DispoChart : public QWidget {
    Q_OBJECT
public:
    explicit DispoChart(QSize areaTwips, QWidget *parent = nullptr);

    void setChart(dispolayout::Chart chart);
    const dispolayout::Chart &chart() const { return chart_; }

    // Pixels of this widget to twips of the chart area and back.
    QPoint toTwips(QPoint pixels) const;
    QPoint toPixels(QPoint twips) const;
    QSize sizeHint() const override;

    // Paints the chart into any device (the benchmark paints into an image).
    static void paint(QPainter &painter, const dispolayout::Chart &chart, const QPalette &palette,
                      double scaleX, double scaleY);

signals:
    // The pointer is over the segment (a bar of booking row segment.row);
    // twips counts from the chart area's top left corner.
    void barHovered(const dispolayout::Segment &segment, QPoint twips);
    // The pointer is over a day cell or a gap.
    void areaHovered();
    void barDoubleClicked(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    double scaleX() const;
    double scaleY() const;

    dispolayout::Chart chart_;
};
