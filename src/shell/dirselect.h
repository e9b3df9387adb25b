#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

// The folder dialog: a list of file-system roots and a folder list. Its
// choice goes to the main window's Tag (the empty text when cancelled).
class Dirselect : public QDialog {
    Q_OBJECT
public:
    // defaultPath: the folder to start in; empty or missing starts in the
    // user's home folder.
    explicit Dirselect(const QString &defaultPath, QWidget *parent = nullptr);

    // Shows the dialog modally and returns the main window's Tag afterwards.
    static QString selectDirectory(const QString &defaultPath = QString());
    // Tests answer selectDirectory instead of the user; the hook's answer also
    // lands in Tag.
    static void setTestHook(std::function<QString(const QString &defaultPath)> hook);

    QString openFolder() const { return openFolder_; }
    // Opens a folder in the folder list (double click on an entry does it too).
    void setOpenFolder(const QString &path);

    void accept() override;
    void reject() override;

private:
    void fillDrives();
    void driveChosen(int index);
    void selectDriveOf(const QString &path);

    QComboBox *drives_ = nullptr;
    QTreeWidget *folders_ = nullptr;
    QString openFolder_;
};
