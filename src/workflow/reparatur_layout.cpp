// The controls of the repair order, created in the order in which the save
// sends them, and the toolbar by key.

#include "workflow/reparatur.h"

#include "platform/webview/webview.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

using namespace forms;

namespace {

// The key names the button in code, as object name and as key in tools_; the caption is only what
// the user reads and can change freely.
struct Tool {
    const char *key;
    const char *caption;
    QStyle::StandardPixmap icon;
};
// The order here is the order on the toolbar. A changed key must also be changed in enableTools,
// in the counters' placing and in the connections at the end of buildControls.
const Tool kTools[] = {
    {"Speichern", "Speichern", QStyle::SP_DialogSaveButton},
    {"Drucken", "Drucken", QStyle::SP_FileDialogDetailedView},
    {"mail", "E-Mail", QStyle::SP_DialogYesButton},
    {"notices", "Notizen", QStyle::SP_FileDialogContentsView},
    {"documents", "Dokumente", QStyle::SP_DirIcon},
    {"merklist", "Wiedervorlage", QStyle::SP_BrowserReload},
    {"done", "Erledigt", QStyle::SP_DialogApplyButton},
    {"storno", "Stornieren", QStyle::SP_DialogCancelButton},
};

// The field arrives as a child of the window and is moved into the frame. box() still finds it,
// because findChild searches through all levels.
QGroupBox *single(QWidget *parent, const QString &caption, QWidget *field) {
    QGroupBox *g = groupFrame(parent, caption);
    auto *l = new QVBoxLayout(g);
    field->setParent(g);
    l->addWidget(field);
    return g;
}

QPushButton *pickButton(QWidget *parent, const char *name) {
    auto *b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(QLatin1String(name));
    // In a dialog an auto-default button can be pressed by Enter in a text field, which would open
    // a picker while the user is typing.
    b->setAutoDefault(false);
    // Room for four dots plus 16 pixels: if the dots measure 12, the button is at most 28 wide.
    b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    return b;
}

} // namespace

// The controls are built here and not in onLoad, which already writes to status_ and web_.
reparatur::reparatur()
    : ZTWindow(QStringLiteral("reparatur"), {13500, 9600}) {
    setWindowTitle(QStringLiteral("Reparatur-Auftrag"));
    buildControls();
}

// Runs top down: toolbar, head, then a left column with vehicle, supplier and recipient and a
// right one with remarks and work page. The toolbar comes first because the counters and
// connections further down look their buttons up in tools_.
void reparatur::buildControls() {
    auto *outer = new QVBoxLayout(this);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const Tool &t : kTools) {
        QAction *a =
            toolbar_->addAction(style()->standardIcon(t.icon), QString::fromUtf8(t.caption));
        a->setObjectName(QString::fromLatin1(t.key));
        tools_.insert(QString::fromLatin1(t.key), a);
    }
    outer->addWidget(toolbar_);

    // The head: number, date, description, clerk and state.
    auto *head = new QHBoxLayout;
    head->addWidget(
        single(this, QStringLiteral("Auftragsnummer"), lineBox(this, "auftragsnr", Look::Free)));
    head->addWidget(
        single(this, QStringLiteral("Auftragsdatum"), lineBox(this, "datum", Look::Free)));
    head->addWidget(
        single(this, QStringLiteral("Kurzbeschreibung"), lineBox(this, "title", Look::Free)), 1);
    head->addWidget(single(this, QStringLiteral("Sachbearbeiter"),
                           lineBox(this, "id_mitarbeiterid", Look::Locked)));
    QGroupBox *stateFrame = groupFrame(this, QStringLiteral("Status"));
    auto *stateLayout = new QHBoxLayout(stateFrame);
    // Stays a named line edit although hidden, so that it is filled by name like the visible boxes
    // and show_auftrag can read it back as "id_status".
    status_ = lineBox(stateFrame, "id_status", Look::Free);
    status_->hide(); // holds the code; the label shows its name
    statusLabel_ = new QLabel(stateFrame);
    statusLabel_->setObjectName(QStringLiteral("status_label"));
    statusLabel_->setAlignment(Qt::AlignCenter);
    // Measured on the longest of the three German state names, so the label keeps its width when
    // the state changes. It is a minimum, so a longer translation still fits.
    statusLabel_->setMinimumWidth(
        statusLabel_->fontMetrics().horizontalAdvance(QStringLiteral("storniert")) + 24);
    stateLayout->addWidget(status_);
    stateLayout->addWidget(statusLabel_);
    head->addWidget(stateFrame);
    outer->addLayout(head);

    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;

    QGroupBox *vehicle = groupFrame(this, QStringLiteral("Fahrzeug"));
    auto *vg = new QGridLayout(vehicle);
    // Ids the user doesn't see but the code reads and writes by name. All three can share one grid
    // cell, since hidden widgets take up no room.
    for (const char *holder : {"id", "lieferantenid", "fzid"}) {
        QLineEdit *e = lineBox(vehicle, holder, Look::Free);
        e->hide();
        vg->addWidget(e, 0, 2);
    }
    const std::pair<const char *, const char *> vehicleFields[] = {
        {"fz_fznr", "Nummer"}, {"fz_hersteller", "Hersteller"}, {"fz_modell", "Modell"},
        {"fz_typ", "Typ"},     {"fz_kategorie", "Kategorie"},   {"fz_ez", "Erstzulassung"}};
    for (const auto &[name, caption] : vehicleFields)
        addRow(vg, QString::fromUtf8(caption), lineBox(vehicle, name, Look::Locked));
    left->addWidget(vehicle);

    QGroupBox *supplier = groupFrame(this, QStringLiteral("Lieferant"));
    auto *sg = new QGridLayout(supplier);
    QPushButton *supplierPick = pickButton(supplier, "btnLieferant");
    addRow(sg, QStringLiteral("Firma"), lineBox(supplier, "lieferant_firma", Look::Free));
    // Puts the button in the last row, so it has to follow the "Firma" row directly; after the
    // next addRow it would sit beside the street.
    sg->addWidget(supplierPick, sg->rowCount() - 1, 2);
    addRow(sg, QStringLiteral("Strasse"), lineBox(supplier, "lieferant_strasse", Look::Free));
    // Postcode and town share one row, so a plain widget holds both for addRow. Its margins are
    // zero to keep the two boxes in line with the rows above and below.
    auto *supplierTown = new QWidget(supplier);
    auto *st = new QHBoxLayout(supplierTown);
    st->setContentsMargins(0, 0, 0, 0);
    QLineEdit *supplierPlz = lineBox(supplierTown, "lieferant_plz", Look::Free);
    // Eight digits plus 12 pixels: with digits 7 wide that is 68. The town takes the rest through
    // its stretch of 1.
    supplierPlz->setMaximumWidth(supplierPlz->fontMetrics().horizontalAdvance(u'0') * 8 + 12);
    st->addWidget(supplierPlz);
    st->addWidget(lineBox(supplierTown, "lieferant_ort", Look::Free), 1);
    addRow(sg, QStringLiteral("PLZ / Ort"), supplierTown);
    addRow(sg, QStringLiteral("Land"), lineBox(supplier, "lieferant_land", Look::Free));
    addRow(sg, QStringLiteral("Telefon"), lineBox(supplier, "lieferant_telefon", Look::Free));
    addRow(sg, QStringLiteral("Fax"), lineBox(supplier, "lieferant_fax", Look::Free));
    addRow(sg, QStringLiteral("E-Mail"), lineBox(supplier, "lieferant_email", Look::Free));
    left->addWidget(supplier);

    QGroupBox *recipient = groupFrame(this, QStringLiteral("Rechnungsempfänger"));
    auto *rg = new QGridLayout(recipient);
    QPushButton *recipientPick = pickButton(recipient, "btnKunde");
    // Locked, so the customer number changes through fillRecipient or a loaded order but not by
    // typing; the address boxes below stay editable.
    addRow(rg, QStringLiteral("Kunde"), lineBox(recipient, "id_kunde", Look::Locked));
    rg->addWidget(recipientPick, rg->rowCount() - 1, 2);
    addRow(rg, QStringLiteral("Firma"), lineBox(recipient, "rg_firma", Look::Free));
    addRow(rg, QStringLiteral("Strasse"), lineBox(recipient, "rg_strasse", Look::Free));
    auto *recipientTown = new QWidget(recipient);
    auto *rt = new QHBoxLayout(recipientTown);
    rt->setContentsMargins(0, 0, 0, 0);
    QLineEdit *recipientPlz = lineBox(recipientTown, "rg_plz", Look::Free);
    // Takes the supplier's width so that both postcode boxes line up, which is why the supplier
    // group is built first.
    recipientPlz->setMaximumWidth(supplierPlz->maximumWidth());
    rt->addWidget(recipientPlz);
    rt->addWidget(lineBox(recipientTown, "rg_ort", Look::Free), 1);
    addRow(rg, QStringLiteral("PLZ / Ort"), recipientTown);
    addRow(rg, QStringLiteral("Land"), lineBox(recipient, "rg_land", Look::Free));
    addRow(rg, QStringLiteral("Telefon"), lineBox(recipient, "rg_telefon", Look::Free));
    addRow(rg, QStringLiteral("Fax"), lineBox(recipient, "rg_fax", Look::Free));
    left->addWidget(recipient);
    left->addStretch();
    // The columns share spare width 2 to 3: of 1000 pixels about 400 go left and 600 right, as far
    // as the minimum sizes allow.
    columns->addLayout(left, 2);

    auto *right = new QVBoxLayout;
    QGroupBox *remarks = groupFrame(this, QStringLiteral("Anmerkungen"));
    auto *ag = new QGridLayout(remarks);
    ag->addWidget(checkBox(remarks, "kulanz", QStringLiteral("Kulanzantrag stellen")), 0, 0, 1, 2);
    ag->addWidget(
        checkBox(remarks, "kostenvoranschlag", QStringLiteral("Kostenvoranschlag vor Reparatur")),
        1, 0, 1, 2);
    // addNewRepair finds this box by name and type to tick it for a vehicle with a maintenance
    // contract; the contract's number goes into the separate box below.
    ag->addWidget(
        checkBox(remarks, "wartungsvertrag", QStringLiteral("Abrechnung über Wartungsvertrag")), 2,
        0, 1, 2);
    addRow(ag, QStringLiteral("Wartungsvertrag"),
           lineBox(remarks, "wartungsvertragnr", Look::Free));
    // rowCount() is the first row below everything added so far, so this box needs no fixed number
    // and can't land on the row that addRow made.
    ag->addWidget(checkBox(remarks, "garantie", QStringLiteral("Abrechnung über Garantie")),
                  ag->rowCount(), 0, 1, 2);
    QPlainTextEdit *remarkBox = textBox(remarks, "anmerkung", 4);
    // With maximum equal to minimum the box has a fixed height, and growing the window benefits
    // the work page instead.
    remarkBox->setMaximumHeight(remarkBox->minimumHeight());
    addRow(ag, QStringLiteral("Anmerkungen"), remarkBox);
    right->addWidget(remarks);

    QGroupBox *work = groupFrame(this, QStringLiteral("Durchzuführende Arbeiten"));
    auto *wl = new QVBoxLayout(work);
    web_ = new WebView(work);
    web_->setObjectName(QStringLiteral("webAuftragDetails"));
    web_->setMinimumSize(360, 220);
    wl->addWidget(web_);
    // The only stretching part of this column, so the work page gets its spare height.
    right->addWidget(work, 1);
    columns->addLayout(right, 3);
    outer->addLayout(columns, 1);

    // The counters sit on the toolbar beside their buttons.
    for (const char *counter : {"num_documents", "num_notices"}) {
        QLineEdit *e = lineBox(toolbar_, counter, Look::Locked);
        e->setAlignment(Qt::AlignCenter);
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        // insertWidget places a widget in front of the given button. The documents counter
        // therefore goes before "merklist", right behind "documents", and the notices counter
        // before "documents", right behind "notices".
        toolbar_->insertWidget(
            tools_.value(QString::fromLatin1(qstrcmp(counter, "num_documents") == 0 ? "merklist"
                                                                                    : "documents")),
            e);
        // Colours follow the text by themselves, so code that fills a counter need not call
        // showCounter.
        connect(e, &QLineEdit::textChanged, this, [this, e] { showCounter(e); });
    }

    // From here on each change of the state text updates label and tag, whether it comes from a
    // new order, a loaded one or the form fill.
    connect(status_, &QLineEdit::textChanged, this, &reparatur::showState);
    connect(supplierPick, &QPushButton::clicked, this, &reparatur::pickSupplier);
    connect(recipientPick, &QPushButton::clicked, this, &reparatur::pickRecipient);
    connect(tools_.value("Speichern"), &QAction::triggered, this, &reparatur::save);
    connect(tools_.value("Drucken"), &QAction::triggered, this, &reparatur::printOrder);
    connect(tools_.value("mail"), &QAction::triggered, this, &reparatur::mailOrder);
    // Notes and documents share one handler; the flag tells it which of the two was asked for.
    connect(tools_.value("notices"), &QAction::triggered, this, [this] { showNotes(false); });
    connect(tools_.value("documents"), &QAction::triggered, this, [this] { showNotes(true); });
    connect(tools_.value("merklist"), &QAction::triggered, this, &reparatur::showReminder);
    connect(tools_.value("done"), &QAction::triggered, this, &reparatur::markDone);
    connect(tools_.value("storno"), &QAction::triggered, this, &reparatur::cancelOrder);
}

// Finds line edits only; check boxes and the remark box need their own lookup. An unknown name
// gives null, and the filling code uses the result unchecked, so its tables must match the names
// given in buildControls.
QLineEdit *reparatur::box(const char *name) const {
    return findChild<QLineEdit *>(QLatin1String(name));
}

// A missing box reads as empty text, so callers can test for emptiness without a null check.
QString reparatur::text(const char *name) const {
    QLineEdit *e = box(name);
    return e ? e->text() : QString();
}

void reparatur::showState() {
    bool ok = false;
    const int code = status_->text().trimmed().toInt(&ok);
    // Text that is no number becomes -1 and so joins the last branch. "0" shows "offen" on white,
    // "3" shows "erledigt" on green, and "7" or an empty box shows "storniert" on red.
    const int state = ok ? code : -1;
    if (state == 0) {
        statusLabel_->setText(shell::translate(QStringLiteral("offen")));
        setBackground(statusLabel_, kWhite);
    } else if (state == 3) {
        statusLabel_->setText(shell::translate(QStringLiteral("erledigt")));
        setBackground(statusLabel_, kGreen);
    } else {
        statusLabel_->setText(shell::translate(QStringLiteral("storniert")));
        setBackground(statusLabel_, kRed);
    }
    // Keeps the tag equal to the text, so that both give the same code whichever is read.
    setControlTag(status_, status_->text());
}

void reparatur::showCounter(QLineEdit *counter) {
    // Only the exact text "0" is grey; "2" turns green, and so does any other text.
    setBackground(counter, counter->text() == u"0" ? kGrey : kGreen);
}
