#pragma once

// What the after-sales list windows share: the upload of a list file into
// the server with its result message, and the save dialog of a list export.
//
//   aftersales::importListFile(this, {"PathWorkUnitImport", "Q-Fleet Arbeitswerte",
//                                     "qfleet/warranty/workunits/import"});
//
// The folder setting is written only when a file was chosen.

#include <QString>

#include <initializer_list>
#include <memory>
#include <utility>

class jsonBag;
class QAction;
class QToolBar;
class QTreeWidget;
class QWidget;

namespace aftersales {

struct ListImport {
    QString folderSetting; // value of section "Options"
    QString title;         // of the open dialog
    QString path;          // REST resource the file goes to
};

// The result message of an import reply: the errors newest first, each
// followed by CR LF, or the success text.
QString importResultText(const std::shared_ptr<jsonBag> &reply);

// Asks for an xlsx file, uploads it as part "file" and shows the result.
// False when the user cancelled or the upload failed.
bool importListFile(QWidget *owner, const ListImport &import);

// The save dialog of a list export (Excel file, documents folder); empty when
// the user cancelled.
QString askExportFile(QWidget *owner);

// A report list with its headers and widths in twips, sorted by header clicks.
QTreeWidget *reportList(QWidget *parent, const QString &name,
                        std::initializer_list<std::pair<const char *, int>> columns);

// A toolbar button: objectName the key, the main window's image of that key,
// a tool tip when given.
QAction *toolAction(QToolBar *bar, const char *key, const char *caption, const char *image,
                    const char *toolTip = "");

} // namespace aftersales
