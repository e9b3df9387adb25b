/*
 * Runs the program's main window: start panel, MDI area, status bar, menus and the way the program
 * ends. The constructor builds these parts and only then publishes the window through
 * setMainWindow, where other code finds it. Status labels report paints and clicks through one
 * event filter; the paints limit how often new texts are forced onto the screen, the clicks open
 * the notepad or the user's account page. On closing, the user is asked first unless the session
 * or a setting rules that out, then the other windows are closed before this one.
 */
#include "shell/haupt.h"

#include "core/session.h"
#include "core/windowrules.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "platform/registry/registry.h"
#include "platform/ui/uifonts.h"
#include "platform/ui/uilanguage.h"
#include "platform/webview/webview.h"
#include "shell/haupt_services.h"
#include "shell/mainmenu.h"
#include "shell/popupmenus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Designed widths of the five status panels, in twips (15 twips a pixel).
constexpr int kPanelTwips[] = {1700, 3000, 3870, 1440, 440};
// Lower limit for the third panel, 96 pixels instead of its designed 258, so that it can give way
// in a narrow window.
constexpr int kUserPanelMinTwips = 1440;
constexpr int kStartPanelTwips = 2295;
constexpr int kInitLabelTwips = 4095;
constexpr int kInitProcessTwips = 6255;

// Whole-number division drops the rest: 2295 twips are 153 pixels, 440 are 29.
int px(int twips) {
    return twips / 15;
}
} // namespace

Haupt::Haupt(QWidget *parent)
    : QMainWindow(parent) {
    // Installed before any widget is built; buildStartPanel already asks uifonts for a font.
    uifonts::install();
    windowrules::install();
    // Every window of the program shows the program's own icon.
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/zantor/zantor.svg")));
    // A server page that cannot be loaded says so in the session language.
    WebView::setFailureText([] {
        // Translated when the failure text is asked for, not here, so a language chosen later
        // still applies.
        return shell::translate(
            QStringLiteral("Die Seite des Servers konnte nicht geladen werden."));
    });
    setObjectName(QStringLiteral("Haupt"));
    setWindowTitle(QStringLiteral("Zantor ") + versionText());
    setWindowIcon(QApplication::windowIcon());

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Creates initZantor_, which the next line puts above the MDI area.
    buildStartPanel();
    layout->addWidget(initZantor_);
    mdi_ = new QMdiArea(central);
    mdi_->setObjectName(QStringLiteral("MDIArea"));
    mdi_->setBackground(Qt::white);
    layout->addWidget(mdi_, 1);
    setCentralWidget(central);

    buildStatusBar();

    listener_ = new QTimer(this);
    listener_->setObjectName(QStringLiteral("ExternalListenerTimer"));
    // Only prepared here, one tick a second; it stays idle until startExternalListener.
    listener_->setInterval(1000);
    connect(listener_, &QTimer::timeout, this, &Haupt::externalListenerTick);

    menu_ = new MainMenu(this);
    popups_ = new PopupMenus(this);

    // Published after panels and menus exist, because code that finds the window through
    // mainWindow() may use them straight away.
    setMainWindow(this);
    registerShellWindows();
}

Haupt::~Haupt() {
    // Another main window may have registered itself since; its entry must stay.
    if (mainWindow() == this)
        setMainWindow(nullptr);
}

QString Haupt::versionText() {
    return QStringLiteral("%1.%2.%3")
        .arg(ZANTOR_VERSION_MAJOR)
        .arg(ZANTOR_VERSION_MINOR)
        .arg(ZANTOR_VERSION_PATCH);
}

// The two labels have fixed positions and no layout. Their x of 0 is provisional: centreStartTexts
// moves them on each resize.
void Haupt::buildStartPanel() {
    initZantor_ = new QWidget(this);
    initZantor_->setObjectName(QStringLiteral("InitZantor"));
    initZantor_->setFixedHeight(px(kStartPanelTwips));
    initZantor_->setAutoFillBackground(true);
    initZantor_->setBackgroundRole(QPalette::Window);

    initProcessLabel_ = new QLabel(QStringLiteral("Bitte warten..."), initZantor_);
    initProcessLabel_->setObjectName(QStringLiteral("initProcessLabel"));
    initProcessLabel_->setFont(uifonts::arial(18));
    initProcessLabel_->setAttribute(Qt::WA_TranslucentBackground);
    initProcessLabel_->setGeometry(0, px(600), px(kInitLabelTwips), px(500));

    initProcess_ = new QLabel(initZantor_);
    initProcess_->setObjectName(QStringLiteral("initProcess"));
    initProcess_->setAttribute(Qt::WA_TranslucentBackground);
    initProcess_->setWordWrap(false);
    initProcess_->setGeometry(0, px(1250), px(kInitProcessTwips), px(300));
}

void Haupt::buildStatusBar() {
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    for (int i = 0; i < 5; ++i) {
        auto *label = new QLabel(bar);
        // Names count from 1 and panels_ from 0: "StatusBar1_Panel3" is panels_[2].
        label->setObjectName(QStringLiteral("StatusBar1_Panel%1").arg(i + 1));
        // The user panel, index 2, gets the smaller minimum and, below, the only stretch factor,
        // so it alone grows and shrinks with the window.
        label->setMinimumWidth(px(i == 2 ? kUserPanelMinTwips : kPanelTwips[i]));
        if (i == 2)
            label->resize(px(kPanelTwips[i]), label->height());
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        // A QLabel has no clicked signal, so clicks are picked up in eventFilter, which also notes
        // the paints.
        label->installEventFilter(this);
        bar->addWidget(label, i == 2 ? 1 : 0);
        panels_.push_back(label);
    }
    panels_[0]->setText(QStringLiteral("Status"));
    // statusPanelClicked goes by this property, not by the position; a panel without a key ignores
    // clicks.
    panels_[2]->setProperty("key", QStringLiteral("user"));
    // The date panel follows the calendar, also across midnight.
    showDate();
    auto *dateTimer = new QTimer(this);
    // Checked once a minute, so after midnight the old date stays for about a minute at most.
    dateTimer->setInterval(60 * 1000);
    connect(dateTimer, &QTimer::timeout, this, &Haupt::showDate);
    dateTimer->start();
    panels_[4]->setProperty("key", QStringLiteral("notepad"));
    panels_[4]->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16, 16));
    panels_[4]->setToolTip(QStringLiteral("Notizblock ein/ausblenden"));
}

void Haupt::showDate() {
    panels_[3]->setText(uilanguage::shortDate(QDate::currentDate()));
}

void Haupt::changeEvent(QEvent *event) {
    // The session language also sets how dates are written.
    if (event->type() == QEvent::LanguageChange)
        showDate();
    QMainWindow::changeEvent(event);
}

// Both texts share one left edge, worked out from the upper label, so the progress text starts
// flush below it. For a window 1000 wide and the label's 273 pixels that is 500 - 136 = 364. In a
// window 200 wide it would be -36, and the lower bound of 0 keeps the start of the text visible.
void Haupt::centreStartTexts() {
    const int left = std::max(0, width() / 2 - initProcessLabel_->width() / 2);
    initProcessLabel_->move(left, initProcessLabel_->y());
    initProcess_->move(left, initProcess_->y());
}

void Haupt::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    centreStartTexts();
}

// Panels are numbered from 1, and a number outside the range is ignored. An unchanged text returns
// early and so costs no paint.
void Haupt::setStatusPanel(int panel, const QString &text) {
    if (panel < 1 || panel > int(panels_.size()))
        return;
    QLabel *label = panels_[panel - 1];
    if (label->text() == text)
        return;
    // Painted by the event loop once the running handler is done.
    label->setText(text);
    // Requests block the UI thread, so a text that waits for the event loop
    // may not show until they end: paint at once after a quiet moment and,
    // while requests go on, at most every kStatusRepaintMs. The phases of a
    // quick request (sending, receiving, done) then cost one paint, not one
    // each, and a long transfer still shows its progress.
    if (!statusPainted_.isValid() || statusPainted_.elapsed() >= kStatusRepaintMs)
        label->repaint();
}

QString Haupt::statusPanel(int panel) const {
    if (panel < 1 || panel > int(panels_.size()))
        return {};
    return panels_[panel - 1]->text();
}

bool Haupt::eventFilter(QObject *watched, QEvent *event) {
    // Notes ordinary paints as well as forced ones, so setStatusPanel does not force another right
    // after Qt has painted by itself. One clock serves all panels. The event is passed on,
    // otherwise the label would not be drawn.
    if (event->type() == QEvent::Paint &&
        std::find(panels_.begin(), panels_.end(), watched) != panels_.end())
        statusPainted_.restart();
    // Acts on the release of any mouse button and consumes the event. The index is turned into the
    // panel number, which counts from 1.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (size_t i = 0; i < panels_.size(); ++i)
            if (watched == panels_[i]) {
                statusPanelClicked(int(i) + 1);
                return true;
            }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The number is not checked here: eventFilter passes only positions found in panels_.
void Haupt::statusPanelClicked(int panel) {
    const QString key = panels_[panel - 1]->property("key").toString();
    if (key == u"notepad") {
        shell::showNotepad();
    } else if (key == u"user") {
        // The id comes from the login reply: only a well-formed one goes into the page.
        const auto id =
            windows::parseId(settingsStore().value(QStringLiteral("User:mitarbeiterid")));
        if (!id)
            return;
        shell::WebModuleRequest r;
        r.module = QStringLiteral("MitarbeiterController");
        r.action = QStringLiteral("doUserEdit");
        // The parsed number is written into the parameters, not the stored text.
        r.params = QStringLiteral("enableMandant=1&mitarbeiterid=") + QString::number(*id);
        r.title = shell::translate(QStringLiteral("Benutzerkonto bearbeiten"));
        shell::showWebModule(r);
    }
}

// Imitates a modal window by disabling the others around child. Nothing is restored automatically:
// the caller has to call again with modal false and the same child and appModal. Without appModal
// only the other MDI windows are affected; with it, menu entries and visible top-level windows are
// too.
void Haupt::ChildModal(QWidget *child, bool modal, bool notifyMdiMain, bool appModal) {
    const bool enabled = !modal;
    // Calls with neither flag leave childModal_ as it was.
    if (appModal || notifyMdiMain)
        childModal_ = modal;
    QWidget *childFrame = child;
    // Inside the MDI area the child sits in a QMdiSubWindow. That frame has to be spared as well,
    // because disabling a parent widget disables everything in it.
    if (child)
        if (auto *sub = qobject_cast<QMdiSubWindow *>(child->parentWidget()))
            childFrame = sub;
    const auto isChild = [&](QWidget *w) { return w == child || w == childFrame; };

    if (appModal) {
        for (QAction *a : menu_->allItems())
            a->setEnabled(enabled);
        for (QAction *a : popups_->allItems())
            a->setEnabled(enabled);
        // The main window is left out for the same reason: it holds the MDI area and with it
        // possibly the child.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != this && !isChild(w) && !qobject_cast<QMenu *>(w) && w->isVisible())
                w->setEnabled(enabled);
    }
    for (QMdiSubWindow *sub : mdi_->subWindowList())
        if (!isChild(sub))
            sub->setEnabled(enabled);

    if (modal && child) {
        child->show();
        // Showing the inner widget does not show a hidden frame, so the frame is shown separately.
        if (childFrame != child)
            childFrame->show();
        childFrame->raise();
        childFrame->activateWindow();
        // The cast holds because childFrame differs from child only where qobject_cast found a
        // QMdiSubWindow.
        if (childFrame != child)
            mdi_->setActiveSubWindow(static_cast<QMdiSubWindow *>(childFrame));
    }
}

void Haupt::setMenuResponse(const Variant &responseArray) {
    // Stored under the key that getMenuResponse reads; the two have to change together.
    menuResponse_.set(QString(), responseArray);
}

Variant Haupt::getMenuResponse() const {
    return menuResponse_.value(QString());
}

void Haupt::setSelectorEntries(const QList<QPair<QString, QString>> &entries) {
    popups_->setSelectorEntries(entries);
}

QMenu *Haupt::popupMenu(const QString &name) const {
    return popups_->menu(name);
}

void Haupt::showPopupMenu(const QString &name) {
    popups_->popUp(name);
}

// The main menu is asked first, so a name used in both places means its entry there.
QAction *Haupt::menuItem(const QString &name) const {
    if (QAction *a = menu_->item(name))
        return a;
    return popups_->item(name);
}

void Haupt::setMenuVisible(const QString &name, bool visible) {
    // A name that yields no entry is passed over without an error.
    if (QAction *a = menuItem(name))
        a->setVisible(visible);
}

void Haupt::setInitProcess(const QString &text) {
    initProcess_->setText(text);
    // Painted at once, so the step is visible even if the start-up work goes on without returning
    // to the event loop.
    initProcess_->repaint();
}

void Haupt::setStartPanelVisible(bool visible) {
    initZantor_->setVisible(visible);
}

void Haupt::startExternalListener() {
    listener_->start();
}

void Haupt::setMousePointer(int pointer) {
    // Every value other than 11 removes the window's own cursor again.
    if (pointer == 11)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

// Finds the first entry whose key matches exactly, including case. "save" gives the theme's
// "document-save", or SP_DialogSaveButton where the theme lacks it. An unknown key gives a null
// icon.
QIcon Haupt::imageListIcon(const QString &key) const {
    // Theme icons where the desktop has them, the style's own otherwise.
    struct Image {
        const char *key;
        const char *theme;
        QStyle::StandardPixmap fallback;
    };
    static constexpr Image kImages[] = {
        {"copy", "edit-copy", QStyle::SP_FileIcon},
        {"ablehnen", "dialog-cancel", QStyle::SP_DialogNoButton},
        {"bookmark_greyed", "bookmark-new", QStyle::SP_DirClosedIcon},
        {"erledigt", "dialog-ok", QStyle::SP_DialogApplyButton},
        {"save", "document-save", QStyle::SP_DialogSaveButton},
        {"mietvertrag_verlaengern", "view-refresh", QStyle::SP_BrowserReload},
        {"calendar", "x-office-calendar", QStyle::SP_FileDialogDetailedView},
        {"calendar_add", "appointment-new", QStyle::SP_FileDialogNewFolder},
        {"mietvertrag_add", "document-new", QStyle::SP_FileDialogNewFolder},
        {"contract_new", "document-new", QStyle::SP_FileIcon},
        {"admin", "preferences-system", QStyle::SP_ComputerIcon},
        {"calender_delete", "edit-delete", QStyle::SP_TrashIcon},
        {"calendar_edit", "document-edit", QStyle::SP_FileDialogContentsView},
        {"car", "applications-system", QStyle::SP_DriveHDIcon},
        {"car_add", "list-add", QStyle::SP_FileDialogNewFolder},
        {"car_delete", "list-remove", QStyle::SP_TrashIcon},
        {"mietvertrag_neu", "document-new", QStyle::SP_FileIcon},
        {"print", "document-print", QStyle::SP_DialogOkButton},
        {"cancel", "process-stop", QStyle::SP_DialogCancelButton},
        {"email", "mail-send", QStyle::SP_ArrowRight},
        {"notices", "accessories-text-editor", QStyle::SP_FileDialogInfoView},
        {"documents", "folder-documents", QStyle::SP_DirIcon},
        {"bookmark", "bookmarks", QStyle::SP_DirOpenIcon},
        {"bookmark_add", "bookmark-new", QStyle::SP_FileDialogNewFolder},
        {"bookmark_folder", "folder", QStyle::SP_DirIcon},
        {"bookmark_edit", "document-edit", QStyle::SP_FileDialogContentsView},
        {"add_person", "contact-new", QStyle::SP_FileDialogNewFolder},
        {"close", "window-close", QStyle::SP_DialogCloseButton},
        {"settings", "preferences-other", QStyle::SP_ComputerIcon},
        // Keys the windows' toolbars ask for besides those above.
        {"search", "edit-find", QStyle::SP_FileDialogContentsView},
        {"new", "document-new", QStyle::SP_FileIcon},
        {"ok", "dialog-ok", QStyle::SP_DialogOkButton},
        {"mail", "mail-send", QStyle::SP_ArrowRight},
        {"storno", "edit-undo", QStyle::SP_DialogCancelButton},
        {"rechnung", "x-office-document", QStyle::SP_FileDialogDetailedView},
        {"angebot", "document-properties", QStyle::SP_FileDialogInfoView},
        {"merkliste", "bookmarks", QStyle::SP_DirOpenIcon},
        {"calculator", "accessories-calculator", QStyle::SP_ComputerIcon},
        {"progress", "system-run", QStyle::SP_MediaPlay},
        {"inquire", "dialog-question", QStyle::SP_MessageBoxQuestion},
        {"complete", "dialog-ok", QStyle::SP_DialogApplyButton},
        {"invoice", "x-office-document", QStyle::SP_FileDialogDetailedView},
        {"notes", "accessories-text-editor", QStyle::SP_FileDialogInfoView},
        {"remind", "appointment-new", QStyle::SP_MessageBoxInformation},
        {"excel", "x-office-spreadsheet", QStyle::SP_FileDialogListView},
        {"importPrice", "document-import", QStyle::SP_DialogOpenButton},
        {"cart", "document-export", QStyle::SP_ArrowDown},
        {"edit", "document-edit", QStyle::SP_FileDialogContentsView},
        {"newCart", "document-new", QStyle::SP_FileDialogNewFolder},
        {"delivery", "document-new", QStyle::SP_FileIcon},
        {"scan", "document-import", QStyle::SP_DialogOpenButton},
        {"add", "list-add", QStyle::SP_FileDialogNewFolder},
    };
    for (const Image &image : kImages)
        if (key == QLatin1String(image.key))
            return QIcon::fromTheme(QString::fromLatin1(image.theme),
                                    style()->standardIcon(image.fallback));
    return {};
}

// True when the question must not appear: a quit is already under way, the session has no
// mandantName, or the TerminalMode option is set.
bool Haupt::closeWithoutQuestion() const {
    const Session &s = session();
    if (s.quitRequested || s.mandantName.isEmpty())
        return true;
    bool ok = false;
    const double terminalMode =
        getSetting(QStringLiteral("Options"), QStringLiteral("TerminalMode"))
            .trimmed()
            .toDouble(&ok);
    // Needs a number other than zero: "1" skips the question, while "0", an empty entry or plain
    // words keep it.
    return ok && terminalMode != 0;
}

// With closing_ set the close passes at once, so a second close event neither asks nor clears up
// again. Otherwise any answer but OK keeps the window open.
void Haupt::closeEvent(QCloseEvent *event) {
    if (closing_) {
        event->accept();
        return;
    }
    if (!closeWithoutQuestion() &&
        shell::box(QStringLiteral("Wollen Sie Zantor wirklich beenden?"), ZTBox::vbOKCancel,
                   QStringLiteral("Beenden")) != ZTBox::vbOK) {
        event->ignore();
        return;
    }
    // The other windows are closed while this one still exists; accepting the event then closes it
    // too.
    closeEverything();
    event->accept();
}

void Haupt::showEvent(QShowEvent *event) {
    // The login brings a closed main window back (failed update, cancelled
    // report folder): its next close asks again.
    closing_ = false;
    QMainWindow::showEvent(event);
}

// Closes everything but the main window, and leaves closing_ and quitRequested alone since the
// program goes on. True means that no other window is visible; a cancelled question gives false.
bool Haupt::closeOtherWindows() {
    // Collects the visible windows afresh on each call, so the same test serves before and after
    // closing.
    const auto others = [this] {
        QList<QWidget *> open;
        for (QMdiSubWindow *sub : mdi_->subWindowList())
            if (sub->isVisible())
                open << sub;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != this && w->isVisible() && !qobject_cast<QMenu *>(w))
                open << w;
        return open;
    };
    if (others().isEmpty())
        return true;
    if (!closeWithoutQuestion() &&
        shell::box(QStringLiteral("Wollen Sie Zantor wirklich beenden?"), ZTBox::vbOKCancel,
                   QStringLiteral("Beenden")) != ZTBox::vbOK)
        return false;
    for (QWidget *w : others())
        w->close();
    // Counted again because a window can refuse its close event; one that stays open makes the
    // result false.
    return others().isEmpty();
}

void Haupt::closeEverything() {
    // Both flags are set before any window is closed, so that a close event reaching this window
    // meanwhile, or code that reads the session, already finds the quit decided.
    closing_ = true;
    session().quitRequested = true;
    // Stopped first, so no tick arrives while the windows are going away.
    listener_->stop();
    mdi_->closeAllSubWindows();
    // Closes the visible windows outside the MDI area. The main window is skipped because its own
    // closeEvent finishes the job.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !qobject_cast<QMenu *>(w))
            w->close();
}
