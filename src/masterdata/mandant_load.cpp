// Opening the tenant form, the tenant list and loading one tenant.

#include "masterdata/mandant.h"

#include "core/dialog.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "masterdata/serverrequest.h"
#include "net/module4_pickers.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>

namespace {

using masterdata::request;

// The interface tabs that only an extension shows, by tab key.
constexpr std::pair<const char *, const char *> kInterfaceSwitches[] = {
    {"options_farvio", "Ext:farvio:Neuwagen"},
    {"options_dat", "Extensions:dat:enabled"},
    {"options_qfleet", "Extensions:qfleet:enabled"},
    {"options_qdm", "Extensions:qdm:enabled"},
};

// Panel numbers are positions in interfaces_, in the order in which buildInterfaces() adds the
// panels.
constexpr std::pair<const char *, int> kInterfacePanels[] = {
    {"options_farvio", 0}, {"options_api", 1}, {"options_dat", 2},
    {"options_qfleet", 3}, {"options_qdm", 4},
};

void paint(QLineEdit *e, const QColor &colour) {
    QPalette p = e->palette();
    p.setColor(QPalette::Base, colour);
    e->setPalette(p);
}

} // namespace

void mandant::onLoad() {
    const bool admin = session().isAdmin;
    new_->setVisible(admin);
    tabStrip_->setCurrentIndex(0);
    pages_->setCurrentIndex(0);
    interfaces_->setCurrentIndex(0);
    makesNoFaktura_->setVisible(admin);
    idType_->setEnabled(admin);
    isNode_->setEnabled(admin);
    loadTypes();
    loadHierarchyTenants();
    // The base translated the window before these steps; the lists filled
    // here are the server's texts.
    dropInterfaceTabs();
    // Panel 0 was shown above, but when its tab has been dropped the first tab left is another
    // one; this brings the panel in line with the tab.
    interfaceTabClicked(interfaceTabs_->currentIndex());
}

void mandant::loadTypes() {
    auto types = request("MandantTypenController", "doGetList");
    types->process();
    // clear() and the first addItem() change the current entry; unblocked, typeChanged() would run
    // while the list and the flags are out of step.
    const QSignalBlocker quiet(idType_);
    idType_->clear();
    tenantTypeIsMaster_.clear();
    if (types->hasData)
        for (Recordset &rs = *types->dataset; !rs.eof(); rs.MoveNext()) {
            idType_->addItem(rs.text(QStringLiteral("label")), rs.text(QStringLiteral("id")));
            // Entry i here belongs to entry i of idType_, so the two are cleared and filled
            // together.
            tenantTypeIsMaster_.push_back(rs.text(QStringLiteral("is_master")).trimmed() == u"1");
        }
    idType_->setCurrentIndex(idType_->count() > 0 ? 0 : -1);
}

void mandant::loadHierarchyTenants() {
    auto tenants = request("Mandant", "doGetList");
    tenants->process();
    children_->clear();
    if (!tenants->hasData)
        return;
    for (Recordset &rs = *tenants->dataset; !rs.eof(); rs.MoveNext()) {
        auto *item = new QListWidgetItem(rs.text(QStringLiteral("mandant")), children_);
        item->setData(Qt::UserRole, rs.text(QStringLiteral("mandantid")));
    }
}

void mandant::dropInterfaceTabs() {
    for (const auto &[key, setting] : kInterfaceSwitches) {
        bool number = false;
        const double value =
            settingsStore().text(QString::fromLatin1(setting)).trimmed().toDouble(&number);
        // Only a number above 0 keeps the tab: "1" does, while "0", "ja" and an empty text do not.
        // "options_api" is not among the switches, so its tab stays whatever the settings say.
        if (number && value > 0)
            continue;
        for (int i = 0; i < interfaceTabs_->count(); ++i)
            if (interfaceTabs_->tabData(i).toString() == QLatin1String(key)) {
                // Later tabs move down by one, so the loop ends here; a key stands on one tab
                // only.
                interfaceTabs_->removeTab(i);
                break;
            }
    }
}

// With no tab left the index is -1, the key is empty and no panel matches, so the shown one stays.
void mandant::interfaceTabClicked(int index) {
    const QString key = interfaceTabs_->tabData(index).toString();
    for (const auto &[tabKey, panel] : kInterfacePanels)
        if (key == QLatin1String(tabKey))
            interfaces_->setCurrentIndex(panel);
}

// The bounds check covers -1, when no type is chosen, and gives false for it.
bool mandant::selectedTypeIsMaster() const {
    const int index = idType_->currentIndex();
    return index >= 0 && std::size_t(index) < tenantTypeIsMaster_.size() &&
           tenantTypeIsMaster_[std::size_t(index)];
}

// Children and node flag are open only to an administrator, and only for a type flagged as master.
void mandant::typeChanged() {
    const bool open = session().isAdmin && selectedTypeIsMaster();
    children_->setEnabled(open);
    isNode_->setEnabled(open);
}

// Empties the text controls, the child selection and datEnabled_; combo boxes and the other check
// boxes keep their state.
void mandant::clear_maske() {
    for (QWidget *w : formControls(this)) {
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->clear();
        else if (auto *t = qobject_cast<QPlainTextEdit *>(w))
            t->clear();
    }
    children_->clearSelection();
    datEnabled_->setChecked(false);
}

void mandant::lockKeys(bool locked) {
    QLineEdit *name = box(QStringLiteral("mandant"));
    QLineEdit *customer = box(QStringLiteral("kundennr"));
    name->setReadOnly(locked);
    customer->setReadOnly(locked);
    paint(name, locked ? QColor(255, 255, 192) : palette().color(QPalette::Window));
}

void mandant::listTenants() {
    auto tenants = request("mandant", "doGetList");
    tenants->process();
    tenants->fillListView(list_,
                          {QStringLiteral("mandantid"), QStringLiteral("Mandant"),
                           QStringLiteral("strasse"), QStringLiteral("plz"), QStringLiteral("ort"),
                           QStringLiteral("telefon"), QStringLiteral("fax"),
                           QStringLiteral("email")},
                          QStringLiteral("mandantid"), true);
}

void mandant::loadTenant(QTreeWidgetItem *row) {
    if (!row || list_->topLevelItemCount() == 0)
        return;
    // Checked before clear_maske(), so a row without a usable id leaves the shown tenant as it is.
    const std::optional<qint64> id = windows::parseId(Variant(itemTag(row).trimmed()));
    if (!id)
        return;
    // Comes before the request, so that a failed load leaves no text of the previous tenant
    // behind.
    clear_maske();
    lockKeys(true);
    auto tenant = request("mandant", "doGetMandant");
    tenant->addParameter(QStringLiteral("mandantid"), QString::number(*id));
    tenant->process();
    if (!tenant->hasData) {
        // The form stays cleared: nothing to save or to hang a letterhead on.
        save_->setEnabled(false);
        letterhead_->setEnabled(false);
        if (!tenant->failureShown)
            ZTBox().show(Variant(QStringLiteral("Der Mandant %1 wurde nicht gefunden.").arg(*id)));
        return;
    }
    tenant->fillForm(this);
    // Terms that are not set show none, not the id 0.
    for (const char *name : {"id_stornobedingungen_intern", "id_stornobedingungen_extern"})
        if (QLineEdit *terms = box(QString::fromLatin1(name));
            !windows::parseId(Variant(controlTag(terms).trimmed())))
            terms->clear();
    {
        // The binding chose by position; the type is chosen by its id.
        const QSignalBlocker quiet(idType_);
        // An unknown id gives -1 and so no type, which counts as not master. The signal is
        // blocked, so typeChanged() is called below by hand.
        idType_->setCurrentIndex(
            idType_->findData(tenant->getValue(Variant("id_type")).toString().trimmed()));
    }
    children_->clearSelection();
    typeChanged();
    // Children are asked for only under a master type. fillForm() has to come first, since the id
    // is read back from the mandantid box.
    if (selectedTypeIsMaster()) {
        auto childs = request("MandantGroupController", "doGetChilds");
        childs->addParameter(QStringLiteral("id_master"), text(QStringLiteral("mandantid")));
        childs->process();
        if (childs->hasData)
            for (Recordset &rs = *childs->dataset; !rs.eof(); rs.MoveNext()) {
                const QString child = rs.text(QStringLiteral("mandantid")).trimmed();
                // A child id that is not in the list is passed over.
                for (int i = 0; i < children_->count(); ++i)
                    if (children_->item(i)->data(Qt::UserRole).toString().trimmed() == child) {
                        children_->item(i)->setSelected(true);
                        break;
                    }
            }
    }
    // Users who are not administrators may change only the tenant of their session, matched by
    // exact name against the filled box.
    const bool mayChange =
        session().isAdmin || text(QStringLiteral("mandant")) == session().mandantName;
    save_->setEnabled(mayChange);
    // A letterhead needs a tenant to belong to, so an empty id keeps the key off even for
    // administrators.
    letterhead_->setEnabled(mayChange && !text(QStringLiteral("mandantid")).isEmpty());
    getMietanfragen_->setVisible(session().isAdmin);
}

// Stores the id in the control tag and shows the label, so both must change together; when nothing
// is chosen, neither changes.
void mandant::pickStorno(QLineEdit *terms) {
    const Variant choice = Module4::selectStornoOption(this);
    if (!SelectionArray::isChosen(choice))
        return;
    setControlTag(terms, SelectionArray::id(choice).toString());
    terms->setText(SelectionArray::label(choice));
}
