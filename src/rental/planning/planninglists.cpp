/*
 * Fills small widgets and caption lists for the planning windows from plain arrays, keeping no
 * state of its own between calls.
 */
#include "rental/planning/planninglists.h"

#include "core/imagelist.h"
#include "core/zttranslator.h"
#include "platform/widgets/forms_toolbar.h"

#include <QComboBox>
#include <QToolBar>

namespace rentalplanning {

QStringList translatedCaptions(std::span<const char *const> captions) {
    QStringList out;
    for (const char *c : captions)
        out << translateText(QString::fromUtf8(c));
    return out;
}

void fillYearsAround(QComboBox *box, int year) {
    box->clear();
    for (int y = year - 2; y <= year + 2; ++y)
        box->addItem(QString::number(y));
    // Index 2 is the given year itself: 2024 fills 2022 to 2026, and 2024 is chosen.
    box->setCurrentIndex(2);
}

QToolBar *keyToolbar(QWidget *parent, std::initializer_list<KeyButton> buttons,
                     std::function<void(const QString &key)> click) {
    auto *bar = new QToolBar(parent);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    for (const KeyButton &b : buttons) {
        if (!b.key) {
            bar->addSeparator();
            continue;
        }
        forms::addButton(bar, QString::fromLatin1(b.key), QString::fromUtf8(b.caption),
                         b.icon ? imageListIcon(QString::fromLatin1(b.icon)) : QIcon(),
                         QString::fromUtf8(b.tooltip));
    }
    // Runs after the loop, when the bar holds its buttons; click is moved, so it must not be used
    // afterwards in this function.
    forms::dispatchKeys(bar, std::move(click));
    return bar;
}

} // namespace rentalplanning
