/*
 * Shows a PDF file as a scrolling view at window width, with buttons to print and to close. The
 * loaded document feeds both the view and pageCount(), while printing is handed to a callback that
 * receives the dialog as its widget argument.
 */
#include "platform/report/reportpreviewdialog.h"

#include <QDialogButtonBox>
#include <QPdfDocument>
#include <QPdfView>
#include <QPushButton>
#include <QVBoxLayout>

ReportPreviewDialog::ReportPreviewDialog(const QString &pdfFile, const QString &title,
                                         const std::function<QString(const QString &)> &translate,
                                         std::function<void(QWidget *)> print, QWidget *parent)
    : QDialog(parent)
    , file_(pdfFile)
    , print_(std::move(print)) {
    const auto tr = [&](const char *text) {
        const QString t = QString::fromUtf8(text);
        return translate ? translate(t) : t;
    };
    setObjectName(QStringLiteral("ReportPreviewDialog"));
    setWindowTitle(title.isEmpty() ? tr("Vorschau")
                                   : tr("Vorschau") + QStringLiteral(": ") + title);
    resize(820, 1000);

    // Parented to the dialog, which deletes it; the view only refers to it.
    document_ = new QPdfDocument(this);
    document_->load(pdfFile);
    auto *view = new QPdfView(this);
    view->setObjectName(QStringLiteral("view"));
    view->setPageMode(QPdfView::PageMode::MultiPage);
    view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    view->setDocument(document_);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *printButton = buttons->addButton(tr("Drucken..."), QDialogButtonBox::ActionRole);
    printButton->setObjectName(QStringLiteral("print"));
    // Without a callback the button stays disabled.
    printButton->setEnabled(bool(print_));
    QPushButton *close = buttons->addButton(tr("Schließen"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("close"));
    // An ActionRole button neither accepts nor rejects the dialog, so its click is connected
    // directly and the preview stays open; the RejectRole button closes it through rejected().
    connect(printButton, &QPushButton::clicked, this, &ReportPreviewDialog::print);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(view, 1);
    layout->addWidget(buttons);
}

int ReportPreviewDialog::pageCount() const {
    return document_->pageCount();
}

void ReportPreviewDialog::print() {
    // Checked again because print() is public and can be called without the button.
    if (print_)
        print_(this);
}
