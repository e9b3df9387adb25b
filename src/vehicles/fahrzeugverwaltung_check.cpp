// The mandatory-field check of the save: every missing item of the fixed
// rules, one line each, in one text.

#include "vehicles/fahrzeugverwaltung.h"

#include "core/session.h"
#include "platform/webview/webview.h"
#include "platform/widgets/formcontrols.h"
#include "shell/haupt_services.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

// Ends every entry, the last one too, so a text with one missing item still closes with a line
// break.
const QString kLineEnd = QStringLiteral("\r\n");

// The date button writes "YYYY-MM-DD"; typed dates follow the German
// forms. Impossible days are no dates.
bool isValidDate(const QString &text) {
    // The formats are tried in turn and each must match the whole trimmed text: "1.2.2024" passes
    // by the third, "31.02.2024" by none. An empty text is no date either.
    const QString t = text.trimmed();
    for (const char *format : {"yyyy-MM-dd", "dd.MM.yyyy", "d.M.yyyy", "dd.MM.yy", "d.M.yy"})
        if (QDate::fromString(t, QLatin1String(format)).isValid())
            return true;
    return false;
}

} // namespace

// The setting counts as on only when it reads as a number above zero: "1" is on, while "0", an
// empty text and "true" are off.
bool Fahrzeugverwaltung::qdmEnabled() {
    bool ok = false;
    const double v =
        settingsStore().text(QStringLiteral("Extensions:qdm:enabled")).trimmed().toDouble(&ok);
    return ok && v > 0;
}

// A name that is neither a line edit nor a plain text area gives an empty text, so a mandatory
// rule on such a name reports the item as missing.
QString Fahrzeugverwaltung::textOf(const QString &name) const {
    if (const auto *line = control<QLineEdit>(name))
        return line->text();
    if (const auto *area = control<QPlainTextEdit>(name))
        return area->toPlainText();
    return {};
}

// The page has to be loaded before its own check can run. client_validate() leaves its finding in
// the page's variable validation_error, which the script then hands back as text.
QString Fahrzeugverwaltung::pageValidationError() {
    webWartungen_->waitForLoad();
    bool ok = false;
    // Any failure (no page, no function, no variable) reports nothing.
    const QVariant v = webWartungen_->evaluate(
        QStringLiteral(
            "(function () { try { client_validate(); } catch (e) { return ''; }"
            " return typeof validation_error === 'undefined' || validation_error === null"
            " ? '' : String(validation_error); })()"),
        WebView::kDefaultTimeoutMs, &ok);
    return ok ? v.toString() : QString();
}

QString Fahrzeugverwaltung::checkMandatoryFields(bool creationReport) {
    QString list;
    const auto missing = [&list](const QString &entry) { list += entry + kLineEnd; };
    const auto rule = [&](bool failing, const char *entry) {
        if (failing)
            missing(shell::translate(QString::fromUtf8(entry)));
    };
    // Nothing is trimmed, so a single blank already counts as filled in.
    const auto empty = [this](const char *name) {
        return textOf(QString::fromLatin1(name)).isEmpty();
    };
    const auto option = [this](const QString &name) {
        const auto *b = control<QRadioButton>(name);
        return b && b->isChecked();
    };
    // The code sits in the control's tag, not in the text shown. Code "2" swaps one date rule for
    // another: the arrival date is then not asked for, but a valid expected date is.
    const QString code = controlTag(verfuegbarkeit_);

    rule(empty("id_kategorie"), "Fahrzeugkategorie");
    rule(empty("hersteller"), "Fahrzeughersteller");
    rule(empty("netto"), "Verkaufspreis");
    rule(empty("mandant"), "Mandant");
    rule(empty("standort"), "Standort");
    // Compared with Unchecked, so a greyed box counts as a use here, unlike the leasing box below.
    const bool anyUse =
        fzstatus_[0]->checkState() != Qt::Unchecked ||
        fzstatus_[1]->checkState() != Qt::Unchecked ||
        control<QCheckBox>(QStringLiteral("firmenfahrzeug"))->checkState() != Qt::Unchecked;
    rule(!anyUse, "Einsatzbereich");
    // A greyed box (2) is no leasing.
    rule(control<QCheckBox>(QStringLiteral("leasing_ja_nein"))->checkState() == Qt::Checked &&
             empty("leasing_end_date"),
         "Leasingende");
    rule(code != u"2" && empty("eingang"), "Eingang (Datum Flottenzulauf)");
    // All twenty positions, five axles by four wheels, must hold some text, and "-" for no tyre
    // counts. However many are empty, only one entry is added.
    bool tyreMissing = false;
    for (const char *axle : {"va1", "va2", "ha1", "ha2", "ha3"})
        for (const char *wheel : {"l1", "l2", "r1", "r2"})
            tyreMissing =
                tyreMissing ||
                textOf(
                    QStringLiteral("reifen_%1_%2").arg(QLatin1String(axle), QLatin1String(wheel)))
                    .isEmpty();
    if (tyreMissing)
        missing(QStringLiteral("Bereifung"));
    rule(code == u"2" && !isValidDate(textOf(QStringLiteral("verfuegbar_ab"))), "Verfügbar ab");
    rule(empty("id_cab"), "Fahrerhaus");
    rule(!option(QStringLiteral("kraftstoff(2)")) && !option(QStringLiteral("kraftstoff(3)")) &&
             empty("tankvolumen"),
         "Tankvolumen / Kraftstoff");
    // The page's text goes in as it comes, untranslated and as a single entry.
    if (const QString page = pageValidationError(); !page.isEmpty())
        missing(page);
    if (qdmEnabled()) {
        rule(empty("idnr"), "Fahrgestellnummer");
        rule(empty("aufbaubeschreibung"), "Umbau");
        rule(empty("id_bodymanufacturer"), "Converter");
        // The two rules below exclude each other: the first needs option 0 chosen, the second
        // needs neither option chosen.
        const bool external = option(QStringLiteral("assembly_ex_works(0)"));
        rule(external && empty("kalk_ek_aufbau"), "Umbaukosten");
        rule(!external && !option(QStringLiteral("assembly_ex_works(1)")),
             "Umbau durch Werk / extern");
    }
    rule(creationReport && empty("ez"), "Erstzulassung");
    return list;
}
