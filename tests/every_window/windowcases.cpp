/*
 * Builds the list of cases from which the walks open the program's windows one after the other. A
 * case pairs a label for the reports with a closure, and nothing opens while the list is being
 * made: the walk calls the closure later, once for each main window size it tries. Closures
 * therefore have to work more than once and own what they use. Two helpers make the plain cases,
 * by window name alone or by window, operation and argument; pickers, dialogs and calls that need
 * prepared data are written out at the end.
 */
#include "windowcases.h"

#include "core/dialog.h"
#include "core/filedialog.h"
#include "core/kalender.h"
#include "core/variant.h"
#include "core/windows.h"
#include "net/module4_pickers.h"
#include "net/web/linkarguments.h"
#include "shell/ztwindow.h"
#include "vehicles/fahrzeugverwaltung.h"

#include <QFile>

#include <memory>

namespace {

// The name serves as label and as key for windows::open, with a prefix such as "new:" or "load:"
// left in both. The result of the opening is dropped, so a name that opens nothing raises no error
// at this point.
WindowCase opener(const char *name) {
    const QString window = QString::fromLatin1(name);
    // Captured by value, because the closure runs long after this function has returned.
    return {window, [window] { windows::open(window); }};
}

// Label and call are made from the same parts: "Fahrzeugverwaltung", "showFz" and "1" give the
// label "Fahrzeugverwaltung showFz 1", which is how the case appears in a report.
WindowCase call(const char *name, const char *operation, const char *argument = nullptr) {
    const QString window = QString::fromLatin1(name);
    const QString op = QString::fromLatin1(operation);
    // Leaving the argument out and passing "" are different calls: the first hands over a default
    // Variant, the second a Variant with an empty text. Numbers travel as text too, so "4711"
    // arrives as a string. Keep this in mind when adding a case for an operation that tells them
    // apart.
    const Variant arg = argument ? Variant(QString::fromLatin1(argument)) : Variant();
    QString label = window + u' ' + op;
    // Tests the pointer and not the text, so a case with "" gets a label that ends in a space.
    if (argument)
        label += u' ' + QString::fromLatin1(argument);
    return {label, [window, op, arg] { windows::call(window, op, arg); }};
}

} // namespace

// The ids in the cases are records of the demo data, so a change there has to be followed here.
// The folder must exist until the last case has run, not just until this function returns, since
// the file dialog's case writes into it; both callers keep a QTemporaryDir for that.
std::vector<WindowCase> everyWindow(const QString &scratchFolder) {
    std::vector<WindowCase> cases = {
        // The menus' openers.
        opener("Checklist"),
        opener("Fahrzeugverwaltung"),
        opener("Formulardesign"),
        opener("Information"),
        opener("internetexport"),
        opener("internmietcheck"),
        opener("kategorien"),
        opener("kaufanfragen_list"),
        opener("load:Kaufverwaltung"),
        opener("Kundenauswahl"),
        opener("kundenform"),
        opener("Leasing"),
        opener("Lieferanten"),
        opener("load:mandant"),
        opener("Markenverwaltung"),
        opener("Mautabrech"),
        opener("messages"),
        opener("mietanfragen_list"),
        opener("mietangverw"),
        opener("mietliste"),
        opener("Mietneu"),
        opener("mietrechcheck"),
        opener("Mietverwaltung"),
        opener("Mitarbeiter"),
        opener("mvliste"),
        opener("newsAngebotver"),
        opener("options"),
        opener("new:Reservierung"),
        opener("reslist"),
        opener("showrechnung"),
        opener("StandortEdit"),
        opener("suchmietfz"),
        opener("Tagesabschluss"),
        opener("Rechnungslauf"),
        opener("Reparaturuebersicht"),
        opener("Versicherungen"),
        opener("new:VertriebAngeboteListe"),
        opener("VertriebBestellungenListe"),
        opener("VertriebErsatzteilBestellungListe"),
        opener("VertriebErsatzteile"),
        opener("new:VertriebGarantieListe"),
        opener("new:VertriebImportBestellungen"),
        opener("VertriebKonfiguration"),
        opener("new:VertriebTrucksListe"),
        opener("VertriebWorkUnits"),
        opener("Wareneingang"),
        opener("login"),
        // Operations that show a record of the demo data, or a new one.
        call("Checkinout", "checkin"),
        call("Checkinout", "checkout"),
        call("Conflict", "show_conflicts", "0:4711;2:17;"),
        call("Dirselect", "selectDirectory", ""),
        call("Disposition", "change_car", "1"),
        call("new:Disposition", "fzdispo", "1"),
        call("Fahrzeugverwaltung", "loadFahrzeug", "1"),
        call("Fahrzeugverwaltung", "showFz", "1"),
        call("new:Kaufanfrage", "createKaufanfrage"),
        call("new:Kaufanfrage", "showAnfrage", "501"),
        call("Kaufneu", "showvertrag", "4001"),
        call("new:Kaufneu", "makeKaufvertrag", ""),
        call("kundenform", "neu_kunde"),
        call("kundenform", "showClient", "10001"),
        call("mietanfrage", "showAnfrage", "101"),
        call("Mietangebot", "showAngebot", "1001"),
        call("new:Mietangebot", "createMietangebot", ""),
        call("Mietneu", "copyVertrag", "4711"),
        call("Mietneu", "makemietvertrag", "1"),
        call("new:Mietneu", "addKunde", "10001"),
        call("new:Mietneu", "makeFromAngebot", "1001"),
        call("mietpreisForm", "showMietpreise", "1"),
        call("Mietverwaltung", "showmietvertrag", "4711"),
        call("new:Neuwagen", "showNeuwagen"),
        call("Rechnungen", "rechverwaltung", "0"),
        call("Rechnungen", "rechverwaltung", "20"),
        call("new:Rechnungslauf", "makeMautrechnungForContract", "4730"),
        call("new:RechnungVersandAssistent", "process"),
        call("reparatur", "addNewRepair", "1"),
        call("reparatur", "show_auftrag", "1"),
        call("Reservierung", "res_neu", "1"),
        call("Reservierung", "show_res", "17"),
        call("showrechnung", "makerechneu"),
        call("showrechnung", "makeproforma", ""),
        call("showrechnung", "rechshow", "4711"),
        call("Textbausteine", "show", "rechnung"),
        call("new:UeberfuehrungenDetail", "showUeberfuehrung", "1"),
        call("UeberfuehrungenListe", "Init"),
        call("new:verkaufAngebot", "newAngebot", ""),
        call("new:verkaufAngebot", "showAngebot", "5001"),
        call("verkaufAngebotVerwaltung", "doShow"),
        call("new:VertriebAngebot", "showOffer", "501"),
        call("new:VertriebBestellung", "showOrder", "3004"),
        call("new:VertriebErsatzteilBestellung", "showOrder", "5001"),
        call("VertriebErsatzteile", "showSparepart", "101"),
        call("new:VertriebGarantie", "showClaim", "7001"),
        call("new:VertriebTruck", "showTruck", "7"),
    };
    // The PDF window as a page link opens it.
    cases.push_back(
        {QStringLiteral("PDFPrinter openControllerActionPdf"), [] {
             // Made inside the closure, so each run passes a fresh set of arguments. The shared
             // pointer goes into the Variant, which keeps the arguments alive after the closure's
             // own pointer is gone. Values are texts throughout, and the controller's parameters
             // form one string, "id_rechnung=4711".
             auto args = std::make_shared<LinkArguments>();
             args->set(QStringLiteral("module"), Variant(QStringLiteral("RechnungController")));
             args->set(QStringLiteral("action"), Variant(QStringLiteral("printRechnung")));
             args->set(QStringLiteral("params"), Variant(QStringLiteral("id_rechnung=4711")));
             args->set(QStringLiteral("fileName"), Variant(QStringLiteral("Rechnung.pdf")));
             args->set(QStringLiteral("briefpapier"), Variant(QStringLiteral("1")));
             windows::call(QStringLiteral("PDFPrinter"), QStringLiteral("openControllerActionPdf"),
                           Variant(args));
         }});
    // What the pickers open for the windows.
    cases.push_back(
        {QStringLiteral("fzauswahl (vehicle picker)"), [] { Module4::selectFahrzeug(); }});
    cases.push_back({QStringLiteral("Dialog (Auswahl)"), [] {
                         // The id is worked out before the row is added, so Hamburg gets 1, Bremen
                         // 2 and Lüneburg 3. The names are read as UTF-8 because Latin-1 would
                         // turn the ü into two characters.
                         std::vector<Dialog::Row> rows;
                         for (const char *city : {"Hamburg", "Bremen", "Lüneburg"})
                             rows.push_back({Variant(QString::fromUtf8(city)),
                                             Variant(qint64(rows.size() + 1))});
                         Dialog::showRows(rows, true, std::nullopt, true);
                     }});
    cases.push_back({QStringLiteral("Kalender"), [] {
                         Variant date(QStringLiteral("19.12.2026"));
                         // Lives on the stack and is gone when the closure ends. Init comes before
                         // showModal, so that the calendar has its date, 19 December 2026, when it
                         // appears.
                         Kalender calendar;
                         calendar.Init(date, true);
                         calendar.showModal();
                     }});
    // A save of an empty vehicle names the mandatory fields.
    cases.push_back({QStringLiteral("Fahrzeugverwaltung saveVehicle (empty)"), [] {
                         // The window has to be opened first, because sharedIfOpen only finds an
                         // instance that exists. Should the opening fail, the pointer is null and
                         // the save is skipped.
                         windows::open(QStringLiteral("Fahrzeugverwaltung"));
                         if (auto *w = ZTWindow::sharedIfOpen<Fahrzeugverwaltung>())
                             w->saveVehicle();
                     }});
    // The file dialog on a folder with one file.
    cases.push_back({QStringLiteral("file dialog"), [scratchFolder] {
                         // WriteOnly empties a file that is already there, so a second run at
                         // another window size leaves the same single file and not a longer one.
                         QFile file(scratchFolder + QStringLiteral("/Rechnung.pdf"));
                         if (file.open(QIODevice::WriteOnly))
                             file.write("%PDF-1.4\n");
                         // Closed before the dialog appears, so the text is on disk by the time
                         // the folder is listed.
                         file.close();
                         filedialog dialog;
                         // Folder and title are set ahead of ShowOpen, which brings up the dialog
                         // with them.
                         dialog.InitDir(scratchFolder);
                         dialog.DialogTitle(QStringLiteral("Datei öffnen"));
                         dialog.ShowOpen();
                     }});
    return cases;
}
