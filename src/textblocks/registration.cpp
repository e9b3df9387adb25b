/*
 * Makes the text-block dialog reachable by name, handing the operation's argument on as the
 * context text.
 */
#include "textblocks/registration.h"

#include "core/windows.h"
#include "textblocks/textbausteine.h"

namespace textblocks {

void registerWindows() {
    windows::registerOperation(
        QStringLiteral("Textbausteine"), QStringLiteral("show"), windows::ArgKind::Text,
        [](const Variant &context) { Textbausteine::show(context.toString()); });
}

} // namespace textblocks
