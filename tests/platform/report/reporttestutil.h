/*
 * Helpers for the report tests that read page count and page text from a PDF and read or write
 * whole files.
 */
#pragma once

#include <QFile>
#include <QPdfDocument>
#include <QString>

inline int pdfPageCount(const QString &file) {
    QPdfDocument doc;
    /* A file that cannot be loaded gives -1, so it cannot match an expected number of pages. */
    if (doc.load(file) != QPdfDocument::Error::None)
        return -1;
    return doc.pageCount();
}

inline QString pdfPageText(const QString &file, int page) {
    QPdfDocument doc;
    doc.load(file);
    return doc.getAllText(page).text();
}

inline QString fileText(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

inline bool writeFile(const QString &file, const QByteArray &bytes) {
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
