/*
 * Serves the after-sales list windows with shared steps: importing a list file, asking where to
 * export one, and building report lists and toolbar buttons. An import asks for the file,
 * remembers its folder, uploads it and shows the text importResultText() makes of the reply.
 * reportList() and toolAction() turn plain column and button data into finished widgets.
 */
#include "distribution/aftersales/listfiles.h"

#include "core/filedialog.h"
#include "core/imagelist.h"
#include "core/jsonbag.h"
#include "core/systempfade.h"
#include "core/ztbox.h"
#include "net/ztnetconsumer.h"
#include "platform/registry/registry.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "net/module4_rights.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/listsort.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QToolBar>
#include <QTreeWidget>

namespace aftersales {

// A null reply or one without errors yields the success text, so the caller must have checked
// net.Success() first.
QString importResultText(const std::shared_ptr<jsonBag> &reply) {
    QString errors;
    if (const std::shared_ptr<jsonBag> list = reply ? reply->bag("errors") : nullptr) {
        const QList<Variant> items = list->NewEnum();
        // Walking backwards turns the errors "a", "b" into "b", "a", each on its own line.
        for (auto it = items.crbegin(); it != items.crend(); ++it)
            errors += it->toString() + QStringLiteral("\r\n");
    }
    if (errors.isEmpty())
        return QStringLiteral("Der Import wurde erfolgreich durchgeführt.\r\n");
    return QStringLiteral("Der Import wurde mit Fehlern durchgeführt.\r\n") + errors +
           QStringLiteral("Bitte prüfen und beheben Sie die angegebenen Fehler im Fehlerbericht");
}

bool importListFile(QWidget *owner, const ListImport &import) {
    const QString folder =
        getSetting(QStringLiteral("Options"), import.folderSetting, QDir::homePath());
    QString filter = QStringLiteral("*.xlsx");
    const QString file = File_Dialog::openFileDialog(owner, filter, import.title, folder);
    if (file.isEmpty())
        return false;
    // The folder is stored before the upload, so it is remembered even when the upload fails.
    saveSetting(QStringLiteral("Options"), import.folderSetting,
                QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
    ZTNetConsumer net;
    net.addFile(file, QStringLiteral("file"));
    const std::shared_ptr<jsonBag> reply = net.request(import.path);
    if (!net.Success())
        return false;
    // Success here means only that the request went through: the reply may still list errors,
    // which this message then shows.
    ZTBox().show(importResultText(reply), ZTBox::vbOKOnly | ZTBox::vbInformation,
                 QStringLiteral("Import durchgeführt"));
    return true;
}

QString askExportFile(QWidget *owner) {
    filedialog dialog;
    dialog.hWnd(owner);
    dialog.Filter1Text(QStringLiteral("Excel-Datei (.xlsx)"));
    dialog.Filter1Suffix(QStringLiteral("*.xlsx"));
    dialog.DefaultDir(SystemPfade::spezialOrdnerPfad(SystemPfade::Personal));
    return dialog.ShowSave();
}

QTreeWidget *reportList(QWidget *parent, const QString &name,
                        std::initializer_list<std::pair<const char *, int>> columns) {
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    QStringList headers;
    for (const auto &c : columns)
        headers << QString::fromUtf8(c.first);
    list->setHeaderLabels(headers);
    int i = 0;
    // The widths can be set only now, as the header lacks its sections until the labels are set.
    // At 96 dpi, 1200 twips are 1200 / 1440 * 96 = 80 pixels.
    for (const auto &c : columns)
        list->header()->resizeSection(i++, Module4::twipsToPixelX(c.second));
    installHeaderSortRule(list);
    return list;
}

QAction *toolAction(QToolBar *bar, const char *key, const char *caption, const char *image,
                    const char *toolTip) {
    return forms::addButton(bar, QLatin1String(key), QString::fromUtf8(caption),
                            imageListIcon(QLatin1String(image)), QString::fromUtf8(toolTip));
}

} // namespace aftersales
