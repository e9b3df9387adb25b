#pragma once

// The rent context of a rent invoice and its period arithmetic: how many
// days, weeks or months lie between two dates, as an exact quantity and as
// the text the positions show ("2 6/30", "9 3/7", "66").
//
//     const MietMenge m = mietMengeBerechnen(von, bis, 2, MietModus::BuilderMiete);
//     m.text;                  // "2 6/30"
//     m.zaehler / m.nenner;    // 66/30, never a double
//
// Easy to get wrong: the builder's rent mode moves a start that lies after
// the end back one day (`verschobenerStart`); the caller writes it into the
// start box. The four modes differ in rounding of weeks and in when a month
// end loses its last day.

#include <QDate>
#include <QString>

#include <array>
#include <optional>

enum class MietModus {
    BuilderMiete,     // the rent build: start and end boxes
    BuilderKm,        // the rent build: contract start to end
    NeuberechnungMiete, // a recompute after the period changed
    NeuberechnungKm,
};

struct MietMenge {
    qint64 tage = 0;
    // The quantity in billing periods: zaehler / nenner, nenner 1, 7 or 30.
    qint64 zaehler = 0;
    qint64 nenner = 1;
    QString text; // empty in the kilometre modes
    std::optional<QDate> verschobenerStart;

    double wert() const { return double(zaehler) / double(nenner); }
    int vorzeichen() const { return zaehler > 0 ? 1 : (zaehler < 0 ? -1 : 0); }
};

// zeitraum: 0 day, 1 week, 2 month.
MietMenge mietMengeBerechnen(QDate von, QDate bis, int zeitraum, MietModus modus);

// The month step from `von` by k months (k < 0 counts back): the same day of
// the target month minus one day, or the target month's last day when it
// has no such day.
QDate monatsEnde(QDate von, int k);

// What the rent build keeps for the recompute, the period adder and the
// period buttons; values as the contract window passed them.
struct MietKontext {
    bool gebaut = false; // set by a rent build, gone with a load or another build
    QString abrechnungbis;
    int rechnungsart = 0;
    QString mietgeld;
    int zeitraum = 0;
    QString kmenthalten;
    QString kmgeld;
    QString haftunggeld;
    QString anfang;
    QString tachoueber;
    QString tachorueck;
    QString kmgefahren;
    QString miettext;
    MietMenge menge; // mietMenge and mietMengeText
    int zeileHaftung = -1;
    int zeileKm = -1;

    static constexpr std::array<const char *, 3> zeitraumEinheiten = {"Tag", "Woche", "Monat"};
    QString einheit() const {
        return QString::fromUtf8(zeitraumEinheiten[std::size_t(zeitraum) % 3]);
    }
};
