/*
 * Draws a finished chart model and turns mouse positions into signals about its bars. The model
 * stays in twips throughout: painting scales it to pixels, while mouse positions are converted
 * back to twips before segmentAt() looks them up. The owner hands in a new model with setChart()
 * and reacts to the signals.
 */
#include "rental/planning/dispochart.h"
#include "platform/widgets/forms.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

DispoChart::DispoChart(QSize areaTwips, QWidget *parent)
    : QWidget(parent)
    , chart_(dispolayout::emptyChart(areaTwips)) {
    setObjectName(QStringLiteral("Frame1"));
    // Without tracking, Qt reports moves only while a button is held, and hovering would find no
    // bar.
    setMouseTracking(true);
    // Qt no longer clears the background before painting, so paint() has to fill the whole area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DispoChart::setChart(dispolayout::Chart chart) {
    chart_ = std::move(chart);
    update();
}

double DispoChart::scaleX() const {
    return logicalDpiX() / 1440.0;
}

double DispoChart::scaleY() const {
    return logicalDpiY() / 1440.0;
}

QPoint DispoChart::toTwips(QPoint pixels) const {
    return {int(pixels.x() / scaleX()), int(pixels.y() / scaleY())};
}

QPoint DispoChart::toPixels(QPoint twips) const {
    return {qRound(twips.x() * scaleX()), qRound(twips.y() * scaleY())};
}

// At 96 dpi a twip is 1/15 pixel, so an area of 12195 x 8250 twips asks for 813 x 550 pixels.
QSize DispoChart::sizeHint() const {
    return {qRound(chart_.area.width() * scaleX()), qRound(chart_.area.height() * scaleY())};
}

void DispoChart::paint(QPainter &painter, const dispolayout::Chart &chart, const QPalette &palette,
                       double sx, double sy) {
    painter.save();
    painter.scale(sx, sy);
    painter.fillRect(QRectF(0, 0, chart.area.width(), chart.area.height()), QColor(64, 64, 64));
    QPen cellPen(palette.color(QPalette::WindowText));
    // A cosmetic pen stays one pixel wide under the painter's scaling; otherwise its width would
    // shrink with the twips.
    cellPen.setCosmetic(true);
    painter.setPen(cellPen);
    painter.setBrush(palette.color(QPalette::Button));
    for (const dispolayout::DayCell &cell : chart.days)
        painter.drawRect(QRectF(cell.rect));
    QPen barPen(Qt::black);
    barPen.setCosmetic(true);
    painter.setPen(barPen);
    for (const dispolayout::Segment &s : chart.segments) {
        painter.setBrush(forms::fromBgr(s.colour));
        painter.drawRect(QRectF(s.rect()));
    }
    painter.restore();
}

void DispoChart::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paint(painter, chart_, palette(), scaleX(), scaleY());
}

void DispoChart::mouseMoveEvent(QMouseEvent *event) {
    const QPoint twips = toTwips(event->position().toPoint());
    if (const dispolayout::Segment *s = dispolayout::segmentAt(chart_, twips))
        emit barHovered(*s, twips);
    else
        emit areaHovered();
}

void DispoChart::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint twips = toTwips(event->position().toPoint());
    if (const dispolayout::Segment *s = dispolayout::segmentAt(chart_, twips))
        emit barDoubleClicked(s->row);
}

// No further move arrives once the pointer is outside, so leaving has to report the end of
// hovering itself.
void DispoChart::leaveEvent(QEvent *) {
    emit areaHovered();
}
