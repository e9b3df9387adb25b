#pragma once

// The PDF window: a document the server renders as PDF, fetched from the
// client service (module and action) or from the REST API (a resource path)
// into a fresh temporary folder and shown for printing, mailing, saving and
// the postal dispatch. Every caller makes a window of its own:
//
//     PDFPrinter::create()->openControllerActionPdf("RechnungController",
//         "printRechnung", "printCopyLabel=0", "Rechnung.pdf", letterhead, "de");
//
// The letterhead check box and the language list fetch the same document
// again; the file on screen is replaced only once the new one has opened.

#include "core/variant.h"

#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class PdfViewer;
class QAction;
class QCheckBox;
class QComboBox;
class QMdiSubWindow;
class QToolBar;

class PDFPrinter : public QWidget {
    Q_OBJECT
public:
    // A new window; it deletes itself when it closes.
    static PDFPrinter *create();
    ~PDFPrinter() override;

    // allowBriefpapierSelect: 0 or empty hides the letterhead box, 2 shows it
    // ticked, any other number shows it unticked. An empty language is the
    // workstation's document language. Post data given: fetched by a form post.
    void openControllerActionPdf(const QString &module, const QString &action,
                                 const QString &params, const QString &caption,
                                 const Variant &allowBriefpapierSelect = {},
                                 const QString &language = {}, bool reload = false,
                                 const QString &Post = {});
    // The same for a REST resource path below the API root. Post is kept but
    // not sent: the document is always fetched with a plain GET.
    void openNetApiPdf(const QString &path, const QString &caption,
                       const Variant &allowBriefpapierSelect = {}, const QString &language = {},
                       bool reload = false, const QString &Post = {});
    // Shows a local PDF; the one shown before is deleted once the new one is
    // on screen. False (with the message) when it cannot be shown.
    bool openPDF(const QString &filename);

    // The toolbar commands by button key ("print", "mail", "save", "postbox").
    void toolbarClick(const QString &key);

    QString shownFile() const { return shownFile_; }
    QString language() const { return language_; }
    QString storedFileName() const { return fileName_; }
    QCheckBox *briefpapier() const { return briefpapier_; }
    bool letterheadShown() const;
    QComboBox *reportLanguage() const { return reportLanguage_; }
    QAction *button(const QString &key) const;

    // The workstation's document language: the code at the index of
    // Options/zantor_language, "de" when it is empty or no index.
    static QString defaultLanguageCode();
    // The frame's size when it opens: a page's whole width and as much of
    // its height as the main window's area has room for.
    static QSize openingSize() { return {840, 1200}; }
    // Registers ("PDFPrinter", "openControllerActionPdf") for the page links.
    static void registerOperations();

    // The launcher the postal dispatch starts when the setting is missing:
    // "hlauncher" on the search path, "" when there is none.
    static QString defaultPostboxLauncher();
    // Tests see the launcher start instead of a process.
    using LauncherStarter = std::function<bool(const QString &program, const QStringList &args)>;
    static LauncherStarter setLauncherStarterForTests(LauncherStarter starter);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    PDFPrinter();
    void loadWindow();
    void showWindow();
    void open(bool rest, const QString &module, const QString &action, const QString &params,
              const QString &caption, const Variant &allowBriefpapierSelect,
              const QString &language, bool reload, const QString &post);
    // The same request again, the controls kept as they are.
    void refetch(const QString &language);
    void fillControls(const QString &caption);
    void fetch();
    QString fetchControllerAction();
    QString fetchNetApi();
    QString targetName() const;
    int letterheadValue() const;
    void letterheadClicked();
    void languageChanged(int index);
    void printDocument();
    void mailDocument();
    void saveDocument();
    void sendToPostbox();
    void closeWindow();
    void showPreviewError();
    // Print, mail, save and postbox work on the shown file: only then on.
    void commandsSchalten();

    // The request of the shown document, and the file it gave.
    bool rest_ = false;
    QString module_, action_, params_, post_, fileName_, language_;
    QString shownFile_;
    qint64 letterheadOption_ = 0;
    bool setUp_ = false;
    bool loaded_ = false;
    bool filling_ = false;
    QMdiSubWindow *sub_{};

    PdfViewer *viewer_{};
    // The toolbar with the letterhead switch and the report language.
    QToolBar *toolbar_{};
    QCheckBox *briefpapier_{};
    QAction *briefpapierAction_{};
    QComboBox *reportLanguage_{};
};
