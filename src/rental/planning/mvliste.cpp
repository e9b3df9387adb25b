/*
 * Lists rental contracts that match a set of filters and then works out the revenue of each listed
 * contract and their sum. Showing the list comes first: filter() reads the controls, whereClause()
 * turns the result into a condition, transaction 570 delivers the rows and the model keeps them
 * with an empty revenue column. Calculating then walks those rows and asks transaction 580 once
 * per contract. Amounts travel as whole numbers of ten-thousandths and are rounded only for
 * display. The controls are found by object name, so the names given in buildControls() must match
 * those used by the other methods.
 */
#include "rental/planning/mvliste.h"

#include "rental/planning/planninglists.h"

#include "core/haupt_iface.h"
#include "core/keyfilter.h"
#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/datenteile.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/transaction.h"
#include "net/whereclause.h"
#include "platform/widgets/forms.h"
#include "print/druckmodul.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

using namespace forms;

namespace {

// One table column; a width other than 0 is applied in onLoad, after the headings are set.
struct Column {
    const char *heading;
    int twips; // 0: the default width
};
const Column kColumns[] = {
    {"Nr.", 900},  {"Fahrzeug", 900}, {"Hersteller", 0}, {"Modell", 0},   {"Kennzeichen", 0},
    {"Mieter", 0}, {"Vermieter", 0},  {"Mietbeginn", 0}, {"Mietende", 0}, {"Umsatz", 0}};
// The reply fills columns 0 to 8; the tenth column is added on the client.
constexpr int kCells = 9;
// Equals kCells because the revenue column directly follows the reply cells; a new reply cell
// moves both.
constexpr int kRevenueColumn = 9;
// The position plus 1 is the month number. The thirteenth entry, "-", is no month, and monthText()
// turns it into 0.
const char *const kMonths[] = {"Januar",   "Februar",  "März",   "April",     "Mai",
                               "Juni",     "Juli",     "August", "September", "Oktober",
                               "November", "Dezember", "-"};
// Check7(i) and its status code; the clause tests them in this order.
constexpr std::pair<int, int> kStatusBoxes[] = {{0, 1}, {1, 2}, {2, 0}, {3, 3}};
// In the order of the check boxes, not of the status codes: "aktiv" is box 0 but code 1, "nicht
// aktiv" is box 2 but code 0.
const char *const kStatusTexts[] = {"aktiv", "zurück", "nicht aktiv", "abgeschlossen"};

} // namespace

mvliste *mvliste::instance() {
    mvliste *w = ZTWindow::shared<mvliste>();
    w->ensureLoaded();
    return w;
}

// Every filter that is set adds one condition, and one that is unset or unusable adds none. With
// no condition at all the result is an empty string. The function reads no controls, so it works
// on a Filter built by hand as well.
QString mvliste::whereClause(const Filter &f) {
    using W = WhereClause;
    using Op = W::Op;
    std::vector<W::Condition> parts;
    if (f.period) {
        const QString &from = f.period->first;
        const QString &to = f.period->second;
        // One matching line is enough. Which dates count depends on the status: a contract not yet
        // active (0) goes by its planned mietbeginn and mietende, one that is back or closed (2,
        // 3) by ueberdatum and rueckdatum. The last two lines catch contracts that span the whole
        // period. For 2024-01-01 to 2024-12-31, a returned contract with ueberdatum 2023-11-01 and
        // rueckdatum 2025-02-01 has neither date inside and matches only through the sixth line.
        parts.push_back(W::anyOf({
            W::allOf({W::between("mietbeginn", from, to), W::equalsNumber("status", "0")}),
            W::allOf({W::between("mietende", from, to), W::compareNumber("status", Op::Less, "2")}),
            W::allOf(
                {W::between("rueckdatum", from, to), W::compareNumber("status", Op::Greater, "1")}),
            W::allOf(
                {W::between("ueberdatum", from, to), W::compareNumber("status", Op::Greater, "0")}),
            W::allOf(
                {W::compare("ueberdatum", Op::LessOrEqual, to), W::equalsNumber("status", "1")}),
            W::allOf({W::compare("ueberdatum", Op::LessOrEqual, from),
                      W::compare("rueckdatum", Op::GreaterOrEqual, to),
                      W::compareNumber("status", Op::Greater, "1")}),
            W::allOf({W::compare("mietbeginn", Op::LessOrEqual, from),
                      W::compare("mietende", Op::GreaterOrEqual, to),
                      W::equalsNumber("status", "0")}),
        }));
    }
    if (f.year)
        parts.push_back(W::equalsNumber("year(vertragsdatum)", *f.year));
    // A customer number only as a number above 0.
    if (const auto n = W::number(f.customer); n && !n->startsWith(u'-') && *n != u"0")
        parts.push_back(W::equalsNumber("kundennr", *n));
    if (f.tenant)
        parts.push_back(W::equals("mandant", *f.tenant));
    // Kind 2 asks for internal contracts, 1 for external ones, and 0 adds no condition. A contract
    // whose intern is NULL counts as external; it needs its own test because in SQL a comparison
    // with NULL is never true.
    if (f.kind == 2)
        parts.push_back(
            W::allOf({W::compareNumber("intern", Op::NotEqual, "0"), W::isNotNull("intern")}));
    else if (f.kind == 1)
        parts.push_back(W::anyOf({W::equalsNumber("intern", "0"), W::isNull("intern")}));
    // An employee id that is empty or not a number is left out, so the list is then not limited by
    // employee.
    if (f.employee && W::number(*f.employee))
        parts.push_back(W::equalsNumber("mitarbeiter", *f.employee));
    // With no status selected there is no condition here, so contracts of every status are listed
    // rather than none.
    if (!f.statuses.isEmpty()) {
        std::vector<W::Condition> codes;
        for (const int code : f.statuses)
            codes.push_back(W::equalsNumber("status", QString::number(code)));
        parts.push_back(W::anyOf(codes));
    }
    return W::whereEach(parts).value_or(QString());
}

// Gives every row exactly ten cells, whatever the length of the reply row. A reply row "17#a#b"
// has three cells, gets six empty ones and then the empty revenue cell at index 9. Empty reply
// rows are left out, so the result can be shorter than the reply.
std::vector<ListTableModel::Row> mvliste::rowsOfReply(const QStringList &replyRows) {
    std::vector<ListTableModel::Row> rows;
    rows.reserve(std::size_t(replyRows.size()));
    for (const QString &text : replyRows) {
        if (text.isEmpty())
            continue;
        // The cells a row has, then the revenue column.
        QStringList cells = text.split(u'#').mid(0, kCells);
        // Without the padding a short row would put its revenue cell too far to the left, and
        // without the cut above a long one would bring a reply cell into the revenue column.
        while (cells.size() < kCells)
            cells << QString();
        cells << QString();
        rows.push_back({cells, {}});
    }
    return rows;
}

// Reads the number at the start of the reply row and returns it in ten-thousandths: "12.345#x"
// gives 123450. Reading stops at the first character that does not fit, and a row without a
// leading number counts as 0.
qint64 mvliste::revenueOf(const QString &firstRow) {
    // Accepts leading blanks, a sign, and forms such as "12", "12." and ".5". The decimal sign is
    // a dot, so "12,5" yields 12. Being static, the pattern is built just once.
    static const QRegularExpression lead(QStringLiteral(R"(^\s*([-+]?(?:\d+\.?\d*|\.\d+)))"));
    const auto m = lead.match(firstRow);
    if (!m.hasMatch())
        return 0;
    return Module4::readDecimal(m.captured(1), 4).value_or(0);
}

// Expects ten-thousandths, as revenueOf() delivers them. 123450 plus 50 is 123500, divided by 100
// gives 1235 cents, shown as 12 and 35 with the decimal sign of the locale. Integer division cuts
// toward zero, so for a negative amount the 50 is subtracted: -123450 becomes -1235 cents.
QString mvliste::revenueText(qint64 scaled) {
    // Two decimals, an exact half away from zero.
    const qint64 cents = (scaled >= 0 ? scaled + 50 : scaled - 50) / 100;
    // The sign is taken off before splitting, because both the quotient and the remainder of a
    // negative number would carry it. The text gets its minus from the rounded cents, so -49
    // becomes 0 cents and shows no minus.
    const qint64 whole = (cents < 0 ? -cents : cents) / 100;
    const qint64 part = (cents < 0 ? -cents : cents) % 100;
    // The cents are padded to two digits: 1205 cents end in "05", not "5".
    return (cents < 0 ? QStringLiteral("-") : QString()) + QString::number(whole) +
           QLocale().decimalPoint() + QStringLiteral("%1").arg(part, 2, 10, QLatin1Char('0')) +
           QStringLiteral(" €");
}

mvliste::mvliste()
    : ZTWindow(QStringLiteral("mvliste"), {13800, 9000}) {
    setWindowTitle(QStringLiteral("Mietvertragsliste"));
    buildControls();
}

// Creates the controls with their names and handlers but without start values; onLoad() sets
// those. Object names carry the index in brackets, as in "Check7(2)", and later lookups build the
// same text.
void mvliste::buildControls() {
    auto *root = new QVBoxLayout(this);
    toolbar_ =
        rentalplanning::keyToolbar(this,
                                   {{"Anzeigen", "Anzeigen", "search", "Mietverträge anzeigen"},
                                    {"Berechnen", "Umsätze", "calculator", "Umsätze berechnen"},
                                    {"Drucken", "Liste", "print", "Liste drucken"},
                                    {"Abbrechen", "Abbrechen", "close", "Modul schliessen"}},
                                   [this](const QString &key) { toolbarClick(key); });
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    root->addWidget(toolbar_);
    auto *heading = new QLabel(QStringLiteral("Filtern nach"), this);
    heading->setObjectName(QStringLiteral("Label1"));
    root->addWidget(heading);

    // A frame with its switch: a check box without caption heads it.
    const auto frame = [this](const char *name, const char *caption, const char *switchName) {
        auto *g = new QGroupBox(QString::fromUtf8(caption), this);
        g->setObjectName(QString::fromLatin1(name));
        auto *grid = new QGridLayout(g);
        // Frames without a switch name get no check box; what they contain is read at every
        // search.
        if (switchName) {
            auto *c = new QCheckBox(g);
            c->setObjectName(QString::fromLatin1(switchName));
            c->setAccessibleName(QString::fromUtf8(caption));
            grid->addWidget(c, 0, 0, Qt::AlignTop);
        }
        return std::pair{g, grid};
    };
    const auto readOnly = [](const QString &name, QWidget *parent) {
        return lineBox(parent, name, Look::ReadOnly);
    };
    // The buttons get the ids 0, 1, 2 and so on in the order of the texts, and these ids are what
    // filter() and umsaetzeBerechnen() work with. Reordering the texts therefore changes the
    // meaning of a choice.
    const auto options = [](QGroupBox *g, QGridLayout *grid, const char *name,
                            std::initializer_list<const char *> texts, int column) {
        auto *group = new QButtonGroup(g);
        int i = 0;
        for (const char *t : texts) {
            auto *b = new QRadioButton(QString::fromUtf8(t), g);
            b->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
            group->addButton(b, i);
            grid->addWidget(b, i, column);
            ++i;
        }
        return group;
    };

    auto *filters = new QGridLayout;
    {
        auto [g, grid] = frame("Frame2", "Mietzeitraum", "Check1");
        for (int i = 0; i < 2; ++i) {
            grid->addWidget(new QLabel(i == 0 ? QStringLiteral("von") : QStringLiteral("bis"), g),
                            i, 1);
            QLineEdit *date = readOnly(QStringLiteral("Text5(%1)").arg(i), g);
            grid->addWidget(date, i, 2);
            auto *pick = new QPushButton(g);
            pick->setObjectName(QStringLiteral("Command4(%1)").arg(i));
            if (HauptInterface *main = mainWindow())
                pick->setIcon(main->imageListIcon(QStringLiteral("calendar")));
            pick->setToolTip(QStringLiteral("Datum wählen"));
            // The pointer to the field is captured by value, so each of the two buttons keeps its
            // own field after the loop has moved on.
            connect(pick, &QPushButton::clicked, this,
                    [date] { Module4::pickDateToTextBox(date); });
            grid->addWidget(pick, i, 3);
        }
        grid->setColumnStretch(2, 1);
        filters->addWidget(g, 0, 0);
    }
    {
        auto [g, grid] = frame("Frame6", "Vertragsdatum", "Check3");
        auto *label =
            new QLabel(QStringLiteral("Der Mietvertrag wurde in diesem Jahr abgeschlossen"), g);
        label->setObjectName(QStringLiteral("Label5"));
        label->setWordWrap(true);
        grid->addWidget(label, 0, 1);
        combo2_ = new QComboBox(g);
        combo2_->setObjectName(QStringLiteral("Combo2"));
        // The field is editable, so a year outside the list can be typed; vertragslisteAnzeigen()
        // checks it before use.
        combo2_->setEditable(true);
        grid->addWidget(combo2_, 1, 1);
        grid->setColumnStretch(1, 1);
        filters->addWidget(g, 0, 1);
    }
    {
        auto [g, grid] = frame("Frame3", "Kunde", "Check2");
        grid->addWidget(new QLabel(QStringLiteral("Kundennr."), g), 0, 1);
        grid->addWidget(readOnly(QStringLiteral("Text1(1)"), g), 0, 2);
        auto *pick = new QPushButton(QStringLiteral("..."), g);
        pick->setObjectName(QStringLiteral("Command3"));
        connect(pick, &QPushButton::clicked, this, &mvliste::kundeClicked);
        grid->addWidget(pick, 0, 3);
        grid->addWidget(new QLabel(QStringLiteral("Firma"), g), 1, 1);
        grid->addWidget(readOnly(QStringLiteral("Text1(0)"), g), 1, 2, 1, 2);
        grid->setColumnStretch(2, 1);
        filters->addWidget(g, 0, 2);
    }
    {
        auto [g, grid] = frame("Frame4", "Mandant", nullptr);
        // Id 0, the current tenant, is the one that limits the search; id 1 sets no tenant.
        mandant_ = options(g, grid, "Option1", {"aktueller Mandant", "alle Mandanten"}, 0);
        filters->addWidget(g, 1, 0);
    }
    {
        auto [g, grid] = frame("Frame5", "Vertragsart", nullptr);
        // The ids equal Filter::kind: 0 all, 1 external, 2 internal.
        kind_ = options(g, grid, "Option2", {"alle", "nur extern", "nur intern"}, 0);
        filters->addWidget(g, 1, 1);
    }
    {
        auto *column = new QVBoxLayout;
        auto [g7, grid7] = frame("Frame7", "Fahrzeugnummer", "Check4");
        QLineEdit *vehicle = forms::lineBox(g7, QStringLiteral("Text2"));
        grid7->addWidget(vehicle, 0, 1);
        column->addWidget(g7);
        auto [g1, grid1] = frame("Frame1", "Mitarbeiter-ID", "Check5");
        text4_ = new QLineEdit(g1);
        text4_->setObjectName(QStringLiteral("Text4"));
        // Only digits are typed (or pasted) into the employee id; Backspace is
        // a typed key too and goes, the navigation keys and Delete are none.
        KeyFilter::install(
            text4_, [](int key, QLineEdit *) { return key >= '0' && key <= '9' ? key : 0; },
            QStringLiteral("Dieses Feld nimmt nur Ziffern an."));
        grid1->addWidget(text4_, 0, 1);
        column->addWidget(g1);
        filters->addLayout(column, 1, 2);
    }
    {
        auto [g, grid] = frame("Frame9", "Vertragsstatus", nullptr);
        for (int i = 0; i < 4; ++i) {
            auto *c = new QCheckBox(QString::fromUtf8(kStatusTexts[i]), g);
            c->setObjectName(QStringLiteral("Check7(%1)").arg(i));
            // Fills a two by two grid column by column: boxes 0 and 1 on the left, 2 and 3 on the
            // right.
            grid->addWidget(c, i % 2, i / 2);
        }
        filters->addWidget(g, 2, 0);
    }
    {
        auto [g, grid] = frame("Frame8", "Umsatz", nullptr);
        // The chosen id goes to transaction 580 as its mode; onLoad() starts with 2, which leaves
        // out tolls.
        mode_ = options(g, grid, "Option3",
                        {"Alle Rechnungspositionen auswerten",
                         "Nur Rechnungspositionen mit Stückelung Tag, Woche oder Monat "
                         "berücksichtigen",
                         "Alle Rechnungspositionen außer Maut berücksichtigen"},
                        0);
        auto *month = new QHBoxLayout;
        auto *only = new QCheckBox(QStringLiteral("Nur Umsätze (des Monats)"), g);
        only->setObjectName(QStringLiteral("Check6"));
        month->addWidget(only);
        combo3_ = new QComboBox(g);
        combo3_->setObjectName(QStringLiteral("Combo3"));
        for (const char *m : kMonths)
            combo3_->addItem(QString::fromUtf8(m));
        month->addWidget(combo3_);
        combo4_ = new QComboBox(g);
        combo4_->setObjectName(QStringLiteral("Combo4"));
        combo4_->setEditable(true);
        month->addWidget(combo4_);
        month->addStretch(1);
        grid->addLayout(month, 3, 0);
        auto *sum = new QHBoxLayout;
        auto *label = new QLabel(QStringLiteral("Summe"), g);
        label->setObjectName(QStringLiteral("Label7"));
        sum->addWidget(label);
        QLineEdit *total = readOnly(QStringLiteral("Text3"), g);
        total->setAlignment(Qt::AlignRight);
        sum->addWidget(total, 1);
        grid->addLayout(sum, 4, 0);
        filters->addWidget(g, 2, 1, 1, 2);
    }
    root->addLayout(filters);

    list_ = new QTreeView(this);
    list_->setObjectName(QStringLiteral("ListView1"));
    model_ = new ListTableModel({}, this);
    model_->setRightAligned(kRevenueColumn);
    installListTable(list_, model_);
    root->addWidget(list_, 1);
}

// Sets the start state: contracts of the current year by rental period, the current tenant, all
// kinds and all four statuses. The switches for contract date, customer, vehicle and employee are
// left as they are.
void mvliste::onLoad() {
    const int year = QDate::currentDate().year();
    combo4_->clear();
    for (int y = 2000; y <= year; ++y)
        combo4_->addItem(QString::number(y));
    combo4_->setCurrentText(QString::number(year));
    // Both dates use the ISO form, and filter() later passes the text on unchanged.
    box(QStringLiteral("Text5(0)"))->setText(QString::number(year) + QStringLiteral("-01-01"));
    box(QStringLiteral("Text5(1)"))->setText(QString::number(year) + QStringLiteral("-12-31"));
    QStringList headings;
    for (const Column &c : kColumns)
        headings << translateText(QString::fromUtf8(c.heading));
    // The headings have to come before the widths: the model was created without any, and a header
    // can only size sections that exist.
    model_->setHeadings(headings);
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        if (kColumns[i].twips)
            list_->header()->resizeSection(i, Module4::twipsToPixelX(kColumns[i].twips));
    combo2_->clear();
    // Offers four years, from two back to one ahead: in 2024 these are 2022 to 2025.
    for (int y = year - 2; y <= year + 1; ++y)
        combo2_->addItem(QString::number(y));
    combo2_->setCurrentText(QString::number(year));
    check(QStringLiteral("Check1"))->setChecked(true);
    for (int i = 0; i < 4; ++i)
        check(QStringLiteral("Check7(%1)").arg(i))->setChecked(true);
    choose(mandant_, 0);
    choose(kind_, 0);
    choose(mode_, 2);
    // No month is selected at first, which counts the same as the entry "-".
    combo3_->setCurrentIndex(-1);
}

// Returns null for an unknown name, and the callers use the result directly, so a renamed field
// must be renamed at each lookup too.
QLineEdit *mvliste::box(const QString &name) const {
    return findChild<QLineEdit *>(name);
}

QCheckBox *mvliste::check(const QString &name) const {
    return findChild<QCheckBox *>(name);
}

// The toolbar actions are found by the keys passed to keyToolbar(), not by their captions:
// "Berechnen" is the one labelled "Umsätze".
QAction *mvliste::button(const char *key) const {
    return toolbar_->findChild<QAction *>(QString::fromLatin1(key));
}

// The answer holds the number and the company name in one text, split at the first '#':
// "4711#Muster" fills "4711" and "Muster". A further '#' stays in the name. Without a '#' both
// fields keep what they had.
void mvliste::kundeClicked() {
    const QString answer = Module4::selectKunde(false).value.toString();
    const qsizetype hash = answer.indexOf(u'#');
    if (hash < 0)
        return;
    box(QStringLiteral("Text1(1)"))->setText(answer.left(hash));
    box(QStringLiteral("Text1(0)"))->setText(answer.mid(hash + 1));
}

void mvliste::toolbarClick(const QString &key) {
    if (key == u"Anzeigen")
        vertragslisteAnzeigen();
    else if (key == u"Berechnen")
        umsaetzeBerechnen();
    else if (key == u"Drucken")
        Druckmodul::druckMietvertragsliste(Variant(0), Variant(0));
    else if (key == u"Abbrechen")
        closeWindow();
}

// Collects the controls into a Filter without checking them; vertragslisteAnzeigen() has to do its
// checks first. The vehicle number is absent here because it travels as a separate parameter of
// the transaction.
mvliste::Filter mvliste::filter() const {
    Filter f;
    if (check(QStringLiteral("Check1"))->isChecked())
        f.period = {box(QStringLiteral("Text5(0)"))->text(),
                    box(QStringLiteral("Text5(1)"))->text()};
    // Takes just the leading number of the typed text and drops any fraction, so the clause
    // receives a whole year.
    if (check(QStringLiteral("Check3"))->isChecked())
        f.year = QString::number(qint64(Module4::leadingNumber(combo2_->currentText().trimmed())));
    if (check(QStringLiteral("Check2"))->isChecked())
        f.customer = box(QStringLiteral("Text1(1)"))->text();
    if (chosen(mandant_) == 0)
        f.tenant = session().mandantName;
    // Without a chosen button the kind falls back to 0, which means all contracts.
    f.kind = chosen(kind_).value_or(0);
    if (check(QStringLiteral("Check5"))->isChecked())
        f.employee = text4_->text();
    // Goes through the pairs in table order, so with all boxes ticked the codes are 1, 2, 0, 3.
    for (const auto &[boxIndex, code] : kStatusBoxes)
        if (check(QStringLiteral("Check7(%1)").arg(boxIndex))->isChecked())
            f.statuses << code;
    return f;
}

// Checks the input, runs transaction 570 and refills the list. A rejected input returns before the
// transaction and leaves the listed rows in place, but the sum is cleared in every case.
void mvliste::vertragslisteAnzeigen() {
    box(QStringLiteral("Text3"))->clear();
    if (check(QStringLiteral("Check1"))->isChecked()) {
        const auto from = readDate(box(QStringLiteral("Text5(0)"))->text());
        const auto to = readDate(box(QStringLiteral("Text5(1)"))->text());
        // Compares only when both dates can be read; equal dates are allowed and give a period of
        // one day.
        if (from && to && *from > *to) {
            ZTBox().show(QStringLiteral("Ihr gewähltes Mietende liegt vor dem Mietanfang!"),
                         ZTBox::vbOKOnly, QStringLiteral("Formatfehler"));
            return;
        }
    }
    // The smallest accepted year is 1901; text that yields a smaller number is refused. The test
    // applies only while the year filter is switched on.
    if (check(QStringLiteral("Check3"))->isChecked() &&
        Module4::leadingNumber(combo2_->currentText().trimmed()) < 1901) {
        ZTBox().show(QStringLiteral("Bitte geben Sie ein gültiges Jahr ein!"), ZTBox::vbOKOnly,
                     QStringLiteral("Formatfehler"));
        return;
    }
    QString vehicle;
    // Text that is not a number is sent as an empty vehicle number, the same as with the switch
    // off.
    if (check(QStringLiteral("Check4"))->isChecked())
        vehicle = WhereClause::number(box(QStringLiteral("Text2"))->text()).value_or(QString());
    transaction(QStringLiteral("570"), whereClause(filter()), vehicle, QString());
    list_->setSortingEnabled(false);
    // The old rows go before the error check, so after a failed transaction the list is empty
    // rather than showing contracts of an earlier search.
    model_->clear();
    if (transactionError())
        return;
    splitDatenteile();
    if (!datenteileFound()) {
        button("Drucken")->setEnabled(false);
        button("Berechnen")->setEnabled(false);
        ZTBox().show(QStringLiteral("Kein Mietvertrag gefunden!"), ZTBox::vbOKOnly,
                     QStringLiteral("Kein Ergebnis"));
        return;
    }
    model_->setRows(rowsOfReply(datenteileRows()));
    list_->setSortingEnabled(true);
    // The reply can count as found and still give no rows, since empty ones are skipped; both
    // buttons then stay off.
    const bool any = model_->rowCount() > 0;
    button("Drucken")->setEnabled(any);
    button("Berechnen")->setEnabled(any);
}

// Gives the month for the revenue as year, month and "-01", or an empty text when the restriction
// is off. "2024" with "März", entry 2, becomes "2024-3-01"; the month is not padded. With "-" or
// no entry it is 0, as in "2024-0-01".
QString mvliste::monthText() const {
    if (!check(QStringLiteral("Check6"))->isChecked())
        return {};
    const int entry = combo3_->currentIndex();
    const int month = entry >= 0 && entry < 12 ? entry + 1 : 0;
    return combo4_->currentText() + u'-' + QString::number(month) + QStringLiteral("-01");
}

// Asks for one contract at a time, so a long list means as many transactions as rows. Mode and
// month are read once before the loop and thus are the same for all rows.
void mvliste::umsaetzeBerechnen() {
    if (model_->rowCount() == 0)
        return;
    const QString mode = QString::number(chosen(mode_).value_or(2));
    const QString month = monthText();
    qint64 total = 0;
    for (int r = 0; r < model_->rowCount(); ++r) {
        transaction(QStringLiteral("580"), model_->rows()[std::size_t(r)].cells.value(0), mode,
                    month);
        // An error ends the run: rows already done keep their new revenue, and the sum field is
        // not written.
        if (transactionError())
            return;
        // Each reply must be split and read before the next pass starts its own transaction.
        splitDatenteile();
        const qint64 revenue = revenueOf(datenteileRow(0));
        model_->setCell(r, kRevenueColumn, revenueText(revenue));
        // Adds the unrounded amounts, so the sum can differ from adding up the displayed ones: two
        // contracts of 0.005 each show 0.01, and their sum of 100 ten-thousandths also shows 0.01.
        total += revenue;
    }
    box(QStringLiteral("Text3"))->setText(revenueText(total));
}
