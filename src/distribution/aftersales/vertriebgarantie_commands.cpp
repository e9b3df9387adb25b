// The commands of the warranty claim editor: processing, inquiry, the three
// decisions with their open-line checks, the payment status, the print and
// the server's pages. The held claim changes only by a reply.

#include "core/bigarray.h"
#include "core/haupt_iface.h"
#include "core/jsonbag.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "distribution/aftersales/listfiles.h"
#include "distribution/aftersales/vertriebgarantie.h"
#include "distribution/resttree.h"
#include "distribution/vertriebfields.h"
#include "net/module4_rights.h"
#include "net/safename.h"
#include "net/ztnetconsumer.h"
#include "print/pdfprinter.h"
#include "shell/haupt_services.h"
#include "workflow/crmnotice.h"

#include <QAction>
#include <QMenu>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

// Turns toolbar clicks into requests about the held claim and redraws the editor from each
// accepted answer. Menu entries reach decide or setPaymentStatus and plain buttons reach
// runCommand; each returns at once unless a claim is loaded. Status and payment changes both end
// in patchClaim, which swaps claim_ for the reply and calls displayClaim, so grids, boxes and
// toolbar follow the new status. A decision first settles open lines through saveClaim, then asks
// for a note, then sends the status. Printing and the web pages only read the claim's id and
// number.
struct Entry {
    const char *key;
    const char *caption;
};
// The key serves three purposes: it names the menu entry, selects the line word in decisionLabel,
// and becomes the last path segment of the status request. Changing a key therefore changes the
// request, while a caption is display text only.
constexpr Entry kDecisions[] = {{"approved", "Genehmigt"},
                                {"partly_approved", "Teilweise genehmigt"},
                                {"rejected", "Abgelehnt"}};

QString claimStatusText(const QString &key) {
    // Without a translator the raw key appears in the question, so decide can still ask it.
    if (!session().translator)
        return key;
    return session()
        .translator->translate(Variant(key), false, QStringLiteral("QFleetWarrantyClaimStatus"))
        .toString();
}

// The line word a decision gives an open row.
QString decisionLabel(const QString &key) {
    // Any key other than these two falls through to "genehmigt", so a new decision needs its own
    // branch here or its open lines would be marked approved.
    if (key == u"rejected")
        return QStringLiteral("abgelehnt");
    if (key == u"partly_approved")
        return QStringLiteral("angepasst");
    return QStringLiteral("genehmigt");
}

// Looks at the lines of the held claim, not at the grids. A row switched from "offen" to another
// label but not yet saved is therefore still pending here. A missing list counts as having nothing
// pending, and entries that are not bags are passed over.
bool hasPending(const std::shared_ptr<jsonBag> &lines) {
    if (!lines)
        return false;
    for (const Variant &v : lines->NewEnum())
        if (const auto line = jsonBag::fromVariant(v);
            line && line->Item("status").toString() == u"pending")
            return true;
    return false;
}

} // namespace

QToolButton *VertriebGarantie::menuButton(const char *key, const char *caption, const char *image,
                                          const char *tip, const std::vector<MenuEntry> &entries,
                                          QAction *&slot) {
    auto *button = new QToolButton(toolbar_);
    button->setObjectName(QLatin1String(key));
    button->setText(QString::fromUtf8(caption));
    // tip is dereferenced, so a button without a tooltip passes an empty string, as "invoice"
    // does, and not a null pointer.
    if (*tip)
        button->setToolTip(QString::fromUtf8(tip));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    if (HauptInterface *main = mainWindow())
        button->setIcon(main->imageListIcon(QLatin1String(image)));
    // The face has no action of its own: a click opens the entries, which act.
    button->setPopupMode(QToolButton::InstantPopup);
    // QToolButton::setMenu does not take ownership; the button as parent is what deletes the menu
    // along with it.
    auto *menu = new QMenu(button);
    for (const MenuEntry &e : entries) {
        QAction *a = menu->addAction(e.caption);
        a->setObjectName(e.key);
        a->setData(e.key);
        // Both strings are copies captured by value, because the lambda runs long after the
        // entries vector of buildCommands is gone.
        const QString parent = QLatin1String(key);
        const QString entry = e.key;
        connect(a, &QAction::triggered, this, [this, parent, entry] {
            // The button's key has to decide the target, since the entry key alone is ambiguous:
            // "rejected" stands in both menus, as a decision under "finish" and as a payment
            // status under "invoice".
            if (parent == u"invoice")
                setPaymentStatus(entry);
            else
                decide(entry);
        });
    }
    button->setMenu(menu);
    // A widget in a QToolBar is shown and hidden through the action that addWidget returns, not
    // through the widget itself. Handing that action out in slot lets updateToolbar treat menu
    // buttons like the plain commands.
    slot = toolbar_->addWidget(button);
    return button;
}

void VertriebGarantie::buildCommands() {
    // The key given here is what runCommand compares later, so both places must use the same
    // spelling; a key it does not know does nothing when clicked.
    const auto add = [this](const char *key, const char *caption, const char *image,
                            const char *tip) {
        QAction *a = aftersales::toolAction(toolbar_, key, caption, image, tip);
        const QString k = QLatin1String(key);
        connect(a, &QAction::triggered, this, [this, k] { runCommand(k); });
        return a;
    };
    progress_ = add("progress", "Bearbeitung", "progress", "Antragsbearbeitung starten");
    inquire_ = add("inquire", "Rückfrage", "inquire", "Rückfrage an Antragsteller");
    std::vector<MenuEntry> decisions;
    for (const Entry &e : kDecisions)
        decisions.push_back({QLatin1String(e.key), QString::fromUtf8(e.caption)});
    menuButton("finish", "Abschließen", "complete", "Antrag abschließen", decisions, finish_);
    std::vector<MenuEntry> payments;
    // Captions come from paymentCaption, so the menu and the paymentStatus box show the same
    // words. A key added here without a caption there would appear as the bare key.
    for (const char *key :
         {"notsettled", "invoiced", "released", "rejected", "payed", "notreleased"})
        payments.push_back({QLatin1String(key), paymentCaption(QLatin1String(key))});
    menuButton("invoice", "Abrechnung", "invoice", "", payments, invoice_);
    print_ = add("print", "Drucken", "print", "");
    notes_ = add("notes", "Notizen", "notes", "Notizen anzeigen und erfassen");
    documents_ = add("documents", "Dokumente", "documents", "Dokumente anzeigen und erfassen");
    remind_ = add("remind", "Wiedervorlage", "remind", "Zur Wiedervorlage hinzufügen");
}

// Visibility follows the claim's status, enabling follows whether it loaded. An "approved" claim
// with payment "invoiced" shows progress and invoice but hides inquire and finish; once it is
// "payed", all four are hidden. With the empty bag showClaim sets first, the status is empty, so
// these four are hidden as well. claim_ must not be null here.
void VertriebGarantie::updateToolbar() {
    const bool loaded = claimLoaded();
    const QString status = claim_->Item("status").toString();
    const bool payed = claim_->Item("paymentStatus").toString() == u"payed";
    const bool decided = status == u"approved" || status == u"partly_approved";
    const bool working = status == u"in_progress" || status == u"inquire";
    progress_->setVisible(status == u"pending" || (decided && !payed) || status == u"rejected");
    inquire_->setVisible(working);
    finish_->setVisible(working);
    invoice_->setVisible(decided && !payed);
    // Nothing acts on a claim that did not load: no command, no page, no date button.
    tabs_->setEnabled(loaded);
    findChild<QToolButton *>(QStringLiteral("btnDateRepair"))->setEnabled(loaded);
    // save_ is in this list although buildCommands does not assign it, so it must be set before
    // the first call.
    for (QAction *a :
         {save_, progress_, inquire_, finish_, invoice_, print_, notes_, documents_, remind_})
        a->setEnabled(loaded);
}

void VertriebGarantie::runCommand(const QString &key) {
    // Guards calls that do not come from a click, where the disabled buttons would not help.
    if (!claimLoaded())
        return;
    if (key == u"save")
        saveClaim();
    else if (key == u"progress")
        patchStatus(QStringLiteral("in_progress"), nullptr);
    else if (key == u"inquire")
        inquire();
    else if (key == u"print")
        print();
    else if (key == u"notes" || key == u"documents" || key == u"remind")
        showWebPage(key);
}

bool VertriebGarantie::patchStatus(const QString &status, const std::shared_ptr<jsonBag> &body) {
    // The new status travels in the path and the body carries only the note; "in_progress" is sent
    // without a body.
    return patchClaim(QStringLiteral("/status/") + status, body.get());
}

// Common path of status and payment changes. For claim 4711, "/status/inquire" gives
// qfleet/warranty/claim/4711/status/inquire, while an empty ending addresses the claim itself.
// False means claim_ and the display were left as they were.
bool VertriebGarantie::patchClaim(const QString &below, const jsonBag *body) {
    const auto id = resttree::recordId(claim_);
    if (!id)
        return false;
    const auto reply = resttree::send(
        QStringLiteral("PATCH"), QStringLiteral("qfleet/warranty/claim/%1").arg(*id) + below, body);
    if (!reply)
        return false;
    // The held claim changes only by the server's answer.
    const std::shared_ptr<jsonBag> changed = resttree::writtenRecord(*reply, claimName());
    if (!changed)
        return false;
    // displayClaim draws from claim_, so the assignment has to come first. The redraw refills the
    // inputs, which means typed but unsaved text is overwritten by the reply's values.
    claim_ = changed;
    displayClaim();
    return true;
}

std::shared_ptr<jsonBag> VertriebGarantie::askNote(const QString &subject, bool optional) {
    const std::shared_ptr<BigArray> answer =
        optional ? crmNotice::Dialog(QStringLiteral("qfleet_warranty_claim"), subject, QString(),
                                     Variant(false), Variant(), Variant(true))
                 : crmNotice::Dialog(QStringLiteral("qfleet_warranty_claim"), subject);
    // A note of false counts as cancelling, just like no answer at all. Callers must test for
    // nullptr, because patchStatus would accept it and send the change without a note.
    if (!answer || answer->value(QStringLiteral("note")) == Variant(false))
        return nullptr;
    auto body = std::make_shared<jsonBag>();
    body->setItem("message", answer->text(QStringLiteral("note")));
    body->setItem("title", answer->text(QStringLiteral("title")));
    body->setItem("isPublic", Variant(true));
    return body;
}

void VertriebGarantie::inquire() {
    if (const auto body = askNote(QStringLiteral("Rückfrage"), false))
        patchStatus(QStringLiteral("inquire"), body);
}

// Returns the first fault only, working times before spare parts, and an empty string when nothing
// blocks a decision. A row without an id has not been stored yet, so it is reported even if its
// status is settled.
QString VertriebGarantie::lineCheck() const {
    const auto label = [](const QTableWidget *g, int row, int column) {
        const QTableWidgetItem *item = g->item(row, column);
        return item ? item->text() : QString();
    };
    for (int row = 0; row < worktime_->rowCount(); ++row) {
        if (label(worktime_, row, WorkId).isEmpty())
            return QStringLiteral("Es sind noch nicht alle Arbeitszeiten gespeichert. Bitte "
                                  "speichern Sie den Antrag.");
        if (label(worktime_, row, WorkStatus) == u"offen")
            return QStringLiteral("Es sind noch nicht alle Arbeitszeiten bearbeitet. Bitte prüfen "
                                  "Sie den Status der Arbeitszeiten und speichern Sie den Antrag.");
    }
    // The grid may already show a settled label while the held claim still says "pending"; this
    // catches the change that was made but not saved.
    if (hasPending(claim_->bag("workingTimes")))
        return QStringLiteral("Es sind noch nicht alle Arbeitszeiten bearbeitet. Bitte prüfen Sie "
                              "den Status der Arbeitszeiten und speichern Sie den Antrag");
    for (int row = 0; row < spareParts_->rowCount(); ++row) {
        if (label(spareParts_, row, PartId).isEmpty())
            return QStringLiteral(
                "Es sind noch nicht alle Ersatzteile gespeichert. Bitte speichern Sie den Antrag.");
        if (label(spareParts_, row, PartStatus) == u"offen")
            return QStringLiteral("Es sind noch nicht alle Ersatzteile gespeichert. Bitte prüfen "
                                  "Sie den Status der Ersatzteile und speichern Sie den Antrag.");
    }
    if (hasPending(claim_->bag("spareParts")))
        return QStringLiteral("Es sind noch nicht alle Ersatzteile bearbeitet. Bitte prüfen Sie "
                              "den Status der Ersatzteile und speichern Sie den Antrag");
    return {};
}

// Runs in a fixed order: settle open lines and save, check again, ask for the note, send the
// decision, then release the settlement if needed. Leaving at any step skips the rest, but lines
// saved in the first step stay saved.
void VertriebGarantie::decide(const QString &key) {
    if (!claimLoaded())
        return;
    const auto openRows = [](const QTableWidget *g, int column) {
        std::vector<int> rows;
        for (int row = 0; row < g->rowCount(); ++row)
            if (g->item(row, column) && g->item(row, column)->text() == u"offen")
                rows.push_back(row);
        return rows;
    };
    const std::vector<int> openWork = openRows(worktime_, WorkStatus);
    const std::vector<int> openParts = openRows(spareParts_, PartStatus);
    // The held claim is asked too, so a label changed by hand but unsaved also leads to the
    // question. In that case both row lists can be empty and Yes simply saves the grids.
    if (!openWork.empty() || !openParts.empty() || hasPending(claim_->bag("workingTimes")) ||
        hasPending(claim_->bag("spareParts"))) {
        const int answer = ZTBox().show(
            QStringLiteral("Es liegen noch offene / nicht genehmigte Arbeitszeiten und Ersatzteile "
                           "vor. Sollen diese auf den Status ") +
                claimStatusText(key) +
                QStringLiteral(" gesetzt und der Antrag gespeichert werden?"),
            ZTBox::vbYesNo | ZTBox::vbQuestion, QStringLiteral("Status setzen"));
        if (answer == ZTBox::vbYes) {
            // Only rows still reading "offen" are relabelled; for "partly_approved" they become
            // "angepasst", and rows settled individually keep their status. The collected row
            // numbers hold only until saveClaim, which refills the grids from the reply.
            for (int row : openWork)
                worktime_->item(row, WorkStatus)->setText(decisionLabel(key));
            for (int row : openParts)
                spareParts_->item(row, PartStatus)->setText(decisionLabel(key));
            // The server must not decide a claim whose lines it still has open.
            if (!saveClaim())
                return;
        }
    }
    // After a No the same open lines are found again here, so declining the question ends in this
    // message and not in a decision.
    if (const QString fault = lineCheck(); !fault.isEmpty()) {
        ZTBox().show(fault, ZTBox::vbOKOnly | ZTBox::vbExclamation, QStringLiteral("Fehler"));
        return;
    }
    const bool approve = key == u"approved";
    const QString subject = approve                     ? QStringLiteral("Genehmigung")
                            : key == u"partly_approved" ? QStringLiteral("Teilweise Genehmigung")
                                                        : QStringLiteral("Ablehnung");
    // Only a full approval passes optional as true; the other two decisions use the dialog's
    // default form.
    const std::shared_ptr<jsonBag> body = askNote(subject, approve);
    if (!body || !patchStatus(key, body))
        return;
    // Reads the claim that patchStatus just replaced, so the payment status is the one the server
    // returned with the decision. The result of this second request is ignored: the decision
    // stands even if it fails.
    if (key != u"rejected" && claim_->Item("paymentStatus").toString() == u"notreleased")
        sendPaymentStatus(QStringLiteral("notsettled"));
}

void VertriebGarantie::setPaymentStatus(const QString &key) {
    if (!claimLoaded())
        return;
    // Only "payed" asks first, because updateToolbar then hides both progress and invoice for a
    // decided claim. The other payment states are sent without a question.
    if (key == u"payed" &&
        ZTBox().show(QStringLiteral("Soll der Antrag als bezahlt markiert werden? Eine weitere "
                                    "Bearbeitung ist anschließend nicht möglich"),
                     ZTBox::vbYesNo | ZTBox::vbQuestion,
                     QStringLiteral("Abschließen?")) != ZTBox::vbYes)
        return;
    sendPaymentStatus(key);
}

bool VertriebGarantie::sendPaymentStatus(const QString &key) {
    jsonBag body;
    body.setItem("paymentStatus", key);
    // The empty ending sends the PATCH to the claim's own path, with paymentStatus as the only
    // member.
    return patchClaim(QString(), &body);
}

void VertriebGarantie::print() {
    const auto id = resttree::recordId(claim_);
    if (!id)
        return;
    // The number comes from the server.
    QString number = resttree::shownText(claim_->Item("number"));
    // A slash in the number would read as a folder in the file name. "12/345" becomes "12_345",
    // giving "Garantieantrag_12_345.pdf" as the input of safeBaseName.
    number.replace(u'/', u'_').replace(u'\\', u'_');
    PDFPrinter *pdf = PDFPrinter::create();
    pdf->openNetApiPdf(
        QStringLiteral("qfleet/warranty/claim/%1/print/claim").arg(*id),
        safeBaseName(QStringLiteral("Garantieantrag_") + number + QStringLiteral(".pdf")),
        Variant(2));
}

void VertriebGarantie::showWebPage(const QString &key) {
    const auto id = resttree::recordId(claim_);
    if (!id)
        return;
    vertriebfields::showObjectPage(
        key, QStringLiteral("qfleet_warranty_claim"), *id,
        {"Notizen zu Antrag", "Dokumente zu Antrag", "Merkzettel Antrag"},
        resttree::shownText(claim_->Item("number")));
    // The editor takes the focus back.
    activateWindow();
    setFocus();
}
