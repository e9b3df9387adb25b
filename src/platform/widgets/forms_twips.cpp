/*
 * Converts lengths between pixels and twips with a factor for each axis, read from the primary
 * screen on every call, and rounds to the nearest whole number.
 */
#include "platform/widgets/forms_twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

namespace forms {

namespace {

double twipsPerPixel(bool horizontal) {
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi =
        screen ? (horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY())
               : 96.0;
    // At 96 dpi this is 15: 100 twips make 7 pixels, which convert back to 105.
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

} // namespace

int pixelToTwipsX(int pixels) {
    return qRound(pixels * twipsPerPixel(true));
}
int pixelToTwipsY(int pixels) {
    return qRound(pixels * twipsPerPixel(false));
}
int twipsToPixelX(int twips) {
    return qRound(twips / twipsPerPixel(true));
}
int twipsToPixelY(int twips) {
    return qRound(twips / twipsPerPixel(false));
}

} // namespace forms
