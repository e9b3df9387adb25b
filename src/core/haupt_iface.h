#pragma once

#include "core/variant.h"

#include <QList>
#include <QPair>
#include <QString>

class QAction;
class QIcon;
class QMenu;
class QWidget;

// The (id, label) pair a Selector item answers with: the selection result of
// the popup pickers, id at index 0 and label at index 1.
class MenuResponsePair : public VariantObject {
public:
    MenuResponsePair(QString id, QString label)
        : id(std::move(id))
        , label(std::move(label)) {}
    QString at(int index) const { return index == 0 ? id : index == 1 ? label : QString(); }
    QString id;
    QString label;
};

// What the foundation and network layers need of the main window. The shell's
// Haupt implements it and registers itself through setMainWindow().
class HauptInterface {
public:
    virtual ~HauptInterface() = default;

    virtual QWidget *widget() = 0;
    // Panels are counted from 1, as the status bar's designers count them.
    // The new text shows at once, also during a blocking request.
    virtual void setStatusPanel(int panel, const QString &text) = 0;
    virtual QString statusPanel(int panel) const = 0;
    // The free text "Tag": the mailbox of the modal pickers.
    virtual QString tag() const = 0;
    virtual void setTag(const QString &text) = 0;

    // Makes child modal inside the main window (modal true) or ends that
    // state. appModal also disables every menu entry and every other window.
    virtual void ChildModal(QWidget *child, bool modal, bool notifyMdiMain = true,
                            bool appModal = true) = 0;
    virtual bool childModalActive() const = 0;

    // The menu response: a MenuResponsePair, or an empty Variant for nothing.
    virtual void setMenuResponse(const Variant &responseArray) = 0;
    virtual Variant getMenuResponse() const = 0;

    // The Selector choice list: item 0 always exists; entries are (id, label)
    // pairs. Items beyond the list of the last call are removed.
    virtual void setSelectorEntries(const QList<QPair<QString, QString>> &entries) = 0;
    // A hidden popup menu by its control name ("Selector", "zustand",
    // "picmenu", "mautmenu1"); nullptr for an unknown name.
    virtual QMenu *popupMenu(const QString &name) const = 0;
    // Pops the menu up at the mouse position and returns once it has closed
    // and the chosen item's handler has run.
    virtual void showPopupMenu(const QString &name) = 0;

    // A menu entry of the menu bar or of a popup menu by its control name;
    // nullptr for an unknown name.
    virtual QAction *menuItem(const QString &name) const = 0;
    virtual void setMenuVisible(const QString &name, bool visible) = 0;

    // The start-up panel and its step label.
    virtual void setInitProcess(const QString &text) = 0;
    virtual void setStartPanelVisible(bool visible) = 0;
    // Switches the one-second hand-off timer on (end of the start-up sequence).
    virtual void startExternalListener() = 0;

    // Mouse pointer of the main window: 11 busy, 0 default.
    virtual void setMousePointer(int pointer) = 0;

    // The shared icons ("ZantorImageList") by key ("bookmark", "print", ...);
    // a null icon for an unknown key.
    virtual QIcon imageListIcon(const QString &key) const = 0;
};
