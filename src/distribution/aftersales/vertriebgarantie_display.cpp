// Loading, showing and saving a warranty claim, and which inputs its status
// leaves open.

#include "core/betraganzeige.h"
#include "core/jsonbag.h"
#include "core/session.h"
#include "core/zttranslator.h"
#include "distribution/aftersales/gridcelldelegate.h"
#include "distribution/aftersales/vertriebgarantie.h"
#include "distribution/resttree.h"
#include "net/ztnetconsumer.h"
#include "platform/widgets/formcontrols.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/maskedit.h"
#include "platform/widgets/numberedit.h"
#include "shell/haupt_services.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Moves a claim between the server's record and the window's inputs. showClaim loads it and
// displayClaim fills the controls whose object names equal the claim's members, then replaces raw
// keys with readable text. applyEditState locks or opens the inputs by status. saveClaim goes the
// other way: it finishes open edits, checks the amounts, writes the inputs into the held claim,
// sends it whole and shows the stored answer. claim_ links these steps and must hold a bag, even
// an empty one, before any drawing.
const struct {
    const char *key;
    const char *caption;
} kPaymentStates[] = {
    {"notsettled", "Abrechnung freigeben"}, {"invoiced", "Rechnung erhalten"},
    {"released", "Rechnung freigegeben"},   {"rejected", "Rechnung abgelehnt"},
    {"payed", "Rechnung bezahlt"},          {"notreleased", "Abrechnung nicht freigegeben"}};

// An empty value stays empty and is not sent to the translator; without a translator the key
// itself is shown.
QString translated(const Variant &v, const char *context) {
    const QString text = resttree::shownText(v);
    if (text.isEmpty() || !session().translator)
        return text;
    return session().translator->translate(Variant(text), false, QLatin1String(context)).toString();
}

// A masked input holds input when a digit stands in it.
bool holdsInput(const QLineEdit *box) {
    // With an input mask, text() still returns the mask's fixed characters, such as ".." for an
    // untouched dotted date, so isEmpty would not recognise an empty input.
    for (const QChar c : box->text())
        if (c.isDigit())
            return true;
    return false;
}

} // namespace

QString VertriebGarantie::paymentCaption(const QString &key) {
    for (const auto &p : kPaymentStates)
        if (key == QLatin1String(p.key))
            return QString::fromUtf8(p.caption);
    // An unknown status stays visible as its key rather than leaving the box blank.
    return key;
}

bool VertriebGarantie::claimLoaded() const {
    // The id is the sign of a successful load: the empty bag that showClaim sets before its
    // request has none.
    return resttree::recordId(claim_).has_value();
}

void VertriebGarantie::showClaim(qint64 id) {
    ensureLoaded();
    showWindow();
    // The previous claim is dropped before the request. If loading fails, the empty bag remains
    // and the commands stay disabled, so none of them can act on the claim shown before.
    claim_ = std::make_shared<jsonBag>();
    updateToolbar();
    const std::shared_ptr<jsonBag> reply =
        resttree::loadRecord(QStringLiteral("qfleet/warranty/claim/%1").arg(id),
                             QStringLiteral("Der Garantieantrag %1").arg(id));
    if (!reply)
        return;
    claim_ = reply;
    displayClaim();
}

void VertriebGarantie::displayClaim() {
    applyEditState();
    setWindowTitle(shell::translate(QStringLiteral("Antrag")) + u' ' +
                   resttree::shownText(claim_->Item("number")));
    // Every box of a member shows it; a null member clears its box.
    for (QWidget *control : formControls(this)) {
        // The object name is the link between control and member, so renaming a control silently
        // detaches it. A member absent from the reply leaves its box untouched.
        const QString name = control->objectName();
        if (name.isEmpty() || !claim_->Exists(name))
            continue;
        const Variant value = claim_->Item(name);
        // Nested objects have no single text to show; "mandant", for one, is filled below from its
        // label.
        if (value.isObject())
            continue;
        // A number input shows its number with the decimal comma the save reads back.
        if (qobject_cast<NumberEdit *>(control))
            static_cast<NumberEdit *>(control)->setText(resttree::displayText(value));
        else if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->setText(resttree::shownText(value));
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
            plain->setPlainText(resttree::shownText(value));
    }
    // These calls must follow the loop above, which has put raw keys such as "approved" into boxes
    // named like their member. The lookup is not checked, so each name passed needs an existing
    // QLineEdit.
    const auto set = [this](const char *name, const QString &text) {
        findChild<QLineEdit *>(QLatin1String(name))->setText(text);
    };
    set("vehicle", resttree::shownText(claim_->Item("vehicleVin")));
    set("mandant", resttree::shownText(resttree::value(claim_, QStringLiteral("mandant.label"))));
    // The box shows the label, while the id is kept beside it as the control's tag.
    setControlTag(findChild<QLineEdit *>(QStringLiteral("mandant")),
                  resttree::shownText(resttree::value(claim_, QStringLiteral("mandant.id"))));
    set("status", translated(claim_->Item("status"), "QFleetWarrantyClaimStatus"));
    set("warrantyCase", translated(claim_->Item("warrantyCase"), "QFleetWarrantyCase"));
    set("paymentStatus", paymentCaption(resttree::shownText(claim_->Item("paymentStatus"))));
    fillLines();
    applyEditState();
    calculateSums();
    updateToolbar();
}

// With status "rejected" the bound text inputs turn read-only and light yellow, tables are
// disabled and tool buttons disappear; with "in_progress" all of that is reversed. An empty or
// unknown status counts as undecided.
void VertriebGarantie::applyEditState() {
    const QString status = claim_->Item("status").toString();
    const bool decided =
        status == u"approved" || status == u"partly_approved" || status == u"rejected";
    for (QWidget *w : statusBound_) {
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            edit->setReadOnly(decided);
            forms::setBackground(edit, decided ? forms::kLightYellow : forms::kWhite);
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(w)) {
            plain->setReadOnly(decided);
            forms::setBackground(plain, decided ? forms::kLightYellow : forms::kWhite);
        } else if (qobject_cast<QTableWidget *>(w)) {
            w->setEnabled(!decided);
        } else if (qobject_cast<QToolButton *>(w)) {
            w->setVisible(!decided);
        }
    }
    // The payment status is set through the "Abrechnung" menu and its own request, so its box
    // stays read-only in every state.
    findChild<QLineEdit *>(QStringLiteral("paymentStatus"))->setReadOnly(true);
    worktime_->setEnabled(!decided);
    spareParts_->setEnabled(!decided);
    auto *rsa = findChild<NumberEdit *>(QStringLiteral("rsaAmount"));
    forms::setBackground(rsa, decided ? forms::kLightYellow : forms::kWhite);
    rsa->setReadOnly(true);
    if (claim_->Item("warrantyCase").toString() == u"rsa") {
        rsa->setReadOnly(false);
    } else if (const int tab = tabs_->indexOf(rsaTab_); tab >= 0 && claimLoaded()) {
        // Removed only once a loaded claim shows another warranty case, since the empty bag says
        // nothing about it. removeTab does not delete the page, so lookups by name still find its
        // controls; on later calls indexOf gives -1 and nothing happens.
        tabs_->removeTab(tab);
    }
}

// Returns true only after the server's stored claim is shown; decide relies on this before it
// sends a status. Every false leaves the window undrawn, so the typed input stays visible.
bool VertriebGarantie::saveClaim() {
    const auto id = resttree::recordId(claim_);
    if (!id)
        return false;
    // Moving the focus makes Qt finish editing in the input that had it, before its text is read.
    findChild<QLineEdit *>(QStringLiteral("number"))->setFocus();
    // An open cell edit counts as typed.
    workDelegate_->commitOpenEditor();
    partDelegate_->commitOpenEditor();
    // This has to come before any member is written: putNumber turns text without an amount into
    // null, so an unreadable entry would otherwise erase the stored number.
    if (!lineAmountsReadable() || !Module4::betragsfelderLesbar(this))
        return false;
    calculateSums();
    const auto textOf = [this](const char *name) {
        return boxText(findChild<QWidget *>(QLatin1String(name)));
    };
    // Inputs are written into the held bag itself, so members that have no input here go back to
    // the server as they were loaded.
    const auto putText = [&](const char *name) { claim_->setItem(name, textOf(name)); };
    // An emptied number input sends null.
    const auto putNumber = [&](const char *name) {
        const auto n = resttree::amountOfText(textOf(name));
        claim_->setItem(name, n ? Variant::currency(*n) : Variant::null());
    };
    // A mask without digits is skipped, which keeps its bare separators out of the claim; the
    // member retains the value it had.
    const auto putMasked = [&](const char *name) {
        if (holdsInput(findChild<QLineEdit *>(QLatin1String(name))))
            putText(name);
    };
    for (const char *name : {"ewClaimNumber", "dateOfRepair", "vehicleVin", "vehicleLicensePlate",
                             "vehicleFirstRegistration"})
        putText(name);
    for (const char *name : {"vehicleMileage", "vehicleOperationHours"})
        putNumber(name);
    for (const char *name :
         {"vehicleLastMainInspection", "vehicleLastSafetyInspection", "vehicleTachograph"})
        putMasked(name);
    for (const char *name :
         {"customerName", "customerStreet", "customerHousenumber", "customerZip", "customerCity",
          "customerCountry", "disclosure", "additionalInformation", "sparePartsWarrantyBillNumber"})
        putText(name);
    putNumber("hourlyRate");
    putText("invoiceNumber");
    for (const char *name : {"releasedAmount", "rsaTowingCosts", "rsaAmount"})
        putNumber(name);
    if (!textOf("sparePartsWarrantyDateOfInvoice").isEmpty())
        putText("sparePartsWarrantyDateOfInvoice");
    // The travel details belong to the "rsa" case only. For other cases they are sent back as
    // loaded, not overwritten from inputs on a removed tab.
    if (claim_->Item("warrantyCase").toString() == u"rsa") {
        putText("rsaTravelReason");
        for (const char *name : {"rsaDeparture", "rsaTimeBreakdown",
                                 "rsaDepartureBreakdownLocation", "rsaArrivalWorkshop"})
            putMasked(name);
        for (const char *name :
             {"rsaTotalTravelTime", "rsaTotalTravelDistance", "rsaBreakdownNumber"})
            putNumber(name);
    }
    // Both line lists are rebuilt from the grids, so line changes made by hand or by decide reach
    // the server only through this step.
    claim_->setItem("workingTimes", unloadWorkTimes());
    claim_->setItem("spareParts", unloadSpareParts());
    ZTNetConsumer net;
    net.setMethod(QStringLiteral("PUT")).setJsonBody(*claim_);
    const std::shared_ptr<jsonBag> reply =
        net.request(QStringLiteral("qfleet/warranty/claim/%1").arg(*id));
    if (!net.Success())
        return false;
    // A successful request alone is not enough; without a usable record in the reply there is
    // nothing to show, and the save counts as failed.
    const std::shared_ptr<jsonBag> stored = resttree::writtenRecord(reply, claimName());
    if (!stored)
        return false;
    // Redrawing from the reply replaces the grid rows too, so lineCheck afterwards judges ids and
    // statuses as the server returned them.
    claim_ = stored;
    displayClaim();
    return true;
}

QString VertriebGarantie::claimName() const {
    return QStringLiteral("Der Garantieantrag ") + resttree::shownText(claim_->Item("number"));
}
