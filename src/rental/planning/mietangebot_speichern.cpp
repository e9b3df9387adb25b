// Saving a rental offer: the checks in their order, the question for each
// overlapping contract, the request and the link to its rental request.

#include "rental/planning/mietangebot.h"

#include "common/replyfields.h"
#include "common/termchecks.h"
#include "core/betraganzeige.h"
#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/ztconsumer.h"
#include "platform/webview/webview.h"
#include "platform/widgets/forms.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>
#include <QVariantMap>

using namespace forms;

namespace {

// Runs the page's own check; a page without it, a script error and a page
// that does not answer all count as "not checked".
const char *const kPageCheck = R"((function () {
    if (typeof client_validate !== 'function') return {checked: false};
    try { client_validate(); } catch (e) { return {checked: false}; }
    var error = typeof validation_error === 'undefined' || validation_error === null
        ? '' : String(validation_error);
    return {checked: true, error: error};
})())";

// A plain number as the user or the server wrote it ("12", "12,5", "0.25").
bool isNumber(const QString &text) {
    // Blank text is refused before it is read as a decimal, so an empty km or price box fails the
    // same check as one with letters.
    return !text.trimmed().isEmpty() && Module4::readDecimal(text, 4).has_value();
}

// The texts are read as UTF-8 because they contain umlauts, which a Latin-1 conversion would
// garble.
bool message(const char *text, const char *title) {
    ZTBox().show(QString::fromUtf8(text), ZTBox::vbOKOnly, QString::fromUtf8(title));
    return false;
}

// An open contract end (empty, "0000-00-00") lies after every date.
bool overlaps(const QDate &b, const QDate &e, const QDate &s, const std::optional<QDate> &end) {
    // The end must lie strictly after the day, so a contract that ends on the day the offer begins
    // leaves that day free.
    const auto after = [&](const QDate &d) { return !end || *end > d; };
    // The three cases are a contract running at the start of the offer, one running at its end,
    // and one lying wholly inside. For an offer from the 10th to the 20th, contracts from the 5th
    // to the 12th, the 12th to the 25th and the 12th to the 15th overlap. One from the 5th to the
    // 10th or from the 20th to the 25th does not.
    return (s <= b && after(b)) || (s < e && after(e)) || (s >= b && end && *end <= e);
}

} // namespace

// Each failed check shows its message and returns, so nothing is sent until the last one has
// passed. After the save the new number goes into the window first, and only then is the rental
// request linked to it.
void Mietangebot::mietangebotSpeichern() {
    if (text("firma").isEmpty() && text("vertretendurch").isEmpty()) {
        message("Bitte erfassen Sie bei dem Kunden mindestens die Firma oder den Vertreter!",
                "Kunde auswählen!");
        return;
    }
    if (text("valid_to").isEmpty()) {
        message("Bitte erfassen Sie das Gültigkeitsdatum", "Gültigkeitsdatum auswählen!");
        return;
    }
    if (text("internefznr").isEmpty()) {
        message("Bitte wählen Sie erst ein Fahrzeug aus!", "Fahrzeug auswählen!");
        return;
    }

    // The check below is a function of the page, so the page gets time to load before it is asked.
    webMietbausteine_->waitForLoad(kPageCheckTimeoutMs);
    // Tells a page that stayed silent from one that replied. A reply that is no map gives an empty
    // one, where "checked" reads as false, so both cases refuse the save.
    bool answered = false;
    const QVariantMap check =
        webMietbausteine_->evaluate(QString::fromUtf8(kPageCheck), kPageCheckTimeoutMs, &answered)
            .toMap();
    if (!answered || !check.value(QStringLiteral("checked")).toBool()) {
        message("Die Mietbausteine konnten nicht geprüft werden.", "Mietbausteine");
        return;
    }
    // The page words its own error, which is shown unchanged. Empty text means that the components
    // passed.
    if (const QString error = check.value(QStringLiteral("error")).toString(); !error.isEmpty()) {
        ZTBox().show(error, ZTBox::vbOKOnly, QStringLiteral("Mietbausteine"));
        return;
    }

    // A start or end that is no date counts as missing.
    const std::optional<QDate> begin = readDate(text("mietbeginn"));
    if (!begin) {
        message("Bitte geben Sie erst den Mietbeginn ein!", "Mietbeginn?");
        return;
    }
    const std::optional<QDate> end = readDate(text("mietende"));
    if (!end) {
        message("Bitte geben Sie erst das Mietende ein!", "Mietende?");
        return;
    }
    // Start and end on the same day are accepted, only an end before the start is refused.
    if (*begin > *end) {
        message("Ihr eingegebenes Mietende liegt vor dem Mietanfang. Bitte überprüfen Sie ihren "
                "Mietzeitraum!",
                "Unlogischer Mietzeitraum!");
        return;
    }
    // The rows come from fahrzeugLaden. A row without a readable start is skipped, while an
    // unreadable end counts as open. Cancelling one question gives up the save, even if earlier
    // ones were confirmed.
    for (int i = 0; i < listView3_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = listView3_->topLevelItem(i);
        const std::optional<QDate> start = readDate(row->text(0));
        if (!start || !overlaps(*begin, *end, *start, readDate(row->text(1))))
            continue;
        const int answer = ZTBox().show(
            QStringLiteral("Ihr eingegebener Mietzeitraum überschneidet sich mit dem Mietzeitraum "
                           "des folgenden Mietvertrages. Möchten Sie das Angebot trotzdem "
                           "erstellen?"),
            ZTBox::vbOKCancel, QStringLiteral("Mietzeitraum-Überschneidung!"), row->text(4));
        if (answer != ZTBox::vbOK)
            return;
    }
    if (!zeitraumIndex()) {
        message("Bitte wählen Sie erst den Abrechnungszeitraum aus!", "Abrechnungszeitraum?");
        return;
    }
    if (!tarifId()) {
        message("Bitte wählen Sie erst den Miettarif aus!", "Miettarif?");
        return;
    }
    // With unlimited km (0) the two km boxes are not checked for a number. With charged km (1)
    // both must hold one, and a 0 is enough.
    const std::optional<int> km = chosen(kmbegr_);
    if (!km) {
        message("Bitte wählen Sie erst aus, ob die km unbegrenzt sind oder die km abgerechnet "
                "werden sollen!",
                "Abrechnungszeitraum?");
        return;
    }
    if (*km == 1 && !isNumber(text("inclkm"))) {
        message("Bitte geben Sie eine gültige km-Angabe ein, die festlegt, wieviel km mit dem "
                "Mietzins bereits abgedeckt sind!",
                "km?");
        return;
    }
    if (*km == 1 && !isNumber(text("kmextra"))) {
        message("Bitte geben Sie einen gültigen Betrag für die km-Abrechnung ein", "km extra?");
        return;
    }
    if (!isNumber(text("mietpreis"))) {
        message("Geben Sie einen gültigen Betrag für die Miete ein!", "Miete?");
        return;
    }
    if (!chosen(teilrech_)) {
        message("Bitte wählen Sie die Art der Rechnungsstellung aus!", "Rechnungsstellung?");
        return;
    }
    // Comes after the number checks and also covers the deductibles, the deposit and the
    // replacement value, which have had no check of their own so far.
    if (const auto negative = rentalcontracts::negativeTerm(
            {box("inclkm"), box("kmextra"), box("mietpreis"), box("sb_kasko"),
             box("sb_haftpflicht"), box("kaution"), box("wbw")})) {
        ZTBox().show(negative->message, ZTBox::vbOKOnly, negative->title);
        return;
    }
    if (!Module4::betragsfelderLesbar(this))
        return;

    auto save = sharedConsumer().getInstance();
    save->initializeAction(session().serverHost, QStringLiteral("MietangebotController"),
                           QStringLiteral("doSaveMietangebot"));
    // One request carries both forms, the boxes of this window and the components chosen in the
    // page, so both have to be added before it is processed.
    save->addParameterFromForm(this);
    save->addParametersFromWebForm(webMietbausteine_);
    // Must be read before the reply fills the box. Taken later, the number would be there already
    // and the rental request would never be linked.
    const bool firstSave = text("vertragsnr").isEmpty();
    save->process();
    // An answer without a record is said with the missing number below; a
    // failure the request has shown ends here.
    if (save->failureShown)
        return;
    // Only a real number makes the offer saved.
    const std::optional<QString> number = rentalcontracts::savedNumber(
        *save, "angebotsnr",
        QStringLiteral("Der Server hat keine Angebotsnummer zurückgegeben. Das Mietangebot wurde "
                       "nicht gespeichert."),
        QStringLiteral("Mietangebot"));
    if (!number)
        return;
    const QString nr = *number;
    // From now on the offer counts as saved: the next save is no first one, and the toolbar
    // actions that need a number find it in this box.
    setText("vertragsnr", nr);
    setToolbarState(true);

    // Only an offer made from a rental request has an id above 0, and its link is set with the
    // first save alone.
    if (anfrageId_ <= 0 || !firstSave)
        return;
    const QString request = QString::number(anfrageId_);
    auto link = sharedConsumer().getInstance();
    link->initializeAction(session().serverHost, QStringLiteral("MietanfrageController"),
                           QStringLiteral("doSetMietangebot"));
    link->addParameter(QStringLiteral("id"), request);
    link->addParameter(QStringLiteral("id_angebot"), nr);
    link->process();
    // Every open window of that request shows the new link.
    QList<QPointer<QWidget>> requestWindows;
    // The windows are collected first and called afterwards, because showAnfrage may open or close
    // windows. A QPointer turns null when its window is deleted, and such a window is skipped
    // below.
    for (QWidget *w : QApplication::allWidgets()) {
        if (w->objectName() != u"mietanfrage")
            continue;
        const QLineEdit *id = w->findChild<QLineEdit *>(QStringLiteral("id"));
        if (id && windows::parseId(Variant(id->text().trimmed())) == anfrageId_)
            requestWindows.append(w);
    }
    // Called by name, so this code needs no header of the request window. The method there must
    // stay known to Qt as a slot or invokable and keep its QString parameter.
    for (const QPointer<QWidget> &w : requestWindows)
        if (w)
            QMetaObject::invokeMethod(w, "showAnfrage", Q_ARG(QString, request));
}
