#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QPdfDocument;
class QPdfView;
class QPrinter;

// A PDF shown in a widget: open a file with an error when it cannot be shown,
// close it so the file can be deleted, print it on a printer.
class PdfViewer : public QWidget {
    Q_OBJECT
public:
    explicit PdfViewer(QWidget *parent = nullptr);
    ~PdfViewer() override;

    // Shows the file. False when it cannot be shown: whatever was shown
    // before stays on screen.
    bool openFile(const QString &path);
    // Lets go of the shown document.
    void closeFile();
    bool hasDocument() const;
    QString fileName() const { return fileName_; }
    int pageCount() const;

    // The print dialog, then every page on the chosen printer. False when the
    // dialog was cancelled or nothing could be printed.
    bool print(const QString &jobName);

    // Tests answer the print dialog: the hook gets the printer to set up and
    // returns false for Cancel. An empty hook restores the real dialog.
    using PrintDialogHook = std::function<bool(QPrinter &printer)>;
    static PrintDialogHook setPrintDialogHook(PrintDialogHook hook);

    // Renders every page of a loaded document onto the printer.
    static bool printDocument(QPdfDocument &document, QPrinter &printer);

private:
    std::unique_ptr<QPdfDocument> document_;
    QPdfView *view_ = nullptr;
    QString fileName_;
};
