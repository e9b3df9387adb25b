/*
 * Builds the purchase contract window, fills it from the server and keeps its commands in step
 * with the contract shown. The controls' object names tie the parts together: replies are written
 * into the form by name, and the other methods find their boxes the same way. A contract starts
 * either empty or with a vehicle through makeKaufvertrag, or is loaded by number through
 * showvertrag, which then hides the pickers for customer, vehicle and tenant. Both ways expect a
 * window that is already loaded, which create and instance see to. The form itself holds the
 * state: contract number, tenant and vehicle id are read back from its boxes whenever they are
 * needed.
 */
#include "sales/kaufneu.h"

#include "common/replyrecords.h"
#include "core/dialog.h"
#include "core/eingabeart.h"
#include "core/imagelist.h"
#include "core/session.h"
#include "core/today.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/plaintextedit.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// readOnly chooses the locked look, for boxes that are filled by pickers or replies and not typed
// into.
QLineEdit *line(QWidget *parent, const char *name, bool readOnly, int maxLength = 0) {
    return forms::lineBox(parent, QString::fromLatin1(name),
                          readOnly ? forms::Look::Locked : forms::Look::Edit, maxLength);
}

// The height is given in twips and is only a minimum; the layout may make the box taller.
PlainTextEdit *multi(QWidget *parent, const char *name, int maxLength, int heightTwips) {
    auto *e = new PlainTextEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    e->setMinimumHeight(Module4::twipsToPixelY(heightTwips));
    return e;
}

QCheckBox *check(QWidget *parent, const char *name, const char *caption) {
    auto *c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// The fixed policy keeps a wide grid column from stretching the button, and the minimum width
// keeps 16 pixels beyond the caption's own width.
QPushButton *small(QWidget *parent, const char *name, const char *caption) {
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);
    return b;
}

QLabel *label(QWidget *parent, const char *text) {
    return new QLabel(QString::fromUtf8(text), parent);
}

// A frame holding one text with its text-block button.
QGroupBox *textFrame(QWidget *parent, const char *title, PlainTextEdit *&box, const char *name,
                     int maxLength, QPushButton *&button, const char *buttonName) {
    auto *frame = new QGroupBox(QString::fromUtf8(title), parent);
    auto *layout = new QHBoxLayout(frame);
    // Box and button go back through the reference parameters because the return value is the
    // frame. buildControls needs the button later to connect the text-block picker.
    box = multi(frame, name, maxLength, 700);
    button = small(frame, buttonName, "...");
    layout->addWidget(box, 1);
    layout->addWidget(button, 0, Qt::AlignTop);
    return frame;
}

} // namespace

// Makes a new window for each call, so several contracts can be open at once; instance() hands out
// the shared one.
Kaufneu *Kaufneu::create() {
    auto *w = ZTWindow::fresh<Kaufneu>();
    // Loading comes before the window is returned. onLoad shows the tenant picker and resets the
    // print chooser, so running it after showvertrag would bring back a picker that a stored
    // contract hides.
    w->ensureLoaded();
    return w;
}

Kaufneu *Kaufneu::instance() {
    auto *w = ZTWindow::shared<Kaufneu>();
    w->ensureLoaded();
    return w;
}

Kaufneu::Kaufneu()
    : ZTWindow(QStringLiteral("Kaufneu"), {14685, 9780}) {
    setWindowTitle(QStringLiteral("Kaufvertrag"));
    setFixedBorder(true);
    setControlTag(this, QStringLiteral("kaufvertrag"));
    buildControls();
}

// The controls are made in the order of the save's parameters: the left
// column (header, customer, vehicle, price, payment), the right column (the
// further frames), the toolbar with the print chooser last.
void Kaufneu::buildControls() {
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto *columns = new QHBoxLayout;
    columns->setContentsMargins(Module4::twipsToPixelX(120), Module4::twipsToPixelY(60),
                                Module4::twipsToPixelX(120), Module4::twipsToPixelY(120));
    root->addLayout(columns, 1);

    // The labels of the header, customer, vehicle, price and payment blocks
    // (the group Label1) translate the window again when clicked.
    int labelIndex = 0;
    // Numbers the labels in order of creation: Label1(0), Label1(1) and so on. The event filter
    // knows them by this name, so a label made with plain label() does not react to a click.
    const auto label1 = [this, &labelIndex](QWidget *parent, const char *text) {
        QLabel *l = label(parent, text);
        l->setObjectName(QStringLiteral("Label1(%1)").arg(labelIndex++));
        l->installEventFilter(this);
        return l;
    };
    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto *head = new QGridLayout;
    head->addWidget(label1(left, "Vertragsnr.:"), 0, 0);
    head->addWidget(line(left, "vertragsnr", true), 0, 1);
    head->addWidget(label1(left, "Datum"), 0, 2);
    // Locked against typing; the date comes from the button beside it, from makeKaufvertrag or
    // from a loaded contract. The tenant box below works the same way.
    head->addWidget(line(left, "kaufvertrag_datum", true, 50), 0, 3);
    QPushButton *date = small(left, "Command1", "...");
    date->setToolTip(QStringLiteral("Datum wählen"));
    head->addWidget(date, 0, 4);
    head->addWidget(label1(left, "Verkäufer"), 1, 0);
    head->addWidget(line(left, "mandant", true, 50), 1, 1, 1, 3);
    pickMandant_ = small(left, "btn_mandant_select", "...");
    head->addWidget(pickMandant_, 1, 4);
    head->setColumnStretch(1, 1);
    head->setColumnStretch(3, 1);
    leftLayout->addLayout(head);

    // The customer's and the vehicle's frame open alike: caption, number and
    // second number, the picker "..." and the "?" that shows the record.
    struct FrameNames {
        const char *title, *frame, *caption, *number, *second, *pick, *show;
    };
    // Hands the two buttons back through its reference parameters and returns the grid with row 0
    // filled, so the caller adds its own rows from 1 on.
    const auto recordFrame = [&](const FrameNames &n, QPushButton *&pick, QPushButton *&show) {
        auto *frame = new QGroupBox(QString::fromUtf8(n.title), left);
        frame->setObjectName(QString::fromLatin1(n.frame));
        auto *grid = new QGridLayout(frame);
        grid->addWidget(label1(frame, n.caption), 0, 0);
        grid->addWidget(line(frame, n.number, true), 0, 1);
        grid->addWidget(line(frame, n.second, true), 0, 2);
        pick = small(frame, n.pick, "...");
        show = small(frame, n.show, "?");
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(pick);
        buttons->addWidget(show);
        grid->addLayout(buttons, 0, 3);
        return grid;
    };

    QGridLayout *kg = recordFrame(
        {"Kunde", "Frame1", "Kundennr.:", "kdnr", "freiekdnr", "Command2", "btn_kundeShow"},
        pickKunde_, showKunde_);
    // The grid was installed on the group box, so its parent widget is that frame. The controls
    // that follow need it as their parent to come after the number boxes in the creation order.
    QWidget *kunde = kg->parentWidget();
    kg->addWidget(label1(kunde, "Firma"), 1, 0, Qt::AlignTop);
    PlainTextEdit *firma = multi(kunde, "firma", 0, 500);
    firma->setReadOnly(true);
    // Read-only like the boxes beside it, and in their colour.
    forms::setPaletteColour(firma, forms::kLightYellow);
    kg->addWidget(firma, 1, 1, 1, 3);
    kg->addWidget(label1(kunde, "Strasse"), 2, 0);
    kg->addWidget(line(kunde, "strasse", true), 2, 1, 1, 3);
    kg->addWidget(label1(kunde, "PLZ / Ort"), 3, 0);
    kg->addWidget(line(kunde, "plz", true), 3, 1);
    kg->addWidget(line(kunde, "ort", true), 3, 2, 1, 2);
    kg->addWidget(label1(kunde, "Land"), 4, 0);
    kg->addWidget(line(kunde, "land", true), 4, 1, 1, 3);
    kg->setColumnStretch(1, 1);
    kg->setColumnStretch(2, 2);
    leftLayout->addWidget(kunde);

    QGridLayout *fg = recordFrame(
        {"Fahrzeug", "Frame2", "Fahrzeugnr:", "fznr", "fznr2", "Command3", "btn_showTruck"},
        pickFahrzeug_, showTruck_);
    QWidget *fz = fg->parentWidget();
    const std::pair<const char *, const char *> rows[] = {{"Hersteller", "hersteller"},
                                                          {"Modell", "modell"},
                                                          {"Typ", "typ"},
                                                          {"Fahrgest.-Nr.", "fgnr"},
                                                          {"km-Stand", "km"}};
    // Row 0 holds the numbers. The five pairs take rows 1 to 5, which leaves r at 6 for the line
    // with "EZ / Bj.".
    int r = 1;
    for (const auto &[caption, name] : rows) {
        fg->addWidget(label1(fz, caption), r, 0);
        fg->addWidget(line(fz, name, true), r, 1, 1, 3);
        ++r;
    }
    fg->addWidget(label1(fz, "EZ / Bj."), r, 0);
    fg->addWidget(line(fz, "ez", true), r, 1);
    fg->addWidget(line(fz, "bj", true), r, 2, 1, 2);
    // Carries the vehicle's record id, which the user does not see. takeVehicle writes it from the
    // field "id" and showTruck reads it to open the vehicle; the visible fznr is a separate value.
    QLineEdit *internal = line(fz, "fzinternid", true);
    internal->setEnabled(false);
    internal->hide();
    fg->setColumnStretch(1, 1);
    fg->setColumnStretch(2, 1);
    leftLayout->addWidget(fz);

    auto *preis = new QGroupBox(QStringLiteral("Preis und Steuer"), left);
    auto *pg = new QGridLayout(preis);
    QLineEdit *netto = line(preis, "preisnetto", false);
    netto->setAlignment(Qt::AlignRight);
    Module4::setArt(netto, Module4::Art::Waehrung);
    QLineEdit *worte = line(preis, "preisworte", false);
    worte->setAlignment(Qt::AlignRight);
    pg->addWidget(label1(preis, "Preis"), 0, 0);
    pg->addWidget(netto, 0, 1);
    pg->addWidget(label1(preis, "Preis in Worten"), 1, 0);
    pg->addWidget(worte, 1, 1, 1, 2);
    // The grid position is free, the moment of creation is not: this box sits in row 0 but is made
    // after preisworte in row 1, and so follows it among the frame's children.
    pg->addWidget(check(preis, "mwst", "MwSt. ausweisbar"), 0, 2);
    pg->addWidget(check(preis, "differenzbesteuert", "Differenzbesteuert"), 2, 1, 1, 2);
    pg->setColumnStretch(1, 1);
    leftLayout->addWidget(preis);

    auto *zahlung = new QGroupBox(QStringLiteral("Zahlungsbedingungen"), left);
    auto *zg = new QGridLayout(zahlung);
    auto *method = new QComboBox(zahlung);
    method->setObjectName(QStringLiteral("zahlungsbedingung"));
    // The four entries are suggestions, other terms can be typed. Index 0 makes "bar" the starting
    // value.
    method->setEditable(true);
    method->addItems({QStringLiteral("bar"), QStringLiteral("Überweisung"),
                      QStringLiteral("Scheck"), QStringLiteral("Ratenzahlung")});
    method->setCurrentIndex(0);
    QLineEdit *anzahlung = line(zahlung, "anzahlung", false);
    anzahlung->setAlignment(Qt::AlignRight);
    Module4::setArt(anzahlung, Module4::Art::Waehrung);
    QLineEdit *remark = line(zahlung, "zahlungsbedingungen_text", false);
    QPushButton *paymentText = small(zahlung, "Command8", "...");
    zg->addWidget(method, 0, 0, 1, 2);
    zg->addWidget(label1(zahlung, "Anzahlung"), 0, 2);
    zg->addWidget(anzahlung, 0, 3);
    zg->addWidget(label1(zahlung, "Anmerkung zu den Zahlungsbedingungen"), 1, 0, 1, 4);
    zg->addWidget(remark, 2, 0, 1, 3);
    zg->addWidget(paymentText, 2, 3, Qt::AlignLeft);
    zg->setColumnStretch(1, 1);
    zg->setColumnStretch(3, 1);
    leftLayout->addWidget(zahlung);
    leftLayout->addStretch(1);
    columns->addWidget(left, 1);

    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    PlainTextEdit *liefer = nullptr;
    QPushButton *lieferText = nullptr;
    QGroupBox *lieferFrame = textFrame(right, "Lieferbedingungen", liefer, "lieferbedingungen", 250,
                                       lieferText, "Command4");
    auto *binding = new QVBoxLayout;
    // Index 0 is "unverbindlich" and is ticked at the start. Both buttons have the same parent, so
    // Qt lets only one of them be ticked; a different parent for one would end that.
    for (int i = 0; i < 2; ++i) {
        auto *b = new QRadioButton(
            i == 0 ? QStringLiteral("unverbindlich") : QStringLiteral("verbindlich"), lieferFrame);
        b->setObjectName(QStringLiteral("lieferbedingungen_verbindlich(%1)").arg(i));
        b->setChecked(i == 0);
        binding->addWidget(b);
    }
    // The cast holds because textFrame gives its frame a QHBoxLayout. Another layout type there
    // has to be followed here, since static_cast checks nothing at run time.
    static_cast<QHBoxLayout *>(lieferFrame->layout())->addLayout(binding);
    rightLayout->addWidget(lieferFrame);
    PlainTextEdit *ruecktritt = nullptr;
    QPushButton *ruecktrittText = nullptr;
    rightLayout->addWidget(textFrame(right, "Rücktrittsbedingungen", ruecktritt,
                                     "ruecktrittsbedingungen", 250, ruecktrittText, "Command5"));
    auto *zubehoer = new QGroupBox(QStringLiteral("Zubehör"), right);
    auto *zubLayout = new QGridLayout(zubehoer);
    zubLayout->addWidget(label(zubehoer, "Lieferumfang"), 0, 0, Qt::AlignTop);
    zubLayout->addWidget(multi(zubehoer, "verkauf_zubehoer", 250, 700), 0, 1);
    QPushButton *zubText = small(zubehoer, "Command6", "...");
    zubLayout->addWidget(zubText, 0, 2, Qt::AlignTop);
    zubLayout->setColumnStretch(1, 1);
    rightLayout->addWidget(zubehoer);

    auto *garantie = new QGroupBox(QStringLiteral("Gewährleistung und Garantie"), right);
    auto *gg = new QGridLayout(garantie);
    QCheckBox *gewaehr = check(garantie, "gewaehrleistung", "erweiterte Gewährleistung für");
    QLineEdit *gewaehrMonate = line(garantie, "gewaehrleistung_monate", false, 2);
    QCheckBox *garant = check(garantie, "garantie", "Garantie für");
    QLineEdit *garantMonate = line(garantie, "garantie_monate", false, 2);
    // Room for three digits plus 16 pixels, although the boxes are made for two characters, so the
    // number does not touch the border.
    for (QLineEdit *m : {gewaehrMonate, garantMonate})
        m->setMaximumWidth(m->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 16);
    gg->addWidget(gewaehr, 0, 0);
    gg->addWidget(gewaehrMonate, 0, 1);
    gg->addWidget(label(garantie, "Monate"), 0, 2);
    gg->addWidget(garant, 1, 0);
    gg->addWidget(garantMonate, 1, 1);
    gg->addWidget(label(garantie, "Monate"), 1, 2);
    gg->addWidget(label(garantie, "Garantiebedingungen"), 2, 0, 1, 3);
    gg->addWidget(multi(garantie, "garantiebedingungen", 20000, 700), 3, 0, 1, 4);
    QPushButton *garantText = small(garantie, "btn_Text_Garantie", "...");
    gg->addWidget(garantText, 3, 4, Qt::AlignTop);
    gg->setColumnStretch(3, 1);
    rightLayout->addWidget(garantie);

    PlainTextEdit *weitere = nullptr;
    QPushButton *weitereText = nullptr;
    rightLayout->addWidget(textFrame(right, "sonstige Vereinbarungen", weitere,
                                     "kaufvertrag_weitere_Vereinbarungen", 20000, weitereText,
                                     "Command7"));

    auto *rechnungen = new QGroupBox(QStringLiteral("Rechnungen"), right);
    auto *rl = new QVBoxLayout(rechnungen);
    invoices_ = new QTreeWidget(rechnungen);
    invoices_->setObjectName(QStringLiteral("ListView2"));
    invoices_->setRootIsDecorated(false);
    invoices_->setUniformRowHeights(true);
    invoices_->setAllColumnsShowFocus(true);
    invoices_->setHeaderLabels({QStringLiteral("Rechnungsnr"), QStringLiteral("Art"),
                                QStringLiteral("Betrag"), QStringLiteral("Datum"),
                                QStringLiteral("rechnungsart")});
    // Column 4 keeps the value "rechnungsart" in each row without showing it. The other columns
    // keep their indexes only as long as it stays last.
    invoices_->setColumnHidden(4, true);
    invoices_->setMinimumHeight(Module4::twipsToPixelY(1200));
    rl->addWidget(invoices_);
    rightLayout->addWidget(rechnungen, 1);
    columns->addWidget(right, 1);

    // Built last, so that the print chooser comes after the form's fields in the creation order,
    // yet inserted at position 0, so that it appears at the top.
    root->insertWidget(0, buildToolbar());
    // Rows stand as close as the design's, so the whole form fits a main
    // window of 1280 by 800 pixels.
    for (QGridLayout *grid : findChildren<QGridLayout *>())
        grid->setVerticalSpacing(2);
    // The two columns are box layouts, which the loop over the grids does not reach.
    for (QVBoxLayout *box : {leftLayout, rightLayout})
        box->setSpacing(2);

    // The box is looked up by name at the click, not when the connection is made.
    connect(date, &QPushButton::clicked, this,
            [this] { Module4::pickDateToTextBox(box("kaufvertrag_datum")); });
    connect(pickMandant_, &QPushButton::clicked, this, &Kaufneu::pickMandant);
    connect(pickKunde_, &QPushButton::clicked, this, &Kaufneu::pickKunde);
    connect(pickFahrzeug_, &QPushButton::clicked, this, &Kaufneu::pickFahrzeug);
    connect(showKunde_, &QPushButton::clicked, this, &Kaufneu::showKunde);
    connect(showTruck_, &QPushButton::clicked, this, &Kaufneu::showTruck);
    // Each row joins a button to the context its texts are chosen from and to the box that
    // receives the text. The target must be the object name of a multi-line or a line box,
    // otherwise the chosen text goes nowhere.
    const struct {
        QPushButton *button;
        const char *context;
        const char *target;
    } texts[] = {{lieferText, "kaufvertrag:lieferbedingungen", "lieferbedingungen"},
                 {ruecktrittText, "kaufvertrag:ruecktrittsbedingungen", "ruecktrittsbedingungen"},
                 {paymentText, "kaufvertrag:zahlungsbedingungen", "zahlungsbedingungen_text"},
                 {zubText, "kaufvertrag:zubehoer", "verkauf_zubehoer"},
                 {garantText, "kaufvertrag:garantiebedingungen", "garantiebedingungen"},
                 {weitereText, "kaufvertrag:anmerkungen", "kaufvertrag_weitere_Vereinbarungen"}};
    for (const auto &t : texts) {
        // Copied into locals because the table ends with this function while the connections live
        // on. The pointers themselves stay valid, as they point to string literals.
        const char *context = t.context;
        const char *target = t.target;
        connect(t.button, &QPushButton::clicked, this,
                [this, context, target] { pickTextBlock(context, target); });
    }
    // The month boxes follow their check boxes, also when code ticks them.
    connect(gewaehr, &QCheckBox::toggled, gewaehrMonate, &QLineEdit::setEnabled);
    connect(garant, &QCheckBox::toggled, garantMonate, &QLineEdit::setEnabled);
    connect(invoices_, &QTreeWidget::itemDoubleClicked, this, &Kaufneu::openInvoice);
}

QToolBar *Kaufneu::buildToolbar() {
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    using forms::addButton;
    QAction *save = addButton(toolbar_, "Speichern", QStringLiteral("Speichern"),
                              imageListIcon("save"), QStringLiteral("Speichern"));
    QAction *storno =
        addButton(toolbar_, "storno", QStringLiteral("Stornieren"), imageListIcon("storno"));
    toolbar_->addSeparator();
    QAction *print = addButton(toolbar_, "Drucken", QStringLiteral("Drucken"),
                               imageListIcon("print"), QStringLiteral("Drucken"));
    // Named like the form's fields and placed inside the toolbar, beside the print button it
    // belongs to.
    printReport_ = new QComboBox(toolbar_);
    printReport_->setObjectName(QStringLiteral("print_report"));
    printReport_->addItems({QStringLiteral("Kaufvertrag"), QStringLiteral("Auftragsbestätigung"),
                            QStringLiteral("Lieferschein")});
    toolbar_->addWidget(printReport_);
    toolbar_->addSeparator();
    QAction *invoice =
        addButton(toolbar_, "Rechnung", QStringLiteral("Verkaufsrechnung"),
                  imageListIcon("rechnung"), QStringLiteral("Verkaufsrechnung erstellen "));
    QAction *extra = addButton(toolbar_, "zusatzrechnung", QStringLiteral("Zusatzrechnung"),
                               imageListIcon("rechnung"),
                               QStringLiteral("Zusatzrechnung zu diesem Kaufvertrag erstellen"));
    QAction *pro =
        addButton(toolbar_, "Proforma", QStringLiteral("Pro-Forma"), imageListIcon("rechnung"),
                  QStringLiteral("Pro-Forma-Rechnung erstellen"));
    toolbar_->addSeparator();
    QAction *notes =
        addButton(toolbar_, "Notizen", QStringLiteral("Notizen"), imageListIcon("notices"),
                  QStringLiteral("Notizen anzeigen / erfassen"));
    connect(save, &QAction::triggered, this, &Kaufneu::kaufvertragSpeichern);
    connect(storno, &QAction::triggered, this, &Kaufneu::stornieren);
    connect(print, &QAction::triggered, this, &Kaufneu::drucken);
    connect(invoice, &QAction::triggered, this, &Kaufneu::rechnung);
    connect(extra, &QAction::triggered, this, &Kaufneu::zusatzrechnung);
    connect(pro, &QAction::triggered, this, &Kaufneu::proforma);
    connect(notes, &QAction::triggered, this, &Kaufneu::notizen);
    // Until a contract is loaded only saving is left as it is. showvertrag decides on the others
    // once it knows the contract's tenant and whether it was cancelled.
    setButtons({"storno", "Drucken", "Rechnung", "zusatzrechnung", "Proforma", "Notizen"}, false);
    return toolbar_;
}

bool Kaufneu::eventFilter(QObject *watched, QEvent *event) {
    // The bracket belongs to the prefix: Label1(0) and Label1(12) match, a name such as Label10(0)
    // does not.
    if (event->type() == QEvent::MouseButtonRelease &&
        watched->objectName().startsWith(QLatin1String("Label1(")))
        shell::translateForm(this);
    // The click is passed on and not swallowed, so the label and the base class still get to
    // handle it.
    return ZTWindow::eventFilter(watched, event);
}

void Kaufneu::onLoad() {
    pickMandant_->show();
    // Puts the chooser back to "Kaufvertrag", the first entry.
    printReport_->setCurrentIndex(0);
    // 1200 twips are 80 pixels at 96 dpi. Columns 0 and 2 hold the invoice number and the amount.
    invoices_->header()->resizeSection(0, Module4::twipsToPixelX(1200));
    invoices_->header()->resizeSection(2, Module4::twipsToPixelX(1200));
}

QAction *Kaufneu::button(const QString &key) const {
    // Searches the toolbar only and gives null for an unknown key.
    return toolbar_->findChild<QAction *>(key);
}

void Kaufneu::setButtons(std::initializer_list<const char *> keys, bool enabled) {
    // The result is used without a test, so each key has to be one that buildToolbar created. A
    // misspelt key crashes here instead of being ignored.
    for (const char *key : keys)
        button(QString::fromLatin1(key))->setEnabled(enabled);
}

// Finds line boxes only. A multi-line box such as firma gives null, so callers that use the result
// directly may pass only names of line boxes.
QLineEdit *Kaufneu::box(const char *name) const {
    return findChild<QLineEdit *>(QString::fromLatin1(name));
}

// Tries the line boxes first and then the multi-line ones, so callers need not know which kind a
// field is. An unknown name reads as empty, just like an empty field.
QString Kaufneu::text(const char *name) const {
    if (const QLineEdit *b = box(name))
        return b->text();
    if (const auto *p = findChild<PlainTextEdit *>(QString::fromLatin1(name)))
        return p->text();
    return {};
}

// Read from the form each time, so it follows whatever contract is shown. There is no id while the
// number box is empty or holds no readable number.
std::optional<qint64> Kaufneu::contractId() const {
    return windows::parseId(Variant(text("vertragsnr").trimmed()));
}

bool Kaufneu::ownTenant() const {
    // Compares names exactly, including case and spaces. It judges the box as it stands now, so
    // the form has to be filled before this is asked.
    return text("mandant") == session().mandantName;
}

void Kaufneu::makeKaufvertrag(std::optional<qint64> idfahrzeug) {
    // No customer or vehicle is chosen yet, so there is nothing to show. This has to come before
    // takeVehicle, which shows the vehicle's button again.
    showKunde_->hide();
    showTruck_->hide();
    if (idfahrzeug) {
        auto request = sharedConsumer().getInstance();
        request->initializeAction(session().serverHost, QStringLiteral("Fahrzeuge"),
                                  QStringLiteral("doGetFahrzeug"));
        request->addParameter(QStringLiteral("id_fahrzeug"), QString::number(*idfahrzeug));
        request->process();
        // If the vehicle is not found, the contract still starts, only without vehicle data, and
        // the buttons stay as they were.
        if (request->hasData) {
            takeVehicle(*request->dataset);
            setButtons({"Speichern"}, true);
            // "Notizen" is not in the list and keeps the state it had.
            setButtons({"Drucken", "storno", "Rechnung", "Proforma", "zusatzrechnung"}, false);
        }
    }
    // Date and tenant are set in either case, with or without a vehicle. Taking the tenant's name
    // from the session makes ownTenant() true until another one is picked.
    box("kaufvertrag_datum")->setText(today().toString(QStringLiteral("yyyy-MM-dd")));
    box("mandant")->setText(session().mandantName);
    pickMandant_->show();
}

void Kaufneu::takeVehicle(const Recordset &v) {
    // These eight fields have the same name in the record and in the form. The three below differ
    // and are mapped one by one: idnr to fgnr, id to fzinternid, netto to preisnetto.
    for (const char *name : {"fznr", "fznr2", "hersteller", "modell", "typ", "ez", "bj", "km"})
        box(name)->setText(v.text(QString::fromLatin1(name)));
    box("fgnr")->setText(v.text(QStringLiteral("idnr")));
    box("fzinternid")->setText(v.text(QStringLiteral("id")));
    // Replaces a price typed in earlier, also when the user merely picks another vehicle.
    box("preisnetto")->setText(v.text(QStringLiteral("netto")));
    // An empty value counts as 0.
    findChild<QCheckBox *>(QStringLiteral("mwst"))
        ->setChecked(v.text(QStringLiteral("mwst")).trimmed().toLongLong() != 0);
    showTruck_->show();
}

void Kaufneu::pickMandant() {
    const Variant choice = Module4::selectUserMandant(this);
    // Only the tenant's label is kept, the same text that ownTenant() compares with the session. A
    // cancelled choice changes nothing.
    if (SelectionArray::isChosen(choice))
        box("mandant")->setText(SelectionArray::label(choice));
}

void Kaufneu::pickKunde() {
    const std::optional<customers::Customer> k = customers::pick();
    // A cancelled choice keeps the previous customer and leaves the "?" button as it was.
    if (!k)
        return;
    customers::showAddress(this, *k);
    // The firm is a multi-line box in this window, which box() would not find, so it is set
    // separately after the address.
    findChild<PlainTextEdit *>(QStringLiteral("firma"))->setText(k->firma);
    showKunde_->show();
}

void Kaufneu::pickFahrzeug() {
    const Module4::PickResult picked =
        Module4::selectFahrzeug(true, Variant(QString()), Variant(true), false);
    // The request is tested before its data because the picker may return none. picked stays alive
    // until takeVehicle has copied the values, so the record it reads from remains valid.
    if (picked.request && picked.request->hasData)
        takeVehicle(*picked.request->dataset);
}

void Kaufneu::showKunde() {
    // Without a readable customer number the click does nothing.
    if (const auto id = windows::parseId(Variant(text("kdnr").trimmed())))
        shell::callIfAvailable(QStringLiteral("kundenform"), QStringLiteral("showClient"),
                               Variant(QString::number(*id)), QStringLiteral("Kunde anzeigen"));
}

void Kaufneu::showTruck() {
    // Both boxes must be filled: the visible number shows that a vehicle was chosen, and the
    // internal id below is the value the vehicle window is opened with.
    if (text("fznr").isEmpty())
        return;
    if (const auto id = windows::parseId(Variant(text("fzinternid").trimmed())))
        shell::callIfAvailable(QStringLiteral("Fahrzeugverwaltung"), QStringLiteral("showFz"),
                               Variant(QString::number(*id)), QStringLiteral("Fahrzeug anzeigen"));
}

// A chosen text replaces the box's text; a cancelled picker keeps it.
void Kaufneu::pickTextBlock(const char *context, const char *target) {
    const QString chosen = Module4::selectTextbaustein(Variant(QString::fromLatin1(context)));
    // An empty text counts as cancelled, so a text block cannot be used to clear a box.
    if (chosen.isEmpty())
        return;
    // Of the six targets only zahlungsbedingungen_text is a line box; the others are multi-line
    // and are found here.
    if (auto *p = findChild<PlainTextEdit *>(QString::fromLatin1(target)))
        p->setText(chosen);
    else if (QLineEdit *b = box(target))
        b->setText(chosen);
}

void Kaufneu::showvertrag(const QString &nr) {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("KaufvertragController"),
                              QStringLiteral("doGetKaufvertrag"));
    request->addParameter(QStringLiteral("id_vertrag"), nr);
    request->process();
    if (!request->hasData) {
        // Nothing changes; said here for an empty answer. A window that shows
        // no contract has nothing to offer and closes.
        if (!request->failureShown)
            ZTBox().show(QStringLiteral("Der Kaufvertrag %1 wurde nicht gefunden.").arg(nr), 0,
                         QStringLiteral("Fehler"));
        // All three must be empty before the window closes. A new contract for which just a
        // customer was picked stays open with its entries, and so does a window that already shows
        // another contract.
        if (text("vertragsnr").isEmpty() && text("kdnr").isEmpty() && text("fznr").isEmpty())
            closeWindow();
        return;
    }
    // Has to run before ownTenant() below, which reads the tenant box filled here. The reply was
    // checked first, so a failed call leaves the form untouched.
    request->fillForm(this);
    // A stored contract brings its customer and vehicle, so both "?" buttons return even if
    // makeKaufvertrag had hidden them.
    showTruck_->show();
    showKunde_->show();
    // A record without the flag is in force.
    const QString storno = request->dataset->text(QStringLiteral("storno")).trimmed();
    bool ok = false;
    // Empty and "0" mean in force, "1" means cancelled. Text that is no number converts to 0 but
    // leaves ok false, so it counts as cancelled and keeps the commands locked.
    const bool inForce = storno.isEmpty() || (storno.toLongLong(&ok) == 0 && ok);
    // Both conditions are needed: a contract in force that belongs to another tenant is shown but
    // cannot be changed, printed or invoiced from here.
    const bool open = inForce && ownTenant();
    // Sets the state in both directions, so a window that showed an open contract before loses its
    // commands when a cancelled one is loaded.
    setButtons({"Speichern", "Rechnung", "Proforma", "zusatzrechnung", "Drucken", "storno"}, open);
    // Notes stay available for cancelled contracts and those of other tenants.
    setButtons({"Notizen"}, true);
    // With the three pickers hidden, customer, vehicle and tenant of a stored contract cannot be
    // exchanged in this window; their boxes are locked against typing.
    pickKunde_->hide();
    pickFahrzeug_->hide();
    pickMandant_->hide();
    // Comes last, when contractId() already gives the number of the contract just loaded and no
    // longer that of the previous one.
    updateRechnungen();
}
