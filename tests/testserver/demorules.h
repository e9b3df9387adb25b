#pragma once

// What the demo server works out instead of reading it from a file: the
// answers that depend on the records of the run (a contract's invoices, the
// hand-over page of a contract, an invoice's PDF). A rule is registered for
// a module and action (letter case ignored) and runs with the data locked.
//
//     rules.answer("Mietvertrag", "doGetInvoiceList",
//                  [](DemoAsk &ask, std::vector<Record> &rows) { ... });

#include "demodata.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

struct DemoAsk {
    DemoData &data;
    std::vector<std::pair<QString, QString>> params; // text parameters, in order
    QString host;                                    // as the client asked for it

    // The last parameter of that name, as a server takes it; "" when none.
    QString param(const QString &name) const;
    QStringList values(const QString &name) const;
};

// A page a rule answers: its HTML, or the fixture page filled with values
// ("${name}" in it; every value is HTML-escaped).
struct DemoPage {
    QString html;                                    // used when not empty
    std::vector<std::pair<QString, QString>> values; // fills the fixture page
    QStringList markup; // values that are markup the rule made: not escaped
};

// The page with "${name}" replaced by the escaped values; placeholders
// without a value are left out.
QString filledPage(QString page, const std::vector<std::pair<QString, QString>> &values,
                   const QStringList &markup = {});

class DemoRules {
public:
    // Changes the rows the reply file gave (after its own directives, before
    // its searches); it may replace them.
    using Answer = std::function<void(DemoAsk &, std::vector<Record> &rows)>;
    // A web module's page; nullopt leaves the fixture page as it is.
    using Page = std::function<std::optional<DemoPage>(DemoAsk &)>;
    // A document; an empty answer leaves it to the fixture files.
    using Document = std::function<QByteArray(DemoAsk &)>;

    // A numbered transaction's payload ("a#b#c;d#e#f;"), with its arguments.
    using Transaction =
        std::function<void(DemoData &, const QStringList &arguments, QString &payload)>;

    void answer(const QString &module, const QString &action, Answer rule);
    void transaction(const QString &transid, Transaction rule);
    const Transaction *transactionFor(const QString &transid) const;
    void page(const QString &module, const QString &action, Page rule);
    void document(const QString &module, const QString &action, Document rule);

    const Answer *answerFor(const QString &module, const QString &action) const;
    const Page *pageFor(const QString &module, const QString &action) const;
    const Document *documentFor(const QString &module, const QString &action) const;

private:
    static QString key(const QString &module, const QString &action);
    QHash<QString, Answer> answers_;
    QHash<QString, Page> pages_;
    QHash<QString, Document> documents_;
    QHash<QString, Transaction> transactions_;
};

// The kinds of record the rules look up.
inline constexpr Kind kCustomers{"kunden", "kdnr", "KundenController", "getKunde"};
inline constexpr Kind kVehicles{"fahrzeuge", "id", "fahrzeuge", "doGetFahrzeug"};
inline constexpr Kind kContracts{"mietvertraege", "vertragsnr", "Mietvertrag", "doGetContract"};
inline constexpr Kind kReservations{"reservierung", "id", "ReservierungController",
                                    "doGetReservierung"};
inline constexpr Kind kEmployees{"mitarbeiter", "mitarbeiter_id", "MitarbeiterController",
                                 "getList"};
// Invoices made in the run; the fixtures' invoices answer from their files.
inline constexpr const char *kInvoices = "rechnungen";
inline constexpr const char *kInvoiceId = "id_rechnung";

// "19.12.2026" of "2026-12-19"; other texts as they are.
QString germanDate(const QString &iso);
QString isoDate(QDate date);
// The field of the list row whose idField is id ("Hamburg" of location 1 in
// standort/doGetList), the run's records of the list included; several
// fields joined by "+" give their values with blanks between. Empty when
// there is no such row.
QString labelOf(DemoData &data, const QString &module, const QString &action,
                const QString &idField, const QString &id, const QString &labelField);
// A whole number as a client types it ("48.310", "48310 km"); none when it is none.
std::optional<qint64> wholeNumber(const QString &text);

// The rules of the rental path (demorental.cpp, demobookings.cpp), of
// invoices and accounting (demoinvoices.cpp) and of the lists and pages
// around them (demolists.cpp).
void installRentalRules(DemoRules &rules);
void installInvoiceRules(DemoRules &rules);
void installListRules(DemoRules &rules);
// Suppliers, leasing banks and rights of the numbered transactions
// (demotransactions.cpp).
void installTransactionRules(DemoRules &rules);
// The documents of the run's records (demodocuments.cpp) and their print
// data for the report projects (demoprintdata.cpp).
void installDocumentRules(DemoRules &rules);
void installPrintDataRules(DemoRules &rules);
