/*
 * Shows the exported batches with the booking rows of one of them, and lets the user print a
 * batch. Opening the page calls loadHistory, which loads the list and the rows of the first batch;
 * later a double-click brings other rows through showBatchRows. The print and export buttons do
 * not look at the rows shown but at the selected batch, which they get through chosenBatch.
 * Nothing is cached: each load asks the server anew.
 */
#include "accounting/accountingui.h"
#include "accounting/tagesabschluss.h"
#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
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
    // Set before the error test below, so a failed request without data turns the buttons off even
    // though the old list stays.
    printButton_->setEnabled(request->hasData);
    for (QToolButton *b : exportButtons_)
        b->setEnabled(request->hasData);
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
    // On an error the rows shown before remain.
    if (request->hasError)
        return;
    request->fillListView(batchRows_,
                          {QStringLiteral("Rechnungsnr"), QStringLiteral("Sollkonto"),
                           QStringLiteral("Habenkonto"), QStringLiteral("Betrag"),
                           QStringLiteral("Datum"), QStringLiteral("Kostenstelle"),
                           QStringLiteral("Kostenstelle2")},
                          QString(), false);
    // The rows stand by invoice number, whatever order the server sent them in.
    batchRows_->sortItems(0, Qt::AscendingOrder);
}

QString Tagesabschluss::selectedBatch() const {
    return accounting::selectedKey(batches_);
}

// Refuses in two cases with a message each and returns nothing, so callers need no message of
// their own. A key that is no valid id is shown in quotes.
std::optional<qint64> Tagesabschluss::chosenBatch() {
    const QString key = selectedBatch();
    if (key.isEmpty()) {
        ZTBox().show(QStringLiteral("Bitte wählen Sie zuerst einen Vorlauf aus der Liste aus."),
                     ZTBox::vbOKOnly, QStringLiteral("Vorlauf History"));
        return std::nullopt;
    }
    const std::optional<qint64> id = windows::parseId(Variant(key));
    if (!id)
        ZTBox().show(QStringLiteral("Der gewählte Vorlauf hat keine gültige Nummer."),
                     ZTBox::vbOKOnly | ZTBox::vbExclamation, QStringLiteral("Vorlauf History"),
                     QStringLiteral("\"") + key + u'"');
    return id;
}

void Tagesabschluss::printBatch() {
    if (const auto id = chosenBatch())
        Druckmodul::druckBuchungsvorlauf(Variant(QString::number(*id)), Variant(0));
}
