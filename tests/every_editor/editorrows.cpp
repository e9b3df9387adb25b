// The table of the walk: one row per editor with a save, as a user opens it
// for a new record, saves it, finds it again and reopens it.

#include "editorwalk.h"

#include "core/session.h"
#include "core/variant.h"
#include "core/windows.h"
#include "shell/ztwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QTest>

using namespace editorsteps;

namespace {

// A registry opener's window, shown.
QWidget *opened(const QString &opener, const QString &name) {
    // Null when the registry opener fails. The events are processed before the lookup because
    // window() finds windows that are on screen. Opener and window name are separate parameters
    // since they can differ: "load:mandant" opens the window "mandant".
    if (!windows::open(opener))
        return nullptr;
    QApplication::processEvents();
    return window(name);
}

// A search box typed into and Return pressed, as the user searches.
void search(QWidget *w, const QString &box, const QString &text) {
    type(w, box, text);
    if (auto *b = w->findChild<QLineEdit *>(box))
        QTest::keyClick(b, Qt::Key_Return);
    QApplication::processEvents();
}

// No save and no pressNew is set here, so the walk falls back on pressSave() and pressNew(), which
// try a fixed list of key and button names. run() reads savedId after the save and hands that text
// to reopen.
EditorRow customers() {
    EditorRow r;
    r.name = QStringLiteral("kundenform");
    r.saveRequest = QStringLiteral("KundenController/saveKunde");
    r.openNew = [] {
        QWidget *w = opened(QStringLiteral("kundenform"), QStringLiteral("kundenform"));
        if (w)
            clickKey(w, QStringLiteral("Neu"));
        // Returned even if "Neu" could not be pressed. Null means that the window did not open,
        // which run() reports as a finding.
        return w;
    };
    r.minimal = [](QWidget *w) {
        // checkNew() runs this twice, on the window after "Neu" and on a fresh one. The values are
        // fixed, so a difference between the two saves does not come from what was typed.
        typeAll(w, {{"firma", "Neu GmbH"},
                    {"strasse", "Weg"},
                    {"hausnummer", "1"},
                    {"plz", "24103"},
                    {"ort", "Kiel"}});
    };
    r.savedId = [](QWidget *w) { return box(w, QStringLiteral("kdnr")); };
    r.reopen = [](const QString &id) -> QWidget * {
        QWidget *w = opened(QStringLiteral("kundenform"), QStringLiteral("kundenform"));
        if (!w)
            return nullptr;
        // Without a text the search lists every customer.
        clickButton(w, QStringLiteral("suchekunde"));
        // openRow() wants exactly one row whose cell equals the number. No hit and two hits both
        // end as null here, and run() then reports that the record was not found again.
        return openRow(w, QStringLiteral("ListView1"), id) ? w : nullptr;
    };
    // fillEveryField() passes over these names. That alone does not take a box out of the
    // comparison, which is the work of notCompared; a box the server fills therefore stands in
    // both lists.
    r.leftAlone = {QStringLiteral("suche"), QStringLiteral("kdnr"), QStringLiteral("debitornr"),
                   QStringLiteral("show_deleted"), QStringLiteral("show_crm_intern")};
    // The keys are control names, matched in full or by their base name. snapshot() leaves them
    // out before the save and after the reopening alike. The text beside each name is the reason
    // for it.
    r.notCompared = {{QStringLiteral("kdnr"), QStringLiteral("the server numbers the customer")},
                     {QStringLiteral("debitornr"), QStringLiteral("the server gives it")},
                     {QStringLiteral("suche"), QStringLiteral("the search, no field")},
                     {QStringLiteral("ListView1"), QStringLiteral("the search's results")}};
    return r;
}

// The insurer and the location share their window's frame.
EditorRow masterTable(const char *window, const char *list) {
    EditorRow r;
    r.name = QString::fromLatin1(window);
    // Both names are copied into strings, and the lambdas below capture those by value, so the row
    // stays usable after this function has returned.
    const QString name = r.name, rows = QString::fromLatin1(list);
    // Whatever is not "Versicherungen" is treated as the location, here and in minimal. Another
    // window with this frame needs a case of its own in both places.
    r.saveRequest = name == u"Versicherungen" ? QStringLiteral("Versicherungen/doSaveVersicherung")
                                              : QStringLiteral("standort/saveStandort");
    r.openNew = [name] {
        QWidget *w = opened(name, name);
        if (w)
            clickKey(w, QStringLiteral("Neu"));
        return w;
    };
    // The returned bool counts: on false, for a missing or disabled key, saveAndListen() reports a
    // save that did not go through, whether or not a request was sent.
    r.save = [](QWidget *w) { return clickKey(w, QStringLiteral("speichern")); };
    r.minimal = [name](QWidget *w) {
        // type() does nothing for a name the window lacks, without a word, so the names must be
        // those of the window at hand.
        if (name == u"Versicherungen")
            typeAll(w, {{"label", "Neu"}, {"firma", "Neu AG"}});
        else
            typeAll(w, {{"standorte", "Neu"},
                        {"standort_firma", "Neu AG"},
                        {"standort_strasse", "Weg 1"},
                        {"standort_plz", "24103"},
                        {"standort_ort", "Kiel"},
                        {"standort_email", "neu@demo.example"}});
    };
    r.savedId = [](QWidget *w) { return box(w, QStringLiteral("id")); };
    r.reopen = [name, rows](const QString &id) -> QWidget * {
        QWidget *w = opened(name, name);
        // The window is tested first, so openRow() is not called with null. No search is pressed:
        // the row is looked for in what the window lists once it is open.
        return w && openRow(w, rows, id) ? w : nullptr;
    };
    r.leftAlone = {QStringLiteral("id")};
    r.notCompared = {{QStringLiteral("id"), QStringLiteral("the server numbers it")},
                     {rows, QStringLiteral("the list of all, no field")}};
    return r;
}

// This window is worked by buttons and not by toolbar keys, so the new record, the save and the
// search all go through clickButton().
EditorRow employees() {
    EditorRow r;
    r.name = QStringLiteral("Mitarbeiter");
    r.saveRequest = QStringLiteral("MitarbeiterController/saveMitarbeiter");
    r.openNew = [] {
        // Set before the window opens. Nothing in this table sets it back, so it holds for what is
        // opened later as well.
        session().isAdmin = true;
        QWidget *w = opened(QStringLiteral("Mitarbeiter"), QStringLiteral("Mitarbeiter"));
        if (w)
            clickButton(w, QStringLiteral("btn_new"));
        return w;
    };
    r.save = [](QWidget *w) { return clickButton(w, QStringLiteral("btn_save")); };
    r.pressNew = [](QWidget *w) { clickButton(w, QStringLiteral("btn_new")); };
    // The confirmations repeat what was typed.
    r.fill = [](QWidget *w) {
        // Runs after fillEveryField(), which gives each box a text with its own number, such as
        // "Grüße 5" and "Grüße 6". Left like that, the confirmations would differ from the name
        // and the password, so they are typed over with what those two boxes hold now.
        type(w, QStringLiteral("confirm_anmeldename"), box(w, QStringLiteral("anmeldename")));
        type(w, QStringLiteral("confirm_passwort"), box(w, QStringLiteral("passwort")));
    };
    r.minimal = [](QWidget *w) {
        // The confirmations are typed out here because checkNew() calls minimal without fill.
        typeAll(w, {{"name", "Neumann"},
                    {"strasse", "Weg 1"},
                    {"anmeldename", "neumann"},
                    {"confirm_anmeldename", "neumann"},
                    {"passwort", "Geheim-1"},
                    {"confirm_passwort", "Geheim-1"}});
    };
    r.savedId = [](QWidget *w) { return box(w, QStringLiteral("mitarbeiter_id")); };
    r.reopen = [](const QString &id) -> QWidget * {
        QWidget *w = opened(QStringLiteral("Mitarbeiter"), QStringLiteral("Mitarbeiter"));
        if (!w)
            return nullptr;
        // The search runs first, so that the list has been asked for its rows before openRow()
        // looks for the number in it.
        clickButton(w, QStringLiteral("btn_search"));
        return openRow(w, QStringLiteral("ListView1"), id) ? w : nullptr;
    };
    // show_inactive is a check box among the controls; filling would tick it and change what the
    // list shows, so it is left as it stands.
    r.leftAlone = {QStringLiteral("mitarbeiter_id"), QStringLiteral("last_login"),
                   QStringLiteral("show_inactive")};
    // The two password boxes are filled and saved like other fields, as they are not in leftAlone.
    // They drop out of the comparison alone, since the reopened window cannot show what was typed.
    r.notCompared = {
        {QStringLiteral("mitarbeiter_id"), QStringLiteral("the server numbers the employee")},
        {QStringLiteral("last_login"), QStringLiteral("the server's")},
        {QStringLiteral("show_inactive"), QStringLiteral("a filter of the list, no field")},
        {QStringLiteral("ListView1"), QStringLiteral("the list of employees")},
        {QStringLiteral("passwort"), QStringLiteral("a password is never shown again")},
        {QStringLiteral("confirm_passwort"), QStringLiteral("a password is never shown again")}};
    return r;
}

EditorRow tenants() {
    EditorRow r;
    r.name = QStringLiteral("mandant");
    r.saveRequest = QStringLiteral("mandant/doSave");
    r.openNew = [] {
        session().isAdmin = true;
        // The registry opener carries the prefix "load:", the window's own name does not. Both
        // spellings are needed: the first to open it, the second to find it on screen.
        QWidget *w = opened(QStringLiteral("load:mandant"), QStringLiteral("mandant"));
        if (w)
            clickKey(w, QStringLiteral("neu"));
        return w;
    };
    // The key is spelled with a small "n" here. clickKey() looks the action up by its exact object
    // name, so "Neu" would not be found in its place.
    r.pressNew = [](QWidget *w) { clickKey(w, QStringLiteral("neu")); };
    r.minimal = [](QWidget *w) {
        typeAll(w, {{"mandant", "Neu"},
                    {"mandant_firma", "Neu GmbH"},
                    {"strasse", "Weg 1"},
                    {"plz", "24103"},
                    {"ort", "Kiel"},
                    {"kundennr", "4711"}});
    };
    r.savedId = [](QWidget *w) { return box(w, QStringLiteral("mandantid")); };
    r.reopen = [](const QString &id) -> QWidget * {
        QWidget *w = opened(QStringLiteral("load:mandant"), QStringLiteral("mandant"));
        if (!w)
            return nullptr;
        // The list is called up by its own key before openRow() searches it. If the key is
        // missing, nothing is reported here; the failed openRow() makes the result null.
        clickKey(w, QStringLiteral("Liste"));
        return openRow(w, QStringLiteral("ListView1"), id) ? w : nullptr;
    };
    r.leftAlone = {QStringLiteral("mandantid")};
    r.notCompared = {{QStringLiteral("mandantid"), QStringLiteral("the server numbers the tenant")},
                     {QStringLiteral("ListView1"), QStringLiteral("the list of tenants")}};
    return r;
}

QString today() {
    // Worked out when the row is built, not when the box is typed into. The form is year, month,
    // day with hyphens, which isDateText() tries first when the value is read back.
    return QDate::currentDate().toString(Qt::ISODate);
}

// The first of the boxes that shows something.
QString firstShown(QWidget *w, std::initializer_list<const char *> names) {
    // The order of the names is the order of preference: the first box with more than blanks wins,
    // and its text comes back trimmed. When none shows a thing the result is empty, which run()
    // takes as a record without a number.
    for (const char *name : names)
        if (const QString t = box(w, QString::fromLatin1(name)).trimmed(); !t.isEmpty())
            return t;
    return {};
}

// A list window opened from its registry name, its search key pressed, the
// row of the record double-clicked: the window that row opens.
QWidget *fromList(const QString &opener, const QString &listWindow, const QString &searchKey,
                  const QString &editor, const QString &id) {
    // The opener may bring up a window of another name, so both are passed in. Without the list
    // there is nothing to search, and null goes back to run().
    QWidget *list = opened(opener, listWindow);
    if (!list)
        return nullptr;
    // The search may be a toolbar key or a button of the same name. The key is tried first, and
    // the button is pressed when clickKey() returns false. An empty searchKey presses neither.
    if (!searchKey.isEmpty() && !clickKey(list, searchKey))
        clickButton(list, searchKey);
    // The double-click happens inside opens(), which notes the windows of that name beforehand and
    // so can tell a new one from one that was already there. The result of openRowWithKey() is not
    // looked at; what counts is the window found afterwards.
    return opens(editor, [list, id] { openRowWithKey(list, id); });
}

EditorRow vehicles() {
    EditorRow r;
    r.name = QStringLiteral("Fahrzeugverwaltung");
    r.saveRequest = QStringLiteral("fahrzeuge/doSaveFahrzeug");
    r.openNew = [] {
        QWidget *w =
            opened(QStringLiteral("Fahrzeugverwaltung"), QStringLiteral("Fahrzeugverwaltung"));
        if (w)
            clickKey(w, QStringLiteral("Neu"));
        return w;
    };
    r.minimal = [](QWidget *w) {
        // The comma is the decimal sign the user types. meaning() reads an amount of this form as
        // a number, so another way of writing the same amount can still compare equal.
        typeAll(w, {{"netto", "87000,00"}, {"tankvolumen", "600"}});
        // Five axles with four wheels give 20 boxes, from "reifen_va1_l1" to "reifen_ha3_r2". The
        // names are put together here, so an axle missing from the window is passed over silently
        // by type().
        for (const char *axle : {"va1", "va2", "ha1", "ha2", "ha3"})
            for (const char *wheel : {"l1", "l2", "r1", "r2"})
                type(w, QStringLiteral("reifen_%1_%2").arg(axle, wheel), QStringLiteral("90"));
        // The buttons are only pressed. Choosing an entry is left to the show hooks that the
        // constructor of EditorWalk installs, so this step needs a living walk.
        for (const char *picker :
             {"Command5", "Command2", "Command7", "Command6", "Command14", "Command11"})
            clickButton(w, QString::fromLatin1(picker));
        clickButton(w, QStringLiteral("fzstatus(1)"));
    };
    r.savedId = [](QWidget *w) { return box(w, QStringLiteral("fznr")); };
    r.reopen = [](const QString &number) -> QWidget * {
        QWidget *w =
            opened(QStringLiteral("Fahrzeugverwaltung"), QStringLiteral("Fahrzeugverwaltung"));
        if (!w)
            return nullptr;
        // The order matters: the mask key comes before the number is typed, and the search key
        // after it. Pressed later, the mask key would come between the number and its search.
        clickKey(w, QStringLiteral("Maske_löschen"));
        type(w, QStringLiteral("fznr"), number);
        clickKey(w, QStringLiteral("Suchen"));
        return box(w, QStringLiteral("fznr")) == number ? w : nullptr;
    };
    // num_notices, num_documents and fahrzeugpool are not filled but still compared: they stand in
    // this list and not in notCompared, so a change between saving and reopening is reported.
    r.leftAlone = {QStringLiteral("fznr"), QStringLiteral("id"), QStringLiteral("num_notices"),
                   QStringLiteral("num_documents"), QStringLiteral("fahrzeugpool")};
    // km_datum is the reverse case: it is filled, as it is not left alone, but the date the server
    // puts there would differ from the one typed.
    r.notCompared = {{QStringLiteral("fznr"), QStringLiteral("the server numbers the vehicle")},
                     {QStringLiteral("id"), QStringLiteral("the server's id")},
                     {QStringLiteral("km_datum"), QStringLiteral("the server dates the mileage")},
                     {QStringLiteral("ListView1"), QStringLiteral("the search's results")}};
    return r;
}

EditorRow suppliers() {
    EditorRow r;
    r.name = QStringLiteral("Lieferanten");
    // Compared as text with the names of the sent requests, so a request named by digits works
    // like the others.
    r.saveRequest = QStringLiteral("790");
    r.openNew = [] {
        QWidget *w = opened(QStringLiteral("Lieferanten"), QStringLiteral("Lieferanten"));
        if (w)
            clickKey(w, QStringLiteral("Neu"));
        return w;
    };
    r.minimal = [](QWidget *w) {
        // These names carry an index in brackets. Each is the full object name of one box, and
        // findChild() needs it in full.
        typeAll(w, {{"Text1(0)", "Neu GmbH"},
                    {"Text1(1)", "Weg 1"},
                    {"Text1(2)", "24103"},
                    {"Text1(3)", "Kiel"}});
    };
    r.savedId = [](QWidget *w) { return box(w, QStringLiteral("Text1(16)")); };
    r.reopen = [](const QString &id) -> QWidget * {
        QWidget *w = opened(QStringLiteral("Lieferanten"), QStringLiteral("Lieferanten"));
        if (!w)
            return nullptr;
        clickKey(w, QStringLiteral("Neu"));
        // The user searches by the beginning of the company.
        type(w, QStringLiteral("Text1(0)"), QStringLiteral("Zeile"));
        // The word typed above, "Zeile", is how fillEveryField() begins its text for a multi-line
        // box, as in "Zeile 3 mit Ümlaut und ß". When that text changes, this search has to change
        // with it.
        clickKey(w, QStringLiteral("Suchen"));
        // openRowWithKey() may also hit a row where the same number stands in another column. The
        // number box is therefore read afterwards, and the window counts only if it shows the
        // wanted supplier.
        return openRowWithKey(w, id) && box(w, QStringLiteral("Text1(16)")) == id ? w : nullptr;
    };
    // Named with its index, so that just this box is left alone. The base name "Text1" would take
    // out the whole group, company and address included.
    r.leftAlone = {QStringLiteral("Text1(16)")};
    r.notCompared = {
        {QStringLiteral("Text1(16)"), QStringLiteral("the server numbers the supplier")},
        {QStringLiteral("ListView1"), QStringLiteral("the search's results")}};
    return r;
}

EditorRow rentalOffers() {
    EditorRow r;
    r.name = QStringLiteral("Mietangebot");
    r.saveRequest = QStringLiteral("MietangebotController/doSaveMietangebot");
    r.openNew = [] {
        // The call returns no window to use, so opens() compares the windows of this name before
        // and after it and hands back the new one.
        return opens(QStringLiteral("Mietangebot"), [] {
            windows::call(QStringLiteral("new:Mietangebot"), QStringLiteral("createMietangebot"),
                          Variant(QString()));
        });
    };
    // The customer and the vehicle come from their searches.
    r.first = [](QWidget *w) {
        // run() calls first before fillEveryField(), so both choices are made before the remaining
        // boxes are typed into. The walk's hooks for the customer and the vehicle picker take the
        // second entry, or the first when there is one.
        clickButton(w, QStringLiteral("btn_select_kunde"));
        clickButton(w, QStringLiteral("select_truck"));
    };
    // Pressed after the filling, when the period and the other boxes already hold their values.
    r.fill = [](QWidget *w) { clickButton(w, QStringLiteral("btn_tarif")); };
    r.minimal = [](QWidget *w) {
        clickButton(w, QStringLiteral("btn_select_kunde"));
        clickButton(w, QStringLiteral("select_truck"));
        setDate(w, QStringLiteral("Calendar1"), QDate::currentDate().addDays(2));
        setDate(w, QStringLiteral("Calendar2"), QDate::currentDate().addDays(9));
        clickButton(w, QStringLiteral("zeitraum(0)"));
        clickButton(w, QStringLiteral("btn_tarif"));
    };
    r.savedId = [](QWidget *w) { return box(w, QStringLiteral("vertragsnr")); };
    r.reopen = [](const QString &id) {
        return fromList(QStringLiteral("mietangverw"), QStringLiteral("mietangverw"),
                        QStringLiteral("suchen"), QStringLiteral("Mietangebot"), id);
    };
    // For a line edit listed here, fillEveryField() tries this one text and none of its own. A box
    // that refuses it is cleared, where other date boxes would go on to the next attempt.
    r.typed = {{QStringLiteral("mietbeginn"), today()}, {QStringLiteral("mietende"), today()}};
    // A text here makes run() leave out checkNew() and write the reason into the notes. The
    // escaped quotes are part of that note.
    r.noNew = QStringLiteral("\"Mietangebot › neu\" opens a window of its own for each offer");
    r.leftAlone = {QStringLiteral("vertragsnr")};
    r.notCompared = {
        {QStringLiteral("vertragsnr"), QStringLiteral("the server numbers the offer")}};
    return r;
}

EditorRow rentalRequests() {
    EditorRow r;
    r.name = QStringLiteral("mietanfrage");
    r.saveRequest = QStringLiteral("MietanfrageController/doSaveMietanfrage");
    r.openNew = [] {
        // The new record starts from the list, so the list has to be open first. It is found by
        // its own name, and the editor then by opens().
        QWidget *list =
            opened(QStringLiteral("mietanfragen_list"), QStringLiteral("mietanfragen_list"));
        return list ? opens(QStringLiteral("mietanfrage"),
                            [list] { clickKey(list, QStringLiteral("new")); })
                    : nullptr;
    };
    r.noNew = QStringLiteral("the list's \"Neu\" opens a window of its own for each request");
    // The number shown first wins: "id" if it holds something, else "anfragenr". Whichever it is,
    // reopen looks for that text in the list, first as a row's id and then in its cells.
    r.savedId = [](QWidget *w) { return firstShown(w, {"id", "anfragenr"}); };
    r.reopen = [](const QString &id) {
        return fromList(QStringLiteral("mietanfragen_list"), QStringLiteral("mietanfragen_list"),
                        QStringLiteral("suchen"), QStringLiteral("mietanfrage"), id);
    };
    r.leftAlone = {QStringLiteral("id")};
    r.notCompared = {{QStringLiteral("id"), QStringLiteral("the server numbers the request")}};
    return r;
}

EditorRow reservations() {
    EditorRow r;
    r.name = QStringLiteral("Reservierung");
    r.saveRequest = QStringLiteral("ReservierungController/doSaveReservierung");
    r.openNew = [] {
        // A window made by a "new:" opener is found by comparing before and after, since another
        // "Reservierung" may already be on screen under the same name.
        return opens(QStringLiteral("Reservierung"),
                     [] { windows::open(QStringLiteral("new:Reservierung")); });
    };
    r.first = [](QWidget *w) {
        clickButton(w, QStringLiteral("select_truck"));
        clickButton(w, QStringLiteral("btn_select_kunde"));
    };
    r.minimal = [](QWidget *w) {
        clickButton(w, QStringLiteral("select_truck"));
        clickButton(w, QStringLiteral("btn_select_kunde"));
        // Entry 0 is reached with the Home key, and that is pressed only if another entry or none
        // is current. A combo already on its first entry gets no key, so no change is triggered
        // there.
        choose(w, QStringLiteral("grund"), 0);
    };
    // A new reservation in the window that shows one.
    r.pressNew = [](QWidget *) {
        // The parameter is not used: the call goes to the registry name, not to the window passed
        // in. checkNew() then works on in the window it was given, so the two have to be the same
        // one.
        windows::call(QStringLiteral("Reservierung"), QStringLiteral("res_neu"), Variant("1"));
    };
    r.savedId = [](QWidget *w) { return box(w, QStringLiteral("id")); };
    r.reopen = [](const QString &id) {
        return fromList(QStringLiteral("reslist"), QStringLiteral("reslist"),
                        QStringLiteral("show"), QStringLiteral("Reservierung"), id);
    };
    // The date is left alone because the server sets it. "ablauf" is missing here on purpose of
    // the two lists: it gets filled, and only its comparison is left out below.
    r.leftAlone = {QStringLiteral("id"), QStringLiteral("datum")};
    r.notCompared = {{QStringLiteral("id"), QStringLiteral("the server numbers the reservation")},
                     {QStringLiteral("datum"), QStringLiteral("the server dates it")},
                     {QStringLiteral("ablauf"), QStringLiteral("the server's expiry")}};
    return r;
}

EditorRow purchaseContracts() {
    EditorRow r;
    r.name = QStringLiteral("Kaufneu");
    r.saveRequest = QStringLiteral("KaufvertragController/doSaveKaufvertrag");
    r.openNew = [] {
        return opens(QStringLiteral("Kaufneu"), [] {
            windows::call(QStringLiteral("new:Kaufneu"), QStringLiteral("makeKaufvertrag"),
                          Variant(QString()));
        });
    };
    // Since this makes run() pass over checkNew(), the row has no pressNew and no minimal.
    r.noNew = QStringLiteral("\"Kaufvertrag › neu\" opens a window of its own for each contract");
    r.savedId = [](QWidget *w) { return box(w, QStringLiteral("vertragsnr")); };
    r.reopen = [](const QString &id) {
        // Opener and window differ by the prefix "load:". "Suchen" has a capital here, and both
        // clickKey() and clickButton() match names exactly.
        return fromList(QStringLiteral("load:Kaufverwaltung"), QStringLiteral("Kaufverwaltung"),
                        QStringLiteral("Suchen"), QStringLiteral("Kaufneu"), id);
    };
    // The print chooser is a control like the others to formControls(). Filling would move it to
    // its last entry, so it is kept out here and out of the comparison below.
    r.leftAlone = {QStringLiteral("vertragsnr"), QStringLiteral("print_report")};
    r.notCompared = {
        {QStringLiteral("vertragsnr"), QStringLiteral("the server numbers the contract")},
        {QStringLiteral("print_report"), QStringLiteral("the print chooser")}};
    return r;
}

EditorRow salesOffers() {
    EditorRow r;
    r.name = QStringLiteral("verkaufAngebot");
    r.saveRequest = QStringLiteral("VerkaufsangebotController/doSaveVerkaufsangebot");
    r.openNew = [] {
        return opens(QStringLiteral("verkaufAngebot"), [] {
            windows::call(QStringLiteral("new:verkaufAngebot"), QStringLiteral("newAngebot"),
                          Variant(QString()));
        });
    };
    // The lambda is stored in minimal, and first receives a copy of it. Giving one of them a new
    // step later does not change the other.
    r.first = r.minimal = [](QWidget *w) {
        clickButton(w, QStringLiteral("btn_select_kunde"));
        clickButton(w, QStringLiteral("select_truck"));
    };
    r.noNew = QStringLiteral("a new sales offer opens a window of its own");
    r.savedId = [](QWidget *w) { return box(w, QStringLiteral("angebotsnr")); };
    r.reopen = [](const QString &id) -> QWidget * {
        // The list comes up through a method call instead of windows::open(), so fromList() cannot
        // be used and its steps are written out: find the list, search, double-click the row
        // inside opens().
        windows::call(QStringLiteral("verkaufAngebotVerwaltung"), QStringLiteral("doShow"),
                      Variant());
        QWidget *list = window(QStringLiteral("verkaufAngebotVerwaltung"));
        if (!list)
            return nullptr;
        clickButton(list, QStringLiteral("btn_search"));
        return opens(QStringLiteral("verkaufAngebot"), [list, id] { openRowWithKey(list, id); });
    };
    // The two counters are not filled but are compared, so both must show the same before the save
    // and after the reopening.
    r.leftAlone = {QStringLiteral("angebotsnr"), QStringLiteral("num_notices"),
                   QStringLiteral("num_documents")};
    r.notCompared = {
        {QStringLiteral("angebotsnr"), QStringLiteral("the server numbers the offer")}};
    return r;
}

EditorRow purchaseRequests() {
    EditorRow r;
    r.name = QStringLiteral("Kaufanfrage");
    r.saveRequest = QStringLiteral("KaufanfrageController/doSave");
    r.openNew = [] {
        // The call is the step given to opens(), not something done before it. Called earlier, the
        // new window would already be among the known ones and no longer be recognised as new.
        return opens(QStringLiteral("Kaufanfrage"), [] {
            windows::call(QStringLiteral("new:Kaufanfrage"), QStringLiteral("createKaufanfrage"),
                          Variant());
        });
    };
    r.noNew = QStringLiteral("the list's \"Neu\" opens a window of its own for each request");
    r.savedId = [](QWidget *w) { return box(w, QStringLiteral("id")); };
    r.reopen = [](const QString &id) {
        return fromList(QStringLiteral("kaufanfragen_list"), QStringLiteral("kaufanfragen_list"),
                        QStringLiteral("suchen"), QStringLiteral("Kaufanfrage"), id);
    };
    r.leftAlone = {QStringLiteral("id")};
    r.notCompared = {{QStringLiteral("id"), QStringLiteral("the server numbers the request")}};
    return r;
}

EditorRow transfers() {
    EditorRow r;
    r.name = QStringLiteral("UeberfuehrungenDetail");
    r.saveRequest = QStringLiteral("UeberfuehrungController/doSaveUeberfuehrung");
    r.openNew = [] {
        // Two ways to the list: the registry opener, and "Init" if that brings no window to the
        // screen. The list is looked up afresh afterwards, which serves both ways.
        QWidget *list =
            opened(QStringLiteral("UeberfuehrungenListe"), QStringLiteral("UeberfuehrungenListe"));
        if (!list)
            windows::call(QStringLiteral("UeberfuehrungenListe"), QStringLiteral("Init"),
                          Variant());
        list = window(QStringLiteral("UeberfuehrungenListe"));
        // Still null when neither way showed the list; run() then reports that the editor did not
        // open.
        return list ? opens(QStringLiteral("UeberfuehrungenDetail"),
                            [list] { clickButton(list, QStringLiteral("btnNeu")); })
                    : nullptr;
    };
    r.noNew = QStringLiteral("the list's \"Neu\" opens a window of its own for each order");
    r.savedId = [](QWidget *w) { return box(w, QStringLiteral("id")); };
    r.reopen = [](const QString &id) -> QWidget * {
        windows::call(QStringLiteral("UeberfuehrungenListe"), QStringLiteral("Init"), Variant());
        QWidget *list = window(QStringLiteral("UeberfuehrungenListe"));
        if (!list)
            return nullptr;
        // The search comes before the double-click, as openRowWithKey() sees just the rows that
        // are in a visible list at that moment.
        clickButton(list, QStringLiteral("btnSuchen"));
        return opens(QStringLiteral("UeberfuehrungenDetail"),
                     [list, id] { openRowWithKey(list, id); });
    };
    // Both numbers come from the server. "id" is also what savedId reads and what the list is
    // searched for.
    r.leftAlone = {QStringLiteral("id"), QStringLiteral("auftragsnummer")};
    r.notCompared = {{QStringLiteral("id"), QStringLiteral("the server numbers the order")},
                     {QStringLiteral("auftragsnummer"), QStringLiteral("the server numbers it")}};
    return r;
}

EditorRow repairs() {
    EditorRow r;
    r.name = QStringLiteral("reparatur");
    r.saveRequest = QStringLiteral("ReparaturauftragController/saveAuftrag");
    r.openNew = [] {
        return opens(QStringLiteral("reparatur"), [] {
            windows::call(QStringLiteral("reparatur"), QStringLiteral("addNewRepair"),
                          Variant("1"));
        });
    };
    // The supplier comes from the supplier window, which the picker opens
    // beside the order: searched, opened and taken over.
    r.fill = [](QWidget *w) {
        // Pressing the picker leaves the order open beside the supplier window, which is then
        // looked up by name. If it did not appear, the step ends without a supplier and without a
        // finding of its own.
        clickButton(w, QStringLiteral("btnLieferant"));
        QWidget *suppliers = window(QStringLiteral("Lieferanten"));
        if (!suppliers)
            return;
        type(suppliers, QStringLiteral("Text1(0)"), QStringLiteral("Meier"));
        clickKey(suppliers, QStringLiteral("Suchen"));
        // "1001" is tried as the row's id first, so a row that merely shows this number in a cell
        // does not win over the supplier with that id. The double-click has to come before
        // "Weiter", which follows the opened row.
        openRowWithKey(suppliers, QStringLiteral("1001"));
        clickKey(suppliers, QStringLiteral("Weiter"));
    };
    // fill is copied into the lambda at this moment, so r.fill must be set above. Moved before it,
    // the copy would be empty, and calling an empty std::function throws.
    r.minimal = [fill = r.fill](QWidget *w) {
        fill(w);
        typeAll(w, {{"title", "Bremsen prüfen"}});
    };
    // The overview opens an order in a window of its own; the vehicle's
    // "Reparaturauftrag erfassen" makes the next one in the shared window.
    r.pressNew = [](QWidget *) {
        windows::call(QStringLiteral("reparatur"), QStringLiteral("addNewRepair"), Variant("1"));
    };
    // Makes run() check "Neu" on the window that was just saved, before the reopening. The
    // reopened window is then closed without that check, since the next order is made in the
    // shared one.
    r.newOnSaved = true;
    r.savedId = [](QWidget *w) { return box(w, QStringLiteral("auftragsnr")); };
    r.reopen = [](const QString &id) {
        return fromList(QStringLiteral("Reparaturuebersicht"),
                        QStringLiteral("Reparaturuebersicht"), QStringLiteral("suchen"),
                        QStringLiteral("reparatur"), id);
    };
    r.leftAlone = {QStringLiteral("auftragsnr"), QStringLiteral("id")};
    r.notCompared = {{QStringLiteral("auftragsnr"), QStringLiteral("the server numbers the order")},
                     {QStringLiteral("id"), QStringLiteral("the server's id")}};
    return r;
}

EditorRow invoices() {
    EditorRow r;
    r.name = QStringLiteral("showrechnung");
    r.saveRequest = QStringLiteral("RechnungController/doSaveRechnung");
    r.openNew = [] {
        return opens(QStringLiteral("showrechnung"), [] {
            // The shared editor may already be open under this name. opens() then finds no new
            // window and returns the visible one.
            windows::call(QStringLiteral("showrechnung"), QStringLiteral("makerechneu"), Variant());
        });
    };
    // A list opens an invoice in a window of its own, which has no "Neu":
    // the menu's "Rechnung › neu" makes the next one in the shared editor.
    r.pressNew = [](QWidget *) {
        windows::call(QStringLiteral("showrechnung"), QStringLiteral("makerechneu"), Variant());
    };
    // As the reopened invoice lives in another window, "Neu" is checked on the saved shared
    // editor, and run() does so before it calls reopen.
    r.newOnSaved = true;
    r.first = [](QWidget *w) { clickButton(w, QStringLiteral("Command9")); };
    // A position as the user adds it on the positions page.
    r.fill = [](QWidget *w) {
        typeAll(w, {{"Text6(0)", "2"}, {"Text6(1)", "Miete für Groß"}, {"Text6(2)", "1234,50"}});
        // An editable combo types through its inner line edit. Given the combo itself, typeText()
        // would select nothing, so the old text would not be replaced; without a line edit the
        // unit is passed over.
        if (auto *unit = w->findChild<QComboBox *>(QStringLiteral("Combo1"));
            unit && unit->lineEdit())
            typeText(unit->lineEdit(), QStringLiteral("Tag"));
        // Pressed last, when quantity, text, price and unit are in their boxes.
        clickButton(w, QStringLiteral("Command8"));
    };
    // Takes its own copy of fill, which therefore has to be assigned before this line. The order
    // of the steps is that of the first save: Command9, then the position.
    r.minimal = [fill = r.fill](QWidget *w) {
        clickButton(w, QStringLiteral("Command9"));
        fill(w);
    };
    // fill types these boxes itself. Filled by fillEveryField() as well, they would first receive
    // numbered texts that fill then has to replace.
    r.leftAlone = {QStringLiteral("Text6(0)"), QStringLiteral("Text6(1)"),
                   QStringLiteral("Text6(2)"), QStringLiteral("Combo1")};
    r.savedId = [](QWidget *w) { return box(w, QStringLiteral("Text1(0)")); };
    r.reopen = [](const QString &id) {
        // The whole way through the list is one step for opens(): the list window has another name
        // and does not disturb the comparison. Without the list no row is opened.
        return opens(QStringLiteral("showrechnung"), [id] {
            windows::call(QStringLiteral("Rechnungen"), QStringLiteral("rechverwaltung"),
                          Variant(QStringLiteral("0")));
            if (QWidget *list = window(QStringLiteral("Rechnungen"))) {
                clickKey(list, QStringLiteral("search"));
                openRowWithKey(list, id);
            }
        });
    };
    // Appends to the four names set above. A plain assignment here would drop them, and the entry
    // boxes of the position would be filled again.
    r.leftAlone << QStringLiteral("Text1(0)") << QStringLiteral("rechnungnr_frei")
                << QStringLiteral("is_printed");
    // The entry boxes serve the next position once Command8 has been pressed, so what they show is
    // no part of the saved invoice.
    r.notCompared = {
        {QStringLiteral("Text1(0)"), QStringLiteral("the server numbers the invoice")},
        {QStringLiteral("rechnungnr_frei"),
         QStringLiteral("the server gives the free number when none is typed")},
        {QStringLiteral("is_printed"), QStringLiteral("the server marks a printed invoice")},
        {QStringLiteral("Text6(0)"), QStringLiteral("the entry of the next position")},
        {QStringLiteral("Text6(1)"), QStringLiteral("the entry of the next position")},
        {QStringLiteral("Text6(2)"), QStringLiteral("the entry of the next position")},
        {QStringLiteral("Combo1"), QStringLiteral("the entry of the next position")}};
    return r;
}

EditorRow contracts() {
    EditorRow r;
    r.name = QStringLiteral("Mietneu");
    r.saveRequest = QStringLiteral("Mietvertrag/saveClientMietvertrag");
    r.openNew = [] { return opened(QStringLiteral("Mietneu"), QStringLiteral("Mietneu")); };
    // The form has no "Neu": the menu's "Mietvertrag › neu" starts the next one in it.
    r.pressNew = [](QWidget *) { windows::open(QStringLiteral("Mietneu")); };
    // The check runs on the saved form, because reopening leads to a window of another kind that
    // pressNew does not address.
    r.newOnSaved = true;
    r.first = [](QWidget *w) {
        clickButton(w, QStringLiteral("btn_select_kunde"));
        clickButton(w, QStringLiteral("select_truck"));
    };
    r.minimal = [](QWidget *w) {
        clickButton(w, QStringLiteral("btn_select_kunde"));
        clickButton(w, QStringLiteral("select_truck"));
        setDate(w, QStringLiteral("Calendar1"), QDate::currentDate().addDays(2));
        setDate(w, QStringLiteral("Calendar2"), QDate::currentDate().addDays(9));
        // The first option in each of four groups, by its full name with the index. A click sets a
        // radio button and does not toggle it, so an option already chosen stays chosen.
        for (const char *option :
             {"zeitraum(0)", "kmbegr_ja_nein(0)", "teilrech_ja_nein(0)", "lastschrift_ja_nein(0)"})
            clickButton(w, QString::fromLatin1(option));
        clickButton(w, QStringLiteral("btn_tarif"));
        // Typed after the tariff button, so the price of 500 is what the box holds last, whatever
        // the earlier steps left there.
        typeAll(w, {{"mietpreis", "500"}});
    };
    r.savedId = [](QWidget *w) { return box(w, QStringLiteral("vertragsnr")); };
    r.reopen = [](const QString &id) {
        // The contract comes back in "Mietverwaltung", not in "Mietneu". run() matches controls by
        // name between the two windows, and a control the second one lacks is skipped without a
        // finding.
        return opens(QStringLiteral("Mietverwaltung"), [id] {
            windows::call(QStringLiteral("Mietverwaltung"), QStringLiteral("showmietvertrag"),
                          Variant(id));
        });
    };
    r.leftAlone = {QStringLiteral("vertragsnr")};
    // "intern" exists in both windows but is worded differently, so it would be reported although
    // nothing was lost.
    r.notCompared = {
        {QStringLiteral("vertragsnr"), QStringLiteral("the server numbers the contract")},
        {QStringLiteral("intern"), QStringLiteral("the management window names the kind in words")},
        {QStringLiteral("ReportSelect"), QStringLiteral("the print chooser, no field")},
        {QStringLiteral("ReportLanguage"), QStringLiteral("the print language, no field")}};
    return r;
}

} // namespace

std::vector<EditorRow> everyEditor() {
    // The rows are built anew at each call and returned by value. masterTable() serves two of
    // them, told apart by the window name. A new row function takes effect once it is listed here.
    return {customers(),
            masterTable("Versicherungen", "ListView2"),
            masterTable("StandortEdit", "ListView2"),
            employees(),
            tenants(),
            suppliers(),
            vehicles(),
            rentalOffers(),
            rentalRequests(),
            reservations(),
            contracts(),
            invoices(),
            purchaseContracts(),
            salesOffers(),
            purchaseRequests(),
            transfers(),
            repairs()};
}

// Rows still being brought to green.
std::vector<EditorRow> editorsInProgress() {
    // An empty vector means that no row is set apart from the table above.
    return {};
}

std::vector<EditorSkip> editorsNotWalked() {
    return {};
}
