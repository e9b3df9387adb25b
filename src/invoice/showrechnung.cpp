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

#include <functional>
#include <map>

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

showrechnung::~showrechnung() = default;

// What each toolbar key runs; keys without an entry do nothing yet.
void showrechnung::toolbarClick(const QString &key) {
    static const std::map<QString, std::function<void(showrechnung *)>> operations = {
        {QStringLiteral("Speichern"), &showrechnung::rechnungSpeichern},
        {QStringLiteral("Drucken"), &showrechnung::rechnungDrucken},
        {QStringLiteral("eInvoice"), &showrechnung::eRechnungVersenden},
    };
    const QAction *button = toolbarButton(key);
    if (!button || !button->isEnabled())
        return;
    if (const auto it = operations.find(key); it != operations.end())
        it->second(this);
}

QAction *showrechnung::toolbarButton(const QString &key) const {
    for (QAction *a : toolbar_->actions())
        if (a->objectName() == key)
            return a;
    return nullptr;
}

void showrechnung::enableKeys(const QStringList &keys, bool enabled) {
    for (const QString &key : keys)
        if (QAction *a = toolbarButton(key))
            a->setEnabled(enabled);
}

void showrechnung::stornoAnzeigen() {
    stornoBackground_->show();
    stornoLabel_->show();
    btnRechnungsart_->hide();
    for (QAction *a : toolbar_->actions())
        if (!a->objectName().isEmpty())
            a->setEnabled(a->objectName() == u"documents" || a->objectName() == u"notices");
}

void showrechnung::waehrungEinstellen() {
    const int index = int(Module4::leadingNumber(settingsStore().text(QStringLiteral("WAEHRUNG"))));
    currency_->setCurrentIndex(index >= 0 && index < currency_->count() ? index : -1);
    currency_->setEnabled(
        settingsStore().value(QStringLiteral("ENABLE_MULTIPLE_CURRENCIES")).toBool());
}

void showrechnung::setFourthTab(const QString &caption) {
    removeFourthTab();
    tabs_->addTab(caption);
}

void showrechnung::removeFourthTab() {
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
    return ::boxText(text1_[index]);
}

void showrechnung::setText1(int index, const QString &text) {
    ::setBoxText(text1_[index], text);
}

QString showrechnung::boxText(const QString &control) const {
    const auto *box = findChild<QWidget *>(control);
    return box ? ::boxText(box) : QString();
}

void showrechnung::setBoxText(const QString &control, const QString &text) {
    if (auto *box = findChild<QWidget *>(control))
        ::setBoxText(box, text);
}
