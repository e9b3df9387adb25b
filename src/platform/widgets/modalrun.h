#pragma once

// Runs a modal dialog, or hands it to a test hook instead of a person:
//
//     static std::function<void(MyDialog &)> hook;  // set by tests
//     runModal(*dialog, hook);
//
// With a hook the dialog is opened without blocking and the hook works its
// controls; a dialog the hook leaves open is closed by its close box.

#include <QDialog>
#include <QPointer>

#include <functional>

// A named modal dialog whose frame shows its title and a close button only.
inline void setModalFrame(QDialog &dialog, const QString &name, const QString &title) {
    dialog.setObjectName(name);
    dialog.setWindowTitle(title);
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    dialog.setModal(true);
}

template <class D> void runModal(D &dialog, const std::function<void(D &)> &hook) {
    if (!hook) {
        dialog.exec();
        return;
    }
    QPointer<D> open = &dialog;
    dialog.open();
    hook(dialog);
    if (open && open->isVisible())
        open->close();
}
