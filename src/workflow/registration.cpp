#include "workflow/registration.h"

#include "shell/ztwindow.h"
#include "workflow/reparatur.h"
#include "workflow/reparaturuebersicht.h"

#include <QMdiSubWindow>

namespace workflow {

namespace {

qint64 idOf(const Variant &arg) {
    return windows::parseId(arg).value_or(0);
}

// A fresh window that found nothing to show goes again.
template <class W> void dropUnshown(W *w) {
    if (!w->frame()->isVisible())
        w->deleteLater();
}

} // namespace

void registerWindows() {
    using windows::ArgKind;
    ZTWindow::registerOperation<reparatur>(
        QStringLiteral("reparatur"), QStringLiteral("addNewRepair"), ArgKind::Id,
        [](reparatur *w, const Variant &id) { w->addNewRepair(idOf(id)); });
    ZTWindow::registerOperation<reparatur>(
        QStringLiteral("reparatur"), QStringLiteral("show_auftrag"), ArgKind::Id,
        [](reparatur *w, const Variant &id) { w->show_auftrag(idOf(id)); });
    ZTWindow::registerOperation<reparatur>(QStringLiteral("new:reparatur"),
                                           QStringLiteral("show_auftrag"), ArgKind::Id,
                                           [](reparatur *w, const Variant &id) {
                                               w->show_auftrag(idOf(id));
                                               dropUnshown(w);
                                           });
    ZTWindow::registerOpener<Reparaturuebersicht>(
        QStringLiteral("Reparaturuebersicht"), [](Reparaturuebersicht *w) {
            w->showWindow();
            // No minimise or maximise button.
            QMdiSubWindow *sub = w->subWindow();
            if (sub && sub->windowFlags().testAnyFlag(Qt::WindowMinMaxButtonsHint)) {
                sub->setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
                sub->show();
            }
        });
}

} // namespace workflow
