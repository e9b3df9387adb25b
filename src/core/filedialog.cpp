/*
 * Collects the settings of a file dialog, turns them into a FileDialogRequest and hands that to
 * run, which asks either the test hook or a Qt dialog. ShowOpen and ShowSave first check the
 * length of the preset name and build the request from the stored settings; ShowFolder fills in
 * its own. After an open with several files, ShowOpen returns the first path and GetNextFile hands
 * out the others from the state ShowOpen left behind. openFileDialog needs no object and goes
 * through run as well, so the hook sees its dialogs too.
 */
#include "core/filedialog.h"

#include "core/ztbox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

#include <utility>

namespace {

filedialog::TestHook &testHook() {
    // One hook for the whole program, created on first use and shared by setTestHook and run.
    static filedialog::TestHook hook;
    return hook;
}

constexpr qint32 kOpenFlags = 6148;        // file and path must exist, no read-only box
constexpr qint32 kOpenMultiFlags = 530948; // the same, explorer style, several files
constexpr qint32 kSaveFlags = 2054;        // path must exist, ask before overwriting
constexpr qint32 kMultiBits = 524800;      // explorer style and several files

// Alternating descriptions and patterns; a description without its pattern
// filters by itself ("*.pdf" alone).
QList<QPair<QString, QString>> pairsOf(const QStringList &parts) {
    QList<QPair<QString, QString>> pairs;
    // Steps over two parts at a time: "PDF", "*.pdf", "*.txt" gives ("PDF", "*.pdf") and ("*.txt",
    // "*.txt").
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString &description = parts[i];
        const QString pattern = i + 1 < parts.size() ? parts[i + 1] : description;
        // Surplus separators leave empty pairs, which must not become entries of the filter list.
        if (description.isEmpty() && pattern.isEmpty())
            continue;
        pairs.append({description, pattern});
    }
    return pairs;
}

} // namespace

QStringList filedialog::nameFilters(const QList<QPair<QString, QString>> &pairs) {
    QStringList filters;
    for (const auto &[description, pattern] : pairs) {
        // Qt wants blanks between patterns where the callers write semicolons: ("Bilder",
        // "*.png;*.jpg") becomes "Bilder (*.png *.jpg)".
        QStringList patterns = pattern.split(u';', Qt::SkipEmptyParts);
        // "*.*" means every file; here it would hide the names without a dot.
        for (QString &p : patterns)
            if (p.trimmed() == QStringLiteral("*.*"))
                p = QStringLiteral("*");
        filters << description + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

namespace {

// The dialog's date column in the session language: Qt writes it in the
// system's locale, which the login does not change.
class SessionDates : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override {
        // Column 3 of QFileSystemModel is the modification date. The index belongs to the proxy
        // and has to be mapped before the source model can use it.
        if (role == Qt::DisplayRole && index.column() == 3)
            if (auto *files = qobject_cast<QFileSystemModel *>(sourceModel()))
                return QLocale().toString(files->lastModified(mapToSource(index)),
                                          QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

std::optional<QStringList> showReal(const FileDialogRequest &r) {
    QFileDialog dialog(r.owner, r.title, r.initialFolder);
    // The proxy model below works only in Qt's own dialog, and this option has to be set before
    // the other properties.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new SessionDates(&dialog));
    if (r.kind == FileDialogRequest::Kind::Folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setLabelText(QFileDialog::LookIn, r.title);
    } else {
        const QStringList filters = filedialog::nameFilters(r.filters);
        dialog.setNameFilters(filters);
        if (!filters.isEmpty())
            dialog.selectNameFilter(filters.first());
        if (!r.fileName.isEmpty())
            dialog.selectFile(r.fileName);
        QString ext = r.defaultExt;
        // The suffix is stored without its dot, so ".pdf" and "pdf" give the same result.
        if (ext.startsWith(u'.'))
            ext.remove(0, 1);
        dialog.setDefaultSuffix(ext);
        if (r.kind == FileDialogRequest::Kind::Save) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            // Qt asks before overwriting by default, so a missing bit has to switch the question
            // off. Flags set by the caller without OFN_OVERWRITEPROMPT therefore save without
            // asking.
            if (!(r.flags & filedialog::OFN_OVERWRITEPROMPT))
                dialog.setOption(QFileDialog::DontConfirmOverwrite);
        } else if (r.flags & filedialog::OFN_ALLOWMULTISELECT) {
            dialog.setFileMode(QFileDialog::ExistingFiles);
        } else {
            dialog.setFileMode(r.flags & filedialog::OFN_FILEMUSTEXIST ? QFileDialog::ExistingFile
                                                                       : QFileDialog::AnyFile);
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles();
}

} // namespace

filedialog::TestHook filedialog::setTestHook(TestHook hook) {
    // Returns the previous hook, so that a test can put it back afterwards.
    return std::exchange(testHook(), std::move(hook));
}

std::optional<QStringList> filedialog::run(const FileDialogRequest &request) {
    if (testHook())
        return testHook()(request);
    return showReal(request);
}

filedialog::filedialog()
    : initDir_(QDir::currentPath()) {}

void filedialog::MultiSelect(bool on) {
    multiSelect_ = on;
    // Also the limit for the preset name in fileNameFits, which rises from 512 to 2000 whatever on
    // is.
    bufferSize_ = 2000;
}

void filedialog::MultiSelectOCXCompatible(bool on) {
    compatible_ = on;
    // Switching off ends only the raw result list; multi-select and the larger limit stay.
    if (on) {
        multiSelect_ = true;
        bufferSize_ = 2000;
    }
}

QList<QPair<QString, QString>> filedialog::BuildFilter() {
    QList<QPair<QString, QString>> pairs;
    // Closing NULs would split into empty parts. custom_ itself is shortened, which is why this
    // method and request are not const.
    while (custom_.endsWith(QChar(0)))
        custom_.chop(1);
    if (!custom_.isEmpty())
        pairs = pairsOf(custom_.split(QChar(0)));
    // A slot counts only with both its text and its suffix. These pairs follow the custom ones, so
    // a custom filter is the one preselected.
    for (int i = 0; i < 5; ++i)
        if (!text_[i].isEmpty() && !suffix_[i].isEmpty())
            pairs.append({text_[i], suffix_[i]});
    if (pairs.isEmpty())
        pairs.append({QStringLiteral("Alle Dateien"), QStringLiteral("*.*")});
    return pairs;
}

qint32 filedialog::chooseFlags(FileDialogRequest::Kind kind) const {
    // Chosen per call, never kept: a save after an open still asks before
    // overwriting and does not demand an existing file.
    if (flags_ == 0) {
        if (kind == FileDialogRequest::Kind::Save)
            return kSaveFlags;
        return multiSelect_ ? kOpenMultiFlags : kOpenFlags;
    }
    // The caller's bits stay as they are and multi-select only adds to them. In a save the added
    // bits have no effect, since showReal tests for Save first.
    return multiSelect_ ? (flags_ | kMultiBits) : flags_;
}

FileDialogRequest filedialog::request(FileDialogRequest::Kind kind, const QString &defaultTitle) {
    FileDialogRequest r;
    r.kind = kind;
    r.title = title_.value_or(defaultTitle);
    r.filters = BuildFilter();
    r.initialFolder = initDir_;
    r.fileName = fileName_;
    r.defaultExt = defaultExt_;
    r.flags = chooseFlags(kind);
    r.owner = owner_;
    return r;
}

bool filedialog::fileNameFits() {
    // The length must stay below the limit: with 512, a name of 511 characters still passes.
    return fileName_.size() < bufferSize_;
}

QString filedialog::ShowOpen() {
    filename_.clear();
    if (!fileNameFits()) {
        fileCount_ = 0;
        ZTBox().show(Variant(QStringLiteral("Der vorgegebene Dateiname ist zu lang.")), 0,
                     QStringLiteral("Exit_ShowOpen"));
        return filename_;
    }
    FileDialogRequest r = request(FileDialogRequest::Kind::Open, QStringLiteral("Datei öffnen"));
    // Tells the hook that several files may be chosen; showReal goes by the flags alone.
    r.multiSelect = (r.flags & OFN_ALLOWMULTISELECT) != 0;
    // Cleared before the dialog runs, so that after Cancel GetNextFile does not hand out names
    // from an earlier choice.
    folder_.clear();
    remaining_.clear();

    const std::optional<QStringList> chosen = run(r);
    if (!chosen || chosen->isEmpty()) {
        fileCount_ = 0;
        return filename_;
    }
    const QString first = chosen->first();
    if (chosen->size() > 1) {
        folder_ = QFileInfo(first).absolutePath();
        // For files in the root, "/" becomes empty here, and joining with a slash then gives
        // "/a.txt" instead of "//a.txt". The raw list below puts the "/" back.
        while (folder_.endsWith(u'/'))
            folder_.chop(1);
    }
    QStringList names;
    for (const QString &path : *chosen)
        names << QFileInfo(path).fileName();
    if (compatible_) {
        // The raw list, file count untouched: one full path, or the folder
        // and the names separated by NUL.
        filename_ = chosen->size() == 1
                        ? first
                        : (QStringList{folder_.isEmpty() ? QStringLiteral("/") : folder_} + names)
                              .join(QChar(0));
        return filename_;
    }
    // Without multi-select only the first path counts, even if the caller's own flags let the
    // dialog take several.
    if (!multiSelect_ || chosen->size() == 1) {
        fileCount_ = 1;
        filename_ = first;
        return filename_;
    }
    // Several files of one folder: the first path now, the others by GetNextFile.
    fileCount_ = qint16(qMin<qsizetype>(names.size(), 32767));
    // The count includes the first file and stops at 32767, the most a qint16 holds; the list of
    // remaining names is not cut.
    remaining_ = names.mid(1);
    filename_ = folder_ + u'/' + names.first();
    return filename_;
}

QString filedialog::GetNextFile() {
    // An empty string marks the end, so callers can loop until they get one.
    if (remaining_.isEmpty())
        return QString();
    return folder_ + u'/' + remaining_.takeFirst();
}

QString filedialog::ShowSave() {
    filename_.clear();
    if (!fileNameFits()) {
        ZTBox().show(Variant(QStringLiteral("Der vorgegebene Dateiname ist zu lang.")), 0,
                     QStringLiteral("Exit_ShowSave"));
        return filename_;
    }
    FileDialogRequest r =
        request(FileDialogRequest::Kind::Save, QStringLiteral("Datei speichern unter"));
    const std::optional<QStringList> chosen = run(r);
    // On Cancel filename_ stays empty from the clearing above. The file count and the names left
    // from an open are not touched.
    if (chosen && !chosen->isEmpty())
        filename_ = chosen->first();
    return filename_;
}

QString filedialog::ShowFolder() {
    FileDialogRequest r;
    r.kind = FileDialogRequest::Kind::Folder;
    r.title = title_.value_or(QString());
    // Starts in the home folder; the folder set through InitDir or DefaultDir is not used here.
    r.initialFolder = QDir::homePath();
    r.owner = owner_;
    const std::optional<QStringList> chosen = run(r);
    filename_ = chosen && !chosen->isEmpty() ? chosen->first() : QString();
    return filename_;
}

bool filedialog::DirExists(const QString &path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

namespace File_Dialog {

QString openFileDialog(QWidget *owner, QString &filter, const QString &title,
                       const QString &initialFolder) {
    // "PDF|*.pdf" becomes "PDF", NUL, "*.pdf", NUL. If the caller passes the changed string again,
    // one more NUL is added, and pairsOf drops the empty part it makes.
    if (!filter.endsWith(u'|'))
        filter += u'|';
    filter.replace(u'|', QChar(0));
    QStringList parts = filter.split(QChar(0));
    parts.removeLast(); // after the closing NUL
    FileDialogRequest r;
    r.kind = FileDialogRequest::Kind::Open;
    r.title = title;
    r.filters = pairsOf(parts);
    r.initialFolder = initialFolder;
    r.flags = 4100; // file must exist, no read-only box
    r.owner = owner;
    const std::optional<QStringList> chosen = filedialog::run(r);
    return chosen && !chosen->isEmpty() ? chosen->first() : QString();
}

} // namespace File_Dialog
