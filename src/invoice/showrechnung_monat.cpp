// The next invoice of a planned monthly invoice: a copy of the plan's
// template invoice for the plan's month, linked to the plan until it is saved.

#include "invoice/showrechnung.h"

#include "core/session.h"
#include "core/today.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "shell/haupt_services.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace {

// "YY-MM" to the first day of that month; nullopt for anything else.
std::optional<QDate> planMonat(const QString &datumLetzte) {
    static const QRegularExpression form(QStringLiteral("^([0-9]{2})-([0-9]{2})$"));
    const QRegularExpressionMatch m = form.match(datumLetzte);
    if (!m.hasMatch())
        return std::nullopt;
    const int monat = m.captured(2).toInt();
    if (monat < 1 || monat > 12)
        return std::nullopt;
    return QDate(2000 + m.captured(1).toInt(), monat, 1);
}

} // namespace

void showrechnung::makeMonatsrechnung(const Variant &id) {
    const std::optional<qint64> planId = windows::parseId(id);
    if (!planId)
        return;
    auto plan = sharedConsumer().getInstance();
    plan->initializeAction(session().serverHost, QStringLiteral("RechnungController"),
                           QStringLiteral("getGeplanteRechnung"));
    plan->addParameter(QStringLiteral("id"), QString::number(*planId));
    plan->process();
    if (!plan->hasData || !plan->dataset || plan->dataset->RecordCount() == 0)
        return;
    Recordset &rs = *plan->dataset;
    rs.MoveFirst();
    const QString datumLetzte = rs.text(QStringLiteral("datum_letzte"));
    const std::optional<QDate> start = planMonat(datumLetzte);
    if (!start) {
        ZTBox().show(QStringLiteral("Der Monat der geplanten Rechnung ist ungültig."),
                     ZTBox::vbOKOnly | ZTBox::vbExclamation, QStringLiteral("Geplante Rechnung"),
                     datumLetzte);
        return;
    }

    rechshow(Variant(rs.text(QStringLiteral("id_rechnung")).trimmed()));
    // A template that did not load gives no invoice to link to the plan.
    if (text1(0).isEmpty())
        return;
    rechnungnrFrei_->clear();
    setText1(0, QString());
    setText1(1, today().toString(QStringLiteral("yyyy-MM-dd")));
    text3_[0]->setText(QStringLiteral("20") + datumLetzte + QStringLiteral("-01"));
    text3_[1]->setText(
        QDate(start->year(), start->month(), start->daysInMonth()).toString(Qt::ISODate));
    setText1(14, text1(14) + QStringLiteral("\r\n") +
                     shell::translate(QStringLiteral("Abrechnungszeitraum")) + u' ' + datumLetzte);
    zahlfrist_->setText(zahlungszielDatum());

    state.geplanteDatumLetzte = datumLetzte;
    state.geplanteRechnungId = *planId;
    state.geplanteRechnungAktiv = true;
    setModuleState(QStringLiteral("new"));
}
