/*
 * Lets the user choose something modally and returns the choice. List pickers ask the server for a
 * record set and show it in the selection dialog, while popup pickers fill a menu of the main
 * window. Two of the date pickers ask their own calendar how it ended. The pickers that open other
 * windows share the main window's Tag: they set it to a known value, run the window and read the
 * answer when the call returns. Since Tag is one mailbox for them all, it must be set before the
 * window opens and read before anything else writes it.
 */
#include "net/module4_pickers.h"

#include "core/dialog.h"
#include "core/haupt_iface.h"
#include "core/kalender.h"
#include "core/kundenformnotifier.h"
#include "core/session.h"
#include "core/windows.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "net/ztdaorechnungsarten.h"
#include "platform/widgets/forms_boxes.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>

#include <utility>
#include <vector>

namespace Module4 {
namespace {

// Without a main window, reading gives the empty text and setTag() does nothing, so a picker then
// sees no answer.
QString tag() {
    HauptInterface *haupt = mainWindow();
    return haupt ? haupt->tag() : QString();
}

void setTag(const QString &text) {
    if (HauptInterface *haupt = mainWindow())
        haupt->setTag(text);
}

// Remembers the calling window's window state and puts it back, also when
// the user cancelled.
class CallerState {
public:
    // Climbs from the caller to the nearest MDI frame or top-level window, beginning with the
    // caller itself. The window state belongs to that frame, not to a form or control inside it.
    explicit CallerState(QWidget *caller) {
        if (!caller)
            return;
        QWidget *frame = caller;
        for (QWidget *w = caller; w; w = w->parentWidget()) {
            if (qobject_cast<QMdiSubWindow *>(w) || w->isWindow()) {
                frame = w;
                break;
            }
        }
        frame_ = frame;
        state_ = frame->windowState();
    }
    void restore() {
        // The state is set only when it differs, which spares the window a needless change.
        if (frame_ && frame_->windowState() != state_)
            frame_->setWindowState(state_);
    }

private:
    // Becomes null when the window is destroyed while the dialog is up, and restore() then does
    // nothing. It is also null when no caller was given.
    QPointer<QWidget> frame_;
    Qt::WindowStates state_;
};

using Params = std::vector<std::pair<QString, QString>>;

Variant listPicker(QWidget *caller, const QString &module, const QString &action,
                   const Params &params, const QString &labelField, const Variant &idField,
                   bool showDelete = false) {
    // The state is taken before the request and the dialog, so a change during either is undone
    // afterwards. The request is held until the dialog has returned, and with it the record set on
    // show.
    CallerState state(caller);
    // A failure was shown by the request; the dialog opens empty.
    const auto request = askServer(module, action, params);
    const Variant result = ShowSelect(request->hasData ? request->dataset : nullptr, labelField,
                                      idField, std::nullopt, showDelete);
    state.restore();
    return result;
}

// For lists without parameters. A missing id name is passed on as an empty Variant, which tells
// the dialog that no id field was named.
Variant simple(QWidget *caller, const char *module, const char *action, const char *label,
               const char *id = nullptr) {
    return listPicker(caller, QString::fromLatin1(module), QString::fromLatin1(action), {},
                      QString::fromLatin1(label), id ? Variant(id) : Variant());
}

Variant popupPicker(QWidget *caller, const QString &action, bool withCategory) {
    HauptInterface *haupt = mainWindow();
    if (!haupt)
        return Variant();
    CallerState state(caller);
    // Emptied first, so that closing the menu without a choice cannot return the answer of an
    // earlier menu.
    haupt->setMenuResponse(Variant());
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("checklist"), action);
    request->process();
    if (!request->hasData || !request->dataset)
        return Variant();

    QList<QPair<QString, QString>> entries;
    Recordset &rs = *request->dataset;
    for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
        // With a category, the labels "A" and "B" give the caption "A:B". The id travels beside
        // the caption and is not part of it.
        const QString caption = withCategory ? rs.text(QStringLiteral("cat_label")) + u':' +
                                                   rs.text(QStringLiteral("label"))
                                             : rs.text(QStringLiteral("label"));
        entries.append({rs.text(QStringLiteral("id")), caption});
    }
    haupt->setSelectorEntries(entries);
    // The response is read directly afterwards, so this call must not return before the menu is
    // closed.
    haupt->showPopupMenu(QStringLiteral("Selector"));
    const Variant result = haupt->getMenuResponse();
    state.restore();
    return result;
}

// A visible window wins over hidden ones of the same name, so the search goes on after a hidden
// match. The first hidden one is the fallback, and nullptr means there is none. Case is ignored.
QWidget *windowNamed(const QString &name) {
    QWidget *found = nullptr;
    for (QWidget *w : QApplication::allWidgets()) {
        if (w->objectName().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (w->isVisible())
            return w;
        if (!found)
            found = w;
    }
    return found;
}

// An invalid date gives the empty text.
QString isoDate(const QDate &d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// The dialog gets a plain pointer, so the caller must hold the record set until this returns.
Variant ShowSelect(const std::shared_ptr<Recordset> &rs, const QString &LabelField,
                   const Variant &IdField, const std::optional<QList<Variant>> &ignoreIds,
                   bool showDelete) {
    return Dialog::ShowSelect(rs.get(), LabelField, IdField, ignoreIds, showDelete);
}

// In these short pickers the strings are module, action, label field and id field. They have to
// match the names the server uses, and no compiler checks them.
Variant selectMandant(QWidget *caller) {
    return simple(caller, "mandant", "doGetList", "mandant", "mandantid");
}
Variant selectUserMandant(QWidget *caller) {
    return simple(caller, "mitarbeiter_mandanten", "doGetUserMandantenList", "mandant");
}
Variant selectUserStandort(QWidget *caller) {
    return simple(caller, "mitarbeiter_mandanten", "doGetUserStandortList", "standort",
                  "id_standort");
}
Variant selectLeasingBank(QWidget *caller) {
    return simple(caller, "lg_bank", "doGetList", "bank");
}
Variant selectHersteller(QWidget *caller) {
    return simple(caller, "hersteller", "doGetList", "hersteller");
}
Variant selectModell(const QString &hersteller, QWidget *caller) {
    return listPicker(caller, QStringLiteral("modelle"), QStringLiteral("doGetList"),
                      {{QStringLiteral("hersteller"), hersteller}}, QStringLiteral("modell"),
                      Variant());
}
Variant selectTyp(const QString &hersteller, const QString &modell, QWidget *caller) {
    return listPicker(
        caller, QStringLiteral("typen"), QStringLiteral("doGetList"),
        {{QStringLiteral("hersteller"), hersteller}, {QStringLiteral("modell"), modell}},
        QStringLiteral("typen"), Variant());
}
// The one list picker here that asks for the delete choice. Its callers must tell the "clear"
// answer apart from a dialog that was cancelled.
Variant selectSchadstoffklasse(QWidget *caller) {
    return listPicker(caller, QStringLiteral("OptionenController"),
                      QStringLiteral("getSchadstoffklassen"), {}, QStringLiteral("skl"), Variant(),
                      true);
}
Variant selectStandort(QWidget *caller) {
    return simple(caller, "standort", "doGetList", "standorte", "id");
}
Variant selectStornoOption(QWidget *caller) {
    return simple(caller, "OptionenController", "doGetStornoOptions", "label", "id");
}
Variant selectMiettarif(QWidget *caller) {
    return simple(caller, "MiettarifeController", "doList", "label", "id_tarif");
}
// The kinds come from their own data object instead of a plain request, so the window state is
// kept here rather than in listPicker().
Variant selectRechnungsart(QWidget *caller, const std::optional<QList<Variant>> &ignoreIds) {
    CallerState state(caller);
    const auto kinds = ZTDAORechnungsarten().getDataset();
    // A given list replaces the default and is not added to it: with {5} the kinds 1 and 20 are
    // shown again, and an empty list hides nothing.
    const Variant result = ShowSelect(kinds, QStringLiteral("label"), Variant("id_rechnungsart"),
                                      ignoreIds.value_or(QList<Variant>{Variant(1), Variant(20)}));
    state.restore();
    return result;
}
Variant selectFahrerhaus(QWidget *caller) {
    return simple(caller, "cabs", "doGetList", "fahrerhaus", "id");
}
Variant selectAufbauhersteller(QWidget *caller) {
    return simple(caller, "AufbauherstellerController", "doGetList", "label", "id");
}
Variant selectVersicherung(QWidget *caller) {
    return simple(caller, "versicherungen", "doGetSelectList", "label", "id");
}
Variant selectMietpreisKategorie(QWidget *caller) {
    return simple(caller, "MietpreiseController", "doGetKategorieSelectList", "label", "id");
}
Variant selectMitarbeiter(QWidget *caller, const Variant &mandant) {
    // Without a tenant the parameter is left out altogether instead of being sent empty.
    Params params;
    if (!mandant.isEmptyOrNull())
        params.emplace_back(QStringLiteral("mandant"), mandant.toString());
    return listPicker(caller, QStringLiteral("MitarbeiterController"), QStringLiteral("getList"),
                      params, QStringLiteral("fullname"), Variant("mitarbeiterid"));
}
Variant selectKategorie(QWidget *caller) {
    return simple(caller, "kategorien", "doGetList", "kategorie", "id");
}

Variant selectChecklistCategory(QWidget *caller) {
    return popupPicker(caller, QStringLiteral("doGetChecklistCategories"), false);
}
Variant selectChecklist(QWidget *caller) {
    return popupPicker(caller, QStringLiteral("doGetChecklist"), true);
}

bool takeChoice(QLineEdit *box, const Variant &chosen) {
    if (!SelectionArray::isChosen(chosen))
        return false;
    forms::setIdBox(box, SelectionArray::id(chosen).toString(), SelectionArray::label(chosen));
    return true;
}

// Uses the shared calendar and reads its answer from Tag, unlike the two functions below, which
// ask their own calendar how it ended. Emptying Tag first makes a cancelled calendar return the
// empty text.
QString pickDate() {
    setTag(QString());
    Kalender::instance()->showModal();
    return tag();
}

bool pickDateToTextBox(QLineEdit *textBox, bool canDelete, bool dashOnClear) {
    if (!textBox)
        return false;
    // Tag gets the box's text too, but the result is not read from there: ending() decides whether
    // the box changes.
    setTag(textBox->text());
    Kalender calendar;
    Variant start(textBox->text());
    calendar.Init(start, canDelete);
    calendar.showModal();
    switch (calendar.ending()) {
    case Kalender::Ending::Chosen:
        textBox->setText(isoDate(calendar.date()));
        return true;
    case Kalender::Ending::Cleared:
        textBox->setText(dashOnClear ? QStringLiteral("-") : QString());
        return true;
    case Kalender::Ending::Open:
    case Kalender::Ending::Cancelled:
        break; // the box keeps what it held
    }
    return false;
}

// After clearing, the result is empty or "-". With dashOnClear a caller can tell clearing from
// cancelling without a valid start date, which also gives the empty text.
QString pickDateValue(const Variant &title, const Variant &startDate, bool canDelete,
                      bool dashOnClear) {
    setTag(startDate.toString());
    Kalender calendar;
    Variant start = startDate;
    const QString caption = title.isEmptyOrNull() ? QStringLiteral("Kalender") : title.toString();
    calendar.Init(start, canDelete, caption);
    calendar.showModal();
    switch (calendar.ending()) {
    case Kalender::Ending::Chosen:
        return isoDate(calendar.date());
    case Kalender::Ending::Cleared:
        return dashOnClear ? QStringLiteral("-") : QString();
    case Kalender::Ending::Open:
    case Kalender::Ending::Cancelled:
        break;
    }
    // Cancelled: the start date, never one the user did not choose.
    const auto given = Kalender::readDate(startDate);
    return given ? isoDate(*given) : QString();
}

PickResult selectFahrzeug(bool load, const Variant &pool, const Variant &nichtVerfuegbar,
                          bool doreturnID) {
    // Stays in place when the search window writes no answer, so an older choice cannot be taken
    // for a new one.
    setTag(QStringLiteral("False"));
    auto args = std::make_shared<FahrzeugAuswahlArgs>();
    args->fzstamm = pool;
    args->nichtVerfuegbar = nichtVerfuegbar;
    args->doreturnID = doreturnID;
    windows::call(QStringLiteral("fzauswahl"), QStringLiteral("getFahrzeugAuswahl"), Variant(args));
    const QString answer = tag();

    if (!load) {
        if (!doreturnID)
            return {Variant(answer), nullptr};
        if (answer.isEmpty())
            return {Variant(false), nullptr};
        // Takes what follows the last "#": "a#b#77" gives "77". A text without "#" comes back
        // whole.
        return {Variant(answer.section(u'#', -1)), nullptr};
    }
    // The request object is handed out even when nothing was chosen. It is then unsent, and the
    // caller sees that from hasData.
    PickResult result{Variant(), sharedConsumer().getInstance()};
    const QStringList parts = answer.split(u'#');
    // "False" and the empty text split into one part and so fail this test, which keeps a
    // cancelled search from reaching the server.
    if (parts.size() >= 3) {
        // Only a real vehicle id goes into the request.
        if (const auto id = windows::parseId(Variant(parts.last()))) {
            result.request->initializeAction(session().serverHost, QStringLiteral("Fahrzeuge"),
                                             QStringLiteral("doGetFahrzeug"));
            result.request->addParameter(QStringLiteral("id_fahrzeug"), QString::number(*id));
            result.request->process();
        }
    }
    return result;
}

QString selectTextbaustein(const Variant &context) {
    setTag(QString()); // no window, no block: never an old answer
    windows::call(QStringLiteral("Textbausteine"), QStringLiteral("show"), context);
    return tag();
}

PickResult selectKunde(bool load) {
    // As in the vehicle search, this value remains when the window closes without an answer.
    setTag(QStringLiteral("False"));
    windows::open(QStringLiteral("Kundenauswahl"));
    const QString answer = tag();
    if (!load)
        return {Variant(answer), nullptr};

    PickResult result{Variant(), sharedConsumer().getInstance()};
    const QStringList parts = answer.split(u'#');
    // Here the number comes first, not last: "17#Muster" loads customer 17. A "#" inside the
    // company name only adds parts behind it and does no harm.
    if (parts.size() >= 2) {
        if (const auto id = windows::parseId(Variant(parts.first()))) {
            result.request->initializeAction(session().serverHost,
                                             QStringLiteral("KundenController"),
                                             QStringLiteral("getKunde"));
            result.request->addParameter(QStringLiteral("id_kunde"), QString::number(*id));
            result.request->process();
        }
    }
    return result;
}

QString selectOrNewKunde() {
    const QString formName = QStringLiteral("kundenform");
    setTag(QStringLiteral("False"));
    // Tested before any window is disabled, so an early return leaves nothing locked. Tag then
    // keeps "False", although the returned text is empty.
    if (!windows::open(formName) || !windows::hasOperation(formName, QStringLiteral("neu_kunde")))
        return QString();
    // The form can be destroyed while the loop runs. The guarded pointer then turns null instead
    // of dangling.
    QPointer<QWidget> form = windowNamed(formName);
    HauptInterface *haupt = mainWindow();
    if (haupt && form)
        haupt->ChildModal(form, true, true, true);

    // Only the form's own announcements end the wait: its pickers write Tag too.
    std::optional<QString> answer;
    QEventLoop loop;
    KundenformNotifier &notifier = KundenformNotifier::instance();
    // The first announcement counts. If the form reports number 17 as saved and is destroyed
    // afterwards, the later empty text does not replace "17".
    const auto finish = [&](const QString &text) {
        if (!answer)
            answer = text;
        loop.quit();
    };
    // The loop is the context object, so these connections end with it. That matters because the
    // handlers refer to local variables of this function. They are made before the form is
    // started, so an early announcement is not missed.
    QObject::connect(&notifier, &KundenformNotifier::saved, &loop, finish);
    QObject::connect(&notifier, &KundenformNotifier::closed, &loop, finish);
    if (form) // a form gone without a word has saved nothing
        QObject::connect(form, &QObject::destroyed, &loop, [&] { finish(QString()); });

    windows::call(formName, QStringLiteral("neu_kunde"));
    setTag(QStringLiteral("-1"));
    // An answer may already have come during the call above. Its quit() had no effect, as the loop
    // was not running yet, so entering the loop now could wait for ever.
    if (!answer)
        loop.exec();

    // Undoes the locking from above. It also runs when the form is gone, with a null pointer,
    // because the other windows must be released in that case too.
    if (haupt)
        haupt->ChildModal(form, false, true, true);
    // No answer is possible as well, for example when the application quits during the wait. That
    // counts as nothing saved.
    const QString result = answer.value_or(QString());
    // Replaces the interim value, so code that reads Tag finds the same text as the return value.
    setTag(result);
    return result;
}

QString selectDirectory(const Variant &start) {
    const QString folder = start.isEmptyOrNull() ? QDir::homePath() : start.toString();
    // Emptied before the call, so a cancelled dialog cannot pass off an older Tag text as the
    // chosen folder. The start folder goes in as an argument, not through Tag.
    setTag(QString());
    windows::call(QStringLiteral("Dirselect"), QStringLiteral("selectDirectory"), Variant(folder));
    return tag();
}

} // namespace Module4
