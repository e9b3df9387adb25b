#pragma once

// The calling window as the argument object of an operation that answers it
// later by name, as the supplier list answers the window that opened it:
//
//     windows::call("Lieferanten", "getlieferantenid",
//                   Variant(std::make_shared<CallerWindow>(this)));
//     // later, in the supplier list:
//     if (QWidget *w = caller->window)
//         QMetaObject::invokeMethod(w, "setLieferant", Q_ARG(QString, id));
//
// The pointer clears itself when the window closes first.

#include "core/variant.h"

#include <QPointer>
#include <QWidget>

class CallerWindow : public VariantObject {
public:
    explicit CallerWindow(QWidget *w)
        : window(w) {}
    QPointer<QWidget> window;
};
