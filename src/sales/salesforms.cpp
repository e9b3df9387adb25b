/*
 * Builds the small widgets of the sales windows and sets their colours. Each builder makes its
 * widget as a child of the given parent, so Qt deletes it together with that parent. lineBox
 * colours its Data boxes through setBackground, which changes one palette role and keeps the
 * others.
 */
#include "sales/salesforms.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "net/module4_rights.h"
#include "rental/planning/rentalforms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace salesforms {

namespace {
// The bytes run blue, green, red: 0xC0FFFF is red 255, green 255, blue 192.
constexpr unsigned kLightYellow = 0xC0FFFF;
} // namespace

int twipsX(int twips) {
    return Module4::twipsToPixelX(twips);
}

int twipsY(int twips) {
    return Module4::twipsToPixelY(twips);
}

QLineEdit *lineBox(QWidget *parent, const char *name, Look look) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(look != Look::Edit);
    if (look == Look::Data)
        setBackground(e, rentalforms::fromBgr(kLightYellow), QPalette::Base);
    return e;
}

QLabel *caption(QWidget *parent, const char *text) {
    return new QLabel(QString::fromUtf8(text), parent);
}

QPushButton *imageButton(QWidget *parent, const char *name, const char *image,
                         const QString &tooltip) {
    auto *b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tooltip);
    const QString key = QString::fromLatin1(image);
    // Without a main window the icon stays null and the theme lookup below takes over.
    if (HauptInterface *main = mainWindow())
        b->setIcon(main->imageListIcon(key));
    // A picture the list lacks is a theme name.
    if (b->icon().isNull())
        b->setIcon(
            QIcon::fromTheme(key, b->style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    return b;
}

// A null widget is ignored here; background() answers one with an invalid colour.
void setBackground(QWidget *w, const QColor &colour, QPalette::ColorRole role) {
    if (!w)
        return;
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
}

QColor background(const QWidget *w, QPalette::ColorRole role) {
    return w ? w->palette().color(role) : QColor();
}

QFont verdana(int points) {
    QFont f(QStringLiteral("Verdana"), points);
    // The hint lets Qt pick another sans serif where Verdana is not installed.
    f.setStyleHint(QFont::SansSerif);
    return f;
}

} // namespace salesforms
