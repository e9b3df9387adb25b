#include "demopdf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <mutex>

QByteArray htmlPdf(const QString &html) {
    // The font database is shared by every thread; one document at a time.
    static std::mutex writing;
    std::lock_guard lock(writing);
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&out);
        writer.setCreator(QStringLiteral("zantor-testserver"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(18, 15, 18, 15), QPageLayout::Millimeter));
        QTextDocument doc;
        // Laid out on the writer itself: points are points, and a document
        // with its own page size gets no page numbers added.
        doc.documentLayout()->setPaintDevice(&writer);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setStyleHint(QFont::SansSerif);
        font.setPointSizeF(10);
        doc.setDefaultFont(font);
        doc.setHtml(html);
        doc.setPageSize(writer.pageLayout().paintRectPixels(writer.resolution()).size());
        doc.print(&writer);
    }
    return bytes;
}

QByteArray linesPdf(const QStringList &lines) {
    QString html = QStringLiteral("<html><body>");
    for (qsizetype i = 0; i < lines.size(); ++i)
        html += (i == 0 ? QStringLiteral("<p style=\"font-size:16pt\">")
                        : QStringLiteral("<p style=\"font-size:12pt\">")) +
                lines[i].toHtmlEscaped() + QStringLiteral("</p>");
    return htmlPdf(html + QStringLiteral("</body></html>"));
}
