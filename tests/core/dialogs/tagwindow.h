/*
 * Registers itself as the main window for its whole lifetime, so code that asks for one finds a
 * plain widget and a working tag. What setTag stores, tag() hands back; apart from widget(), the
 * remaining overrides ignore their input and return empty values. Because it holds a QWidget, a
 * QApplication must exist before it is built.
 */
#pragma once

#include "core/haupt_iface.h"
#include "core/session.h"

#include <QIcon>
#include <QWidget>

// Just enough main window for the core pickers: the Tag mailbox.
class TagWindow : public HauptInterface {
public:
    TagWindow() { setMainWindow(this); }
    // Withdraws the registration before the members are destroyed, so that no pointer to a dead
    // window stays behind.
    ~TagWindow() override { setMainWindow(nullptr); }

    QWidget *widget() override { return &widget_; }
    void setStatusPanel(int, const QString &) override {}
    QString statusPanel(int) const override { return QString(); }
    QString tag() const override { return tag_; }
    void setTag(const QString &text) override { tag_ = text; }
    void ChildModal(QWidget *, bool, bool, bool) override {}
    bool childModalActive() const override { return false; }
    void setMenuResponse(const Variant &) override {}
    Variant getMenuResponse() const override { return Variant(); }
    void setSelectorEntries(const QList<QPair<QString, QString>> &) override {}
    QMenu *popupMenu(const QString &) const override { return nullptr; }
    void showPopupMenu(const QString &) override {}
    QAction *menuItem(const QString &) const override { return nullptr; }
    void setMenuVisible(const QString &, bool) override {}
    void setInitProcess(const QString &) override {}
    void setStartPanelVisible(bool) override {}
    void startExternalListener() override {}
    void setMousePointer(int) override {}
    QIcon imageListIcon(const QString &) const override { return QIcon(); }

private:
    QWidget widget_;
    QString tag_;
};
