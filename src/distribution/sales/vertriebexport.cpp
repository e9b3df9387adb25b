/*
 * Fetches the xlsx form of one offer or order from the server into a file the user picks. kindOf
 * supplies the strings in which the two kinds differ, proposedName turns the record's number into
 * a default file name, and exportRecord runs dialog, folder memory and download in that order.
 */
#include "distribution/sales/vertriebexport.h"

#include "core/filedialog.h"
#include "core/jsonbag.h"
#include "core/systempfade.h"
#include "distribution/resttree.h"
#include "net/safename.h"
#include "net/ztnetconsumer.h"
#include "platform/registry/registry.h"

#include <QDir>
#include <QFileInfo>

namespace vertriebexport {

namespace {

struct Kind {
    const char *folderKey;
    const char *numberKey;
    const char *resource;
    const char *fallback;
};

// Every value other than Angebot takes the order strings, so a further kind needs a branch of its
// own.
Kind kindOf(Art art) {
    return art == Art::Angebot
               ? Kind{"PathQfleetOfferExport", "number", "qfleet/offers/", "Angebot"}
               : Kind{"PathQfleetOrderExport", "orderNumber", "qfleet/orders/", "Bestellung"};
}

} // namespace

QString proposedName(const Variant &number, Art art) {
    QString text = resttree::shownText(number).trimmed();
    // A number with separators keeps its parts instead of only the last one.
    text.replace(u'/', u'_').replace(u'\\', u'_');
    // The text is trimmed before this test, so a number of blanks alone also gets the fallback.
    // "2024/15" arrives here as "2024_15".
    if (text.isEmpty())
        text = QString::fromLatin1(kindOf(art).fallback);
    return safeBaseName(text + QStringLiteral(".xlsx"),
                        QString::fromLatin1(kindOf(art).fallback) + QStringLiteral(".xlsx"));
}

QString exportRecord(QWidget *owner, const std::shared_ptr<jsonBag> &record, Art art) {
    const Kind kind = kindOf(art);
    // Checked before the dialog opens, so nobody picks a file for a record that cannot be fetched.
    const auto id = resttree::recordId(record);
    if (!id)
        return {};
    const QString options = QStringLiteral("Options");
    const QString folderKey = QString::fromLatin1(kind.folderKey);
    QString folder = getSetting(options, folderKey);
    if (folder.trimmed().isEmpty())
        folder = SystemPfade::spezialOrdnerPfad(SystemPfade::Personal);

    filedialog dialog;
    dialog.hWnd(owner);
    dialog.Filter1Text(QStringLiteral("Excel-Datei (.xlsx)"));
    dialog.Filter1Suffix(QStringLiteral("*.xlsx"));
    dialog.DefaultDir(folder);
    dialog.DefaultFileName(
        proposedName(resttree::value(record, QString::fromLatin1(kind.numberKey)), art));
    QString file = dialog.ShowSave();
    if (file.isEmpty())
        return {};
    // Stored before the download, so the folder is remembered even if the transfer fails.
    saveSetting(options, folderKey, QDir::toNativeSeparators(QFileInfo(file).absolutePath()));

    ZTNetConsumer net;
    net.accept(QStringLiteral("xlsx"));
    // Offer 7 gives "qfleet/offers/7"; the accept call above asks for that resource as a
    // spreadsheet.
    const QString path = QString::fromLatin1(kind.resource) + QString::number(*id);
    return net.download(path, file);
}

} // namespace vertriebexport
