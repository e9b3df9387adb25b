/*
 * Edits one rental request: a form for the customer, the wish and the state, with a toolbar for
 * what follows from it. createMietanfrage starts an empty request and showAnfrage loads one;
 * anfrageSpeichern sends the form and writes the number from the answer back into the box "id".
 * That number decides what is possible: without it toolbarAktualisieren disables the follow-up
 * actions, and makeOffer and openPage return at once. Controls are found by object name, and boxes
 * for a tenant, employee or customer show a text while their control tag holds the id.
 */
#include "rental/planning/mietanfrage.h"

#include "common/replyfields.h"
#include "common/replyrecords.h"
#include "core/dialog.h"
#include "core/haupt_iface.h"
#include "core/imagelist.h"
#include "core/session.h"
#include "core/today.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "rental/planning/mietangebot.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using namespace forms;

namespace {

// Runs parallel to kStates: entry i here names the number kStates[i]. toolbarAktualisieren goes by
// the index, so the two open states must stay at 0 and 1.
const char *const kStateNames[] = {"Neu",
                                   "In Bearbeitung",
                                   "Anfrage abgelehnt",
                                   "Angebot nicht angenommen",
                                   "Erfolgreicher Abschluss",
                                   "Zurückgestellt"};
// Channel 6 is the second online rental marketplace.
const char *const kChannels[] = {"Direktkontakt", "Telefonisch", "Schriftlich",     "Email",
                                 "Internet",      "Erento",      "Online-Mietbörse"};

// One way to close a request. The key serves as the menu action's object name and as the argument
// of menuClick, which finds the code by it: "done" leads to 128.
struct CloseItem {
    const char *key;
    const char *caption;
    int code;
};
const CloseItem kCloseItems[] = {{"cancel", "Anfrage ablehnen", 256},
                                 {"denied", "Angebot abgelehnt (durch Kunde)", 512},
                                 {"done", "Erfolgreich abgeschlossen", 128}};

// Every action but the save sends the request's number.
const char *const kNeedNumber[] = {"offer",   "crm_note",  "crm_mail", "doneBtn",
                                   "notices", "documents", "merkliste"};

} // namespace

mietanfrage *mietanfrage::instance() {
    mietanfrage *w = ZTWindow::shared<mietanfrage>();
    w->ensureLoaded();
    return w;
}

mietanfrage *mietanfrage::create() {
    mietanfrage *w = ZTWindow::fresh<mietanfrage>();
    w->ensureLoaded();
    return w;
}

mietanfrage::mietanfrage()
    : ZTWindow(QStringLiteral("mietanfrage"), {11400, 8400}) {
    setWindowTitle(QStringLiteral("Mietanfrage"));
    buildControls();
}

// All boxes are created first and laid out afterwards, so the layout can be rearranged without
// touching the order of creation. The object names given here are what box() and text() search
// for.
void mietanfrage::buildControls() {
    // The record's controls in the order the save sends them.
    const auto line = [this](const char *name, bool readOnly = false) {
        QLineEdit *e = forms::lineBox(this, QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        return e;
    };
    const auto lines = [this](const char *name, int rows) {
        auto *e = new QPlainTextEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        // Tab moves on to the next control instead of going into the text.
        e->setTabChangesFocus(true);
        // Room for the given number of text lines plus 12 pixels: with a line spacing of 16, four
        // lines ask for 76 pixels.
        e->setMinimumHeight(e->fontMetrics().lineSpacing() * rows + 12);
        return e;
    };
    status_ = new QComboBox(this);
    status_->setObjectName(QStringLiteral("crm_status"));
    setControlTag(status_, QStringLiteral("itemdata"));
    // The loop bound has to match the length of both kStateNames and kStates. Each entry shows the
    // name and carries the state number as its data.
    for (int i = 0; i < 6; ++i)
        status_->addItem(QString::fromUtf8(kStateNames[i]), QString::number(kStates[i]));
    QLineEdit *mitarbeiter = line("id_mitarbeiter", true);
    QLineEdit *mandant = line("id_mandant", true);
    // A tenant's name shows whole beside its picker button.
    mandant->setMinimumWidth(28 * mandant->fontMetrics().averageCharWidth());
    QLineEdit *kunde = line("id_kunde", true);
    QLineEdit *id = line("id", true);
    QLineEdit *mietende = line("mietende");
    QLineEdit *mietbeginn = line("mietbeginn");
    QPlainTextEdit *anfrage = lines("anfrage", 4);
    QPlainTextEdit *fahrzeug = lines("fahrzeug", 3);
    type_ = new QComboBox(this);
    type_->setObjectName(QStringLiteral("id_type"));
    for (const char *c : kChannels)
        type_->addItem(QString::fromUtf8(c));
    // Adding the first entry selects it. Taking the selection back makes a missing source visible
    // as index -1, which anfrageSpeichern refuses.
    type_->setCurrentIndex(-1);
    QLineEdit *email = line("email");
    QLineEdit *fax = line("fax");
    QLineEdit *telefon = line("telefon");
    QLineEdit *datum = line("datum", true);
    QPlainTextEdit *firma = lines("firma", 2);
    QLineEdit *strasse = line("strasse");
    QLineEdit *plz = line("plz");
    QLineEdit *ort = line("ort");
    QLineEdit *land = line("land");
    QLineEdit *ansprechpartner = line("ansprechpartner");
    QLineEdit *freiekdnr = line("freiekdnr", true);

    const auto picker = [this](const char *name) {
        auto *b = new QPushButton(QStringLiteral("..."), this);
        b->setObjectName(QString::fromLatin1(name));
        // In a dialog Qt makes push buttons auto-default, and Enter in a text box could then open
        // a picker.
        b->setAutoDefault(false);
        return b;
    };
    // Kept as a member because its visibility follows the request's state; the other two pickers
    // are not touched again after this method.
    command1_ = picker("Command1");
    QPushButton *command5 = picker("Command5");
    QPushButton *command2 = picker("Command2");
    connect(command1_, &QPushButton::clicked, this, &mietanfrage::mandantClicked);
    connect(command5, &QPushButton::clicked, this, &mietanfrage::mitarbeiterClicked);
    connect(command2, &QPushButton::clicked, this, &mietanfrage::kundeClicked);

    auto *root = new QVBoxLayout(this);
    buildToolbar();
    root->addWidget(toolbar_);

    const auto caption = [](const char *text, QWidget *parent) {
        return new QLabel(QString::fromUtf8(text), parent);
    };
    // The box takes the spare width, the button keeps its own. The returned row has no parent
    // until it is added to a grid.
    const auto withButton = [](QWidget *box, QPushButton *button) {
        auto *row = new QHBoxLayout;
        row->addWidget(box, 1);
        row->addWidget(button);
        return row;
    };

    auto *top = new QHBoxLayout;
    auto *request = new QGridLayout;
    int r = 0;
    // The caption uses r, and the last widget of the row uses r++ to move on. A further widget for
    // the same row has to be added before that one.
    request->addWidget(caption("Nummer", this), r, 0);
    request->addWidget(id, r++, 1);
    request->addWidget(caption("Anfrage vom", this), r, 0);
    request->addWidget(datum, r++, 1);
    request->addWidget(caption("Status", this), r, 0);
    request->addWidget(status_, r++, 1);
    request->addWidget(caption("Bearbeitung Mandant", this), r, 0);
    request->addLayout(withButton(mandant, command1_), r++, 1);
    request->addWidget(caption("Quelle", this), r, 0);
    request->addWidget(type_, r++, 1);
    request->addWidget(caption("Sachbearbeiter", this), r, 0);
    request->addLayout(withButton(mitarbeiter, command5), r++, 1);
    // r is now 6, the empty row below the six filled ones. It takes the spare height, so the rows
    // above stay together at the top.
    request->setRowStretch(r, 1);
    request->setColumnStretch(1, 1);
    top->addLayout(request, 1);

    // A plain grid: a frame would become the parent of its boxes and change
    // the order in which the save sends them.
    QWidget *customer = this;
    auto *cg = new QGridLayout;
    r = 0;
    cg->addWidget(caption("Kundennr.:", customer), r, 0);
    auto *numbers = withButton(kunde, command2);
    // Puts the read-only freiekdnr into the same row, behind the picker button; the two number
    // boxes share the width equally.
    numbers->addWidget(freiekdnr, 1);
    cg->addLayout(numbers, r++, 1, 1, 3);
    cg->addWidget(caption("Firma", customer), r, 0, Qt::AlignTop);
    cg->addWidget(firma, r++, 1, 1, 3);
    cg->addWidget(caption("Strasse", customer), r, 0);
    cg->addWidget(strasse, r++, 1, 1, 3);
    cg->addWidget(caption("PLZ Ort", customer), r, 0);
    cg->addWidget(plz, r, 1);
    cg->addWidget(ort, r++, 2, 1, 2);
    cg->addWidget(caption("Land", customer), r, 0);
    cg->addWidget(land, r++, 1, 1, 3);
    cg->addWidget(caption("vertreten durch", customer), r, 0);
    cg->addWidget(ansprechpartner, r++, 1, 1, 3);
    cg->addWidget(caption("Telefon", customer), r, 0);
    cg->addWidget(telefon, r, 1);
    cg->addWidget(caption("Fax", customer), r, 2);
    cg->addWidget(fax, r++, 3);
    cg->addWidget(caption("E-Mail", customer), r, 0);
    cg->addWidget(email, r++, 1, 1, 3);
    cg->setColumnStretch(1, 1);
    cg->setColumnStretch(3, 1);
    top->addLayout(cg, 2);
    root->addLayout(top);

    auto *wish = new QGridLayout;
    wish->addWidget(caption("Fahrzeugspezifikation", this), 0, 0, Qt::AlignTop);
    wish->addWidget(fahrzeug, 0, 1, 1, 3);
    wish->addWidget(caption("Anfrage", this), 1, 0, Qt::AlignTop);
    wish->addWidget(anfrage, 1, 1, 1, 3);
    wish->addWidget(caption("Mietzeitraum", this), 2, 0);
    wish->addWidget(mietbeginn, 2, 1);
    wish->addWidget(caption("bis", this), 2, 2);
    wish->addWidget(mietende, 2, 3);
    wish->setColumnStretch(1, 1);
    wish->setColumnStretch(3, 1);
    // Extra height goes to the request text in row 1. The whole block in turn gets the window's
    // spare height from the stretch of 1 below.
    wish->setRowStretch(1, 1);
    root->addLayout(wish, 1);
}

void mietanfrage::buildToolbar() {
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The second argument is the key: button() looks for it as the action's object name, and
    // toolbarClick receives it on a click.
    addButton(toolbar_, "save", QStringLiteral("Speichern"), imageListIcon("save"),
              QStringLiteral("Speichern"));
    addButton(toolbar_, "offer", QStringLiteral("Mietangebot"), imageListIcon("mietvertrag_add"),
              QStringLiteral("Mietangebot erstellen"));
    addButton(toolbar_, "crm_note", QStringLiteral("Notiz"), imageListIcon("notices"),
              QStringLiteral("Erfasst eine Notiz zu diesem Vorgang und setzt den Status auf  "
                             "\"In Bearbeitung\""));
    addButton(toolbar_, "crm_mail", QStringLiteral("E-Mail"), imageListIcon("mail"),
              QStringLiteral("Rückfrage an Kunde per Mail"));

    // The close button only drops its menu; its items carry the keys.
    auto *done = new QAction(QStringLiteral("Abschließen"), this);
    done->setObjectName(QStringLiteral("doneBtn"));
    done->setToolTip(QStringLiteral("Anfrage abschließen"));
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("doneMenu"));
    for (const CloseItem &item : kCloseItems) {
        QAction *a = menu->addAction(QString::fromUtf8(item.caption));
        a->setObjectName(QString::fromLatin1(item.key));
        // The lambda holds its own copy of the key, so each menu item reports itself when it is
        // triggered later.
        connect(a, &QAction::triggered, this,
                [this, key = QString::fromLatin1(item.key)] { menuClick(key); });
    }
    doneButton_ = new QToolButton(toolbar_);
    doneButton_->setObjectName(QStringLiteral("doneBtn"));
    doneButton_->setDefaultAction(done);
    doneButton_->setMenu(menu);
    doneButton_->setPopupMode(QToolButton::InstantPopup);
    doneButton_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Without a main window there is no image list to ask, and the button stays without an icon.
    if (HauptInterface *main = mainWindow())
        done->setIcon(main->imageListIcon(QStringLiteral("ok")));
    toolbar_->addWidget(doneButton_);

    addButton(toolbar_, "notices", QStringLiteral("Notizen"), imageListIcon("notices"),
              QStringLiteral("Notizen anzeigen / erstellen"));
    addButton(toolbar_, "documents", QStringLiteral("Dokumente"), imageListIcon("documents"));
    addButton(toolbar_, "merkliste", QStringLiteral("Wiedervorlage"), imageListIcon("bookmark"));
    dispatchKeys(toolbar_, [this](const QString &key) { toolbarClick(key); });
}

// Nothing to do at loading time: createMietanfrage and showAnfrage fill the form.
void mietanfrage::onLoad() {}

// Finds a toolbar action by its key. Callers use the result without testing it, so a key passed in
// must belong to a button made in buildToolbar.
QAction *mietanfrage::button(const QString &key) const {
    // This button was added as a widget, so the toolbar lists a wrapping action without the key.
    // Its default action is returned instead; enabling or disabling that one also switches the
    // tool button.
    if (key == u"doneBtn")
        return doneButton_->defaultAction();
    for (QAction *a : toolbar_->actions())
        if (a->objectName() == key)
            return a;
    return nullptr;
}

// Finds single-line boxes only. For firma, fahrzeug and anfrage, which are multi-line, it gives
// nullptr; text() searches for any widget and covers both kinds.
QLineEdit *mietanfrage::box(const char *name) const {
    return findChild<QLineEdit *>(QString::fromLatin1(name));
}

QString mietanfrage::text(const char *name) const {
    return boxText(findChild<QWidget *>(QString::fromLatin1(name)));
}

// An empty result means that the request has not been saved yet.
QString mietanfrage::number() const {
    return box("id")->text().trimmed();
}

// Prepares a new request with the current time, the first state, the session's tenant and the user
// as employee in charge. It sets the buttons itself: those that send a number are disabled until a
// save has brought one, while the save button is left as it is.
void mietanfrage::createMietanfrage() {
    box("datum")->setText(isoDate(::today()) + u' ' +
                          QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    status_->setCurrentIndex(0);
    setIdBox(box("id_mandant"), QString::number(session().idMandant), session().mandantName);
    QLineEdit *employee = box("id_mitarbeiter");
    employee->setText(settingsStore().text(QStringLiteral("User:Name")));
    // The box shows the employee's name and the tag holds the id, the same split that setIdBox is
    // given for the tenant above.
    setControlTag(employee, settingsStore().text(QStringLiteral("User:mitarbeiterid")));
    command1_->setVisible(true);
    for (const char *key : kNeedNumber)
        button(QString::fromLatin1(key))->setEnabled(false);
    showWindow();
}

// Loads a saved request into this window. The window is shown and filled only once the answer has
// data, so a failed load does not overwrite a request already on display.
void mietanfrage::showAnfrage(const QString &id) {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("MietanfrageController"),
                              QStringLiteral("doGetMietanfrage"));
    request->addParameter(QStringLiteral("id"), id);
    request->process();
    if (!request->hasData) {
        // A request that cannot be loaded leaves the window as it was; one
        // that has shown nothing yet goes again.
        rentalcontracts::reportNotFound(
            *request, QStringLiteral("Unter dieser Nummer wurde keine Mietanfrage gefunden"),
            QStringLiteral("Keine Mietanfrage gefunden"), id);
        if (!subWindow() && !isVisible())
            deleteLater();
        return;
    }
    showWindow();
    request->fillForm(this);
    QLineEdit *employee = box("id_mitarbeiter");
    // Id 0 stands for no employee in charge, the value mandantClicked also sets. Only the shown
    // text is cleared; the tag keeps its 0.
    if (controlTag(employee).trimmed() == u"0")
        employee->clear();
    // Comes after the filling because it reads the state and the number from the form.
    toolbarAktualisieren();
}

// Checks the required entries, sends the whole form and takes over the number from the answer. The
// checks stop at the first missing entry, so the user sees one message at a time and nothing is
// sent.
void mietanfrage::anfrageSpeichern() {
    const auto refuse = [](const char *message) {
        ZTBox().show(QString::fromUtf8(message), ZTBox::vbOKOnly, QStringLiteral("Fehler"));
    };
    if (box("id_mandant")->text().isEmpty())
        return refuse("Bitte wählen Sie den bearbeitenden Mandanten aus");
    if (type_->currentIndex() < 0)
        return refuse("Bitte wählen Sie die Quelle aus");
    if (text("firma").isEmpty())
        return refuse("Bitte erfassen Sie die Firma");

    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("MietanfrageController"),
                              QStringLiteral("doSaveMietanfrage"));
    request->addParameterFromForm(this);
    request->process();
    // An answer without a record is said with the missing number below; a
    // failure the request has shown ends here.
    if (request->failureShown)
        return;
    const std::optional<QString> id = rentalcontracts::savedNumber(
        *request, "id",
        QStringLiteral("Der Server hat keine Nummer der Mietanfrage zurückgegeben. Die Mietanfrage "
                       "wurde nicht gespeichert."),
        QStringLiteral("Mietanfrage"));
    if (!id)
        return;
    // From here on number() returns a value, which is what unlocks the follow-up actions in the
    // refresh below.
    box("id")->setText(*id);
    // The channel of a saved request stays as it came in.
    type_->setEnabled(false);
    toolbarAktualisieren();
}

// Sets the buttons from two facts: whether the request has a number and which state is selected. A
// saved request in state "Anfrage abgelehnt" (index 2) keeps notes, mail, documents and follow-up,
// but loses offer and closing. It has to be called again after a change of either fact, as nothing
// in buildControls connects the state box to it.
void mietanfrage::toolbarAktualisieren() {
    const int entry = status_->currentIndex();
    const bool saved = !number().isEmpty();
    // Indexes 0 and 1 are "Neu" and "In Bearbeitung".
    const bool open = entry < 2;
    button(QStringLiteral("doneBtn"))->setEnabled(saved && open);
    button(QStringLiteral("offer"))->setEnabled(saved && open);
    for (const char *key : {"notices", "documents", "merkliste", "crm_note", "crm_mail"})
        button(QString::fromLatin1(key))->setEnabled(saved);
    // The tenant can be changed only while the request is still "Neu".
    command1_->setVisible(entry == 0);
    button(QStringLiteral("save"))->setEnabled(true);
}

// Runs the action belonging to a toolbar key. A key without an entry, such as "doneBtn", does
// nothing here; the closing items come in through menuClick.
void mietanfrage::toolbarClick(const QString &key) {
    const std::pair<const char *, std::function<void()>> actions[] = {
        {"save", [this] { anfrageSpeichern(); }},
        {"offer", [this] { makeOffer(); }},
        {"crm_note", [this] { anfrageNotiz(false); }},
        {"crm_mail", [this] { anfrageNotiz(true); }},
        {"notices",
         [this] {
             // The two flags at the end are shared and small: notes open in a window of their own
             // without a given size.
             openPage(QStringLiteral("NoticesController"), QStringLiteral("doShow"),
                      QStringLiteral("Notizen zu Mietanfrage"), QStringLiteral("object_id"), false,
                      false);
         }},
        {"documents",
         [this] {
             // Of the three pages, this is the only one that asks for the shared window.
             openPage(QStringLiteral("DocumentsController"), QStringLiteral("doShow"),
                      QStringLiteral("Dokumente zu Mietanfrage"), QStringLiteral("object_id"), true,
                      false);
         }},
        {"merkliste",
         [this] {
             // This page expects the number under id_object, not object_id, and is the only one
             // opened small.
             openPage(QStringLiteral("MerklisteController"), QStringLiteral("doEdit"),
                      QStringLiteral("Merkzettel Mietanfrage"), QStringLiteral("id_object"), false,
                      true);
         }},
    };
    for (const auto &[name, run] : actions)
        if (key == QLatin1String(name)) {
            run();
            return;
        }
}

// Translates a menu key into its state code, "denied" into 512 for example, and passes that on. An
// unknown key changes nothing.
void mietanfrage::menuClick(const QString &key) {
    for (const CloseItem &item : kCloseItems)
        if (key == QLatin1String(item.key)) {
            anfrageStatusSetzen(item.code);
            return;
        }
}

void mietanfrage::mandantClicked() {
    QLineEdit *mandant = box("id_mandant");
    // Has to be read before setIdBox replaces the tag, or the comparison below would never see a
    // change.
    const QString before = controlTag(mandant);
    const Variant choice = Module4::selectMandant(this);
    if (!SelectionArray::isChosen(choice))
        return;
    const QString id = SelectionArray::id(choice).toString();
    setIdBox(mandant, id, SelectionArray::label(choice));
    // Another tenant's request has none of its employees in charge yet.
    if (id != before)
        setIdBox(box("id_mitarbeiter"), QStringLiteral("0"), QString());
}

// The employee picker is given the tenant's shown name, the text of the box, and not the id in its
// tag.
void mietanfrage::mitarbeiterClicked() {
    Module4::takeChoice(box("id_mitarbeiter"),
                        Module4::selectMitarbeiter(this, Variant(box("id_mandant")->text())));
}

// Copies a picked customer into the form. The request, its data and its record are tested in this
// order before the record is read; if one is missing, the form stays as it is.
void mietanfrage::kundeClicked() {
    const Module4::PickResult picked = Module4::selectKunde(true);
    if (!picked.request || !picked.request->hasData || !picked.request->dataset)
        return;
    const customers::Customer customer = customers::fromRecord(*picked.request->dataset);
    // For a customer the id and the shown text are the same number.
    setIdBox(box("id_kunde"), customer.kdnr, customer.kdnr);
    // The contact person is not in this list, so ansprechpartner keeps what was typed there.
    const std::pair<const char *, QString> fields[] = {{"freiekdnr", customer.freiekdnr},
                                                       {"firma", customer.firma},
                                                       {"strasse", customer.street},
                                                       {"plz", customer.plz},
                                                       {"ort", customer.ort},
                                                       {"land", customer.land},
                                                       {"email", customer.email},
                                                       {"fax", customer.fax},
                                                       {"telefon", customer.phone}};
    // Searches for a plain QWidget because firma is a multi-line box and the others are
    // single-line ones.
    for (const auto &[name, value] : fields)
        setBoxText(findChild<QWidget *>(QString::fromLatin1(name)), value);
}

// Hands the request over to the shared offer window. It reads the boxes as they stand, so changes
// not yet saved go along too.
void mietanfrage::makeOffer() {
    const QString nr = number();
    if (nr.isEmpty())
        return;
    QStringList customer;
    // The list carries no names, so a value is known by its place: firma is at 0, ansprechpartner
    // at 9. Reordering these fields would put values into the wrong places of the offer.
    for (const char *field : {"firma", "strasse", "plz", "ort", "land", "telefon", "fax", "email",
                              "freiekdnr", "ansprechpartner"})
        customer << text(field);
    // No known customer is customer "0", as the save sends it: the offer
    // then takes the ten values over.
    QString kunde = box("id_kunde")->text().trimmed();
    if (kunde.isEmpty())
        kunde = QStringLiteral("0");
    Mietangebot::instance()->createMietangebot(Variant(0), Variant(kunde), Variant(nr), customer);
}

// Opens a web page for this request as a modal window. For request 4711 and idParam "object_id"
// the parameters read "object=mietanfragen&object_id=4711", and the title is the translated words
// followed by 4711. A small page gets 500 by 500 pixels, converted to twips; otherwise both sizes
// are passed as 0.
void mietanfrage::openPage(const QString &module, const QString &action, const QString &titleWord,
                           const QString &idParam, bool shared, bool small) {
    const QString nr = number();
    if (nr.isEmpty())
        return;
    shell::showWebModule({.module = module,
                          .action = action,
                          .modal = true,
                          .params = QStringLiteral("object=mietanfragen&") + idParam + u'=' + nr,
                          .title = translateText(titleWord) + u' ' + nr,
                          .widthTwips = small ? Module4::pixelToTwipsX(500) : 0,
                          .heightTwips = small ? Module4::pixelToTwipsY(500) : 0,
                          .sharedWindow = shared});
}
