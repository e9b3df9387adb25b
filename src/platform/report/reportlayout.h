#pragma once

#include "platform/report/reportpage.h"
#include "platform/report/reportproject.h"

#include <QHash>
#include <QSizeF>
#include <QStringList>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QTextDocument;

// Lays a project's pages out with QTextDocument and paints them on any paged
// device (PDF writer, printer) or writes them as HTML. Layout units are
// pixels at 96 dpi; painting scales to the device.
class ReportLayout {
public:
    ReportLayout(const ReportProject &project, const QString &title);
    ~ReportLayout();

    // Names the default layout leaves out of its lists ("_*" ends in a prefix).
    void setHiddenNames(const QStringList &names) { hidden_ = names; }
    void setTranslator(std::function<QString(const QString &)> translate) {
        translate_ = std::move(translate);
    }

    const ReportProject &project() const { return project_; }
    // Page size and the body's width in layout units.
    QSizeF pageSize() const { return pageSize_; }

    // True when the page's body fits on one sheet below header and above footer.
    bool fits(const ReportPage &page) const { return measure(page).fits; }
    struct Fit {
        bool fits = true;
        qreal used = 0;      // height the body takes
        qreal available = 0; // height the sheet gives it
        int sheets = 1;      // sheets the body takes
    };
    Fit measure(const ReportPage &page) const;
    // Sheets per page and in all; page numbers count within each document.
    QList<int> sheetCounts(const QList<ReportPage> &pages) const;

    bool paint(QPagedPaintDevice &device, const QList<ReportPage> &pages, QString *error) const;
    // Writes a PDF through QSaveFile: a failed write leaves an older file alone.
    bool writePdf(const QList<ReportPage> &pages, const QString &file, QString *error) const;
    QString html(const QList<ReportPage> &pages) const;
    bool writeHtml(const QList<ReportPage> &pages, const QString &file, QString *error) const;

    // One page rendered as HTML (header, body, footer), for the designer preview.
    QString pageHtml(const ReportPage &page) const;

private:
    enum class Part { Header, Body, Footer };
    struct Numbers {
        int page = 1;
        int pages = 1;
        bool first = true;
        bool last = true;
    };
    QString render(Part part, const ReportPage &page, const Numbers &n) const;
    std::unique_ptr<QTextDocument> document(const QString &html, qreal width,
                                            qreal pageHeight = -1) const;
    QTextDocument &partDocument(Part part, const ReportPage &page, const Numbers &n) const;
    qreal partHeight(Part part, const ReportPage &page, const Numbers &n) const;
    qreal bodyHeight(const ReportPage &page, const Numbers &n) const;
    bool hiddenName(const QString &name) const;
    QString translated(const QString &text) const;

    struct Templates;
    ReportProject project_;
    QString title_;
    std::unique_ptr<Templates> templates_;
    QStringList hidden_;
    std::function<QString(const QString &)> translate_;
    QSizeF pageSize_;
    qreal margin_ = 0;
    mutable QHash<QString, std::shared_ptr<QTextDocument>> partDocuments_;
};
