// The transfer orders of the shown contract.

#include "rental/contracts/mietverwaltung.h"

#include "core/session.h"
#include "net/ztconsumer.h"

#include <QLineEdit>
#include <QTreeWidget>

// The list is cleared before the request, so a contract without orders, or a request that fails,
// leaves it empty instead of showing the orders of the contract before.
void Mietverwaltung::ueberfuehrungenLaden() {
    lstTransfers->clear();
    ZTConsumer c;
    c.request(QStringLiteral("UeberfuehrungController"), QStringLiteral("doGetList"),
              QStringList{QStringLiteral("id_mietvertrag")}, {vertragsnr->text()});
    if (!c.hasData)
        return;
    // The field names fill the columns in this order, so it must match the list's headers.
    c.fillListView(lstTransfers,
                   {QStringLiteral("auftragsnummer"), QStringLiteral("datum"),
                    QStringLiteral("von"), QStringLiteral("nach"), QStringLiteral("firma"),
                    QStringLiteral("mandant"), QStringLiteral("fznr"),
                    QStringLiteral("fahrzeug"), QStringLiteral("kennzeichen")},
                   QStringLiteral("id"));
}
