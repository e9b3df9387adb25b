// The contract search of the management window's first page.

#include "rental/contracts/mietverwaltung.h"

#include "core/eingabeart.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "net/module4_pickers.h"
#include "net/ztconsumer.h"
#include "platform/widgets/formcontrols.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

// Collects the search fields of the first page into one server request and lists the contracts
// that come back. Empty fields are left out, so they do not narrow the search, while the status
// and intern filters are sent each time. The status filter joins the ticked groups with commas;
// storno and aktiv together give "10,0,1,2".
QString Mietverwaltung::statusFilter() {
    QStringList groups;
    if (search_history->isChecked())
        groups << QStringLiteral("3");
    if (search_storno->isChecked())
        groups << QStringLiteral("10");
    if (search_aktiv->isChecked())
        groups << QStringLiteral("0,1,2");
    // With nothing ticked the filter would be empty, so the active group is used and its box
    // ticked, which shows the user what was searched.
    if (groups.isEmpty()) {
        search_aktiv->setChecked(true);
        groups << QStringLiteral("0,1,2");
    }
    return groups.join(u',');
}

void Mietverwaltung::search(int index) {
    auto c = sharedConsumer().getInstance();
    c->initializeAction(session().serverHost, QStringLiteral("Mietvertrag"),
                        QStringLiteral("doGetContractList"));
    // An index from 1 to 26 stands for a letter, 1 giving "A" and 26 "Z", and takes precedence
    // over the typed customer name. Other values fall back to Text2[3].
    if (index >= 1 && index <= 26)
        c->addParameter(QStringLiteral("kunde"), QString(QChar(u'A' + index - 1)));
    else if (!Text2[3]->text().isEmpty())
        c->addParameter(QStringLiteral("kunde"), Text2[3]->text());
    // Text that does not pass as a whole number is dropped, and the search runs without this
    // condition.
    if (Module4::ganzeZahl(Text2[10]->text()))
        c->addParameter(QStringLiteral("vertragsnummer"), Text2[10]->text());
    const std::pair<const char *, int> free[] = {{"kundennummer", 6},
                                                 {"matchcode", 2},
                                                 {"plz", 4},
                                                 {"fahrzeugnummer", 5},
                                                 {"kennzeichen", 9}};
    // Each pair ties a request parameter to the index of its field in Text2, so a change to the
    // order of those fields must be repeated here.
    for (const auto &[name, i] : free)
        if (!Text2[i]->text().isEmpty())
            c->addParameter(QLatin1String(name), Text2[i]->text());
    // The visible text decides whether the location counts, but the value sent is the tag behind
    // it.
    if (!search_standort->text().isEmpty())
        c->addParameter(QStringLiteral("id_standort"), controlTag(search_standort));
    if (!search_vermieter->text().isEmpty())
        c->addParameter(QStringLiteral("mandant"), search_vermieter->text());
    c->addParameter(QStringLiteral("status"), statusFilter());
    c->addParameter(QStringLiteral("intern"),
                    Option2[0]->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
    c->process();
    showContractRows(*c);
}

void Mietverwaltung::showContractRows(ZTConsumer &reply) {
    // Cleared before the reply is tested, so a search without a result does not leave the former
    // rows standing.
    ListView1->clear();
    if (!reply.hasData) {
        ZTBox().show(Variant(QStringLiteral("Kein Mietvertrag gefunden!")));
        return;
    }
    reply.fillListView(
        ListView1,
        {QStringLiteral("vertragsnr"), QStringLiteral("fznr"), QStringLiteral("hersteller"),
         QStringLiteral("modell"), QStringLiteral("kennzeichen"), QStringLiteral("firma"),
         QStringLiteral("mandant"), QStringLiteral("mietbeginn"), QStringLiteral("mietende"),
         QStringLiteral("ueberdatum"), QStringLiteral("rueckdatum")},
        QStringLiteral("vertragsnr"));
}
