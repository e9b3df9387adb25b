#pragma once

// The demo server's documents, written with Qt's own PDF writer: an HTML
// text laid out on A4 pages. Safe to call from the server's threads.

#include <QByteArray>
#include <QString>
#include <QStringList>

QByteArray htmlPdf(const QString &html);
// One paragraph per line, the first one large.
QByteArray linesPdf(const QStringList &lines);
