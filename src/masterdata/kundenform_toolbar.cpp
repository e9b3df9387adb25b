// The toolbar of the customer form: its keys, their enabled states, the
// customer's server pages and the address copy.

#include "masterdata/kundenform.h"

#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/module4_rights.h"
#include "platform/widgets/limitedtextedit.h"
#include "print/druckmodul.h"
#include "print/listenquellen.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

// The customer's server pages by toolbar key.
struct WebPage {
    // Compared with the key that toolbarClicked passes on, so it must match the toolbar's spelling
    // exactly.
    const char *key;
    const char *module;
    const char *action;
    const char *params; // the customer number follows
    const char *title;
    // Decides whether the customer number is put behind the translated title.
    bool numberInTitle;
    bool sharedWindow; // else a new 500 by 500 pixel window
};

// For customer 4711 the "documents" row gives the parameters "object=kunden&object_id=4711" and
// the title "Dokumente zu Kunde 4711", while "admin" keeps its title without a number. A new page
// needs a row here and a toolbar key of the same name, but no new branch in toolbarClicked.
constexpr WebPage kPages[] = {
    {"notices", "NoticesController", "doShow", "object=kunden&object_id=", "Notizen zu Kunde", true,
     true},
    {"documents", "DocumentsController", "doShow", "object=kunden&object_id=", "Dokumente zu Kunde",
     true, true},
    {"admin", "KundenController", "showCustomerModuleEdit",
     "id_kunde=", "Erweiterte Kundenfunktionen", false, true},
    {"merkliste", "MerklisteController", "doEdit", "object=kunden&id_object=", "Merkzettel Kunde",
     true, false},
    {"mietpreise", "MietpreiseController", "editCustomerPrice",
     "id_kunde=", "Kundenspezifische Mietpreise", true, false},
    {"btn_opos", "KundenController", "showOpos", "id_kunde=", "OPOS-Liste", true, false},
};

} // namespace

// Keys with an action of their own are handled by name; the rest go to showWebPage, which ignores
// a key it finds no page for.
void kundenform::toolbarClicked(const QString &key) {
    if (key == u"Neu")
        neu_kunde();
    else if (key == u"Speichern")
        kundeSpeichern();
    else if (key == u"delete")
        kundeLoeschen();
    else if (key == u"copy")
        copyToClipboard();
    else if (key == u"Drucken")
        printList();
    else
        showWebPage(key);
}

// Copies the list as shown, in its present row order, into headings and rows for the printing
// module.
void kundenform::printList() {
    if (listView1_->topLevelItemCount() == 0)
        return; // the key is off then
    // The headings cover all columns, including column 0.
    QStringList headings;
    for (int c = 0; c < listView1_->columnCount(); ++c)
        headings << listView1_->headerItem()->text(c);
    QList<ListRow> rows;
    for (int i = 0; i < listView1_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = listView1_->topLevelItem(i);
        // Column 0 becomes the row's own text and the others its subItems, so a list of 5 columns
        // gives 5 headings but 4 subItems per row.
        ListRow row{item->text(0), {}};
        for (int c = 1; c < listView1_->columnCount(); ++c)
            row.subItems << item->text(c);
        rows << row;
    }
    Druckmodul::druckTabelle(windowTitle(), listCriteria_, headings, rows, Variant(0));
}

// The one place that sets the "Drucken" key. It depends on the rows in the list and not on the
// customer, so call it after each change to listView1_.
void kundenform::updatePrintKey() {
    keys_.value(QStringLiteral("Drucken"))->setEnabled(listView1_->topLevelItemCount() > 0);
}

// Looks the key up in kPages and opens the first match with the customer number added to
// parameters and, where wanted, title.
void kundenform::showWebPage(const QString &key) {
    const QString number = text(QStringLiteral("kdnr"));
    for (const WebPage &page : kPages) {
        if (key != QLatin1String(page.key))
            continue;
        // Every page belongs to a customer; without one there is nothing to show.
        if (number.isEmpty())
            return;
        // Translated before the number is added, so the lookup sees the fixed text and not a
        // different one for each customer.
        QString title = shell::translate(QString::fromUtf8(page.title));
        if (page.numberInTitle)
            title += u' ' + number;
        // A window of its own opens at 500 by 500 pixels.
        const bool own = !page.sharedWindow;
        // Width and height are given in twips, hence the conversion from pixels; a shared window
        // gets 0 for both.
        shell::showWebModule({.module = QString::fromLatin1(page.module),
                              .action = QString::fromLatin1(page.action),
                              .modal = true,
                              .params = QString::fromLatin1(page.params) + number,
                              .title = title,
                              .widthTwips = own ? Module4::pixelToTwipsX(500) : 0,
                              .heightTwips = own ? Module4::pixelToTwipsY(500) : 0,
                              .sharedWindow = page.sharedWindow});
        return;
    }
}

// Always twelve lines in a fixed order, joined with Windows line ends. An empty box still takes up
// its line, so the fax number, for example, is the fifth line for every customer.
QString kundenform::clipboardText() const {
    const auto t = [this](const char *name) { return text(QString::fromLatin1(name)); };
    return QStringList{t("firma"),     t("strasse"), t("plz") + u' ' + t("ort"),
                       t("land"),      t("fax"),     t("tel"),
                       t("email"),     t("www"),     t("anname") + u' ' + t("anvorname"),
                       t("antelefon"), t("anhandy"), t("anemail")}
        .join(QStringLiteral("\r\n"));
}

void kundenform::copyToClipboard() {
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(clipboardText());
    ZTBox().show(Variant(QStringLiteral("Kunde wurde erfolgreich in die Zwischenablage kopiert.")),
                 ZTBox::vbOKOnly, QStringLiteral("Kopieren"));
}

// Switches on the keys named and switches off the others, so callers pass the full set they want.
// Names that are not on the toolbar have no effect, and "Drucken" is left as updatePrintKey set
// it.
void kundenform::enableOnly(const QStringList &keys) {
    for (auto it = keys_.begin(); it != keys_.end(); ++it)
        if (it.key() != u"Drucken")
            it.value()->setEnabled(keys.contains(it.key()));
}
