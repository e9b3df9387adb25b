/*
 * Ties a line edit to a kind of value and answers by that kind from then on. setArt leaves the
 * kind as a property on the box and adds the key filter if the kind has one; artOf finds the kind
 * again, also for boxes whose filter was installed without setArt. Reading a box and building the
 * text for the save both start from artOf, so nothing about a box has to be kept outside it.
 */
#include "core/eingabeart.h"

#include "core/keyfilter.h"
#include "core/module4_amounts.h"
#include "platform/widgets/forms_boxes.h"
#include "platform/widgets/numberedit.h"

#include <QLineEdit>

namespace Module4 {

namespace {

constexpr char kArt[] = "zt_art";

// The key filter kinds of the boxes that have one.
const char *filterKind(Art art) {
    // The amount kinds fall out of the switch to nullptr, which tells setArt to install no key
    // filter.
    switch (art) {
    case Art::Ziffern:
        return "numeric";
    case Art::Waehrung:
        return "waehrung";
    case Art::Prozent:
        return "prozent";
    case Art::MonatJahr:
        return "mmyy";
    case Art::Reifenlayout:
        return "reifenlayout";
    case Art::Emissionsklasse:
        return "skl";
    case Art::Betrag:
    case Art::Betragstext:
        break;
    }
    return nullptr;
}

std::optional<Art> artOfKind(const QString &kind) {
    for (Art art : {Art::Ziffern, Art::Waehrung, Art::Prozent, Art::MonatJahr, Art::Reifenlayout,
                    Art::Emissionsklasse})
        if (kind == QLatin1String(filterKind(art)))
            return art;
    // A filter may also carry its kind as a digit: "0" counts as Ziffern, "1" as Waehrung.
    if (kind == u"0")
        return Art::Ziffern;
    if (kind == u"1")
        return Art::Waehrung;
    return std::nullopt;
}

} // namespace

void setArt(QLineEdit *box, Art art) {
    box->setProperty(kArt, int(art));
    if (const char *kind = filterKind(art))
        KeyFilter::install(box, QLatin1String(kind));
    else if (art == Art::Betragstext)
        setBetragsfeld(box);
}

QLineEdit *artBox(QWidget *parent, const QString &name, Art art, forms::Look look, int maxLength) {
    QLineEdit *box = forms::lineBox(parent, name, look, maxLength);
    setArt(box, art);
    return box;
}

std::optional<Art> artOf(const QWidget *box) {
    if (!box)
        return std::nullopt;
    // The order of the tests decides: a NumberEdit is an amount whatever else it carries, and a
    // kind stored by setArt wins over a key filter among the children.
    if (qobject_cast<const NumberEdit *>(box))
        return Art::Betrag;
    if (const QVariant art = box->property(kArt); art.isValid())
        return Art(art.toInt());
    if (!qobject_cast<const QLineEdit *>(box))
        return std::nullopt;
    // The filter has no meta object of its own, so it is found by its type.
    for (const QObject *child : box->children())
        if (const auto *filter = dynamic_cast<const KeyFilter *>(child))
            if (const std::optional<Art> art = artOfKind(filter->kind()))
                return art;
    return istBetragsfeld(box) ? std::optional<Art>(Art::Betragstext) : std::nullopt;
}

bool liestZahl(Art art) {
    switch (art) {
    case Art::Ziffern:
    case Art::Waehrung:
    case Art::Betrag:
    case Art::Betragstext:
    case Art::Prozent:
        return true;
    case Art::MonatJahr:
    case Art::Reifenlayout:
    case Art::Emissionsklasse:
        break;
    }
    return false;
}

bool darfNegativSein(Art art) {
    return art == Art::Betrag || art == Art::Betragstext || art == Art::Prozent;
}

Eingabe lies(Art art, const QString &text) {
    // A percentage has no thousands: its point is the decimal comma, as typed.
    if (art == Art::Prozent && !text.contains(u',')) {
        // "10.5" is read as "10,5"; e.text then gets the typed text back, so the result does not
        // show the replaced point. A text that has a comma skips this branch, and its points stay
        // as they are.
        Eingabe e = readEingabe(QString(text).replace(u'.', u','));
        e.text = text;
        return e;
    }
    return readEingabe(text);
}

Eingabe lies(const QLineEdit *box) {
    if (!box)
        return readEingabe({});
    return lies(artOf(box).value_or(Art::Betragstext), box->text());
}

std::optional<qint64> ganzeZahl(const QString &text) {
    const QString t = text.trimmed();
    // Eighteen digits always fit into qint64, so toLongLong cannot overflow. A sign is refused
    // like any other character that is no digit.
    if (t.isEmpty() || t.size() > 18)
        return std::nullopt;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return t.toLongLong();
}

std::optional<qint64> frage(const QLineEdit *box, std::optional<qint64> leer) {
    const Eingabe e = lies(box);
    // With nullopt as leer the caller cannot tell an empty box from an unreadable one; the default
    // makes an empty box count as 0.
    if (e.status == Eingabe::Status::Leer)
        return leer;
    e.melde();
    return e.betrag();
}

QString anzeige(Art art, const QString &value) {
    // A percentage that readDecimal does not accept keeps its point and is shown unchanged.
    if (art != Art::Prozent || !value.contains(u'.') || !readDecimal(value, 4))
        return value;
    return QString(value).replace(u'.', u',');
}

QString sendetext(const QLineEdit *box) {
    // box must not be null here, unlike in lies. A box without a kind sends its text untouched,
    // although lies would read it as an amount.
    const std::optional<Art> art = artOf(box);
    if (art == Art::Prozent)
        return anzeige(*art, box->text());
    if (art && liestZahl(*art) && *art != Art::Ziffern)
        return betragsfeldText(box->text());
    return box->text();
}

} // namespace Module4
