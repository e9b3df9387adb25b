// The request's CRM workflow: notes and e-mails to the customer, and
// closing it through the note dialog with its new state.

#include "rental/planning/mietanfrage.h"

#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "net/ztconsumer.h"
#include "platform/widgets/forms.h"
#include "workflow/crmnotice.h"

#include <QLineEdit>

namespace {

const QString kObject = QStringLiteral("mietanfragen");

// Whether the server knows an offer of the request; a failed question
// counts as none.
bool hasOffer(const QString &nr) {
    auto c = sharedConsumer().getInstance();
    c->request(Variant(QStringLiteral("MietanfrageController")),
               Variant(QStringLiteral("hasOffer")), QStringList{QStringLiteral("id")},
               QStringList{nr});
    // A failed request or an answer without data counts as no offer, so closing as successful then
    // asks first instead of going through silently.
    if (!c->hasData)
        return false;
    const Variant value = c->getValue(Variant(QStringLiteral("hasOffer")));
    if (value.isBool())
        return value.toBool();
    const QString t = value.toString().trimmed();
    // A reply that is not a boolean is read as text: "TRUE" passes whatever its case, otherwise
    // the leading number decides, so "3" counts as an offer and "0" does not.
    return t.compare(u"true", Qt::CaseInsensitive) == 0 || Module4::leadingNumber(t) != 0;
}

} // namespace

void mietanfrage::anfrageNotiz(bool withMail) {
    const QString nr = number();
    if (nr.isEmpty())
        return;
    const QString note =
        withMail ? settingsStore().text(QStringLiteral("EMail:Mietanfrage:Notice")) : QString();
    // A date that cannot be read is left out, and the subject then ends after "vom" and a space.
    const auto date = forms::readDate(text("datum"));
    const QString subject = u'[' + translateText(QStringLiteral("Mietanfrage")) +
                            QStringLiteral(" #") + nr + QStringLiteral("] ") +
                            translateText(QStringLiteral("Ihre Anfrage vom")) + u' ' +
                            (date ? date->toString(QStringLiteral("dd.MM.yyyy")) : QString());
    // The last argument, which carries the new state when a request is closed, stays empty here: a
    // note alone passes no state.
    const Variant saved =
        crmNotice::noticeDialog(Variant(kObject), Variant(nr), Variant(note), Variant(withMail),
                                Variant(text("email")), Variant(subject), Variant());
    if (!(saved == Variant(false)))
        showAnfrage(nr);
}

void mietanfrage::anfrageStatusSetzen(int code) {
    struct Close {
        int code;
        const char *template_;
        bool mail;
    };
    // Each row holds the state code, the settings key of the note's template and whether the
    // dialog starts with mail on. Only 256 does; 512 has no template and starts with an empty
    // note.
    static const Close kCloses[] = {{128, "EMail:Mietanfrage:Success", false},
                                    {256, "EMail:Mietanfrage:Reject", true},
                                    {512, nullptr, false}};
    const Close *close = nullptr;
    for (const Close &c : kCloses)
        if (c.code == code)
            close = &c;
    const QString nr = number();
    if (!close || nr.isEmpty())
        return;
    // Only code 128 asks the server, because && stops at the first false part. An offer that is
    // found skips the question, and an answer other than yes ends the call before the dialog
    // opens.
    if (code == 128 && !hasOffer(nr) &&
        ZTBox().show(QStringLiteral("Es wurde kein Angebot erfasst. Trotzdem abschließen?"),
                     ZTBox::vbYesNo + ZTBox::vbQuestion,
                     QStringLiteral("Angebot erfassen?")) != ZTBox::vbYes)
        return;
    const QString note =
        close->template_ ? settingsStore().text(QString::fromLatin1(close->template_)) : QString();
    // The close subject goes out as written, with the request's date and time.
    const QString subject = QStringLiteral("[Mietanfrage #") + nr +
                            QStringLiteral("] Ihre Anfrage vom ") + text("datum");
    // The code goes to the dialog as text and no state is set in this window; the reload below
    // fetches the request again. Only a result equal to false skips it.
    const Variant saved = crmNotice::noticeDialog(Variant(kObject), Variant(nr), Variant(note),
                                                  Variant(close->mail), Variant(text("email")),
                                                  Variant(subject), Variant(QString::number(code)));
    if (!(saved == Variant(false)))
        showAnfrage(nr);
}
