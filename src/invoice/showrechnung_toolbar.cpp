// The toolbar of the invoice window: what a click runs, which buttons each
// state of the editor offers, the cancelled look, the currency set-up and
// the invoice's web modules.

#include "invoice/showrechnung.h"

#include "core/session.h"
#include "core/windows.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include <functional>
#include <map>

void showrechnung::toolbarClick(const QString &key) {
    static const std::map<QString, std::function<void(showrechnung *)>> operations = {
        {QStringLiteral("Speichern"), &showrechnung::rechnungSpeichern},
        {QStringLiteral("Drucken"), &showrechnung::rechnungDrucken},
        {QStringLiteral("eInvoice"), &showrechnung::eRechnungVersenden},
        {QStringLiteral("notices"),
         [](showrechnung *w) { w->objektModulZeigen("NoticesController", "Notizen zu Rechnung"); }},
        {QStringLiteral("documents"),
         [](showrechnung *w) {
             w->objektModulZeigen("DocumentsController", "Dokumente zu Rechnung");
         }},
        {QStringLiteral("erweitert"), &showrechnung::erweitertZeigen},
        {QStringLiteral("storno"), &showrechnung::rechnungStornieren},
        {QStringLiteral("gutschrift"), &showrechnung::gutschriftErstellen},
        {QStringLiteral("printmaut"), &showrechnung::mautlisteDrucken},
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

// Every keyed button and separator off, then the given ones on.
void showrechnung::onlyKeys(const QStringList &keys) {
    for (QAction *a : toolbar_->actions())
        if (a->isSeparator() || !a->objectName().isEmpty())
            a->setEnabled(keys.contains(a->objectName()));
}

void showrechnung::setModuleState(const QString &status) {
    if (status != u"new")
        return;
    stornoBackground_->hide();
    onlyKeys({QStringLiteral("Speichern")});
    isPrinted_->setChecked(false);
    isMailed_->setChecked(false);
}

bool showrechnung::storniert() const {
    return stornoLabel_->isVisibleTo(this);
}

void showrechnung::stornoAnzeigen() {
    stornoBackground_->show();
    stornoLabel_->show();
    btnRechnungsart_->hide();
    positionsBefehleSchalten(false);
    toolbarZustand();
}

// A cancelled invoice cannot be saved again: its positions are not edited
// either. Loading another invoice and every builder turn them on again.
void showrechnung::positionsBefehleSchalten(bool on) {
    for (const char *name : {"Command5", "Command6", "Command7", "Command8"})
        if (auto *b = findChild<QPushButton *>(QLatin1String(name)))
            b->setEnabled(on);
}

void showrechnung::toolbarZustand() {
    if (text1(0).isEmpty())
        onlyKeys({QStringLiteral("Speichern")});
    else if (storniert())
        onlyKeys({QStringLiteral("documents"), QStringLiteral("notices")});
}

// "EUR" (the demo login) or "1.5" is no index: the first currency. A whole
// number outside the list selects none.
void showrechnung::waehrungEinstellen() {
    bool ok = false;
    int index = settingsStore().text(QStringLiteral("WAEHRUNG")).trimmed().toInt(&ok);
    if (!ok)
        index = 0;
    currency_->setCurrentIndex(index >= 0 && index < currency_->count() ? index : -1);
    currency_->setEnabled(
        settingsStore().value(QStringLiteral("ENABLE_MULTIPLE_CURRENCIES")).toBool());
}

// The web modules take the invoice id into their address: only a real one.
std::optional<qint64> showrechnung::rechnungsId() const {
    return windows::parseId(Variant(text1(0).trimmed()));
}

// Notes and documents of the invoice.
void showrechnung::objektModulZeigen(const char *module, const char *title) {
    const std::optional<qint64> id = rechnungsId();
    if (!id)
        return;
    shell::showWebModule(
        {.module = QLatin1String(module),
         .action = QStringLiteral("doShow"),
         .modal = true,
         .params = QStringLiteral("object=rechnungen&object_id=") + QString::number(*id),
         .title = shell::translate(QString::fromUtf8(title)) + u' ' + rechnungnrFrei_->text()});
}

void showrechnung::erweitertZeigen() {
    const std::optional<qint64> id = rechnungsId();
    if (!id)
        return;
    shell::showWebModule({.module = QStringLiteral("RechnungController"),
                          .action = QStringLiteral("showActions"),
                          .modal = true,
                          .params = QStringLiteral("id=") + QString::number(*id),
                          .title = shell::translate(QStringLiteral("Erweiterte Funktionen")),
                          .widthTwips = 6000,
                          .heightTwips = 2400});
}
