#include "accounting/accountingui.h"
#include "accounting/tagesabschluss.h"
#include "core/session.h"
#include "net/ztconsumer.h"
#include "print/druckmodul.h"

#include <QToolButton>
#include <QTreeWidget>

void Tagesabschluss::loadHistory() {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("BuchhaltungController"),
                              QStringLiteral("getAbschlussListe"));
    request->addParameter(QStringLiteral("id_mandant"),
                          settingsStore().text(QStringLiteral("Mandant:mandantid")));
    request->process();
    if (request->hasData)
        showBatchRows(request->getValue(QStringLiteral("Vorlaufnr")).toString());
    printButton_->setEnabled(request->hasData);
    if (request->hasError)
        return; // the list keeps what it showed
    request->fillListView(
        batches_,
        {QStringLiteral("Vorlaufnr"), QStringLiteral("Datum"), QStringLiteral("Bearbeiter")},
        QStringLiteral("Vorlaufnr"), false);
    // The first batch is the one whose rows show.
    if (QTreeWidgetItem *first = batches_->topLevelItem(0))
        batches_->setCurrentItem(first);
}

void Tagesabschluss::showBatchRows(const QString &batchId) {
    auto request = sharedConsumer().getInstance();
    request->initializeAction(session().serverHost, QStringLiteral("BuchhaltungController"),
                              QStringLiteral("doGetBuchungsVorlauf"));
    request->addParameter(QStringLiteral("id_abschluss"), batchId);
    request->process();
    if (request->hasError)
        return;
    request->fillListView(batchRows_,
                          {QStringLiteral("Rechnungsnr"), QStringLiteral("Sollkonto"),
                           QStringLiteral("Habenkonto"), QStringLiteral("Betrag"),
                           QStringLiteral("Datum"), QStringLiteral("Kostenstelle"),
                           QStringLiteral("Kostenstelle2")},
                          QString(), false);
    batchRows_->sortItems(0, Qt::AscendingOrder);
}

QString Tagesabschluss::selectedBatch() const {
    return accounting::selectedKey(batches_);
}

void Tagesabschluss::printBatch() {
    if (const auto id = windows::parseId(Variant(selectedBatch())))
        Druckmodul::druckBuchungsvorlauf(Variant(QString::number(*id)), Variant(0));
}
