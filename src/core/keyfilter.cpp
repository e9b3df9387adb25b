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

// Whether a text can still grow into an amount as the session's language
// writes it ("48.500,00"): points group the thousands, in groups of three
// after a first group of one to three digits, before the one decimal comma.
bool canStillBeAmount(const QString &text) {
    const QStringList parts = text.split(u',');
    if (parts.size() > 2 || (parts.size() == 2 && parts[1].contains(u'.')))
        return false;
    const QStringList groups = parts[0].split(u'.');
    if (groups.size() == 1)
        return true;
    const QString &first = groups.front();
    if (first.isEmpty() || first.size() > 3 || first.startsWith(u'0'))
        return false;
    for (qsizetype i = 1; i < groups.size(); ++i) {
        // Only the group being typed may still be short.
        const bool open = i == groups.size() - 1 && parts.size() == 1;
        if (open ? groups[i].size() > 3 : groups[i].size() != 3)
            return false;
    }
    return true;
}

// A "." passes only where it can still be a thousands point and a "," only
// where it can still be the decimal comma, so the box never holds what the
// amount readers refuse.
int waehrung(int k, QLineEdit *box) {
    if (isDigit(k) || k == Backspace)
        return k;
    if (k != '.' && k != ',')
        return 0;
    QString text = box->text();
    text.insert(box->cursorPosition(), QChar(k));
    return canStillBeAmount(text) ? k : 0;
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
        keyCode = waehrung(k, box);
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
    // A key is judged against the text as it is once it replaced the selection.
    if (scratch.hasSelectedText())
        scratch.del();
    // A key that stands for the whole text ("x" in a tyre box) does so when
    // typed; within a pasted text it would turn the text into another.
    const bool several = inserted.size() > 1;
    for (const QChar c : inserted) {
        if (c < u' ' || c == u'\x7f' || c.isSurrogate())
            return std::nullopt;
        const QString before = scratch.text();
        const int code = rule(c.unicode(), &scratch);
        if (several && scratch.text() != before)
            return std::nullopt;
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

KeyFilter::KeyFilter(const QString &kind, Rule rule, QString description, QLineEdit *box)
    : QObject(box)
    , kind_(kind)
    , rule_(std::move(rule))
    , description_(std::move(description))
    , box_(box) {
    if (!rule_)
        return;
    // Typed characters go through the box's guard; Backspace is a typed key
    // of the rules as well.
    box->installEventFilter(this);
    InputGuard::install(
        box,
        [rule = rule_](const QLineEdit &b, const QString &inserted) {
            return Module4::typeInto(rule, b, inserted);
        },
        description_, InputGuard::Keys::AsRuled);
}

KeyFilter *KeyFilter::install(QLineEdit *box, const QString &kind) {
    if (!Module4::isFilteredKind(kind))
        return new KeyFilter(kind, {}, {}, box);
    return new KeyFilter(kind, Module4::kindRule(kind), Module4::kindDescription(kind), box);
}

KeyFilter *KeyFilter::install(QLineEdit *box, Rule rule, const QString &description) {
    return new KeyFilter(QString(), std::move(rule), description, box);
}

bool KeyFilter::eventFilter(QObject *watched, QEvent *event) {
    if (watched != box_ || event->type() != QEvent::KeyPress || box_->isReadOnly() ||
        static_cast<QKeyEvent *>(event)->key() != Qt::Key_Backspace)
        return false;
    if (rule_(8, box_) != 0)
        return false;
    InputGuard::report(box_, QString(), description_);
    return true;
}
