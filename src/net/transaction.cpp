/*
 * Runs numbered transactions through the Waiting window and keeps one program-wide result. Each
 * run cleans the arguments, clears the old result and calls the transfer, which stores text and
 * error flag before it returns. Callers must read both before the next run overwrites them.
 */
#include "net/transaction.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "net/waiting.h"

namespace {

struct Result {
    QString data;
    bool error = false;
};

Result &result() {
    static Result r;
    return r;
}

} // namespace

const QString &transactionData() {
    return result().data;
}

bool transactionError() {
    return result().error;
}

void setTransactionResult(const QString &data, bool error) {
    result().data = data;
    result().error = error;
}

void transaction(Variant &number, Variant &first, Variant &second, Variant &third, bool adminFlag) {
    const QString nr = number.toString();
    // ";" separates the rows of the reply and fields of some requests.
    const auto blank = [](Variant &v) {
        QString text = v.toString();
        text.replace(u';', u' ');
        v = text;
    };
    blank(first);
    blank(second);
    if (nr != u"305")
        blank(third);

    // Cleared first, so that code running during the transfer does not take the previous
    // transaction's data for the new one.
    setTransactionResult(QString(), false);
    if (HauptInterface *main = mainWindow())
        main->setStatusPanel(2, QStringLiteral("Transaktion ") + nr +
                                    QStringLiteral(" Übertragung läuft ..."));
    Waiting::instance()->transfer(nr, first.toString(), second.toString(), third.toString(),
                                  adminFlag);
}

void transaction(const QString &number, const QString &first, const QString &second,
                 const QString &third, bool adminFlag) {
    // Local copies take the write-back, so the caller's texts stay unchanged.
    Variant n(number), a(first), b(second), c(third);
    transaction(n, a, b, c, adminFlag);
}
