#pragma once

// The server list dialog: display name and address of every server the
// login dialog offers, edited in a table and written back to section
// "Server" of the program settings.

#include <QDialog>

#include <functional>

class QPushButton;
class QTableWidget;

class Server : public QDialog {
    Q_OBJECT
public:
    // saved runs after "Übernehmen" has written the list (the login dialog
    // reloads itself there).
    explicit Server(QWidget *parent = nullptr, std::function<void()> saved = {});

    QTableWidget *serverlist() const { return serverlist_; }
    // The rows as they would be written; the empty row for new entries at
    // the end is not one of them.
    QList<QPair<QString, QString>> rows() const;
    void save();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addRow(const QString &name, const QString &address);
    void keepNewRow();
    void deleteSelectedRows();

    QTableWidget *serverlist_ = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    std::function<void()> saved_;
    bool adjusting_ = false;
};
