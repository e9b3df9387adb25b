#include "shell/haupt.h"

#include "core/session.h"

#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QStatusBar>

namespace {
// Designed widths of the five status panels, in twips (15 twips a pixel).
constexpr int kPanelTwips[] = {1700, 3000, 3870, 1440, 440};
} // namespace

Haupt::Haupt(QWidget *parent)
    : QMainWindow(parent) {
    setObjectName(QStringLiteral("Haupt"));
    setWindowTitle(QStringLiteral("Zantor ") + versionText());
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("MDIArea"));
    mdi_->setBackground(Qt::white);
    setCentralWidget(mdi_);

    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    for (int i = 0; i < 5; ++i) {
        auto *label = new QLabel(bar);
        label->setObjectName(QStringLiteral("StatusBar1_Panel%1").arg(i + 1));
        label->setMinimumWidth(kPanelTwips[i] / 15);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        bar->addWidget(label, i == 2 ? 1 : 0);
        panels_.push_back(label);
    }
    panels_[0]->setText(QStringLiteral("Status"));
    panels_[3]->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    panels_[4]->setToolTip(QStringLiteral("Notizblock ein/ausblenden"));

    setMainWindow(this);
}

Haupt::~Haupt() {
    if (mainWindow() == this)
        setMainWindow(nullptr);
}

QString Haupt::versionText() {
    return QStringLiteral("%1.%2.%3")
        .arg(ZANTOR_VERSION_MAJOR)
        .arg(ZANTOR_VERSION_MINOR)
        .arg(ZANTOR_VERSION_PATCH);
}

void Haupt::setStatusPanel(int panel, const QString &text) {
    if (panel < 1 || panel > int(panels_.size()))
        return;
    QLabel *label = panels_[panel - 1];
    label->setText(text);
    // Requests block the UI thread: paint now or the text never shows.
    label->repaint();
}

QString Haupt::statusPanel(int panel) const {
    if (panel < 1 || panel > int(panels_.size()))
        return {};
    return panels_[panel - 1]->text();
}
