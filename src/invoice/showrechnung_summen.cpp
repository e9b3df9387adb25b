// The totals of the invoice window and the rules that guard the typed
// values: key filters, change rules and the checks on leaving a box.

#include "invoice/showrechnung.h"

#include "core/eingabeart.h"
#include "core/kalender.h"
#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "core/zttranslator.h"
#include "invoice/positionrow.h"
#include "invoice/summen.h"
#include "platform/widgets/focusguard.h"
#include "shell/haupt_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTreeWidget>

namespace {

void setIfChanged(QLineEdit *box, const QString &text) {
    if (box->text() != text)
        box->setText(text);
}

// The results the totals write, in the program's own form.
bool isNumber(const QString &text) {
    return Module4::readDecimal(text, 4).has_value();
}

bool isDate(const QString &text) {
    return Kalender::readDate(Variant(text)).has_value();
}

// A date typed with a two-digit year ("1.2.20") is still being typed as
// often as it is finished: it is rewritten only when the box is left. So is
// one typed year first whose day has one digit yet ("2026-12-1" on the way
// to "2026-12-18"): rewritten at once it would become "2026-12-018".
bool hasFullYear(const QString &text) {
    static const QRegularExpression year(QStringLiteral("(^|\\D)\\d{4}(\\D|$)"));
    static const QRegularExpression dayBeingTyped(QStringLiteral("^\\s*\\d{4}-\\d{1,2}-\\d\\s*$"));
    return year.match(text).hasMatch() && !dayBeingTyped.match(text).hasMatch();
}

// The leave checks: box, prompt and title of the refusal.
struct LeaveCheck {
    const char *box;
    const char *prompt;
    const char *title;
    bool emptyPasses;
    bool date;
};
constexpr LeaveCheck kLeaveChecks[] = {
    {"Text1(1)", "Bitte geben Sie ein gültiges Datum im Format TT.MM.JJJJ ein",
     "Ungültiges Datumsformat!", false, true},
    {"Text1(19)", "Bitte geben Sie einen gültigen Prozentsatz für den Rabatt ein!",
     "Ungültiges Rabatt-Format!", false, false},
    {"Text4", "Bitte geben Sie einen gültigen Prozentsatz für die Mehrwertsteuer ein!",
     "Ungültiges MwSt-Format!", false, false},
    {"Text2(0)", "Bitte geben Sie einen gültigen EK an!", "Falsches Format!", true, false},
    {"Text2(3)", "Bitte geben Sie einen gültigen Mehrwertsteuersatz an!", "Falsches Format!", false,
     false},
};

// Values that cannot be negative, and the discount that cannot pass 100 %:
// refused on leaving the box and before a save.
struct Range {
    const char *box;
    double max; // < 0: no upper bound
    const char *prompt;
    const char *title;
};
constexpr Range kRanges[] = {
    {"Text1(19)", 100, "Der Rabatt muss zwischen 0 und 100 % liegen.", "Ungültiger Rabatt!"},
    {"Text4", 100, "Der Mehrwertsteuersatz muss zwischen 0 und 100 % liegen.",
     "Ungültiger MwSt-Satz!"},
    {"Text7(0)", -1, "Der Prozentsatz der Vorfinanzierung kann nicht negativ sein.",
     "Ungültiger Prozentsatz!"},
    {"Text7(1)", -1, "Die Tage nach Rechnungsstellung können nicht negativ sein.",
     "Ungültige Tage!"},
};

// True when the box holds no number (the format checks see to that) or a
// number within the range.
bool inRange(const Range &r, const QLineEdit *box) {
    const std::optional<qint64> v = Module4::lies(box).betrag();
    return !v || (*v >= 0 && (r.max < 0 || *v <= qint64(r.max * 10000)));
}

void refuseRange(const Range &r) {
    shell::box(QString::fromUtf8(r.prompt), ZTBox::vbOKOnly, QString::fromUtf8(r.title));
}

const Range *rangeOf(const char *box) {
    for (const Range &r : kRanges)
        if (qstrcmp(r.box, box) == 0)
            return &r;
    return nullptr;
}

} // namespace

bool showrechnung::bereichePruefen() {
    for (const Range &r : kRanges) {
        const auto *box = findChild<QLineEdit *>(QLatin1String(r.box));
        if (box && !inRange(r, box)) {
            refuseRange(r);
            return false;
        }
    }
    return true;
}

void showrechnung::summenBerechnen() {
    // Filling an empty box re-enters through its change rule; the nested run
    // would write the same results.
    if (inSummen_)
        return;
    inSummen_ = true;
    SummenEingabe in;
    in.positionTotals = positionTotals(listView1_);
    in.rabatt = text1(19);
    in.mwst = text4_->text();
    in.finanzierung = check3_->checkState() != Qt::Unchecked;
    in.finanzProzent = text7_[0]->text();
    in.brutto = session().vatInclusive;
    in.vatSetting = settingsStore().text(QStringLiteral("VAT"));
    in.differenzDaten = state.differenzDaten;
    in.typIndex = rechnungstyp_->currentIndex();
    const SummenErgebnis out = berechneSummen(in);

    label12_->setText(translateText(out.labelProzent));
    label1_8_->setText(translateText(out.labelNetto));
    setIfChanged(static_cast<QLineEdit *>(text1_[19]), out.rabatt);
    setIfChanged(text4_, out.mwst);
    setIfChanged(text7_[0], out.finanzProzent);
    setText1(6, out.summe);
    text5_->setText(out.summe);
    setText1(20, out.rabattBetrag);
    setText1(8, out.netto);
    text7_[2]->setText(out.finanzKosten);
    setText1(7, out.mwstBetrag);
    setText1(21, out.endbetrag);
    if (out.marge) {
        setIfChanged(text2_[3], out.margeSatz);
        setIfChanged(text2_[0], out.einkaufspreis);
        text2_[1]->setText(out.verkaufspreis);
        text2_[2]->setText(out.differenz);
        text2_[4]->setText(out.margeMwst);
        text2_[5]->setText(out.differenzNetto);
    }
    if (rechnungstyp_->currentIndex() != out.typIndex)
        rechnungstyp_->setCurrentIndex(out.typIndex);
    inSummen_ = false;
}

void showrechnung::installInputRules() {
    for (QLineEdit *box : {static_cast<QLineEdit *>(text1_[19]), text4_, text7_[0]})
        Module4::setArt(box, Module4::Art::Prozent);

    for (QLineEdit *box : {static_cast<QLineEdit *>(text1_[1]), text3_[0], text3_[1]}) {
        connect(box, &QLineEdit::textChanged, this, [this, box] { datumUmschreiben(box); });
        connect(box, &QLineEdit::editingFinished, this, [this, box] {
            if (isDate(box->text()))
                box->setText(Kalender::readDate(Variant(box->text()))->toString(Qt::ISODate));
        });
    }
    connect(static_cast<QLineEdit *>(text1_[19]), &QLineEdit::textChanged, this,
            [this] { rabattRegel(); });
    connect(text4_, &QLineEdit::textChanged, this, [this] { rabattRegel(); });
    connect(text7_[0], &QLineEdit::textChanged, this, [this] { summenBerechnen(); });
    connect(check3_, &QCheckBox::toggled, this, [this] { vorfinanzierungGeklickt(); });
    for (QWidget *w : finanzWidgets())
        w->setVisible(false);

    // The purchase price is an amount as the user types it ("12.500,00").
    Module4::setArt(text2_[0], Module4::Art::Betragstext);
    for (const LeaveCheck &c : kLeaveChecks) {
        auto *box = findChild<QLineEdit *>(QLatin1String(c.box));
        const bool margin = box == text2_[0] || box == text2_[3];
        const Range *range = rangeOf(c.box);
        const auto formatOk = [box, c] {
            const QString text = box->text();
            return (c.emptyPasses && text.isEmpty()) ||
                   (!text.isEmpty() && (c.date ? isDate(text) : Module4::lies(box).ok()));
        };
        FocusGuard::install(
            box, this,
            [this, box, margin, range, formatOk] {
                const bool ok = formatOk() && (!range || inRange(*range, box));
                if (ok && margin) {
                    // Kept in the margin data as the save sends it: "12500,00".
                    if (const QString plain = Module4::sendetext(box); plain != box->text())
                        box->setText(plain);
                    differenzUebernehmen();
                }
                return ok;
            },
            [box, c, range, formatOk] {
                if (range && formatOk()) {
                    refuseRange(*range);
                    return;
                }
                // A text that could be two amounts is named with both readings.
                const Module4::Eingabe e = Module4::lies(box);
                if (!c.date && e.status == Module4::Eingabe::Status::Mehrdeutig)
                    e.melde(QString::fromUtf8(c.title));
                else
                    shell::box(QString::fromUtf8(c.prompt), ZTBox::vbOKOnly,
                               QString::fromUtf8(c.title));
            });
    }
    // The financing boxes have no format check, only their range.
    for (QLineEdit *box : {text7_[0], text7_[1]}) {
        const Range *range = rangeOf(box == text7_[0] ? "Text7(0)" : "Text7(1)");
        FocusGuard::install(
            box, this, [box, range] { return inRange(*range, box); },
            [range] { refuseRange(*range); });
    }
}

QList<QWidget *> showrechnung::finanzWidgets() const {
    return {text7_[0], text7_[1], text7_[2], label12_, label13_, label14_};
}

void showrechnung::vorfinanzierungGeklickt() {
    const bool on = check3_->isChecked();
    for (QWidget *w : finanzWidgets())
        w->setVisible(on);
    summenBerechnen();
}

void showrechnung::datumUmschreiben(QLineEdit *box) {
    if (inDatum_ || !hasFullYear(box->text()))
        return;
    const auto date = Kalender::readDate(Variant(box->text()));
    if (!date)
        return;
    inDatum_ = true;
    setIfChanged(box, date->toString(Qt::ISODate));
    inDatum_ = false;
}

void showrechnung::rabattRegel() {
    if (inRabattRegel_ || !isNumber(text1(8)) ||
        !Module4::lies(static_cast<QLineEdit *>(text1_[19])).ok())
        return;
    inRabattRegel_ = true;
    if (text1(19).contains(u'.'))
        setText1(19, text1(19).replace(u'.', u','));
    summenBerechnen();
    inRabattRegel_ = false;
}

// An accepted purchase price or margin rate becomes the margin data.
void showrechnung::differenzUebernehmen() {
    state.differenzDaten =
        QStringLiteral("|*|") + text2_[3]->text() + QStringLiteral("|*|") + text2_[0]->text();
    summenBerechnen();
}
