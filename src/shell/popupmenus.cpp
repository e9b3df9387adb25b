/*
 * Builds the main window's popup menus once and reports the user's choice through the main window.
 * The zustand and picmenu items write a code into its Tag, the Selector sets its menu response,
 * and the toll items call an operation of another window. Callers fill the Selector with
 * setSelectorEntries first and then call popUp, which does nothing while that list is empty. Menus
 * and items are found by case-folded name, so the lookup tables must follow every item that is
 * added or deleted.
 */
#include "shell/popupmenus.h"

#include "core/windows.h"
#include "shell/haupt.h"
#include "shell/haupt_services.h"

#include <QCursor>
#include <QMenu>

namespace {

// Created on first use and empty by default, in which case popUp shows the real menu.
PopupMenus::PopupHook &popupHook() {
    static PopupMenus::PopupHook hook;
    return hook;
}

const QString kSelectorDesignCaption = QStringLiteral("Menu zur Auswahl von SelectBox-Einträgen");

// Qt takes a single & in a menu text as the shortcut mark. "Haus & Hof" becomes "Haus && Hof" and
// is displayed with one &.
QString escapeMnemonic(QString text) {
    return text.replace(u'&', QStringLiteral("&&"));
}

struct CodeItem {
    const char *name;
    const char *caption;
    const char *code; // written to the main window's Tag
    bool visible;
    bool enabled;
};

constexpr CodeItem kZustand[] = {
    {"fv", "siehe Disposition", "0", true, true},
    {"vm", "vermietet", "1", false, true},
    {"iZ", "im Zulauf", "2", true, true},
    {"nv", "nicht verfügbar", "3", false, false},
    {"abverkauf", "Abgang geplant", "4", false, true},
};

// The codes do not follow the row order: pic_import, the first row, writes "2" and pic_delete
// writes "1". Rows may move, but each code has to stay with its name.
constexpr CodeItem kPicmenu[] = {
    {"pic_import", "Importieren", "2", true, true},
    {"pic_reload", "Neu laden", "3", true, true},
    {"pic_delete", "Löschen", "1", true, true},
    {"pic_show", "Originalgröße", "5", true, true},
    {"pic_save_as", "Speichern als...", "4", true, true},
};

struct TollItem {
    const char *name;
    const char *caption;
    const char *operation; // of the toll-trip window Mautabrech
};

constexpr TollItem kMautmenu[] = {
    {"add_vertragnr", "Vertragsnummer manuell zuordnen", "manuelleVertragszuordnung"},
    {"owner", "Als Eigenbedarf markieren", "setEigenbedarf"},
    {"add_notice", "Anmerkung einfügen", "addNotices"},
    {"del_relation", "Zuordnung aufheben", "deleteZuordnung"},
};

} // namespace

void PopupMenus::setPopupHookForTests(PopupHook hook) {
    popupHook() = std::move(hook);
}

PopupMenus::PopupMenus(Haupt *haupt)
    : QObject(haupt)
    , haupt_(haupt) {
    QMenu *selector = addMenu(QStringLiteral("Selector"), QStringLiteral("Selector"));
    // Item 0 is created here and never deleted. setSelectorEntries relies on it as the first
    // element of selectorItems_.
    QAction *first = addItem(selector, QStringLiteral("SelectBoxMenu(0)"),
                             escapeMnemonic(kSelectorDesignCaption));
    selectorItems_.append(first);
    // Connected to the menu and not to single items, so items created later by setSelectorEntries
    // are covered too.
    connect(selector, &QMenu::triggered, this, &PopupMenus::selectorItemChosen);

    const auto addCodeMenu = [this](const QString &name, const QString &title, const auto &table) {
        QMenu *menu = addMenu(name, title);
        for (const CodeItem &c : table) {
            QAction *a = addItem(menu, QString::fromUtf8(c.name), QString::fromUtf8(c.caption));
            a->setVisible(c.visible);
            a->setEnabled(c.enabled);
            const QString code = QString::fromUtf8(c.code);
            // Both code menus write to the same Tag, and closing a menu without a choice leaves
            // the previous code there.
            connect(a, &QAction::triggered, haupt_, [this, code] { haupt_->setTag(code); });
        }
    };
    addCodeMenu(QStringLiteral("zustand"), QStringLiteral("Zustand"), kZustand);
    addCodeMenu(QStringLiteral("picmenu"), QStringLiteral("Bildmenu"), kPicmenu);

    QMenu *maut = addMenu(QStringLiteral("mautmenu1"), QStringLiteral("Mautmenu"));
    for (const TollItem &t : kMautmenu) {
        QAction *a = addItem(maut, QString::fromUtf8(t.name), QString::fromUtf8(t.caption));
        const QString op = QString::fromUtf8(t.operation);
        connect(a, &QAction::triggered, this, [op, a] {
            if (!windows::call(QStringLiteral("Mautabrech"), op))
                shell::notAvailable(a->text());
        });
    }
}

// The menu and its menu action get the same object name, so the action listed by allItems can be
// recognised too. The main window is the parent and owns the menu.
QMenu *PopupMenus::addMenu(const QString &name, const QString &title) {
    auto *menu = new QMenu(title, haupt_);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    menu->setProperty("Tag", QString());
    menus_.insert(name.toCaseFolded(), menu);
    return menu;
}

// Names share one table across all menus: a second item of the same name would take the first
// one's place in item().
QAction *PopupMenus::addItem(QMenu *menu, const QString &name, const QString &caption) {
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    items_.insert(name.toCaseFolded(), a);
    return a;
}

QMenu *PopupMenus::menu(const QString &name) const {
    return menus_.value(name.toCaseFolded());
}

QAction *PopupMenus::item(const QString &name) const {
    return items_.value(name.toCaseFolded());
}

QList<QAction *> PopupMenus::allItems() const {
    QList<QAction *> all;
    // The menus come in hash order, not in the order of creation, each with its own action ahead
    // of its items.
    for (QMenu *m : menus_) {
        all.append(m->menuAction());
        all.append(m->actions());
    }
    return all;
}

// Rebuilds the list around item 0. Going from five entries to three deletes items 1 to 4, reuses
// item 0 for the first entry and creates items 1 and 2 anew.
void PopupMenus::setSelectorEntries(const QList<QPair<QString, QString>> &entries) {
    QMenu *selector = menu(QStringLiteral("Selector"));
    while (selectorItems_.size() > 1) {
        QAction *a = selectorItems_.takeLast();
        // Must happen before the delete: the key comes from the item's name, and a leftover entry
        // would make item() return a dangling pointer.
        items_.remove(a->objectName().toCaseFolded());
        selector->removeAction(a);
        delete a;
    }
    selectorEmpty_ = entries.isEmpty();
    QAction *first = selectorItems_.first();
    if (entries.isEmpty()) {
        first->setText(escapeMnemonic(kSelectorDesignCaption));
        first->setData(QString());
        first->setProperty("label", kSelectorDesignCaption);
        return;
    }
    for (qsizetype k = 0; k < entries.size(); ++k) {
        QAction *a = k == 0
                         ? first
                         : addItem(selector, QStringLiteral("SelectBoxMenu(%1)").arg(k), QString());
        if (k > 0) {
            // New items take over the enabled state of item 0, so a Selector disabled there stays
            // disabled throughout.
            a->setEnabled(first->isEnabled());
            selectorItems_.append(a);
        }
        a->setText(escapeMnemonic(entries[k].second));
        // The unescaped text is kept apart because text() now holds doubled & characters.
        // selectorItemChosen passes this one on.
        a->setProperty("label", entries[k].second);
        a->setData(entries[k].first);
    }
}

void PopupMenus::selectorItemChosen(QAction *item) {
    if (!selectorItems_.contains(item))
        return;
    haupt_->setMenuResponse(Variant(std::make_shared<MenuResponsePair>(
        item->data().toString(), item->property("label").toString())));
}

void PopupMenus::popUp(const QString &name) {
    QMenu *m = menu(name);
    if (!m || (m == menu(QStringLiteral("Selector")) && selectorEmpty_))
        return;
    if (popupHook()) {
        QAction *chosen = popupHook()(m);
        // The hook's answer counts only if a user could have clicked that item. trigger() then
        // runs the same slots as a real choice.
        if (chosen && chosen->isVisible() && chosen->isEnabled() && m->actions().contains(chosen))
            chosen->trigger();
        return;
    }
    m->exec(QCursor::pos());
}
