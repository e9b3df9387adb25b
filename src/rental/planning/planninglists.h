#pragma once

// What the planning windows' lists and filters build alike: translated
// column captions, the year choice around this year and a toolbar of keyed
// buttons.
//
//     list_->setHeaderLabels(rentalplanning::translatedCaptions(kColumns));
//     toolbar_ = rentalplanning::keyToolbar(this, {{"Suchen", "Suchen", "search", "Suchen"}},
//                                           [this](const QString &key) { toolbarClick(key); });

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <span>

class QComboBox;
class QToolBar;
class QWidget;

namespace rentalplanning {

QStringList translatedCaptions(std::span<const char *const> captions);

// The five years from two before year to two after it, year chosen.
void fillYearsAround(QComboBox *box, int year);

// A button of keyToolbar; a null key stands for a separator, a null caption,
// icon or tooltip for none.
struct KeyButton {
    const char *key = nullptr;
    const char *caption = nullptr;
    const char *icon = nullptr;
    const char *tooltip = nullptr;
};

// The toolbar "Toolbar1" with the buttons in order, every click going to
// click with the button's key.
QToolBar *keyToolbar(QWidget *parent, std::initializer_list<KeyButton> buttons,
                     std::function<void(const QString &key)> click);

} // namespace rentalplanning
