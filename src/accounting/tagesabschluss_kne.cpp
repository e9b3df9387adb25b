/*
 * Writes a batch's bookings as a DATEV file through the writer, without the server making the
 * file. writeLocalFile first gathers folder, batch, master data, bookings and period, and only
 * then opens the writer, so a batch with an unreadable amount or period leaves no file. The steps
 * then run through KneRun, which keeps the first code that stops the run and skips what follows,
 * so the long sequence needs one test at its end. Problems the writer counts without stopping are
 * listed in Error.txt beside the file.
 */
#include "accounting/invoicecheck.h"
#include "accounting/knewriter.h"
#include "accounting/tagesabschluss.h"
#include "core/eingabeart.h"
#include "core/module4_amounts.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "net/module4_pickers.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "platform/codepage/cp1252.h"
#include "platform/folders/savefile.h"

#include <QDir>
#include <QLineEdit>
#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace {

// One row of the batch with an amount other than 0. Amounts are whole cents, so their sum is
// exact. datum keeps the text as sent beside the date read from it, which is empty when the text
// does not read; bookingDate and the choice of the period both depend on that.
struct Booking {
    qint64 cents = 0;
    QString soll, haben, datum, rechnungsnr, text, kost1, kost2, rate;
    std::optional<QDate> date;
};

// Whole cents of an amount read to three decimals, half away from zero.
std::optional<qint64> centsOf(const QString &text) {
    // An empty amount is 0, and writeLocalFile skips the booking; a text that is no number gives
    // nothing and stops the whole export.
    if (text.trimmed().isEmpty())
        return 0;
    const auto thousandths = Module4::readDecimal(text, 3);
    if (!thousandths)
        return std::nullopt;
    // Whole thousandths keep binary fractions out: an amount of 1.005 is 1005, leaves a rest of 5
    // and gives 101 cents. For -1.005 the rest is -5, as C++ keeps the sign in the remainder, and
    // the result is -101.
    const qint64 rest = *thousandths % 10;
    return *thousandths / 10 + (rest >= 5 ? 1 : rest <= -5 ? -1 : 0);
}

// Day and month without a leading zero: 5 March is "503". A date that does
// not read stays as sent, for the writer to list.
QString bookingDate(const Booking &b) {
    if (!b.date)
        return b.datum;
    QString s = QStringLiteral("%1%2")
                    .arg(b.date->day(), 2, 10, QLatin1Char('0'))
                    .arg(b.date->month(), 2, 10, QLatin1Char('0'));
    // Only the day's zero goes: 12 November stays "1211", and 1 January is "101".
    if (s.startsWith(u'0'))
        s.remove(0, 1);
    return s;
}

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Drives the writer through the steps of one export; the first failing step
// that stops it leaves its code.
class KneRun {
public:
    // Holds just a reference, so the writer must outlive the run; writeLocalFile declares it
    // first.
    explicit KneRun(KneWriter &writer)
        : w_(writer) {}

    bool ok() const { return failed_ == 0; }
    quint16 failure() const { return failed_; }
    qint32 &errors() { return errors_; }

    // A step whose failure stops the export; nothing runs after a stop.
    template <class F> void must(F &&call) {
        // A code of 0 means success. Once failed_ is set, must and may both skip their call, so
        // the code kept is that of the first failure.
        if (ok())
            if (const quint16 code = call(); code != 0)
                failed_ = code;
    }
    // A step whose result is not examined.
    template <class F> void may(F &&call) {
        if (ok())
            call();
    }
    void begin(const char *type) {
        must([&] { return w_.beginRecord(QString::fromLatin1(type)); });
    }
    // stops decides what a refused value does: true ends the export with the writer's code, false
    // goes on without looking at the result. In writeLocalFile four fields stop:
    // Datentraegernummer, Versionskennzeichen, Umsatz and Summe.
    void field(const char *name, const QString &value, bool stops) {
        auto call = [&] { return w_.setField(QString::fromLatin1(name), value, errors_); };
        stops ? must(call) : may(call);
    }
    void write() {
        must([&] { return w_.writeRecord(errors_); });
    }

private:
    KneWriter &w_;
    qint32 errors_ = 0;
    quint16 failed_ = 0;
};

} // namespace

// One digit is enough: "3" passes like "03", while "0" and "13" do not.
bool Tagesabschluss::monthIsValid() {
    const std::optional<qint64> month = Module4::ganzeZahl(month_->text());
    if (month && *month >= 1 && *month <= 12)
        return true;
    ZTBox().show(QStringLiteral("Geben Sie bitte einen Monat im Format MM ein, für den der "
                                "Vorlauf erzeugt werden soll"),
                 ZTBox::vbCritical, QStringLiteral("Formatfehler"));
    return false;
}

void Tagesabschluss::writeLocalFile(qint64 batchId) {
    // The folder is not remembered for the local file.
    QString folder = Module4::selectDirectory(Variant(QDir::homePath()));
    if (folder.isEmpty())
        return;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // The month is checked for every export, also of a listed batch: there is
    // no last day of a month "13".
    const qint64 id = batchId > 0 ? (monthIsValid() ? batchId : 0) : createBatch();
    if (id <= 0)
        return;
    MasterData master;
    if (!readMasterData(master))
        return;
    bool lengthRead = false;
    // readMasterData only makes sure that a length is given. Here it must also read as a number of
    // at least 1, because it goes into the version record and decides where account numbers are
    // cut.
    const int k = master.kontenlaenge.trimmed().toInt(&lengthRead);
    if (!lengthRead || k < 1) {
        ZTBox().show(
            QStringLiteral("Bitte erfassen Sie die DATEV-Grundsatzdaten im Mandantenstamm!"));
        return;
    }

    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("BuchhaltungController"),
                              QStringLiteral("doGetBuchungsVorlauf"));
    request->addParameter(QStringLiteral("id_abschluss"), QString::number(id));
    request->process();
    if (!request->hasData || !request->dataset)
        return;
    std::vector<Booking> bookings;
    Recordset &rows = *request->dataset;
    for (rows.MoveFirst(); !rows.eof(); rows.MoveNext()) {
        const QString amount = rows.text(QStringLiteral("betrag"));
        const auto cents = centsOf(amount);
        if (!cents) {
            // Nothing is written for a batch with an amount that is no number.
            ZTBox().show(QStringLiteral("Der Betrag \"%1\" der Buchung zu Rechnung %2 ist keine "
                                        "Zahl. Es wurde nichts exportiert.")
                             .arg(amount, rows.text(QStringLiteral("rechnungsnr"))),
                         ZTBox::vbCritical, QStringLiteral("Export-Fehler"));
            return;
        }
        // Only amounts that round to 0 cents are left out: 0.004 goes, 0.005 is booked as 1 cent.
        if (*cents == 0)
            continue;
        Booking b;
        b.cents = *cents;
        b.soll = rows.text(QStringLiteral("sollkonto"));
        b.haben = rows.text(QStringLiteral("habenkonto"));
        b.datum = rows.text(QStringLiteral("datum"));
        b.date = accounting::readServerDate(b.datum);
        b.rechnungsnr = rows.text(QStringLiteral("rechnungsnr"));
        b.text = rows.text(QStringLiteral("belegtext"));
        b.kost1 = rows.text(QStringLiteral("kostenstelle"));
        b.kost2 = rows.text(QStringLiteral("kostenstelle2"));
        b.rate = rows.text(QStringLiteral("mwstsatz"));
        bookings.push_back(std::move(b));
    }

    // The period: the boxes, or for a listed batch the one month all its
    // bookings lie in.
    QString yearText = year_->text().trimmed();
    int month = int(Module4::ganzeZahl(month_->text()).value_or(0));
    if (batchId > 0 && !bookings.empty()) {
        const std::optional<QDate> first = bookings.front().date;
        // Each date must read and lie in the first one's year and month. One unreadable date or a
        // second month leaves the period of the boxes in place.
        const bool oneMonth =
            first && std::all_of(bookings.begin(), bookings.end(), [&](const Booking &b) {
                return b.date && b.date->year() == first->year() &&
                       b.date->month() == first->month();
            });
        if (oneMonth) {
            yearText = QString::number(first->year());
            month = first->month();
        }
    }
    // A year text that is no number reads as 0, and QDate has no year 0, so such a period ends
    // here, before the writer is made.
    const QDate firstDay(yearText.toInt(), month, 1);
    if (!firstDay.isValid()) {
        reportExportFailure();
        return;
    }
    const QString yy = yearText.right(2);
    const QString mm = twoDigits(month);

    std::unique_ptr<KneWriter> writer = KneWriter::create();
    if (!writer) {
        reportExportFailure();
        return;
    }
    KneRun run(*writer);
    const QString kText = QString::number(k);
    run.must([&] {
        return writer->open(QStringLiteral("Datev-FBOP-BW-KNE"), QString(), folder, 2, 99999);
    });
    run.begin("Datev-FBOP-Vollvorlauf-KNE");
    run.field("Datentraegernummer", QStringLiteral("A01"), true);
    run.field("DFV-Kennzeichen", QStringLiteral("HA"), false);
    run.field("Berater", master.beraternr, false);
    run.field("Mandant", master.mandantennr, false);
    // For February 2024 this gives "000124", and the period below runs from "010224" to "290224",
    // as daysInMonth knows the leap year.
    run.field("Abrechnungsnummer", QStringLiteral("0001") + yy, false);
    run.field("Datum-von", QStringLiteral("01") + mm + yy, false);
    run.field("Datum-bis", twoDigits(firstDay.daysInMonth()) + mm + yy, false);
    run.field("PN-Seite", QStringLiteral("001"), false);
    run.write();
    run.begin("Datev-FBOP-Versionssatz");
    // The account length is given twice: for 4 this is "1,4,4,SELF".
    run.field("Versionskennzeichen",
              QStringLiteral("1,") + kText + u',' + kText + QStringLiteral(",SELF"), true);
    run.write();
    run.begin("Datev-FBOP-Buchungssatz-KNE");
    qint64 sum = 0;
    for (const Booking &b : bookings) {
        if (!run.ok())
            break;
        // The sum takes the same signed cents as the records, so the closing record adds up.
        // Amounts go out without a separator: 1234.56 is "123456".
        sum += b.cents;
        run.field("Umsatz", QString::number(b.cents), true);
        QString soll = b.soll;
        // Accounts of up to k + 1 characters go out whole. With k = 4, "1234567" is cut from the
        // left to "34567"; BU-Schluessel is set for cut accounts alone.
        if (soll.size() > k + 1) {
            // A debtor account one digit too long goes out cut, with its key.
            soll = soll.right(k + 1);
            run.field("BU-Schluessel", QStringLiteral("03"), false);
        }
        run.field("Gegenkonto", soll, false);
        run.field("Belegfeld1", b.rechnungsnr, false);
        run.field("Datum", bookingDate(b), false);
        run.field("Konto", b.haben, false);
        run.field("Text", b.text, false);
        run.field("Waehrungskennung", QStringLiteral("EUR"), false);
        run.field("Kost1", b.kost1, false);
        run.field("Kost2", b.kost2, false);
        run.field("Steuersatz", b.rate, false);
        run.write();
        run.must([&] { return writer->nextBooking(); });
    }
    run.begin("Datev-FIBU-KNE-Gruppensumme");
    run.field("Summe", QString::number(sum), true);
    run.write();
    run.begin("Datev-Mandantenende");
    run.write();
    run.must([&] { return writer->close(); });
    qint32 count = 0;
    run.must([&] { return writer->getErrorCount(count); });
    // The one test for the whole run: a failure in a step above that stops lands here with its
    // code.
    if (!run.ok()) {
        stopExport(run.failure());
        return;
    }
    if (count < 1) {
        ZTBox().show(QStringLiteral("Der Export wurde erfolgreich durchgeführt"), ZTBox::vbOKOnly,
                     QStringLiteral("Export durchgeführt"));
        checkInvoices();
        return;
    }

    // The writer's list of problems goes beside the accounting file.
    QSaveFile list(QDir(folder).filePath(QStringLiteral("Error.txt")));
    if (!list.open(QIODevice::WriteOnly)) {
        ZTBox().show(QStringLiteral("Die Fehlerliste Error.txt konnte nicht geschrieben werden."),
                     ZTBox::vbCritical, QStringLiteral("Export-Fehler"));
        checkInvoices();
        return;
    }
    for (qint32 i = 0; i < count && run.ok(); ++i) {
        KneError e;
        run.must([&] { return writer->getError(i, e); });
        if (!run.ok())
            break;
        // The four texts are put in by one arg call, so a "%1" inside a description or value stays
        // as it is and is not taken for a placeholder.
        const QString block = QStringLiteral("Fehlerindex: %1\r\n"
                                             "Fehlernummer: %2\r\n"
                                             "Satznummer: %3\r\n"
                                             "Kategorie: %4\r\n"
                                             "Korrigiert: %5\r\n"
                                             "\r\n"
                                             "Feldname: %6\r\n"
                                             "Beschreibung: %7\r\n"
                                             "Wert: %8\r\n"
                                             "Wert korrigiert: %9\r\n")
                                  .arg(i)
                                  .arg(e.number)
                                  .arg(e.record)
                                  .arg(e.category)
                                  .arg(e.corrected)
                                  .arg(e.field, e.description, e.value, e.correctedValue) +
                              QString(62, u'-') + QStringLiteral("\r\n\r\n");
        // The text goes out in cp1252 with CR LF line ends, not in UTF-8.
        list.write(cp1252::encode(block));
    }
    // The entries read so far stay in the file, also when a step stopped.
    const bool listWritten = platform::commitWhole(list);
    if (!run.ok()) {
        stopExport(run.failure());
        return;
    }
    if (listWritten)
        ZTBox().show(QStringLiteral("Der Export wurde durchgeführt. Es wurden %1 Fehler gefunden; "
                                    "sie stehen in der Datei Error.txt im Exportordner.")
                         .arg(count),
                     ZTBox::vbExclamation, QStringLiteral("Export durchgeführt"));
    else
        ZTBox().show(QStringLiteral("Die Fehlerliste Error.txt konnte nicht geschrieben werden."),
                     ZTBox::vbCritical, QStringLiteral("Export-Fehler"));
    // The lists are loaded again after problems too, because the batch exists all the same.
    checkInvoices();
}

void Tagesabschluss::stopExport(quint16 code) {
    ZTBox().show(QStringLiteral("Es ist ein Fehler aufgetreten Nr.: ") + QString::number(code));
}
