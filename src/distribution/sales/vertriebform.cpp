/*
 * Converts between the loaded record tree, the input boxes and fixed-point amounts, and builds the
 * widgets the sales windows share. Nearly all reading goes through value, which walks a dotted
 * path; object, recordId and addConfigRow rest on it. Typed numbers pass through exactNumber,
 * amounts through amountOfText, and the range validator uses both in turn. loadRecord,
 * writtenRecord and openRecord let a record through only when its id parses, and tell the user
 * otherwise. The functions keep no state between calls apart from constant tables and compiled
 * patterns.
 */
#include "distribution/sales/vertriebform.h"

#include "core/jsonbag.h"
#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "platform/widgets/inputguard.h"

#include "common/replyrecords.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "net/ztnetconsumer.h"
#include "platform/widgets/forms.h"
#include "shell/haupt_services.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QValidator>

namespace vertriebform {

namespace {

// Judges the text on every edit in three steps: its shape, whether it is a number yet, and its
// range in ten-thousandths. Whole-number bounds thus also work for typed fractions.
class RangeValidator : public QValidator {
public:
    RangeValidator(int minimum, int maximum, QObject *parent)
        : QValidator(parent)
        , min_(minimum)
        , max_(maximum) {}

    State validate(QString &input, int &) const override {
        static const QRegularExpression shape(
            QRegularExpression::anchoredPattern(QStringLiteral(R"(\s*[+-]?[0-9]*[.,]?[0-9]*\s*)")));
        // The shape lets unfinished text such as "", "-" or "5," through. A minus is refused at
        // once when the range starts at zero or above, since it could never lead to a valid number
        // there.
        if (!shape.match(input).hasMatch() || (min_ >= 0 && input.contains(u'-')))
            return Invalid;
        // No digit typed so far, for example a lone "+" or ",": Intermediate lets the user go on
        // typing.
        const auto n = exactNumber(input);
        if (!n)
            return Intermediate;
        const auto scaled = amountOfText(n->toString());
        // The bounds are widened to 64 bits before scaling, so large limits do not overflow an
        // int. With a maximum of 100, "100,5" becomes 1005000, exceeds 1000000 and is refused.
        if (!scaled || *scaled < qint64(min_) * 10000 || *scaled > qint64(max_) * 10000)
            return Invalid;
        return Acceptable;
    }

private:
    int min_;
    int max_;
};

} // namespace

void limitRange(QLineEdit *box, int minimum, int maximum) {
    // The box is the validator's parent and deletes it with itself.
    box->setValidator(new RangeValidator(minimum, maximum, box));
    guardValidator(box, QStringLiteral("Dieses Feld nimmt nur eine Zahl von %1 bis %2 an.")
                            .arg(minimum)
                            .arg(maximum));
}

// Works on the digits as text and never goes through a double, so no binary rounding creeps in.
// "-007,50" splits into sign, "007" and "50", loses its needless zeros and ends as "-7.5".
std::optional<Variant> exactNumber(const QString &text) {
    static const QRegularExpression number(QStringLiteral(R"(^([+-]?)([0-9]*)(?:[.,]([0-9]*))?$)"));
    const auto m = number.match(text.trimmed());
    // The pattern alone would accept a bare sign or decimal mark, so at least one digit is
    // demanded on either side. "5," and ",5" both pass, giving 5 and 0.5.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    QString whole = m.captured(2);
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString fraction = m.captured(3);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString canonical = whole + (fraction.isEmpty() ? QString() : u'.' + fraction);
    // Zero never keeps a minus: "-0,00" has been reduced to "0" by now.
    if (m.captured(1) == u"-" && canonical != u"0")
        canonical.prepend(u'-');
    return Variant::decimal(canonical);
}

QString numberText(const Variant &v) {
    if (!v.isNumber())
        return {};
    return v.toString().replace(u'.', QLocale().decimalPoint());
}

// Descends one object per name. A missing key, a list or a plain value in the middle of the path
// ends the walk with an empty result, while the last name may hold a value of any kind, objects
// included.
Variant value(const std::shared_ptr<jsonBag> &bag, const QString &path) {
    std::shared_ptr<jsonBag> at = bag;
    const QStringList names = path.split(u'.');
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!at || at->IsArray() || !at->Exists(names[i]))
            return {};
        const Variant v = at->Item(names[i]);
        if (i == names.size() - 1)
            return v;
        // Yields no bag when the value is no object; the test at the top of the next round then
        // returns empty.
        at = jsonBag::fromVariant(v);
    }
    return {};
}

std::shared_ptr<jsonBag> object(const std::shared_ptr<jsonBag> &bag, const QString &path) {
    const auto o = jsonBag::fromVariant(value(bag, path));
    return o && !o->IsArray() ? o : nullptr;
}

// Walks to the parent of the last name, creating objects as needed, and stores there. For
// "mandant.id" the loop runs once, for "mandant", and "id" is set on the result.
void setValue(jsonBag &bag, const QString &path, const Variant &v) {
    const QStringList names = path.split(u'.');
    jsonBag *at = &bag;
    // Keeps the object behind the raw pointer alive after next goes out of scope at the end of
    // each round.
    std::shared_ptr<jsonBag> hold;
    for (qsizetype i = 0; i + 1 < names.size(); ++i) {
        auto next = at->bag(names[i]);
        if (!next || next->IsArray())
            next = at->AddNewObject(names[i]);
        hold = next;
        at = hold.get();
    }
    at->setItem(names.last(), v);
}

QAction *toolButton(QToolBar *bar, const QString &key, const QString &caption,
                    const QString &toolTip) {
    QAction *a = bar->addAction(caption);
    a->setObjectName(key);
    a->setToolTip(toolTip.isEmpty() ? caption : toolTip);
    return a;
}

QToolButton *dotsButton(QWidget *parent, const QString &name) {
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QStringLiteral("..."));
    return b;
}

QWidget *withButton(QWidget *parent, QWidget *box, QWidget *button) {
    auto *row = new QWidget(parent);
    auto *h = new QHBoxLayout(row);
    // Without margins the row lines up with the plain boxes above and below it.
    h->setContentsMargins(0, 0, 0, 0);
    box->setParent(row);
    button->setParent(row);
    h->addWidget(box, 1);
    h->addWidget(button);
    return row;
}

// Pairs the address of each box pointer with its control name and caption, so the loop can create
// a box and store it in one go. The address line is a separate parameter because CustomerBoxes has
// no member for it and the picker leaves it untouched.
void addCustomerBoxes(QWidget *page, QGridLayout *grid, CustomerBoxes &b, QLineEdit *&address) {
    const std::pair<QLineEdit **, std::pair<const char *, const char *>> boxes[] = {
        {&b.company, {"orderDetails__company", "Firma"}},
        {&b.street, {"orderDetails__street", "Strasse"}},
        {&address, {"orderDetails__address", "Adresszusatz"}},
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

// Without a current record every field stays empty.
Kunde customerOf(const ZTConsumer &answer) {
    Kunde k;
    if (!answer.dataset || !answer.dataset->hasCurrent())
        return k;
    // The fields every window reads of a customer come from the one reading.
    const customers::Customer c = customers::fromRecord(*answer.dataset);
    k.kdnr = c.kdnr;
    k.freiekdnr = c.freiekdnr;
    k.firma = c.firma;
    k.strasse = c.street;
    k.plz = c.plz;
    k.ort = c.ort;
    k.land = c.land;
    k.tel = c.phone;
    k.email = c.email;
    const auto field = [&answer](const char *name) {
        const Variant v = answer.getValue(Variant(QLatin1String(name)));
        // A Boolean in a name field counts as blank, so its text form never ends up in the
        // contact.
        return v.isBool() || v.isEmptyOrNull() ? QString() : v.toString();
    };
    k.kontakt = field("anvorname") + u' ' + field("anname");
    return k;
}

// All eight pointers must be set, customerId included, as they are used unchecked. Each box is
// overwritten, also with empty text, so nothing of an earlier customer remains in them. Cancelling
// leaves the boxes as they were.
bool pickCustomerInto(const CustomerBoxes &b) {
    const Module4::PickResult picked = Module4::selectKunde(true);
    if (!picked.request || !picked.request->hasData)
        return false;
    const Kunde k = customerOf(*picked.request);
    b.customerId->setText(k.kdnr);
    b.company->setText(k.firma);
    b.street->setText(k.strasse);
    b.zip->setText(k.plz);
    b.city->setText(k.ort);
    b.contact->setText(k.kontakt);
    b.telephone->setText(k.tel);
    b.email->setText(k.email);
    return true;
}

QTableWidget *plainGrid(QWidget *parent, const QString &name) {
    auto *grid = new QTableWidget(parent);
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    return grid;
}

// Can be called again on a filled grid. clear() removes items and headers but keeps the
// dimensions, hence the explicit row count of zero.
void setColumns(QTableWidget *grid, const QStringList &captions, const QList<int> &twips) {
    grid->clear();
    grid->setRowCount(0);
    grid->setColumnCount(int(captions.size()));
    grid->setHorizontalHeaderLabels(captions);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The lists may differ in length; columns without a width keep the default.
    for (int c = 0; c < captions.size() && c < twips.size(); ++c)
        grid->setColumnWidth(c, Module4::twipsToPixelX(twips[c]));
}

// The columns must be set first: texts beyond the last column are dropped, so a grid without
// columns would gain only blank rows. The grid takes ownership of the items.
void addTextRow(QTableWidget *grid, const QStringList &texts) {
    const int row = grid->rowCount();
    grid->insertRow(row);
    for (int c = 0; c < texts.size() && c < grid->columnCount(); ++c)
        grid->setItem(row, c, new QTableWidgetItem(texts[c]));
}

void initConfigGrid(QTableWidget *grid) {
    setColumns(grid, {QStringLiteral("Bestell-Code"), QStringLiteral("Bezeichnung")}, {1500, 7500});
}

void addConfigRow(QTableWidget *grid, const std::shared_ptr<jsonBag> &item) {
    addTextRow(grid, {shownText(value(item, QStringLiteral("partNumber"))),
                      shownText(value(item, QStringLiteral("label")))});
}

// Notes on order 7 send "object=qfleet_order&object_id=7". All three pages are modal, but only the
// notes ask for the shared window and only the reminder sets a size.
void showObjectPage(ObjectPage page, const QString &object, qint64 id, const QString &title,
                    const QString &label) {
    shell::WebModuleRequest r;
    r.modal = true;
    r.title = shell::translate(title) + u' ' + label;
    switch (page) {
    case ObjectPage::Notes:
        r.module = QStringLiteral("NoticesController");
        r.action = QStringLiteral("doShow");
        r.params = QStringLiteral("object=%1&object_id=%2").arg(object).arg(id);
        r.sharedWindow = true;
        break;
    case ObjectPage::Documents:
        r.module = QStringLiteral("DocumentsController");
        r.action = QStringLiteral("doShow");
        r.params = QStringLiteral("object=%1&object_id=%2").arg(object).arg(id);
        break;
    case ObjectPage::Reminder:
        // The reminder page names the id "id_object".
        r.module = QStringLiteral("MerklisteController");
        r.action = QStringLiteral("doEdit");
        r.params = QStringLiteral("object=%1&id_object=%2").arg(object).arg(id);
        // The request takes twips, so the pixel size is converted.
        r.widthTwips = Module4::pixelToTwipsX(500);
        r.heightTwips = Module4::pixelToTwipsY(500);
        break;
    }
    shell::showWebModule(r);
}

namespace {

// Stored keys and shown captions match by position; a new use must be added at the same place in
// both arrays.
const char *const kUses[] = {"customer", "storage", "rental", "test", "demo"};
const char *const kUseCaptions[] = {"Endkunde", "Lagerfahrzeug", "Mietfahrzeug", "Test-Fahrzeug",
                                    "Demo-Fahrzeug"};
const char *const kSalutations[] = {"---", "Herr", "Frau", "Divers"};

} // namespace

int useIndex(const Variant &use) {
    for (int i = 0; i < int(std::size(kUses)); ++i)
        if (use.isText() && use.toString() == QLatin1String(kUses[i]))
            return i;
    return -1;
}

// Reverse of useIndex: index 1 gives "storage", and the -1 for an unknown use gives an empty key.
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
    if (v.isNumber()) {
        const qint64 n = v.toInt64();
        // The range is tested before the array is read, and the comparison as double rejects
        // fractions: 1.5 gives an empty text, not "Herr".
        return n >= 0 && n < qint64(std::size(kSalutations)) && v.toDouble() == double(n)
                   ? QString::fromLatin1(kSalutations[n])
                   : QString();
    }
    for (const char *s : kSalutations)
        if (v.isText() && v.toString() == QLatin1String(s))
            return v.toString();
    return {};
}

QString keyOfControl(const QString &controlName) {
    return QString(controlName).replace(QLatin1String("__"), QLatin1String("."));
}

QString shownText(const Variant &v) {
    return v.isEmptyOrNull() || v.isObject() ? QString() : v.toString();
}

QString displayText(const Variant &v) {
    return v.isNumber() ? numberText(v) : shownText(v);
}

// Four decimal places are kept, so "1,25" becomes 12500. Blank text is no amount, which differs
// from zero.
std::optional<qint64> amountOfText(const QString &text) {
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return Module4::readDecimal(text.trimmed(), 4);
}

// Currency values already hold the scaled number and skip the detour through text. Booleans are
// turned away because they are no amounts.
std::optional<qint64> amountOf(const Variant &v) {
    if (v.isEmptyOrNull() || v.isObject() || v.isBool())
        return std::nullopt;
    if (v.kind() == Variant::Kind::Currency)
        return v.currencyScaled();
    return amountOfText(v.toString());
}

Variant amountValue(qint64 scaled) {
    return Variant::currency(scaled);
}

QString plainAmount(qint64 scaled) {
    // The plain form of the number, with the locale's decimal mark.
    QString text = Variant::currency(scaled).toString();
    return text.replace(u'.', QLocale().decimalPoint());
}

std::optional<qint64> recordId(const std::shared_ptr<jsonBag> &bag) {
    const Variant id = value(bag, QStringLiteral("id"));
    if (id.isEmptyOrNull() || id.isObject())
        return std::nullopt;
    // Going through text treats the number 7 and the text "7" alike.
    return windows::parseId(Variant(id.toString()));
}

std::shared_ptr<jsonBag> loadRecord(const QString &path, const QString &what) {
    ZTNetConsumer net;
    const std::shared_ptr<jsonBag> reply = net.request(path);
    // Tested before the content, so a failed request does not bring up a second message here.
    if (!net.Success())
        return nullptr;
    if (!reply || reply->IsArray() || !recordId(reply)) {
        reportNoRecord(what);
        return nullptr;
    }
    return reply;
}

bool openRecord(const QString &window, const QString &operation, const Variant &id,
                const QString &caption) {
    // The window is checked before the id, so a missing window is reported even when the id is
    // unusable.
    if (!windows::hasOperation(window, operation)) {
        shell::notAvailable(caption);
        return false;
    }
    const auto number = windows::parseId(Variant(shownText(id).trimmed()));
    if (!number) {
        ZTBox().show(QStringLiteral("Der Datensatz kann nicht geöffnet werden: \"%1\" ist keine "
                                    "gültige Nummer.")
                         .arg(shownText(id)),
                     ZTBox::vbOKOnly | ZTBox::vbExclamation, caption);
        return false;
    }
    // Passes on the parsed number, not the original value; the text " 12 " opens record 12.
    return windows::call(window, operation, Variant(*number));
}

void reportNoRecord(const QString &what, Answer answer) {
    const QString text =
        answer == Answer::Load
            ? what + QStringLiteral(" konnte nicht geladen werden: Der Server hat keinen "
                                    "Datensatz geliefert.")
            : what + QStringLiteral(" wurde gesendet, aber die Antwort des Servers enthält "
                                    "keinen Datensatz. Bitte öffnen Sie den Datensatz erneut, "
                                    "bevor Sie weiterarbeiten.");
    ZTBox().show(text, ZTBox::vbOKOnly | ZTBox::vbExclamation, QStringLiteral("Fehler"));
}

// The message says the data was sent, so call this only once the request itself is known to have
// succeeded.
std::shared_ptr<jsonBag> writtenRecord(const std::shared_ptr<jsonBag> &reply, const QString &what) {
    if (reply && !reply->IsArray() && recordId(reply))
        return reply;
    reportNoRecord(what, Answer::Write);
    return nullptr;
}

QString statusText(const QString &status) {
    // Without a translator in the session the raw status key is shown.
    if (!session().translator)
        return status;
    return session()
        .translator->translate(Variant(status), false, QStringLiteral("QFleetOrderStatus"))
        .toString();
}

} // namespace vertriebform
