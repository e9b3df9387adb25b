// The buttons beside the vehicle's fields: pickers, calendars and the
// availability menu; the info pages, the history menu, the two lists that
// open contracts and repair orders, and the couplings between fields.

#include "vehicles/fahrzeugverwaltung.h"

#include "core/dialog.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/module4_pickers.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/listsort.h"
#include "shell/haupt_services.h"
#include "vehicles/fahrzeughistory.h"
#include "vehicles/kategorieauswahl.h"
#include "vehicles/marketplace.h"

#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// A reference picker: the box takes the label, and the id as its tag when
// tagged.
struct Lookup {
    // Object name of the button whose click runs the picker; installLookups resolves it once, when
    // it connects the signals.
    const char *button;
    // Object name of the line edit that takes the result, looked up only when a pick has been
    // made.
    const char *box;
    // Called with the vehicle window as its argument. The returned Variant is read only through
    // SelectionArray, which tells a choice from a cancelled pick.
    Variant (*picker)(QWidget *);
    // When false, the label alone is stored and the tag of the box stays as it was. That is so for
    // standort and mandant, whose info pages are asked for by the text in the box.
    bool tagged;
};

// The click handlers keep references to these rows, so the table has to outlive the window. As a
// constant at namespace scope it does; a table local to installLookups would leave the handlers
// with dangling references.
const Lookup kLookups[] = {
    {"Command5", "id_kategorie", &Module4::selectKategorie, true},
    {"Command6", "standort", &Module4::selectStandort, false},
    {"Command7", "mandant", &Module4::selectMandant, false},
    {"btn_mietkategorie_select", "id_mietkategorie", &Module4::selectMietpreisKategorie, true},
    {"btnAufbauHersteller", "id_bodymanufacturer", &Module4::selectAufbauhersteller, true},
    {"Command11", "id_cab", &Module4::selectFahrerhaus, true},
    {"Command12", "id_versicherung", &Module4::selectVersicherung, true},
};

// Ties a calendar button to the date box it fills. Like the picker rows, these entries are
// captured by reference in click handlers and must stay at namespace scope.
struct DateButton {
    const char *button;
    const char *box; // empty: the button's tag names it
    // Handed on to the calendar as its second argument; it is set for stillegung, ez and
    // deliverydate.
    bool canClear;
};

// The Command19 entries leave the box empty because the button itself knows its target: pageAufbau
// tags Command19(3) with "betrieb_gesamt_datum", for instance, and the click handler reads that
// tag.
const DateButton kDateButtons[] = {
    {"Command14", "eingang", false},
    {"Command15", "stillegung", true},
    {"Command16", "kalk_restwert_datum", false},
    {"Command21", "vk_partner_datum", false},
    {"calendar_verfuegbar_ab", "verfuegbar_ab", false},
    {"Command10", "preis_vom", false},
    {"Command8", "leasing_end_date", false},
    {"Command9", "ez", true},
    {"Command13", "deliverydate", true},
    {"Command19(0)", "", false},
    {"Command19(1)", "", false},
    {"Command19(2)", "", false},
    {"Command19(3)", "", false},
};

// A factory body maker is configured: a value other than empty, 0 or false.
QString factoryBodyMaker() {
    // Trimming comes first so that a padded setting such as " 0 " still counts as not configured.
    const QString id =
        settingsStore().text(QStringLiteral("bodymanufacturer:factory:id")).trimmed();
    // An empty result stands for "no factory body maker", and bodyFromFactory then leaves the form
    // alone. "False" and "false" are both caught, while an id such as "12" passes through
    // unchanged.
    if (id.isEmpty() || id == u"0" || id.compare(u"false", Qt::CaseInsensitive) == 0)
        return {};
    return id;
}

} // namespace

// Must run after the pages are built: the buttons and lists are needed at once as senders of the
// connections, whereas most target boxes are looked up only inside the handlers. Running it twice
// on one window would connect every handler twice, so that one click opened its picker two times.
void Fahrzeugverwaltung::installLookups() {
    // Looking up a QAbstractButton lets push buttons and tool buttons share this helper. With the
    // window as context object, Qt drops the connection when the window is destroyed, so no
    // handler runs on a dead window.
    const auto onClick = [this](const QString &name, auto fn) {
        connect(control<QAbstractButton>(name), &QAbstractButton::clicked, this, fn);
    };
    onClick(QStringLiteral("Command2"), [this] { pickHersteller(); });
    onClick(QStringLiteral("Command3"), [this] { pickModell(); });
    onClick(QStringLiteral("Command4"), [this] { pickTyp(); });
    // Capturing l by reference binds to the table row itself, not to the loop variable, so each
    // button keeps its own row after the loop has ended.
    for (const Lookup &l : kLookups)
        onClick(QLatin1String(l.button), [this, &l] {
            const Variant r = l.picker(this);
            if (!SelectionArray::isChosen(r))
                return;
            auto *box = control<QLineEdit>(QLatin1String(l.box));
            // The tag is set before the text, so a textChanged handler on the box would already
            // find the id that belongs to the new label.
            if (l.tagged)
                setControlTag(box, SelectionArray::id(r).toString());
            box->setText(SelectionArray::label(r));
        });
    // Couples the bank to the leasing box: a bank with a label ticks leasing_ja_nein. The text can
    // be set first because the toggled handler further down returns early on a tick and clears the
    // three leasing boxes only when the tick is removed.
    onClick(QStringLiteral("Command1"), [this] {
        const Variant r = Module4::selectLeasingBank(this);
        if (!SelectionArray::isChosen(r))
            return;
        auto *bank = control<QLineEdit>(QStringLiteral("leasing_bank"));
        bank->setText(SelectionArray::label(r));
        if (!bank->text().isEmpty())
            control<QCheckBox>(QStringLiteral("leasing_ja_nein"))->setChecked(true);
    });
    // Three outcomes are possible here: the picker's "clear" answer empties the box, a choice
    // writes its label, and anything else leaves the old text. The ordinary pickers above have no
    // clear case.
    onClick(QStringLiteral("btnSklSelect"), [this] {
        const Variant r = Module4::selectSchadstoffklasse(this);
        auto *skl = control<QLineEdit>(QStringLiteral("skl"));
        if (SelectionArray::isClear(r))
            skl->clear();
        else if (SelectionArray::isChosen(r))
            skl->setText(SelectionArray::label(r));
    });
    // The target box is worked out at the click, not here, so a tag put on the button later still
    // counts. For Command19(2), the empty box name is replaced by the tag "betrieb_diesel_datum".
    for (const DateButton &d : kDateButtons)
        onClick(QLatin1String(d.button), [this, &d] {
            QString box = QLatin1String(d.box);
            if (box.isEmpty())
                box = controlTag(control<QWidget>(QLatin1String(d.button)));
            // The calendar leaves the box alone when cancelled (the shared
            // calendar's rule), rather than writing its start back.
            if (auto *target = control<QLineEdit>(box))
                Module4::pickDateToTextBox(target, d.canClear);
        });
    onClick(QStringLiteral("Command18"), [this] { chooseAvailability(); });
    onClick(QStringLiteral("btn_KategorienSelect"), [this] { chooseCategories(); });
    onClick(QStringLiteral("btnMandantInfo"), [this] { showInfoPage(QStringLiteral("mandant")); });
    onClick(QStringLiteral("btnStandortInfo"),
            [this] { showInfoPage(QStringLiteral("standort")); });
    connect(bookmark_, &QToolButton::clicked, this, [this] { showBookmarkPage(); });
    onClick(QStringLiteral("config(0)"), [this] { showMarketplacePage(); });

    // A QLabel has no clicked signal, so its events are routed through this window's eventFilter.
    control<QLabel>(QStringLiteral("Image5(0)"))->installEventFilter(this);

    // The row's tag carries the contract's id to the other window. The handler uses the current
    // row instead of the signal's item, hence the check that there is one.
    connect(listView3_, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (listView3_->topLevelItemCount() == 0 || !listView3_->currentItem())
            return;
        callWindow(QStringLiteral("new:Mietverwaltung"), QStringLiteral("showmietvertrag"),
                   Variant(itemTag(listView3_->currentItem())), QStringLiteral("Mietvertrag"));
    });
    // The sort column and order are set before sorting is switched on, because setSortingEnabled
    // sorts at once by whatever the header indicates at that moment.
    repairsList_->header()->setSortIndicatorShown(true);
    repairsList_->sortByColumn(0, Qt::AscendingOrder);
    repairsList_->setSortingEnabled(true);
    installHeaderSortRule(repairsList_);
    connect(repairsList_, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (repairsList_->topLevelItemCount() == 0 || !repairsList_->currentItem())
            return;
        callWindow(QStringLiteral("new:reparatur"), QStringLiteral("show_auftrag"),
                   Variant(itemTag(repairsList_->currentItem())),
                   QStringLiteral("Reparaturauftrag"));
    });

    // toggled also fires when code changes the box, not only on a click, so any removal of the
    // tick empties the end date, contract number and bank.
    connect(control<QCheckBox>(QStringLiteral("leasing_ja_nein")), &QCheckBox::toggled, this,
            [this](bool on) {
                if (on)
                    return;
                for (const char *name : {"leasing_end_date", "leasing_vorlauf", "leasing_bank"})
                    control<QLineEdit>(QLatin1String(name))->clear();
            });
    // Switching between the two options makes both buttons emit toggled, one with false and one
    // with true. Reacting only to true runs bodyFromFactory once per switch, with index 1 meaning
    // "Aufbau ab Werk".
    for (int index : {0, 1})
        connect(control<QRadioButton>(QStringLiteral("assembly_ex_works(%1)").arg(index)),
                &QRadioButton::toggled, this, [this, index](bool on) {
                    if (on)
                        bodyFromFactory(index == 1);
                });
    // textChanged reports only later changes, so each counter is also coloured once by hand for
    // the text it starts with.
    for (QLineEdit *counter : {numNotices_, numDocuments_}) {
        connect(counter, &QLineEdit::textChanged, this, [counter] { colourCounter(counter); });
        colourCounter(counter);
    }
}

// Maker, model and type form a chain in which each choice invalidates the ones below it. Model and
// type are therefore emptied after every completed choice, even when the same maker is picked
// again; a cancelled pick changes nothing.
void Fahrzeugverwaltung::pickHersteller() {
    const Variant r = Module4::selectHersteller(this);
    if (!SelectionArray::isChosen(r))
        return;
    control<QLineEdit>(QStringLiteral("hersteller"))->setText(SelectionArray::label(r));
    control<QLineEdit>(QStringLiteral("modell"))->clear();
    control<QLineEdit>(QStringLiteral("typ"))->clear();
}

// The maker narrows the list of models, so an empty maker box ends in a message and no picker
// opens. A chosen model empties the type, which belonged to the previous model.
void Fahrzeugverwaltung::pickModell() {
    const QString make = control<QLineEdit>(QStringLiteral("hersteller"))->text();
    if (make.isEmpty()) {
        ZTBox().show(QStringLiteral("Sie müssen zuerst einen Hersteller auswählen!"),
                     ZTBox::vbCritical, QStringLiteral("Fehler!"));
        return;
    }
    // The argument is kept in a variable of Module4 that pickTyp writes as well, so it is set
    // afresh before each picker and not relied on from an earlier call.
    Module4::herstellerArg = make;
    const Variant r = Module4::selectModell(Module4::herstellerArg, this);
    if (!SelectionArray::isChosen(r))
        return;
    control<QLineEdit>(QStringLiteral("modell"))->setText(SelectionArray::label(r));
    control<QLineEdit>(QStringLiteral("typ"))->clear();
}

// Only the model is checked. The maker is passed on as it stands, and pickHersteller has already
// emptied the model if a maker was chosen since.
void Fahrzeugverwaltung::pickTyp() {
    const QString model = control<QLineEdit>(QStringLiteral("modell"))->text();
    if (model.isEmpty()) {
        ZTBox().show(QStringLiteral("Sie müssen zuerst ein Modell auswählen!"), ZTBox::vbCritical,
                     QStringLiteral("Fehler!"));
        return;
    }
    Module4::herstellerArg = control<QLineEdit>(QStringLiteral("hersteller"))->text();
    Module4::modellArg = model;
    const Variant r = Module4::selectTyp(Module4::herstellerArg, Module4::modellArg, this);
    if (SelectionArray::isChosen(r))
        control<QLineEdit>(QStringLiteral("typ"))->setText(SelectionArray::label(r));
}

// The main window's tag serves as the return channel of the popup menu: it is emptied, the menu
// runs, and the code left in the tag is the choice. An empty tag means nothing was chosen and the
// vehicle keeps its availability.
void Fahrzeugverwaltung::chooseAvailability() {
    HauptInterface *main = mainWindow();
    if (!main)
        return;
    // Without this reset, a code left over from an earlier use would be taken for a choice when
    // the menu is dismissed.
    main->setTag(QString());
    main->showPopupMenu(QStringLiteral("zustand"));
    const QString code = main->tag();
    if (!code.isEmpty()) {
        // The old code has to be read before the tag is overwritten, because the question depends
        // on the change. Going from "2" to "0" with the inspection box unticked asks whether the
        // check was done; going from "1" to "0", or with the box already ticked, asks nothing.
        // Only Yes sets the tick, and the new availability stands whatever the answer.
        const QString old = controlTag(verfuegbarkeit_);
        setControlTag(verfuegbarkeit_, code);
        if (old == u"2" && code == u"0" && !receivingInspection_->isChecked() &&
            ZTBox().show(QStringLiteral("Wurde ein initialer Fahrzeugcheck bei Eingang des "
                                        "Fahrzeuges durchgeführt?"),
                         ZTBox::vbYesNo,
                         QStringLiteral("Initialer Fahrzeugcheck durchgeführt?")) == ZTBox::vbYes)
            receivingInspection_->setChecked(true);
    }
    showAvailability();
    main->setTag(QString());
}

// Hands the main category and the listed extras to the dialog as pairs of id and label, then
// writes its result back the same way. Without a result, neither the box nor the list is touched.
void Fahrzeugverwaltung::chooseCategories() {
    KategorieAuswahl::Extras current;
    for (int i = 0; i < lstKategorien_->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = lstKategorien_->topLevelItem(i);
        current.append({itemTag(row), row->text(0)});
    }
    // Here main is the box of the main category, not the main window as in the neighbouring
    // methods.
    auto *main = control<QLineEdit>(QStringLiteral("id_kategorie"));
    const std::optional<KategorieAuswahl::Result> result =
        KategorieAuswahl::getKategorien({controlTag(main), main->text()}, current);
    if (!result)
        return;
    setControlTag(main, result->main.first);
    main->setText(result->main.second);
    // The list is rebuilt from the result, not merged, so removed categories vanish and the
    // dialog's order is kept. Rows have the same form as in fillSubCategories: label in column 0,
    // id in the tag.
    lstKategorien_->clear();
    for (const auto &[id, label] : result->extras) {
        auto *row = new QTreeWidgetItem(lstKategorien_, {label});
        setItemTag(row, id);
    }
}

// field is both the name of the box to read and the switch between the two pages: "mandant"
// selects the tenant page, any other value the location page.
void Fahrzeugverwaltung::showInfoPage(const QString &field) {
    const QString value = control<QLineEdit>(field)->text();
    const bool tenant = field == u"mandant";
    // The button stays usable for every user: it says why it shows nothing.
    if (value.isEmpty()) {
        ZTBox().show(tenant ? QStringLiteral("Es ist kein Mandant eingetragen.")
                            : QStringLiteral("Es ist kein Standort eingetragen."));
        return;
    }
    // The name is free text, so it is URL-encoded for the parameter string; a "&" in it would
    // otherwise start a new parameter. The title shows it unencoded.
    shell::showWebModule(
        {.module = tenant ? QStringLiteral("Mandant") : QStringLiteral("Standort"),
         .action = QStringLiteral("showInfo"),
         .modal = true,
         .params = (tenant ? QStringLiteral("mandant=") : QStringLiteral("label_standort=")) +
                   ZTConsumer::URLEncode(value),
         .title = shell::translate(tenant ? QStringLiteral("Mandant Information")
                                          : QStringLiteral("Standort Information")) +
                  u' ' + value,
         .widthTwips = shell::pixelToTwipsX(500),
         .heightTwips = shell::pixelToTwipsY(500)});
}

// Does nothing, without a message, when the id box holds no valid id.
void Fahrzeugverwaltung::showBookmarkPage() {
    // The id goes into the page's address only as an id.
    const std::optional<qint64> id = windows::parseId(Variant(id_->text().trimmed()));
    if (!id)
        return;
    shell::showWebModule(
        {.module = QStringLiteral("MerklisteController"),
         .action = QStringLiteral("doEdit"),
         .modal = true,
         .params = QStringLiteral("object=fahrzeuge&id_object=") + QString::number(*id),
         .title = shell::translate(QStringLiteral("Merkzettel Fahrzeug")) + u' ' + fznr_->text(),
         .widthTwips = shell::pixelToTwipsX(500),
         .heightTwips = shell::pixelToTwipsY(500)});
}

// The parameter is rebuilt from the parsed number, not copied from the box. The size is given
// directly in twips, unlike the pages that convert 500 pixels.
void Fahrzeugverwaltung::showMarketplacePage() {
    const std::optional<qint64> id = windows::parseId(Variant(id_->text().trimmed()));
    if (!id)
        return;
    shell::showWebModule({.module = QStringLiteral("InternetExport"),
                          .action = QStringLiteral("showFarvioTruckConfiguration"),
                          .modal = true,
                          .params = QStringLiteral("id=") + QString::number(*id),
                          .title = vehicles::marketplaceName(),
                          .widthTwips = 7000,
                          .heightTwips = 5000});
}

// Offers the vehicles noted by recordHistory and opens the chosen one through loadFahrzeug, which
// still asks before a new entry is abandoned. The old menu response is cleared first so that a
// dismissed menu cannot repeat the previous choice.
void Fahrzeugverwaltung::showHistoryMenu() {
    HauptInterface *main = mainWindow();
    if (!main)
        return;
    main->setMenuResponse(Variant());
    const QList<vehicles::HistoryEntry> entries = vehicles::history();
    QList<QPair<QString, QString>> items;
    for (const vehicles::HistoryEntry &e : entries)
        items.append({e.id, e.label});
    // Set even when the history is empty, so the selector does not keep entries from an earlier
    // use.
    main->setSelectorEntries(items);
    if (items.isEmpty())
        return;
    main->showPopupMenu(QStringLiteral("Selector"));
    const Variant response = main->getMenuResponse();
    const auto pair = response.objectAs<MenuResponsePair>();
    // Choosing the vehicle already shown stops here, before a load would refill the form over what
    // has been typed.
    if (!pair || pair->id.isEmpty() || pair->id == id_->text())
        return;
    if (const std::optional<qint64> id = windows::parseId(Variant(pair->id)))
        loadFahrzeug(*id);
}

// Keeps the body maker in step with the ex-works option, but touches only the factory's own entry.
// With factory id "12": ex works turns tag "7" into "12" with its label; external empties a box
// tagged "12" but leaves one tagged "7", since that maker was picked by hand.
void Fahrzeugverwaltung::bodyFromFactory(bool exWorks) {
    const QString factory = factoryBodyMaker();
    if (factory.isEmpty())
        return;
    auto *maker = control<QLineEdit>(QStringLiteral("id_bodymanufacturer"));
    const bool isFactory = controlTag(maker) == factory;
    if (exWorks && !isFactory) {
        setControlTag(maker, factory);
        maker->setText(settingsStore().text(QStringLiteral("bodymanufacturer:factory:label")));
    } else if (!exWorks && isFactory) {
        setControlTag(maker, QString());
        maker->clear();
    }
}

// Only the exact text "0" gives grey; "3" gives green, and so does an empty box. The palette is
// copied and put back, so its other colours survive.
void Fahrzeugverwaltung::colourCounter(QLineEdit *counter) {
    QPalette p = counter->palette();
    p.setColor(QPalette::Base, counter->text() == u"0" ? QColor(224, 224, 224) : QColor(0, 255, 0));
    counter->setPalette(p);
}

void Fahrzeugverwaltung::placeOnShow() {
    // Each time it is shown, the window goes into the main window's top left
    // corner.
    frame()->move(0, 0);
}
