#pragma once

// The leasing banks the server knows, and a new one by its name. A small
// tool window of its own beside the main window, not a child window.

#include <QWidget>

class QListWidget;

class Leasing : public QWidget {
    Q_OBJECT
public:
    // The one open window, made and loaded on first use.
    static Leasing *instance();
    static Leasing *instanceIfOpen();
    void showWindow();

    // Asks for a name and adds it.
    void neu();

private:
    explicit Leasing(QWidget *parent);
    void load();
    void fitNames();

    QListWidget *list_ = nullptr;
};
