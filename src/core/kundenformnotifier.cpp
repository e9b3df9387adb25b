/*
 * Creates the notifier on first use and hands all callers the same object.
 */
#include "core/kundenformnotifier.h"

KundenformNotifier &KundenformNotifier::instance() {
    static KundenformNotifier notifier;
    return notifier;
}
