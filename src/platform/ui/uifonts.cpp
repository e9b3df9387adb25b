/*
 * Chooses Liberation Sans if the font database lists it, else the default font's family; install()
 * and arial() share that one cached answer, while verdana() leaves the fallback to Qt's style
 * hint.
 */
#include "platform/ui/uifonts.h"

#include <QApplication>
#include <QFontDatabase>

namespace uifonts {
namespace {

const QString kLiberation = QStringLiteral("Liberation Sans");

bool haveLiberation() {
    // Looked up once per process: a font added after the first call goes unnoticed.
    static const bool have = QFontDatabase::families().contains(kLiberation);
    return have;
}

} // namespace

QString sansFamily() {
    return haveLiberation() ? kLiberation : QFont().family();
}

void install() {
    if (!haveLiberation())
        return;
    for (const char *family : {"Arial", "MS Sans Serif", "Microsoft Sans Serif"})
        QFont::insertSubstitution(QString::fromLatin1(family), kLiberation);
    QFont font = QApplication::font();
    if (font.family() == kLiberation)
        return;
    // Changed on a copy of the current font, so its point size stays.
    font.setFamilies({kLiberation});
    QApplication::setFont(font);
}

QFont arial(int pointSize, int weight) {
    QFont font(sansFamily(), pointSize, weight);
    font.setFamilies({QStringLiteral("Arial"), sansFamily()});
    return font;
}

QFont verdana(int pointSize) {
    QFont f(QStringLiteral("Verdana"), pointSize);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

} // namespace uifonts
