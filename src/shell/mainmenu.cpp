/*
 * Turns one static table into the menu bar and carries out the entry the user picks. The
 * constructor walks the table once, makes a menu or an action for each row and ties the plain
 * actions to run(), which branches on the row's Act to reach the window registry, a web module or
 * a document. If the registry cannot serve a row, the user is shown the path that menuPath()
 * builds from the same table. The window list is filled separately, from the open child windows,
 * each time it is about to show. Row names are the key that links parents, actions and titles.
 */
#include "shell/mainmenu.h"

#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "shell/haupt.h"
#include "shell/haupt_services.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

// Decides two things for a row: whether the constructor builds a menu (Submenu, WindowList) or a
// plain action (the others), and which branch of run() a click takes. A new value therefore needs
// a look at both places.
enum class Act {
    Submenu,
    Nothing,   // an entry without action
    Open,      // the shared window, activated
    OpenFront, // the same, brought before the other child windows
    Load,      // the shared window; an open one is left as it is
    NewWindow, // a fresh window each time
    Call,      // an operation of a window, which opens its window itself
    Pool,      // the vehicle window with its pool list set
    Web,       // a server web module
    Finance,   // the finance dashboard in the default browser
    Doku,      // the manual in a web-module window
    WindowList // the open child windows
};

// One row of the table. The name must be unique even when case is ignored, because the lookup map
// folds case, while parent has to match the other row's name exactly. The strings are plain
// pointers to literals, so rows can be kept by reference for as long as the program runs.
// Initialisers have to follow the order of the fields here.
struct MainMenu::Entry {
    const char *name;
    const char *parent; // nullptr: in the menu bar
    const char *caption;
    bool hidden = false;
    Act act = Act::Submenu;
    const char *target = nullptr; // window registry name
    const char *op = nullptr;     // operation of target
    const char *arg = nullptr;    // its argument
    const char *module = nullptr; // web module
    const char *action = nullptr;
    bool modal = false;
    bool sharedWindow = false;
    bool sizeFromMain = false; // main window's size less 1000 by 1500 twips
    bool adminOnly = false;
    bool thenOpen = false; // Pool: then open (activate) the window
};

namespace {

using Entry = MainMenu::Entry;

// The whole menu tree in menu order; a submenu's entries follow it.
const Entry kEntries[] = {
    {.name = "verwaltung", .parent = nullptr, .caption = "Fahrzeugstamm"},
    {.name = "verkauf",
     .parent = "verwaltung",
     .caption = "Verkauffahrzeuge",
     .act = Act::Pool,
     .target = "Fahrzeugverwaltung",
     .op = "setFahrzeugpool",
     .arg = "2"},
    {.name = "vermietung",
     .parent = "verwaltung",
     .caption = "Mietfahrzeuge",
     .act = Act::Pool,
     .target = "Fahrzeugverwaltung",
     .op = "setFahrzeugpool",
     .arg = "1",
     .thenOpen = true},
    {.name = "firmen_fz",
     .parent = "verwaltung",
     .caption = "Firmenfahrzeuge",
     .act = Act::Pool,
     .target = "Fahrzeugverwaltung",
     .op = "setFahrzeugpool",
     .arg = "3"},
    {.name = "menu_ext_farvio_neufahrzeuge",
     .parent = "verwaltung",
     .caption = "Neufahrzeuge",
     .hidden = true,
     .act = Act::Call,
     .target = "new:Neuwagen",
     .op = "showNeuwagen"},
    {.name = "verkaufefz",
     .parent = "verwaltung",
     .caption = "Fahrzeughistory",
     .act = Act::Pool,
     .target = "Fahrzeugverwaltung",
     .op = "setFahrzeugpool",
     .arg = "4"},

    {.name = "miete", .parent = nullptr, .caption = "Vermietung"},
    {.name = "DispoKalender",
     .parent = "miete",
     .caption = "Dispositions-Kalender",
     .act = Act::Web,
     .module = "DispositionController",
     .action = "doShowWebcalendar",
     .sizeFromMain = true},
    {.name = "vertragsverwaltung", .parent = "miete", .caption = "Mietvertrag"},
    {.name = "mvneu",
     .parent = "vertragsverwaltung",
     .caption = "neu",
     // The shared form's opener: makemietvertrag takes a vehicle id.
     .act = Act::Open,
     .target = "Mietneu"},
    {.name = "mvverwaltung",
     .parent = "vertragsverwaltung",
     .caption = "Verwaltung",
     .act = Act::Open,
     .target = "Mietverwaltung"},
    {.name = "vermietenmenu",
     .parent = "miete",
     .caption = "Übergabe",
     .act = Act::Call,
     .target = "Checkinout",
     .op = "checkout"},
    {.name = "back",
     .parent = "miete",
     .caption = "Rücknahme",
     .act = Act::Call,
     .target = "Checkinout",
     .op = "checkin"},
    {.name = "resmenu", .parent = "miete", .caption = "Reservierung"},
    {.name = "resneu",
     .parent = "resmenu",
     .caption = "neu",
     // An opener of its own: res_neu of the page links and the hand-off takes an id.
     .act = Act::NewWindow,
     .target = "Reservierung"},
    {.name = "resver",
     .parent = "resmenu",
     .caption = "Verwaltung",
     .act = Act::Open,
     .target = "reslist"},
    {.name = "mietang", .parent = "miete", .caption = "Mietangebot"},
    {.name = "mietangebotneu",
     .parent = "mietang",
     .caption = "neu",
     .act = Act::Call,
     .target = "new:Mietangebot",
     .op = "createMietangebot"},
    {.name = "mietangallg",
     .parent = "mietang",
     .caption = "allgemein",
     .hidden = true,
     .act = Act::Nothing},
    {.name = "maverwaltung",
     .parent = "mietang",
     .caption = "Verwaltung",
     .act = Act::Open,
     .target = "mietangverw"},
    {.name = "mietcheck_intern",
     .parent = "miete",
     .caption = "interner Vermietcheck",
     .act = Act::Open,
     .target = "internmietcheck"},
    {.name = "fzsuche",
     .parent = "miete",
     .caption = "Fahrzeug suchen",
     .act = Act::Open,
     .target = "suchmietfz"},

    {.name = "Anlagen", .parent = nullptr, .caption = "Verkauf"},
    {.name = "Angebotmenu", .parent = "Anlagen", .caption = "Angebot"},
    {.name = "fzangebot",
     .parent = "Angebotmenu",
     .caption = "Angebot kundenspezifisch",
     .act = Act::Call,
     .target = "verkaufAngebotVerwaltung",
     .op = "doShow"},
    {.name = "newsangstamm",
     .parent = "Angebotmenu",
     .caption = "Angebot frei",
     .act = Act::Open,
     .target = "newsAngebotver"},
    {.name = "Kaufvertrag", .parent = "Anlagen", .caption = "Kaufvertrag"},
    {.name = "kaufvertragneu",
     .parent = "Kaufvertrag",
     .caption = "neu",
     .act = Act::Call,
     .target = "new:Kaufneu",
     .op = "makeKaufvertrag"},
    {.name = "Kaufvertragverwaltung",
     .parent = "Kaufvertrag",
     .caption = "Verwaltung",
     .act = Act::Load,
     .target = "Kaufverwaltung"},
    {.name = "menu_external_finance",
     .parent = "Anlagen",
     .caption = "Finanzierungs-Dashboard",
     .act = Act::Finance},
    {.name = "ie_export",
     .parent = "Anlagen",
     .caption = "Export für Internetbörsen",
     .act = Act::Open,
     .target = "internetexport"},

    {.name = "menu_vertrieb_neu", .parent = nullptr, .caption = "Q-Fleet", .hidden = true},
    {.name = "menu_vertrieb_fahrzeuge",
     .parent = "menu_vertrieb_neu",
     .caption = "Fahrzeuge",
     .act = Act::NewWindow,
     .target = "VertriebTrucksListe"},
    {.name = "qfleet_sales", .parent = "menu_vertrieb_neu", .caption = "Sales"},
    {.name = "menu_vertrieb_angebote",
     .parent = "qfleet_sales",
     .caption = "Angebote",
     .act = Act::NewWindow,
     .target = "VertriebAngeboteListe"},
    {.name = "menu_vertrieb_bestellungen_verwalten",
     .parent = "qfleet_sales",
     .caption = "Bestellungen",
     .act = Act::Open,
     .target = "VertriebBestellungenListe"},
    {.name = "menu_vertrieb_aftersales", .parent = "menu_vertrieb_neu", .caption = "After-Sales"},
    {.name = "menu_vertrieb_guarantee",
     .parent = "menu_vertrieb_aftersales",
     .caption = "Garantieanträge",
     .act = Act::NewWindow,
     .target = "VertriebGarantieListe"},
    {.name = "qfleet_spareparts_orders",
     .parent = "menu_vertrieb_aftersales",
     .caption = "Ersatzteil-Aufräge",
     .act = Act::Open,
     .target = "VertriebErsatzteilBestellungListe"},
    {.name = "warehouse", .parent = "menu_vertrieb_neu", .caption = "Lager"},
    {.name = "qfleet_spareparts_admin",
     .parent = "warehouse",
     .caption = "Ersatzteile",
     .act = Act::Open,
     .target = "VertriebErsatzteile"},
    {.name = "warehouse_entry",
     .parent = "warehouse",
     .caption = "Wareneingang",
     .act = Act::OpenFront,
     .target = "Wareneingang"},
    {.name = "qfleet_stammdaten", .parent = "menu_vertrieb_neu", .caption = "Stammdaten"},
    {.name = "qfleet_workunits",
     .parent = "qfleet_stammdaten",
     .caption = "Arbeitswerte",
     .act = Act::Open,
     .target = "VertriebWorkUnits"},
    {.name = "qfleet_configuration",
     .parent = "qfleet_stammdaten",
     .caption = "Konfiguration",
     .act = Act::Open,
     .target = "VertriebKonfiguration"},
    {.name = "qfleet_data_import", .parent = "qfleet_stammdaten", .caption = "Datenimport"},
    {.name = "menu_vertrieb_bestellungen_import_status",
     .parent = "qfleet_data_import",
     .caption = "Bestellinformationen",
     .act = Act::NewWindow,
     .target = "VertriebImportBestellungen"},

    {.name = "verwaltungsmenu", .parent = nullptr, .caption = "Verwaltung"},
    {.name = "kundenanfragen", .parent = "verwaltungsmenu", .caption = "Kundenanfragen"},
    {.name = "menu_mietanfrage",
     .parent = "kundenanfragen",
     .caption = "Mietanfragen",
     .act = Act::Open,
     .target = "mietanfragen_list"},
    {.name = "menu_kaufanfragen",
     .parent = "kundenanfragen",
     .caption = "Kaufanfragen",
     .act = Act::Open,
     .target = "kaufanfragen_list"},
    {.name = "ueberfuehrung_menu",
     .parent = "verwaltungsmenu",
     .caption = "Überführungen",
     .act = Act::Call,
     .target = "UeberfuehrungenListe",
     .op = "Init"},
    {.name = "reparaturmenu",
     .parent = "verwaltungsmenu",
     .caption = "Reparaturaufträge",
     .act = Act::OpenFront,
     .target = "Reparaturuebersicht"},
    {.name = "wartungscheck", .parent = "verwaltungsmenu", .caption = "Wartungscheck"},
    {.name = "checkWartungen",
     .parent = "wartungscheck",
     .caption = "Fällige Wartungen überprüfen",
     .act = Act::Web,
     .module = "WartungscheckController",
     .action = "doCheck"},
    {.name = "wartungAssistent",
     .parent = "wartungscheck",
     .caption = "Assistent Anschreiben Wartungserinnerung",
     .act = Act::Web,
     .module = "WartungscheckController",
     .action = "doFormular"},

    {.name = "Rechnungsverwaltung", .parent = nullptr, .caption = "Buchhaltung"},
    {.name = "rechng", .parent = "Rechnungsverwaltung", .caption = "Rechnungen"},
    {.name = "rechverwaltung",
     .parent = "rechng",
     .caption = "Verwaltung",
     .act = Act::Call,
     .target = "Rechnungen",
     .op = "rechverwaltung",
     .arg = "0"},
    {.name = "rechneu",
     .parent = "rechng",
     .caption = "neu",
     .act = Act::Call,
     .target = "showrechnung",
     .op = "makerechneu"},
    {.name = "proforma", .parent = "Rechnungsverwaltung", .caption = "Pro-Forma-Rechnungen"},
    {.name = "proformaver",
     .parent = "proforma",
     .caption = "Verwaltung",
     .act = Act::Call,
     .target = "Rechnungen",
     .op = "rechverwaltung",
     .arg = "20"},
    {.name = "proformaneu",
     .parent = "proforma",
     .caption = "neu",
     .act = Act::Call,
     .target = "showrechnung",
     .op = "makeproforma"},
    {.name = "menu_geplante_rechnungen",
     .parent = "Rechnungsverwaltung",
     .caption = "geplante Rechnungen",
     .act = Act::Web,
     .module = "RechnungController",
     .action = "listGeplanteRechnungen",
     .modal = true,
     .sharedWindow = true},
    {.name = "menuRechnungslauf", .parent = "Rechnungsverwaltung", .caption = "Rechnungslauf"},
    {.name = "checkbills",
     .parent = "menuRechnungslauf",
     .caption = "Mietrechnungen prüfen",
     .act = Act::OpenFront,
     .target = "mietrechcheck"},
    {.name = "menuAutoRechnungslauf",
     .parent = "menuRechnungslauf",
     .caption = "automatischer Rechnungslauf",
     .act = Act::Open,
     .target = "Rechnungslauf"},
    {.name = "maumen", .parent = "Rechnungsverwaltung", .caption = "Mautabrechnung"},
    {.name = "tollcollectmenu", .parent = "maumen", .caption = "TollCollect"},
    {.name = "importTollCollect",
     .parent = "tollcollectmenu",
     .caption = "Einzelfahrten importieren",
     .act = Act::Web,
     .module = "MautController",
     .action = "doImport",
     .modal = true},
    {.name = "mautrech",
     .parent = "tollcollectmenu",
     .caption = "Einzelfahrten bearbeiten",
     .act = Act::Open,
     .target = "Mautabrech"},
    {.name = "datev_export",
     .parent = "Rechnungsverwaltung",
     .caption = "Export und Import",
     .act = Act::Open,
     .target = "Tagesabschluss"},

    {.name = "WorkFlow", .parent = nullptr, .caption = "WorkFlow"},
    {.name = "agenda",
     .parent = "WorkFlow",
     .caption = "Agenda",
     .act = Act::Open,
     .target = "messages"},

    {.name = "Stammdaten", .parent = nullptr, .caption = "Stammdaten"},
    {.name = "kunden",
     .parent = "Stammdaten",
     .caption = "Kunden",
     .act = Act::Open,
     .target = "kundenform"},
    {.name = "lieferantenmenu",
     .parent = "Stammdaten",
     .caption = "Lieferanten",
     .act = Act::Open,
     .target = "Lieferanten"},
    {.name = "stammintern", .parent = "Stammdaten", .caption = "intern"},
    {.name = "mandanten",
     .parent = "stammintern",
     .caption = "Mandanten",
     .act = Act::Load,
     .target = "mandant"},
    {.name = "ma",
     .parent = "stammintern",
     .caption = "Mitarbeiter",
     .act = Act::Open,
     .target = "Mitarbeiter"},
    {.name = "standortmenu",
     .parent = "stammintern",
     .caption = "Standorte",
     .act = Act::Open,
     .target = "StandortEdit"},
    {.name = "leasingmenu",
     .parent = "stammintern",
     .caption = "Leasingbanken",
     .act = Act::Open,
     .target = "Leasing"},
    {.name = "insurancemenu",
     .parent = "stammintern",
     .caption = "Versicherungen",
     .act = Act::Open,
     .target = "Versicherungen"},
    {.name = "verwasltungfzg", .parent = "stammintern", .caption = "Fahrzeugverwaltung"},
    {.name = "herstellermenu",
     .parent = "verwasltungfzg",
     .caption = "Hersteller / Modelle / Typen",
     .act = Act::Open,
     .target = "Markenverwaltung"},
    {.name = "Kategorienmenu",
     .parent = "verwasltungfzg",
     .caption = "Kategorien",
     .act = Act::Open,
     .target = "kategorien",
     .modal = true},

    {.name = "statOnline",
     .parent = nullptr,
     .caption = "Statistik",
     .act = Act::Web,
     .module = "StatisticController",
     .action = "doListModule"},
    {.name = "curNews",
     .parent = nullptr,
     .caption = "News",
     .act = Act::Web,
     .module = "news",
     .action = "doDisplayList"},
    {.name = "menu_services",
     .parent = nullptr,
     .caption = "Services",
     .hidden = true,
     .act = Act::Web,
     .module = "ServicesController",
     .action = "showMenu",
     .modal = true,
     .sharedWindow = true},

    {.name = "programm", .parent = nullptr, .caption = "Programm"},
    {.name = "optionen",
     .parent = "programm",
     .caption = "Optionen",
     .act = Act::Open,
     .target = "options",
     .modal = true},
    {.name = "fmdesign",
     .parent = "programm",
     .caption = "Formulardesign",
     .act = Act::OpenFront,
     .target = "Formulardesign"},
    {.name = "Administration", .parent = "programm", .caption = "Administration"},
    {.name = "checklists",
     .parent = "Administration",
     .caption = "Checklisten",
     .act = Act::Open,
     .target = "Checklist"},
    {.name = "globalConfig",
     .parent = "Administration",
     .caption = "Konfiguration",
     .act = Act::Web,
     .module = "AdminController",
     .action = "doShow",
     .modal = true,
     .adminOnly = true},

    {.name = "fenster", .parent = nullptr, .caption = "Fenster", .act = Act::WindowList},

    {.name = "infos", .parent = nullptr, .caption = "?"},
    {.name = "dokuOnline", .parent = "infos", .caption = "Dokumentation", .act = Act::Doku},
    {.name = "about",
     .parent = "infos",
     .caption = "Info",
     .act = Act::OpenFront,
     .target = "Information"},
    {.name = "runUpdate",
     .parent = "infos",
     .caption = "Update durchführen",
     .act = Act::Call,
     .target = "Module1",
     .op = "runUpdate"},
};

// Web-module titles that differ from the entry's caption.
const QHash<QString, QString> &webTitles() {
    // Keyed by the entry's name and not by its module, since several entries can share a module:
    // checkWartungen and wartungAssistent both use WartungscheckController but need different
    // titles. An entry that is not listed, such as curNews, keeps its caption.
    static const QHash<QString, QString> titles = {
        {QStringLiteral("DispoKalender"), QStringLiteral("Dispositionskalender")},
        {QStringLiteral("checkWartungen"), QStringLiteral("Fällige Wartungen")},
        {QStringLiteral("wartungAssistent"),
         QStringLiteral("Assistent Anschreiben Wartungsfälligkeit")},
        {QStringLiteral("menu_geplante_rechnungen"), QStringLiteral("Geplante Rechnungen")},
        {QStringLiteral("importTollCollect"), QStringLiteral("Einzelfahrtennachweis importieren")},
        {QStringLiteral("statOnline"), QStringLiteral("Statistik Module")},
        {QStringLiteral("menu_services"), QStringLiteral("Services")},
        {QStringLiteral("globalConfig"), QStringLiteral("Globale Administration")},
    };
    return titles;
}

// Decodes as UTF-8 because the captions contain umlauts. A null pointer gives a null string, so
// the optional fields of a row can be passed in unchecked.
QString text(const char *utf8) {
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

// Menu captions show "&" as a mnemonic; the table's texts are plain.
QString caption(const char *utf8) {
    // Doubles each ampersand, so "A & B" becomes "A && B" and is drawn with a single one.
    // menuPath() reverses this, so the two have to change together.
    return text(utf8).replace(u'&', QStringLiteral("&&"));
}

// Finds the child window by the object name of its inner widget, ignoring case, and stops at the
// first match. This works only where the registry name and the object name agree. If nothing
// matches, the window order stays as it was.
void raiseChildWindow(Haupt *haupt, const QString &name) {
    for (QMdiSubWindow *sub : haupt->mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            // Activating and raising are separate steps: the first makes the window the active
            // one, the second puts it on top of its siblings.
            haupt->mdiArea()->setActiveSubWindow(sub);
            sub->raise();
            return;
        }
}

} // namespace

// Builds everything in a single pass, so the order of the table is the order on screen. The menus
// and actions are children of the main window, which also owns this object, so nothing here has to
// be deleted by hand.
MainMenu::MainMenu(Haupt *haupt)
    : QObject(haupt)
    , haupt_(haupt) {
    // Holds only rows that became menus, under their exact names, and is needed only while the
    // tree is being built.
    QHash<QString, QMenu *> menus;
    for (const Entry &e : kEntries) {
        const QString name = text(e.name);
        // The parent must already have been built. If its row came later, or were not a menu, the
        // lookup would give null and the entry would land in the menu bar instead of its submenu.
        QMenu *parentMenu = e.parent ? menus.value(text(e.parent)) : nullptr;
        QAction *action = nullptr;
        // Submenu is the default Act, so a row that gives none, such as "rechng", becomes a menu.
        if (e.act == Act::Submenu || e.act == Act::WindowList) {
            auto *menu = new QMenu(caption(e.caption), haupt);
            menu->setObjectName(name);
            menus.insert(name, menu);
            // A menu is represented by its own action, so the code below can name, hide and
            // register submenus and plain entries in the same way.
            action = menu->menuAction();
            if (e.act == Act::WindowList) {
                // There is one such pointer, so the table may hold only one WindowList row; with a
                // second, both menus would refill the last one built.
                windowMenu_ = menu;
                connect(menu, &QMenu::aboutToShow, this, &MainMenu::fillWindowMenu);
            }
            if (parentMenu)
                parentMenu->addMenu(menu);
            else
                haupt->menuBar()->addMenu(menu);
        } else {
            action = new QAction(caption(e.caption), haupt);
            // Capturing the row by reference is sound only because kEntries has static storage. If
            // the rows moved into a local or growing container, the reference would dangle by the
            // time of the click.
            connect(action, &QAction::triggered, this, [this, &e] { run(e); });
            if (parentMenu)
                parentMenu->addAction(action);
            else
                haupt->menuBar()->addAction(action);
        }
        action->setObjectName(name);
        // Hidden rows are built and registered like the others, so they can be shown later through
        // item() without rebuilding the menu.
        action->setVisible(!e.hidden);
        // The folded key lets item("dispokalender") find "DispoKalender". Two names that differ
        // only in case would overwrite each other here.
        byName_.insert(name.toCaseFolded(), action);
        // Appended once per row, so position i here belongs to the same row as position i in
        // entryNames().
        items_.append(action);
    }
}

// Folds the name the same way as the constructor does when it registers the action. An unknown
// name gives null, so callers have to check the result.
QAction *MainMenu::item(const QString &name) const {
    return byName_.value(name.toCaseFolded());
}

// Reads only the static table, so it works before any menu exists. The list includes submenus and
// hidden entries, in table order and with their original spelling.
QStringList MainMenu::entryNames() {
    QStringList names;
    for (const Entry &e : kEntries)
        names << text(e.name);
    return names;
}

// Rebuilds the list from scratch on each opening, so windows that were opened, closed or renamed
// since the last time need no tracking.
void MainMenu::fillWindowMenu() {
    // The entries were created by the menu and belong to it, so clearing deletes them along with
    // their connections.
    windowMenu_->clear();
    QList<QMdiSubWindow *> subs = haupt_->mdiArea()->subWindowList();
    // Only windows the user can go to, each once: a window still loading its
    // first page, or closed and about to go, is hidden.
    subs.removeIf([](const QMdiSubWindow *sub) { return !sub->isVisible(); });
    for (QMdiSubWindow *sub : subs) {
        // Window titles are plain text, so an ampersand has to be doubled here as well; otherwise
        // it would be taken as a mnemonic marker.
        QAction *a = windowMenu_->addAction(sub->windowTitle().replace(u'&', QStringLiteral("&&")));
        a->setCheckable(true);
        // The mark is right for this opening only. A click on an entry need not correct the
        // others, because the next refill sets them all again.
        a->setChecked(sub == haupt_->mdiArea()->activeSubWindow());
        // New actions start out enabled, so a disabled state of the window menu itself has to be
        // passed on to each entry.
        a->setEnabled(windowMenu_->menuAction()->isEnabled());
        // The window is the context object of the connection. If it is destroyed while the menu
        // still lists it, the connection goes too, and the captured pointer is not used again.
        connect(a, &QAction::triggered, sub,
                [this, sub] { haupt_->mdiArea()->setActiveSubWindow(sub); });
    }
}

// Climbs from the entry to the menu bar and puts each caption in front of those found so far. With
// the table's captions, "rechneu" gives "Buchhaltung › Rechnungen › neu".
QString MainMenu::menuPath(const Entry &e) const {
    QStringList captions;
    // The step to the parent is at the end of the body, and the loop ends at a row without one.
    // Parent links must not form a circle, or it would never end.
    for (const Entry *entry = &e; entry;) {
        const QAction *action = item(text(entry->name));
        // Prefers the action's present text, so the path reads as the menu does even if a caption
        // was changed after construction. The table's caption is the fallback when no action is
        // registered.
        captions.prepend(action
                             ? QString(action->text()).replace(QLatin1String("&&"), QString(u'&'))
                             : text(entry->caption));
        // Stays null when the row has no parent or names one that is not in the table; either way
        // the path ends there. The comparison is case-sensitive, like the parent lookup in the
        // constructor.
        const Entry *parent = nullptr;
        for (const Entry &candidate : kEntries)
            if (entry->parent && qstrcmp(candidate.name, entry->parent) == 0)
                parent = &candidate;
        entry = parent;
    }
    return captions.join(QStringLiteral(" › "));
}

// Carries out one row after a click. Fields the row leaves out arrive as null strings, and each
// branch reads only the fields it needs.
void MainMenu::run(const Entry &e) {
    const QString target = text(e.target);
    const QString op = text(e.op);
    // Opening can fail for a name the registry does not serve. The user then sees the menu path of
    // the entry, not the internal window name.
    const auto openWindow = [&](const QString &name) {
        if (!windows::open(name))
            shell::notAvailable(menuPath(e));
    };
    // Tells two failures apart: an operation that is not registered is reported to the user, while
    // one that runs and returns false is only passed back to the caller. Call ignores that result;
    // Pool depends on it.
    const auto callOperation = [&] {
        if (!windows::hasOperation(target, op)) {
            shell::notAvailable(menuPath(e));
            return false;
        }
        // The argument is handed over as text: "rechverwaltung" receives the string "0" or "20",
        // not a number. A row without an argument passes an empty Variant.
        return windows::call(target, op, e.arg ? Variant(text(e.arg)) : Variant());
    };

    switch (e.act) {
    // Menu rows are never connected to run(), so of these three only Nothing can get here by a
    // click. Naming them, with no default branch, lets the compiler warn when a new Act is not
    // handled.
    case Act::Submenu:
    case Act::Nothing:
    case Act::WindowList:
        return;
    case Act::Open:
        openWindow(target);
        return;
    case Act::OpenFront:
        // The window has to be opened first, since raising searches the child windows that exist
        // at that moment.
        openWindow(target);
        raiseChildWindow(haupt_, target);
        return;
    case Act::Load:
        // The prefix is part of the name given to the registry and selects how it opens the
        // window: "mandant" becomes "load:mandant", whereas Open passes the bare name.
        openWindow(QStringLiteral("load:") + target);
        return;
    case Act::NewWindow:
        // The prefix is added here, so the row holds the bare name. Call rows such as
        // "createMietangebot" need it written into their target, because callOperation() passes
        // the target on unchanged.
        openWindow(QStringLiteral("new:") + target);
        return;
    case Act::Call:
        callOperation();
        return;
    case Act::Pool:
        // The pool is set before the window is opened, and a failed operation opens nothing. For
        // "vermietung" that means setFahrzeugpool with "1" and then Fahrzeugverwaltung; rows
        // without thenOpen stop after the operation.
        if (callOperation() && e.thenOpen)
            openWindow(target);
        return;
    case Act::Web: {
        // Checked at the click against the current session, so the entry stays visible to users
        // who may not use it. This branch is the only one that reads adminOnly, so the flag has no
        // effect on rows with another Act.
        if (e.adminOnly && !session().isAdmin) {
            shell::box(QStringLiteral(
                           "Sie verfügen nicht über die benötigte Berechtigung für diese Aktion"),
                       ZTBox::vbOKOnly | ZTBox::vbCritical,
                       QStringLiteral("Fehlende Berechtigung"));
            return;
        }
        const QString name = text(e.name);
        shell::WebModuleRequest r;
        r.module = text(e.module);
        r.action = text(e.action);
        r.modal = e.modal;
        r.sharedWindow = e.sharedWindow;
        // The special title wins over the caption, and whichever is chosen gets translated. The
        // plain table text is used, not the action's text, so no doubled ampersand reaches the
        // title.
        r.title = shell::translate(webTitles().value(name, text(e.caption)));
        // Measures the main window at the moment of the click, with its borders and title bar. At
        // 15 twips per pixel, a frame of 1200 by 900 pixels gives 18000 - 1000 = 17000 by 13500 -
        // 1500 = 12000 twips. Other rows leave the size fields of the request untouched.
        if (e.sizeFromMain) {
            const QRect frame = haupt_->frameGeometry();
            r.widthTwips = shell::pixelToTwipsX(frame.width()) - 1000;
            r.heightTwips = shell::pixelToTwipsY(frame.height()) - 1500;
        }
        shell::showWebModule(r);
        return;
    }
    case Act::Finance:
        shell::openFinanceDashboard();
        return;
    case Act::Doku:
        // The host is read from the session at each click, so the address follows the server in
        // use at that time. The path brings its own leading slash.
        shell::showExtern(session().serverHost + QStringLiteral("/zantor/doc/zantor.pdf"));
        return;
    }
}
