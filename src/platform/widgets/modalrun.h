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
