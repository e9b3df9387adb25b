// The checklist administration's pages and its tab strip.

#include "workflow/checklist.h"

#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

using namespace forms;

namespace {

// One tab of the strip: its caption, the key kept as the tab's data, and the title of the group
// box it opens.
struct Tab {
    const char *caption;
    const char *key;
    const char *frame;
};
// The position here is the tab index, the number of the frame and the case in tabChosen(). A new
// or moved entry has to be followed in build() and in that switch.
const Tab kTabs[] = {
    {"Checklisten-Kategorien", "editChecklistCats", "Checkisten-Kategorien bearbeiten"},
    {"Datensätze", "editCapture", "Checkisten-Datensätze bearbeiten"},
    {"Datensatz-Zuordnung", "catRes", "Schritt 1 - Datenbasis auswählen"},
    {"Datensatz-Sortierung", "dataSortCat", "Checkliste in Kategorien sortieren"},
    {"Datensatz-Sortierung (PDA)", "sortPDATab", "Checkliste für PDA sortieren"},
};

QListWidget *list(QWidget *parent, const char *name) {
    auto *l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// SP_CustomBase stands for "no icon" and is never looked up in the style. A button whose text is
// exactly "..." is kept narrow, at four dots plus 16 pixels.
QPushButton *button(QWidget *parent, const QString &name, const QString &text,
                    QStyle::StandardPixmap icon = QStyle::SP_CustomBase,
                    const QString &tip = QString()) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    if (icon != QStyle::SP_CustomBase)
        b->setIcon(parent->style()->standardIcon(icon));
    if (!tip.isEmpty())
        b->setToolTip(tip);
    if (text == u"...")
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    return b;
}

// A list with its up and down buttons "base(0)" and "base(1)" beside it.
QHBoxLayout *withMoves(QListWidget *list, const QString &base, QPushButton **up,
                       QPushButton **down) {
    // The list must already have its parent, because both buttons are created in
    // list->parentWidget(). With the base "Command4" they are named "Command4(0)" for up and
    // "Command4(1)" for down. The caller gets them through the two pointers and connects them
    // itself.
    auto *row = new QHBoxLayout;
    row->addWidget(list, 1);
    auto *moves = new QVBoxLayout;
    *up = button(list->parentWidget(), base + QStringLiteral("(0)"), QString(), QStyle::SP_ArrowUp,
                 QStringLiteral("nach oben"));
    *down = button(list->parentWidget(), base + QStringLiteral("(1)"), QString(),
                   QStyle::SP_ArrowDown, QStringLiteral("nach unten"));
    moves->addWidget(*up);
    moves->addWidget(*down);
    moves->addStretch();
    row->addLayout(moves);
    return row;
}

} // namespace

Checklist::Checklist()
    : ZTWindow(QStringLiteral("Checklist"), {9600, 7200}) {
    setWindowTitle(QStringLiteral("Checklisten-Administration"));
    setFixedBorder(true);
    build();
}

// Creates all pages first and connects the signals afterwards. Adding the first tab makes it
// current and selecting the first radio button toggles it; with the connections already in place,
// these steps would run handlers while later widgets are still null.
void Checklist::build() {
    auto *outer = new QVBoxLayout(this);
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("TabStrip1"));
    // Every tab caption in full: the window grows to them.
    tabs_->setUsesScrollButtons(false);
    tabs_->setElideMode(Qt::ElideNone);
    tabs_->setExpanding(false);
    for (const Tab &t : kTabs) {
        const int i = tabs_->addTab(QString::fromUtf8(t.caption));
        tabs_->setTabData(i, QString::fromLatin1(t.key));
    }
    outer->addWidget(tabs_);
    frames_ = new QStackedWidget(this);
    outer->addWidget(frames_, 1);
    // Appends the frame to the stack and to frameWidgets_ in the same step. The number goes only
    // into the object name, so a frame's place is set by the order of the calls: frame 99 is added
    // sixth and stands at position 5.
    const auto addFrame = [this](int index, const QString &caption) {
        QGroupBox *g = groupFrame(frames_, caption);
        g->setObjectName(QStringLiteral("frm_admin(%1)").arg(index));
        frames_->addWidget(g);
        frameWidgets_ << g;
        return g;
    };

    // 0: categories.
    QGroupBox *cats = addFrame(0, QString::fromUtf8(kTabs[0].frame));
    auto *cl = new QVBoxLayout(cats);
    auto *catButtons = new QHBoxLayout;
    QPushButton *create = button(cats, QStringLiteral("btn_create"), QString(), QStyle::SP_FileIcon,
                                 QStringLiteral("Kategorie anlegen"));
    QPushButton *edit =
        button(cats, QStringLiteral("btn_edit"), QString(), QStyle::SP_FileDialogDetailedView,
               QStringLiteral("Kategorie bearbeiten"));
    QPushButton *remove = button(cats, QStringLiteral("btn_delete"), QString(),
                                 QStyle::SP_TrashIcon, QStringLiteral("Kategorie löschen"));
    catButtons->addWidget(create);
    catButtons->addWidget(edit);
    catButtons->addWidget(remove);
    catButtons->addStretch();
    cl->addLayout(catButtons);
    categories_ = list(cats, "list_cat");
    QPushButton *catUp = nullptr;
    QPushButton *catDown = nullptr;
    // This page has no save button, unlike the two sorting pages: its arrows go to moveCategory(),
    // while theirs go to moveLine() and leave the saving to a button of its own.
    cl->addLayout(withMoves(categories_, QStringLiteral("Command4"), &catUp, &catDown));

    // 1: records.
    QGroupBox *recs = addFrame(1, QString::fromUtf8(kTabs[1].frame));
    auto *rl = new QVBoxLayout(recs);
    auto *recButtons = new QHBoxLayout;
    QPushButton *recNew =
        button(recs, QStringLiteral("Command6"), QStringLiteral("Neu"), QStyle::SP_FileIcon);
    QPushButton *recEdit = button(recs, QStringLiteral("Command8"), QStringLiteral("Bearbeiten"),
                                  QStyle::SP_FileDialogDetailedView);
    QPushButton *recDelete =
        button(recs, QStringLiteral("Command7"), QStringLiteral("Löschen"), QStyle::SP_TrashIcon);
    recButtons->addWidget(recNew);
    recButtons->addWidget(recEdit);
    recButtons->addWidget(recDelete);
    recButtons->addStretch();
    rl->addLayout(recButtons);
    records_ = list(recs, "lst_checklist");
    rl->addWidget(records_, 1);

    // 2: assignment, step 1.
    QGroupBox *step1 = addFrame(2, QString::fromUtf8(kTabs[2].frame));
    auto *sl = new QVBoxLayout(step1);
    auto *explain = new QLabel(
        QStringLiteral("Bitte wählen Sie die zu bearbeitende Datenbasis. Sie können "
                       "Fahrzeug-Kategorien oder Fahrerhaus-Kategorien als Basis verwenden. Die "
                       "resultierende Checkliste wird fahrzeugspezifisch aus der jeweiligen "
                       "Fahrerhaus- und Fahrzeugkategorie generiert."),
        step1);
    explain->setWordWrap(true);
    sl->addWidget(explain);
    auto *selectorGroup = new QButtonGroup(step1);
    const char *bases[] = {"Fahrzeug - Kategorie", "Fahrerhaus - Kategorie"};
    // The button id, the number in the object name and the position in catSelector_ are the same:
    // 0 for the vehicle category, 1 for the cab category.
    for (int i = 0; i < 2; ++i) {
        auto *r = new QRadioButton(QString::fromUtf8(bases[i]), step1);
        r->setObjectName(QStringLiteral("catSelector(%1)").arg(i));
        selectorGroup->addButton(r, i);
        catSelector_ << r;
        sl->addWidget(r);
    }
    catSelector_[0]->setChecked(true);
    auto *pickRow = new QHBoxLayout;
    // Locked, so the base can be set only through the "..." button. As in other pick fields, the
    // id belongs in the tag and the box shows the text.
    catSelect_ = lineBox(step1, QStringLiteral("id_catselect"), Look::Locked);
    QPushButton *select = button(step1, QStringLiteral("btnSelect"), QStringLiteral("..."));
    pickRow->addWidget(catSelect_, 1);
    pickRow->addWidget(select);
    sl->addLayout(pickRow);
    sl->addStretch();
    auto *nextRow = new QHBoxLayout;
    nextRow->addStretch();
    QPushButton *next = button(step1, QStringLiteral("Command1"), QStringLiteral("Weiter >>"));
    nextRow->addWidget(next);
    sl->addLayout(nextRow);

    // 3: order within a category.
    QGroupBox *catSort = addFrame(3, QString::fromUtf8(kTabs[3].frame));
    auto *csl = new QVBoxLayout(catSort);
    auto *catRow = new QHBoxLayout;
    auto *catLabel = new QLabel(QStringLiteral("Checklisten-Kategorie"), catSort);
    sortCategory_ = lineBox(catSort, QStringLiteral("id_capture_cat"), Look::Locked);
    catLabel->setBuddy(sortCategory_);
    QPushButton *sortPick = button(catSort, QStringLiteral("Command5"), QStringLiteral("..."));
    catRow->addWidget(catLabel);
    catRow->addWidget(sortCategory_, 1);
    catRow->addWidget(sortPick);
    csl->addLayout(catRow);
    catSort_ = list(catSort, "list_catsort");
    QPushButton *csUp = nullptr;
    QPushButton *csDown = nullptr;
    csl->addLayout(withMoves(catSort_, QStringLiteral("btn_catsort"), &csUp, &csDown));
    auto *csSaveRow = new QHBoxLayout;
    csSaveRow->addStretch();
    QPushButton *csSave =
        button(catSort, QStringLiteral("btn_saveCatSort"), QString(), QStyle::SP_DialogSaveButton,
               QStringLiteral("Sortierung speichern"));
    csSaveRow->addWidget(csSave);
    csl->addLayout(csSaveRow);

    // 4: handheld order.
    QGroupBox *pda = addFrame(4, QString::fromUtf8(kTabs[4].frame));
    auto *pl = new QVBoxLayout(pda);
    pdaSort_ = list(pda, "list_pdasort");
    QPushButton *pdaUp = nullptr;
    QPushButton *pdaDown = nullptr;
    pl->addLayout(withMoves(pdaSort_, QStringLiteral("btn_pdasort"), &pdaUp, &pdaDown));
    auto *pdaSaveRow = new QHBoxLayout;
    pdaSaveRow->addStretch();
    QPushButton *pdaSave =
        button(pda, QStringLiteral("btn_save_pdasort"), QString(), QStyle::SP_DialogSaveButton,
               QStringLiteral("Sortierung speichern"));
    pdaSaveRow->addWidget(pdaSave);
    pl->addLayout(pdaSaveRow);

    // 99: assignment, step 2 (no tab of its own).
    QGroupBox *step2 = addFrame(99, QStringLiteral("Schritt 2 - Datensätze zuordnen"));
    auto *s2 = new QVBoxLayout(step2);
    stepLabel_ = new QLabel(step2);
    stepLabel_->setObjectName(QStringLiteral("Label2"));
    stepLabel_->setWordWrap(true);
    s2->addWidget(stepLabel_);
    dats_ = list(step2, "dats");
    // Each click switches one line on or off and leaves the others alone, so several records can
    // be marked without holding a key.
    dats_->setSelectionMode(QAbstractItemView::MultiSelection);
    s2->addWidget(dats_, 1);
    auto *s2Buttons = new QHBoxLayout;
    QPushButton *back =
        button(step2, QStringLiteral("Command2"), QStringLiteral("<< Zurück ohne Speichern"));
    QPushButton *saveAssign =
        button(step2, QStringLiteral("Command3"), QStringLiteral("Speichern"));
    s2Buttons->addWidget(back);
    s2Buttons->addStretch();
    s2Buttons->addWidget(saveAssign);
    s2->addLayout(s2Buttons);

    // currentChanged stays silent when the current tab is clicked again, so this handler reloads
    // the page then. It is also the way from step 2 back to step 1 through the strip. For another
    // tab, tabBarClicked comes before the change, the indexes differ and only currentChanged acts,
    // so nothing is loaded twice.
    connect(tabs_, &QTabBar::tabBarClicked, this, [this](int tab) {
        if (tab == tabs_->currentIndex())
            tabChosen(tab);
    });
    connect(tabs_, &QTabBar::currentChanged, this, &Checklist::tabChosen);
    connect(create, &QPushButton::clicked, this, &Checklist::newCategory);
    connect(edit, &QPushButton::clicked, this, &Checklist::renameCategory);
    connect(remove, &QPushButton::clicked, this, &Checklist::deleteCategory);
    connect(catUp, &QPushButton::clicked, this, [this] { moveCategory(-1); });
    connect(catDown, &QPushButton::clicked, this, [this] { moveCategory(1); });
    connect(recNew, &QPushButton::clicked, this, &Checklist::newRecord);
    connect(recEdit, &QPushButton::clicked, this, &Checklist::editRecord);
    connect(recDelete, &QPushButton::clicked, this, &Checklist::deleteRecord);
    // A switch of the base toggles both buttons, one off and one on, and only the "on" signal is
    // used. The text and tag are dropped because the chosen id belongs to the other kind of
    // category and would name the wrong base.
    for (QRadioButton *r : catSelector_)
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (!on)
                return;
            catSelect_->clear();
            setControlTag(catSelect_, QString());
        });
    connect(select, &QPushButton::clicked, this, &Checklist::chooseBase);
    connect(next, &QPushButton::clicked, this, &Checklist::nextStep);
    connect(saveAssign, &QPushButton::clicked, this, &Checklist::saveAssignment);
    connect(back, &QPushButton::clicked, this, &Checklist::backToStep1);
    connect(sortPick, &QPushButton::clicked, this, &Checklist::chooseSortCategory);
    connect(csUp, &QPushButton::clicked, this, [this] { moveLine(catSort_, -1); });
    connect(csDown, &QPushButton::clicked, this, [this] { moveLine(catSort_, 1); });
    connect(csSave, &QPushButton::clicked, this, &Checklist::saveCategorySort);
    connect(pdaUp, &QPushButton::clicked, this, [this] { moveLine(pdaSort_, -1); });
    connect(pdaDown, &QPushButton::clicked, this, [this] { moveLine(pdaSort_, 1); });
    connect(pdaSave, &QPushButton::clicked, this, &Checklist::savePdaSort);

    // The buttons that act on a line are on only while one is chosen; a
    // move only while the line has a neighbour that way.
    lineButtons_ = {{categories_, {edit, remove}, catUp, catDown},
                    {records_, {recEdit, recDelete}, nullptr, nullptr},
                    {catSort_, {}, csUp, csDown},
                    {pdaSort_, {}, pdaUp, pdaDown}};
    for (const LineButtons &l : lineButtons_) {
        // Both signals are needed, since updateLineButtons() looks at the current item and at its
        // selection, and Qt can change either one without the other.
        connect(l.list, &QListWidget::itemSelectionChanged, this, &Checklist::updateLineButtons);
        connect(l.list, &QListWidget::currentRowChanged, this, &Checklist::updateLineButtons);
    }
    // Sets the first state: the lists are still empty, so all these buttons start disabled.
    updateLineButtons();
}

// The lists are child widgets, deleted by the base class after lineButtons_ is gone. A selection
// signal sent at that moment would otherwise make updateLineButtons() walk a destroyed container.
Checklist::~Checklist() {
    // The lists outlive this part of the window while it is taken down.
    for (const LineButtons &l : lineButtons_)
        disconnect(l.list, nullptr, this, nullptr);
}

// Goes through all lists on every signal, so it does not matter which one sent it. With three
// lines, the first allows only down, the middle one both and the last only up; a single line
// allows neither.
void Checklist::updateLineButtons() {
    for (const LineButtons &l : lineButtons_) {
        QListWidgetItem *item = l.list->currentItem();
        // A current item that is not selected does not count as chosen, which keeps the buttons
        // from acting on a line the user does not see marked.
        const bool chosen = item && item->isSelected();
        const int row = chosen ? l.list->row(item) : -1;
        for (QPushButton *b : l.needLine)
            b->setEnabled(chosen);
        // Null for the record list, which has no arrows.
        if (l.up)
            l.up->setEnabled(chosen && row > 0);
        if (l.down)
            l.down->setEnabled(chosen && row < l.list->count() - 1);
    }
}

void Checklist::onLoad() {
    // Only brings the page to the front. Unlike tabChosen(0), it does not run editCat().
    showFrame(0);
}

// Runs the page's own method first and then shows its frame, so the page is prepared before it
// comes to the front. Any other index, such as the -1 of a strip without a current tab, leaves the
// shown page as it is.
void Checklist::tabChosen(int tab) {
    switch (tab) {
    case 0:
        editCat();
        break;
    case 1:
        ladeDatensaetze();
        break;
    case 2:
        CatZuordnung();
        break;
    case 3:
        sortCheckCat();
        break;
    case 4:
        sortPDA();
        break;
    default:
        return;
    }
    showFrame(tab);
}

// Takes the frame number, not the position: 0 to 4 are equal to it, while 99, the second
// assignment step, becomes 5. The tab strip is not touched, so step 2 appears with its tab still
// current. An index outside the list, such as -1 or 6, is ignored.
void Checklist::showFrame(int index) {
    const int at = index == 99 ? 5 : index;
    if (at >= 0 && at < frameWidgets_.size())
        frames_->setCurrentWidget(frameWidgets_.at(at));
}

// The reverse of showFrame(): position 5 is reported as 99, so the result can be passed back to it
// unchanged. If the current widget is not among the frames, indexOf() gives -1 and so does this.
int Checklist::shownFrame() const {
    const int at = int(frameWidgets_.indexOf(frames_->currentWidget()));
    return at == 5 ? 99 : at;
}
