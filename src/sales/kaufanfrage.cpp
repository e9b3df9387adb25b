/*
 * Shows, edits and saves one purchase request and starts the steps that follow from it. The
 * controls carry the names of the request's fields, so load can fill the form and anfrageSpeichern
 * can send it. After create, either createKaufanfrage presets a new request or showAnfrage loads a
 * stored one. The box "id" tells whether the request is stored; notes, closing states and web
 * pages do nothing without it. Choice boxes show a text and keep the id in their control tag.
 * toolbarAktualisieren and updateShowButtons must run after the id, the status or a tag they read
 * has changed.
 */
#include "sales/kaufanfrage.h"

#include "common/replyrecords.h"
#include "core/dialog.h"
#include "core/imagelist.h"
#include "core/session.h"
#include "core/today.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/plaintextedit.h"
#include "shell/haupt_services.h"
#include "workflow/crmnotice.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTime>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The position in this list is the index that toolbarAktualisieren tests: 0 "Neu" and 1 "in
// Bearbeitung" count as open, 2 to 5 do not. buildControls pairs text i with kStatusCodes[i], so
// both lists must keep the same order and length.
const char *const kStatusTexts[] = {
    "Neu",           "in Bearbeitung", "Abgeschlossen", "Anfrage abgelehnt", "Angebot abgelehnt",
    "Zurückgestellt"};
// The two marketplaces the source list names are ours to call.
const char *const kSources[] = {"Direktkontakt", "Telefonisch", "Schriftlich", "Email",
                                "Internet",      "Erento",      "Mietportal",  "Fahrzeugbörse"};

QLabel *sectionTitle(QWidget *parent, const char *text) {
    auto *l = new QLabel(QString::fromUtf8(text), parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The button is at least as wide as its caption plus 16 pixels, and the fixed size policy keeps
// the layout from stretching it beside a text box.
QPushButton *smallButton(QWidget *parent, const char *name, const char *caption) {
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return b;
}

} // namespace

// The window comes back without a request in it. The caller goes on with createKaufanfrage or
// showAnfrage, which fill and show it.
Kaufanfrage *Kaufanfrage::create() {
    auto *w = ZTWindow::fresh<Kaufanfrage>();
    w->ensureLoaded();
    return w;
}

Kaufanfrage::Kaufanfrage()
    : ZTWindow(QStringLiteral("Kaufanfrage"), {10500, 8200}) {
    setWindowTitle(QStringLiteral("Kaufanfrage"));
    buildControls();
}

// The controls are made in the order of the request's fields, all as
// children of one body, because the save sends them in that order.
void Kaufanfrage::buildControls() {
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(buildToolbar());

    auto *body = new QWidget(this);
    root->addWidget(body, 1);
    // The name becomes the object name, by which box finds the line again. The read-only lines get
    // their content from a picker, from the server or from this code.
    const auto line = [body](const char *name, bool readOnly) {
        QLineEdit *e = forms::lineBox(body, QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        return e;
    };
    const auto multi = [body](const char *name) {
        auto *e = new PlainTextEdit(body);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumHeight(Module4::twipsToPixelY(1200));
        return e;
    };
    QLineEdit *mitarbeiter = line("id_mitarbeiter", true);
    QLineEdit *fahrzeug = line("id_fahrzeug", true);
    // Number, make, model and type of the vehicle show whole beside two buttons.
    fahrzeug->setMinimumWidth(34 * fahrzeug->fontMetrics().averageCharWidth());
    QLineEdit *kategorie = line("id_kategorie", true);
    QLineEdit *crmDate = line("crm_crdate", true);
    QLineEdit *freiekdnr = line("freiekdnr", true);
    QLineEdit *kontakt = line("kontakt", false);
    QLineEdit *land = line("land", false);
    QLineEdit *ort = line("ort", false);
    QLineEdit *plz = line("plz", false);
    QLineEdit *strasse = line("strasse", false);
    QLineEdit *firma = line("firma", false);
    QLineEdit *kunde = line("id_kunde", true);
    QLineEdit *datum = line("datum", true);
    QLineEdit *telefon = line("telefon", false);
    QLineEdit *fax = line("fax", false);
    QLineEdit *email = line("email", false);
    // The two combo boxes are made at this point, and not beside their members' other uses,
    // because their place among the children counts for the save too.
    status_ = new QComboBox(body);
    status_->setObjectName(QStringLiteral("crm_status"));
    setControlTag(status_, QStringLiteral("itemdata"));
    // Each status carries its code as text in the item data. The index is a separate value: it is
    // the position that toolbarAktualisieren works with.
    for (int i = 0; i < 6; ++i)
        status_->addItem(QString::fromUtf8(kStatusTexts[i]), QString::number(kStatusCodes[i]));
    source_ = new QComboBox(body);
    source_->setObjectName(QStringLiteral("id_type"));
    for (const char *s : kSources)
        source_->addItem(QString::fromUtf8(s));
    // A combo box selects its first item when it is filled, so the selection is removed after the
    // items are in. Index -1 means no source yet, and anfrageSpeichern refuses to save until one
    // is picked.
    source_->setCurrentIndex(-1);
    PlainTextEdit *spezifikation = multi("spezifikation");
    PlainTextEdit *anfrage = multi("anfrage");
    QLineEdit *nummer = line("id", true);
    QLineEdit *mandant = line("id_mandant", true);
    // Tag "0" stands for nothing chosen. pickMandant sets it again on the clerk when the tenant
    // changes, and load empties the customer, vehicle and category boxes on it.
    for (QLineEdit *e : {mitarbeiter, fahrzeug, kategorie, kunde, mandant})
        setControlTag(e, QStringLiteral("0"));

    // The tenant's button is a member because toolbarAktualisieren shows and hides it; the other
    // buttons are connected below through their local pointers.
    tenantButton_ = smallButton(body, "Command1", "...");
    QPushButton *clerkButton = smallButton(body, "Command5", "...");
    QPushButton *customerButton = smallButton(body, "Command2", "...");
    QPushButton *categoryButton = smallButton(body, "Command3", "...");
    QPushButton *vehicleButton = smallButton(body, "Command4", "...");
    QPushButton *showKundeButton = smallButton(body, "showKunde", "anzeigen");
    QPushButton *showFzButton = smallButton(body, "showFz", "anzeigen");

    // All the fields already have body as their parent, so placing them in the grid does not
    // change their order as children. Rows can be rearranged here without touching what the save
    // sends; moving the creation lines above cannot.
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(Module4::twipsToPixelX(120), Module4::twipsToPixelY(120),
                             Module4::twipsToPixelX(120), Module4::twipsToPixelY(120));
    const auto label = [body](const char *text) {
        return new QLabel(QString::fromUtf8(text), body);
    };
    // Puts widgets side by side; the first one takes the spare width and the others keep their
    // own. In the customer row that is id_kunde, while freiekdnr beside it does not stretch.
    const auto withButtons = [](std::initializer_list<QWidget *> widgets) {
        auto *h = new QHBoxLayout;
        h->setSpacing(4);
        bool first = true;
        for (QWidget *w : widgets) {
            h->addWidget(w, first ? 1 : 0);
            first = false;
        }
        return h;
    };
    // r is the current grid row. Each ++r starts the next one, so a row can be inserted without
    // renumbering those below.
    int r = 0;
    grid->addWidget(label("Nummer"), r, 0);
    grid->addWidget(nummer, r, 1);
    grid->addWidget(label("Anfrage vom"), r, 2);
    grid->addWidget(datum, r, 3);
    ++r;
    grid->addWidget(label("Mandant"), r, 0);
    grid->addLayout(withButtons({mandant, tenantButton_}), r, 1);
    grid->addWidget(label("Sachbearbeiter"), r, 2);
    grid->addLayout(withButtons({mitarbeiter, clerkButton}), r, 3);
    ++r;
    grid->addWidget(label("Status"), r, 0);
    grid->addWidget(status_, r, 1);
    grid->addWidget(label("vom"), r, 2);
    grid->addWidget(crmDate, r, 3);
    ++r;
    grid->addWidget(label("Quelle"), r, 0);
    grid->addWidget(source_, r, 1);
    ++r;
    grid->addWidget(sectionTitle(body, "Kunde"), r, 0, 1, 4);
    ++r;
    grid->addWidget(label("Kundennr.:"), r, 0);
    grid->addLayout(withButtons({kunde, freiekdnr, customerButton, showKundeButton}), r, 1, 1, 3);
    ++r;
    grid->addWidget(label("Firma"), r, 0);
    grid->addWidget(firma, r, 1);
    grid->addWidget(label("vertreten durch"), r, 2);
    grid->addWidget(kontakt, r, 3);
    ++r;
    grid->addWidget(label("Strasse"), r, 0);
    grid->addWidget(strasse, r, 1);
    grid->addWidget(label("PLZ Ort"), r, 2);
    auto *plzOrt = new QHBoxLayout;
    plzOrt->addWidget(plz, 1);
    plzOrt->addWidget(ort, 3);
    grid->addLayout(plzOrt, r, 3);
    ++r;
    grid->addWidget(label("Land"), r, 0);
    grid->addWidget(land, r, 1);
    grid->addWidget(label("Telefon"), r, 2);
    grid->addWidget(telefon, r, 3);
    ++r;
    grid->addWidget(label("Fax"), r, 0);
    grid->addWidget(fax, r, 1);
    grid->addWidget(label("E-Mail"), r, 2);
    grid->addWidget(email, r, 3);
    ++r;
    grid->addWidget(sectionTitle(body, "Fahrzeug"), r, 0, 1, 4);
    ++r;
    grid->addWidget(label("Fahrzeug"), r, 0);
    grid->addLayout(withButtons({fahrzeug, vehicleButton, showFzButton}), r, 1);
    grid->addWidget(label("Fahrzeugkategorie"), r, 2);
    grid->addLayout(withButtons({kategorie, categoryButton}), r, 3);
    ++r;
    grid->addWidget(label("Fahrzeugspezifikation"), r, 0, 1, 2);
    grid->addWidget(label("Anfrage"), r, 2, 1, 2);
    ++r;
    grid->addWidget(spezifikation, r, 0, 1, 2);
    grid->addWidget(anfrage, r, 2, 1, 2);
    // r still stands on the row of the two text areas, which thus take the spare height of the
    // window.
    grid->setRowStretch(r, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    connect(tenantButton_, &QPushButton::clicked, this, &Kaufanfrage::pickMandant);
    connect(clerkButton, &QPushButton::clicked, this, &Kaufanfrage::pickMitarbeiter);
    connect(customerButton, &QPushButton::clicked, this, &Kaufanfrage::pickKunde);
    connect(categoryButton, &QPushButton::clicked, this, &Kaufanfrage::pickKategorie);
    connect(vehicleButton, &QPushButton::clicked, this, &Kaufanfrage::pickFahrzeug);
    connect(showKundeButton, &QPushButton::clicked, this, &Kaufanfrage::showKunde);
    connect(showFzButton, &QPushButton::clicked, this, &Kaufanfrage::showFz);
    // A new form has no customer or vehicle to show. updateShowButtons enables each button once
    // its box holds an id.
    showKundeButton->setEnabled(false);
    showFzButton->setEnabled(false);
}

// Builds the toolbar and returns it for the layout. The second argument of addButton is the key by
// which button() later looks the action up, so a changed key must change in toolbarAktualisieren
// as well.
QToolBar *Kaufanfrage::buildToolbar() {
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    using forms::addButton;
    QAction *save = addButton(toolbar_, "save", QStringLiteral("Speichern"), imageListIcon("save"),
                              QStringLiteral("Speichern"));
    QAction *offerAction =
        addButton(toolbar_, "offer", QStringLiteral("Kaufangebot"), imageListIcon("angebot"));
    QAction *note =
        addButton(toolbar_, "crm_note", QStringLiteral("Notiz"), imageListIcon("notices"),
                  QStringLiteral("Erfasst eine Notiz zu diesem Vorgang und setzt den Status auf  "
                                 "\"In Bearbeitung\""));
    QAction *mail = addButton(toolbar_, "crm_mail", QStringLiteral("E-Mail"),
                              imageListIcon("email"), QStringLiteral("Notiz an Kunde versenden"));
    // This key has to differ from "done", the name of the first menu entry: button() searches by
    // name through all children and could otherwise return the entry instead of the button.
    QAction *done = addButton(toolbar_, "doneBtn", QStringLiteral("Abschliessen"),
                              imageListIcon("ok"), QStringLiteral("Anfrage abschließen"));
    auto *menu = new QMenu(this);
    const std::pair<const char *, const char *> entries[] = {
        {"done", "Erfolgreich abgeschlossen"},
        {"cancel", "Anfrage ablehnen"},
        {"denied", "Angebot abgelehnt (durch Kunde)"}};
    // codes[i] belongs to entries[i]: "done" is 128, "cancel" 256 and "denied" 512.
    // anfrageStatusSetzen chooses the note's text by the same numbers.
    const int codes[] = {128, 256, 512};
    for (int i = 0; i < 3; ++i) {
        QAction *a = menu->addAction(QString::fromUtf8(entries[i].second));
        a->setObjectName(QString::fromLatin1(entries[i].first));
        // The lambda needs its own copy, because it runs on a click, when the loop and the array
        // are gone.
        const int code = codes[i];
        connect(a, &QAction::triggered, this, [this, code] { anfrageStatusSetzen(code); });
    }
    done->setMenu(menu);
    // The button itself does nothing: it only opens its entries.
    if (auto *b = qobject_cast<QToolButton *>(toolbar_->widgetForAction(done)))
        b->setPopupMode(QToolButton::InstantPopup);
    QAction *notices =
        addButton(toolbar_, "notices", QStringLiteral("Notizen"), imageListIcon("notices"),
                  QStringLiteral("Notizen anzeigen / erstellen"));
    QAction *documents =
        addButton(toolbar_, "documents", QStringLiteral("Dokumente"), imageListIcon("documents"));
    QAction *merkliste = addButton(toolbar_, "merkliste", QStringLiteral("Wiedervorlage"),
                                   imageListIcon("merkliste"));

    connect(save, &QAction::triggered, this, &Kaufanfrage::anfrageSpeichern);
    connect(offerAction, &QAction::triggered, this, &Kaufanfrage::offer);
    connect(note, &QAction::triggered, this, [this] { anfrageNotiz(false); });
    connect(mail, &QAction::triggered, this, [this] { anfrageNotiz(true); });
    // The id travels under the parameter name object_id here and for the documents, but as
    // id_object for MerklisteController.
    connect(notices, &QAction::triggered, this, [this] {
        openPage("NoticesController", "doShow", "object_id", "Notizen zu Kaufanfrage", false);
    });
    connect(documents, &QAction::triggered, this, [this] {
        openPage("DocumentsController", "doShow", "object_id", "Dokumente zu Kaufanfrage", true);
    });
    // openPage takes twips, so the page size of 500 by 500 pixels is converted first.
    connect(merkliste, &QAction::triggered, this, [this] {
        openPage("MerklisteController", "doEdit", "id_object", "Merkzettel Kaufanfrage", false,
                 Module4::pixelToTwipsX(500), Module4::pixelToTwipsY(500));
    });
    return toolbar_;
}

// Nothing is preset at this point, because the content depends on which of createKaufanfrage and
// showAnfrage the caller uses next.
void Kaufanfrage::onLoad() {}

// Returns null for an unknown key. toolbarAktualisieren uses the result unchecked, so its keys
// must match those given in buildToolbar.
QAction *Kaufanfrage::button(const QString &key) const {
    return findChild<QAction *>(key);
}

// Finds line edits only: for the combo boxes, the two text areas or a misspelt name it returns
// null, and the callers do not test for that.
QLineEdit *Kaufanfrage::box(const char *name) const {
    return findChild<QLineEdit *>(QString::fromLatin1(name));
}

// Empty while the request has not been stored, since the box "id" is then blank. noticeFor and
// openPage stop on an empty result, and load uses it to tell whether the window has a request to
// keep.
std::optional<qint64> Kaufanfrage::requestId() const {
    return windows::parseId(Variant(box("id")->text().trimmed()));
}

// Reads the id behind a choice box from its tag; the visible text may be a name and is not looked
// at.
std::optional<qint64> Kaufanfrage::tagId(const char *name) const {
    return windows::parseId(Variant(controlTag(box(name)).trimmed()));
}

// Presets a new request with the time, the status "Neu", and the session's tenant and user.
// Nothing is stored yet: the box "id" stays blank until the first save.
void Kaufanfrage::createKaufanfrage() {
    const QString now = today().toString(QStringLiteral("yyyy-MM-dd")) + u' ' +
                        QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    // Both fields get the same text, so the request date and the status date agree to the second.
    box("datum")->setText(now);
    box("crm_crdate")->setText(now);
    // Has to come before toolbarAktualisieren, which derives the open state and the tenant button
    // from this index.
    status_->setCurrentIndex(0);
    QLineEdit *mandant = box("id_mandant");
    mandant->setText(session().mandantName);
    setControlTag(mandant, QString::number(session().idMandant));
    QLineEdit *clerk = box("id_mitarbeiter");
    // Name and id of the clerk come from two settings; the name is shown and the id goes into the
    // tag.
    clerk->setText(settingsStore().text(QStringLiteral("User:Name")));
    setControlTag(clerk, settingsStore().text(QStringLiteral("User:mitarbeiterid")));
    toolbarAktualisieren();
    updateShowButtons();
    showWindow();
}

// The window is shown before loading because load closes it when there is nothing to show; showing
// it afterwards would bring it back.
void Kaufanfrage::showAnfrage(const Variant &id) {
    showWindow();
    load(id.toString());
}

// Fetches one request and fills the form with it. noticeFor calls it too, to show the state after
// a note; the window then has an id and stays open even if the answer is empty.
void Kaufanfrage::load(const QString &id) {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("KaufanfrageController"),
                              QStringLiteral("doGet"));
    request->addParameter(QStringLiteral("id"), id);
    request->process();
    if (!request->hasData) {
        // The window keeps what it shows; an empty answer is said here. A
        // window opened for that request alone has nothing to show and closes.
        if (!request->failureShown)
            ZTBox().show(QStringLiteral("Die Kaufanfrage %1 wurde nicht gefunden.").arg(id), 0,
                         QStringLiteral("Fehler"));
        if (!requestId())
            closeWindow();
        return;
    }
    request->fillForm(this);
    // An id of zero or a tag that is no number means that nothing is chosen, so the text is
    // emptied and no stray 0 is shown. A tag "17" leaves its text as filled, while "0" or an empty
    // tag clears it.
    for (const char *name : {"id_kunde", "id_fahrzeug", "id_kategorie"}) {
        bool ok = false;
        const qint64 tag = controlTag(box(name)).trimmed().toLongLong(&ok);
        if (!ok || tag == 0)
            box(name)->clear();
    }
    // Both follow the fill, since they read the status, the id and the tags that it has just set.
    toolbarAktualisieren();
    updateShowButtons();
}

// The Part enables the id-bound commands whatever the request; without an
// id a note or a closing status would be stored for no object.
void Kaufanfrage::toolbarAktualisieren() {
    // Decides the state of the commands from the status index and the id. No signal of the combo
    // box leads here, so code that sets the status or the id has to call this afterwards.
    const int index = status_->currentIndex();
    // Indexes 0 and 1 are "Neu" and "in Bearbeitung". With a stored request at index 2, for
    // example, the offer and the closing menu are off, but notes, documents and mail stay
    // available.
    const bool open = index < 2;
    const bool saved = requestId().has_value();
    button(QStringLiteral("offer"))->setEnabled(open);
    button(QStringLiteral("doneBtn"))->setEnabled(open && saved);
    for (const char *key : {"notices", "documents", "merkliste", "crm_note", "crm_mail"})
        button(QString::fromLatin1(key))->setEnabled(saved);
    // The tenant can be picked only while the status is "Neu".
    tenantButton_->setVisible(index == 0);
}

// Checks tenant, source and company in this order and reports just the first that is absent. The
// checks stand before the request is made, so a refused form sends nothing.
void Kaufanfrage::anfrageSpeichern() {
    // refuse returns nothing, which allows "return refuse(...)" to show the message and leave the
    // method in one statement.
    const auto refuse = [](const char *message) {
        ZTBox().show(QString::fromUtf8(message), 0, QStringLiteral("Fehler"));
    };
    if (box("id_mandant")->text().trimmed().isEmpty())
        return refuse("Bitte wählen Sie den bearbeitenden Mandanten aus");
    if (source_->currentIndex() < 0)
        return refuse("Bitte wählen Sie die Quelle aus");
    if (box("firma")->text().trimmed().isEmpty())
        return refuse("Bitte erfassen Sie die Firma");

    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("KaufanfrageController"),
                              QStringLiteral("doSave"));
    request->addParameterFromForm(this);
    request->process();
    if (!request->hasData)
        return; // a failed exchange has been shown; the input stays
    // The id is tested before it is written to the form, so a reply without a valid number leaves
    // the box "id" as it was.
    const QString id = request->dataset->text(QStringLiteral("id")).trimmed();
    if (!windows::parseId(Variant(id))) {
        // Without its id the request could not be saved again or noted.
        ZTBox().show(QStringLiteral("Die Kaufanfrage wurde nicht gespeichert: die Antwort des "
                                    "Servers enthält keine Nummer."),
                     0, QStringLiteral("Fehler"));
        return;
    }
    // From here on requestId has a value. toolbarAktualisieren must run after this line to enable
    // the commands that need a stored request.
    box("id")->setText(id);
    // The source can be chosen up to the first successful save in this window and is locked from
    // then on.
    source_->setEnabled(false);
    toolbarAktualisieren();
}

// A plain note starts empty, while a mail starts with the text from the settings. No status is
// passed on, and the subject names the date of the status, not that of the request as in
// anfrageStatusSetzen.
void Kaufanfrage::anfrageNotiz(bool withMail) {
    const QString note =
        withMail ? settingsStore().text(QStringLiteral("EMail:Kaufanfrage:Notice")) : QString();
    noticeFor(note, withMail, box("crm_crdate")->text(), std::nullopt);
}

// Each closing code sets its own start of the dialog: 128 brings the success text without mail,
// 256 the rejection text with mail, and 512 neither text nor mail.
void Kaufanfrage::anfrageStatusSetzen(int code) {
    QString note;
    bool withMail = false;
    if (code == 128) {
        note = settingsStore().text(QStringLiteral("EMail:Kaufanfrage:Success"));
    } else if (code == 256) {
        note = settingsStore().text(QStringLiteral("EMail:Kaufanfrage:Reject"));
        withMail = true;
    }
    noticeFor(note, withMail, box("datum")->text(), code);
}

// The common way of notes, mails and closing states: it opens the notice dialog for the stored
// request and reloads the form afterwards. Without an id it returns silently.
void Kaufanfrage::noticeFor(const QString &note, bool withMail, const QString &subjectDate,
                            std::optional<int> status) {
    const auto id = requestId();
    if (!id)
        return;
    // The date is appended after arg has run, so its text is not searched for place markers.
    // Request 42 gives "[Kaufanfrage #42] Ihre Anfrage vom " followed by the date.
    const QString subject =
        QStringLiteral("[Kaufanfrage #%1] Ihre Anfrage vom ").arg(*id) + subjectDate;
    // An absent status goes as an empty Variant and not as 0, so the dialog can tell it from a
    // code; a given one goes as text, such as "256".
    const Variant result = crmNotice::noticeDialog(
        Variant(QStringLiteral("kaufanfragen")), Variant(QString::number(*id)), Variant(note),
        Variant(withMail), Variant(box("email")->text()), Variant(subject),
        status ? Variant(QString::number(*status)) : Variant());
    // False means that there is nothing to reload, and the form keeps its present input.
    if (result == Variant(false))
        return;
    // The form is filled again from the server, which brings in the present status and with it the
    // state of the toolbar.
    load(QString::number(*id));
}

// Opens a modal web page for the stored request. With id 42 and object "object_id" the parameters
// become "object=kaufanfragen&object_id=42". The title is translated before the number is added,
// so one translation serves all requests.
void Kaufanfrage::openPage(const char *module, const char *action, const char *object,
                           const char *title, bool shared, int widthTwips, int heightTwips) {
    const auto id = requestId();
    if (!id)
        return;
    shell::showWebModule(
        {.module = QString::fromLatin1(module),
         .action = QString::fromLatin1(action),
         .modal = true,
         .params =
             QStringLiteral("object=kaufanfragen&%1=%2").arg(QString::fromLatin1(object)).arg(*id),
         .title = shell::translate(QString::fromUtf8(title)) + u' ' + QString::number(*id),
         .widthTwips = widthTwips,
         .heightTwips = heightTwips,
         .sharedWindow = shared});
}

// Sets the tenant's tag and text together; a cancelled choice changes neither.
void Kaufanfrage::pickMandant() {
    const Variant choice = Module4::selectMandant(this);
    if (!SelectionArray::isChosen(choice))
        return;
    QLineEdit *mandant = box("id_mandant");
    const QString id = SelectionArray::id(choice).toString();
    // Compared before the tag is overwritten. Picking the same tenant again keeps the clerk; going
    // from "3" to "5" clears the clerk and sets the tag to "0", since the clerk was picked for the
    // former tenant.
    const bool other = controlTag(mandant).trimmed() != id.trimmed();
    setControlTag(mandant, id);
    mandant->setText(SelectionArray::label(choice));
    if (other) {
        box("id_mitarbeiter")->clear();
        setControlTag(box("id_mitarbeiter"), QStringLiteral("0"));
    }
}

void Kaufanfrage::pickMitarbeiter() {
    // The picker gets the tenant's visible text and not the id in the tag, so the tenant has to be
    // set before the clerk.
    const Variant choice = Module4::selectMitarbeiter(this, Variant(box("id_mandant")->text()));
    if (!SelectionArray::isChosen(choice))
        return;
    setControlTag(box("id_mitarbeiter"), SelectionArray::id(choice).toString());
    box("id_mitarbeiter")->setText(SelectionArray::label(choice));
}

// Takes over the picked customer's number, address and contact data. The fields listed are
// overwritten even with empty values, so nothing of a former customer remains in them; kontakt is
// left alone.
void Kaufanfrage::pickKunde() {
    const std::optional<customers::Customer> picked = customers::pick();
    if (!picked)
        return;
    const customers::Customer &k = *picked;
    box("id_kunde")->setText(k.kdnr);
    // The customer number serves as text and as tag, and showKunde reads the tag.
    setControlTag(box("id_kunde"), k.kdnr);
    // The pointers refer to members of picked, which lives until the end of the method, so no text
    // is copied for the table.
    const std::pair<const char *, const QString *> fields[] = {{"freiekdnr", &k.freiekdnr},
                                                               {"firma", &k.firma},
                                                               {"strasse", &k.street},
                                                               {"plz", &k.plz},
                                                               {"ort", &k.ort},
                                                               {"land", &k.land},
                                                               {"email", &k.email},
                                                               {"telefon", &k.phone},
                                                               {"fax", &k.fax}};
    for (const auto &[name, value] : fields)
        box(name)->setText(*value);
    updateShowButtons();
}

// Unlike the customer and the vehicle, the category has no "anzeigen" button, so updateShowButtons
// need not run.
void Kaufanfrage::pickKategorie() {
    const Variant choice = Module4::selectKategorie(this);
    if (!SelectionArray::isChosen(choice))
        return;
    setControlTag(box("id_kategorie"), SelectionArray::id(choice).toString());
    box("id_kategorie")->setText(SelectionArray::label(choice));
}

// The picker hands back its request with the chosen vehicle as the record. A missing request or
// one without data leaves the form unchanged.
void Kaufanfrage::pickFahrzeug() {
    const Module4::PickResult picked =
        Module4::selectFahrzeug(true, Variant(QString()), Variant(false), false);
    if (!picked.request || !picked.request->hasData)
        return;
    const Recordset &v = *picked.request->dataset;
    // The box shows number, make, model and type in one line, separated by blanks, while the tag
    // takes the id that showFz and offer use.
    QStringList parts;
    for (const char *name : {"fznr", "hersteller", "modell", "typ"})
        parts << v.text(QString::fromLatin1(name));
    box("id_fahrzeug")->setText(parts.join(u' '));
    setControlTag(box("id_fahrzeug"), v.text(QStringLiteral("id")));
    updateShowButtons();
}

// "anzeigen" opens the customer or vehicle only while one is chosen.
void Kaufanfrage::updateShowButtons() {
    // Has to run after each change of the customer or vehicle tag, since the buttons do not follow
    // the tags by themselves.
    findChild<QPushButton *>(QStringLiteral("showKunde"))
        ->setEnabled(tagId("id_kunde").has_value());
    findChild<QPushButton *>(QStringLiteral("showFz"))
        ->setEnabled(tagId("id_fahrzeug").has_value());
}

// The parsed number is passed on, not the raw tag. Without a customer the call is left out,
// whatever the state of the button.
void Kaufanfrage::showKunde() {
    if (const auto id = tagId("id_kunde"))
        shell::callIfAvailable(QStringLiteral("new:kundenform"), QStringLiteral("showClient"),
                               Variant(QString::number(*id)), QStringLiteral("Kunde anzeigen"));
}

void Kaufanfrage::showFz() {
    if (const auto id = tagId("id_fahrzeug"))
        shell::callIfAvailable(QStringLiteral("new:Fahrzeugverwaltung"), QStringLiteral("showFz"),
                               Variant(QString::number(*id)), QStringLiteral("Fahrzeug anzeigen"));
}

// Neither the customer nor the request goes to the offer.
void Kaufanfrage::offer() {
    // The vehicle is optional: without one the offer is still started, with an empty text in place
    // of the id. The request need not be stored either.
    const auto id = tagId("id_fahrzeug");
    shell::callIfAvailable(QStringLiteral("new:verkaufAngebot"), QStringLiteral("newAngebot"),
                           Variant(id ? QString::number(*id) : QString()),
                           QStringLiteral("Kaufangebot"));
}
