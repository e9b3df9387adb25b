/*
 * Walks nested JSON objects by dotted path, turns numbers into text and back, and moves single
 * records to and from the server. Amounts travel as whole numbers of ten-thousandths, so no step
 * goes through floating point. Server text and typed text take separate readers, because a point
 * means something different in each. The request functions keep a failed request apart from an
 * answer without a record, so that each failure is reported once. recordId decides for loading and
 * for writing alike whether an answer counts as a record.
 */
#include "distribution/resttree.h"

#include "core/betraganzeige.h"
#include "core/jsonbag.h"
#include "core/module4_amounts.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/ztnetconsumer.h"
#include "platform/widgets/inputguard.h"
#include "shell/haupt_services.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QValidator>

namespace resttree {

namespace {

// Judges the text after each edit in three stages: its shape, whether it already is a number, then
// its range. Text that is not yet a number stays Intermediate, so "-" or "," can be typed on the
// way to one.
class RangeValidator : public QValidator {
public:
    RangeValidator(int minimum, int maximum, QObject *parent)
        : QValidator(parent)
        , min_(minimum)
        , max_(maximum) {}

    State validate(QString &input, int &) const override {
        static const QRegularExpression shape(
            QRegularExpression::anchoredPattern(QStringLiteral(R"(\s*[+-]?[0-9]*[.,]?[0-9]*\s*)")));
        // With a minimum of 0 or more the minus is refused at once; otherwise a lone "-" would
        // pass as an unfinished number.
        if (!shape.match(input).hasMatch() || (min_ >= 0 && input.contains(u'-')))
            return Invalid;
        const auto n = exactNumber(input);
        if (!n)
            return Intermediate;
        // The limits are scaled like the value, so decimals count exactly: with a maximum of 100,
        // "100,5" gives 1005000, which is above 1000000 and is refused.
        const auto scaled = Module4::readDecimal(n->toString(), 4);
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

// Builds the canonical text from the matched digits instead of converting to double, so no decimal
// is lost: "007,50" becomes "7.5" and ",5" becomes "0.5". A sign or decimal mark without any digit
// is no number.
std::optional<Variant> exactNumber(const QString &text) {
    static const QRegularExpression number(QStringLiteral(R"(^([+-]?)([0-9]*)(?:[.,]([0-9]*))?$)"));
    const auto m = number.match(text.trimmed());
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    QString whole = m.captured(2);
    // Stops at one digit, so "000" keeps a single zero.
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString fraction = m.captured(3);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString canonical = whole + (fraction.isEmpty() ? QString() : u'.' + fraction);
    // A zero loses its sign: "-0,00" has been reduced to "0" by now.
    if (m.captured(1) == u"-" && canonical != u"0")
        canonical.prepend(u'-');
    return Variant::decimal(canonical);
}

QString numberText(const Variant &v) {
    if (!v.isNumber())
        return {};
    return v.toString().replace(u'.', QLocale().decimalPoint());
}

Variant value(const std::shared_ptr<jsonBag> &bag, const QString &path) {
    std::shared_ptr<jsonBag> at = bag;
    const QStringList names = path.split(u'.');
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Checks the container before each step, so a null bag, a list or a plain value on the way
        // ends the walk with an empty result.
        if (!at || at->IsArray() || !at->Exists(names[i]))
            return {};
        const Variant v = at->Item(names[i]);
        if (i == names.size() - 1)
            return v;
        // A value that holds no JSON tree is caught by the check at the start of the next round.
        at = jsonBag::fromVariant(v);
    }
    return {};
}

std::shared_ptr<jsonBag> object(const std::shared_ptr<jsonBag> &bag, const QString &path) {
    const auto o = jsonBag::fromVariant(value(bag, path));
    return o && !o->IsArray() ? o : nullptr;
}

// Walks all names but the last, creating objects as needed, then stores under the last one. A path
// without a dot skips the loop and writes straight into bag.
void setValue(jsonBag &bag, const QString &path, const Variant &v) {
    const QStringList names = path.split(u'.');
    jsonBag *at = &bag;
    std::shared_ptr<jsonBag> hold;
    for (qsizetype i = 0; i + 1 < names.size(); ++i) {
        auto next = at->bag(names[i]);
        if (!next || next->IsArray())
            next = at->AddNewObject(names[i]);
        // at is a raw pointer, so hold keeps the current object alive until the next step has been
        // taken from it.
        hold = next;
        at = hold.get();
    }
    at->setItem(names.last(), v);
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

std::optional<qint64> amountOfText(const QString &text) {
    return Module4::readEingabe(text).betrag();
}

std::optional<qint64> amountOf(const Variant &v) {
    if (v.isEmptyOrNull() || v.isObject() || v.isBool())
        return std::nullopt;
    // A currency value already carries the scaled number, so it needs no way through text.
    if (v.kind() == Variant::Kind::Currency)
        return v.currencyScaled();
    // The server's form: a point is its decimal mark, never a thousands one.
    const QString text = v.toString().trimmed();
    return text.isEmpty() ? std::nullopt : Module4::readDecimal(text, 4);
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
    // Must come before the check of the answer, or a failed request would bring up a second
    // message.
    if (!net.Success())
        return nullptr;
    if (!reply || reply->IsArray() || !recordId(reply)) {
        reportNoRecord(what);
        return nullptr;
    }
    return reply;
}

bool reload(std::shared_ptr<jsonBag> &bag, const QString &path, const QString &what,
            const std::function<void()> &emptied) {
    // The new empty bag is in place before emptied runs, so a callback that reads bag finds
    // nothing of the old record. When loading fails, bag stays this empty object and is never
    // null.
    bag = std::make_shared<jsonBag>();
    emptied();
    std::shared_ptr<jsonBag> record = loadRecord(path, what);
    if (!record)
        return false;
    bag = std::move(record);
    return true;
}

std::optional<std::shared_ptr<jsonBag>> send(const QString &method, const QString &path,
                                             const jsonBag *body) {
    ZTNetConsumer net;
    net.setMethod(method);
    if (body)
        net.setJsonBody(*body);
    std::shared_ptr<jsonBag> reply = net.request(path);
    // The two empty results differ: nullopt is a failed request, while a null pointer inside the
    // optional is a successful one without an answer.
    if (!net.Success())
        return std::nullopt;
    return reply;
}

bool openRecord(const QString &window, const QString &operation, const Variant &id,
                const QString &caption) {
    if (!windows::hasOperation(window, operation)) {
        shell::notAvailable(caption);
        return false;
    }
    // Null and objects become empty text here, so they end in the same message as any other
    // unusable id.
    const auto number = windows::parseId(Variant(shownText(id).trimmed()));
    if (!number) {
        ZTBox().show(QStringLiteral("Der Datensatz kann nicht geöffnet werden: \"%1\" ist keine "
                                    "gültige Nummer.")
                         .arg(shownText(id)),
                     ZTBox::vbOKOnly | ZTBox::vbExclamation, caption);
        return false;
    }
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

std::shared_ptr<jsonBag> writtenRecord(const std::shared_ptr<jsonBag> &reply, const QString &what) {
    // The write itself has succeeded by now, so a missing record gets the message that the data
    // was sent, not that loading failed.
    if (reply && !reply->IsArray() && recordId(reply))
        return reply;
    reportNoRecord(what, Answer::Write);
    return nullptr;
}

} // namespace resttree
