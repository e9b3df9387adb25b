#pragma once

// Saving an order form: the form's controls (and a work page's fields) to the
// save action, and the id of the order the server answered with.

#include <QString>

#include <memory>
#include <optional>

class QWidget;
class WebView;
class ZTConsumer;

namespace workflow {

struct SavedOrder {
    qint64 id = 0;
    std::shared_ptr<ZTConsumer> reply; // holds data
};

// None when nothing was saved: a failed request was shown by the request, a
// reply without a usable id is told with `noIdMessage`.
std::optional<SavedOrder> saveOrder(QWidget *form, WebView *page, const QString &module,
                                    const QString &action, const QString &noIdMessage);

} // namespace workflow
