/*
 * Builds a window of buttons from one static table of documents and runs the table's routine when
 * a button is clicked. The constructor creates a button per table row and stores it under the
 * row's index; onLoad() then walks the same table to enable or disable those buttons, so it relies
 * on the constructor having filled the map. A click passes the index to commandClick(), which
 * looks the row up again and hands its routine the language code chosen at that moment. A new
 * document therefore needs just a new table row with an unused index.
 */
#include "print/formulardesign.h"

#include "core/session.h"
#include "print/druckmodul.h"
#include "shell/startup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// The values double as grid column and as index into headings and rowOf in the constructor, so a
// new or moved group must be changed there too, together with the loop bound of 5.
enum Group { Verkauf, Statistik, Vermietung, Extras, Faktura };

using Routine = std::function<void(const QString &language)>;

// The index is the key of buttons_ and the number in the object name "Command1(n)", so it must be
// unique. It says nothing about position: the numbers have gaps (10, 11 and 23 are unused), and
// the place in the grid follows from the group and the table order.
struct Command {
    int index;
    const char *caption;
    Group group;
    Routine run; // empty: no document behind the button
};

// The buttons in their groups, in the order they stand there.
const std::vector<Command> &commands() {
    using D = Druckmodul;
    // Built once, on the first call, and never changed, so the pointers command() returns into it
    // stay valid. Where two buttons share a routine, an extra argument tells them apart: 5 and 14
    // both call druckMietvertrag, 14 with a trailing 1.
    static const std::vector<Command> table = {
        {0, "Kaufvertrag", Verkauf, [](const QString &l) { D::druckKaufvertrag(0, 1, l); }},
        {2, "Angebot", Verkauf, [](const QString &l) { D::druckVerkaufsangebot(0, 1, l); }},
        {3, "Liste Verkauffahrzeuge", Verkauf,
         [](const QString &l) { D::druckVerkaufsliste(0, 1, l); }},
        {4, "Fahrzeugkarte", Verkauf, [](const QString &l) { D::druckFahrzeugkarte(0, 1, l); }},
        // The export papers always take the workstation's language.
        {20, "Ausfuhranmeldung", Verkauf, [](const QString &) { D::druckAusfuhr(0, 0, 1, 1); }},
        {21, "Warenverkehrs bescheinigung", Verkauf,
         [](const QString &) { D::druckAusfuhr(0, 0, 2, 1); }},
        {9, "Liste Mietfahrzeuge", Statistik, {}},
        {12, "Liste Mietverträge", Statistik,
         [](const QString &l) { D::druckMietvertragsliste(0, 1, l); }},
        {13, "Mietumsatz", Statistik, {}},
        {1, "Mietangebot", Vermietung, [](const QString &l) { D::druckMietangebot(0, 1, l); }},
        {5, "Mietvertrag", Vermietung, [](const QString &l) { D::druckMietvertrag(0, 1, l); }},
        {14, "Überlassungsvertrag", Vermietung,
         [](const QString &l) { D::druckMietvertrag(0, 1, l, 1); }},
        {6, "Übergabeschein", Vermietung, [](const QString &l) { D::druckCheckout(0, 1, l); }},
        {7, "Rücknahmeschein", Vermietung, [](const QString &l) { D::druckCheckin(0, 1, l); }},
        {16, "verfügbare Mietfahrze.", Vermietung,
         [](const QString &l) { D::druckVormietfz(0, 1, l); }},
        {24, "Bestellung", Vermietung, [](const QString &l) { D::druckBestellung(0, 1, l); }},
        {29, "Nutzungsbedingungen", Vermietung,
         [](const QString &l) { D::druckHinweise(0, 1, l); }},
        {30, "Checkliste", Vermietung, [](const QString &l) { D::druckCheckliste(-1, 1, l); }},
        {17, "News Angebot", Extras, [](const QString &l) { D::druckNewsangebot(0, 1, l); }},
        {26, "Mietbedingungen", Extras, [](const QString &l) { D::druckAgb(0, 1, l); }},
        {27, "Versicherungszession", Extras, [](const QString &l) { D::druckZession(0, 1, l); }},
        {28, "LSVA-Formular", Extras, [](const QString &l) { D::druckLsva(0, 1, l); }},
        {8, "Rechnung", Faktura, [](const QString &l) { D::druckRechnungPdfAufruf(0, 1, l); }},
        {15, "Verkaufs-Rechnung", Faktura, [](const QString &l) { D::druckRechnung(0, 1, l); }},
        {18, "Pro-Forma-Rechnung", Faktura, [](const QString &l) { D::druckProforma(0, {}, l); }},
        {19, "Liste Kunden", Faktura, {}},
        {22, "Differenzbest.-Beleg", Faktura,
         [](const QString &l) { D::druckRechnungPdfAufruf(0, 1, l, 1); }},
        {25, "Buchungsvorlauf", Faktura,
         [](const QString &l) { D::druckBuchungsvorlauf(0, 1, l); }},
    };
    return table;
}

const Command *command(int index) {
    for (const Command &c : commands())
        if (c.index == index)
            return &c;
    // Reached for the gaps in the numbering, for example 10; the caller has to test for null.
    return nullptr;
}

} // namespace

Formulardesign::Formulardesign()
    : ZTWindow(QStringLiteral("Formulardesign"), {10785, 3960}) {
    setWindowTitle(QStringLiteral("Formulardesign"));
    setFixedBorder(true);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    prompt_ = new QLabel(QStringLiteral("Wählen Sie bitte den Bericht und die Sprache aus. Evtl. "
                                        "fehlen Ihnen die notwendigen Rechte, um bestimmte "
                                        "Ausdrucke abzuändern."),
                         this);
    prompt_->setObjectName(QStringLiteral("Label2"));
    prompt_->setWordWrap(true);
    lang_ = new QComboBox(this);
    lang_->setObjectName(QStringLiteral("lang"));
    // chosenLanguage() uses the position in this list as index into
    // StartUp::documentLanguageCodes(), so both must keep the same order.
    lang_->addItems({QStringLiteral("Deutsch"), QStringLiteral("Italienisch"),
                     QStringLiteral("Französisch"), QStringLiteral("Englisch")});
    top->addWidget(prompt_, 1);
    top->addWidget(lang_, 0, Qt::AlignTop);
    layout->addLayout(top);

    // One column per group: its heading, then its buttons.
    static const char *const headings[] = {"Verkauf", "Statistik", "Vermietung", "Extras",
                                           "Faktura"};
    auto *grid = new QGridLayout;
    // The next free row of each column. Row 0 holds the headings, so counting starts at 1: the
    // three Statistik buttons land in rows 1, 2 and 3 of column 1.
    int rowOf[5] = {1, 1, 1, 1, 1};
    for (int g = 0; g < 5; ++g) {
        auto *heading = new QLabel(QString::fromUtf8(headings[g]), this);
        heading->setObjectName(QStringLiteral("Label1(%1)").arg(g));
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        grid->addWidget(heading, 0, g);
    }
    for (const Command &c : commands()) {
        auto *button = new QPushButton(QString::fromUtf8(c.caption), this);
        button->setObjectName(QStringLiteral("Command1(%1)").arg(c.index));
        buttons_.insert(c.index, button);
        grid->addWidget(button, rowOf[c.group]++, c.group);
        // The index is captured by value, because the loop's reference to the row is gone by the
        // time a click arrives.
        connect(button, &QPushButton::clicked, this,
                [this, index = c.index] { commandClick(index); });
    }
    // rowCount() is one past the last used row. The longest column, Vermietung, fills rows 1 to 9,
    // so the empty row 10 takes the spare height and the buttons stay together at the top.
    grid->setRowStretch(grid->rowCount(), 1);
    layout->addLayout(grid, 1);
}

// The constructor is private and ZTWindow is a friend, so the window is made through the opener
// registered under this name.
void Formulardesign::registerWindow() {
    ZTWindow::registerOpener<Formulardesign>(QStringLiteral("Formulardesign"));
}

// The order of the passes matters, since a later one overrides an earlier one: first the
// administrator's right, then the exception for button 8, last the buttons without a routine.
// Without the last pass an administrator would see 9, 13 and 19 enabled. A user without that right
// is left with 8, 29 and 30.
void Formulardesign::onLoad() {
    for (const Command &c : commands()) {
        if (c.index > 28)
            continue; // the hints and the checklist stay open to every user
        buttons_.value(c.index)->setEnabled(session().isAdmin);
    }
    lang_->setCurrentIndex(0);
    buttons_.value(8)->setEnabled(true);
    // A button without a document does nothing; it shows so.
    for (const Command &c : commands())
        if (!c.run)
            buttons_.value(c.index)->setEnabled(false);
}

// A combo box reports -1 when nothing is selected; qMax turns that into the first entry.
QString Formulardesign::chosenLanguage() const {
    return StartUp::documentLanguageCodes().value(qMax(0, lang_->currentIndex()));
}

// An unknown index and a row with an empty routine both do nothing; calling an empty std::function
// would throw.
void Formulardesign::commandClick(int index) {
    const Command *c = command(index);
    if (c && c->run)
        c->run(chosenLanguage());
}
