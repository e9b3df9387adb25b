#include "distribution/vertriebfields.h"

#include "common/replyrecords.h"
#include "core/session.h"
#include "core/zttranslator.h"
#include "distribution/resttree.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/recordset.h"
#include "net/ztconsumer.h"
#include "platform/widgets/forms.h"
#include "shell/haupt_services.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QTableWidget>

namespace vertriebfields {

using resttree::shownText;
using resttree::value;

void addCustomerBoxes(QWidget *page, QGridLayout *grid, CustomerBoxes &b, QLineEdit *&address) {
    const std::pair<QLineEdit **, std::pair<const char *, const char *>> boxes[] = {
        {&b.company, {"orderDetails__company", "Firma"}},
        {&b.street, {"orderDetails__street", "Strasse"}},
        {&address, {"orderDetails__address", "Adresszusatz"}},
        {&b.zip, {"orderDetails__zip", "PLZ"}},
        {&b.city, {"orderDetails__city", "Ort"}},
        {&b.contact, {"orderDetails__contact", "Ansprechpartner"}},
        {&b.telephone, {"orderDetails__telephone", "Telefon"}},
        {&b.email, {"orderDetails__email", "E-Mail"}}};
    for (const auto &[member, texts] : boxes) {
        *member = forms::lineBox(page, QString::fromLatin1(texts.first), forms::Look::Free);
        forms::addRow(grid, QString::fromUtf8(texts.second), *member);
    }
}

Kunde customerOf(const ZTConsumer &answer) {
    Kunde k;
    if (!answer.dataset || !answer.dataset->hasCurrent())
        return k;
    // The fields every window reads of a customer come from the one reading.
    const customers::Customer c = customers::fromRecord(*answer.dataset);
    k.kdnr = c.kdnr;
    k.freiekdnr = c.freiekdnr;
    k.firma = c.firma;
    k.strasse = c.street;
    k.plz = c.plz;
    k.ort = c.ort;
    k.land = c.land;
    k.tel = c.phone;
    k.email = c.email;
    const auto field = [&answer](const char *name) {
        const Variant v = answer.getValue(Variant(QLatin1String(name)));
        return v.isBool() || v.isEmptyOrNull() ? QString() : v.toString();
    };
    k.kontakt = field("anvorname") + u' ' + field("anname");
    return k;
}

bool pickCustomerInto(const CustomerBoxes &b) {
    const Module4::PickResult picked = Module4::selectKunde(true);
    if (!picked.request || !picked.request->hasData)
        return false;
    const Kunde k = customerOf(*picked.request);
    b.customerId->setText(k.kdnr);
    b.company->setText(k.firma);
    b.street->setText(k.strasse);
    b.zip->setText(k.plz);
    b.city->setText(k.ort);
    b.contact->setText(k.kontakt);
    b.telephone->setText(k.tel);
    b.email->setText(k.email);
    return true;
}

void initConfigGrid(QTableWidget *grid) {
    forms::setColumns(grid, {QStringLiteral("Bestell-Code"), QStringLiteral("Bezeichnung")},
                      {1500, 7500});
}

void addConfigRow(QTableWidget *grid, const std::shared_ptr<jsonBag> &item) {
    forms::addTextRow(grid, {shownText(value(item, QStringLiteral("partNumber"))),
                             shownText(value(item, QStringLiteral("label")))});
}

void showObjectPage(ObjectPage page, const QString &object, qint64 id, const QString &title,
                    const QString &label) {
    shell::WebModuleRequest r;
    r.modal = true;
    r.title = shell::translate(title) + u' ' + label;
    switch (page) {
    case ObjectPage::Notes:
        r.module = QStringLiteral("NoticesController");
        r.action = QStringLiteral("doShow");
        r.params = QStringLiteral("object=%1&object_id=%2").arg(object).arg(id);
        r.sharedWindow = true;
        break;
    case ObjectPage::Documents:
        r.module = QStringLiteral("DocumentsController");
        r.action = QStringLiteral("doShow");
        r.params = QStringLiteral("object=%1&object_id=%2").arg(object).arg(id);
        break;
    case ObjectPage::Reminder:
        // The reminder page names the id "id_object".
        r.module = QStringLiteral("MerklisteController");
        r.action = QStringLiteral("doEdit");
        r.params = QStringLiteral("object=%1&id_object=%2").arg(object).arg(id);
        r.widthTwips = Module4::pixelToTwipsX(500);
        r.heightTwips = Module4::pixelToTwipsY(500);
        break;
    }
    shell::showWebModule(r);
}

namespace {

const char *const kUses[] = {"customer", "storage", "rental", "test", "demo"};
const char *const kUseCaptions[] = {"Endkunde", "Lagerfahrzeug", "Mietfahrzeug", "Test-Fahrzeug",
                                    "Demo-Fahrzeug"};
const char *const kSalutations[] = {"---", "Herr", "Frau", "Divers"};

} // namespace

int useIndex(const Variant &use) {
    for (int i = 0; i < int(std::size(kUses)); ++i)
        if (use.isText() && use.toString() == QLatin1String(kUses[i]))
            return i;
    return -1;
}

QString useKey(int index) {
    return index >= 0 && index < int(std::size(kUses)) ? QString::fromLatin1(kUses[index])
                                                       : QString();
}

QStringList useCaptions() {
    QStringList out;
    for (const char *c : kUseCaptions)
        out << QString::fromUtf8(c);
    return out;
}

QString salutationText(const Variant &v) {
    if (v.isNumber()) {
        const qint64 n = v.toInt64();
        return n >= 0 && n < qint64(std::size(kSalutations)) && v.toDouble() == double(n)
                   ? QString::fromLatin1(kSalutations[n])
                   : QString();
    }
    for (const char *s : kSalutations)
        if (v.isText() && v.toString() == QLatin1String(s))
            return v.toString();
    return {};
}

QString statusText(const QString &status) {
    if (!session().translator)
        return status;
    return session()
        .translator->translate(Variant(status), false, QStringLiteral("QFleetOrderStatus"))
        .toString();
}

} // namespace vertriebfields
