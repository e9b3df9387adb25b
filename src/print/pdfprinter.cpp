/*
 * A request enters through open(), which stores its parameters in the members, builds and shows
 * the window and then fetches the PDF by one of two routes, chosen by rest_. The local path that
 * comes back goes to openPDF, which swaps the viewer's document and switches the toolbar commands
 * on. The stored parameters let the letterhead box and the language list repeat the request. Both
 * fetch routes read these two controls directly, so the controls have to be filled before fetch()
 * runs. The commands work on shownFile_ and do nothing while it is empty.
 */
#include "print/pdfprinter.h"

#include "core/childplacement.h"
#include "core/filedialog.h"
#include "core/haupt_iface.h"
#include "core/imagelist.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/filedownload.h"
#include "net/webaddress.h"
#include "net/ztnetconsumer.h"
#include "platform/folders/savefile.h"
#include "platform/pdf/pdfviewer.h"
#include "platform/registry/registry.h"
#include "platform/widgets/forms.h"
#include "shell/startup.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kOptions = QStringLiteral("Options");
const QString kPostboxKey = QStringLiteral("postbox_connect");

QString previewError() {
    return QStringLiteral("Bei der Erzeugung der Vorschau trat ein Fehler auf.");
}

// A number from 0 up to 1, such as 0.7312. It goes out as _tst_, so that repeated requests for the
// same document differ in their address.
QString randomText() {
    return QString::number(QRandomGenerator::global()->generateDouble());
}

// One hook shared by all windows, made on the first call. While it is empty, real processes are
// started.
PDFPrinter::LauncherStarter &launcherStarter() {
    static PDFPrinter::LauncherStarter starter;
    return starter;
}

// True means only that the program was started: startDetached does not wait for it to finish.
bool startLauncher(const QString &program, const QStringList &args) {
    if (const auto &hook = launcherStarter())
        return hook(program, args);
    return QProcess::startDetached(program, args);
}

// The index of a document language, -1 for a code that is none.
int languageIndex(const QString &code) {
    // The position in this list is also the row in the language box: fillControls goes from code
    // to row, languageChanged from row to code.
    return int(StartUp::documentLanguageCodes().indexOf(code));
}

// 0 for empty or missing; a text that is no number counts as 0 as well.
qint64 letterheadOptionOf(const Variant &value) {
    if (value.isEmptyOrNull())
        return 0;
    bool ok = false;
    const double d = value.toDouble(&ok);
    // The fraction is cut off, so 2.9 gives 2 and 0.5 gives 0, which hides the letterhead box.
    return ok ? qint64(d) : 0;
}

} // namespace

PDFPrinter *PDFPrinter::create() {
    return new PDFPrinter();
}

PDFPrinter::PDFPrinter() {
    setObjectName(QStringLiteral("PDFPrinter"));
    // Holds for a window that stands alone; showWindow takes it back when a sub-window becomes the
    // owner.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(translateText(QStringLiteral("Drucken")));

    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    struct Button {
        const char *caption;
        const char *key;
        const char *tip;
    };
    // The key picks the icon, lets button() and commandsSchalten find the action and tells
    // toolbarClick which command to run. A changed key has to be changed in all these places.
    static const Button buttons[] = {
        {"Drucken", "print", "An Drucker senden"},
        {"E-Mail", "mail", "per E-Mail versenden"},
        {"Speichern", "save", "Datei speichern"},
        {"Postbox", "postbox", "Mit E-Postbusiness Box Connect versenden"},
    };
    for (const Button &b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        QAction *action =
            forms::addButton(toolbar_, key, translateText(QString::fromUtf8(b.caption)),
                             imageListIcon(key), translateText(QString::fromUtf8(b.tip)));
        // The key is captured by value because it ends with this pass of the loop, long before the
        // first click.
        connect(action, &QAction::triggered, this, [this, key] { toolbarClick(key); });
    }
    briefpapier_ = new QCheckBox(translateText(QStringLiteral("Briefpapier verwenden")), this);
    briefpapier_->setObjectName(QStringLiteral("Briefpapier"));
    reportLanguage_ = new QComboBox(this);
    reportLanguage_->setObjectName(QStringLiteral("ReportLanguage"));
    reportLanguage_->setEditable(false);
    // Runs after the buttons exist and while shownFile_ is still empty, so all four start
    // disabled.
    commandsSchalten();
    toolbar_->addSeparator();
    briefpapierAction_ = toolbar_->addWidget(briefpapier_);
    toolbar_->addWidget(reportLanguage_);

    viewer_ = new PdfViewer(this);
    viewer_->setObjectName(QStringLiteral("PDF"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolbar_);
    layout->addWidget(viewer_, 1);

    // A click is the user's: setting the box while filling the controls is not.
    connect(briefpapier_, &QCheckBox::clicked, this, [this] { letterheadClicked(); });
    // Unlike clicked, this signal also fires when code changes the row, which is why
    // languageChanged checks filling_.
    connect(reportLanguage_, &QComboBox::currentIndexChanged, this,
            [this](int index) { languageChanged(index); });
}

PDFPrinter::~PDFPrinter() = default;

// Null for a key without a button. loadWindow uses the result for "postbox" unchecked, so that key
// has to stay in the button table.
QAction *PDFPrinter::button(const QString &key) const {
    return toolbar_->findChild<QAction *>(key);
}

// With "1" stored, the second code is returned; "", "abc", "-1" and an index past the end all give
// the first. The list must therefore hold at least one code.
QString PDFPrinter::defaultLanguageCode() {
    bool ok = false;
    const int index = getSetting(kOptions, QStringLiteral("zantor_language")).trimmed().toInt(&ok);
    const QStringList &codes = StartUp::documentLanguageCodes();
    return ok && index >= 0 && index < codes.size() ? codes.at(index) : codes.first();
}

QString PDFPrinter::defaultPostboxLauncher() {
    // The vendor's fixed install folder exists only on Windows; here the
    // launcher is whatever "hlauncher" the search path holds.
    return QStandardPaths::findExecutable(QStringLiteral("hlauncher"));
}

// Gives back the hook that was set before, so that a test can restore it. An empty starter brings
// back the real process start.
PDFPrinter::LauncherStarter PDFPrinter::setLauncherStarterForTests(LauncherStarter starter) {
    LauncherStarter old = std::move(launcherStarter());
    launcherStarter() = std::move(starter);
    return old;
}

// Does its work once per window, although open() calls it for every request and every reload.
void PDFPrinter::loadWindow() {
    if (loaded_)
        return;
    loaded_ = true;
    // Filling an empty list selects a row and fires the change signal; the flag keeps that from
    // counting as the user's choice.
    filling_ = true;
    StartUp::fillLanguages(reportLanguage_);
    filling_ = false;
    // Read once per window: a later change of this setting shows only in a new one.
    button(QStringLiteral("postbox"))
        ->setVisible(settingsStore().value(QStringLiteral("Mandant:invoice_mail")).toBool());
}

void PDFPrinter::showWindow() {
    // Once sub_ is set, later calls only bring the existing frame to the front and leave its size
    // and place alone.
    if (!sub_) {
        QMdiArea *area = nullptr;
        if (HauptInterface *main = mainWindow())
            area = main->widget()->findChild<QMdiArea *>();
        if (area) {
            // The sub-window owns this widget from now on and closes with it.
            setAttribute(Qt::WA_DeleteOnClose, false);
            // The system menu hint draws the close box of a sub-window.
            sub_ = area->addSubWindow(this, Qt::SubWindow | Qt::CustomizeWindowHint |
                                                Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                Qt::WindowCloseButtonHint);
            // The delete flag moves from this widget to its frame, so closing the frame deletes
            // both.
            sub_->setAttribute(Qt::WA_DeleteOnClose);
            sub_->resize(openingSize());
            childplacement::centreInArea(sub_, childplacement::Shrink::UnlessFixed);
        } else {
            // Changing the window flags hides a widget that was visible, so the show() below is
            // needed after it.
            setWindowFlags(Qt::Tool);
            resize(openingSize());
        }
    }
    // The outermost frame has to be raised: raising this widget inside its sub-window would not
    // move the sub-window in front of the others.
    QWidget *frame = sub_ ? static_cast<QWidget *>(sub_) : this;
    frame->show();
    frame->raise();
    frame->activateWindow();
    if (sub_)
        sub_->mdiArea()->setActiveSubWindow(sub_);
}

void PDFPrinter::fillControls(const QString &caption) {
    fileName_ = caption;
    filling_ = true;
    const int index = languageIndex(language_);
    // A language that is not in the list selects the first row, while language_ keeps the code as
    // it was given.
    reportLanguage_->setCurrentIndex(index < 0 ? 0 : index);
    // A widget on a toolbar is shown and hidden through its action.
    briefpapierAction_->setVisible(letterheadOption_ != 0);
    briefpapier_->setChecked(letterheadOption_ == 2);
    filling_ = false;
    // From here on there is a request to repeat, so a click on the letterhead box may fetch.
    setUp_ = true;
}

void PDFPrinter::openControllerActionPdf(const QString &module, const QString &action,
                                         const QString &params, const QString &caption,
                                         const Variant &allowBriefpapierSelect,
                                         const QString &language, bool reload,
                                         const QString &Post) {
    open(false, module, action, params, caption, allowBriefpapierSelect, language, reload, Post);
}

// The resource path travels in the place of the module. Action and parameters stay empty, and
// fetchNetApi does not read them.
void PDFPrinter::openNetApiPdf(const QString &path, const QString &caption,
                               const Variant &allowBriefpapierSelect, const QString &language,
                               bool reload, const QString &Post) {
    open(true, path, QString(), QString(), caption, allowBriefpapierSelect, language, reload, Post);
}

// The order matters: the language list needs its rows before fillControls can select one,
// fillControls reads language_ and letterheadOption_, and the fetch reads the controls.
void PDFPrinter::open(bool rest, const QString &module, const QString &action,
                      const QString &params, const QString &caption,
                      const Variant &allowBriefpapierSelect, const QString &language, bool reload,
                      const QString &post) {
    loadWindow();
    showWindow();
    rest_ = rest;
    module_ = module;
    action_ = action;
    params_ = params;
    post_ = post;
    // The default is resolved here because the control handlers take an empty language_ to mean
    // that nothing has been requested yet.
    language_ = language.isEmpty() ? defaultLanguageCode() : language;
    letterheadOption_ = letterheadOptionOf(allowBriefpapierSelect);
    // A reload must skip this. With option 1 the box starts unticked; if the user ticks it, the
    // refetch passes 1 again, and filling the controls would untick it before its state is sent.
    if (!reload)
        fillControls(caption);
    fetch();
}

// The arguments refer to the same members that open() assigns. Each is assigned from itself and so
// keeps its value, which holds only as long as the arguments stay in this order.
void PDFPrinter::refetch(const QString &language) {
    open(rest_, module_, action_, params_, fileName_, Variant(letterheadOption_), language, true,
         post_);
}

// A hidden box counts as 0 even when ticked. The action is asked because the box's own isVisible()
// would also be false while the whole window is hidden.
int PDFPrinter::letterheadValue() const {
    return briefpapierAction_->isVisible() && briefpapier_->isChecked() ? 1 : 0;
}

// With the prefix "X-" and the stored name "12/7.pdf" the result is "X-12_7.pdf".
QString PDFPrinter::targetName() const {
    QString name = settingsStore().text(QStringLiteral("Formulare:PrefixFilename")) + fileName_;
    // A separator in a number or the prefix would otherwise cut the name
    // down to its last part; the download makes the rest of it safe.
    name.replace(u'/', u'_').replace(u'\\', u'_');
    return name;
}

// Both routes give the path of a local file, or an empty text on failure. In that case only the
// message appears and the document on screen stays.
void PDFPrinter::fetch() {
    const QString file = rest_ ? fetchNetApi() : fetchControllerAction();
    if (file.isEmpty()) {
        showPreviewError();
        return;
    }
    openPDF(file);
}

// Two languages go along: _ZTlanguage_ is the workstation's language code, _printLanguage the row
// chosen in the list, 0 for the first and also when no row is selected. params_ is inserted
// unchanged, so it has to be made up of name=value pairs joined by "&".
QString PDFPrinter::fetchControllerAction() {
    const Session &s = session();
    // The identity travels as the server's document address requires; the
    // address is never shown or logged.
    const QString address =
        serverBaseUrl() + QStringLiteral("/zantor/zantserv/clientservice.php?webmodule=0") +
        QStringLiteral("&mitarbeiterid=") + s.userId + QStringLiteral("&md5pass=") +
        s.passwordHash + QStringLiteral("&module=") + module_ + QStringLiteral("&action=") +
        action_ + QStringLiteral("&_ZTlanguage_=") + defaultLanguageCode() + u'&' + params_ +
        QStringLiteral("&_printBriefpapier=") + QString::number(letterheadValue()) +
        QStringLiteral("&_tst_=") + randomText() + QStringLiteral("&_printLanguage=") +
        QString::number(std::max(0, reportLanguage_->currentIndex()));
    // Values go in as they stand; only a blank would make the address invalid.
    QString url = address;
    url.replace(u' ', QStringLiteral("%20"));
    return FileDownload::downloadFile(url, targetName(), true, post_);
}

QString PDFPrinter::fetchNetApi() {
    ZTNetConsumer rest;
    rest.addParam(QStringLiteral("_ZTlanguage_"), defaultLanguageCode());
    rest.addParam(QStringLiteral("__printBriefpapier"), QString::number(letterheadValue()));
    rest.addParam(QStringLiteral("_tst_"), randomText());
    rest.addParam(QStringLiteral("_printLanguage"),
                  QString::number(std::max(0, reportLanguage_->currentIndex())));
    QString local = targetName();
    return rest.download(module_, local, true);
}

bool PDFPrinter::openPDF(const QString &filename) {
    // The document on screen goes only once the new one is shown: a fetch
    // that brings nothing usable keeps it.
    if (!viewer_->openFile(filename)) {
        // Nobody can use a file the viewer refused: it goes, and so does the
        // fresh folder it was fetched into, when nothing else is in it.
        if (filename != shownFile_) {
            // A refused file that is also the one on record stays, because the toolbar commands
            // still work on it. For any other, the file has to go before the folder, since rmdir
            // removes only an empty one.
            FileDownload::deleteFile(filename);
            QDir().rmdir(QFileInfo(filename).path());
        }
        showPreviewError();
        return false;
    }
    // The old path is kept so that its file can be deleted after the switch. When the same file is
    // opened again the paths are equal, and deleting would remove the document just shown.
    const QString previous = shownFile_;
    shownFile_ = filename;
    commandsSchalten();
    if (!previous.isEmpty() && previous != filename)
        FileDownload::deleteFile(previous);
    return true;
}

// Follows shownFile_, so it has to be called after each change of it. A later fetch that fails
// leaves the commands on, because the earlier document is still there.
void PDFPrinter::commandsSchalten() {
    for (const char *key : {"print", "mail", "save", "postbox"})
        if (QAction *a = toolbar_->findChild<QAction *>(QLatin1String(key)))
            a->setEnabled(!shownFile_.isEmpty());
}

void PDFPrinter::showPreviewError() {
    ZTBox().show(previewError(), ZTBox::vbCritical, QStringLiteral("Fehler"));
}

// The new state of the box is not passed on; letterheadValue reads it during the fetch.
void PDFPrinter::letterheadClicked() {
    if (filling_ || language_.isEmpty() || !setUp_)
        return;
    refetch(language_);
}

// The code found here ends up in language_, while the request takes the row number from the list
// itself. An index past the end gives an empty code, which open() replaces by the default.
void PDFPrinter::languageChanged(int index) {
    if (filling_ || language_.isEmpty() || index < 0)
        return;
    refetch(StartUp::documentLanguageCodes().value(index));
}

// Can be called from outside as well, so it checks for a document itself and does not rely on
// disabled buttons. An unknown key does nothing.
void PDFPrinter::toolbarClick(const QString &key) {
    if (shownFile_.isEmpty())
        return;
    if (key == u"print")
        printDocument();
    else if (key == u"mail")
        mailDocument();
    else if (key == u"save")
        saveDocument();
    else if (key == u"postbox")
        sendToPostbox();
}

void PDFPrinter::printDocument() {
    viewer_->print(QFileInfo(shownFile_).fileName());
}

// The subject loses only the last extension: "Rechnung.12.pdf" becomes "Rechnung.12". A window
// filled through openPDF alone has no stored name and uses that of the file. The window closes
// only when the hand-over succeeded.
void PDFPrinter::mailDocument() {
    const QString name = QFileInfo(shownFile_).fileName();
    // The subject names the document shown, whatever it is.
    const QString subject = QFileInfo(fileName_.isEmpty() ? name : fileName_).completeBaseName();
    if (!FileDownload::mailFile(QString(), subject, QString(), shownFile_, name)) {
        ZTBox().show(QStringLiteral("Die Datei konnte nicht an das E-Mail-Programm übergeben "
                                    "werden."),
                     ZTBox::vbCritical, QStringLiteral("Fehler"));
        return;
    }
    closeWindow();
}

void PDFPrinter::saveDocument() {
    filedialog dialog;
    dialog.hWnd(this);
    dialog.DefaultFileName(QFileInfo(shownFile_).fileName());
    dialog.DefaultExt(QStringLiteral("pdf"));
    dialog.Filter1Text(QStringLiteral("PDF"));
    dialog.Filter1Suffix(QStringLiteral("*.pdf"));
    // Empty when the user cancels; the window then stays open.
    const QString target = dialog.ShowSave();
    if (target.isEmpty())
        return;
    QFile source(shownFile_);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // copy leaves an existing target as it was.
    QSaveFile out(target);
    // The steps stop at the first failure, and the commit comes last. Comparing the bytes written
    // with the source's size catches an incomplete write before it can replace the target.
    const bool ok = source.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly) &&
                    out.write(source.readAll()) == source.size() && platform::commitWhole(out);
    if (!ok) {
        ZTBox().show(QStringLiteral("Die Datei konnte nicht gespeichert werden."),
                     ZTBox::vbCritical, QStringLiteral("Fehler"), target);
        return;
    }
    closeWindow();
}

// Without a usable launcher a click only asks for one and stores the choice; the document goes out
// with the next click. After a start the window stays open, unlike after mailing or saving.
void PDFPrinter::sendToPostbox() {
    const QString launcher = getSetting(kOptions, kPostboxKey, defaultPostboxLauncher());
    if (launcher.isEmpty() || !QFileInfo(launcher).isFile()) {
        ZTBox().show(QStringLiteral("E-POSTBUSINESS BOX Connect konnte nicht gefunden werden. "
                                    "Bitte wählen Sie die Postbox hlauncher.exe"),
                     ZTBox::vbOKOnly, QStringLiteral("Fehler"));
        filedialog dialog;
        dialog.hWnd(this);
        // No ".exe" is added: programs here carry no extension.
        dialog.DefaultFileName(QStringLiteral("hlauncher"));
        const QString chosen = dialog.ShowOpen();
        if (!chosen.isEmpty())
            saveSetting(kOptions, kPostboxKey, chosen);
        return;
    }
    // Each entry reaches the launcher as an argument of its own, so blanks in the file's path need
    // no quoting.
    const QStringList args = {QStringLiteral("--"), QStringLiteral("hconnect"),
                              QStringLiteral("--"), QStringLiteral("--dontremovedocs"), shownFile_};
    // A launcher that does not start is forgotten, so the next click asks.
    if (!startLauncher(launcher, args))
        saveSetting(kOptions, kPostboxKey, QString());
}

// The sub-window has to be closed where there is one, because it carries the delete flag and would
// otherwise remain as an empty frame.
void PDFPrinter::closeWindow() {
    if (sub_)
        sub_->close();
    else
        close();
}

void PDFPrinter::closeEvent(QCloseEvent *event) {
    // The file shown last stays in its temporary folder.
    viewer_->closeFile();
    // Listeners are called directly from here, while the window and its stored values still exist.
    emit closed();
    QWidget::closeEvent(event);
}

bool PDFPrinter::letterheadShown() const {
    return briefpapierAction_->isVisible();
}
