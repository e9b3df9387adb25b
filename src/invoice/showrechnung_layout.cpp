// The controls of the invoice window, frame by frame, in the arrangement of
// its design. Only building happens here; the handlers live in the topic files.

#include "invoice/showrechnung.h"

#include "core/eingabeart.h"
#include "net/module4_rights.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/plaintextedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Yields names such as "Text1(12)". The loading code addresses controls by exactly this form, so a
// change to the pattern here would break its lookup by name.
QString indexed(const char *base, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(index);
}

// The flag picks between two looks of the shared line box. Read-only boxes hold results or labels
// that the program fills in, and the user can type in the others.
QLineEdit *lineEdit(QWidget *parent, const QString &name, bool readOnly = false) {
    return forms::lineBox(parent, name, readOnly ? forms::Look::ReadOnly : forms::Look::Edit);
}

// A multi-line box as high as its lines; with grow it takes the room left.
// Multi-line boxes give their lines back with CR LF, as the server stores them.
QPlainTextEdit *multiLine(QWidget *parent, const QString &name, int lines, bool grow = false) {
    // Built as the project's PlainTextEdit, not as a bare QPlainTextEdit, because setLineBreak
    // belongs to that class. The result is handed back as the Qt base type.
    auto *e = new PlainTextEdit(parent);
    e->setLineBreak(QStringLiteral("\r\n"));
    e->setObjectName(name);
    // Tab moves on to the next field instead of putting a tab character into the text.
    e->setTabChangesFocus(true);
    const int line = e->fontMetrics().lineSpacing();
    // The height is the lines plus the frame on both sides plus 8 pixels of air. With 3 lines of
    // 16 pixels and a frame of 1 that gives 48 + 2 + 8 = 58. Without grow the maximum is set to
    // the same value, which pins the height. With grow the value is only a lower bound.
    e->setMinimumHeight(lines * line + 2 * e->frameWidth() + 8);
    if (!grow)
        e->setMaximumHeight(e->minimumHeight());
    return e;
}

// The object name matters as much as the caption, since many of these buttons are not kept in a
// member and are known afterwards only by their name.
QPushButton *smallButton(QWidget *parent, const QString &name, const QString &text,
                         const QString &tip = {}) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    // Inside a QDialog push buttons are auto-default, so Enter in a field could press one of them.
    // Switching that off keeps Enter from starting an action by accident.
    b->setAutoDefault(false);
    // "...", "+", "?": as narrow as their caption.
    if (text.size() <= 3) {
        // The caption's width plus 18 pixels, but at least 28. A caption 6 pixels wide would need
        // 24 and gets 28, one of 14 pixels gets 32. An empty caption, as on a picture button, also
        // ends up here and gets 28. Longer captions keep the size Qt gives them.
        b->setFixedWidth(std::max(28, b->fontMetrics().horizontalAdvance(text) + 18));
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    return b;
}

// A page of the frame stack with its grid.
std::pair<QWidget *, QGridLayout *> gridPage(QWidget *stack) {
    // The stack is the parent from the start, so the page is owned even before buildControls adds
    // it as a page.
    auto *page = new QWidget(stack);
    // Passing the page to the grid's constructor installs the grid as the page's layout, so the
    // page owns it and callers need not delete either.
    return {page, new QGridLayout(page)};
}

// A field with its buttons on one line.
QWidget *withButtons(QWidget *parent, QWidget *field, std::initializer_list<QWidget *> buttons) {
    // The box takes one cell of the caller's grid in place of the field. Adding the field to the
    // row makes the box its new parent, whatever parent it was created with, so code must not
    // expect the page as the field's direct parent.
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    // Without its own margins the box lines up with fields that sit in the grid directly.
    row->setContentsMargins(0, 0, 0, 0);
    // The field takes all spare width and the buttons keep theirs. The buttons are aligned to the
    // top so that beside a multi-line box they stand next to its first line.
    row->addWidget(field, 1);
    for (QWidget *b : buttons)
        row->addWidget(b, 0, Qt::AlignTop);
    return box;
}

// The toolbar's buttons: key, caption, tooltip; a row without a key is a
// separator.
struct ToolbarKey {
    // The key identifies the button in toolbarClick and when buttons are enabled or looked up, so
    // it must stay the same even if the caption changes. It is read as Latin-1, the other two as
    // UTF-8, so it should stay plain ASCII.
    const char *key;
    const char *caption;
    const char *tip;
};
// buildToolbar recognises a separator by the null key alone and never reads the other two pointers
// of such a row.
constexpr ToolbarKey kSeparator = {nullptr, nullptr, nullptr};
// The order of the rows is the order on screen. A button without a tooltip carries an empty
// string.
constexpr ToolbarKey kToolbar[] = {
    {"Speichern", "Speichern", "Rechnung speichern"},
    kSeparator,
    {"Drucken", "Rechnung", "Rechnung drucken"},
    {"eInvoice", "eRechnung", "Als eRechnung per E-Mail versenden"},
    kSeparator,
    {"notices", "Notizen", "Notizen zur Rechnung"},
    {"documents", "Dokumente", "Dokumente zur Rechnung"},
    kSeparator,
    {"storno", "Stornieren", ""},
    kSeparator,
    {"gutschrift", "Gutschrift", ""},
    kSeparator,
    {"printmaut", "Maut", "Einzelfahrtnachweis drucken "},
    kSeparator,
    {"erweitert", "Erweitert", "Erweiterte Funktionen anzeigen"},
};

} // namespace

// The design's widths, but never narrower than a column's title (also once
// translated: the load sizes them again).
void showrechnung::sizeColumns(QTreeWidget *list, const QList<int> &twips) {
    // The header's own font is measured, since the titles are drawn in it and it may differ from
    // the font of the rows.
    const QFontMetrics metrics = list->header()->fontMetrics();
    // Entry n of the list belongs to column n, and columns past the end of the list keep their
    // width. A title 70 pixels wide claims 86 with its padding, so a design width that converts to
    // 60 pixels is raised to 86, while one of 120 stays.
    for (int c = 0; c < twips.size(); ++c)
        list->setColumnWidth(c,
                             std::max(Module4::twipsToPixelX(twips[c]),
                                      metrics.horizontalAdvance(list->headerItem()->text(c)) + 16));
}

// Stacks toolbar, tab bar and frames from top to bottom. The tab bar and the frame stack are
// separate widgets, so choosing a tab does not by itself turn the page; nothing here connects the
// two.
void showrechnung::buildControls() {
    auto *outer = new QVBoxLayout(this);
    buildToolbar();
    outer->addWidget(toolbar_);

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("TabStrip1"));
    // Keeps the tabs at the width of their titles instead of spreading them over the window.
    tabs_->setExpanding(false);
    // Three tabs are there from the start. A fourth comes and goes at run time through
    // setFourthTab and removeFourthTab, for instance when a loaded invoice has margin tax data.
    for (const char *tab : {"Kunde", "Positionen", "Sonstiges"})
        tabs_->addTab(QString::fromUtf8(tab));
    outer->addWidget(tabs_);

    // Must exist before the build functions run, because they create their pages as children of
    // this stack.
    frames_ = new QStackedWidget(this);
    frames_->setFrameShape(QFrame::StyledPanel);
    // The position in this list is the page's index in the stack and the number in its object
    // name. The first three follow the order of the tabs, and the other three have no tab at the
    // start. Reordering the list changes what every index into frame4_ or the stack means.
    frame4_ = {buildKunde(),        buildPositionen(),    buildSonstiges(),
               buildMietzeitraum(), buildFahrzeugsuche(), buildDifferenz()};
    for (int i = 0; i < int(frame4_.size()); ++i) {
        // The pages get their names here, from "Frame4(0)" to "Frame4(5)", so the number cannot
        // drift from the index in the stack.
        frame4_[i]->setObjectName(indexed("Frame4", i));
        frames_->addWidget(frame4_[i]);
    }
    // The stretch gives the frames all height that the toolbar and the tabs do not need.
    outer->addWidget(frames_, 1);
}

// Turns the key table into buttons and sends every press to toolbarClick with the button's key.
// The two check boxes follow by hand, because they show a state of the invoice and are reached
// through members.
void showrechnung::buildToolbar() {
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const ToolbarKey &k : kToolbar) {
        // A row without a key has no caption or tooltip either, so it has to be dealt with before
        // those pointers are converted.
        if (!k.key) {
            toolbar_->addSeparator();
            continue;
        }
        forms::addButton(toolbar_, QLatin1String(k.key), QString::fromUtf8(k.caption), QIcon(),
                         QString::fromUtf8(k.tip));
    }
    // One handler serves all the buttons. A new row in the table therefore needs a matching case
    // for its key in toolbarClick.
    forms::dispatchKeys(toolbar_, [this](const QString &key) { toolbarClick(key); });
    toolbar_->addSeparator();
    isPrinted_ = new QCheckBox(QStringLiteral("gedruckt"), toolbar_);
    isPrinted_->setObjectName(QStringLiteral("is_printed"));
    isPrinted_->setToolTip(QStringLiteral("Rechnung wurde bereits gedruckt"));
    // QToolBar wraps the box in an action of its own and takes ownership of it.
    toolbar_->addWidget(isPrinted_);
    isMailed_ = new QCheckBox(QStringLiteral("versandt"), toolbar_);
    isMailed_->setObjectName(QStringLiteral("is_mailed"));
    isMailed_->setToolTip(QStringLiteral("eRechung wurde bereits versandt."));
    toolbar_->addWidget(isMailed_);
}

// Creates the controls first and places them afterwards, in a grid of four columns: caption,
// field, caption, field. Row 0 belongs to the cancellation band and the fields start below it.
QWidget *showrechnung::buildKunde() {
    auto [frame, grid] = gridPage(frames_);

    stornoBackground_ = new QFrame(frame);
    // The style sheet below selects the frame by this name. If the two differ, the band loses its
    // red background.
    stornoBackground_->setObjectName(QStringLiteral("stornoBackground"));
    // One red band with the white caption.
    stornoBackground_->setStyleSheet(QStringLiteral("QFrame#stornoBackground {"
                                                    " background-color: rgb(255, 0, 0); }"));
    auto *stornoRow = new QHBoxLayout(stornoBackground_);
    stornoLabel_ = forms::label(stornoBackground_, QStringLiteral("Storno Rechnung"),
                                QStringLiteral("stornoLabel"));
    QFont big(QStringLiteral("Liberation Sans"));
    big.setBold(true);
    big.setPointSizeF(13.5);
    // The font is set on the widget and the style sheet sets only the colour, so the two do not
    // get in each other's way.
    stornoLabel_->setFont(big);
    stornoLabel_->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    stornoRow->addWidget(stornoLabel_, 0, Qt::AlignCenter);
    // The band spans all four columns. While it is hidden its row takes no height, so the fields
    // below move up. Loading hides it first and shows it again only for an invoice marked as
    // deleted.
    grid->addWidget(stornoBackground_, 0, 0, 1, 4);

    rechnungnrFrei_ = lineEdit(frame, QStringLiteral("rechnungnr_frei"));
    Module4::setArt(rechnungnrFrei_, Module4::Art::Ziffern);
    text1_[0] = lineEdit(frame, indexed("Text1", 0));
    // Holds the internal invoice number, which loading writes by the control's name. It is in no
    // layout, so if it were visible it would lie over the top left corner of the page.
    text1_[0]->hide();
    text1_[1] = lineEdit(frame, indexed("Text1", 1));
    auto *command22 = smallButton(frame, QStringLiteral("Command22"), QStringLiteral("..."));
    // The position of an entry is the stored id: loading selects by number, so id 2 shows
    // "Gutschrift". New entries may only be appended.
    rechnungstyp_ =
        forms::comboBox(frame, QStringLiteral("id_rechnungstyp"),
                        {QStringLiteral("Rechnung"), QStringLiteral("Rechnungskorrektur"),
                         QStringLiteral("Gutschrift")});
    // Shows the readable name of the invoice kind. The id behind it sits in the hidden Text1(3),
    // and loading derives this text from that id.
    rechnungsartLabel_ = lineEdit(frame, QStringLiteral("rechnungsart__label"), true);
    btnRechnungsart_ =
        smallButton(frame, QStringLiteral("btn_rechnungsart"), QStringLiteral("..."));
    // The controls are created roughly in reading order, because Qt starts from the order of
    // creation when Tab moves the focus.
    text1_[15] = lineEdit(frame, indexed("Text1", 15));
    text1_[12] = lineEdit(frame, indexed("Text1", 12));
    auto *command9 = smallButton(frame, QStringLiteral("Command9"), QStringLiteral("..."),
                                 QStringLiteral("Kunde auswählen"));
    auto *command10 = smallButton(frame, QStringLiteral("Command10"), QStringLiteral("+"),
                                  QStringLiteral("neuer Kunde"));
    auto *command23 = smallButton(frame, QStringLiteral("Command23"), QStringLiteral("?"));
    text1_[13] = lineEdit(frame, indexed("Text1", 13));
    // text1_ mixes line boxes and multi-line boxes, so its elements have no common text function.
    // Use text1() and setText1() to reach the text by index.
    text1_[2] = multiLine(frame, indexed("Text1", 2), 3);
    text1_[9] = lineEdit(frame, indexed("Text1", 9));
    text1_[10] = lineEdit(frame, indexed("Text1", 10));
    text1_[11] = lineEdit(frame, indexed("Text1", 11));
    text1_[16] = lineEdit(frame, indexed("Text1", 16));
    // Built to grow: it sits in the one row of this grid that receives the spare height.
    text1_[14] = multiLine(frame, indexed("Text1", 14), 4, true);
    auto *command3 = smallButton(frame, QStringLiteral("Command3"), QStringLiteral("..."));

    // The counter starts below the band. It is advanced with row++ at the last cell of a line, so
    // a new cell has to go before that call to land on the same line.
    int row = 1;
    grid->addWidget(forms::label(frame, QStringLiteral("Nummer")), row, 0);
    grid->addWidget(rechnungnrFrei_, row, 1);
    grid->addWidget(forms::label(frame, QStringLiteral("Datum")), row, 2);
    grid->addWidget(withButtons(frame, text1_[1], {command22}), row++, 3);
    grid->addWidget(forms::label(frame, QStringLiteral("Rechnungstyp")), row, 0);
    grid->addWidget(rechnungstyp_, row, 1);
    grid->addWidget(forms::label(frame, QStringLiteral("Rechnungsart")), row, 2);
    grid->addWidget(withButtons(frame, rechnungsartLabel_, {btnRechnungsart_}), row++, 3);
    grid->addWidget(forms::label(frame, QStringLiteral("Sachbearbeiter")), row, 0);
    grid->addWidget(text1_[15], row++, 1);
    grid->addWidget(forms::label(frame, QStringLiteral("Kunden-Nr.")), row, 0);
    grid->addWidget(withButtons(frame, text1_[12], {command9, command10, command23}), row, 1);
    grid->addWidget(forms::label(frame, QStringLiteral("Match-Code")), row, 2);
    grid->addWidget(text1_[13], row++, 3);
    grid->addWidget(forms::label(frame, QStringLiteral("Kunde")), row, 0, Qt::AlignTop);
    grid->addWidget(text1_[2], row++, 1);
    grid->addWidget(forms::label(frame, QStringLiteral("Strasse")), row, 0);
    grid->addWidget(text1_[9], row++, 1);
    grid->addWidget(forms::label(frame, QStringLiteral("PLZ Ort")), row, 0);
    auto *plzOrt = new QWidget(frame);
    auto *plzRow = new QHBoxLayout(plzOrt);
    plzRow->setContentsMargins(0, 0, 0, 0);
    // Postal code and town share one cell in the proportion 1 to 3.
    plzRow->addWidget(text1_[10], 1);
    plzRow->addWidget(text1_[11], 3);
    grid->addWidget(plzOrt, row++, 1);
    grid->addWidget(forms::label(frame, QStringLiteral("Land")), row, 0);
    grid->addWidget(text1_[16], row++, 1);
    grid->addWidget(forms::label(frame, QStringLiteral("Auftragsbeschreibung")), row, 0,
                    Qt::AlignTop);
    // Covers columns 1 to 3, so the text runs across the full width. The counter is not advanced
    // here, because the next call still needs this row.
    grid->addWidget(withButtons(frame, text1_[14], {command3}), row, 1, 1, 3);
    // Row 9 at this point, the one with the description. It takes all the spare height and the
    // rows above stay compact.
    grid->setRowStretch(row, 1);

    auto *frame1 = new QGroupBox(QStringLiteral("Debitoreninformationen"), frame);
    frame1->setObjectName(QStringLiteral("Frame1"));
    // The group box has its own grid, so its captions and fields align among themselves and not
    // with the columns of the page.
    auto *deb = new QGridLayout(frame1);
    text1_[4] = lineEdit(frame1, indexed("Text1", 4));
    text1_[4]->setToolTip(QStringLiteral("Kauf/Mietvertragsnummer"));
    auto *showBezug = smallButton(frame1, QStringLiteral("showBezug"), QStringLiteral("?"));
    debitor_[0] = lineEdit(frame1, indexed("debitor", 0));
    debitor_[0]->setToolTip(QStringLiteral("Auftraggeber beim Kunden"));
    debitor_[1] = lineEdit(frame1, indexed("debitor", 1));
    debitor_[1]->setToolTip(QStringLiteral("Bestellnummer laut Kunde"));
    debitor_[2] = multiLine(frame1, indexed("debitor", 2), 3);
    debitor_[2]->setToolTip(QStringLiteral("Verarbeitungsvermerk für Kunde"));
    deb->addWidget(forms::label(frame1, QStringLiteral("Bezugs-Nr.")), 0, 0);
    deb->addWidget(withButtons(frame1, text1_[4], {showBezug}), 0, 1);
    deb->addWidget(forms::label(frame1, QStringLiteral("Auftraggeber")), 1, 0);
    deb->addWidget(debitor_[0], 1, 1);
    deb->addWidget(forms::label(frame1, QStringLiteral("Bestellnr.")), 2, 0);
    deb->addWidget(debitor_[1], 2, 1);
    deb->addWidget(forms::label(frame1, QStringLiteral("Vermerk")), 3, 0, Qt::AlignTop);
    deb->addWidget(debitor_[2], 3, 1);
    // Rows 5 to 8 in columns 2 and 3, the free space to the right of customer name, street, town
    // and country. The numbers are fixed while the left side counts with row, so a line inserted
    // above row 5 calls for a change here too.
    grid->addWidget(frame1, 5, 2, 4, 2, Qt::AlignTop);

    object_ = lineEdit(frame, QStringLiteral("object"));
    // These two carry the object reference of the invoice through loading without showing it. They
    // are filled by name and, like Text1(0), belong to no layout.
    object_->hide();
    objectId_ = lineEdit(frame, QStringLiteral("object_id"));
    objectId_->hide();
    // Only the two field columns widen with the window, in equal parts. The captions keep their
    // natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return frame;
}

// From top to bottom: the list of positions, the sum, the line for entering one position and the
// buttons that act on the list. The entry line sets the five grid columns, and everything else
// spans them.
QWidget *showrechnung::buildPositionen() {
    auto [frame, grid] = gridPage(frames_);

    listView1_ = forms::reportList(frame, QStringLiteral("ListView1"));
    // Sub-items 5 and 6 (period flag, typ_id) ride along out of sight.
    listView1_->setColumnCount(7);
    // Columns 0 to 4 take the five values that loading appends for a position, in this order. The
    // last two titles are empty because their columns are hidden.
    listView1_->setHeaderLabels({QStringLiteral("Anzahl"), QStringLiteral("Stückelung"),
                                 QStringLiteral("Beschreibung"), QStringLiteral("Einzelpreis"),
                                 QStringLiteral("Gesamtpreis"), QString(), QString()});
    // Puts the titles of the two price columns over right-aligned figures. Setting an alignment
    // replaces the old one as a whole, so the vertical part has to be given again.
    listView1_->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    listView1_->headerItem()->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    listView1_->setColumnHidden(5, true);
    listView1_->setColumnHidden(6, true);
    grid->addWidget(listView1_, 0, 0, 1, 5);

    // Kept as a QLineEdit for a moment because setAlignment is not available through the general
    // pointer type of text1_.
    auto *summe = lineEdit(frame, indexed("Text1", 6), true);
    summe->setAlignment(Qt::AlignRight);
    text1_[6] = summe;
    // Created without a parent; addLayout hands it to the grid. The stretch in front pushes
    // caption and sum to the right edge.
    auto *sumRow = new QHBoxLayout;
    sumRow->addStretch(1);
    sumRow->addWidget(forms::label(frame, QStringLiteral("Summe")));
    sumRow->addWidget(summe);
    grid->addLayout(sumRow, 1, 0, 1, 5);

    grid->addWidget(forms::label(frame, QStringLiteral("Menge")), 2, 0);
    grid->addWidget(forms::label(frame, QStringLiteral("Einheit")), 2, 1);
    grid->addWidget(forms::label(frame, QStringLiteral("Beschreibung")), 2, 2);
    grid->addWidget(forms::label(frame, QStringLiteral("Preis / 1,00")), 2, 3);
    text6_[0] = lineEdit(frame, indexed("Text6", 0));
    combo1_ = new QComboBox(frame);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    // Units that are not in the list can be typed in. NoInsert keeps such a text from being added
    // to the list when Enter is pressed.
    combo1_->setEditable(true);
    combo1_->setInsertPolicy(QComboBox::NoInsert);
    combo1_->addItems(
        {QStringLiteral("Tag"), QStringLiteral("Woche"), QStringLiteral("Monat"),
         QStringLiteral("Transfer"), QStringLiteral("l Kraftstoff"), QStringLiteral("l AdBlue"),
         QStringLiteral("Tankgebühr"), QStringLiteral("Reinigung"), QStringLiteral("Maut"),
         QStringLiteral("SB Kasko"), QStringLiteral("SB Haftpflicht"), QStringLiteral("Fahrzeug"),
         QStringLiteral("Stück"), QStringLiteral("Pauschal"), QStringLiteral("Liter"),
         QStringLiteral("Schadenabrechnung Versicherung"), QStringLiteral("BA"),
         QStringLiteral("WB")});
    // Adding entries to an empty combo box selects the first one. Without this line every new
    // position would start with "Tag" as its unit.
    combo1_->setCurrentIndex(-1);
    // Set up here and not through multiLine, so setLineBreak is not called and the box keeps the
    // line break PlainTextEdit starts with. The height is again fixed at three lines: with 16
    // pixels each, 48 + 12 = 60.
    auto *description = new PlainTextEdit(frame);
    description->setObjectName(indexed("Text6", 1));
    description->setTabChangesFocus(true);
    description->setMinimumHeight(3 * description->fontMetrics().lineSpacing() + 12);
    description->setMaximumHeight(description->minimumHeight());
    text6_[1] = description;
    text6_[2] = lineEdit(frame, indexed("Text6", 2));
    // A picture button: the font need not have a check mark.
    auto *command8 = smallButton(frame, QStringLiteral("Command8"), QString(),
                                 QStringLiteral("Position übernehmen"));
    // The icon comes from the current style, so it follows the look of the platform.
    command8->setIcon(command8->style()->standardIcon(QStyle::SP_DialogApplyButton));
    grid->addWidget(text6_[0], 3, 0, Qt::AlignTop);
    grid->addWidget(combo1_, 3, 1, Qt::AlignTop);
    grid->addWidget(description, 3, 2);
    grid->addWidget(text6_[2], 3, 3, Qt::AlignTop);
    grid->addWidget(command8, 3, 4, Qt::AlignTop);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // No member points to these three buttons. Their object names are what identifies them.
    buttons->addWidget(
        smallButton(frame, QStringLiteral("Command5"), QStringLiteral("Bearbeiten")));
    buttons->addWidget(
        smallButton(frame, QStringLiteral("Command6"), QStringLiteral("Duplizieren")));
    buttons->addWidget(smallButton(frame, QStringLiteral("Command7"), QStringLiteral("Löschen")));
    grid->addLayout(buttons, 4, 0, 1, 5);
    // The description column takes the spare width and the list the spare height. The entry line
    // and the buttons stay as high as they need to be.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(0, 1);
    // Tab runs from quantity through unit, description and price to the accept button, so a
    // position can be entered without the mouse. Each call puts its second widget behind its
    // first, which is why the chain is written from front to back.
    setTabOrder(text6_[0], combo1_);
    setTabOrder(combo1_, description);
    setTabOrder(description, text6_[2]);
    setTabOrder(text6_[2], command8);
    return frame;
}

// Two independent grids side by side, amounts on the left and terms on the right, each with half
// the width. The lines of one side do not have to match the heights of the other.
QWidget *showrechnung::buildSonstiges() {
    auto *frame = new QWidget(frames_);
    auto *columns = new QHBoxLayout(frame);
    auto *left = new QGridLayout;
    auto *right = new QGridLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    text5_ = lineEdit(frame, QStringLiteral("Text5"), true);
    text1_[19] = lineEdit(frame, indexed("Text1", 19));
    text1_[20] = lineEdit(frame, indexed("Text1", 20), true);
    text1_[8] = lineEdit(frame, indexed("Text1", 8), true);
    check3_ = new QCheckBox(QStringLiteral("Vorfinanzierungskosten berechnen"), frame);
    check3_->setObjectName(QStringLiteral("Check3"));
    // Text7(0), the percentage, and Text7(1), the days, can be edited. Text7(2) shows the
    // resulting financing cost and is read-only.
    for (int i = 0; i < 3; ++i)
        text7_[i] = lineEdit(frame, indexed("Text7", i), i == 2);
    text4_ = lineEdit(frame, QStringLiteral("Text4"));
    text1_[7] = lineEdit(frame, indexed("Text1", 7), true);
    text1_[21] = lineEdit(frame, indexed("Text1", 21), true);
    // The cast is valid because these four were made with lineEdit just above. An index that holds
    // a multi-line box, such as 17, must not be added here: the cast is not checked at run time.
    for (int i : {7, 8, 20, 21})
        static_cast<QLineEdit *>(text1_[i])->setAlignment(Qt::AlignRight);
    text5_->setAlignment(Qt::AlignRight);
    text7_[2]->setAlignment(Qt::AlignRight);
    // The position is the currency id, 0 for Euro and 1 for SFr. Loading leaves the list without a
    // choice when the id is blank.
    currency_ = forms::comboBox(frame, QStringLiteral("id_currency"),
                                {QStringLiteral("Euro"), QStringLiteral("SFr")});
    // These four captions get a name and a member, unlike the others on this page, so they can be
    // reached after building.
    label1_8_ = forms::label(frame, QStringLiteral("Netto"), indexed("Label1", 8));
    label12_ = forms::label(frame, QStringLiteral("% der Nettosumme"), QStringLiteral("Label12"));
    label13_ = forms::label(frame, QStringLiteral("Tage nach Rechnungsstellung"),
                            QStringLiteral("Label13"));
    label14_ =
        forms::label(frame, QStringLiteral("Finanzierungskosten"), QStringLiteral("Label14"));

    // Column 0 holds captions, column 1 the values to enter and column 2 the amounts, which thus
    // stand under each other down to the final total.
    int row = 0;
    left->addWidget(forms::label(frame, QStringLiteral("Zwischensumme")), row, 0);
    left->addWidget(text5_, row++, 2);
    left->addWidget(forms::label(frame, QStringLiteral("Rabatt")), row, 0);
    auto *rabatt = new QHBoxLayout;
    rabatt->addWidget(text1_[19]);
    rabatt->addWidget(forms::label(frame, QStringLiteral("%")));
    left->addLayout(rabatt, row, 1);
    left->addWidget(text1_[20], row++, 2);
    left->addWidget(label1_8_, row, 0);
    left->addWidget(text1_[8], row++, 2);
    left->addWidget(check3_, row++, 0, 1, 3);
    left->addWidget(label12_, row, 0);
    left->addWidget(text7_[0], row++, 1);
    left->addWidget(label13_, row, 0);
    left->addWidget(text7_[1], row++, 1);
    left->addWidget(label14_, row, 0);
    left->addWidget(text7_[2], row++, 2);
    auto *mwst = new QHBoxLayout;
    mwst->addWidget(text4_);
    mwst->addWidget(forms::label(frame, QStringLiteral("% Mwst.")));
    left->addLayout(mwst, row, 1);
    left->addWidget(text1_[7], row++, 2);
    left->addWidget(forms::label(frame, QStringLiteral("Endbetrag")), row, 0);
    left->addWidget(currency_, row, 1);
    left->addWidget(text1_[21], row++, 2);
    // By now the counter points to row 9, below the last line. This empty row swallows the spare
    // height and keeps the lines together at the top.
    left->setRowStretch(row, 1);

    text1_[17] = multiLine(frame, indexed("Text1", 17), 3);
    text1_[18] = lineEdit(frame, indexed("Text1", 18));
    // The position is the payment method id, from 0 for "Rechnung" to 6 for "SEPA
    // Firmenlastschrift". Inserting or sorting entries would give stored invoices another payment
    // method.
    zahlart_ = forms::comboBox(
        frame, QStringLiteral("id_zahlart"),
        {QStringLiteral("Rechnung"), QStringLiteral("SEPA Basis Lastschrift"),
         QStringLiteral("Bar"), QStringLiteral("DVB Factoring"), QStringLiteral("Kreditkarte"),
         QStringLiteral("Vorauskasse"), QStringLiteral("SEPA Firmenlastschrift")});
    zahlart_->setCurrentIndex(-1); // a new invoice has no payment method yet
    zahlfrist_ = lineEdit(frame, QStringLiteral("date_zahlfrist"));
    auto *command24 = smallButton(frame, QStringLiteral("Command24"), QStringLiteral("..."));
    leistungsdatum_ = lineEdit(frame, QStringLiteral("leistungsdatum"));
    auto *btnLeistung =
        smallButton(frame, QStringLiteral("btnLeistungsdatum"), QStringLiteral("..."));
    text1_[5] = multiLine(frame, indexed("Text1", 5), 4, true);
    auto *command4 = smallButton(frame, QStringLiteral("Command4"), QStringLiteral("..."));
    // The counter starts over for the right grid, which numbers its rows independently of the
    // left.
    row = 0;
    right->addWidget(forms::label(frame, QStringLiteral("Zahlungsbedingungen")), row, 0,
                     Qt::AlignTop);
    right->addWidget(text1_[17], row++, 1);
    right->addWidget(forms::label(frame, QStringLiteral("Lieferart")), row, 0);
    right->addWidget(text1_[18], row++, 1);
    right->addWidget(forms::label(frame, QStringLiteral("Zahlungsweise")), row, 0);
    right->addWidget(zahlart_, row++, 1);
    right->addWidget(forms::label(frame, QStringLiteral("Zahlungsziel")), row, 0);
    right->addWidget(withButtons(frame, zahlfrist_, {command24}), row++, 1);
    right->addWidget(forms::label(frame, QStringLiteral("Leistungsdatum")), row, 0);
    right->addWidget(withButtons(frame, leistungsdatum_, {btnLeistung}), row++, 1);
    right->addWidget(forms::label(frame, QStringLiteral("Fußzeile")), row, 0, Qt::AlignTop);
    right->addWidget(withButtons(frame, text1_[5], {command4}), row++, 1);
    right->setRowStretch(row, 1);
    return frame;
}

// The rental period from start to end date. Loading fills the dates by name and takes the check
// box from the reply.
QWidget *showrechnung::buildMietzeitraum() {
    auto [frame, grid] = gridPage(frames_);
    auto *hint = forms::label(frame, QStringLiteral("Erfassen Sie hier den mit dieser Rechnung "
                                                    "abzurechnenden Mietzeitraum."));
    // Without wrapping, the long sentence would force its full width on the page.
    hint->setWordWrap(true);
    grid->addWidget(hint, 0, 0, 1, 3);
    labelVon_ = forms::label(frame, QStringLiteral("Von"), QStringLiteral("Label2(0)"));
    text3_[0] = lineEdit(frame, indexed("Text3", 0));
    text3_[1] = lineEdit(frame, indexed("Text3", 1));
    auto *command1 = smallButton(frame, QStringLiteral("Command1"), QStringLiteral("..."));
    auto *minus = smallButton(frame, QStringLiteral("mietendeMinusTag"), QStringLiteral("-"),
                              QStringLiteral("Einen Tag früher"));
    auto *plus = smallButton(frame, QStringLiteral("mietendePlusTag"), QStringLiteral("+"),
                             QStringLiteral("Einen Tag später"));
    check1_ = new QCheckBox(QStringLiteral("Letzten Tag mitberechnen"), frame);
    check1_->setObjectName(QStringLiteral("Check1"));
    // The last day counts unless the user or a loaded invoice says otherwise.
    check1_->setChecked(true);
    auto *command2 = smallButton(frame, QStringLiteral("Command2"), QStringLiteral("Zurücksetzen"));
    text1_[3] = lineEdit(frame, indexed("Text1", 3));
    // Carries the id of the invoice kind. Although it is out of sight, loading reads it back to
    // choose the window title and the buttons, so it must not be removed as unused.
    text1_[3]->hide();
    grid->addWidget(labelVon_, 1, 0);
    grid->addWidget(text3_[0], 1, 1);
    grid->addWidget(forms::label(frame, QStringLiteral("Bis")), 2, 0);
    grid->addWidget(withButtons(frame, text3_[1], {command1, minus, plus}), 2, 1);
    grid->addWidget(check1_, 3, 1);
    // Aligned to the left so that the button keeps its own width instead of filling the column.
    grid->addWidget(command2, 4, 1, Qt::AlignLeft);
    // Column 2 and row 5 hold no fields. They take the spare room, so dates and buttons stay
    // together at the top left.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(5, 1);
    return frame;
}

// The sheet for margin taxation. Only the purchase price, Text2(0), and the tax rate, Text2(3),
// can be typed in. The other four boxes are read-only.
QWidget *showrechnung::buildDifferenz() {
    auto [frame, grid] = gridPage(frames_);
    for (int i = 0; i < 6; ++i)
        text2_[i] = lineEdit(frame, indexed("Text2", i), i != 0 && i != 3);
    // Box 3 is left out: it holds the tax rate, stands in column 1 in front of its percent sign
    // and does not belong to the column of amounts.
    for (int i : {0, 1, 2, 4, 5})
        text2_[i]->setAlignment(Qt::AlignRight);
    grid->addWidget(forms::label(frame, QStringLiteral("Einkaufspreis")), 0, 0);
    grid->addWidget(text2_[0], 0, 3);
    grid->addWidget(forms::label(frame, QStringLiteral("Verkaufspreis")), 1, 0);
    grid->addWidget(text2_[1], 1, 3);
    grid->addWidget(forms::label(frame, QStringLiteral("Differenzbetrag")), 2, 0);
    grid->addWidget(text2_[2], 2, 3);
    grid->addWidget(forms::label(frame, QStringLiteral("enthaltene")), 3, 0);
    grid->addWidget(text2_[3], 3, 1);
    grid->addWidget(forms::label(frame, QStringLiteral("%MwSt ")), 3, 2);
    grid->addWidget(text2_[4], 3, 3);
    grid->addWidget(forms::label(frame, QStringLiteral("Differenzbetrag netto")), 4, 0);
    grid->addWidget(text2_[5], 4, 3);
    // Kept in a member because loading an invoice enables it.
    command21_ = smallButton(frame, QStringLiteral("Command21"), QStringLiteral("Beleg"),
                             QStringLiteral("Differenzbesteuerungs-Beleg drucken"));
    grid->addWidget(command21_, 5, 3, Qt::AlignRight);
    // An empty column and an empty row at the end take the spare room, as on the page for the
    // rental period.
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(6, 1);
    return frame;
}
