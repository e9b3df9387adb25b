/*
 * Shows a list of open tasks and opens the matching window when a line is double-clicked. The rows
 * come either from the server through fetch() or as a record set handed to addMessages(), and both
 * end in fill(), which appends and never clears. handedIn_ keeps onLoad() from fetching when rows
 * were handed in. Each line carries its number in the first column and its kind as item data on
 * the second; openItem() looks the kind up in a table to find the window and operation. The chosen
 * scope is remembered in the registry between runs.
 */
#include "workflow/messages.h"

#include "core/dialog.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/windows.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "platform/registry/registry.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "shell/haupt_services.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmapCache>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kSection = QStringLiteral("StartUp");
const QString kKey = QStringLiteral("Workflow");

// One round icon per priority, most urgent first. The pictures are drawn
// once and kept in Qt's pixmap cache: what an icon draws is cached under its
// picture, so a list opened again finds it there.
QList<QIcon> priorityIcons() {
    const QColor colours[] = {QColor(220, 0, 0), QColor(240, 140, 0), QColor(230, 210, 0),
                              QColor(0, 170, 0), QColor(150, 150, 150)};
    QList<QIcon> icons;
    for (const QColor &c : colours) {
        // The colour is part of the key, for example #dc0000 for (220, 0, 0), so each priority has
        // its own cache entry and a changed colour is drawn anew.
        const QString key = QStringLiteral("zantor-priority-") + c.name();
        QPixmap p;
        if (!QPixmapCache::find(key, &p)) {
            p = QPixmap(16, 16);
            p.fill(Qt::transparent);
            QPainter painter(&p);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(c);
            painter.setPen(c.darker());
            painter.drawEllipse(2, 2, 12, 12);
            // Painting has to end before the pixmap is copied into the cache and the icon.
            painter.end();
            QPixmapCache::insert(key, p);
        }
        icons << QIcon(p);
    }
    return icons;
}

// How an item kind opens: a registry operation with the item's id, or an
// opener without it.
struct Target {
    QString kind; // a number matches by value, a word as exact text
    QString window;
    QString operation; // empty: the window's opener
};
// Built once on first use. openItem() takes the first row that matches, so a kind must not appear
// twice.
const std::vector<Target> &dispatchTable() {
    static const std::vector<Target> table = {
        {"2", "Reservierung", "show_res"},
        {"3", "Mautabrech", ""},
        {"4", "mietanfrage", "showAnfrage"},
        {"1", "Mietverwaltung", "showmietvertrag"},
        {"5", "Mietangebot", "showAngebot"},
        {"6", "kundenform", "showClient"},
        {"7", "new:Fahrzeugverwaltung", "showFz"},
        {"10", "new:UeberfuehrungenDetail", "showUeberfuehrung"},
        {"reparatur", "new:reparatur", "show_auftrag"},
        {"angebot", "new:verkaufAngebot", "showAngebot"},
        {"notizblock", "", ""},
        {"kaufanfragen", "new:Kaufanfrage", "showAnfrage"},
        {"qfleet_order", "new:VertriebBestellung", "showOrder"},
        {"qfleet_sparepart_order", "new:VertriebErsatzteilBestellung", "showOrder"},
    };
    return table;
}

bool kindMatches(const QString &tableKind, const QString &kind) {
    bool tableNumber = false;
    const double wanted = tableKind.toDouble(&tableNumber);
    // A word must match exactly, including case and blanks.
    if (!tableNumber)
        return kind == tableKind;
    bool number = false;
    const double value = kind.trimmed().toDouble(&number);
    // Numbers are compared by value: " 2 " and "2.0" both match the row "2", while "10" does not
    // match "1". Text that is no number matches no numeric row.
    return number && value == wanted;
}

} // namespace

messages::messages()
    : ZTWindow(QStringLiteral("messages"), {9800, 5400}) {
    setWindowTitle(QStringLiteral("Workflow"));
    // Set before any rows arrive, because fill() checks each priority against the size of this
    // list.
    priorities_ = priorityIcons();

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    scope_ = new QComboBox(this);
    scope_->setObjectName(QStringLiteral("Combo1"));
    scope_->addItems({QStringLiteral("meine Aufgaben"), QStringLiteral("Firma gesamt")});
    bar->addWidget(scope_);
    auto *label = new QLabel(QStringLiteral("Standort"), this);
    location_ = forms::lineBox(this, QStringLiteral("standort"), forms::Look::Locked);
    label->setBuddy(location_);
    auto *pick = new QPushButton(QStringLiteral("..."), this);
    pick->setObjectName(QStringLiteral("btnStandort"));
    pick->setAutoDefault(false);
    pick->setMaximumWidth(pick->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    bar->addWidget(label);
    bar->addWidget(location_, 1);
    bar->addWidget(pick);
    auto *refreshButton = new QToolButton(this);
    refreshButton->setObjectName(QStringLiteral("Picture1"));
    refreshButton->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    refreshButton->setToolTip(QStringLiteral("Aktualisieren"));
    bar->addWidget(refreshButton);
    layout->addLayout(bar);

    list_ = forms::reportList(this, QStringLiteral("ListView1"),
                              {{QStringLiteral("Nummer")}, {QStringLiteral("Hinweis")}});
    layout->addWidget(list_, 1);

    connect(pick, &QPushButton::clicked, this, &messages::pickLocation);
    connect(refreshButton, &QToolButton::clicked, this, &messages::refresh);
    // The signal also passes a column, which the slot leaves out: a double click on either column
    // opens the same item.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &messages::openItem);
}

void messages::onLoad() {
    // Only "1" selects the whole company. A missing or different value counts as 0, and the next
    // lines write that normalised value back.
    const int scope = getSetting(kSection, kKey) == u"1" ? 1 : 0;
    scope_->setCurrentIndex(scope);
    saveSetting(kSection, kKey, QString::number(scope));
    list_->header()->resizeSection(0, Module4::twipsToPixelX(1200));
    list_->header()->resizeSection(1, Module4::twipsToPixelX(8000));
    shell::translateForm(this);
    // Skipped when addMessages() brought its own rows; a fetch here would mix the server's list
    // into them.
    if (!handedIn_)
        fetch();
}

int messages::scope() const {
    // An index of -1, which a combo box has with no selection, also counts as 0.
    return scope_->currentIndex() == 1 ? 1 : 0;
}

void messages::addMessages(const Variant &rsMessages) {
    const auto rs = rsMessages.objectAs<Recordset>();
    // Must be set before ensureLoaded(), because loading the window runs onLoad(), which reads the
    // flag.
    if (rs)
        handedIn_ = true;
    ensureLoaded();
    if (rs)
        fill(*rs);
    else
        fetch();
    showPlaced();
}

void messages::showPlaced() {
    // Read before showWindow(), after which the frame would count as visible. The window is placed
    // only when it was hidden, so one that is already open stays where the user moved it.
    const bool first = !frame()->isVisible();
    showWindow();
    // 500 twips from the top left corner of the main window's work area.
    if (first && subWindow())
        subWindow()->move(Module4::twipsToPixelX(500), Module4::twipsToPixelY(500));
}

void messages::fetch() {
    auto c = sharedConsumer().getInstance();
    c->initializeAction(session().serverHost, QStringLiteral("WorkflowController"),
                        QStringLiteral("getToDoList"));
    c->addParameter(QStringLiteral("complete"), QString::number(scope()));
    // The location goes as the id in the control's tag, not as the name shown in the field.
    c->addParameter(QStringLiteral("id_standort"), controlTag(location_));
    c->process();
    // Without data the list is left untouched and the scope is not saved.
    if (!c->hasData || !c->dataset)
        return;
    fill(*c->dataset);
}

void messages::refresh() {
    // Needed because fill() appends; without it every refresh would double the lines. If the
    // server then returns no data, the list stays empty.
    list_->clear();
    fetch();
}

void messages::fill(Recordset &rs) {
    // The scope is stored when rows arrive, not when the combo box changes.
    saveSetting(kSection, kKey, QString::number(scope()));
    for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
        auto *item = new QTreeWidgetItem(list_);
        item->setText(0, rs.text(QStringLiteral("vertrag")));
        // A priority that is no icon number shows no icon.
        bool ok = false;
        const int prio = rs.text(QStringLiteral("prio")).trimmed().toInt(&ok);
        // Priorities count from 1 and the icons from 0: 1 gives the red icon at index 0 and 5 the
        // grey one at index 4. 0, 6 or a word leave the line without an icon.
        if (ok && prio >= 1 && prio <= priorities_.size())
            item->setIcon(0, priorities_.at(prio - 1));
        item->setText(1, rs.text(QStringLiteral("Message")));
        // The kind is not shown, only stored on column 1, where openItem() reads it with the same
        // role.
        item->setData(1, Qt::UserRole, rs.text(QStringLiteral("typ")));
    }
}

void messages::pickLocation() {
    // Nothing is loaded here; fetch() reads the location's tag the next time it runs.
    Module4::takeChoice(location_, Module4::selectUserStandort(this));
}

void messages::openItem(QTreeWidgetItem *item) {
    if (list_->topLevelItemCount() == 0)
        return;
    // Called without an item, the method falls back to the current line.
    if (!item)
        item = list_->currentItem();
    if (!item)
        return;
    const QString kind = item->data(1, Qt::UserRole).toString();
    const QString id = item->text(0);
    for (const Target &t : dispatchTable()) {
        if (!kindMatches(t.kind, kind))
            continue;
        // This test comes first because the notepad row has neither window nor operation, and the
        // next branch would try to open a window with an empty name.
        if (t.kind == u"notizblock") {
            shell::showNotepad();
        } else if (t.operation.isEmpty()) {
            windows::open(t.window);
        } else {
            // The registry refuses an id that is no positive number.
            windows::call(t.window, t.operation, Variant(id));
        }
        // One window per double click. A kind that matches no row falls out of the loop and opens
        // nothing.
        return;
    }
}
