/*
 * Shows and edits one Standzeit of a rental contract in a window whose controls are built in code.
 * A caller takes the window from create and then uses add to start a record for a contract, or
 * load to fetch a stored one. The hidden field id carries the state: empty means not yet saved,
 * and save writes the number from the server into it. Printing, notes and documents work from that
 * number, so their buttons appear once load or save has succeeded. Saving and cancelling send the
 * fields of the whole form to the server.
 */
#include "rental/contracts/standzeit.h"

#include "common/replyfields.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/module4_pickers.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "print/druckmodul.h"
#include "print/pdfprinter.h"
#include "shell/haupt_services.h"

#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// &H00D08B42 and &H00E0E0E0 as RGB.
const QColor kBarBackground(66, 139, 208);
// Grey has the same value in each channel, E0 = 224, so the byte order does not matter here. The
// bar's value has blue first: D0 is blue 208, 8B green 139 and 42 red 66.
const QColor kCounterBackground(224, 224, 224);

// For literals that may hold umlauts, such as "Begründung"; read as Latin-1, their UTF-8 bytes
// would show as two wrong characters each.
QString u8(const char *text) {
    return QString::fromUtf8(text);
}

// Locked boxes take no typing: the dates come from the calendar buttons or a loaded record, the
// contract number from add or load.
QLineEdit *readOnlyBox(QWidget *parent, const char *name) {
    return forms::lineBox(parent, QLatin1String(name), forms::Look::Locked);
}

} // namespace

Standzeit::Standzeit()
    : ZTWindow(QStringLiteral("Standzeit"), {6300, 4200}) {
    setWindowTitle(u8("Standzeit Mietvertrag"));
    setFixedBorder(true);
    buildControls();
}

// The window is returned loaded but not shown. add and load show it themselves, which lets load
// close it unseen when there is no record.
Standzeit *Standzeit::create() {
    Standzeit *w = ZTWindow::fresh<Standzeit>();
    w->ensureLoaded();
    return w;
}

void Standzeit::buildControls() {
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 4);

    // The bar along the top edge: five picture buttons, each counter at the
    // lower right corner of its button.
    Frame3 = new QFrame(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    // Without this a plain frame does not paint the Window colour set in its palette, and the bar
    // would keep the background of the window.
    Frame3->setAutoFillBackground(true);
    QPalette bar = Frame3->palette();
    bar.setColor(QPalette::Window, kBarBackground);
    Frame3->setPalette(bar);
    auto *buttons = new QHBoxLayout(Frame3);
    buttons->setContentsMargins(4, 4, 4, 4);
    const auto button = [this](const char *name, const char *tooltip, QStyle::StandardPixmap icon) {
        auto *b = new QToolButton(Frame3);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(u8(tooltip));
        b->setIcon(style()->standardIcon(icon));
        b->setIconSize(QSize(24, 24));
        b->setAutoRaise(true);
        return b;
    };
    // Builds a small read-only number box that starts hidden; aktionenZeigen shows it together
    // with its button.
    const auto counter = [this](const char *name) {
        QLineEdit *e = forms::lineBox(Frame3, QLatin1String(name));
        e->setReadOnly(true);
        e->setFrame(false);
        e->setAlignment(Qt::AlignCenter);
        QFont f(QStringLiteral("Verdana"));
        f.setPointSize(6);
        e->setFont(f);
        e->setAutoFillBackground(true);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, kCounterBackground);
        e->setPalette(p);
        // Wide enough for four digits plus 4 pixels. The measure uses the box's own font, so it
        // has to come after setFont.
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 4);
        e->hide();
        return e;
    };
    // Button and counter share cell 0,0, so the counter lies over the corner of the button. It
    // stays on top because it is created after its button; Qt stacks later siblings above earlier
    // ones.
    const auto withCounter = [&](QToolButton *b, QLineEdit *c) {
        auto *cell = new QGridLayout;
        cell->setSpacing(0);
        cell->addWidget(b, 0, 0);
        cell->addWidget(c, 0, 0, Qt::AlignRight | Qt::AlignBottom);
        buttons->addLayout(cell);
    };
    btn_save = button("btn_save", "Speichern", QStyle::SP_DialogSaveButton);
    btn_remove = button("btn_remove", "Stornieren", QStyle::SP_TrashIcon);
    btn_print = button("btn_print", "Drucken", QStyle::SP_FileIcon);
    btn_notes = button("btn_notes", "Notizen", QStyle::SP_FileDialogDetailedView);
    num_notices = counter("num_notices");
    btn_documents = button("btn_documents", "Dokumente", QStyle::SP_DirIcon);
    num_documents = counter("num_documents");
    buttons->addWidget(btn_save);
    buttons->addWidget(btn_remove);
    buttons->addWidget(btn_print);
    withCounter(btn_notes, num_notices);
    withCounter(btn_documents, num_documents);
    buttons->addStretch(1);
    outer->addWidget(Frame3);

    auto *fields = new QGridLayout;
    fields->setContentsMargins(8, 4, 8, 4);
    // Has no place in the layout but is a child of the window, because fillForm and
    // addParameterFromForm are given just the window and no single fields. The object names of the
    // input controls matter for the same reason.
    id = new QLineEdit(this);
    id->setObjectName(QStringLiteral("id"));
    id->hide();
    id_mietvertrag = readOnlyBox(this, "id_mietvertrag");
    date_from = readOnlyBox(this, "date_from");
    btn_beginn = new QToolButton(this);
    btn_beginn->setObjectName(QStringLiteral("btn_beginn"));
    date_to = readOnlyBox(this, "date_to");
    btn_ende = new QToolButton(this);
    btn_ende->setObjectName(QStringLiteral("btn_ende"));
    for (QToolButton *b : {btn_beginn, btn_ende})
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    notice = new QPlainTextEdit(this);
    notice->setObjectName(QStringLiteral("notice"));

    const auto label = [this](const char *text, QWidget *buddy) {
        auto *l = new QLabel(u8(text), this);
        l->setBuddy(buddy);
        return l;
    };
    fields->addWidget(label("Mietvertrag", id_mietvertrag), 0, 0);
    fields->addWidget(id_mietvertrag, 0, 1, 1, 2);
    forms::addCells(fields, 1, {label("Beginn ", date_from), date_from, btn_beginn});
    forms::addCells(fields, 2, {label("Ende", date_to), date_to, btn_ende});
    fields->addWidget(label("Anmerkung", notice), 3, 0, Qt::AlignTop);
    fields->addWidget(notice, 3, 1, 1, 2);
    fields->setColumnStretch(1, 1);
    fields->setRowStretch(3, 1);
    outer->addLayout(fields, 1);

    connect(btn_beginn, &QToolButton::clicked, this, [this] { pickDate(date_from); });
    connect(btn_ende, &QToolButton::clicked, this, [this] { pickDate(date_to); });
    connect(btn_save, &QToolButton::clicked, this, &Standzeit::save);
    connect(btn_remove, &QToolButton::clicked, this, &Standzeit::storno);
    connect(btn_print, &QToolButton::clicked, this, &Standzeit::print);
    connect(btn_notes, &QToolButton::clicked, this, &Standzeit::showNotes);
    connect(btn_documents, &QToolButton::clicked, this, &Standzeit::showDocuments);
    // The window starts in the unsaved state, so nothing that needs a stored number is on offer
    // yet.
    aktionenZeigen(false);
}

// btn_save is left out, since saving must be possible before there is a number. The list type is
// spelled out because buttons and line edits have no common type the compiler could deduce.
void Standzeit::aktionenZeigen(bool show) {
    // Remembered separately because isVisible is false for each child as long as the window itself
    // is not shown, which is the case when load and add call this.
    actionsShown_ = show;
    for (QWidget *w : std::initializer_list<QWidget *>{btn_remove, btn_print, btn_notes,
                                                       num_notices, btn_documents, num_documents})
        w->setVisible(show);
}

bool Standzeit::actionsShown() const {
    return actionsShown_;
}

// The empty id marks the record as new: missingInput then demands a reason, and the buttons for
// stored records stay hidden until save has brought a number.
void Standzeit::add(const QString &vertragsnr) {
    aktionenZeigen(false);
    id->clear();
    id_mietvertrag->setText(vertragsnr);
    setControlTag(id_mietvertrag, vertragsnr);
    showWindow();
}

// The request runs before the window is shown, so the user sees either a filled form or just the
// message that nothing was found.
void Standzeit::load(const QString &id_standzeit) {
    aktionenZeigen(false);
    ZTConsumer c;
    c.request(QStringLiteral("StandzeitenController"), QStringLiteral("getStandzeit"),
              QStringList{QStringLiteral("id")}, {id_standzeit});
    if (!c.hasData) {
        // Nothing to show: the window goes without ever having been seen.
        rentalcontracts::reportNotFound(
            c, QStringLiteral("Unter dieser Nummer wurde keine Standzeit gefunden"),
            QStringLiteral("Keine Standzeit gefunden"), id_standzeit);
        closeWindow();
        return;
    }
    // The fields are filled first, id among them, as the buttons enabled next read their number
    // from it.
    c.fillForm(this);
    aktionenZeigen(true);
    showWindow();
}

void Standzeit::pickDate(QLineEdit *field) {
    // A cancelled calendar keeps the date the field holds.
    const QString chosen = Module4::pickDate();
    if (!chosen.isEmpty())
        field->setText(chosen);
}

// Gathers all complaints instead of stopping at the first, so the user sees them in one message.
// An empty list means the form may be saved.
QStringList Standzeit::missingInput() const {
    QStringList messages;
    if (id_mietvertrag->text().isEmpty())
        messages << translateText(QStringLiteral("Bitte erfassen Sie die Vertragsnummer"));
    if (date_from->text().isEmpty())
        messages << translateText(QStringLiteral("Bitte erfassen Sie den Beginn der Standzeit"));
    if (date_to->text().isEmpty())
        messages << translateText(QStringLiteral("Bitte erfassen Sie das Ende der Standzeit"));
    if (!date_from->text().isEmpty() && !date_to->text().isEmpty() &&
        date_from->text() > date_to->text())
        messages << translateText(QStringLiteral("Der Beginn liegt nach dem Ende"));
    // A reason is demanded for a new record only; one that already has a number can be saved with
    // an empty remark.
    if (id->text().isEmpty() && notice->toPlainText().isEmpty())
        messages << translateText(u8("Bitte erfassen Sie eine Begründung für die Standzeit"));
    return messages;
}

// Three things can end this early: missing input, a failure the request has already shown, and an
// answer without a number. In each case id and the buttons stay as they were, so the user can
// correct the form and save again.
void Standzeit::save() {
    const QStringList messages = missingInput();
    if (!messages.isEmpty()) {
        QString text;
        for (const QString &m : messages)
            text += m + QStringLiteral("\r\n");
        ZTBox().showPlain(text, ZTBox::vbOKOnly, translateText(QStringLiteral("Fehler")));
        return;
    }
    ZTConsumer c;
    // The form supplies the parameters here, which is why the request below gets an empty list of
    // names.
    c.addParameterFromForm(this);
    c.request(QStringLiteral("StandzeitenController"), QStringLiteral("saveStandzeit"),
              QStringList{});
    // An answer without a record is said with the missing number below; a
    // failure the request has shown ends here.
    if (c.failureShown)
        return;
    const std::optional<QString> saved = rentalcontracts::savedNumber(
        c, "id",
        QStringLiteral("Der Server hat keine Nummer der Standzeit zurückgegeben. Die Standzeit "
                       "wurde nicht gespeichert."),
        QStringLiteral("Standzeit"));
    if (!saved)
        return;
    // From here on the record counts as stored: the next save sends this number along, and print,
    // notes and documents can use it.
    id->setText(*saved);
    aktionenZeigen(true);
}

// Anything but OK in the question leaves the record alone. After the request the window closes
// only if the server answered with data; otherwise it stays open with its contents.
void Standzeit::storno() {
    if (ZTBox().show(QStringLiteral("Soll diese Standzeit wirklich storniert werden?"),
                     ZTBox::vbOKCancel, QStringLiteral("Stornieren?")) != ZTBox::vbOK)
        return;
    auto c = sharedConsumer().getInstance();
    c->initializeAction(session().serverHost, QStringLiteral("StandzeitenController"),
                        QStringLiteral("doStornoStandzeit"));
    c->addParameterFromForm(this);
    c->process();
    if (c->hasData)
        closeWindow();
}

// An id that is empty or not a valid number ends this without a message. Contract 4711 with
// Standzeit 12 gives the file name "Standzeit_4711_12.pdf" when the word has no translation.
void Standzeit::print() {
    const std::optional<qint64> nr = windows::parseId(Variant(id->text().trimmed()));
    if (!nr)
        return;
    const QString name = Druckmodul::safeFileName(translateText(QStringLiteral("Standzeit")) +
                                                  u'_' + id_mietvertrag->text() + u'_' +
                                                  QString::number(*nr) + QStringLiteral(".pdf"));
    PDFPrinter::create()->openControllerActionPdf(
        QStringLiteral("StandzeitenController"), QStringLiteral("doPrintStandzeit"),
        QStringLiteral("id=") + QString::number(*nr), name,
        Druckmodul::letterheadSetting(QStringLiteral("Ueberfuehrung")));
}

// Notes and documents differ in module and title alone. For number 12 both send
// "object=mietvertragStandzeit&object_id=12"; the object name keeps these entries apart from those
// of the contract, which use "mietvertrag".
void Standzeit::showWebPage(const QString &module, const QString &title) {
    const std::optional<qint64> nr = windows::parseId(Variant(id->text().trimmed()));
    if (!nr)
        return;
    shell::showWebModule(
        {.module = module,
         .action = QStringLiteral("doShow"),
         .modal = true,
         .params = QStringLiteral("object=mietvertragStandzeit&object_id=") + QString::number(*nr),
         .title = translateText(title)});
}

void Standzeit::showNotes() {
    showWebPage(QStringLiteral("NoticesController"), QStringLiteral("Notizen zu Standzeit"));
}

void Standzeit::showDocuments() {
    showWebPage(QStringLiteral("DocumentsController"), QStringLiteral("Dokumente zu Standzeit"));
}
