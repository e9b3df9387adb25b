#pragma once

#include <QDialog>

// The about box: title, version, purpose and the support address.
class Information : public QDialog {
    Q_OBJECT
public:
    // The shared instance, created on first use and deleted on close.
    static Information *instance(QWidget *parent);
    void showToFront();

    // Starts the system-information tool, or says why it cannot.
    void StartSysInfo();

private:
    explicit Information(QWidget *parent);
};
