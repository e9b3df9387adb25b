/*
 * Searches linearly: the first match wins, and an empty value still counts as present.
 */
#include "platform/webview/webelement.h"

std::optional<QString> WebElement::attribute(const QString &attributeName) const {
    for (const auto &[key, val] : attributes)
        if (key.compare(attributeName, Qt::CaseInsensitive) == 0)
            return val;
    return std::nullopt;
}
