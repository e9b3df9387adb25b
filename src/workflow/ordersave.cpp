/*
 * Sends an order form, with the fields of a work page if there is one, to the server in one
 * request and returns the id from the answer together with the reply itself, so the caller can
 * read more from it.
 */
#include "workflow/ordersave.h"

#include "core/session.h"
#include "core/windows.h"
#include "core/ztbox.h"
#include "net/ztconsumer.h"

namespace workflow {

std::optional<SavedOrder> saveOrder(QWidget *form, WebView *page, const QString &module,
                                    const QString &action, const QString &noIdMessage) {
    auto c = sharedConsumer().getInstance();
    c->initializeAction(session().serverHost, module, action);
    c->addParameterFromForm(form);
    if (page)
        c->addParametersFromWebForm(page);
    c->process();
    if (!c->hasData)
        return std::nullopt;
    // Trimmed first, so blanks around the number don't matter; a missing or unreadable id is
    // caught below.
    const std::optional<qint64> id =
        windows::parseId(Variant(c->dataset->text(QStringLiteral("id")).trimmed()));
    if (!id) {
        // Without the order's id nothing could be printed, mailed or saved again.
        ZTBox().show(noIdMessage, ZTBox::vbOKOnly, QStringLiteral("Fehler"));
        return std::nullopt;
    }
    return SavedOrder{*id, c};
}

} // namespace workflow
