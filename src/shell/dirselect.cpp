/*
 * Lets the user choose a folder and hands the choice over in the main window's tag instead of a
 * dialog result. Opening a folder rebuilds the list and moves the drive box along; choosing a
 * drive opens its root the same way. The tag is emptied when the dialog is built, filled on OK and
 * emptied again on cancel, so it can be read once the dialog has ended. Without a main window
 * there is nowhere to keep the choice, and the answer is empty.
 */
#include "shell/dirselect.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "shell/haupt_services.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A local static, so it exists from the first use on, whatever the order of initialisation. While
// it is empty the real dialog is shown.
std::function<QString(const QString &)> &testHook() {
    static std::function<QString(const QString &)> hook;
    return hook;
}

void setMainTag(const QString &text) {
    if (HauptInterface *haupt = mainWindow())
        haupt->setTag(text);
}

QString mainTag() {
    HauptInterface *haupt = mainWindow();
    return haupt ? haupt->tag() : QString();
}

} // namespace

// An empty function switches the hook off again.
void Dirselect::setTestHook(std::function<QString(const QString &)> hook) {
    testHook() = std::move(hook);
}

QString Dirselect::selectDirectory(const QString &defaultPath) {
    // The answer is written to the tag and read back, so tests take the same route as a real
    // choice.
    if (testHook()) {
        setMainTag(testHook()(defaultPath));
        return mainTag();
    }
    HauptInterface *haupt = mainWindow();
    Dirselect dialog(defaultPath.isEmpty() ? QDir::homePath() : defaultPath,
                     haupt ? haupt->widget() : nullptr);
    // The result of exec is not needed: a cancelled dialog leaves the tag empty.
    dialog.exec();
    return mainTag();
}

Dirselect::Dirselect(const QString &defaultPath, QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Dirselect"));
    setWindowTitle(QStringLiteral("Ordnerauswahl"));

    auto *layout = new QVBoxLayout(this);
    drives_ = new QComboBox(this);
    drives_->setObjectName(QStringLiteral("Drive1"));
    layout->addWidget(drives_);
    folders_ = new QTreeWidget(this);
    folders_->setObjectName(QStringLiteral("Dir1"));
    folders_->setHeaderHidden(true);
    folders_->setRootIsDecorated(false);
    layout->addWidget(folders_, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("Abbrechen"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &Dirselect::accept);
    connect(cancel, &QPushButton::clicked, this, &Dirselect::reject);
    connect(folders_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        setOpenFolder(item->data(0, Qt::UserRole).toString());
    });
    connect(drives_, &QComboBox::activated, this, &Dirselect::driveChosen);

    shell::translateForm(this);
    // Must come before setOpenFolder, which looks for the matching root among the drive entries.
    fillDrives();
    QString start = defaultPath;
    if (!start.isEmpty() && !QDir(start).exists())
        start = QDir::homePath();
    setOpenFolder(start.isEmpty() ? QDir::homePath() : start);
    // Removes what an earlier use left in the tag, so it cannot pass for this dialog's answer.
    setMainTag(QString());
    resize(360, 420);
}

// The file-system root and the home folder are offered whatever the volume list reports; a volume
// mounted at one of them is dropped as a duplicate. The item data keeps Qt's forward slashes for
// comparing paths, while the visible text uses the platform's own.
void Dirselect::fillDrives() {
    QStringList roots{QDir::rootPath(), QDir::homePath()};
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            roots << volume.rootPath();
    roots.removeDuplicates();
    roots.sort();
    for (const QString &root : roots)
        drives_->addItem(QDir::toNativeSeparators(root), root);
}

// Picks the longest root that contains the path. With "/" and "/home/user" on offer,
// "/home/user/docs" lies in both, and the second wins with 10 characters against 1.
void Dirselect::selectDriveOf(const QString &path) {
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < drives_->count(); ++i) {
        const QString root = drives_->itemData(i).toString();
        // The slash is added so that "/home/us" does not count as containing "/home/user". A root
        // that already ends in one, such as "/", is used as it is.
        const bool inside =
            path == root || path.startsWith(root.endsWith(u'/') ? root : root + u'/');
        if (inside && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    const QSignalBlocker block(drives_);
    // With no matching root, best is still -1 and the box shows no selection.
    drives_->setCurrentIndex(best);
}

// A missing or unreadable folder returns before anything is changed; driveChosen relies on that to
// notice a failed switch.
void Dirselect::setOpenFolder(const QString &path) {
    const QDir dir(path);
    if (!dir.exists() || !dir.isReadable())
        return;
    openFolder_ = QDir::cleanPath(dir.absolutePath());
    folders_->clear();

    // The chain of folders down to the open one, then its subfolders.
    QStringList chain;
    // Walks upwards and prepends, so the root ends up first: "/home/user" gives "/", "/home",
    // "/home/user".
    for (QDir up(openFolder_);;) {
        chain.prepend(up.absolutePath());
        if (up.isRoot() || !up.cdUp())
            break;
    }
    int depth = 0;
    QTreeWidgetItem *open = nullptr;
    for (const QString &folder : chain) {
        auto *item = new QTreeWidgetItem(folders_);
        // dirName is empty for a root, so its path is shown instead.
        const QString name =
            QDir(folder).isRoot() ? QDir::toNativeSeparators(folder) : QDir(folder).dirName();
        // All entries are top-level items, so the depth is shown by two spaces a level: 0, 2 and 4
        // for "/home/user", then 6 for its subfolders.
        item->setText(0, QString(depth * 2, u' ') + name);
        item->setData(0, Qt::UserRole, folder);
        item->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon));
        open = item;
        ++depth;
    }
    const QStringList subs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &sub : subs) {
        auto *item = new QTreeWidgetItem(folders_);
        item->setText(0, QString(depth * 2, u' ') + sub);
        item->setData(0, Qt::UserRole, QDir(openFolder_).filePath(sub));
        item->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
    }
    // The open folder counts as highlighted until the user picks another.
    folders_->setCurrentItem(open);
    selectDriveOf(openFolder_);
}

void Dirselect::driveChosen(int index) {
    const QString root = drives_->itemData(index).toString();
    const QString before = openFolder_;
    setOpenFolder(root);
    if (openFolder_ == before)
        selectDriveOf(before); // an unreadable drive changes nothing
}

// The highlighted entry counts, so a subfolder can be chosen without opening it first. The tag is
// set before the base class ends the dialog.
void Dirselect::accept() {
    const QTreeWidgetItem *current = folders_->currentItem();
    setMainTag(current ? current->data(0, Qt::UserRole).toString() : openFolder_);
    QDialog::accept();
}

// Escape and the window's close button end up here as well, since QDialog routes both to reject.
void Dirselect::reject() {
    setMainTag(QString());
    QDialog::reject();
}
