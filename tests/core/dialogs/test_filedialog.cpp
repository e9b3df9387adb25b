/*
 * Checks what the file dialogs ask for and what they hand back, with and without a real dialog on
 * screen. A FileDialogAnswers object installs a hook, so that a dialog call takes its answer from
 * a queue and leaves its request in a list the test then examines. That list only grows during a
 * test, so an index into it counts the earlier calls of other filedialog objects too. The last
 * test installs no hook: it lets a timer find Qt's own dialog from inside the blocking exec(),
 * fill it in and press its button.
 */
#include "core/filedialog.h"
#include "core/ztbox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

#include <vector>

namespace {

using Pairs = QList<QPair<QString, QString>>;

// Answers every file dialog from a queue (nullopt: Cancel) and keeps what it was asked.
class FileDialogAnswers {
public:
    FileDialogAnswers() {
        // The lambda captures this, so the object has to stay where it was built for as long as
        // the hook is set.
        previous_ = filedialog::setTestHook([this](const FileDialogRequest &r) {
            asked.push_back(r);
            // An empty queue counts as Cancel, so a test that only looks at the requests needs no
            // answers.
            if (answers.empty())
                return std::optional<QStringList>();
            auto a = answers.front();
            // Each answer serves one call. Assigning a new list to answers replaces what is left,
            // while asked keeps its entries.
            answers.erase(answers.begin());
            return a;
        });
    }
    // Restores the hook found at construction, so later dialogs do not call into a destroyed
    // object.
    ~FileDialogAnswers() { filedialog::setTestHook(previous_); }
    std::vector<std::optional<QStringList>> answers;
    std::vector<FileDialogRequest> asked;

private:
    filedialog::TestHook previous_;
};

TEST(FileDialogTest, FilterPairsWithBothSidesInOrderElseAllFiles) {
    FileDialogAnswers hook;
    filedialog none;
    none.ShowOpen();
    none.ShowSave();
    EXPECT_EQ(hook.asked[0].filters, (Pairs{{"Alle Dateien", "*.*"}}));
    EXPECT_EQ(hook.asked[1].filters, (Pairs{{"Alle Dateien", "*.*"}}));

    // Slot 2 has only a text and slot 5 only a suffix, so both are dropped; slots 1 and 3 stay in
    // slot order.
    filedialog fd;
    fd.Filter1Text(QStringLiteral("PDF-Dokumente"));
    fd.Filter1Suffix(QStringLiteral("*.pdf"));
    fd.Filter2Text(QStringLiteral("nur Text"));
    fd.Filter3Text(QStringLiteral("Bilder"));
    fd.Filter3Suffix(QStringLiteral("*.jpg;*.png"));
    fd.Filter5Suffix(QStringLiteral("*.xls"));
    EXPECT_EQ(fd.BuildFilter(), (Pairs{{"PDF-Dokumente", "*.pdf"}, {"Bilder", "*.jpg;*.png"}}));

    // A custom filter comes first, without its trailing NULs.
    fd.filter(QStringLiteral("CSV") + QChar(0) + QStringLiteral("*.csv") + QChar(0) + QChar(0));
    EXPECT_EQ(fd.BuildFilter(),
              (Pairs{{"CSV", "*.csv"}, {"PDF-Dokumente", "*.pdf"}, {"Bilder", "*.jpg;*.png"}}));
}

// Qt separates the patterns of a name filter by spaces, so the semicolon has to go. Read as a
// plain wildcard, "*.*" would demand a dot in the name, hence the bare "*".
TEST(FileDialogTest, PairsBecomeNameFiltersWhereAllFilesMeansEveryName) {
    EXPECT_EQ(filedialog::nameFilters(Pairs{{"Alle Dateien", "*.*"}, {"Bilder", "*.jpg;*.png"}}),
              (QStringList{"Alle Dateien (*)", "Bilder (*.jpg *.png)"}));
}

TEST(FileDialogTest, TitlesAndFlagsAreChosenPerCallUnlessTheCallerSetThem) {
    FileDialogAnswers hook;
    filedialog fd;
    fd.ShowOpen();
    fd.ShowSave(); // the same object: still a save dialog that asks before overwriting
    ASSERT_EQ(hook.asked.size(), 2u);
    EXPECT_EQ(hook.asked[0].title, QStringLiteral("Datei öffnen"));
    // 6148 is 4096 + 2048 + 4. The save value 2054 below is 2048 + 4 + 2, so the defaults of the
    // first call must not stick to the object.
    EXPECT_EQ(hook.asked[0].flags, 6148);
    EXPECT_EQ(hook.asked[1].title, QStringLiteral("Datei speichern unter"));
    EXPECT_EQ(hook.asked[1].flags, 2054);
    EXPECT_EQ(hook.asked[1].kind, FileDialogRequest::Kind::Save);

    filedialog multi;
    multi.MultiSelect(true);
    multi.ShowOpen();
    multi.ShowSave();
    // Multiple selection adds 524800 to the open default: 6148 + 524800 = 530948. The save that
    // follows on the same object gets the plain 2054.
    EXPECT_EQ(hook.asked[2].flags, 530948);
    EXPECT_TRUE(hook.asked[2].multiSelect);
    EXPECT_EQ(hook.asked[3].flags, 2054);

    filedialog own;
    own.DialogTitle(QString()); // set, though empty: no default caption
    own.flags(4);
    own.MultiSelect(true);
    own.ShowOpen();
    EXPECT_EQ(hook.asked[4].title, QString());
    // The caller's 4 replaces the defaults, so 4096 and 2048 are absent, but the bits for multiple
    // selection are still added: 524804 in all.
    EXPECT_EQ(hook.asked[4].flags, 4 | 524800);
}

TEST(FileDialogTest, ResultsAndFileCounts) {
    FileDialogAnswers hook;
    filedialog fd;
    hook.answers = {QStringList{"/home/u/a.pdf"}, std::nullopt};
    EXPECT_EQ(fd.ShowOpen(), QStringLiteral("/home/u/a.pdf"));
    EXPECT_EQ(fd.FileCount(), 1);
    // Cancel wipes the name and the count left by the successful call before it.
    EXPECT_EQ(fd.ShowOpen(), QString()); // cancelled
    EXPECT_EQ(fd.filename(), QString());
    EXPECT_EQ(fd.FileCount(), 0);

    filedialog save;
    hook.answers = {QStringList{"/home/u/a.pdf"}};
    save.ShowOpen();
    // The queue is already used up here, which makes this save a Cancel. The 1 still comes from
    // the ShowOpen above.
    EXPECT_EQ(save.ShowSave(), QString()); // cancelled, count untouched
    EXPECT_EQ(save.FileCount(), 1);

    // Two files in the root: the root's own separator is not doubled.
    filedialog multi;
    multi.MultiSelect(true);
    hook.answers = {QStringList{"/a.txt", "/b.txt"}, QStringList{"/srv/x/one.csv"}};
    EXPECT_EQ(multi.ShowOpen(), QStringLiteral("/a.txt"));
    EXPECT_EQ(multi.FileCount(), 2);
    // ShowOpen has already returned the first file, so the first GetNextFile gives the second, and
    // an empty string marks the end.
    EXPECT_EQ(multi.GetNextFile(), QStringLiteral("/b.txt"));
    EXPECT_EQ(multi.GetNextFile(), QString());
    // A new ShowOpen starts the list afresh: the count drops from 2 to 1.
    EXPECT_EQ(multi.ShowOpen(), QStringLiteral("/srv/x/one.csv"));
    EXPECT_EQ(multi.FileCount(), 1);

    filedialog raw;
    raw.MultiSelectOCXCompatible(true);
    hook.answers = {QStringList{"/srv/x/a.csv", "/srv/x/b.csv"}};
    // In this mode one string carries everything: the folder, then the bare names, separated by
    // NULs. The caller has to split it, and FileCount stays 0.
    EXPECT_EQ(raw.ShowOpen(), QStringLiteral("/srv/x") + QChar(0) + "a.csv" + QChar(0) + "b.csv");
    EXPECT_EQ(raw.FileCount(), 0);
}

TEST(FileDialogTest, TooLongDefaultNameIsReportedWithoutADialog) {
    FileDialogAnswers hook;
    ZTBoxAnswers boxes;
    filedialog fd;
    // 512 characters are too many for a single selection, and the call ends with a message box
    // before any request is made. The same name passes once MultiSelect is on.
    fd.DefaultFileName(QString(512, u'x'));
    EXPECT_EQ(fd.ShowOpen(), QString());
    EXPECT_EQ(fd.ShowSave(), QString());
    EXPECT_TRUE(hook.asked.empty());
    ASSERT_EQ(boxes.asked().size(), 2u);
    EXPECT_EQ(boxes.asked()[0].title, QStringLiteral("Exit_ShowOpen"));
    EXPECT_EQ(boxes.asked()[1].title, QStringLiteral("Exit_ShowSave"));

    fd.MultiSelect(true); // a larger buffer
    hook.answers = {QStringList{"/tmp/f"}};
    EXPECT_EQ(fd.ShowOpen(), QStringLiteral("/tmp/f"));
    // Index 0 is right although this is the third call, since the two refused ones never reached
    // the hook.
    EXPECT_EQ(hook.asked[0].fileName.size(), 512);
}

TEST(FileDialogTest, FolderDialogAndDirExists) {
    FileDialogAnswers hook;
    filedialog fd;
    hook.answers = {QStringList{"/srv/berichte"}, std::nullopt};
    EXPECT_EQ(fd.ShowFolder(), QStringLiteral("/srv/berichte"));
    EXPECT_EQ(hook.asked[0].kind, FileDialogRequest::Kind::Folder);
    EXPECT_EQ(hook.asked[0].title, QString()); // no prompt unless set
    EXPECT_EQ(hook.asked[0].initialFolder, QDir::homePath());
    EXPECT_EQ(fd.ShowFolder(), QString());
    EXPECT_EQ(fd.filename(), QString());

    QTemporaryDir dir;
    // Opening for writing creates the file, which gives DirExists a path that exists but is no
    // directory.
    QFile file(dir.filePath(QStringLiteral("datei.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(filedialog::DirExists(dir.path()));
    EXPECT_FALSE(filedialog::DirExists(file.fileName()));
    EXPECT_FALSE(filedialog::DirExists(dir.filePath(QStringLiteral("fehlt"))));
    EXPECT_FALSE(filedialog::DirExists(QString()));
}

// openFileDialog rewrites the filter string it is given: each bar becomes a NUL and the text ends
// in exactly one NUL, whether or not it ended in a bar. A lone "*.pdf" serves as both label and
// pattern, and an empty text offers no pairs.
TEST(FileDialogTest, OpenFileDialogFilterText) {
    FileDialogAnswers hook;
    const QChar nul(0);
    struct Case {
        QString filter, changed;
        Pairs offered;
    } cases[] = {
        {"PDF|*.pdf", QStringLiteral("PDF") + nul + "*.pdf" + nul, {{"PDF", "*.pdf"}}},
        {"PDF|*.pdf|", QStringLiteral("PDF") + nul + "*.pdf" + nul, {{"PDF", "*.pdf"}}},
        {"*.pdf", QStringLiteral("*.pdf") + nul, {{"*.pdf", "*.pdf"}}},
        {"", QString(nul), {}},
    };
    for (Case &c : cases) {
        // A copy, because the call changes its argument and c.filter is still needed for the
        // failure text.
        QString filter = c.filter;
        hook.answers = {QStringList{"/tmp/import.csv"}};
        EXPECT_EQ(File_Dialog::openFileDialog(nullptr, filter, QStringLiteral("Import"),
                                              QStringLiteral("/tmp")),
                  QStringLiteral("/tmp/import.csv"));
        EXPECT_EQ(filter, c.changed) << c.filter.toStdString();
        EXPECT_EQ(hook.asked.back().filters, c.offered) << c.filter.toStdString();
        EXPECT_EQ(hook.asked.back().flags, 4100);
    }
    QString filter = QStringLiteral("CSV|*.csv");
    // Every pass of the loop used up its one answer, so this call is cancelled and returns an
    // empty path.
    EXPECT_EQ(File_Dialog::openFileDialog(nullptr, filter, QString(), QString()), QString());
}

// Works the next modal dialog of type T from inside its exec(), as a user
// would. Without `during` it must come: the test fails and whatever is open
// closes when none does. With it, it may come while `during` is shown.
template <class T> void whenShown(std::function<void(T &)> work, QPointer<QWidget> during = {}) {
    auto *timer = new QTimer(qApp);
    // Shared, because the lambda runs long after this function has returned.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // Decided now, since the QPointer turns null when its widget is destroyed and could then no
    // longer tell an optional dialog from a required one.
    const bool optional = !during.isNull();
    QObject::connect(timer, &QTimer::timeout, qApp, [=] {
        T *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        // An optional watch ends when its widget is hidden or gone, a required one after five
        // seconds.
        const bool over = optional ? !during || !during->isVisible() : clock->elapsed() > 5000;
        if (!dialog && !over)
            return;
        // Stopped before work runs: work may open another modal dialog, whose event loop would let
        // this timer fire again and work the same dialog twice. Deletion is deferred because the
        // timer is still emitting its signal.
        timer->stop();
        timer->deleteLater();
        if (dialog) {
            work(*dialog);
        } else if (!optional) {
            ADD_FAILURE() << "no " << T::staticMetaObject.className() << " came";
            // Closing whatever is open lets the blocked exec() return, so the test fails instead
            // of hanging.
            if (QWidget *open = QApplication::activeModalWidget())
                open->close();
        }
    });
    timer->start(10);
}

// The real dialogs, no hook: what each call asks Qt for, and what a user who
// types a name and presses the dialog's button gets back.
TEST(FileDialogTest, RealDialogsPerKind) {
    QTemporaryDir dir;
    // These two have to exist: the open cases select them, and saving as "a" with the suffix added
    // meets a.pdf and so raises the overwrite question.
    for (const char *name : {"a.pdf", "b.pdf"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ablage")));
    enum class Call { Open, OpenMany, Save, Folder };
    const struct {
        const char *what;
        Call call;
        // 0 leaves the defaults in force: the plain open case still expects ExistingFile. Any
        // other value given here replaces them.
        qint32 flags;
        QString typed;
        QFileDialog::FileMode mode;
        QFileDialog::AcceptMode accept;
        // Compared for the save cases only; the true in the other rows has no effect.
        bool asksBeforeOverwriting;
        bool questionComes;
        QStringList result; // the path returned, then those of GetNextFile
    } cases[] = {
        {"open",
         Call::Open,
         0,
         "a.pdf",
         QFileDialog::ExistingFile,
         QFileDialog::AcceptOpen,
         true,
         false,
         {"a.pdf"}},
        {"open, the caller's flags without must-exist",
         Call::Open,
         filedialog::OFN_HIDEREADONLY,
         "neu.pdf",
         QFileDialog::AnyFile,
         QFileDialog::AcceptOpen,
         true,
         false,
         {"neu.pdf"}},
        {"open several",
         Call::OpenMany,
         0,
         R"("a.pdf" "b.pdf")",
         QFileDialog::ExistingFiles,
         QFileDialog::AcceptOpen,
         true,
         false,
         {"a.pdf", "b.pdf"}},
        {"save, the default suffix added",
         Call::Save,
         0,
         "bericht",
         QFileDialog::AnyFile,
         QFileDialog::AcceptSave,
         true,
         false,
         {"bericht.pdf"}},
        {"save over a file: asked first",
         Call::Save,
         0,
         "a",
         QFileDialog::AnyFile,
         QFileDialog::AcceptSave,
         true,
         true,
         {"a.pdf"}},
        {"save, the caller's flags without the question",
         Call::Save,
         filedialog::OFN_HIDEREADONLY,
         "a",
         QFileDialog::AnyFile,
         QFileDialog::AcceptSave,
         false,
         false,
         {"a.pdf"}},
        {"folder",
         Call::Folder,
         0,
         dir.filePath(QStringLiteral("ablage")),
         QFileDialog::Directory,
         QFileDialog::AcceptOpen,
         true,
         false,
         {"ablage"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        filedialog fd;
        fd.DefaultDir(dir.path());
        fd.DefaultExt(QStringLiteral(".pdf"));
        fd.Filter1Text(QStringLiteral("PDF-Dokumente"));
        fd.Filter1Suffix(QStringLiteral("*.pdf"));
        fd.flags(c.flags);
        fd.MultiSelect(c.call == Call::OpenMany);
        // native starts as true and the check below wants false, so a callback that never ran
        // cannot pass unnoticed.
        bool native = true, confirms = false, dirsOnly = false, asked = false;
        QFileDialog::FileMode mode{};
        QFileDialog::AcceptMode accept{};
        QString suffix;
        QStringList filters;
        // Armed before the Show call further down, because that call does not return until the
        // dialog is closed.
        whenShown<QFileDialog>([&](QFileDialog &d) {
            native = !d.testOption(QFileDialog::DontUseNativeDialog);
            confirms = !d.testOption(QFileDialog::DontConfirmOverwrite);
            dirsOnly = d.testOption(QFileDialog::ShowDirsOnly);
            mode = d.fileMode();
            accept = d.acceptMode();
            suffix = d.defaultSuffix();
            filters = d.nameFilters();
            // The overwrite question opens inside the click below and blocks there, so its watcher
            // must be waiting beforehand. Passing the dialog as during makes it optional, as most
            // cases raise no question.
            whenShown<QMessageBox>(
                [&](QMessageBox &box) {
                    asked = true;
                    box.button(QMessageBox::Yes)->click();
                },
                &d);
            // fileNameEdit and buttonBox are object names inside Qt's own widget dialog; a native
            // dialog has no such children.
            d.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(c.typed);
            auto *buttons = d.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            buttons->button(c.call == Call::Save ? QDialogButtonBox::Save : QDialogButtonBox::Open)
                ->click();
            // A dialog still visible after the click has refused the text. Rejecting it lets
            // exec() return and the loop go on.
            if (d.isVisible()) {
                ADD_FAILURE() << "the dialog did not take " << c.typed.toStdString();
                d.reject();
            }
        });
        QStringList result;
        switch (c.call) {
        case Call::Open:
        case Call::OpenMany:
            result << fd.ShowOpen();
            // Starts at 1 because ShowOpen delivered the first file itself.
            for (int i = 1; i < fd.FileCount(); ++i)
                result << fd.GetNextFile();
            break;
        case Call::Save:
            result << fd.ShowSave();
            break;
        case Call::Folder:
            result << fd.ShowFolder();
            break;
        }
        EXPECT_FALSE(native);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(accept, c.accept);
        EXPECT_EQ(dirsOnly, c.call == Call::Folder);
        if (c.call == Call::Save)
            EXPECT_EQ(confirms, c.asksBeforeOverwriting);
        EXPECT_EQ(asked, c.questionComes);
        if (c.call != Call::Folder) {
            // The extension was set as ".pdf"; Qt keeps a default suffix without its leading dot.
            EXPECT_EQ(suffix, QStringLiteral("pdf"));
            EXPECT_EQ(filters, QStringList{QStringLiteral("PDF-Dokumente (*.pdf)")});
        }
        QStringList expected;
        // The table holds bare names, while the calls return full paths in the temporary folder.
        for (const QString &name : c.result)
            expected << dir.filePath(name);
        EXPECT_EQ(result, expected);
    }
}

} // namespace
