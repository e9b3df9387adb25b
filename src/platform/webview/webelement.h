#pragma once

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

#include <optional>

// A snapshot of one element of a page: what the page showed when it was read.
// Reading the page is asynchronous, so callers get copies, never live nodes.
struct WebElement {
    QString tag;    // lower case
    int index = -1; // position among the document's elements of that tag
    QString outerHtml;
    QList<QPair<QString, QString>> attributes; // in markup order
    QString name;
    QString type; // lower case, for inputs
    QString value;
    bool checked = false;

    // No value when the element has no such attribute (names ignore case, as
    // in HTML).
    std::optional<QString> attribute(const QString &attributeName) const;
};

Q_DECLARE_METATYPE(WebElement)
