#include "core/keyfilter.h"

#include "platform/widgets/inputguard.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace Module4 {

namespace {

constexpr int Backspace = 8;

bool isDigit(int k) {
    return k >= '0' && k <= '9';
}

// A "." at or after the 4th character.
bool dotFromFourth(const QString &text) {
    return text.indexOf(u'.', 3) >= 0;
}

int numeric(int k) {
    return isDigit(k) || k == Backspace ? k : 0;
}

// An amount as the session's language writes it ("48.500,00"): points group
// the thousands before the one decimal comma; the readers of the amounts
// refuse a text that could mean two amounts.
int waehrung(int k, const QString &text) {
    if (isDigit(k) || k == Backspace)
        return k;
    if (k == '.' || k == ',')
        return text.contains(u',') || text.endsWith(u'.') ? 0 : k;
    return 0;
}

int mmyy(int k, QLineEdit *box) {
    const QString text = box->text();
    const qsizetype n = text.size();
    if (isDigit(k)) {
        const bool full =
            n == 2 || (n == 10 && dotFromFourth(text)) || (n == 7 && !dotFromFourth(text));
        return full ? 0 : k;
    }
    if (k == '.')
        return n == 2 || n == 5 ? k : 0;
    if (k == '-') {
        box->clear();
        return k;
    }
    return k == Backspace ? k : 0;
}

int reifenlayout(int k, QLineEdit *box) {
    const QString text = box->text();
    if (isDigit(k)) {
        if (text == u"-" || text == u"x")
            box->clear();
        return k;
    }
    if (k == '-' || k == 'x') {
        if (text.isEmpty())
            return k;
        box->setText(QString(QChar(k)));
        return 0;
    }
    return k == Backspace ? k : 0;
}

int skl(int k, const QString &text) {
    if (k >= '0' && k <= '6')
        return text.isEmpty() ? k : 0;
    if (k == 'c' || k == 'd')
        return text == u"6" ? k : 0;
    return k == Backspace ? k : 0;
}

// The percentage boxes of the invoice totals: one decimal comma (a point is
// entered as a comma), and a minus sign only in front.
int prozent(int k, QLineEdit *box) {
    if (isDigit(k) || k == Backspace)
        return k;
    const QString text = box->text();
    if (k == '.' || k == ',')
        return text.contains(u',') ? 0 : ',';
    if (k == '-')
        return box->cursorPosition() == 0 && !text.contains(u'-') ? k : 0;
    return 0;
}

} // namespace

bool isFilteredKind(const QString &kind) {
    static const QStringList kinds{"0",    "numeric",      "1",   "waehrung",
                                   "mmyy", "reifenlayout", "skl", "prozent"};
    return kinds.contains(kind);
}

int keyFilter(const QString &kind, int &keyCode, QLineEdit *box) {
    const int k = keyCode;
    if (kind == u"0" || kind == u"numeric")
        keyCode = numeric(k);
    else if (kind == u"1" || kind == u"waehrung")
        keyCode = waehrung(k, box->text());
    else if (kind == u"mmyy")
        keyCode = mmyy(k, box);
    else if (kind == u"reifenlayout")
        keyCode = reifenlayout(k, box);
    else if (kind == u"skl")
        keyCode = skl(k, box->text());
    else if (kind == u"prozent")
        keyCode = prozent(k, box);
    return keyCode;
}

namespace {

std::optional<InputGuard::Result> typeInto(const KeyFilter::Rule &rule, const QLineEdit &box,
                                           const QString &inserted) {
    QLineEdit scratch;
    InputGuard::copyEditState(box, scratch);
    for (const QChar c : inserted) {
        if (c < u' ' || c == u'\x7f' || c.isSurrogate())
            return std::nullopt;
        const QString before = scratch.text();
        const int code = rule(c.unicode(), &scratch);
        if (code != 0)
            scratch.insert(QString(QChar(code)));
        else if (scratch.text() == before) // swallowed, not a text the filter set itself
            return std::nullopt;
    }
    return InputGuard::Result{scratch.text(), scratch.cursorPosition()};
}

KeyFilter::Rule kindRule(const QString &kind) {
    return [kind](int code, QLineEdit *box) {
        keyFilter(kind, code, box);
        return code;
    };
}

} // namespace

std::optional<QString> typedThrough(const QString &kind, const QLineEdit &box,
                                    const QString &inserted) {
    if (!isFilteredKind(kind))
        return InputGuard::plainInsert(box, inserted).text;
    const auto result = typeInto(kindRule(kind), box, inserted);
    return result ? std::optional<QString>(result->text) : std::nullopt;
}

QString kindDescription(const QString &kind) {
    if (kind == u"0" || kind == u"numeric")
        return QStringLiteral("Dieses Feld nimmt nur Ziffern an.");
    if (kind == u"1" || kind == u"waehrung")
        return QStringLiteral("Dieses Feld nimmt nur einen Betrag an: Ziffern, "
                              "Tausenderpunkte und höchstens ein Komma.");
    if (kind == u"mmyy")
        return QStringLiteral(
            "Dieses Feld nimmt nur ein Datum der Form MM.JJJJ oder TT.MM.JJJJ an.");
    if (kind == u"reifenlayout")
        return QStringLiteral(
            "Dieses Feld nimmt nur Ziffern oder ein einzelnes \"-\" oder \"x\" an.");
    if (kind == u"skl")
        return QStringLiteral(
            "Dieses Feld nimmt nur eine Ziffer von 0 bis 6 an, nach 6 auch c oder d.");
    if (kind == u"prozent")
        return QStringLiteral(
            "Dieses Feld nimmt nur Ziffern, ein Dezimalkomma und ein Minus am Anfang an.");
    return {};
}

} // namespace Module4

KeyFilter::KeyFilter(const QString &kind, QLineEdit *box)
    : QObject(box)
    , kind_(kind)
    , rule_(Module4::kindRule(kind))
    , filters_(Module4::isFilteredKind(kind))
    , box_(box) {}

KeyFilter::KeyFilter(Rule rule, QLineEdit *box)
    : QObject(box)
    , rule_(std::move(rule))
    , filters_(true)
    , box_(box) {}

KeyFilter *KeyFilter::install(QLineEdit *box, const QString &kind) {
    auto *filter = new KeyFilter(kind, box);
    box->installEventFilter(filter);
    if (filter->filters_)
        InputGuard::install(
            box,
            [rule = filter->rule_](const QLineEdit &b, const QString &inserted) {
                return Module4::typeInto(rule, b, inserted);
            },
            Module4::kindDescription(kind));
    return filter;
}

KeyFilter *KeyFilter::install(QLineEdit *box, Rule rule, const QString &description) {
    auto *filter = new KeyFilter(std::move(rule), box);
    box->installEventFilter(filter);
    InputGuard::install(
        box,
        [rule = filter->rule_](const QLineEdit &b, const QString &inserted) {
            return Module4::typeInto(rule, b, inserted);
        },
        description);
    return filter;
}

bool KeyFilter::eventFilter(QObject *watched, QEvent *event) {
    if (watched != box_ || event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    int code = 0;
    if (key->key() == Qt::Key_Backspace) {
        code = 8;
    } else {
        const QString text = key->text();
        if (text.isEmpty() || (text.size() == 1 && (text[0] < u' ' || text[0] == u'\x7f')) ||
            (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        if (text.size() != 1) // composed input of several characters fits no kind
            return filters_;
        code = text[0].unicode();
    }
    const int typed = code;
    code = rule_(code, box_);
    if (code == 0)
        return true;
    if (code != typed) {
        box_->insert(QString(QChar(code)));
        return true;
    }
    return false;
}
