#pragma once

// An invoice saved in the run as the server reads it: its header, its
// positions ("posAnzahl[0]" ...) and the sums the server works out from
// them (net of the positions less the discount, VAT at the invoice's rate
// to the even cent, gross).

#include "demorules.h"

#include <QString>

#include <vector>

struct DemoPosition {
    QString anzahl;
    QString einheit;
    QString text;
    qint64 einzel = 0; // cents
    qint64 gesamt = 0; // cents
};

struct DemoInvoice {
    QString id;
    QString number; // rechnungnr_frei
    QString date;   // "YYYY-MM-DD"
    QString kind;   // rechnungsart
    QString object;
    QString objectId;
    QString customerId;
    QString customer;
    QString street;
    QString postcode;
    QString town;
    QString from; // billed period, "YYYY-MM-DD" or empty
    QString to;
    QString vatRate;
    std::vector<DemoPosition> positions;
    qint64 net = 0;
    qint64 vat = 0;
    qint64 gross = 0;
    bool cancelled = false;
};

DemoInvoice invoiceOf(const Record &saved);
// The invoices the run saved, in the order saved.
std::vector<DemoInvoice> runInvoices(DemoData &data);
// The label of an invoice kind (RechnungController/getRechnungsarten).
QString invoiceKindLabel(DemoData &data, const QString &kind);
