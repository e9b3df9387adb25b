#pragma once

// The invoice totals as a pure computation over the texts of the boxes:
// positions, discount, net or gross, pre-financing, VAT, total, and the
// margin of a margin-taxed sale. The invoice window copies the results into
// its boxes (showrechnung::summenBerechnen).
//
// Everything is decimal fixed point: amounts have four decimals, quotients
// keep eight, and every result that is rounded goes to two decimals with an
// exact half to the even cent ("10 % of 1,15" is 0,12, never 0,11 as binary
// floating point would give). A box whose text is no number counts as 0.

#include <QString>
#include <QStringList>

// Pieces of the margin-taxation data split at "|*|"; an empty text has none
// (so it is not "one piece" like "1", which means no margin taxation).
int differenzPieces(const QString &differenzDaten);

struct SummenEingabe {
    QStringList positionTotals; // sub-item 4 of every position row, in order
    QString rabatt;             // Text1(19), percent
    QString mwst;               // Text4, percent
    bool finanzierung = false;  // Check3
    QString finanzProzent;      // Text7(0)
    bool brutto = false;        // the session's prices include VAT
    QString vatSetting;         // the setting VAT, the default rate
    QString differenzDaten;
    int typIndex = 0; // id_rechnungstyp
};

struct SummenErgebnis {
    // Inputs as the computation leaves them (empty ones get their defaults).
    QString rabatt;
    QString mwst;
    QString finanzProzent;

    QString labelProzent; // Label12
    QString labelNetto;   // Label1(8)
    QString summe;        // Text1(6) and Text5
    QString rabattBetrag; // Text1(20)
    QString netto;        // Text1(8)
    QString finanzKosten; // Text7(2)
    QString mwstBetrag;   // Text1(7)
    QString endbetrag;    // Text1(21)

    bool marge = false;     // the margin boxes below are written
    QString einkaufspreis;  // Text2(0)
    QString verkaufspreis;  // Text2(1)
    QString differenz;      // Text2(2)
    QString margeSatz;      // Text2(3)
    QString margeMwst;      // Text2(4)
    QString differenzNetto; // Text2(5)

    int typIndex = 0;
};

SummenErgebnis berechneSummen(const SummenEingabe &in);
