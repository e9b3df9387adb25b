#pragma once

#include "core/haupt_iface.h"

#include <QMainWindow>

#include <vector>

class QLabel;
class QMdiArea;

// The main window: the parent of every other window of the program.
class Haupt : public QMainWindow, public HauptInterface {
    Q_OBJECT
public:
    explicit Haupt(QWidget *parent = nullptr);
    ~Haupt() override;

    static QString versionText();

    QMdiArea *mdiArea() const { return mdi_; }

    QWidget *widget() override { return this; }
    void setStatusPanel(int panel, const QString &text) override;
    QString statusPanel(int panel) const override;
    QString tag() const override { return tag_; }
    void setTag(const QString &text) override { tag_ = text; }

private:
    QMdiArea *mdi_ = nullptr;
    std::vector<QLabel *> panels_;
    QString tag_;
};
