/*
 * Gives toolbar actions a key as objectName and routes their clicks to one handler. dispatchKeys()
 * connects only the actions present when it runs, so buttons are added first.
 */
#include "platform/widgets/forms_toolbar.h"

#include <QAction>
#include <QToolBar>

namespace forms {

QAction *addButton(QToolBar *toolbar, const QString &key, const QString &caption, const QIcon &icon,
                   const QString &tooltip) {
    QAction *a = toolbar->addAction(caption);
    a->setObjectName(key);
    if (!tooltip.isEmpty())
        a->setToolTip(tooltip);
    if (!icon.isNull())
        a->setIcon(icon);
    return a;
}

// A second call connects again, and a click would then run both handlers.
void dispatchKeys(QToolBar *toolbar, std::function<void(const QString &key)> click) {
    for (QAction *a : toolbar->actions())
        if (!a->objectName().isEmpty())
            QObject::connect(a, &QAction::triggered, toolbar,
                             [a, click] { click(a->objectName()); });
}

} // namespace forms
