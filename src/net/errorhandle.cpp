/*
 * Shows a server message in a modal window of fixed size. show_error builds the window on the
 * stack, lets setUp choose title, background and text from the code, and then runs it until it is
 * closed. An installed test hook receives the finished window instead.
 */
#include "net/errorhandle.h"

#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/ztbox.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

Errorhandle::TestHook &testHook() {
    static Errorhandle::TestHook hook;
    return hook;
}

// The form's sizes are in twips, 15 to the pixel.
constexpr int px(int twips) {
    // Whole-number division: 645 twips give 43 pixels.
    return twips / 15;
}

} // namespace

Errorhandle::Errorhandle(QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Errorhandle"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);

    text1_ = new QPlainTextEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setReadOnly(true);

    command1_ = new QPushButton(QStringLiteral("OK"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setMinimumWidth(px(645));
    command1_->setDefault(true);
    connect(command1_, &QPushButton::clicked, this, &QDialog::accept);

    // The text fills the window; the button stands under it on the right.
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, px(135), 0);
    buttons->addStretch(1);
    buttons->addWidget(command1_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, px(60));
    layout->setSpacing(px(105));
    layout->addWidget(text1_, 1);
    layout->addLayout(buttons);
    // The layout has to be worked out before its minimum size is read below; the window is 372 by
    // 252 pixels, or larger where the contents need it.
    layout->activate();
    setFixedSize(QSize(px(5580), px(3780)).expandedTo(layout->totalMinimumSize()));
}

void Errorhandle::setUp(const QString &message, const Variant &code) {
    bool ok = false;
    // An empty, null or non-numeric code leaves ok false and counts as a transaction error. Only
    // the number 100, also written as " 100 " or "100.0", selects the title "Fehler" and the white
    // background.
    const double number = code.isEmptyOrNull() ? -1 : code.toString().trimmed().toDouble(&ok);
    const bool isError = ok && number == 100;
    setWindowTitle(isError ? QStringLiteral("Fehler") : QStringLiteral("Transaktionsfehler"));
    QPalette pal = text1_->palette();
    pal.setColor(QPalette::Base, isError ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xE0, 0xE0, 0xE0));
    text1_->setPalette(pal);
    shown_ = message;
    shown_.remove(QStringLiteral("**ERROR**;"), Qt::CaseSensitive);
    // shown_ keeps its CR LF line ends; only the copy for the text box is changed.
    text1_->setPlainText(QString(shown_).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void Errorhandle::show_error(const QString &message, const Variant &code) {
    Errorhandle window(ZTBox::ownerWindow());
    window.setUp(message, code);
    if (testHook()) {
        testHook()(window);
        // Returning here skips exec, which would block until someone closes the window.
        return;
    }
    window.exec();
}

void Errorhandle::setTestHook(TestHook hook) {
    testHook() = std::move(hook);
}

bool Errorhandle::isErrorCaption() const {
    // The title set by setUp is the only record of the kind of error, so both texts must stay the
    // same.
    return windowTitle() == QLatin1String("Fehler");
}

QColor Errorhandle::textBackground() const {
    return text1_->palette().color(QPalette::Base);
}
