/*
 * Sets read-only state and colours of form widgets through their palettes. setLook() and
 * setLocked() combine the two, and setBackground() and background() choose the same palette role
 * for a given widget, so a colour set by one is read back by the other.
 */
#include "platform/widgets/forms_looks.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace forms {

QColor fromBgr(unsigned bgr) {
    // Red is in the lowest byte: 0xC0FFFF gives red 255, green 255, blue 192, the same as
    // kLightYellow.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void setLook(QLineEdit *box, Look look) {
    box->setReadOnly(look != Look::Edit && look != Look::Free);
    switch (look) {
    case Look::Edit:
    // No colour is set here, so a box coloured earlier keeps that colour.
    case Look::ReadOnly:
        break;
    case Look::Free:
        setPaletteColour(box, kWhite);
        break;
    case Look::Locked:
        setPaletteColour(box, kLightYellow);
        break;
    case Look::Data:
        setPaletteColour(box, kDataYellow);
        break;
    }
}

// Other kinds of widget only change colour. The box must not be null, as setLocked() hands it to
// qobject_cast and then to the colouring.
void setLocked(QWidget *box, bool locked) {
    if (auto *e = qobject_cast<QLineEdit *>(box))
        e->setReadOnly(locked);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(box))
        p->setReadOnly(locked);
    else if (auto *t = qobject_cast<QTextEdit *>(box))
        t->setReadOnly(locked);
    setBackground(box, locked ? kLightYellow : kWhite);
}

void setPaletteColour(QWidget *w, const QColor &colour, QPalette::ColorRole role) {
    if (!w)
        return;
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

QColor paletteColour(const QWidget *w, QPalette::ColorRole role) {
    return w ? w->palette().color(role) : QColor();
}

void setBackground(QWidget *w, const QColor &colour) {
    if (!w)
        return;
    if (qobject_cast<QLabel *>(w)) {
        // A label does not paint its own background unless this is on.
        w->setAutoFillBackground(true);
        setPaletteColour(w, colour, QPalette::Window);
    } else {
        setPaletteColour(w, colour, QPalette::Base);
    }
}

QColor background(const QWidget *w) {
    return paletteColour(w, qobject_cast<const QLabel *>(w) ? QPalette::Window : QPalette::Base);
}

} // namespace forms
