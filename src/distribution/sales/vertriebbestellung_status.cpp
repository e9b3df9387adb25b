// The order's status workflow: which steps the toolbar offers, and the steps.

#include "distribution/sales/vertriebbestellung.h"

#include "core/bigarray.h"
#include "core/jsonbag.h"
#include "core/ztbox.h"
#include "distribution/resttree.h"
#include "distribution/sales/kalkulationpanel.h"
#include "distribution/sales/vertriebzuvdialog.h"
#include "platform/widgets/forms.h"
#include "shell/haupt_services.h"
#include "workflow/crmnotice.h"

#include <QAction>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

#include <map>

using resttree::value;

namespace {

// The status steps of the toolbar, in the columns of the table below.
const char *const kStepKeys[] = {"new",  "confirm", "reject", "storno", "close",
                                 "keys", "zuv",     "print",  "invoice"};

// WhileNotGranted shows a step only until handoverPermission is true in the loaded order.
enum Shown { No, Yes, WhileNotGranted };

struct Row {
    // One entry for each key of kStepKeys, in the same order. A new step needs a key, a column in
    // every row and a higher bound here and in the loop of updateToolbar.
    Shown shown[9];
};

// Maps the raw status to its row; statuses with the same steps share one. "production", for
// example, offers close, print and invoice, plus keys until the permission is granted. The table
// is built on the first call and kept.
const std::map<QString, Row> &stepTable() {
    //                                    new confirm reject storno close keys zuv print invoice
    static const Row fresh{{No, Yes, Yes, No, No, No, No, No, No}};
    static const Row accepted{{No, No, No, Yes, No, No, Yes, Yes, Yes}};
    static const Row moving{{No, No, No, No, Yes, WhileNotGranted, No, Yes, Yes}};
    // Differs from the row above only in "close": a completed order cannot be completed again, but
    // its permission can still be granted.
    static const Row done{{No, No, No, No, No, WhileNotGranted, No, Yes, Yes}};
    // Rejected and cancelled orders keep only the invoice step.
    static const Row closed{{No, No, No, No, No, No, No, No, Yes}};
    static const std::map<QString, Row> table = {
        {QStringLiteral("new"), fresh},        {QStringLiteral("confirmed"), accepted},
        {QStringLiteral("ordered"), accepted}, {QStringLiteral("production"), moving},
        {QStringLiteral("terminals"), moving}, {QStringLiteral("delivery"), moving},
        {QStringLiteral("completed"), done},   {QStringLiteral("rejected"), closed},
        {QStringLiteral("storno"), closed}};
    return table;
}

// Set: not null, not empty, not 0.
bool isSet(const Variant &v) {
    // A nested tree does not count as a set value, even when it has content.
    if (v.isEmptyOrNull() || v.isObject())
        return false;
    // Compared as trimmed text, so the number 0 and the text " 0 " are both unset, while 17 is
    // set.
    const QString text = v.toString().trimmed();
    return !text.isEmpty() && text != u"0";
}

} // namespace

void VertriebBestellung::updateToolbar() {
    QAction *save = button(QStringLiteral("save"));
    save->setVisible(true);
    // saveOrder needs an id, so the button stays visible but disabled until an order is loaded.
    save->setEnabled(recordLoaded_);
    // The pages with their buttons work on a loaded order only.
    tabs_->setEnabled(recordLoaded_);
    if (!recordLoaded_) {
        // Without an order every step would go to "qfleet/orders/" without id.
        for (QAction *a : findChildren<QAction *>())
            if (a != save && !a->objectName().isEmpty())
                a->setVisible(false);
        btnTruck_->setVisible(false);
        btnShowOffer_->setVisible(false);
        btnDeliveryDate_->setVisible(false);
        btnCustomClearanceDate_->setVisible(false);
        return;
    }
    // These four do not depend on the status and are therefore shown before it is looked up.
    for (const char *key : {"notes", "documents", "remind", "export"})
        button(QString::fromLatin1(key))->setVisible(true);
    if (!orderBag_->Exists(QStringLiteral("status")))
        return;
    const QString status = resttree::shownText(value(orderBag_, QStringLiteral("status")));
    const auto row = stepTable().find(status);
    if (row == stepTable().end())
        return;

    const bool hasTruck = isSet(value(orderBag_, QStringLiteral("truckId")));
    // Starts from the restricted state; the conditions further down open up what the status
    // allows. Without this reset, a step from "new" to "confirmed" would leave the amounts
    // editable.
    btnCustomClearanceDate_->setVisible(false);
    btnDeliveryDate_->setVisible(false);
    forms::setLocked(customClearance_, true);
    kalkulation_->setAmountsEditable(false);
    btnTruck_->setVisible(hasTruck);

    const bool granted = value(orderBag_, QStringLiteral("handoverPermission")) == Variant(true);
    // Column i of the row belongs to key i. For "production" with the permission granted, close,
    // print and invoice are shown and keys is hidden.
    for (int i = 0; i < 9; ++i) {
        const Shown s = row->second.shown[i];
        button(QString::fromLatin1(kStepKeys[i]))
            ->setVisible(s == Yes || (s == WhileNotGranted && !granted));
    }
    if (status == u"new")
        kalkulation_->setAmountsEditable(true);
    // From production on, the customs text and its date can be edited. The delivery date button
    // also needs a truck, so an order without truckId gets only the customs one.
    if (status == u"production" || status == u"terminals" || status == u"delivery" ||
        status == u"completed") {
        btnCustomClearanceDate_->setVisible(true);
        btnDeliveryDate_->setVisible(hasTruck);
        forms::setLocked(customClearance_, false);
    }
    // An offerId of 0 counts as no offer, as isSet defines it.
    btnShowOffer_->setVisible(isSet(value(orderBag_, QStringLiteral("offerId"))));
}

// The path is appended to the order's own: for id 42, "/status/confirmed" gives
// "qfleet/orders/42/status/confirmed", and an empty path patches the order itself.
bool VertriebBestellung::patchAndReload(const QString &path, const std::shared_ptr<jsonBag> &body) {
    const auto id = orderId();
    if (!id)
        return false;
    if (!resttree::send(QStringLiteral("PATCH"), QStringLiteral("qfleet/orders/%1").arg(*id) + path,
                        body.get()))
        return false;
    // The reload clears and refills the controls, so edits not saved before the step are lost. The
    // result true stands for the PATCH, not for the reload.
    showOrder(*id);
    return true;
}

std::shared_ptr<jsonBag> VertriebBestellung::takeNote(const QString &subject) {
    const auto answer =
        crmNotice::Dialog(Variant(QStringLiteral("qfleet_order")),
                          Variant(shell::translate(subject)), Variant(QString()), Variant(true));
    // No answer at all and a note of false both count as cancelled. Callers decide what that
    // means: confirmLike goes on without a note, rejectLike stops.
    if (!answer || answer->value(QStringLiteral("note")) == Variant(false))
        return nullptr;
    auto body = std::make_shared<jsonBag>();
    body->setItem(QStringLiteral("message"), answer->text(QStringLiteral("note")));
    body->setItem(QStringLiteral("title"), answer->text(QStringLiteral("title")));
    body->setItem(QStringLiteral("isPublic"), true);
    return body;
}

// Asks twice before anything is sent. No to the first question or Cancel at the second ends the
// step; No at the second sends the status change without a body.
bool VertriebBestellung::confirmLike(const QString &question, const QString &title,
                                     const QString &subject, const QString &status) {
    // Checked before the dialogs, so nobody answers questions for a step that cannot be sent.
    if (!orderId())
        return false;
    if (ZTBox().show(question, ZTBox::vbYesNo | ZTBox::vbQuestion, title) != ZTBox::vbYes)
        return false;
    const int withNote = ZTBox().show(
        QStringLiteral("Möchten Sie eine Anmerkung zu dem Vorgang erfassen?"),
        ZTBox::vbYesNoCancel | ZTBox::vbQuestion, QStringLiteral("Anmerkung erfassen"));
    if (withNote == ZTBox::vbCancel)
        return false;
    // A cancelled note still confirms, only without a note.
    const auto body = withNote == ZTBox::vbYes ? takeNote(subject) : nullptr;
    return patchAndReload(QStringLiteral("/status/") + status, body);
}

// The order is the reverse of confirmLike: first the note, then the question. Cancelling either
// one sends nothing, and a note already written is dropped.
bool VertriebBestellung::rejectLike(const QString &subject, const QString &question,
                                    const QString &title, const QString &status) {
    if (!orderId())
        return false;
    // The note is required here.
    const auto body = takeNote(subject);
    if (!body)
        return false;
    if (ZTBox().show(question, ZTBox::vbOKCancel | ZTBox::vbQuestion, title) != ZTBox::vbOK)
        return false;
    return patchAndReload(QStringLiteral("/status/") + status, body);
}

// The last argument becomes the end of the request path, so it has to be the raw status key and
// not a translated text.
bool VertriebBestellung::confirmOrder() {
    return confirmLike(QStringLiteral("Soll dieser Auftrag wirklich bestätigt werden?"),
                       QStringLiteral("Auftrag bestätigen"), QStringLiteral("Auftrag bestätigen"),
                       QStringLiteral("confirmed"));
}

// After the reload the status "completed" selects the row without "close", so the step disappears
// from the toolbar.
bool VertriebBestellung::completeOrder() {
    return confirmLike(QStringLiteral("Möchten Sie diese Bestellung abschließen?"),
                       QStringLiteral("Bestellung abschließen"),
                       QStringLiteral("Bestellung abschließen"), QStringLiteral("completed"));
}

bool VertriebBestellung::rejectOrder() {
    return rejectLike(QStringLiteral("Bestellung abgelehnt"),
                      QStringLiteral("Soll diese Bestellung wirklich abgelehnt werden?"),
                      QStringLiteral("Bestellung ablehnen?"), QStringLiteral("rejected"));
}

// Takes the same path as a rejection, with its own texts and status. Both statuses lead to the row
// that offers only the invoice.
bool VertriebBestellung::stornoOrder() {
    return rejectLike(QStringLiteral("Bestellung stornieren"),
                      QStringLiteral("Soll diese Bestellung wirklich storniert werden?"),
                      QStringLiteral("Bestellung stornieren?"), QStringLiteral("storno"));
}

bool VertriebBestellung::grantHandoverPermission() {
    if (!orderId())
        return false;
    if (ZTBox().show(QStringLiteral("Möchten Sie die Abholberechtigung für dieses Fahrzeug "
                                    "erteilen?\nDer Händler erhält die Information, dass das "
                                    "Fahrzeug zur Abholung bereit steht."),
                     ZTBox::vbOKCancel | ZTBox::vbQuestion,
                     QStringLiteral("Abholberechtigung erteilen")) != ZTBox::vbOK)
        return false;
    auto body = std::make_shared<jsonBag>();
    body->setItem(QStringLiteral("handoverPermission"), true);
    // A completed order keeps its status and gets only the permission. In any other status the
    // same PATCH also moves it to "delivery", so a production order changes both at once.
    if (resttree::shownText(value(orderBag_, QStringLiteral("status"))) != u"completed")
        body->setItem(QStringLiteral("status"), QStringLiteral("delivery"));
    return patchAndReload(QString(), body);
}

bool VertriebBestellung::enterZuvNumbers() {
    if (!orderId())
        return false;
    // The dialog starts from the numbers already loaded; no result means nothing is changed.
    const auto zuv = VertriebZuvDialog::getZuv(value(orderBag_, QStringLiteral("makeOfferNumber")),
                                               value(orderBag_, QStringLiteral("makeOrderNumber")));
    if (!zuv)
        return false;
    const QString offer = zuv->text(QStringLiteral("offerId"));
    const QString order = zuv->text(QStringLiteral("orderId"));
    // An order number needs an offer number. An offer number alone passes, and so do two empty
    // fields, which are then sent as empty texts.
    if (offer.isEmpty() && !order.isEmpty()) {
        ZTBox().show(QStringLiteral("Bitte erfassen sie die Angebots-Nummer"),
                     ZTBox::vbOKCancel | ZTBox::vbExclamation,
                     QStringLiteral("Angebotsnummer fehlt"));
        return false;
    }
    auto body = std::make_shared<jsonBag>();
    // The status travels in the same PATCH as the numbers. "ordered" shares its row with
    // "confirmed", so the step stays available and the numbers can be corrected later.
    body->setItem(QStringLiteral("status"), QStringLiteral("ordered"));
    body->setItem(QStringLiteral("makeOfferNumber"), offer);
    body->setItem(QStringLiteral("makeOrderNumber"), order);
    return patchAndReload(QString(), body);
}
