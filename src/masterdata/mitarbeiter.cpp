/*
 * Builds the employee window and fills its lists of rights and tenants for administrators. The
 * constructor creates all controls and connections, and onLoad() then decides by the session what
 * is visible and sends two transactions, one for the rights and one for the tenants. The rights
 * live in two lists with matching rows, a visible one with captions and a hidden one with ids,
 * which the methods for standard rights and for the rights text read side by side. The employee
 * number box and the deactivated flag drive which action buttons are enabled. Controls are often
 * looked up by object name, so these names must not change on one side only.
 */
#include "masterdata/mitarbeiter.h"
#include "common/reportlist.h"

#include "core/dialog.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/datenteile.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/recordset.h"
#include "net/transaction.h"
#include "net/ztconsumer.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/listsort.h"
#include "shell/haupt_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// For boxes that are filled by a picker and not by typing. Read-only still lets the user select
// and copy the text, which a disabled box would not.
void paleYellow(QLineEdit *e) {
    e->setReadOnly(true);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 192));
    e->setPalette(p);
}

// The object name is how updateEmployeeButtons() finds the button again. Auto-default is off
// because a push button in a dialog could otherwise be pressed by the Enter key in a text box.
QAbstractButton *button(QWidget *parent, const char *name, const char *caption,
                        const char *tooltip = nullptr) {
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    if (tooltip)
        b->setToolTip(QString::fromUtf8(tooltip));
    return b;
}

// Returns the common base class, so command_ can hold these tool buttons next to the push buttons
// made by button().
QAbstractButton *pickerButton(QWidget *parent, const char *name) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("..."));
    return b;
}

} // namespace

// Builds the window from top to bottom: action buttons, three columns for person, login and
// access, then the result list. It sends no request; the data for the lists comes with onLoad().
Mitarbeiter::Mitarbeiter()
    : ZTWindow(QStringLiteral("Mitarbeiter"), {12000, 8500}) {
    setWindowTitle(QStringLiteral("Mitarbeiter"));
    auto *outer = new QVBoxLayout(this);

    auto *buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    // One line per action button, with the method it runs as a member pointer. A new action needs
    // a line here and, if it depends on the employee shown, one in updateEmployeeButtons().
    struct Action {
        const char *name, *caption, *tooltip;
        void (Mitarbeiter::*run)();
    };
    const Action actions[] = {
        {"btn_search", "Suchen", "Suchen", &Mitarbeiter::searchEmployees},
        {"btn_save", "Speichern", "Speichern", &Mitarbeiter::saveEmployee},
        {"btn_new", "Neu", "Neuen Mitarbeiter anlegen", &Mitarbeiter::newEmployee},
        {"btn_copy", "Kopieren", "Kopieren", &Mitarbeiter::copyEmployee},
        {"btn_remove", "Deaktivieren", "Deaktivieren", &Mitarbeiter::deactivate},
        {"btn_activate", "Aktivieren", "Mitarbeiter aktivieren", &Mitarbeiter::activate},
        {"btn_notes", "Notizen", "Notizen", &Mitarbeiter::showNotes},
        {"btn_documents", "Dokumente", "Dokumente", &Mitarbeiter::showDocuments},
    };
    for (const Action &a : actions) {
        QAbstractButton *b = button(this, a.name, a.caption, a.tooltip);
        connect(b, &QAbstractButton::clicked, this, a.run);
        buttons->addWidget(b);
    }
    buttons->addStretch();

    auto *columns = new QHBoxLayout;
    outer->addLayout(columns);
    auto *person = new QGridLayout;
    columns->addLayout(person, 3);
    person->setColumnMinimumWidth(1, 22 * fontMetrics().averageCharWidth());
    // The next free row of the person grid. The lambda captures it by reference and advances it,
    // so the check boxes added without the lambda carry on at the right place.
    int r = 0;
    // Adds one labelled line. With a second widget both go into a nested layout, so that the grid
    // keeps its two columns.
    const auto row = [&](const char *label, QWidget *field, QWidget *extra = nullptr) {
        auto *l = new QLabel(QString::fromUtf8(label), this);
        l->setBuddy(field);
        person->addWidget(l, r, 0);
        if (extra) {
            auto *line = new QHBoxLayout;
            line->addWidget(field, 1);
            // A second box (the town) gets the larger share, a button its own width.
            line->addWidget(extra, qobject_cast<QLineEdit *>(extra) ? 2 : 0);
            person->addLayout(line, r++, 1);
        } else {
            person->addWidget(field, r++, 1);
        }
    };
    // Shows the number of the employee on screen, and employeeId() reads it from here. It is
    // read-only, so only code changes it.
    id_ = edit(this, "mitarbeiter_id", 10);
    id_->setReadOnly(true);
    row("Mitarbeiter-ID", id_);
    row("Name", edit(this, "name", 49));
    row("Vorname", edit(this, "vorname", 49));
    row("Strasse", edit(this, "strasse", 49));
    QLineEdit *plz = edit(this, "plz", 49);
    row("PLZ Ort", plz, edit(this, "ort", 49));
    row("Tel.", edit(this, "telefon", 49));
    row("Fax", edit(this, "fax", 49));
    row("email", edit(this, "email", 49));
    row("Position", edit(this, "position", 49));
    // pickMandant() looks this box up under exactly this spelling of the name.
    QLineEdit *tenant = edit(this, "mandandt", 49);
    paleYellow(tenant);
    // The index in command_ is one below the number in the object name: Command2 is command_[1].
    // The connections below and the hiding in onLoad() go by the index.
    command_[1] = pickerButton(this, "Command2");
    row("Mandant", tenant, command_[1]);
    QLineEdit *location = edit(this, "standort", 50);
    paleYellow(location);
    command_[0] = pickerButton(this, "Command1");
    row("Standort", location, command_[0]);
    isAdmin_ = new QCheckBox(QStringLiteral("Administrator-Rechte"), this);
    isAdmin_->setObjectName(QStringLiteral("is_admin"));
    person->addWidget(isAdmin_, r++, 1);
    showInactive_ = new QCheckBox(QStringLiteral("Inaktive anzeigen"), this);
    showInactive_->setObjectName(QStringLiteral("show_inactive"));
    person->addWidget(showInactive_, r++, 1);
    person->setColumnStretch(1, 1);
    // The row after the last field takes the spare height, which keeps the fields together at the
    // top.
    person->setRowStretch(r, 1);

    adminFrame_ = new QGroupBox(QStringLiteral("Anmeldedaten"), this);
    adminFrame_->setObjectName(QStringLiteral("adminFrame"));
    auto *login = new QGridLayout(adminFrame_);
    int l = 0;
    // Like the lambda for the person grid, with its own row counter. A null label leaves the first
    // column empty, for controls that carry their own text.
    const auto loginRow = [&](const char *label, QWidget *field) {
        if (label) {
            auto *caption = new QLabel(QString::fromUtf8(label), adminFrame_);
            caption->setBuddy(field);
            login->addWidget(caption, l, 0);
        }
        login->addWidget(field, l++, 1);
    };
    loginRow("Anmeldename", edit(adminFrame_, "anmeldename", 49));
    loginRow("bestätigen", edit(adminFrame_, "confirm_anmeldename", 49));
    // The password is never shown, also not the one the server sends.
    QLineEdit *password = edit(adminFrame_, "passwort", 49);
    password->setEchoMode(QLineEdit::Password);
    loginRow("Passwort", password);
    QLineEdit *confirm = edit(adminFrame_, "confirm_passwort", 49);
    confirm->setEchoMode(QLineEdit::Password);
    loginRow("bestätigen", confirm);
    passwordState_ = new QComboBox(adminFrame_);
    passwordState_->setObjectName(QStringLiteral("password_state"));
    passwordState_->addItems({QStringLiteral("Passwort gültig"),
                              QStringLiteral("Passwort manuell ändern"),
                              QStringLiteral("Passwort Reset - Mail")});
    // No state is selected until one is set, because adding entries to an empty combo box would
    // otherwise select the first.
    passwordState_->setCurrentIndex(-1);
    loginRow(nullptr, passwordState_);
    QLineEdit *last = edit(adminFrame_, "last_login");
    last->setReadOnly(true);
    loginRow("letzer Login", last);
    isDeleted_ = new QCheckBox(QStringLiteral("Konto deaktiviert"), adminFrame_);
    isDeleted_->setObjectName(QStringLiteral("is_deleted"));
    // The box only displays the state. Disabled controls still signal a change made by code, so
    // the action buttons follow it.
    isDeleted_->setEnabled(false);
    loginRow(nullptr, isDeleted_);
    auto *usage = new QPushButton(QStringLiteral("Nutzung anzeigen"), adminFrame_);
    usage->setObjectName(QStringLiteral("lnkUsage"));
    usage->setFlat(true);
    usage->setAutoDefault(false);
    connect(usage, &QPushButton::clicked, this, &Mitarbeiter::showUsage);
    loginRow(nullptr, usage);
    login->setColumnStretch(1, 1);
    columns->addWidget(adminFrame_, 2);

    auto *access = new QGridLayout;
    columns->addLayout(access, 3);
    rightsLabel_ = new QLabel(QStringLiteral("Berechtigungen"), this);
    rights_ = new QListWidget(this);
    rights_->setObjectName(QStringLiteral("List1"));
    // Each click switches one row on or off without touching the others, so no modifier key is
    // needed to grant several rights.
    rights_->setSelectionMode(QAbstractItemView::MultiSelection);
    // Row i holds the id for row i of the visible list. Sorting, inserting or removing in one of
    // the two lists alone would attach rights to the wrong ids.
    rightIds_ = new QListWidget(this);
    rightIds_->setObjectName(QStringLiteral("List2"));
    rightIds_->hide();
    tenantsLabel_ = new QLabel(QStringLiteral("Zugriff auf Mandant"), this);
    tenants_ = new QListWidget(this);
    tenants_->setObjectName(QStringLiteral("List3"));
    tenants_->setSelectionMode(QAbstractItemView::MultiSelection);
    access->addWidget(rightsLabel_, 0, 0);
    access->addWidget(rights_, 1, 0);
    command_[2] = button(this, "Command3", "Standard setzen");
    command_[3] = button(this, "Command4", "Alle Rechte löschen");
    auto *rightButtons = new QHBoxLayout;
    rightButtons->addWidget(command_[2]);
    rightButtons->addWidget(command_[3]);
    access->addLayout(rightButtons, 2, 0);
    access->addWidget(tenantsLabel_, 0, 1);
    // Spans two rows, so the tenant list reaches down beside the rights and their buttons.
    access->addWidget(tenants_, 1, 1, 2, 1);
    for (QListWidget *l : {rights_, tenants_})
        l->setMinimumWidth(24 * fontMetrics().averageCharWidth());

    list_ = reportList(this, "ListView1", {});
    list_->setHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Mandant"), QStringLiteral("Name"),
                            QStringLiteral("Vorname"), QStringLiteral("Telefon"),
                            QStringLiteral("Fax"), QStringLiteral("email"),
                            QStringLiteral("Position")});
    setColumnTwips(list_, 0, 500);
    installHeaderSortRule(list_);
    outer->addWidget(list_, 1);

    // The first column is taken as the employee number, so it has to stay the number if columns
    // are rearranged.
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { showMitarbeiter(Variant(item->text(0))); });
    connect(command_[0], &QAbstractButton::clicked, this, &Mitarbeiter::pickStandort);
    connect(command_[1], &QAbstractButton::clicked, this, &Mitarbeiter::pickMandant);
    connect(command_[2], &QAbstractButton::clicked, this, &Mitarbeiter::setStandardRights);
    connect(command_[3], &QAbstractButton::clicked, this, &Mitarbeiter::clearRights);
    // The buttons about one employee work only while one is on screen.
    connect(id_, &QLineEdit::textChanged, this, &Mitarbeiter::updateEmployeeButtons);
    // toggled() also fires when code sets the box, for instance while a record is filled in.
    connect(isDeleted_, &QCheckBox::toggled, this, &Mitarbeiter::updateEmployeeButtons);
    // The signals come only with a change, so the first state of the buttons has to be set by
    // hand.
    updateEmployeeButtons();
}

// Works out the enabled state of the employee buttons from the number box and the deactivated
// flag. It can be called at any time, as it reads nothing else and keeps no state.
void Mitarbeiter::updateEmployeeButtons() {
    const bool shown = employeeId().has_value();
    const bool deleted = isDeleted_->isChecked();
    // Deactivating and activating exclude each other: with an employee shown and the flag off,
    // btn_remove is enabled and btn_activate is not; with the flag on it is the other way round.
    // Without an employee number both are off. Copying asks just for some text in the number box.
    const std::pair<const char *, bool> states[] = {{"btn_copy", !id_->text().isEmpty()},
                                                    {"btn_remove", shown && !deleted},
                                                    {"btn_activate", shown && deleted},
                                                    {"btn_notes", shown},
                                                    {"btn_documents", shown},
                                                    {"lnkUsage", shown}};
    for (const auto &[name, on] : states)
        if (auto *b = findChild<QAbstractButton *>(QString::fromLatin1(name)))
            b->setEnabled(on);
}

// Creates a text box under the given object name, by which text() finds it. A limit of 0 or less
// sets no maximum length.
QLineEdit *Mitarbeiter::edit(QWidget *parent, const char *name, int limit) {
    QLineEdit *e = forms::lineBox(parent, QString::fromLatin1(name));
    if (limit > 0)
        forms::setMaxLength(e, limit);
    // A small minimum lets the columns shrink with the window; the stretch factors hand out the
    // rest.
    e->setMinimumWidth(8 * e->fontMetrics().averageCharWidth());
    return e;
}

// A name without a box gives an empty string, so a caller can't tell a misspelled name from an
// empty box.
QString Mitarbeiter::text(const char *name) const {
    const auto *e = findChild<QLineEdit *>(QString::fromLatin1(name));
    return e ? e->text() : QString();
}

// The number as a value, or nothing when the box holds no usable one. Callers have to test the
// result before using it.
std::optional<qint64> Mitarbeiter::employeeId() const {
    return windows::parseId(Variant(id_->text().trimmed()));
}

// Empties the lists before filling them, so a second call does not double the rows. Without
// administrator rights it ends after hiding the controls, and no transaction is sent.
void Mitarbeiter::onLoad() {
    const bool admin = session().isAdmin;
    rights_->hide();
    rights_->clear();
    rightIds_->clear();
    tenants_->clear();
    // The location picker command_[0] is missing here on purpose of use: pickStandort() serves
    // users without administrator rights too. The casts give the braced list one common element
    // type.
    for (QWidget *w : {static_cast<QWidget *>(command_[1]), static_cast<QWidget *>(command_[2]),
                       static_cast<QWidget *>(command_[3]), static_cast<QWidget *>(isAdmin_),
                       static_cast<QWidget *>(tenants_), static_cast<QWidget *>(rightsLabel_),
                       static_cast<QWidget *>(tenantsLabel_)})
        w->setVisible(admin);
    if (!admin)
        return;
    findChild<QLineEdit *>(QStringLiteral("last_login"))->clear();
    // Hidden at the start and shown again here, so the rights list never appears for other users.
    rights_->show();

    transaction(QStringLiteral("780"));
    // An error here also skips the tenants, which then stay empty until the window is loaded
    // again.
    if (transactionError())
        return;
    // The main window may be absent, so the pointer is tested before use.
    if (HauptInterface *haupt = mainWindow())
        haupt->setMousePointer(0);
    splitDatenteile();
    if (datenteileFound()) {
        // A row reads id, then caption, separated by #: "12#Kunden" puts Kunden into the visible
        // list and 12 into the hidden one. Both are added in the same pass, and a row without a #
        // still adds to both, with an empty caption, so the rows keep matching.
        for (const QString &row : datenteileRows()) {
            rights_->addItem(row.section(u'#', 1, 1));
            rightIds_->addItem(row.section(u'#', 0, 0));
        }
    } else {
        // Without any rights row the tenant list and both captions disappear along with the
        // rights.
        for (QWidget *w :
             {static_cast<QWidget *>(rights_), static_cast<QWidget *>(tenants_),
              static_cast<QWidget *>(rightsLabel_), static_cast<QWidget *>(tenantsLabel_)})
            w->hide();
    }

    // Sent only after the rights were copied into their lists, since both answers are read through
    // the same datenteile functions.
    transaction(QStringLiteral("81"));
    if (transactionError())
        return;
    const std::shared_ptr<Recordset> rs = datenteileRecordset();
    // No recordset and an empty one are treated alike: the tenant list stays empty and no message
    // appears.
    if (!rs || rs->RecordCount() == 0)
        return;
    for (rs->MoveFirst(); !rs->eof(); rs->MoveNext()) {
        // Giving the list as parent inserts the item and hands it over to the list, so neither an
        // addItem() nor a delete belongs here.
        auto *item = new QListWidgetItem(rs->text(QStringLiteral("mandant")), tenants_);
        // The tenant's id travels with the item, invisible to the user. No second list is needed
        // here, unlike for the rights.
        item->setData(Qt::UserRole, rs->text(QStringLiteral("mandantid")));
    }
}

// Administrators and other users get different selections. If nothing is chosen the box keeps its
// text; otherwise just the label is taken over.
void Mitarbeiter::pickStandort() {
    const Variant choice =
        session().isAdmin ? Module4::selectStandort(this) : Module4::selectUserStandort(this);
    if (SelectionArray::isChosen(choice))
        findChild<QLineEdit *>(QStringLiteral("standort"))->setText(SelectionArray::label(choice));
}

// Works like pickStandort() but with a single selection, since onLoad() shows its button to
// administrators only.
void Mitarbeiter::pickMandant() {
    const Variant choice = Module4::selectMandant(this);
    if (SelectionArray::isChosen(choice))
        findChild<QLineEdit *>(QStringLiteral("mandandt"))->setText(SelectionArray::label(choice));
}

// Selects the rights whose id is below 10000: 9999 is selected, 10000 is not. It only adds to the
// selection, so higher rights that were already marked stay marked. Running to the shorter of both
// lists keeps the index valid.
void Mitarbeiter::setStandardRights() {
    for (int i = 0; i < rights_->count() && i < rightIds_->count(); ++i) {
        bool number = false;
        // The flag tells a real 0 from text that is no number. Such a row, an empty one included,
        // is passed over.
        const double id = rightIds_->item(i)->text().trimmed().toDouble(&number);
        if (number && id < 10000)
            rights_->item(i)->setSelected(true);
    }
}

// Only the selection goes, the rows remain. rightsText() then lists every right with a 0.
void Mitarbeiter::clearRights() {
    rights_->clearSelection();
}

// Writes all rights, not just the selected ones, each as id, a bar, 1 or 0, and a closing #. With
// ids 5 and 12 and only the first selected the result is "5|1#12|0#"; without rows it is empty.
// The loop counts the visible list and reads the hidden one at the same index, so the hidden list
// must have at least as many rows.
QString Mitarbeiter::rightsText() const {
    QString out;
    for (int i = 0; i < rights_->count(); ++i)
        out += rightIds_->item(i)->text() + u'|' +
               (rights_->item(i)->isSelected() ? QStringLiteral("1#") : QStringLiteral("0#"));
    return out;
}
