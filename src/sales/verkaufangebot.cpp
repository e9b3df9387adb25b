/*
 * Builds the window of a sales offer, fills it for a new or a saved offer and shows or hides its
 * controls by mode. The constructor creates the controls and the template row, and create() hands
 * the window out loaded. The caller then uses newAngebot, which shows the window first and fills
 * it afterwards, or showAngebot, which fetches the head, then the vehicle rows, and shows the
 * window once both have arrived. Both pass a mode to setMode after adding their rows, because it
 * acts on the rows present at that moment. The boxes themselves hold the offer's data and are
 * found by object name.
 */
#include "sales/verkaufangebot.h"

#include "core/haupt_iface.h"
#include "core/imagelist.h"
#include "core/session.h"
#include "core/today.h"
#include "core/ztbox.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/ui/uifonts.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/plaintextedit.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace forms;

namespace {

// Both colours are written blue, green, red for fromBgr: 0xD08B42 is red 0x42, green 0x8B, blue
// 0xD0.
constexpr unsigned kBand = 0xD08B42;   // the toolbar band
constexpr unsigned kWindow = 0xF0F0F0; // the window's background

// The toolbar's grid: the first element at 150 twips, one every 750.
constexpr int kBandLeft = 150;
// With all four slots shown they start at 150, 900, 1650 and 2400 twips.
constexpr int kBandStep = 750;
constexpr int kBandTop = 80;
// A badge 200 twips wide that starts here ends at 680, still inside its slot of 750.
constexpr int kBadgeOffset = 480;

} // namespace

// The constructor is private; fresh() reaches it because ZTWindow is a friend. Use one window for
// one offer: neither newAngebot nor showAngebot clears rows that were added before.
verkaufAngebot *verkaufAngebot::create() {
    auto *w = ZTWindow::fresh<verkaufAngebot>();
    w->ensureLoaded();
    return w;
}

verkaufAngebot::verkaufAngebot()
    : ZTWindow(QStringLiteral("verkaufAngebot"), {13725, 11970}) {
    setWindowTitle(QStringLiteral("Angebot Verkauf"));
    setFixedBorder(true);
    setTranslateOnLoad(false);
    setAutoFillBackground(true);
    setPaletteColour(this, forms::fromBgr(kWindow), QPalette::Window);
    // mode_ is still empty here, so the template row is built with its remove button visible;
    // setMode corrects that later.
    buildControls();
}

// The header has stretch 0 and the rows have stretch 1, so spare width goes to the rows. Both are
// aligned to the top, which leaves spare height below them.
void verkaufAngebot::buildControls() {
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(buildToolbar());
    auto *body = new QHBoxLayout;
    body->setContentsMargins(twipsToPixelX(120), twipsToPixelY(120), twipsToPixelX(120),
                             twipsToPixelY(120));
    body->addWidget(buildHeader(), 0, Qt::AlignTop);
    body->addWidget(buildRows(), 1, Qt::AlignTop);
    root->addLayout(body, 1);
}

// The band's elements stand on a grid of slots 750 twips wide, so that a
// hidden one gives its place to the next and the lefts are the mode
// table's. A badge sits in its button's slot, at the button's lower right.
QWidget *verkaufAngebot::buildToolbar() {
    frame1_ = new QFrame(this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    frame1_->setAutoFillBackground(true);
    // A child frame paints its Window colour only when it fills its own background, hence the call
    // above.
    setPaletteColour(frame1_, forms::fromBgr(kBand), QPalette::Window);
    frame1_->setFixedHeight(twipsToPixelY(615));
    auto *band = new QHBoxLayout(frame1_);
    band->setContentsMargins(twipsToPixelX(kBandLeft), 0, 0, 0);
    band->setSpacing(0);

    // Fills both members through its reference arguments, so that the slot can be hidden and the
    // button connected later. setMode hides the slot, not the button: a hidden slot gives up its
    // whole width in the layout. In mode "show" the save slot is gone, so print stands at 150,
    // notes at 900 and documents at 1650.
    const auto slot = [this, band](QWidget *&slotWidget, QPushButton *&button, const char *name,
                                   const char *icon, const char *tip, QSize twips) {
        slotWidget = new QWidget(frame1_);
        slotWidget->setFixedSize(twipsToPixelX(kBandStep), twipsToPixelY(615));
        button = imageButton(slotWidget, name, imageListIcon(icon), icon, QString::fromUtf8(tip));
        button->setFixedSize(twipsToPixelX(twips.width()), twipsToPixelY(twips.height()));
        // The button hangs kBandTop below the band's top; a badge joins its row.
        auto *column = new QVBoxLayout(slotWidget);
        column->setContentsMargins(0, twipsToPixelY(kBandTop), 0, 0);
        column->setSpacing(0);
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        row->addWidget(button, 0, Qt::AlignTop);
        row->addStretch(1);
        // The row has to be the first item of the column, because the badge lambda fetches it with
        // itemAt(0).
        column->addLayout(row);
        column->addStretch(1);
        band->addWidget(slotWidget);
    };
    slot(slotSave_, btnSave_, "btn_save", "save", "Speichern", {480, 480});
    slot(slotPrint_, btnPrint_, "btn_print", "print", "Drucken", {615, 495});
    // The badge stands at the button's left + 480: the button ends there.
    slot(slotNotes_, btnNotes_, "btn_notes", "notices", "Notizen", {kBadgeOffset, 495});
    slot(slotDocuments_, btnDocuments_, "btn_documents", "documents", "Dokumente",
         {kBadgeOffset, 495});
    band->addStretch(1);

    // Expects a slot made by the lambda above, since it relies on that slot's layout. The count is
    // for display only, so the box is read-only and has no frame.
    const auto badge = [this](QWidget *slotWidget, const char *name) {
        QLineEdit *b = forms::lineBox(slotWidget, QString::fromLatin1(name));
        b->setReadOnly(true);
        b->setFrame(false);
        b->setAlignment(Qt::AlignCenter);
        b->setTextMargins(0, 0, 0, 0);
        b->setFont(uifonts::verdana(6));
        b->setFixedSize(twipsToPixelX(200), twipsToPixelY(225));
        // Right of the button (it ends at kBadgeOffset), level with its bottom.
        auto *row = static_cast<QBoxLayout *>(slotWidget->layout()->itemAt(0)->layout());
        // Position 1 lies between the button and the stretch, so the badge starts where the button
        // ends. With heights of 495 and 225 twips its top is 270 below the button's top.
        row->insertWidget(1, b, 0, Qt::AlignBottom);
        // Keeps the colour in step with the count whenever the text changes, whoever changes it.
        connect(b, &QLineEdit::textChanged, this, [this, b](const QString &t) { setBadge(b, t); });
        return b;
    };
    numNotices_ = badge(slotNotes_, "num_notices");
    numDocuments_ = badge(slotDocuments_, "num_documents");

    connect(btnSave_, &QPushButton::clicked, this, &verkaufAngebot::save);
    connect(btnPrint_, &QPushButton::clicked, this, &verkaufAngebot::print);
    connect(btnNotes_, &QPushButton::clicked, this,
            [this] { openPage("NoticesController", "Notizen zu Angebot"); });
    connect(btnDocuments_, &QPushButton::clicked, this,
            [this] { openPage("DocumentsController", "Dokumente zu Angebot"); });
    return frame1_;
}

// The object names given here are the keys for box() and text(), so a renamed box must be renamed
// in its lookups too, such as "angebotsnr" in offerId and "datum" in newAngebot. How deep a box is
// nested does not matter, as the lookup searches all descendants.
QWidget *verkaufAngebot::buildHeader() {
    auto *header = new QWidget(this);
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);

    auto *top = new QGridLayout;
    QLineEdit *nr = lineBox(header, "angebotsnr", Look::ReadOnly);
    QLineEdit *datum = lineBox(header, "datum", Look::Locked);
    btnDate_ = imageButton(header, "bntDateSelect", imageListIcon("calendar"), "calendar",
                           QStringLiteral("Datum wählen"));
    QLineEdit *mandant = lineBox(header, "id_mandant", Look::ReadOnly);
    QLineEdit *mitarbeiter = lineBox(header, "id_mitarbeiter", Look::ReadOnly);
    nr->setMinimumWidth(twipsToPixelX(1065));
    datum->setMinimumWidth(twipsToPixelX(1065));
    mandant->setMinimumWidth(twipsToPixelX(2505));
    mitarbeiter->setMinimumWidth(twipsToPixelX(2505));
    top->addWidget(label(header, "Angebotsnr.:"), 0, 0);
    top->addWidget(nr, 0, 1);
    top->addWidget(label(header, "Datum"), 1, 0);
    top->addWidget(datum, 1, 1);
    top->addWidget(btnDate_, 1, 2, Qt::AlignLeft);
    top->addWidget(label(header, "Mandant"), 2, 0);
    top->addWidget(mandant, 2, 1, 1, 3);
    top->addWidget(label(header, "Sachbearbeiter"), 3, 0);
    top->addWidget(mitarbeiter, 3, 1, 1, 3);
    // Column 3 takes the spare width. The two long boxes span columns 1 to 3 and grow with it,
    // while the date button in column 2 stays beside its box.
    top->setColumnStretch(3, 1);
    column->addLayout(top);

    auto *kunde = new QGroupBox(QStringLiteral("Kunde"), header);
    kunde->setObjectName(QStringLiteral("Frame2"));
    auto *grid = new QGridLayout(kunde);
    QLineEdit *kdnr = lineBox(kunde, "kdnr", Look::Locked);
    QLineEdit *freiekdnr = lineBox(kunde, "freiekdnr", Look::Locked);
    btnSelectKunde_ = imageButton(kunde, "btn_select_kunde", imageListIcon("add_person"),
                                  "add_person", QStringLiteral("Kunden suchen"));
    grid->addWidget(label(kunde, "Kundennr.:"), 0, 0);
    grid->addWidget(kdnr, 0, 1);
    grid->addWidget(freiekdnr, 0, 2);
    grid->addWidget(btnSelectKunde_, 0, 3);
    grid->addWidget(label(kunde, "Firma"), 1, 0);
    grid->addWidget(lineBox(kunde, "kunde", Look::Locked), 1, 1, 1, 3);
    grid->addWidget(label(kunde, "Ansprechpartner"), 2, 0);
    grid->addWidget(lineBox(kunde, "ansprechpartner", Look::Edit), 2, 1, 1, 3);
    grid->addWidget(label(kunde, "Strasse"), 3, 0);
    grid->addWidget(lineBox(kunde, "strasse", Look::Locked), 3, 1, 1, 3);
    grid->addWidget(label(kunde, "PLZ / Ort"), 4, 0);
    grid->addWidget(lineBox(kunde, "plz", Look::Locked), 4, 1);
    grid->addWidget(lineBox(kunde, "ort", Look::Locked), 4, 2, 1, 2);
    grid->addWidget(label(kunde, "Land"), 5, 0);
    grid->addWidget(lineBox(kunde, "land", Look::Locked), 5, 1, 1, 3);
    // Columns 1 and 2 share the spare width evenly, so the two number boxes grow alike and the
    // button in column 3 keeps its size.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    kunde->setMinimumWidth(twipsToPixelX(4125));
    column->addWidget(kunde);

    auto *remark = new QGroupBox(QStringLiteral("Anmerkung"), header);
    remark->setObjectName(QStringLiteral("Frame3"));
    auto *remarkLayout = new QVBoxLayout(remark);
    anmerkung_ = new PlainTextEdit(remark);
    anmerkung_->setObjectName(QStringLiteral("anmerkung"));
    // The same limit as for the remark of a vehicle row in makeRow.
    anmerkung_->setMaxLength(250);
    anmerkung_->setMinimumHeight(twipsToPixelY(2595));
    remarkLayout->addWidget(anmerkung_);
    column->addWidget(remark);
    column->addStretch(1);

    connect(btnDate_, &QPushButton::clicked, this, &verkaufAngebot::selectDate);
    connect(btnSelectKunde_, &QPushButton::clicked, this, &verkaufAngebot::selectKunde);
    return header;
}

void verkaufAngebot::onLoad() {
    // The rows' height is the template frame's design height.
    rowHeight_ = kRowHeight;
    // The template row already counts as shown: one row makes 1935 + 70 = 2005 twips, which fits
    // into the frame's 10575, so the scroll range stays at 0.
    layoutTruckRows();
    scroll_->setValue(0);
}

// With a vehicle id the reply fills the template row. If the reply holds no data, the row stays
// empty and the offer opens all the same.
void verkaufAngebot::newAngebot(std::optional<qint64> truck) {
    showWindow();
    numNotices_->setText(QStringLiteral("0"));
    numDocuments_->setText(QStringLiteral("0"));
    // textChanged is not sent when the new text equals the old one, so the badge is coloured here
    // in that case too.
    setBadge(numNotices_, numNotices_->text());
    setBadge(numDocuments_, numDocuments_->text());
    if (truck) {
        auto request = sharedConsumer().getInstance();
        request->initializeAction(session().serverHost, QStringLiteral("Fahrzeuge"),
                                  QStringLiteral("doGetFahrzeug"));
        request->addParameter(QStringLiteral("id_fahrzeug"), QString::number(*truck));
        // The code goes straight on to read hasData and the dataset, so the reply has to be
        // complete when this call returns.
        request->process();
        if (request->hasData)
            addTruckRow(*request->dataset, true);
    }
    box("datum")->setText(today().toString(QStringLiteral("yyyy-MM-dd")));
    const BigArray &store = settingsStore();
    // The tag holds the id and the box shows the text that belongs to it; change the two together.
    setControlTag(box("id_mandant"), store.text(QStringLiteral("Mandant:mandantid")));
    box("id_mandant")->setText(store.text(QStringLiteral("Mandant:mandant")));
    setControlTag(box("id_mitarbeiter"), store.text(QStringLiteral("User:mitarbeiterid")));
    box("id_mitarbeiter")->setText(store.text(QStringLiteral("User:Name")));
    // Comes after the vehicle has been added, so that the loop in setMode reaches its row.
    setMode(QStringLiteral("new"));
}

// Runs two requests in a fixed order, head before details. loaded becomes true only when both
// brought data, so a head without details also ends in the error message.
bool verkaufAngebot::showAngebot(const QString &nummer) {
    bool loaded = false;
    auto head = sharedConsumer().getInstance();
    head->initializeAction(session().serverHost, QStringLiteral("VerkaufsangebotController"),
                           QStringLiteral("doGetVerkaufsangebot"));
    head->addParameter(QStringLiteral("angebotsnr"), nummer);
    head->process();
    // Without a head the details would only repeat the failure.
    if (head->hasData) {
        // Runs before the rows are added, because addTruckRow reads the box "angebotsnr" to decide
        // whether a row's finance button is shown.
        head->fillForm(this);
        numNotices_->setText(head->dataset->text(QStringLiteral("num_notices")));
        numDocuments_->setText(head->dataset->text(QStringLiteral("num_documents")));
        setBadge(numNotices_, numNotices_->text());
        setBadge(numDocuments_, numDocuments_->text());
        auto details = sharedConsumer().getInstance();
        details->initializeAction(session().serverHost, QStringLiteral("VerkaufsangebotController"),
                                  QStringLiteral("doGetVerkaufsangebotDetails"));
        details->addParameter(QStringLiteral("angebotsnr"), nummer);
        details->process();
        if (details->hasData) {
            Recordset &rs = *details->dataset;
            // addTruckRow reads the record the cursor stands on. In a fresh window the first
            // record goes into the template row 0, the next ones into new rows 1, 2 and so on.
            for (rs.MoveFirst(); !rs.eof(); rs.MoveNext())
                addTruckRow(rs, false);
            loaded = true;
        }
    }
    if (!loaded) {
        ZTBox().show(QStringLiteral("Es trat ein Fehler beim Laden der Daten auf"), 0,
                     QStringLiteral("Fehler"));
        // After a false result the caller must drop its pointer: the window is deleted once
        // control is back in the event loop.
        closeWindow();
        deleteLater(); // a window never shown has no frame to delete it
        return false;
    }
    // The rows were built while mode_ was empty, so their remove buttons are hidden here, before
    // the window appears.
    setMode(QStringLiteral("show"));
    showWindow();
    return true;
}

// Only what the mode table names changes.
void verkaufAngebot::setMode(const QString &mode) {
    // Kept for makeRow too, which reads it to set the remove button of a row added later.
    mode_ = mode;
    const bool show = mode == u"show";
    const bool isNew = mode == u"new";
    // On the band "new" leaves only save, "show" leaves print, notes and documents, and "edit"
    // leaves all four.
    slotSave_->setVisible(!show);
    slotPrint_->setVisible(!isNew);
    slotNotes_->setVisible(!isNew);
    slotDocuments_->setVisible(!isNew);
    btnDate_->setVisible(!show);
    btnSelectKunde_->setVisible(!show);
    selectTruck_->setVisible(!show);
    // The remove button follows the mode in each row, the hidden template included. The finance
    // button is only switched on here, for "edit"; in the other modes it keeps the state
    // addTruckRow gave it.
    for (auto &[index, row] : rows_) {
        row->remove->setVisible(!show);
        if (mode == u"edit")
            row->finance->setVisible(true);
    }
}

// Compares the text, not a number: exactly "0" turns the badge grey, a count such as "3" turns it
// green.
void verkaufAngebot::setBadge(QLineEdit *badge, const QString &text) {
    const unsigned colour = text == u"0" ? 0xE0E0E0 : 0x00FF00;
    setPaletteColour(badge, forms::fromBgr(colour), QPalette::Base);
}

// Returns nullptr when no box has exactly this name. The boxes of the vehicle rows carry an index,
// as in truck_price(2), so a plain name does not hit them.
QLineEdit *verkaufAngebot::box(const char *name) const {
    return findChild<QLineEdit *>(QString::fromLatin1(name));
}

// A missing box reads as empty text, so the callers need no null check.
QString verkaufAngebot::text(const char *name) const {
    const QLineEdit *b = box(name);
    return b ? b->text() : QString();
}

// Read from the box at each call, with blanks around the number removed, so it follows what the
// window shows.
std::optional<qint64> verkaufAngebot::offerId() const {
    return windows::parseId(Variant(text("angebotsnr").trimmed()));
}
