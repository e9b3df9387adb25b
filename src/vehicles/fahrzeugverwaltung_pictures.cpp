// The picture menu of the four picture slots: import, reload, delete, full
// size and save as.

#include "vehicles/fahrzeugverwaltung.h"

#include "common/fahrzeugbilder.h"
#include "core/filedialog.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "net/module4_rights.h"
#include "platform/folders/savefile.h"
#include "platform/webview/webview.h"
#include "shell/haupt_services.h"
#include "vehicles/dialogfileupload.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSaveFile>
#include <QWebEnginePage>

namespace {

// The menu entries and the numbers they write into the main window's tag.
constexpr const char *kEntries[] = {"pic_import", "pic_reload", "pic_delete", "pic_show",
                                    "pic_save_as"};

} // namespace

// Shows the shared menu for one picture slot, counted from zero, and carries out the chosen entry.
// The choice comes back through the main window's tag, which is read directly after showPopupMenu,
// so the code relies on that call returning after the selection. Without a main window or menu
// nothing happens.
void Fahrzeugverwaltung::pictureMenu(int slot) {
    HauptInterface *main = mainWindow();
    QMenu *menu = main ? main->popupMenu(QStringLiteral("picmenu")) : nullptr;
    if (!menu)
        return;
    menu->setProperty("Tag", QString::number(slot));
    const bool vehicle = !id_->text().isEmpty();
    const bool filled = hasPicture(slot + 1);
    for (const char *name : kEntries) {
        QAction *entry = main->menuItem(QString::fromLatin1(name));
        if (!entry)
            continue;
        const bool import = QLatin1String(name) == QLatin1String("pic_import");
        // Importing needs just a saved vehicle, since it may fill an empty slot. The other entries
        // also need a picture in the slot, and without a vehicle id the whole menu is greyed out.
        entry->setEnabled(vehicle && (import || filled));
    }
    // Cleared before the menu opens: if it is dismissed, the tag stays empty and no branch below
    // matches. Otherwise the previous choice, possibly a deletion, would run again.
    main->setTag(QString());
    main->showPopupMenu(QStringLiteral("picmenu"));
    const QString choice = main->tag();
    // Pictures are numbered from one, slots from zero: slot 2 was stored as "2" and gives picture
    // 3.
    const int number = menu->property("Tag").toString().toInt() + 1;
    // The id names files and transactions: nothing for anything but an id.
    const std::optional<qint64> id = vehicles::pictureVehicleId(id_->text());
    if (!id)
        return;
    // These numbers do not follow the order of kEntries: "1" deletes, although pic_import comes
    // first there.
    if (choice == u"1")
        deletePicture(*id, number);
    else if (choice == u"2")
        importPicture(*id, number);
    else if (choice == u"3")
        reloadPicture(*id, number);
    else if (choice == u"4")
        savePictureAs(number);
    else if (choice == u"5")
        showFullPicture(*id, number);
}

void Fahrzeugverwaltung::deletePicture(qint64 id, int number) {
    if (ZTBox().show(QStringLiteral("Soll dieses Bild wirklich gelöscht werden? Das Löschen kann "
                                    "nicht rückgängig gemacht werden!"),
                     ZTBox::vbOKCancel, QStringLiteral("Bild löschen?")) == ZTBox::vbCancel)
        return;
    // The server keeps a picture it failed to delete: so does the cache.
    if (!vehicles::deletePictureOnServer(id, number))
        return;
    // Runs after the server has confirmed. The result of remove is not checked, so a file already
    // absent from the cache does not keep the slot from being cleared.
    QFile::remove(vehicles::picturePath(QString::number(id), number));
    clearPicture(number);
}

// Reloads whatever the outcome of the dialog, so the slot afterwards reflects the server's picture
// rather than the file that was chosen.
void Fahrzeugverwaltung::importPicture(qint64 id, int number) {
    DialogFileUpload().uploadFile(id, number);
    reloadPicture(id, number);
}

// Fetches the picture into the cache first and then loads it into its slot. The web view is
// reloaded past its own cache, because a replaced picture could otherwise keep showing its old
// version.
void Fahrzeugverwaltung::reloadPicture(qint64 id, int number) {
    vehicles::downloadPicture(id, number);
    if (loadPicture(number))
        pictureBox(number)->repaint();
    webImage_->triggerPageAction(QWebEnginePage::ReloadAndBypassCache);
}

void Fahrzeugverwaltung::savePictureAs(int number) {
    filedialog dialog;
    dialog.hWnd(this);
    dialog.DialogTitle(QStringLiteral("Fahrzeugbild speichern unter"));
    dialog.DefaultExt(QStringLiteral("jpg"));
    dialog.Filter1Text(QStringLiteral("JPG-Dateien"));
    dialog.Filter1Suffix(QStringLiteral("*.jpg"));
    const QString target = dialog.ShowSave();
    if (target.isEmpty())
        return;
    // Written whole or not at all: a failed copy never spoils the file there.
    QFile source(vehicles::picturePath(id_->text(), number));
    QSaveFile copy(target);
    // The target is opened only once the source is open, so a missing cached picture leaves the
    // target untouched.
    bool ok = source.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly);
    if (ok) {
        const QByteArray bytes = source.readAll();
        // A short write counts as a failure, and commitWhole is then not reached. An uncommitted
        // QSaveFile discards its temporary file when it is destroyed.
        ok = copy.write(bytes) == bytes.size() && platform::commitWhole(copy);
    }
    if (!ok)
        ZTBox().show(QStringLiteral("Das Bild konnte nicht gespeichert werden."), ZTBox::vbOKOnly,
                     QStringLiteral("Fehler"), QDir::toNativeSeparators(target));
}

// Opens the picture by its server name, for example trucks/42-3.jpg for vehicle 42 and picture 3.
// The height is three quarters of this window's width plus 400: a width of 12000 twips gives 9400.
// Dividing by 4.0 keeps the fraction until the final int conversion.
void Fahrzeugverwaltung::showFullPicture(qint64 id, int number) {
    const int widthTwips = Module4::pixelToTwipsX(width());
    shell::showWebModule({.module = QStringLiteral("ImageController"),
                          .action = QStringLiteral("showImage"),
                          .modal = true,
                          .params = QStringLiteral("file=trucks/%1-%2.jpg").arg(id).arg(number),
                          .title = shell::translate(QStringLiteral("Fahrzeug Bild")),
                          .widthTwips = widthTwips,
                          .heightTwips = int(widthTwips / 4.0 * 3 + 400)});
}
