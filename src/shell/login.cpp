// The login dialog: controls, captions, the server chooser and Anmelden.

#include "shell/login.h"

#include "core/cmd5.h"
#include "core/haupt_iface.h"
#include "core/processmodule.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/consumer.h"
#include "net/waiting.h"
#include "net/web/linkarguments.h"
#include "net/webaddress.h"
#include "platform/registry/registry.h"
#include "platform/ui/uifonts.h"
#include "platform/ui/uilanguage.h"
#include "platform/webview/webview.h"
#include "shell/server.h"
#include "shell/serverlist.h"
#include "shell/startup.h"
#include "shell/translationcache.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The pointer goes back to null by itself when the dialog is destroyed, which happens on close, so
// neither accessor can hand out a dead dialog.
QPointer<login> &defaultInstance() {
    static QPointer<login> w;
    return w;
}

// Converts twips to pixels at 96 dpi: 1440 twips to the inch divided by 96 gives 15 twips per
// pixel, so px(1755) is 117. The division drops any remainder.
constexpr int px(int twips) {
    return twips / 15;
}

// One row of form texts, held as UTF-8 and decoded with fromUtf8 when shown. Rows are filled by
// position, so a new field needs its text at the same place in all seven rows.
struct Captions {
    const char *user, *password, *server, *language, *save, *login, *subtitle;
    const char *serverList; // tooltip of the icon-only server list button
    const char *noServer;   // Anmelden without a server entry
};

// By language index. Polish and Latvian with their own letters: the form
// could only show what its code page held.
const Captions kCaptions[7] = {
    {"Benutzername", "Passwort", "Server", "Sprache", "Anmeldeinformationen speichern", "Anmelden",
     "Die Software für Nutzfahrzeughandel und Vermietung", "Serverliste bearbeiten",
     "Bitte wählen Sie einen Server aus."},
    {"Nome utente", "Password", "Server", "Lingua", "Credential salva", "Login",
     "Software per la vendita di veicoli commerciali e noleggio", "Modifica elenco server",
     "Selezionare un server."},
    {"Nom d'utilisateur", "Mot de passe", "Serveur", "Langue",
     "Magasin d'informations d'identification", "Inscrire",
     "Logiciel pour les ventes de véhicules utilitaires et de location",
     "Modifier la liste des serveurs", "Veuillez choisir un serveur."},
    {"User", "Password", "Server", "Language", "Save credentials", "Login",
     "Software for commercial vehicle sales and rental", "Edit server list",
     "Please choose a server."},
    {"Gebruikers", "Wachtwoord", "Server", "Taal", "Inloggegevens opslaan", "Inloggen",
     "Software voor de verhuur en verkoop van commerciële voertuigen", "Serverlijst bewerken",
     "Kies een server."},
    {"Użytkownicy", "Hasło", "Serwer", "Język", "Zapisywanie danych logowania", "Logowanie",
     "Oprogramowanie do wynajmu i sprzedaży pojazdów komercyjnych", "Edytuj listę serwerów",
     "Wybierz serwer."},
    {"Lietotāji", "Parole", "Serveris", "Valoda", "Saglabāt pieteikšanās datus", "Piesakieties",
     "Programmatūra komerciālo transportlīdzekļu nomai un pārdošanai", "Rediģēt serveru sarakstu",
     "Izvēlieties serveri."},
};

// Shown in the chooser only. The demo entry is recognised by its index, demoEntry_, so a listed
// server may bear the same name.
const QString kDemoName = QStringLiteral("Zantor Demo");

} // namespace

// Creates the dialog without showing or loading it; the opener below does that. After a close the
// pointer is null and the next call builds a fresh one.
login *login::instance() {
    QPointer<login> &w = defaultInstance();
    if (!w)
        w = new login();
    return w;
}

// Null when no dialog exists; unlike instance() it creates nothing.
login *login::existingInstance() {
    return defaultInstance();
}

// The registered functions capture no dialog and look it up at each call, so they stay valid when
// the dialog is closed and made anew.
void login::registerWindows() {
    windows::registerOpener(QStringLiteral("login"), [] {
        // Must be read before instance(), which would make the answer false every time. An already
        // open dialog is only brought to the front and keeps what the user has typed, because
        // Form_Load is skipped.
        const bool fresh = !existingInstance();
        login *w = instance();
        w->show();
        if (fresh) {
            ProcessModule::centerForm(w);
            w->Form_Load();
        }
        w->raise();
        w->activateWindow();
    });
    // The re-login of the web modules: user, password and host of the page.
    windows::registerOperation(QStringLiteral("login"), QStringLiteral("processLogin"),
                               windows::ArgKind::Text, [](const Variant &arg) {
                                   // An argument that holds no LinkArguments gives null here and
                                   // the call does nothing.
                                   const auto args = arg.objectAs<LinkArguments>();
                                   if (!args)
                                       return;
                                   instance()->processLogin(
                                       args->text(QStringLiteral("user")),
                                       args->text(QStringLiteral("password")),
                                       args->text(QStringLiteral("serverHost")));
                               });
    // The start-up sequence writes its progress into the status line.
    windows::registerOperation(QStringLiteral("login"), QStringLiteral("setStatus"),
                               windows::ArgKind::Text, [](const Variant &note) {
                                   // Uses existingInstance() so that a late progress note cannot
                                   // bring a closed dialog back.
                                   if (login *w = existingInstance())
                                       w->setStatus(note.toString());
                               });
}

// CustomizeWindowHint limits the title bar to the hints listed, so there are no minimise or
// maximise buttons. The controls must be built before applyCaptions, which writes into them and
// measures their layout.
login::login()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("login"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Zantor Anmeldung"));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
    buildControls();
    applyCaptions(0);
}

// Signals are connected last, so filling the language box here does not run applyCaptions on a
// half-built form. All widgets are owned by the dialog, directly or through a parent.
void login::buildControls() {
    const QColor darkBlue(0, 0, 128);
    const auto label = [this, darkBlue](const QString &name) {
        auto *lab = new QLabel(this);
        lab->setObjectName(name);
        QPalette p = lab->palette();
        p.setColor(QPalette::WindowText, darkBlue);
        lab->setPalette(p);
        return lab;
    };
    Label2 = label(QStringLiteral("Label2"));
    Label2->setText(QStringLiteral("Zantor"));
    QFont title = uifonts::arial(36, QFont::Bold);
    title.setUnderline(true);
    Label2->setFont(title);
    Label3 = label(QStringLiteral("Label3"));
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    Label5 = label(QStringLiteral("Label5"));
    Label5->setText(QStringLiteral("Version ") + clientVersion());
    for (int i = 0; i < 4; ++i)
        Label1[i] = label(QStringLiteral("Label1(%1)").arg(i));

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setEchoMode(QLineEdit::Password);
    servs = new QComboBox(this);
    servs->setObjectName(QStringLiteral("servs"));
    selLanguage = new QComboBox(this);
    selLanguage->setObjectName(QStringLiteral("selLanguage"));
    selLanguage->addItems(TranslationCache::languageNames());
    // Adding items to an empty box selects the first one. Going back to -1 means "no language
    // chosen yet", which other methods treat as index 0 or ignore.
    selLanguage->setCurrentIndex(-1);
    for (QWidget *field : std::initializer_list<QWidget *>{Text1, Text2, servs, selLanguage})
        field->setMinimumWidth(px(1755));

    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Without autoDefault no button becomes the dialog's default, so Enter in a text field starts
    // the login through returnPressed alone.
    Command1->setAutoDefault(false);
    Command1->setMinimumWidth(px(1425));
    Command3 = new QPushButton(this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setAutoDefault(false);
    Command3->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    Command3->setFixedSize(px(420), px(345));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);
    // The #Frame1 selector keeps the border off the widgets inside the frame. The line is one
    // pixel high, and showLoginPage leaves that pixel free above the browser.
    Frame1->setStyleSheet(QStringLiteral("#Frame1 { border-top: 1px solid #808080; }"));
    Frame1->setMinimumSize(px(2895), px(2055));
    statustext = label(QStringLiteral("statustext"));
    // Progress texts are longer than the browser is wide: two lines, always
    // kept free, so the dialog does not jump while it logs in.
    statustext->setWordWrap(true);
    statustext->setMinimumHeight(2 * statustext->fontMetrics().lineSpacing());
    statustext->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Neither the hidden browser nor the empty status line moves the rest.
    for (QWidget *w : std::initializer_list<QWidget *>{Frame1, statustext}) {
        // sizePolicy() returns a copy, so the change takes effect only through setSizePolicy
        // below.
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
        w->hide();
    }

    // Title and version on top, the subtitle under them; below, the fields
    // on the left and the server's login page on the right.
    auto *header = new QHBoxLayout;
    header->addWidget(Label2, 0, Qt::AlignLeft | Qt::AlignTop);
    header->addStretch(1);
    header->addWidget(Label5, 0, Qt::AlignRight | Qt::AlignTop);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(px(225));
    // Rows 455 twips apart, as the fields stand on the form.
    fields->setVerticalSpacing(px(120));
    // The row number is also the caption's index: 0 user, 1 password, 2 server, 3 language. The
    // fields in column 1 and applyCaptions depend on the same order.
    for (int i = 0; i < 4; ++i)
        fields->addWidget(Label1[i], i, 0);
    fields->addWidget(Text1, 0, 1);
    fields->addWidget(Text2, 1, 1);
    fields->addWidget(servs, 2, 1);
    fields->addWidget(selLanguage, 3, 1);
    fields->addWidget(Check1, 4, 0, 1, 2);
    fields->addWidget(Command1, 5, 1, Qt::AlignLeft);
    // Spare height goes between the button and the server list button.
    fields->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, 0);
    fields->addWidget(Command3, 7, 0, Qt::AlignLeft | Qt::AlignBottom);

    auto *page = new QVBoxLayout;
    page->addWidget(Frame1, 1);
    page->addWidget(statustext);

    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    body->addLayout(fields);
    body->addSpacing(px(480));
    body->addLayout(page, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(px(270), px(90), px(270), px(90));
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(Label3);
    layout->addSpacing(px(90));
    layout->addLayout(body, 1);

    setTabOrder(Text1, Text2);
    setTabOrder(Text2, servs);
    setTabOrder(servs, selLanguage);
    setTabOrder(selLanguage, Check1);
    setTabOrder(Check1, Command1);
    setTabOrder(Command1, Command3);

    // Enter in either box and the button all lead to anmelden, which turns away a second start
    // through loggingIn_.
    connect(Text1, &QLineEdit::returnPressed, this, &login::anmelden);
    connect(Text2, &QLineEdit::returnPressed, this, &login::anmelden);
    connect(Command1, &QPushButton::clicked, this, &login::anmelden);
    connect(Command3, &QPushButton::clicked, this, &login::openServerList);
    connect(selLanguage, &QComboBox::currentIndexChanged, this, &login::applyCaptions);
    // Only a choice made by the user loads a page here. While Form_Load fills the box, loading_
    // holds this back, and Form_Load then loads one page for the final selection.
    connect(servs, &QComboBox::currentIndexChanged, this, [this](int entry) {
        if (!loading_)
            serverChosen(entry, false);
    });
}

// The designed size, grown to what the captions of the language need.
void login::fitToCaptions() {
    // Recomputes the layout first, as the minimum size could otherwise still belong to the old
    // captions. The base is 471 x 279 pixels, and each dimension takes the larger value: a minimum
    // of 500 x 260 gives 500 x 279. Starting from the base each time lets the dialog shrink again
    // after a longer language.
    layout()->activate();
    setFixedSize(QSize(px(7065), px(4185)).expandedTo(layout()->totalMinimumSize()));
}

// An index of -1, meaning no selection, leaves the present captions standing. The limit of 7 is
// the row count of kCaptions and must change with it.
void login::applyCaptions(int language) {
    if (language < 0 || language >= 7)
        return;
    const Captions &c = kCaptions[language];
    Label1[0]->setText(QString::fromUtf8(c.user));
    Label1[1]->setText(QString::fromUtf8(c.password));
    Label1[2]->setText(QString::fromUtf8(c.server));
    Label1[3]->setText(QString::fromUtf8(c.language));
    Check1->setText(QString::fromUtf8(c.save));
    Command1->setText(QString::fromUtf8(c.login));
    Label3->setText(QString::fromUtf8(c.subtitle));
    Command3->setToolTip(QString::fromUtf8(c.serverList));
    setWindowTitle(language == 0 ? QStringLiteral("Zantor Anmeldung")
                                 : QStringLiteral("Zantor Login"));
    // Qt's own texts and the dates speak the chosen language too.
    uilanguage::apply(StartUp::documentLanguageCodes().value(language));
    // Comes after all texts are set, since they decide the size needed.
    fitToCaptions();
}

// Runs for a new dialog and again after the server list was edited, so it must cope with filled
// controls: the chooser is cleared and the demo entry worked out anew.
void login::Form_Load() {
    if (HauptInterface *main = mainWindow())
        main->widget()->hide();
    // The program's own executable, not the original's "zantor.exe".
    saveSetting(QStringLiteral("Options"), QStringLiteral("lastRun"),
                QCoreApplication::applicationFilePath());
    // Only a stored value that reads as 1 hides the two controls; an empty or non-numeric one
    // converts to 0 and shows them. A hidden Check1 still has its tick, and anmelden still obeys
    // it.
    const bool terminal =
        getSetting(QStringLiteral("Options"), QStringLiteral("TerminalMode")).trimmed().toInt() ==
        1;
    Check1->setVisible(!terminal);
    Command3->setVisible(!terminal);
    session().messageBox = std::make_shared<ZTBox>();
    Label5->setText(QStringLiteral("Version ") + clientVersion());
    Text1->setText(getSetting(QStringLiteral("Login"), QStringLiteral("name")));

    // An empty setting means index 0 and leaves ok false, hence the separate isEmpty() test below.
    // "3" selects the fourth language; "abc" or an index beyond the list leaves the selection as
    // it was.
    bool ok = false;
    const QString storedLanguage = getSetting(QStringLiteral("Login"), QStringLiteral("language"));
    const int language = storedLanguage.isEmpty() ? 0 : storedLanguage.trimmed().toInt(&ok);
    if ((storedLanguage.isEmpty() || ok) && language >= 0 && language < selLanguage->count())
        selLanguage->setCurrentIndex(language);

    // Clearing and filling the chooser changes its index several times, and each change would
    // otherwise load a login page and overwrite the session's serverHost.
    loading_ = true;
    servs->clear();
    // A stored name shows that the box was ticked at the last login, because anmelden stores an
    // empty name when it is not.
    if (!Text1->text().isEmpty())
        Check1->setChecked(true);
    const QList<ServerEntry> list = ServerList::read();
    for (const ServerEntry &e : list)
        servs->addItem(e.name);
    const QString last = getSetting(QStringLiteral("Server"), QStringLiteral("lastserver"));
    if (!last.isEmpty()) {
        // The list may have become shorter since the index was saved. With three servers a stored
        // "5" selects nothing, and the browser is hidden further down.
        const int n = last.trimmed().toInt(&ok);
        servs->setCurrentIndex(ok && n >= 0 && n < list.size() ? n : -1);
    } else if (!list.isEmpty()) {
        servs->setCurrentIndex(0);
    }
    // Comes after the remembered server so that the demo server wins, and before loading_ is
    // released so that its selection loads no page of its own.
    offerDemoServer(list);
    loading_ = false;

    const QString address = entryAddress(servs->currentIndex());
    if (!address.isEmpty())
        showLoginPage(address, true);
    else
        hideBrowser();
    // Called even if the language stayed the same: the box signals only a change, while the
    // controls shown or hidden above also affect the size needed.
    applyCaptions(selLanguage->currentIndex());
}

// The stand-in server that "./dev run" starts, chosen for this run: the
// workstation's own entry for its address, else an entry of its own that is
// written nowhere.
void login::offerDemoServer(const QList<ServerEntry> &list) {
    // Form_Load can run again with a list of another length, so the index from the previous pass
    // must not survive.
    demoEntry_ = -1;
    demoAddress_.clear();
    const QString demo = qEnvironmentVariable("ZANTOR_DEMO_SERVER").trimmed();
    if (demo.isEmpty() || !isValidServerHost(demo))
        return;
    for (int i = 0; i < list.size(); ++i) {
        // A listed server stays an ordinary entry: demoEntry_ remains -1, and anmelden saves the
        // name and server as usual.
        if (list[i].address == demo) {
            servs->setCurrentIndex(i);
            return;
        }
    }
    // The new entry lands right behind the listed ones, so with three servers it is index 3. This
    // holds because Form_Load has just filled the chooser with exactly this list.
    demoEntry_ = int(list.size());
    demoAddress_ = demo;
    servs->addItem(kDemoName);
    servs->setCurrentIndex(demoEntry_);
}

// The negative test must come first: without a demo server demoEntry_ is -1 too, and "nothing
// selected" would count as the demo entry.
QString login::entryAddress(int entry) const {
    if (entry < 0)
        return QString();
    return entry == demoEntry_ ? demoAddress_ : ServerList::address(entry);
}

void login::serverChosen(int entry, bool integrated) {
    const QString address = entryAddress(entry);
    if (address.isEmpty()) {
        hideBrowser();
        return;
    }
    showLoginPage(address, integrated);
}

// The browser is built on first use and then kept for every later server. displayWeb receives no
// address, so the session's serverHost is set before the call; choosing a server therefore already
// changes the session.
void login::showLoginPage(const QString &address, bool integrated) {
    if (!WebBrowser1) {
        WebBrowser1 = new WebView(Frame1);
        WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
        auto *layout = new QVBoxLayout(Frame1);
        layout->setContentsMargins(0, 1, 0, 0);
        layout->addWidget(WebBrowser1);
    }
    Frame1->show();
    session().serverHost = address;
    displayWeb(WebBrowser1, QStringLiteral("login"), QStringLiteral("showLoginScreen"), QString(),
               integrated);
}

// Hides the frame only. The browser inside is kept, and showLoginPage shows it again.
void login::hideBrowser() {
    Frame1->hide();
}

void login::setStatus(const QString &note) {
    statustext->setText(note);
    statustext->setVisible(!note.isEmpty());
    // The login runs in one long call, so the text is painted at once and waiting events are
    // handled here. Clicks can therefore arrive in the middle of an exchange, which is why
    // anmelden keeps loggingIn_.
    statustext->repaint();
    QCoreApplication::processEvents();
}

void login::anmelden() {
    if (loggingIn_)
        return;
    const int entry = servs->currentIndex();
    if (entry < 0) {
        // With no language selected, -1 becomes 0 and the German text is shown; the upper bound is
        // the last row of kCaptions.
        const int language = std::clamp(selLanguage->currentIndex(), 0, 6);
        ZTBox().showPlain(QString::fromUtf8(kCaptions[language].noServer),
                          ZTBox::vbOKOnly | ZTBox::vbInformation, windowTitle());
        return;
    }
    // The demo server's entry of this run is no entry of the server list:
    // the remembered name and server stay as they were, and the exchange
    // writes nothing into the list.
    const bool demo = entry == demoEntry_;
    if (!demo) {
        // Without the tick the stored name is emptied but the last server stays as it was. The
        // password is not written to the settings in either case.
        if (Check1->isChecked()) {
            saveSetting(QStringLiteral("Login"), QStringLiteral("name"), Text1->text());
            saveSetting(QStringLiteral("Server"), QStringLiteral("lastserver"),
                        QString::number(entry));
        } else {
            saveSetting(QStringLiteral("Login"), QStringLiteral("name"), QString());
        }
    }
    // Saved for the demo server too and whatever the tick says; -1 is stored as 0.
    saveSetting(QStringLiteral("Login"), QStringLiteral("language"),
                QString::number(std::max(selLanguage->currentIndex(), 0)));
    const QString address = entryAddress(entry);
    // processLogin sends its request to the session's serverHost and compares the server's reply
    // with the address passed to it, so both must be the same here.
    session().serverHost = address;
    session().passwordHash = CMD5().MD5(Text2->text());
    loggingIn_ = true;
    // The dialog may be gone when the exchange returns (closed on success).
    const QPointer<login> self(this);
    processLogin(Text1->text(), Text2->text(), address,
                 demo ? std::nullopt : std::optional<int>(entry));
    // The flag is a member, so it may be touched only while the dialog still exists. After a
    // failed attempt this allows the next one.
    if (self)
        loggingIn_ = false;
}

// The session gets a new translator in the chosen language before the server dialog is created.
// open() returns at once, so the callback runs later, when this dialog may be gone; the QPointer
// covers that.
void login::openServerList() {
    auto t = std::make_shared<ZTTranslator>();
    t->setLanguage(qint16(std::max(selLanguage->currentIndex(), 0)));
    session().translator = t;
    auto *dialog = new Server(this, [self = QPointer<login>(this)] {
        if (self)
            self->Form_Load();
    });
    dialog->open();
}

void login::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // As the close box: QDialog's own Escape would hide it unasked.
        event->accept();
        close();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter presses the focused button; the boxes start the login
        // themselves, and no default button may start it a second time.
        event->accept();
        // With the focus in a text field or list the cast gives null, and Enter is swallowed
        // without any further effect.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget());
            button && button->isEnabled())
            button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Reached by the close box, by Escape and by the last step of processLogin. The session's
// mandantName tells the cases apart: processLogin clears it when it stops after taking over an
// answer, so a filled one means somebody is logged in.
void login::closeEvent(QCloseEvent *event) {
    event->accept();
    Waiting::unload();
    HauptInterface *main = mainWindow();
    if (!main)
        return;
    QWidget *w = main->widget();
    // The close is queued so that the main window shuts down after this event has been dealt with,
    // not from inside it.
    if (session().mandantName.isEmpty()) {
        // Nobody is logged in: closing the main window ends the program.
        QMetaObject::invokeMethod(w, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    // Form_Load hid the main window, so it is brought back maximised. One that is still visible
    // keeps its size and is only enabled again.
    if (!w->isVisible())
        w->showMaximized();
    w->setEnabled(true);
}
