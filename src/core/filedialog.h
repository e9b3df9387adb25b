#pragma once

// A reusable file dialog object: the caller sets up to five filter pairs, a
// folder, a file name, an extension and a title, then calls ShowOpen,
// ShowSave or ShowFolder and reads the chosen path. Flags are the
// platform's OFN bits the callers know; 0 lets each call choose its own.
//
// Tests answer the dialogs through setTestHook() instead of a person.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// One dialog as it would have been shown.
struct FileDialogRequest {
    enum class Kind { Open, Save, Folder };
    Kind kind = Kind::Open;
    QString title;                          // caption, or the folder prompt
    QList<QPair<QString, QString>> filters; // (description, pattern), first preselected
    QString initialFolder;
    QString fileName; // preset in the name box
    QString defaultExt;
    qint32 flags = 0; // the bits this call uses
    bool multiSelect = false;
    QWidget *owner = nullptr;
};

class filedialog {
public:
    // OFN bits.
    enum : qint32 {
        OFN_OVERWRITEPROMPT = 0x2,
        OFN_HIDEREADONLY = 0x4,
        OFN_ALLOWMULTISELECT = 0x200,
        OFN_PATHMUSTEXIST = 0x800,
        OFN_FILEMUSTEXIST = 0x1000,
        OFN_EXPLORER = 0x80000
    };

    filedialog();

    void hWnd(QWidget *owner) { owner_ = owner; }
    void DefaultDir(const QString &folder) { initDir_ = folder; }
    void InitDir(const QString &folder) { initDir_ = folder; }
    void DefaultFileName(const QString &name) { fileName_ = name; }
    void DefaultExt(const QString &ext) { defaultExt_ = ext; }
    void DialogTitle(const QString &title) { title_ = title; }
    void filter(const QString &custom) { custom_ = custom; }
    void Filter1Text(const QString &t) { text_[0] = t; }
    void Filter2Text(const QString &t) { text_[1] = t; }
    void Filter3Text(const QString &t) { text_[2] = t; }
    void Filter4Text(const QString &t) { text_[3] = t; }
    void Filter5Text(const QString &t) { text_[4] = t; }
    void Filter1Suffix(const QString &s) { suffix_[0] = s; }
    void Filter2Suffix(const QString &s) { suffix_[1] = s; }
    void Filter3Suffix(const QString &s) { suffix_[2] = s; }
    void Filter4Suffix(const QString &s) { suffix_[3] = s; }
    void Filter5Suffix(const QString &s) { suffix_[4] = s; }
    void flags(qint32 f) { flags_ = f; }
    void MultiSelect(bool on);
    void MultiSelectOCXCompatible(bool on);

    qint16 FileCount() const { return fileCount_; }
    QString GetNextFile();
    QString filename() const { return filename_; }

    QString ShowOpen();
    QString ShowSave();
    QString ShowFolder();
    static bool DirExists(const QString &path);

    // The filter list as the dialogs offer it, in order; never empty.
    QList<QPair<QString, QString>> BuildFilter();
    // The bits a dialog of that kind uses: the caller's flags (plus the
    // multi-select bits), or the call's own choice when they are 0.
    qint32 chooseFlags(FileDialogRequest::Kind kind) const;
    // The pairs as the file dialog's name filters ("description (patterns)").
    static QStringList nameFilters(const QList<QPair<QString, QString>> &pairs);

    // Answers every dialog: the chosen paths (a folder for ShowFolder), or
    // nullopt for Cancel. An empty hook restores the real dialogs.
    using TestHook = std::function<std::optional<QStringList>(const FileDialogRequest &)>;
    static TestHook setTestHook(TestHook hook);
    // Shows the request as a real dialog, or hands it to the hook.
    static std::optional<QStringList> run(const FileDialogRequest &request);

private:
    bool fileNameFits();
    FileDialogRequest request(FileDialogRequest::Kind kind, const QString &defaultTitle);

    QWidget *owner_ = nullptr;
    QString initDir_;
    QString fileName_;
    QString defaultExt_;
    std::optional<QString> title_;
    QString custom_;
    QString text_[5];
    QString suffix_[5];
    qint32 flags_ = 0;
    bool multiSelect_ = false;
    bool compatible_ = false;
    int bufferSize_ = 512;
    QString filename_;
    qint16 fileCount_ = 0;
    QString folder_;
    QStringList remaining_;
};

namespace File_Dialog {
// An open dialog owned by the form. filter is "description|pattern|..."; it
// is changed in place to the NUL-separated form (a missing final "|" added).
QString openFileDialog(QWidget *owner, QString &filter, const QString &title,
                       const QString &initialFolder);
} // namespace File_Dialog
