/*
 * Builds the form parts that the truck and order windows share, and translates record values into
 * what those forms show and back. The builders create widgets below a given parent and hand them
 * out through references or return values, so the window keeps the pointers and Qt owns the
 * objects. Picking a customer runs from the selection through customerOf into the boxes of a
 * CustomerBoxes. Uses and salutations are held in fixed tables whose positions double as drop-down
 * indexes, so the order of those tables is part of the data format.
 */
#include "distribution/vertriebfields.h"

#include "common/recordpages.h"
#include "common/replyrecords.h"
#include "core/session.h"
#include "core/zttranslator.h"
#include "distribution/resttree.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "platform/widgets/forms.h"
#include "shell/haupt_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vertriebfields {

using resttree::shownText;
using resttree::value;

// The table pairs the address of each member with an object name and a caption; the loop creates
// the box and stores it through that address. Table order decides both the row and the order of
// creation. Captions are read as UTF-8, names as Latin-1.
void addCustomerBoxes(QWidget *page, QGridLayout *grid, CustomerBoxes &b) {
    const std::pair<QLineEdit **, std::pair<const char *, const char *>> boxes[] = {
        {&b.company, {"orderDetails__company", "Firma"}},
        {&b.street, {"orderDetails__street", "Strasse"}},
        {&b.address, {"orderDetails__address", "Adresszusatz"}},
        {&b.zip, {"orderDetails__zip", "PLZ"}},
        {&b.city, {"orderDetails__city", "Ort"}},
        {&b.contact, {"orderDetails__contact", "Ansprechpartner"}},
        {&b.telephone, {"orderDetails__telephone", "Telefon"}},
        {&b.email, {"orderDetails__email", "E-Mail"}}};
    for (const auto &[member, texts] : boxes) {
        *member = forms::lineBox(page, QString::fromLatin1(texts.first), forms::Look::Free);
        forms::addRow(grid, QString::fromUtf8(texts.second), *member);
    }
}

// The number and the salutation are created before addCustomerBoxes runs, which puts them above
// the address rows.
QComboBox *addCustomerPage(QWidget *page, QGridLayout *grid, CustomerBoxes &boxes,
                           const QString &buttonName, const QStringList &salutations) {
    boxes.customerId =
        forms::lineBox(page, QStringLiteral("orderDetails__customerId"), forms::Look::Free);
    QToolButton *button = forms::toolButton(page, buttonName, QStringLiteral("..."));
    forms::addRow(grid, QStringLiteral("Kundennr."),
                  forms::withButton(page, boxes.customerId, button));
    QComboBox *salutation =
        choiceBox(page, QStringLiteral("orderDetails__salutation"), salutations);
    forms::addRow(grid, QStringLiteral("Anrede"), salutation);
    addCustomerBoxes(page, grid, boxes);
    // The lambda keeps a reference to boxes, not a copy, so the caller's CustomerBoxes must live
    // as long as the page. A local variable would dangle at the first click; a member of the
    // window fits.
    QObject::connect(button, &QToolButton::clicked, page, [&boxes] { pickCustomerInto(boxes); });
    return salutation;
}

QComboBox *choiceBox(QWidget *parent, const QString &name, const QStringList &entries) {
    QComboBox *box = forms::comboBox(parent, name, entries);
    // Qt selects the first entry once a drop-down gets its entries, so the choice has to be
    // cleared afterwards. The index -1 is also what the save code takes for "nothing picked".
    box->setCurrentIndex(-1);
    return box;
}

void makeBoxes(QWidget *parent, forms::Look look,
               std::initializer_list<std::pair<QLineEdit **, const char *>> boxes) {
    for (const auto &[box, name] : boxes)
        *box = forms::lineBox(parent, QString::fromLatin1(name), look);
}

QGridLayout *headerGrid(QWidget *parent,
                        std::initializer_list<std::pair<const char *, QWidget *>> fields) {
    auto *grid = new QGridLayout;
    int i = 0;
    // Each pair takes two of four columns, and i / 2 gives the row. The fourth field has i = 3:
    // row 1, its caption in column 2 and the field in column 3.
    for (const auto &[text, field] : fields) {
        auto *caption = new QLabel(QString::fromUtf8(text), parent);
        caption->setBuddy(field);
        grid->addWidget(caption, i / 2, (i % 2) * 2);
        grid->addWidget(field, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return grid;
}

QTabWidget *detailTabs(QWidget *parent) {
    auto *tabs = new QTabWidget(parent);
    tabs->setObjectName(QStringLiteral("TabStrip1"));
    return tabs;
}

QTableWidget *configPage(QWidget *page) {
    auto *layout = new QVBoxLayout(page);
    QTableWidget *grid = forms::plainGrid(page, QStringLiteral("truckConfig"));
    layout->addWidget(grid);
    return grid;
}

// n goes only into the object name; the position of the tab follows from the order of the calls.
QWidget *addPage(QTabWidget *tabs, int n, const char *caption) {
    auto *w = new QWidget(tabs);
    w->setObjectName(QStringLiteral("detailsFrame(%1)").arg(n));
    tabs->addTab(w, QString::fromUtf8(caption));
    return w;
}

QGroupBox *leasingGroup(QWidget *parent, forms::Look look, QCheckBox *&isLeasing, QLineEdit *&bank,
                        QLineEdit *&date) {
    QGroupBox *leasing = forms::groupFrame(parent, QStringLiteral("Leasing"));
    auto *grid = new QGridLayout(leasing);
    isLeasing = forms::checkBox(leasing, QStringLiteral("orderDetails__isLeasing"),
                                QStringLiteral("Leasing"));
    // The check box carries its own caption and therefore spans both columns.
    grid->addWidget(isLeasing, 0, 0, 1, 2);
    bank = forms::lineBox(leasing, QStringLiteral("orderDetails__leasingBank"), look);
    forms::addRow(grid, QStringLiteral("Leasing bei"), bank);
    date = forms::lineBox(leasing, QStringLiteral("orderDetails__leasingDate"), look);
    forms::addRow(grid, QStringLiteral("Leasing Datum"), date);
    return leasing;
}

void addPageButtons(QToolBar *bar, QAction *&notes, QAction *&documents, QAction *&remind) {
    notes = forms::addButton(bar, QStringLiteral("notes"), QStringLiteral("Notizen"), QIcon(),
                             QStringLiteral("Notizen anzeigen und erfassen"));
    documents = forms::addButton(bar, QStringLiteral("documents"), QStringLiteral("Dokumente"),
                                 QIcon(), QStringLiteral("Dokumente anzeigen und erfassen"));
    remind = forms::addButton(bar, QStringLiteral("remind"), QStringLiteral("Wiedervorlage"),
                              QIcon(), QStringLiteral("Zur Wiedervorlage hinzufügen"));
}

// The keys must equal the names under "orderDetails" in the record, since callers build their
// paths from them. The array holds copies of the pointers, so it has to be asked for after the
// boxes were created; before that the pointers are null.
std::array<std::pair<QLineEdit *, const char *>, 9> CustomerBoxes::keyed() const {
    return {{{customerId, "customerId"},
             {company, "company"},
             {street, "street"},
             {address, "address"},
             {zip, "zip"},
             {city, "city"},
             {contact, "contact"},
             {telephone, "telephone"},
             {email, "email"}}};
}

// An answer without a current record gives a customer with its default values. The cast assigns
// just the base part, and kontakt, which the base does not have, is put together separately.
Kunde customerOf(const ZTConsumer &answer) {
    Kunde k;
    if (!answer.dataset || !answer.dataset->hasCurrent())
        return k;
    // The fields every window reads of a customer come from the one reading.
    static_cast<customers::Customer &>(k) = customers::fromRecord(*answer.dataset);
    // A boolean counts as no value here, so it does not show up as text in the contact.
    const auto field = [&answer](const char *name) {
        const Variant v = answer.getValue(Variant(QLatin1String(name)));
        return v.isBool() || v.isEmptyOrNull() ? QString() : v.toString();
    };
    k.kontakt = field("anvorname") + u' ' + field("anname");
    return k;
}

// Also returns false when the request came back without data; in both cases the boxes keep their
// contents, because nothing is written before the check.
bool pickCustomerInto(const CustomerBoxes &b) {
    const Module4::PickResult picked = Module4::selectKunde(true);
    if (!picked.request || !picked.request->hasData)
        return false;
    const Kunde k = customerOf(*picked.request);
    b.customerId->setText(k.kdnr);
    b.company->setText(k.firma);
    b.street->setText(k.street);
    b.zip->setText(k.plz);
    b.city->setText(k.ort);
    b.contact->setText(k.kontakt);
    b.telephone->setText(k.phone);
    b.email->setText(k.email);
    return true;
}

void initConfigGrid(QTableWidget *grid) {
    forms::setColumns(grid, {QStringLiteral("Bestell-Code"), QStringLiteral("Bezeichnung")},
                      {1500, 7500});
}

// The two cells must stay in the order of the columns set by initConfigGrid: part number first,
// then label.
void addConfigRow(QTableWidget *grid, const std::shared_ptr<jsonBag> &item) {
    forms::addTextRow(grid, {shownText(value(item, QStringLiteral("partNumber"))),
                             shownText(value(item, QStringLiteral("label")))});
}

void showObjectPage(ObjectPage page, const QString &object, qint64 id, const QString &title,
                    const QString &label) {
    const QString caption = shell::translate(title) + u' ' + label;
    // For "qfleet_truck" and id 7 this is "object=qfleet_truck&object_id=7". Only the documents
    // page uses it; the notes take object and id as separate arguments.
    const QString ofObject = QStringLiteral("object=%1&object_id=%2").arg(object).arg(id);
    switch (page) {
    case ObjectPage::Notes:
        showRecordPage("NoticesController", object.toLatin1().constData(), id, caption);
        break;
    case ObjectPage::Documents:
        shell::showWebModule({.module = QStringLiteral("DocumentsController"),
                              .action = QStringLiteral("doShow"),
                              .modal = true,
                              .params = ofObject,
                              .title = caption});
        break;
    case ObjectPage::Reminder:
        // The reminder page names the id "id_object".
        shell::showWebModule(
            {.module = QStringLiteral("MerklisteController"),
             .action = QStringLiteral("doEdit"),
             .modal = true,
             .params = QStringLiteral("object=%1&id_object=%2").arg(object).arg(id),
             .title = caption,
             .widthTwips = Module4::pixelToTwipsX(500),
             .heightTwips = Module4::pixelToTwipsY(500)});
        break;
    }
}

void showObjectPage(const QString &key, const QString &object, qint64 id,
                    const std::array<const char *, 3> &titles, const QString &label) {
    // The enum value also serves as the index into titles: "documents" gives 1 and so the second
    // title. Reordering ObjectPage would therefore mix up the titles of the callers.
    const ObjectPage page = key == u"notes"       ? ObjectPage::Notes
                            : key == u"documents" ? ObjectPage::Documents
                                                  : ObjectPage::Reminder;
    showObjectPage(page, object, id, QString::fromUtf8(titles[size_t(page)]), label);
}

namespace {

// Both tables are read by position and must stay equal in length and order: position 2 is "rental"
// in the record and "Mietfahrzeug" on the screen. A new use needs an entry in each.
const char *const kUses[] = {"customer", "storage", "rental", "test", "demo"};
const char *const kUseCaptions[] = {"Endkunde", "Lagerfahrzeug", "Mietfahrzeug", "Test-Fahrzeug",
                                    "Demo-Fahrzeug"};
// The position is the number stored in the record, so inserting an entry in the middle would
// change the meaning of saved salutations.
const char *const kSalutations[] = {"---", "Herr", "Frau", "Divers"};

} // namespace

// Compares exactly, including case, and only text can match. A missing or null use ends at -1 like
// an unknown one.
int useIndex(const Variant &use) {
    for (int i = 0; i < int(std::size(kUses)); ++i)
        if (use.isText() && use.toString() == QLatin1String(kUses[i]))
            return i;
    return -1;
}

// The reverse of useIndex for the five known keys; the bounds check makes -1 from an empty
// drop-down give an empty text instead of reading outside the table.
QString useKey(int index) {
    return index >= 0 && index < int(std::size(kUses)) ? QString::fromLatin1(kUses[index])
                                                       : QString();
}

QStringList useCaptions() {
    QStringList out;
    for (const char *c : kUseCaptions)
        out << QString::fromUtf8(c);
    return out;
}

QString salutationText(const Variant &v) {
    // The range is checked before the table is read, and the comparison with the double rejects
    // fractions: 2 gives "Frau", while 1.5 equals no whole position and gives an empty text. 0
    // gives "---", which is not empty and so does select an entry.
    if (v.isNumber()) {
        const qint64 n = v.toInt64();
        return n >= 0 && n < qint64(std::size(kSalutations)) && v.toDouble() == double(n)
                   ? QString::fromLatin1(kSalutations[n])
                   : QString();
    }
    // A text passes only if it equals one of the entries, so a caller can look the result up in a
    // drop-down filled with the same captions.
    for (const char *s : kSalutations)
        if (v.isText() && v.toString() == QLatin1String(s))
            return v.toString();
    return {};
}

// Without a translator in the session the raw status key is shown.
QString statusText(const QString &status) {
    if (!session().translator)
        return status;
    return session()
        .translator->translate(Variant(status), false, QStringLiteral("QFleetOrderStatus"))
        .toString();
}

} // namespace vertriebfields
