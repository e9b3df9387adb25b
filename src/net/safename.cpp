/*
 * Reduces a given name to a plain file name and, for joining, checks the cleaned path against the
 * cleaned folder once more.
 */
#include "net/safename.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

QString safeBaseName(const QString &name, const QString &fallback) {
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    // A name ending in a separator, such as "a/b/", leaves nothing here and so ends as fallback.
    QString base = name.section(separators, -1);
    // Letters and digits of any script stay ("Reservierungsbestätigung").
    for (QChar &c : base)
        if (!c.isLetterOrNumber() && c != u'_' && c != u'.' && c != u'-')
            c = u'_';
    while (base.contains(QLatin1String("..")))
        base.replace(QLatin1String(".."), QLatin1String("_"));
    while (base.startsWith(u'.'))
        base.remove(0, 1);
    base = base.left(120);
    return base.isEmpty() ? fallback : base;
}

QString joinSafely(const QString &folder, const QString &name) {
    if (folder.isEmpty())
        return {};
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString joined = QDir::cleanPath(root + u'/' + safeBaseName(name));
    // The added slash keeps a sibling apart: "/database/x" does not pass for folder "/data".
    if (!joined.startsWith(root + u'/'))
        return {};
    return joined;
}
