/*
 * Edits suppliers in 24 numbered boxes, searches them by company and postcode, and hands a chosen
 * one back to the window that asked. The box index ties everything together: it is the position in
 * kFieldSpecs, in the record sent on saving and in the reply that fills the form. A search fills
 * the list, a row opened there loads the full record, and its number in box kNumber makes the
 * handover possible. The asking window is remembered outside the object and may vanish at any
 * time, so it is checked before each use. Server replies are read through shared transaction
 * functions, so each result must be used before the next transaction starts.
 */
#include "masterdata/lieferanten.h"
#include "common/reportlist.h"

#include "core/haupt_iface.h"
#include "core/imagelist.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/datenteile.h"
#include "net/module4_rights.h"
#include "net/transaction.h"
#include "net/whereclause.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/limitedtextedit.h"
#include "platform/widgets/listsort.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The window that last asked for a supplier; it outlives this window.
QPointer<QWidget> &callerForm() {
    // A QPointer, so a caller that has been closed reads as null and not as a dangling address.
    static QPointer<QWidget> caller;
    return caller;
}

struct Field {
    const char *label;
    int limit; // 0: none
};

// Value i of the record, in box order.
constexpr Field kFieldSpecs[Lieferanten::kFields] = {
    {"Firma", 100},    {"Strasse", 100},    {"PLZ Ort", 50},   {"PLZ Ort", 100},
    {"Tel.", 50},      {"Fax", 50},         {"email", 50},     {"Land", 50},
    {"www", 50},       {"USt.-ID-Nr.", 50}, {"Bank", 50},      {"BLZ", 50},
    {"Konto-Nr.", 50}, {"HRB", 50},         {"bei", 50},       {"Ge.-Führer", 50},
    {"Nummer", 0},     {"Name", 50},        {"Vorname", 50},   {"Telefon", 50},
    {"Handy", 50},     {"email", 50},       {"Kundennr.", 50}, {"Anmerkungen", 250},
};

// The four boxes a supplier needs, in the order they are checked.
constexpr std::pair<int, const char *> kChecks[] = {
    {0, "Bitte geben Sie den Firmennamen an"},
    {1, "Bitte geben Sie die die Strasse an"},
    {2, "Bitte geben Sie die PLZ an"},
    {3, "Bitte geben Sie den Ort an"},
};

// Does nothing when there is no main window.
void normalPointer() {
    if (HauptInterface *haupt = mainWindow())
        haupt->setMousePointer(0);
}

} // namespace

// Builds toolbar, boxes and list, then connects them. The boxes are created in index order first
// and placed afterwards, because the layout does not follow the order of the record.
Lieferanten::Lieferanten()
    : ZTWindow(QStringLiteral("Lieferanten"), {10785, 7545}) {
    setWindowTitle(QStringLiteral("Lieferanten"));
    setFixedBorder(true);

    auto *outer = new QVBoxLayout(this);
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    struct Key {
        const char *key, *caption, *tooltip, *image;
    };
    // The entry of null pointers stands for a separator, and a null image alone gives a key
    // without an icon.
    static constexpr Key kKeys[] = {{"Neu", "Neu", "Neu", "add_person"},
                                    {"Speichern", "Speichern", "Speichern", "save"},
                                    {"Weiter", "Übernehmen", "Schliessen / Übernehmen", "erledigt"},
                                    {nullptr, nullptr, nullptr, nullptr},
                                    {"Suchen", "Suchen", "Suchen", nullptr}};
    for (const Key &k : kKeys) {
        if (!k.key) {
            toolbar->addSeparator();
            continue;
        }
        forms::addButton(toolbar, QLatin1String(k.key), QString::fromUtf8(k.caption),
                         k.image ? imageListIcon(QLatin1String(k.image)) : QIcon(),
                         QString::fromUtf8(k.tooltip));
    }
    forms::dispatchKeys(toolbar, [this](const QString &key) { toolbarClicked(key); });
    outer->addWidget(toolbar);

    for (int i = 0; i < kFields; ++i) {
        // Boxes 0 and 23, company and remarks, take several lines; the rest are single-line edits.
        // fieldText and setFieldText tell the two kinds apart by type.
        if (i == 0 || i == 23) {
            auto *t = new LimitedTextEdit(this);
            t->setMaxLength(kFieldSpecs[i].limit);
            t->setVisibleLines(i == 0 ? 2 : 3);
            fields_[i] = t;
        } else {
            auto *e = new QLineEdit(this);
            // Only the number box has limit 0, and it gets no maximum length.
            if (kFieldSpecs[i].limit > 0)
                forms::setMaxLength(e, kFieldSpecs[i].limit);
            fields_[i] = e;
        }
        fields_[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
    }
    // The cast holds only while kNumber is neither 0 nor 23, the two boxes that are no QLineEdit.
    auto *number = static_cast<QLineEdit *>(fields_[kNumber]);
    // Read-only for the user; showRow, speichern and neu still change it from code.
    number->setReadOnly(true);
    number->setToolTip(QStringLiteral("automatisch zugewiesene Nummer"));
    fields_[22]->setToolTip(QStringLiteral("Freie Kundennummer"));
    fields_[23]->setToolTip(QStringLiteral("Freie Kundennummer"));

    const auto label = [this](int index) {
        auto *l = new QLabel(QString::fromUtf8(kFieldSpecs[index].label), this);
        l->setBuddy(fields_[index]);
        return l;
    };
    // Appends label and box pairs below what the grid already holds. An empty QGridLayout already
    // counts one row, so there the first pair lands in row 1.
    const auto addRows = [&](QGridLayout *grid, std::initializer_list<int> indices) {
        int row = grid->rowCount();
        for (int i : indices) {
            grid->addWidget(label(i), row, 0);
            grid->addWidget(fields_[i], row++, 1);
        }
    };

    auto *top = new QHBoxLayout;
    top->addWidget(label(kNumber));
    top->addWidget(fields_[kNumber]);
    top->addSpacing(20);
    top->addWidget(label(22));
    top->addWidget(fields_[22]);
    top->addStretch();
    outer->addLayout(top);

    auto *columns = new QHBoxLayout;
    outer->addLayout(columns);
    auto *left = new QGridLayout;
    left->addWidget(label(0), 0, 0, Qt::AlignTop);
    left->addWidget(fields_[0], 0, 1);
    addRows(left, {1});
    // Postcode and town share row 2 and the one label "PLZ Ort", so label(3) is never made. The
    // town gets twice the width.
    auto *place = new QHBoxLayout;
    place->addWidget(fields_[2], 1);
    place->addWidget(fields_[3], 2);
    left->addWidget(label(2), 2, 0);
    left->addLayout(place, 2, 1);
    // Continues at row 3, since the grid counts three rows once the postcode row is in; that row
    // has to be added before this call.
    addRows(left, {7, 15, 9, 13, 14});
    // The first unused row takes the spare height and keeps the boxes together at the top.
    left->setRowStretch(left->rowCount(), 1);
    columns->addLayout(left, 3);

    auto *middle = new QVBoxLayout;
    auto *contact = new QGridLayout;
    addRows(contact, {4, 5, 6, 8});
    middle->addLayout(contact);
    auto *bank = new QGroupBox(QStringLiteral("Bankverbindung"), this);
    auto *bankGrid = new QGridLayout(bank);
    addRows(bankGrid, {10, 11, 12});
    middle->addWidget(bank);
    middle->addStretch();
    columns->addLayout(middle, 2);

    auto *right = new QVBoxLayout;
    auto *person = new QGroupBox(QStringLiteral("Ansprechpartner"), this);
    auto *personGrid = new QGridLayout(person);
    addRows(personGrid, {17, 18, 19, 20, 21});
    right->addWidget(person);
    right->addWidget(label(23));
    right->addWidget(fields_[23], 1);
    columns->addLayout(right, 2);

    list_ = reportList(this, "ListView1", {});
    // Set before the window's translation, which translates them too.
    list_->setHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Firma"),
                            QStringLiteral("Strasse"), QStringLiteral("PLZ"), QStringLiteral("Ort"),
                            QStringLiteral("Telefon"), QStringLiteral("email"),
                            QStringLiteral("Fax")});
    setColumnTwips(list_, 0, 500);
    installHeaderSortRule(list_);
    outer->addWidget(list_, 1);
    // Double click and Enter both load the row through showRow.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &Lieferanten::showRow);
    onEnter(list_, [this](QTreeWidgetItem *row) { showRow(row); });
    // textChanged also fires when code sets the text, so loading, saving and clearing a supplier
    // all update the "Weiter" key without further calls.
    connect(number, &QLineEdit::textChanged, this, &Lieferanten::updateTakeKey);
    // A caller may already be stored from before this window was built; this also sets the key's
    // first state.
    watchCaller();
}

// Follows the present caller's lifetime, so the "Weiter" key goes off when that window is
// destroyed. Call it after callerForm() has changed.
void Lieferanten::watchCaller() {
    // Queued, so the key is worked out from the event loop once the caller is gone, not in the
    // middle of its destruction. By then the QPointer is null.
    if (QWidget *caller = callerForm())
        connect(caller, &QObject::destroyed, this, &Lieferanten::updateTakeKey,
                Qt::QueuedConnection);
    updateTakeKey();
}

// "Übernehmen" hands a supplier over: it needs one shown and a window open
// that asked for it.
void Lieferanten::updateTakeKey() {
    if (QAction *take = findChild<QAction *>(QStringLiteral("Weiter")))
        take->setEnabled(!fieldText(kNumber).isEmpty() && callerForm());
}

// A box that is no QLineEdit must be one of the two multi-line ones, which the cast relies on.
QString Lieferanten::fieldText(int index) const {
    if (auto *e = qobject_cast<QLineEdit *>(fields_[index]))
        return e->text();
    return static_cast<QPlainTextEdit *>(fields_[index])->toPlainText();
}

void Lieferanten::setFieldText(int index, const QString &text) {
    if (auto *e = qobject_cast<QLineEdit *>(fields_[index]))
        e->setText(text);
    else
        static_cast<QPlainTextEdit *>(fields_[index])->setPlainText(text);
}

void Lieferanten::toolbarClicked(const QString &key) {
    if (key == u"Neu")
        neu();
    else if (key == u"Speichern")
        speichern();
    else if (key == u"Weiter")
        uebernehmen();
    else if (key == u"Suchen")
        suchen();
}

// Only stores who asks and shows the window; it returns at once. The answer comes later, when
// uebernehmen calls setLieferant on the caller. A newer caller replaces the older one.
void Lieferanten::getlieferantenid(QWidget *caller) {
    callerForm() = caller;
    watchCaller();
    showWindow();
}

// Finds the company text at the start of the name or after a space inside it: "Bau" matches both
// "Bau GmbH" and "Holz Bau", but not "Neubau". A postcode, if given, must match exactly as well.
QString Lieferanten::searchCondition(const QString &company, const QString &postcode) {
    using W = WhereClause;
    const W::Condition name =
        W::anyOf({W::like("firma", "", company, "%"), W::like("firma", "% ", company, "%")});
    const W::Condition condition =
        postcode.isEmpty() ? name : W::allOf({name, W::equals("plz", postcode)});
    // Without a usable condition the result is an empty string, which suchen takes as the sign not
    // to ask the server.
    return W::where(condition).value_or(QString());
}

// Cuts the payload into rows at ";" and into cells at "#". "12#Muster#;13#Beispiel#" gives two
// rows, 12 with Muster and 13 with Beispiel. Rows are added to those already there, so the caller
// clears the list first; the return value is the number added.
int Lieferanten::fillResultList(QTreeWidget *list, const QString &payload) {
    QList<QTreeWidgetItem *> rows;
    const QStringView all(payload);
    qsizetype start = 0;
    // The test includes start equal to the size, so an empty payload or a final ";" gives one
    // more, empty part. That part has no "#", hence no cells and no row.
    while (start <= all.size()) {
        qsizetype end = all.indexOf(u';', start);
        // The last row needs no ";" behind it: the end of the payload closes it.
        if (end < 0)
            end = all.size();
        const QStringView part = all.sliced(start, end - start);
        // Every "#" ends a cell; what follows the last one is no cell.
        QStringList cells;
        qsizetype from = 0;
        for (qsizetype hash = part.indexOf(u'#'); hash >= 0; hash = part.indexOf(u'#', from)) {
            cells.append(part.sliced(from, hash - from).toString());
            from = hash + 1;
        }
        if (!cells.isEmpty())
            rows.append(new QTreeWidgetItem(cells));
        start = end + 1;
    }
    // Sorting is off while rows go in, so the list is ordered once at the end and not for each
    // row; the previous setting is put back. The list takes ownership of the new items.
    const bool sorting = list->isSortingEnabled();
    list->setSortingEnabled(false);
    list->addTopLevelItems(rows);
    list->setSortingEnabled(sorting);
    return int(rows.size());
}

// Uses the company and postcode boxes of the form as search terms. The old hits are cleared first,
// so a search that fails or finds nothing leaves an empty list.
void Lieferanten::suchen() {
    const QString condition = searchCondition(fieldText(0), fieldText(2));
    list_->clear();
    if (condition.isEmpty())
        return;
    transaction(QStringLiteral("792"), condition);
    if (transactionError())
        return;
    normalPointer();
    // datenteileFound() is asked after the split, while the rows themselves are filled from the
    // unsplit transactionData().
    splitDatenteile();
    if (!datenteileFound()) {
        ZTBox().show(Variant(QStringLiteral("Kein Lieferant gefunden!")));
        return;
    }
    // Qt's header starts descending; the first sorted filling goes ascending.
    if (!list_->isSortingEnabled())
        list_->header()->setSortIndicator(list_->header()->sortIndicatorSection(),
                                          Qt::AscendingOrder);
    // Sorting stays on from here, so later searches skip the step above and keep the column and
    // direction the user has picked.
    list_->setSortingEnabled(true);
    fillResultList(list_, transactionData());
}

// Loads the full record for the number in column 0; the list itself holds only eight of the
// values. Without a row or a valid number the form stays as it is.
void Lieferanten::showRow(QTreeWidgetItem *row) {
    if (!row || list_->topLevelItemCount() == 0)
        return;
    const std::optional<qint64> id = windows::parseId(Variant(row->text(0).trimmed()));
    if (!id)
        return;
    // The request carries the supplier's number and the session's idMandant, as saving does too.
    transaction(QStringLiteral("791"), QString::number(*id), QString::number(session().idMandant));
    if (transactionError())
        return;
    normalPointer();
    splitDatenteile();
    // A reply with more parts than boxes: the record has 24 values. Boxes
    // the reply leaves without a value show nothing of the previous supplier.
    const qsizetype parts = qMin<qsizetype>(datenteileCount() + 1, kFields);
    // Runs over all boxes, not just the parts received: with 20 parts, boxes 20 to 23 are emptied.
    // datenteileCount() serves as the last index here, hence the 1 added above.
    for (qsizetype i = 0; i < kFields; ++i)
        setFieldText(int(i), i < parts ? datenteileRow(i) : QString());
}

// Empties the number box along with the rest, so the next save sends no number and the "Weiter"
// key goes off.
void Lieferanten::neu() {
    for (int i = 0; i < kFields; ++i)
        setFieldText(i, QString());
}

void Lieferanten::speichern() {
    QString message;
    // The loop does not stop at the first gap, so the last empty box names the message: with
    // street and town both missing, the town is asked for.
    for (const auto &[index, text] : kChecks)
        if (fieldText(index).isEmpty())
            message = QString::fromUtf8(text);
    if (!message.isEmpty()) {
        ZTBox().show(Variant(message));
        return;
    }
    QStringList values;
    for (int i = 0; i < kFields; ++i) {
        // "#" and ";" frame the record: a value holds neither.
        QString value = fieldText(i);
        // "A#B;C" becomes "A,B,C". An unreplaced "#" would shift all later values by one box.
        value.replace(u'#', u',').replace(u';', u',');
        // The changed text is written back so that the form shows what is sent; unchanged boxes
        // are not set again.
        if (value != fieldText(i))
            setFieldText(i, value);
        values << value;
    }
    // All 24 values go out in box order, empty ones included, because a value is known only by its
    // position.
    transaction(QStringLiteral("790"), values.join(u'#'), QString::number(session().idMandant));
    if (transactionError())
        return;
    // The reply holds the supplier's number. Putting it in the box marks the form as a stored
    // supplier and, through textChanged, may enable "Weiter". A reply that is no number leaves the
    // box alone.
    if (const std::optional<qint64> id = windows::parseId(Variant(transactionData().trimmed())))
        setFieldText(kNumber, QString::number(*id));
}

// Checks number and caller itself and does not rely on the key's state, as the caller can vanish
// before the queued update has run.
void Lieferanten::uebernehmen() {
    const QString number = fieldText(kNumber);
    QWidget *caller = callerForm();
    if (number.isEmpty() || !caller)
        return;
    // The method is looked up by name at run time, so a caller must declare setLieferant(QString)
    // as a slot or Q_INVOKABLE. The direct call finishes before this window closes; if no such
    // method is found, invokeMethod returns false and the window stays open.
    if (QMetaObject::invokeMethod(caller, "setLieferant", Qt::DirectConnection,
                                  Q_ARG(QString, number)))
        closeWindow();
}
