// The table of the walk: one row per editor with a save, as a user opens it
// for a new record, saves it, finds it again and reopens it.

#include "editorwalk.h"

#include "core/session.h"
#include "core/windows.h"
#include "shell/ztwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace editorsteps;

namespace {

// A registry opener's window, shown.
QWidget *opened(const QString &opener, const QString &name) {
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

EditorRow customers() {
    EditorRow r;
    r.name = QStringLiteral("kundenform");
    r.saveRequest = QStringLiteral("KundenController/saveKunde");
    r.openNew = [] {
        QWidget *w = opened(QStringLiteral("kundenform"), QStringLiteral("kundenform"));
        if (w)
            clickKey(w, QStringLiteral("Neu"));
        return w;
    };
    r.minimal = [](QWidget *w) {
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
        return openRow(w, QStringLiteral("ListView1"), id) ? w : nullptr;
    };
    r.leftAlone = {QStringLiteral("suche"), QStringLiteral("kdnr"), QStringLiteral("debitornr"),
                   QStringLiteral("show_deleted"), QStringLiteral("show_crm_intern")};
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
    const QString name = r.name, rows = QString::fromLatin1(list);
    r.saveRequest = name == u"Versicherungen" ? QStringLiteral("Versicherungen/doSaveVersicherung")
                                              : QStringLiteral("standort/saveStandort");
    r.openNew = [name] {
        QWidget *w = opened(name, name);
        if (w)
            clickKey(w, QStringLiteral("Neu"));
        return w;
    };
    r.save = [](QWidget *w) { return clickKey(w, QStringLiteral("speichern")); };
    r.minimal = [name](QWidget *w) {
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
        return w && openRow(w, rows, id) ? w : nullptr;
    };
    r.leftAlone = {QStringLiteral("id")};
    r.notCompared = {{QStringLiteral("id"), QStringLiteral("the server numbers it")},
                     {rows, QStringLiteral("the list of all, no field")}};
    return r;
}

EditorRow employees() {
    EditorRow r;
    r.name = QStringLiteral("Mitarbeiter");
    r.saveRequest = QStringLiteral("MitarbeiterController/saveMitarbeiter");
    r.openNew = [] {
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
        type(w, QStringLiteral("confirm_anmeldename"), box(w, QStringLiteral("anmeldename")));
        type(w, QStringLiteral("confirm_passwort"), box(w, QStringLiteral("passwort")));
    };
    r.minimal = [](QWidget *w) {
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
        clickButton(w, QStringLiteral("btn_search"));
        return openRow(w, QStringLiteral("ListView1"), id) ? w : nullptr;
    };
    r.leftAlone = {QStringLiteral("mitarbeiter_id"), QStringLiteral("last_login"),
                   QStringLiteral("show_inactive")};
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
        QWidget *w = opened(QStringLiteral("load:mandant"), QStringLiteral("mandant"));
        if (w)
            clickKey(w, QStringLiteral("neu"));
        return w;
    };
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
        clickKey(w, QStringLiteral("Liste"));
        return openRow(w, QStringLiteral("ListView1"), id) ? w : nullptr;
    };
    r.leftAlone = {QStringLiteral("mandantid")};
    r.notCompared = {{QStringLiteral("mandantid"), QStringLiteral("the server numbers the tenant")},
                     {QStringLiteral("ListView1"), QStringLiteral("the list of tenants")}};
    return r;
}

} // namespace

std::vector<EditorRow> everyEditor() {
    return {customers(), masterTable("Versicherungen", "ListView2"),
            masterTable("StandortEdit", "ListView2"), employees(), tenants()};
}

std::vector<EditorSkip> editorsNotWalked() {
    return {};
}
