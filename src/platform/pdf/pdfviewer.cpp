/*
 * Shows a PDF in an embedded Qt view and prints it by drawing each page as a picture. The widget
 * owns the loaded document while the view only borrows a pointer to it, so the view is always
 * detached or switched over before a document is destroyed. Printing works on the same loaded
 * document: the dialog, or the hook in its place, sets up the printer, and the page loop then
 * reads the chosen range back from it.
 */
#include "platform/pdf/pdfviewer.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One hook shared by all viewers, created on first use.
PdfViewer::PrintDialogHook &printDialogHook() {
    static PdfViewer::PrintDialogHook hook;
    return hook;
}

// Pages are rendered as pictures; more than this gains nothing on paper and
// costs a lot of memory on a high-resolution printer.
constexpr int kMaxRenderDpi = 300;

} // namespace

PdfViewer::PdfViewer(QWidget *parent)
    : QWidget(parent)
    , view_(new QPdfView(this)) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    view_->setPageMode(QPdfView::PageMode::MultiPage);
    view_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
}

PdfViewer::~PdfViewer() {
    // Members are destroyed before the base class deletes the child view, which would otherwise
    // outlive its document.
    view_->setDocument(nullptr);
}

bool PdfViewer::openFile(const QString &path) {
    // Loading into a separate document leaves the current one untouched on failure.
    auto next = std::make_unique<QPdfDocument>();
    if (path.isEmpty() || next->load(path) != QPdfDocument::Error::None ||
        next->status() != QPdfDocument::Status::Ready || next->pageCount() < 1)
        return false;
    // The view must switch first, because the next assignment destroys the old document.
    view_->setDocument(next.get());
    document_ = std::move(next);
    fileName_ = path;
    return true;
}

void PdfViewer::closeFile() {
    view_->setDocument(nullptr);
    if (document_)
        document_->close();
    document_.reset();
    fileName_.clear();
}

bool PdfViewer::hasDocument() const {
    return document_ != nullptr;
}

int PdfViewer::pageCount() const {
    return document_ ? document_->pageCount() : 0;
}

bool PdfViewer::print(const QString &jobName) {
    if (!document_)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobName);
    printer.setFromTo(1, document_->pageCount());
    if (const PrintDialogHook &hook = printDialogHook()) {
        if (!hook(printer))
            return false;
    } else {
        QPrintDialog dialog(&printer, this);
        dialog.setMinMax(1, document_->pageCount());
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    return printDocument(*document_, printer);
}

PdfViewer::PrintDialogHook PdfViewer::setPrintDialogHook(PrintDialogHook hook) {
    PrintDialogHook old = std::move(printDialogHook());
    printDialogHook() = std::move(hook);
    return old;
}

bool PdfViewer::printDocument(QPdfDocument &document, QPrinter &printer) {
    const int pages = document.pageCount();
    if (pages < 1)
        return false;
    int first = 0;
    int last = pages - 1;
    // Printer pages count from 1, the document's from 0: of 10 pages, 3 to 5 gives indexes 2 to 4,
    // and 5 to 2 prints only index 4.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::clamp(printer.fromPage() - 1, 0, pages - 1);
        last = std::clamp(printer.toPage() > 0 ? printer.toPage() - 1 : last, first, pages - 1);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const int dpi = std::min(printer.resolution(), kMaxRenderDpi);
    for (int page = first; page <= last; ++page) {
        // Starting the painter already opened the first sheet.
        if (page > first && !printer.newPage()) {
            painter.end();
            return false;
        }
        const QSizeF points = document.pagePointSize(page);
        // Points are 1/72 inch: 595 x 842 at 300 dpi becomes 2479 x 3508 pixels.
        const QSize pixels = (points * dpi / 72.0).toSize();
        const QImage image = document.render(page, pixels);
        if (image.isNull())
            continue;
        // Fit the page into the printable area, keeping its proportions.
        const QRect area = painter.viewport();
        QSize target = image.size().scaled(area.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(area.topLeft(), target), image);
    }
    return painter.end();
}
