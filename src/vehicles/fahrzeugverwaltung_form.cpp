// The vehicle window's toolbar, header block and tab strip.

#include "vehicles/fahrzeugverwaltung.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "platform/webview/webview.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/plaintextedit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace forms;

namespace {

// Builds the vehicle window's fixed frame: the toolbar from a table of keys, the header with its
// field rows, and the tab strip with its stacked pages. Widgets are created as children of the
// window or of one of its parts, so Qt frees them with it, and they carry object names by which
// the rest of the form finds them. The input rules look up boxes such as "kw", "ps" and "netto" by
// those names, so the builders have to run before installInputRules, and a renamed box must be
// renamed there too. Tabs and pages are tied together by position alone.
struct Key {
    const char *key;
    const char *tip;
    const char *image;               // of the main window's image list
    // SP_CustomBase doubles as the mark for a key without a picture: keyIcon returns a null icon
    // for it and buildToolbar hides its action.
    QStyle::StandardPixmap fallback; // where the main window has none
};

// In their order on the toolbar; the tips are the keys' own texts.
const Key kKeys[] = {
    {"Suchenbox", "", "", QStyle::SP_CustomBase},
    {"Suchenbox2", "", "", QStyle::SP_CustomBase},
    {"Suchen", "Fahrzeug suchen", "", QStyle::SP_FileDialogContentsView},
    {"Neu", "Neues Fahrzeug anlegen", "car_add", QStyle::SP_FileDialogNewFolder},
    {"Speichern", "Fahrzeug speichern", "save", QStyle::SP_DialogSaveButton},
    {"Maske_löschen", "In den Suchmodus wechseln", "", QStyle::SP_DialogResetButton},
    {"reptool", "Reparaturauftrag erfassen", "", QStyle::SP_DriveCDIcon},
    {"schadentool", "", "", QStyle::SP_MessageBoxWarning},
    {"Angebot", "Kaufangebot erstellen", "", QStyle::SP_FileIcon},
    {"Kaufvertrag", "Kaufvertrag erstellen", "contract_new", QStyle::SP_FileIcon},
    {"mietangebot", "Mietangebot erstellen", "", QStyle::SP_FileLinkIcon},
    {"mietvertrag", "Mietvertrag erstellen ", "mietvertrag_neu", QStyle::SP_FileLinkIcon},
    {"mietpreise", "Mietpreise dieses Fahrzeuges bearbeiten", "", QStyle::SP_FileDialogListView},
    {"fzcheck", "Fahrzeugcheck durchführen", "", QStyle::SP_DialogApplyButton},
    {"reserv", "Reservierung anlegen", "calendar_add", QStyle::SP_FileDialogNewFolder},
    {"disposition", "Fahrzeug-Disposition anzeigen", "calendar", QStyle::SP_FileDialogDetailedView},
    {"toolbar_telematik", "Telematik-Funktionen anzeigen", "", QStyle::SP_DriveNetIcon},
    {"Kopieren", "Fahrzeug Kopieren", "copy", QStyle::SP_FileIcon},
    {"Löschen", "Fahrzeug löschen", "car_delete", QStyle::SP_TrashIcon},
    {"notices", "Notiz erfassen", "notices", QStyle::SP_FileDialogInfoView},
    {"documents", "Dokumente", "documents", QStyle::SP_DirIcon},
    {"Drucken", "Fahrzeugkarte drucken", "print", QStyle::SP_DialogOkButton},
    {"admin", "Erweiterte Funktionen", "admin", QStyle::SP_ComputerIcon},
};

// Tries the main window's image list first and the style's standard icon second. "Neu" asks for
// "car_add"; without a main window, or when the list returns a null icon, it shows
// SP_FileDialogNewFolder instead. A table entry with an empty image name goes straight to the
// standard icon.
QIcon keyIcon(const Key &k, const QStyle *style) {
    if (k.fallback == QStyle::SP_CustomBase)
        return {};
    if (HauptInterface *main = mainWindow(); main && *k.image) {
        const QIcon icon = main->imageListIcon(QString::fromUtf8(k.image));
        if (!icon.isNull())
            return icon;
    }
    return style->standardIcon(k.fallback);
}

// A read-only counter beside its key.
QLineEdit *counter(QWidget *parent, const QString &name, const QString &tip) {
    QLineEdit *box = lineBox(parent, name, Look::ReadOnly);
    // Starts at "0" so that the box shows a number before a count has been written to it.
    box->setText(QStringLiteral("0"));
    box->setAlignment(Qt::AlignCenter);
    // Measured in the box's own font, so four digits fit whatever font is set; the ten pixels
    // leave room for the frame and margins.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 10);
    box->setToolTip(tip);
    return box;
}

} // namespace

// The index only forms the object name and has no effect on placement. Index 0 is special:
// eventFilter answers a mouse release on "Image5(0)" with the history menu, so that number has to
// stay with the marker beside fznr.
QLabel *Fahrzeugverwaltung::searchMarker(QWidget *parent, int index) {
    auto *image = new QLabel(parent);
    image->setObjectName(QStringLiteral("Image5(%1)").arg(index));
    // The picture is as high as a line of text, so the marker does not make its row taller than
    // the boxes do.
    const int size = image->fontMetrics().height();
    image->setPixmap(
        parent->style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(size, size));
    image->setToolTip(
        QStringLiteral("Dieses Feld kann im Suchmodus als Suchkriterium verwendet werden"));
    return image;
}

// Goes through kKeys once and appends as it goes, so the order of the table is the order on the
// bar. Extra widgets are slipped in before or after the action of the key they belong to.
void Fahrzeugverwaltung::buildToolbar() {
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const Key &k : kKeys) {
        const QString key = QString::fromUtf8(k.key);
        // Runs before this key's own addAction, which puts the pool box directly to the left of
        // "Suchen".
        if (key == u"Suchen") {
            pool_ = comboBox(toolbar_, QStringLiteral("Fahrzeugpool"),
                             {QStringLiteral("Gesamt"), QStringLiteral("Miete"),
                              QStringLiteral("Verkauf"), QStringLiteral("Firma"),
                              QStringLiteral("History")});
            pool_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            toolbar_->addWidget(pool_);
        }
        // The action gets no text, so its identity rests on the object name and on its entry in
        // keys_, both taken from the table's key.
        auto *action = new QAction(keyIcon(k, style()), QString(), toolbar_);
        action->setObjectName(key);
        // The search boxes' places keep their keys but show no empty button.
        action->setVisible(k.fallback != QStyle::SP_CustomBase);
        action->setToolTip(QString::fromUtf8(k.tip));
        // The state matters beyond the button: pressing Enter in a search field runs the search
        // only while "Suchen" is enabled.
        action->setEnabled(!isInertKey(key));
        // The two boxes in front of "Suchen" have no caption, picture or
        // action: they stand as the toolbar's first dividers.
        action->setSeparator(key.startsWith(u"Suchenbox"));
        toolbar_->addAction(action);
        // keys_ finds an action by its key; keyOrder_ keeps the table's sequence, including the
        // two entries for the search boxes.
        keys_.insert(key, action);
        keyOrder_ << key;
        if (key == u"Neu") {
            // Shown only while both DAT switches are on (window load).
            auto *menu = new QMenu(toolbar_);
            QAction *dat = menu->addAction(QStringLiteral("Mit DAT Daten vorbefüllen"));
            dat->setObjectName(QStringLiteral("addFromDAT"));
            action->setMenu(menu);
            // The toolbar creates the button when the action is added, so this lookup works only
            // after addAction. MenuButtonPopup splits the button: its face triggers "Neu" itself,
            // and only the arrow opens the menu.
            if (auto *b = qobject_cast<QToolButton *>(toolbar_->widgetForAction(action)))
                b->setPopupMode(QToolButton::MenuButtonPopup);
        } else if (key == u"notices") {
            // Appended after the key's action, so the count stands to the right of its button; the
            // documents counter below follows the same pattern.
            numNotices_ = counter(toolbar_, QStringLiteral("num_notices"),
                                  QStringLiteral("Anzahl hinterlegter Notizen"));
            toolbar_->addWidget(numNotices_);
        } else if (key == u"documents") {
            numDocuments_ = counter(toolbar_, QStringLiteral("num_documents"),
                                    QStringLiteral("Anzahl hinterlegter Dokumente"));
            toolbar_->addWidget(numDocuments_);
        }
    }
    // The empty widget takes up the spare width and so pushes the bookmark button to the far end
    // of the bar.
    auto *spacer = new QWidget(toolbar_);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar_->addWidget(spacer);
    bookmark_ = new QToolButton(toolbar_);
    bookmark_->setObjectName(QStringLiteral("btn_bookmark"));
    bookmark_->setAutoRaise(true);
    toolbar_->addWidget(bookmark_);
}

// Fills a grid of labelled rows in two columns on the left and a fixed-width picture and notes
// column on the right. The caller receives the finished widget and still has to place it in a
// layout.
QWidget *Fahrzeugverwaltung::buildHeader() {
    auto *header = new QWidget(this);
    // A vertical Maximum keeps the header at its preferred height, so extra window height goes to
    // whatever stands below or above it.
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *outer = new QHBoxLayout(header);
    outer->setContentsMargins(0, 0, 0, 0);
    // The boxes get a parent of their own, so the width loop further down reaches them and leaves
    // out what belongs to the header directly.
    auto *fields = new QWidget(header);
    Rows rows(fields);
    rows.grid()->setVerticalSpacing(3);

    fznr_ = lineBox(fields, QStringLiteral("fznr"));
    rows.add(QStringLiteral("Fahrzeugnummer"),
             {fznr_, searchMarker(fields, 0),
              lineBox(fields, QStringLiteral("fznr2"), Look::Edit, 50), searchMarker(fields, 1)});
    rows.add(QStringLiteral("Kategorie"),
             {lineBox(fields, QStringLiteral("id_kategorie"), Look::Locked),
              pushButton(fields, QStringLiteral("Command5")), searchMarker(fields, 2)});
    rows.add(QStringLiteral("Kategorie Detail"),
             {lineBox(fields, QStringLiteral("fzaufbau")), searchMarker(fields, 3)});
    rows.add(QStringLiteral("Hersteller"),
             {lineBox(fields, QStringLiteral("hersteller"), Look::Locked, 50),
              pushButton(fields, QStringLiteral("Command2")), searchMarker(fields, 4)});
    rows.add(QStringLiteral("Modell"),
             {lineBox(fields, QStringLiteral("modell"), Look::Locked, 50),
              pushButton(fields, QStringLiteral("Command3")), searchMarker(fields, 5)});
    rows.add(QStringLiteral("Typ"),
             {lineBox(fields, QStringLiteral("typ"), Look::Locked, 50),
              pushButton(fields, QStringLiteral("Command4")), searchMarker(fields, 6)});
    // Marker numbers are not consecutive: 6 is followed by 9, then 12 and 11. They are names
    // rather than positions, so reordering rows must not renumber them, and a new field needs an
    // unused number.
    rows.add(QStringLiteral("Fahrgestellnr"),
             {lineBox(fields, QStringLiteral("idnr"), Look::Edit, 50), searchMarker(fields, 9)});
    rows.add(QStringLiteral("kurze Fahrgestellnr."),
             {lineBox(fields, QStringLiteral("fahrgestellnr_kurz"), Look::Edit, 50),
              searchMarker(fields, 12)});
    kennzeichen_ = lineBox(fields, QStringLiteral("kennzeichen"), Look::Edit, 50);
    rows.add(QStringLiteral("Kennzeichen"), {kennzeichen_, searchMarker(fields, 11)});

    rows.column();
    rows.add(QStringLiteral("EZ / Bj."), {lineBox(fields, QStringLiteral("ez"), Look::Locked, 50),
                                          pushButton(fields, QStringLiteral("Command9")),
                                          lineBox(fields, QStringLiteral("bj"), Look::Edit, 50)});
    QPushButton *mileageDate = pushButton(fields, QStringLiteral("Command19(0)"));
    // The tag holds the object name of the date box in the same row, which ties this button to its
    // target; the two strings have to stay equal.
    setControlTag(mileageDate, QStringLiteral("km_datum"));
    rows.add(QStringLiteral("km-Stand"),
             {lineBox(fields, QStringLiteral("km"), Look::Edit, 50),
              lineBox(fields, QStringLiteral("km_datum"), Look::Locked), mileageDate});
    // These two boxes fill each other when focus leaves them: 110 in kw writes 150 into ps (149.6
    // rounded), and 150 in ps writes 110 into kw (110.29 rounded).
    rows.add(QStringLiteral("KW / PS"), {lineBox(fields, QStringLiteral("kw"), Look::Edit, 50),
                                         lineBox(fields, QStringLiteral("ps"), Look::Edit, 50)});
    rows.add(QStringLiteral("Farbe"), {lineBox(fields, QStringLiteral("farbe"), Look::Edit, 50)});
    rows.add(QStringLiteral("SKL /"), {lineBox(fields, QStringLiteral("skl"), Look::ReadOnly, 50),
                                       pushButton(fields, QStringLiteral("btnSklSelect")),
                                       new QLabel(QStringLiteral("GKL"), fields),
                                       lineBox(fields, QStringLiteral("gkl"), Look::Edit, 50)});
    rows.add(QStringLiteral("Eingang / Stillegung"),
             {lineBox(fields, QStringLiteral("eingang"), Look::Locked),
              pushButton(fields, QStringLiteral("Command14")),
              lineBox(fields, QStringLiteral("stillegung"), Look::Locked),
              pushButton(fields, QStringLiteral("Command15"))});
    verfuegbarkeit_ = lineBox(fields, QStringLiteral("verfuegbarkeit"), Look::Locked);
    rows.add(QStringLiteral("Verfügbarkeit"),
             {verfuegbarkeit_, pushButton(fields, QStringLiteral("Command18"))});
    // Box, button and label are all kept as members, so the whole row can be reached and not just
    // its input.
    verfuegbarAb_ = lineBox(fields, QStringLiteral("verfuegbar_ab"), Look::Locked);
    calendarVerfuegbarAb_ = pushButton(fields, QStringLiteral("calendar_verfuegbar_ab"));
    verfuegbarAbLabel_ = rows.add(QStringLiteral("voraussichtlich verfügbar ab"),
                                  {verfuegbarAb_, calendarVerfuegbarAb_});
    verfuegbarAbLabel_->setObjectName(QStringLiteral("verfuegbar_ab_label"));
    // A focus guard set up in installInputRules normalises this box: with a decimal comma,
    // "48.500,50" becomes "48500,50". An empty box passes, while more than two decimals are
    // refused.
    QLineEdit *netto = lineBox(fields, QStringLiteral("netto"));
    netto->setAlignment(Qt::AlignRight);
    QLineEdit *preisVom = lineBox(fields, QStringLiteral("preis_vom"), Look::Locked);
    preisVom->setAlignment(Qt::AlignRight);
    preisVom->setToolTip(
        QStringLiteral("Geben Sie hier das aktualisierungsdatum des VK-Preises ein"));
    rows.add(QStringLiteral("netto"),
             {netto, comboBox(fields, QStringLiteral("waehrung"),
                              {QStringLiteral("Euro"), QStringLiteral("SFr")})});
    rows.add(QStringLiteral("Datum"),
             {preisVom, pushButton(fields, QStringLiteral("Command10")),
              checkBox(fields, QStringLiteral("mwst"), QStringLiteral("MwSt ausweisbar"))});
    // Room for a make, a chassis number or a date in every box.
    const int minimum = fields->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 12;
    // Has to follow the last row, because findChildren returns only boxes that already exist. The
    // minimum is a floor, so boxes can still grow with the window.
    for (QLineEdit *box : fields->findChildren<QLineEdit *>())
        box->setMinimumWidth(minimum);

    // The stretch of 1 gives spare width to the fields; the column on the right stays at 220
    // pixels.
    outer->addWidget(fields, 1);
    // Created without a parent and owned by nobody until outer->addLayout takes it over, which is
    // why the widgets put into it name header as their parent.
    auto *right = new QVBoxLayout;
    webImage_ = new WebView(header);
    webImage_->setObjectName(QStringLiteral("webImage"));
    webImage_->setFixedSize(220, 130);
    right->addWidget(webImage_);
    right->addWidget(new QLabel(QStringLiteral("Sonstiges"), header));
    PlainTextEdit *notes = limitedTextBox(header, QStringLiteral("sonstiges"));
    notes->setFixedWidth(220);
    // The notes take the height the fields leave; they never make the header taller.
    notes->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    right->addWidget(notes, 1);
    outer->addLayout(right);

    // Belongs to no layout, so it takes up no room; if it were shown, it would lie over the
    // header's top left corner. Being a child of header rather than fields, it also stays out of
    // the width loop.
    id_ = lineBox(header, QStringLiteral("id"));
    id_->hide();
    return header;
}

// Creates a bare tab bar and a separate page stack. Qt does not link the two, so switching pages
// depends on the connection made at the end.
void Fahrzeugverwaltung::buildPages() {
    struct Tab {
        const char *caption;
        const char *key;
    };
    // A new tab needs an entry here and a page at the same position in the pages list below.
    static const Tab kTabs[] = {
        {"Fahrzeugliste", "fahrzeugliste"},
        {"Verwaltung", "verwaltung"},
        {"Details", "details"},
        {"Aufbau", "aufbau"},
        {"Wartungen", "wartungen"},
        {"Ausstattung und Zubehör", "ausstattung"},
        {"Bilder", "bilder"},
        {"Verkauf", "verkauf"},
        {"Vermietung", "miet"},
        {"Reparaturfreigaben", "reparaturfreigaben"},
        {"Buchhaltung", "kalkulation"},
    };
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("TabStrip1"));
    // Tabs keep their natural width, and when the window is too narrow for them the bar offers
    // scroll arrows.
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(true);
    for (const Tab &t : kTabs) {
        const int i = tabs_->addTab(QString::fromUtf8(t.caption));
        // The key travels with the tab, so code can recognise a tab without relying on its caption
        // or position.
        tabs_->setTabData(i, QString::fromUtf8(t.key));
    }
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("pageStack"));

    auto *listPage = new QWidget(pages_);
    listView1_ = reportList(listPage, QStringLiteral("ListView1"),
                            {{QStringLiteral("Nr"), 500},
                             {QStringLiteral("Hersteller"), 1500},
                             {QStringLiteral("Modell"), 1500},
                             {QStringLiteral("Typ"), 1500},
                             {QStringLiteral("Aufbau"), 1500},
                             {QStringLiteral("Baujahr"), 500},
                             {QStringLiteral("EZ"), 1500},
                             {QStringLiteral("Kennzeichen"), 1500},
                             {QStringLiteral("Kategorie"), 1500},
                             {QStringLiteral("Fahrgestellnr"), 2500},
                             {QStringLiteral("KM"), 700}});
    // Sorted by text from the start: a click on the sort column reverses
    // it, another column takes the order over (Qt's rule while the
    // indicator is shown).
    listView1_->header()->setSortIndicatorShown(true);
    // The order is by text, in which "10" stands before "9".
    listView1_->sortByColumn(0, Qt::AscendingOrder);
    // Enabling sorts at once by the header's current column and order, set just before. From then
    // on an inserted item moves straight to its sorted place, so code filling the list cannot
    // count on a row staying where it was added.
    listView1_->setSortingEnabled(true);
    listView1_->setToolTip(
        QStringLiteral("Klicken Sie auf die SPaltenüberschriften, um die Liste neu anzuordnen"));
    (new QVBoxLayout(listPage))->addWidget(listView1_);

    auto *maintenancePage = new QWidget(pages_);
    webWartungen_ = new WebView(maintenancePage);
    webWartungen_->setObjectName(QStringLiteral("web_wartungen"));
    (new QVBoxLayout(maintenancePage))->addWidget(webWartungen_);

    // Position decides which tab a page belongs to: maintenancePage is at index 4, as "wartungen"
    // is in kTabs. The page builders run here, from left to right.
    const QList<QWidget *> pages = {listPage,          pageVerwaltung(), pageDetails(),
                                    pageAufbau(),      maintenancePage,  pageAusstattung(),
                                    pageBilder(),      pageVerkauf(),    pageVermietung(),
                                    pageReparaturen(), pageBuchhaltung()};
    for (int i = 0; i < pages.size(); ++i) {
        // The long pages scroll on a small screen rather than squeeze.
        QWidget *frame = pages[i];
        // The list scrolls by itself, and the web view is likewise left to fill its page directly;
        // an outer scroll area would put a second set of bars around the list.
        if (frame != listPage && frame != maintenancePage) {
            auto *scroll = new QScrollArea(pages_);
            scroll->setFrameShape(QFrame::NoFrame);
            // Lets the page grow with the area; bars appear only once the area is smaller than the
            // page's minimum size.
            scroll->setWidgetResizable(true);
            // The scroll area becomes the page's parent and owner.
            scroll->setWidget(frame);
            frame = scroll;
        }
        // The name goes to the outermost widget: "Frame2(1)" is a scroll area around its page,
        // while "Frame2(4)" is the maintenance page itself. The number counts from 0.
        frame->setObjectName(QStringLiteral("Frame2(%1)").arg(i));
        pages_->addWidget(frame);
        // Holds the same widgets as pages_, in the same order, so one index serves both.
        frames_ << frame;
    }
    // Connected last on purpose: the first addTab makes that tab current and emits currentChanged,
    // which would otherwise reach tabSelected before the pages exist. tabSelected counts from 1,
    // so "Wartungen" at index 4 arrives as 5.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { tabSelected(index + 1); });
}
