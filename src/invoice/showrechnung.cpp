/*
 * Sets up the invoice editor window and gives access to its tabs, frames and boxes. The
 * constructor builds the controls before any other step, because the control pointers start out
 * null and the later calls use them.
 */
#include "invoice/showrechnung.h"

#include "core/module4_amounts.h"
#include "core/session.h"
#include "platform/widgets/formcontrols.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>


showrechnung::showrechnung()
    : ZTWindow(QStringLiteral("showrechnung"), {11800, 8600}) {
    setWindowTitle(QStringLiteral("Rechnungsassistent"));
    buildControls();
    connectHandlers();
    installInputRules();
    installPositionRules();
    stornoBackground_->hide();
    showFrame(0);
}

void showrechnung::setFourthTab(const QString &caption) {
    removeFourthTab();
    tabs_->addTab(caption);
}

void showrechnung::removeFourthTab() {
    // Removes from the end, so the first three tabs keep their indexes; with three or fewer
    // nothing happens.
    while (tabs_->count() > 3)
        tabs_->removeTab(tabs_->count() - 1);
}

int showrechnung::tabCount() const {
    return tabs_->count();
}

int showrechnung::currentFrame() const {
    return frames_->currentIndex();
}

void showrechnung::showFrame(int index) {
    frames_->setCurrentIndex(index);
}

QString showrechnung::text1(int index) const {
    // The leading :: is needed, as the member boxText would otherwise hide the free function. The
    // index must be within 0 to 21.
    return ::boxText(text1_[index]);
}

void showrechnung::setText1(int index, const QString &text) {
    ::setBoxText(text1_[index], text);
}

QString showrechnung::boxText(const QString &control) const {
    const auto *box = findChild<QWidget *>(control);
    // An unknown control name reads as empty text, just like an empty box.
    return box ? ::boxText(box) : QString();
}

void showrechnung::setBoxText(const QString &control, const QString &text) {
    if (auto *box = findChild<QWidget *>(control))
        ::setBoxText(box, text);
}
