/*
 * Lets the user search for a vehicle in a modal dialog and hands the choice back as text in the
 * main window's tag. The caller's three arguments go into a shared state first, because the search
 * and the final choice both read them. The search sends the filled criteria to the server and
 * lists the hits. Taking a row answers either with its id alone or with ten '#'-separated parts
 * fetched by transaction 40. The tag is emptied on loading and on cancelling, so an empty tag
 * means that nothing was chosen.
 */
#include "vehicles/fzauswahl.h"

#include "core/childplacement.h"
#include "core/dialog.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/datenteile.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/transaction.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/listsort.h"
#include "platform/widgets/modalrun.h"
#include "shell/haupt_services.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace {

// What getFahrzeugAuswahl stored; it holds until the next call.
struct State {
    // Sent as the fahrzeugpool parameter unless its text is empty.
    Variant fzstamm;
    // When false, the search is limited to availability code 0.
    Variant nichtVerfuegbar;
    // When true, the answer is the row's id alone and transaction 40 is not run.
    Variant doreturnID;
};

// Created on first use and shared by the whole program, so two dialogs open at once would read the
// same arguments.
State &state() {
    static State s;
    return s;
}

// Kept in a function like the state above; showModal passes it to runModal.
fzauswahl::ShowHook &showHook() {
    static fzauswahl::ShowHook hook;
    return hook;
}

// Without a main window the text is dropped silently, and with it the answer.
void setTag(const QString &text) {
    if (HauptInterface *haupt = mainWindow())
        haupt->setTag(text);
}

// The parts of transaction 40 that make the answer, in answer order; the
// id (part 0) comes last.
constexpr int kAnswerParts[] = {1, 5, 6, 7, 4, 8, 9, 15, 3, 0};

// The criteria in the order the search sends them: box index, parameter,
// and whether the box sends its tag (only while it shows a text).
struct Criterion {
    // The number in the object name, so 14 means the box "Text1(14)".
    int index;
    const char *parameter;
    bool byTag;
};
// The constructor also walks this table to make Enter start a search, so a new row gets both. Its
// box must already exist there, because criterion() is used without a null check.
constexpr Criterion kCriteria[] = {
    {14, "fznr", false},       {13, "fznr2", false},   {10, "id_kategorie", true},
    {15, "hersteller", false}, {12, "modell", false},  {11, "typ", false},
    {9, "mandant", false},     {8, "standort", false}, {4, "kennzeichen", false},
};

// Must match the header labels set in load() one for one. The vehicle number has to stay first,
// since choose() sends column 0 to the server.
const QStringList kListFields = {QStringLiteral("fznr"),      QStringLiteral("hersteller"),
                                 QStringLiteral("modell"),    QStringLiteral("typ"),
                                 QStringLiteral("fzaufbau"),  QStringLiteral("ez"),
                                 QStringLiteral("bj"),        QStringLiteral("Kennzeichen"),
                                 QStringLiteral("Kategorie"), QStringLiteral("idnr")};

} // namespace

// Builds and connects the widgets only. Translation, list headers, size and position follow in
// load(), which must run before the dialog is shown.
fzauswahl::fzauswahl(QWidget *parent)
    : QDialog(parent) {
    using namespace forms;
    setModalFrame(*this, QStringLiteral("fzauswahl"), QStringLiteral("Fahrzeug suchen"));

    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    const auto box = [this](int index) {
        return lineBox(this, QStringLiteral("Text1(%1)").arg(index));
    };
    // One criterion: its label, its boxes and its lookup button, in the
    // label/field/button columns of the criterion's column.
    const auto place = [this, grid](int row, int column, const char *label,
                                    std::initializer_list<QWidget *> fields, QPushButton *lookup) {
        auto *caption = new QLabel(QString::fromUtf8(label), this);
        // Reads the first field without a check, so the list of fields must not be empty.
        caption->setBuddy(*fields.begin());
        // Each criteria column takes three grid columns: column 2 puts its label in 6, its boxes
        // in 7 and its button in 8.
        grid->addWidget(caption, row, 3 * column);
        auto *line = new QHBoxLayout;
        line->setSpacing(3);
        for (QWidget *w : fields)
            line->addWidget(w, 1);
        grid->addLayout(line, row, 3 * column + 1);
        if (lookup)
            grid->addWidget(lookup, row, 3 * column + 2);
    };
    // A locked box, filled through its picker. It is not in kCriteria, so search() and
    // clearCriteria() handle it separately.
    mietkategorie_ = lineBox(this, QStringLiteral("id_mietkategorie"), Look::Locked, 50);

    place(0, 0, "Fahrzeugnr.", {box(14), box(13)}, nullptr);
    place(0, 1, "Kennzeichen", {box(4)}, nullptr);
    place(0, 2, "Mietkategorie", {mietkategorie_},
          pushButton(this, QStringLiteral("btn_mietkategorie_select")));
    place(1, 0, "Hersteller", {box(15)}, pushButton(this, QStringLiteral("Command4")));
    place(1, 1, "Typ", {box(11)}, pushButton(this, QStringLiteral("Command6")));
    place(1, 2, "Mandant", {box(9)}, pushButton(this, QStringLiteral("Command8")));
    place(2, 0, "Modell", {box(12)}, pushButton(this, QStringLiteral("Command5")));
    place(2, 1, "Kategorie", {box(10)}, pushButton(this, QStringLiteral("Command7")));
    place(2, 2, "Standort", {box(8)}, pushButton(this, QStringLiteral("Command9")));
    // These are the field columns, 3 * column + 1 for 0 to 2; labels and buttons keep their
    // natural width.
    for (int c : {1, 4, 7})
        grid->setColumnStretch(c, 1);

    auto *clear =
        pushButton(this, QStringLiteral("Command10"), QStringLiteral("Kriterien löschen"));
    auto *find = pushButton(this, QStringLiteral("Command3"), QStringLiteral("Suchen"));
    grid->addWidget(clear, 1, 9);
    grid->addWidget(find, 2, 9);

    list_ = reportList(this, QStringLiteral("ListView1"), {});
    list_->setColumnCount(0);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setToolTip(
        QStringLiteral("Klicken Sie auf die SPaltenüberschriften, um die Liste neu anzuordnen"));
    outer->addWidget(list_, 1);

    auto *buttons = new QHBoxLayout;
    auto *cancelButton = pushButton(this, QStringLiteral("Command1"), QStringLiteral("Abbrechen"));
    auto *take = pushButton(this, QStringLiteral("Command2"), QStringLiteral("Auswahl übernehmen"));
    buttons->addWidget(cancelButton);
    buttons->addWidget(take);
    buttons->addStretch();
    outer->addLayout(buttons);
    // Enter in a criterion searches; it must not press a button.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        // The loop reaches only buttons that already exist, so it has to stay after the last one
        // is created.
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    for (const Criterion &c : kCriteria)
        connect(criterion(c.index), &QLineEdit::returnPressed, this, &fzauswahl::search);
    connect(find, &QPushButton::clicked, this, &fzauswahl::search);
    connect(clear, &QPushButton::clicked, this, &fzauswahl::clearCriteria);
    connect(cancelButton, &QPushButton::clicked, this, &fzauswahl::cancel);
    // Left open by the design; it takes the selected row as a double-click
    // does, or says what is missing.
    connect(take, &QPushButton::clicked, this, [this] {
        // The current row need not be selected, for example after the selection was removed, so
        // both are checked.
        QTreeWidgetItem *row = list_->currentItem();
        if (!row || !row->isSelected()) {
            ZTBox().show(QStringLiteral("Bitte wählen Sie zuerst ein Fahrzeug aus der Liste aus."));
            return;
        }
        choose(row);
    });
    // Enter on a row is a double-click (the window rules of the program).
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &fzauswahl::choose);
    // The names must equal the object names given to the buttons above, as the buttons are found
    // by them.
    const std::pair<const char *, void (fzauswahl::*)()> lookups[] = {
        {"Command4", &fzauswahl::pickHersteller},
        {"Command5", &fzauswahl::pickModell},
        {"Command6", &fzauswahl::pickTyp},
        {"Command7", &fzauswahl::pickKategorie},
        {"Command8", &fzauswahl::pickMandant},
        {"Command9", &fzauswahl::pickStandort},
        {"btn_mietkategorie_select", &fzauswahl::pickMietkategorie}};
    for (const auto &[name, slot] : lookups)
        connect(findChild<QPushButton *>(QString::fromLatin1(name)), &QPushButton::clicked, this,
                slot);
}

QLineEdit *fzauswahl::criterion(int index) const {
    return findChild<QLineEdit *>(QStringLiteral("Text1(%1)").arg(index));
}

// Returns the hook that was set before, so the caller can put it back afterwards.
fzauswahl::ShowHook fzauswahl::setShowHook(ShowHook hook) {
    return std::exchange(showHook(), std::move(hook));
}

void fzauswahl::getFahrzeugAuswahl(const Variant &fzstamm, const Variant &nichtVerfuegbar,
                                   const Variant &doreturnID) {
    // Stored before the dialog opens, because search() and choose() read the arguments from here.
    state() = {fzstamm, nichtVerfuegbar, doreturnID};
    showModal();
}

// Builds a new dialog for each call, so criteria and hits do not carry over. The stored arguments
// do: called directly, it works with those of the last getFahrzeugAuswahl.
void fzauswahl::showModal() {
    auto dialog = std::make_unique<fzauswahl>(childplacement::mainWidget());
    dialog->load();
    runModal(*dialog, showHook());
}

void fzauswahl::load() {
    shell::translateForm(this);
    // Added after the translation, as the design adds them.
    list_->setHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Hersteller"),
                            QStringLiteral("Modell"), QStringLiteral("Typ"),
                            QStringLiteral("Aufbau"), QStringLiteral("EZ"),
                            QStringLiteral("Baujahr"), QStringLiteral("Kennzeichen"),
                            QStringLiteral("Kategorie"), QStringLiteral("Fahrgestellnr")});
    list_->setColumnWidth(0, Module4::twipsToPixelX(500));
    installHeaderSortRule(list_);
    // Removes an answer left from an earlier selection, so closing the window without a choice
    // cannot return it.
    setTag(QString());

    // The size is given in twips, 1440 to the inch: about 767 by 433 pixels at 96 dpi. It grows if
    // the layout needs more room.
    resize(QSize(Module4::twipsToPixelX(11500), Module4::twipsToPixelY(6500))
               .expandedTo(layout()->totalMinimumSize()));
    // Comes after the resize, since centring depends on the final size.
    childplacement::centreOnMainScreen(this);
}

// The list is emptied before the request, so a search without hits leaves no old rows to choose
// from.
void fzauswahl::search() {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("Fahrzeuge"),
                              QStringLiteral("getFahrzeugListe"));
    list_->clear();
    // Empty boxes send nothing. With "123" in box 14 the request carries fznr=123, while a filled
    // box 10 sends the category id from its tag in place of the label.
    for (const Criterion &c : kCriteria) {
        const QLineEdit *box = criterion(c.index);
        if (!box->text().isEmpty())
            request->addParameter(QString::fromLatin1(c.parameter),
                                  c.byTag ? controlTag(box) : box->text());
    }
    if (!mietkategorie_->text().isEmpty())
        request->addParameter(QStringLiteral("id_mietkategorie"), controlTag(mietkategorie_));
    // A number is never empty; 1 and "1" send the same text.
    const QString pool = state().fzstamm.toString();
    if (!pool.isEmpty())
        request->addParameter(QStringLiteral("fahrzeugpool"), pool);
    // Code 0 is the one the vehicle form shows as "siehe Disposition". When unavailable vehicles
    // are wanted too, the parameter is left out instead of being sent with another value.
    if (!state().nichtVerfuegbar.toBool())
        request->addParameter(QStringLiteral("verfuegbarkeit"), QStringLiteral("0"));
    request->process();
    if (!request->hasData) {
        ZTBox().show(QStringLiteral("Kein Fahrzeug gefunden!"));
        return;
    }
    // The id field becomes the tag of each row, which choose() reads back.
    request->fillListView(list_, kListFields, QStringLiteral("id"), true);
}

// A tag left behind does no harm: search() reads it only while its box shows text, and the pickers
// set text and tag together.
void fzauswahl::clearCriteria() {
    // The plate and every tag stay.
    for (int index : {15, 12, 11, 10, 9, 8, 13, 14})
        criterion(index)->clear();
    mietkategorie_->clear();
}

// Reached by a double-click and by the take button. The dialog closes only once an answer is
// stored; on the other paths it stays open and another row can be tried.
void fzauswahl::choose(QTreeWidgetItem *row) {
    if (list_->topLevelItemCount() == 0 || !row)
        return;
    if (state().doreturnID.toBool()) {
        setTag(itemTag(row));
        accept();
        return;
    }
    // The tag names the vehicle on the server: only an id goes out.
    const std::optional<qint64> id = windows::parseId(Variant(itemTag(row)));
    if (!id)
        return;
    // The result is kept outside this dialog, so the order is fixed: check for an error, split the
    // reply, see whether anything was found, and only then read the parts.
    transaction(QStringLiteral("40"), row->text(0), QString::number(*id), QString());
    if (transactionError())
        return;
    if (HauptInterface *haupt = mainWindow())
        haupt->setMousePointer(0);
    splitDatenteile();
    if (!datenteileFound())
        return;
    QStringList parts;
    // The position in the answer follows the table, not the part number: first part 1, then 5, and
    // the id from part 0 as the tenth and last. Readers of the tag rely on this order.
    for (int part : kAnswerParts)
        parts << datenteileRow(part);
    setTag(parts.join(u'#'));
    accept();
}

void fzauswahl::cancel() {
    // Cleared before the dialog closes, so the caller finds an empty tag when control returns.
    setTag(QString());
    reject();
}

// QDialog would answer Escape with reject() alone; going through cancel() clears the tag as well.
void fzauswahl::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Sets only the text, because the search sends the make as text. A dismissed picker leaves the box
// as it was.
void fzauswahl::pickHersteller() {
    const Variant r = Module4::selectHersteller(this);
    if (SelectionArray::isChosen(r))
        criterion(15)->setText(SelectionArray::label(r));
}

// Models are looked up by the name of the make, so that box must be filled first, whether typed or
// picked.
void fzauswahl::pickModell() {
    const QString make = criterion(15)->text();
    if (make.isEmpty()) {
        ZTBox().show(QStringLiteral("Bitte wählen Sie erst einen Hersteller aus"), ZTBox::vbOKOnly,
                     QStringLiteral("Hersteller auswählen!"));
        return;
    }
    Module4::herstellerArg = make;
    const Variant r = Module4::selectModell(Module4::herstellerArg, this);
    if (SelectionArray::isChosen(r))
        criterion(12)->setText(SelectionArray::label(r));
}

// Only the model is required. The make is passed as it stands, even when empty.
void fzauswahl::pickTyp() {
    const QString model = criterion(12)->text();
    if (model.isEmpty()) {
        ZTBox().show(QStringLiteral("Bitte wählen Sie erst ein Modell aus!"), ZTBox::vbOKOnly,
                     QStringLiteral("Modell auswählen!"));
        return;
    }
    Module4::herstellerArg = criterion(15)->text();
    Module4::modellArg = model;
    const Variant r = Module4::selectTyp(Module4::herstellerArg, Module4::modellArg, this);
    if (SelectionArray::isChosen(r))
        criterion(11)->setText(SelectionArray::label(r));
}

void fzauswahl::pickKategorie() {
    const Variant r = Module4::selectKategorie(this);
    if (!SelectionArray::isChosen(r))
        return;
    // Text and tag must be set together: the text makes search() include the criterion, the tag is
    // the value it sends.
    criterion(10)->setText(SelectionArray::label(r));
    setControlTag(criterion(10), SelectionArray::id(r).toString());
}

void fzauswahl::pickMandant() {
    const Variant r = Module4::selectMandant(this);
    if (SelectionArray::isChosen(r))
        criterion(9)->setText(SelectionArray::label(r));
}

void fzauswahl::pickStandort() {
    const Variant r = Module4::selectStandort(this);
    if (SelectionArray::isChosen(r))
        criterion(8)->setText(SelectionArray::label(r));
}

void fzauswahl::pickMietkategorie() {
    // A choice without an id is refused as well, because the search would otherwise send an empty
    // id_mietkategorie for a box that shows text.
    const Variant r = Module4::selectMietpreisKategorie(this);
    if (!SelectionArray::isChosen(r) || SelectionArray::id(r).toString().isEmpty())
        return;
    setControlTag(mietkategorie_, SelectionArray::id(r).toString());
    mietkategorie_->setText(SelectionArray::label(r));
}
