#pragma once

// The print routines of the documents, and the frame they share: language
// default, the output choice by the document's "asPDF" setting (server print
// page, server PDF or the local report engine), the print data request, the
// project path and the standard engine sequences.
//
// Every routine takes the document id, the print mode (0 print, 1 design,
// other values as the routine says) and an optional language code.

#include "core/variant.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

#include <functional>
#include <memory>
#include <optional>

class MietvertragslisteQuelle;
struct ListRow;
class QTreeWidget;
class Recordset;
class VormietfzQuelle;

class Druckmodul {
public:
    // Where a document goes.
    enum class Output { ReportEngine, PrintPage, ServerPdf };
    // How a document reads its output setting.
    enum class OutputRule {
        PageOrPdf, // 1 print page, 2 server PDF
        PdfAt2,    // only 2 counts: server PDF
        PdfAbove0, // any value above 0: server PDF
        PageAt1,   // only 1 counts: print page
        None       // the setting is not read
    };
    // The rule of a document's settings word ("Kaufvertrag", "Checklist").
    static OutputRule outputRule(const QString &settingsWord);
    // "Formulare:<word>:asPDF" as a number; 0 when missing or not a number.
    static double outputSetting(const QString &settingsWord);
    static Output outputChoice(const QString &settingsWord);
    // "Formulare:<word>:Briefpapier" as it stands, for the PDF window.
    static Variant letterheadSetting(const QString &settingsWord);

    // The language given, or the workstation's document language.
    static QString languageOrDefault(const QString &language);
    // The report folder of the server, the language and the project file,
    // joined with backslashes as the engine reads them.
    static QString reportProjectPath(const QString &language, const QString &projectFile);
    // A word translated and reduced to an identifier ("Rechnungsliste").
    static QString identifierWord(const QString &word);
    // A name from server or user text as a plain file name: separators
    // become "_" like every other character a file name must not hold.
    static QString safeFileName(const QString &name);
    // identifierWord(word) + "_" + the trimmed id + ".pdf", as a safe file name.
    static QString pdfFileName(const QString &documentWord, const Variant &id);
    // A fresh random number between 0 and 1, as text, against caches.
    static QString randomText();
    // The print mode as a number (False is 0).
    static qint64 modeOf(const Variant &printMode);

    // The window title of a print page.
    enum class PageTitle {
        WordAndId,      // the translated word, a blank, the id
        WordOnly,       // the translated word alone
        IdentifierAndId // the word in identifier form, a blank, the id
    };
    // The server print page in a new, modal web-module window: parameters
    // idName + "=" + id, then extraParams ("&withCosts=1"), the language and
    // a random number.
    static void showPrintPage(const QString &module, const QString &action,
                              const QString &documentWord, const Variant &id,
                              const QString &language, PageTitle title = PageTitle::WordAndId,
                              const QString &idName = QStringLiteral("id"),
                              const QString &extraParams = {});
    // Tests see the page request instead of a modal window.
    using PrintPageHook = std::function<void(const QString &module, const QString &action,
                                             const QString &params, const QString &title)>;
    static PrintPageHook setPrintPageHookForTests(PrintPageHook hook);
    // The server PDF in a new PDF window, with the document's letterhead setting.
    static void showServerPdf(const QString &module, const QString &action, const QString &params,
                              const QString &fileName, const QString &settingsWord,
                              const QString &language, const QString &post = {});

    // Engine option 10, the positions flag and no header; the positions are
    // released, replaced by a new empty record set, or kept as they are.
    enum class Rows { Release, Fresh, Keep };
    static void prepareEngine(bool hasPositions, Rows rows = Rows::Release);
    // The print data of a client-service action, or null when the reply
    // carries none: a failed exchange has been shown by the request, an
    // answer without a record is said here.
    static std::shared_ptr<Recordset>
    loadPrintData(const QString &module, const QString &action,
                  const QList<QPair<QString, QString>> &parameters);
    // Tells the user that the server sent nothing to print.
    static void reportNoPrintData();
    // Appends a copy of the first record and moves to the first record: the
    // engine learns the names from the first record it pulls.
    static void appendFirstRecordCopy(Recordset &recordset);

    // The standard sequences.
    static void designSequence(const QString &title, int projectKind, const QString &projectPath);
    static void designDeclaredList(const QString &title, const QString &projectPath);
    static void cardPrintSequence(const QString &title, const QString &projectPath);
    static void listPrintSequence(const QString &title, const QString &projectPath);
    // False when the options dialog was cancelled. The dialog shows the
    // title unless optionsText is given.
    static bool previewLoop(const QString &title, const QString &projectPath,
                            const std::optional<QString> &optionsText = std::nullopt);
    static bool mailSequence(const QString &projectPath);

    // The contract's print data ("mietvertrag"/"doGetPrintData"), or null.
    static std::shared_ptr<Recordset> loadContractPrintData(const Variant &contractNumber);
    // A lessor that is the login's own tenant (exact text) prints as the
    // user's location: the company name, with the address when asked.
    static void applyLessorRule(Recordset &header, bool withAddress);
    // Fetches picture n of a vehicle into the picture folder by transaction
    // 300 when it is not there yet. Only a positive whole id names a file or
    // a request; false when nothing was asked.
    static bool fetchMissingPicture(const QString &vehicleId, int number);

    // The purchase contract (only the form designer calls it).
    static void druckKaufvertrag(const Variant &id, const Variant &printMode,
                                 const QString &language = {});
    // The vehicle offer for a customer: always the server PDF.
    static void druckVerkaufsangebot(const Variant &id, const Variant &printMode,
                                     const QString &language = {});

    // Server-made lists.
    static void druckRechnungsliste(const Variant &unused1 = {}, const Variant &unused2 = {},
                                    const QString &language = {});
    static void druckEinzelfahrten(const Variant &tripIds, const Variant &printMode = {},
                                   const QString &language = {});
    static void druckRechnungEinzelfahrten(const Variant &invoiceId, const Variant &invoiceNumber,
                                           const QString &language = {});
    static void druckBuchungsvorlauf(const Variant &batchId, const Variant &printMode = {},
                                     const QString &language = {});
    // The tags of the selected rows, or of every row when none is selected,
    // joined by ";"; nothing when a tag is not an id (no request is sent).
    static std::optional<QString> invoiceIds(const QTreeWidget *list, QString *refused = nullptr);
    // Ids joined by ";" ("4;5;6;"), each checked; nothing when one is not an id.
    static std::optional<QString> checkedIdList(const QString &ids, QString *refused = nullptr);
    // Tells the user that the value is no number and nothing prints.
    static void refuseId(const QString &value);

    // The rental contract (variant 0) or the transfer agreement (any other).
    static void druckMietvertrag(const Variant &contractNumber, const Variant &printMode,
                                 const QString &language = {}, const Variant &variant = {});
    // The hand-over and the return protocol of a contract.
    static void druckCheckout(const Variant &contractNumber, const Variant &printMode,
                              const QString &language = {});
    static void druckCheckin(const Variant &contractNumber, const Variant &printMode,
                             const QString &language = {});
    // The rental offer: print page, server PDF, or the card designed (1),
    // printed (0) or mailed (other modes) with the vehicle's first picture.
    static void druckMietangebot(const Variant &offerNumber, const Variant &printMode,
                                 const QString &language = {});

    // The papers that go with a rental contract. Mode 1 designs the card,
    // every other mode prints it.
    static void druckAgb(const Variant &contractNumber, const Variant &printMode,
                         const QString &language = {});
    static void druckZession(const Variant &contractNumber, const Variant &printMode,
                             const QString &language = {});
    static void druckLsva(const Variant &contractNumber, const Variant &printMode,
                          const QString &language = {});
    static void druckHinweise(const Variant &contractNumber, const Variant &printMode,
                              const QString &language = {});

    // Invoices, singly or in batches, with the local list project: the
    // output settings first, design in mode 1, else one print job for every
    // id of the ";"-list. *batchStarted False shows the print dialog and
    // keeps its choice for the later calls of the batch. copyFlag: -1 asks
    // for an invoice marked printed, 7 prints without the copy mark, any
    // other value keeps the server's mark. True when the local job printed
    // every invoice.
    static bool druckRechnung(const Variant &ids, const Variant &printMode,
                              const QString &language = {}, bool *batchStarted = nullptr,
                              const Variant &copyFlag = -1);
    // The invoice project in the designer, with example values.
    static void ladeRechnungDruckdaten(const Variant &ids, const QString &language);
    // The invoices of the list as one server PDF; copyAnswer 6 asks for the
    // copy label, suffix names the file ("Rechnung_R-17.pdf"). True when the
    // PDF window shows the document.
    static bool druckRechnungPdf(const Variant &ids, const Variant &printMode = {},
                                 const QString &language = {}, const Variant &flag1 = {},
                                 const Variant &flag2 = {}, const Variant &copyAnswer = {},
                                 const QString &suffix = {});
    static void druckProforma(const Variant &ids, const Variant &printMode = {},
                              const QString &language = {}, const Variant &copyAnswer = {},
                              const QString &suffix = {});
    static void druckRechnungPdfAufruf(const Variant &ids, const Variant &printMode = {},
                                       const QString &language = {}, const Variant &flag1 = {},
                                       const Variant &flag2 = {}, const Variant &copyAnswer = {},
                                       const QString &suffix = {});

    // The repair order, after asking whether the released amount prints;
    // suffix (the order number) names the PDF.
    static void druckBestellung(const Variant &id, const Variant &printMode,
                                const QString &language = {}, const QString &suffix = {});
    // The vehicle data sheet with pictures 1 and 2: mode 1 design, 0 print,
    // other modes mail.
    static void druckFahrzeugkarte(const Variant &id, const Variant &printMode,
                                   const QString &language = {});
    // The sales vehicle list: the designer with one example row, or the
    // server PDF.
    static void druckVerkaufsliste(const Variant &id, const Variant &printMode,
                                   const QString &language = {});

    // The rental contract list and the free rental vehicles as their windows
    // ("mvliste", "suchmietfz") show them; without the window, its initial
    // state. Mode 1 designs, 0 prints, other modes do nothing.
    static void druckMietvertragsliste(const Variant &unused, const Variant &printMode,
                                       const QString &language = {});
    static void druckMietvertragsliste(const MietvertragslisteQuelle &source,
                                       const Variant &printMode, const QString &language = {});
    static void druckVormietfz(const Variant &unused, const Variant &printMode,
                               const QString &language = {});
    static void druckVormietfz(const VormietfzQuelle &source, const Variant &printMode,
                               const QString &language = {});
    // A list as its window shows it, for lists without a report project of
    // their own: the report layer's default list layout (title, the criteria
    // line, one field per heading). Mode 0 prints, 1 opens the designer.
    static void druckTabelle(const QString &title, const QString &criteria,
                             const QStringList &headings, const QList<ListRow> &rows,
                             const Variant &printMode, const QString &language = {});
    // The one-line filter summaries the lists carry in "Kriterien".
    static QString mietvertragslisteKriterien(const MietvertragslisteQuelle &source);
    static QString vormietfzKriterien(const VormietfzQuelle &source, bool print);

    // The free vehicle offer: the server PDF, or the card of transaction 843
    // designed (1), printed (0) or mailed, with two pictures of every vehicle.
    static void druckNewsangebot(const Variant &id, const Variant &printMode,
                                 const QString &language = {});
    // The export declaration (kind 1) or the movement certificate (any other
    // kind) in the designer, in the workstation's language.
    static void druckAusfuhr(const Variant &unused1, const Variant &unused2, const Variant &kind,
                             const Variant &printMode);

    // The vehicle checklist of a rental contract.
    static void druckCheckliste(const Variant &contractNumber, const Variant &printMode,
                                const QString &language = {});
};
