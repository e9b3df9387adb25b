/*
 * Shows message and input boxes and returns the answer as a vb code or a text. show and Dialog
 * translate their texts, showPlain and DialogPlain take them as given; all four fill a
 * ZTBoxRequest and pass it to present or ask. Those two give the request to the test hook if one
 * is set; otherwise they build a Qt dialog over ownerWindow and run it modally, so the caller
 * waits for the answer. ZTBoxAnswers installs itself as that hook, replies from a queue and
 * records each request.
 */
#include "core/ztbox.h"

#include "core/cltooltips.h"
#include "core/haupt_iface.h"
#include "core/session.h"
#include "core/zttranslator.h"
#include "platform/ui/uistyle.h"
#include "platform/widgets/inputguard.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace {

ZTBox::TestHook &testHook() {
    static ZTBox::TestHook hook;
    return hook;
}

// Without a translator in the session the text passes unchanged, so boxes also work before one is
// set.
QString translated(const QString &text) {
    const auto &t = session().translator;
    return t ? t->translate(Variant(text)).toString() : text;
}

// present uses this mapping both ways, to add the buttons and to find the answer for the pressed
// one, so no two answers may share a button.
QMessageBox::StandardButton standardButton(int answer) {
    switch (answer) {
    case ZTBox::vbOK:
        return QMessageBox::Ok;
    case ZTBox::vbCancel:
        return QMessageBox::Cancel;
    case ZTBox::vbAbort:
        return QMessageBox::Abort;
    case ZTBox::vbRetry:
        return QMessageBox::Retry;
    case ZTBox::vbIgnore:
        return QMessageBox::Ignore;
    case ZTBox::vbYes:
        return QMessageBox::Yes;
    case ZTBox::vbNo:
        return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon icon(int buttons) {
    // The mask cuts out the icon bits, so the button set and the default button in the same number
    // do not disturb the choice.
    switch (buttons & 0x70) {
    case ZTBox::vbCritical:
        return QMessageBox::Critical;
    case ZTBox::vbQuestion:
        return QMessageBox::Question;
    case ZTBox::vbExclamation:
        return QMessageBox::Warning;
    case ZTBox::vbInformation:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// A key, paste or drop that a box refuses is told at the box, without a
// message box to answer; the box kept its text.
[[maybe_unused]] const bool kInputGuardReports = [] {
    // Set during static initialisation; the session and its translator are read only when a
    // refusal is reported.
    InputGuard::setReporter([](QWidget *box, const QString &, const QString &description) {
        showInputHint(box, translated(description));
    });
    return true;
}();

} // namespace

// The order counts: the default button is an index into this list. It is never empty, which lets
// the callers use front() as their last resort.
std::vector<int> ZTBox::buttonSet(int buttons) {
    switch (buttons & 0x7) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    default:
        return {vbOK};
    }
}

int ZTBox::defaultAnswer(int buttons) {
    const std::vector<int> set = buttonSet(buttons);
    // Bits 8 and 9 hold the index of the default button: 0x100 gives 1, which is vbNo for vbYesNo.
    // An index beyond the set, such as 2 with two buttons, falls back to the first.
    const size_t index = (buttons & 0x300) >> 8;
    return index < set.size() ? set[index] : set.front();
}

ZTBox::TestHook ZTBox::setTestHook(TestHook hook) {
    // After the swap the parameter holds the former hook, which goes back to the caller so that it
    // can be restored later.
    std::swap(testHook(), hook);
    return hook;
}

// The modal window comes first because it blocks input to the others. The result can be a hidden
// main window, or nullptr when there is none; the box then has no owner.
QWidget *ZTBox::ownerWindow() {
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    HauptInterface *haupt = mainWindow();
    if (haupt && haupt->widget()->isVisible())
        return haupt->widget();
    // Nothing active (the start, a test): a dialog the user sees.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<QDialog *>(w))
            return w;
    return haupt ? haupt->widget() : nullptr;
}

int ZTBox::show(const Variant &prompt, int buttons, const QString &title,
                const std::optional<QString> &hint) const {
    ZTBoxRequest request;
    request.kind = ZTBoxRequest::Kind::Message;
    request.buttons = buttons;
    request.title = translated(title);
    request.text = translated(prompt.toString());
    // Added after the translation, so the hint appears exactly as the caller wrote it.
    if (hint)
        request.text += QStringLiteral("\r\n") + *hint;
    return present(request);
}

int ZTBox::showPlain(const QString &prompt, int buttons, const QString &title) const {
    ZTBoxRequest request;
    request.kind = ZTBoxRequest::Kind::Message;
    request.buttons = buttons;
    request.title = title;
    request.text = prompt;
    // Lets a test hook tell that these texts did not go through the translator.
    request.translated = false;
    return present(request);
}

std::unique_ptr<QMessageBox> ZTBox::makeBox(const ZTBoxRequest &request, QWidget *owner) {
    const int buttons = request.buttons;
    auto box = std::make_unique<QMessageBox>(icon(buttons), request.title, QString(),
                                             QMessageBox::NoButton, owner);
    // Server texts reach the box: never let them render as markup.
    box->setTextFormat(Qt::PlainText);
    // Works on a copy, so the request keeps its "\r\n".
    box->setText(QString(request.text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    const std::vector<int> set = buttonSet(buttons);
    for (int answer : set)
        box->addButton(standardButton(answer));
    box->setDefaultButton(standardButton(defaultAnswer(buttons)));
    // Sets without Cancel are left to QMessageBox's own choice of an escape button.
    if (std::find(set.begin(), set.end(), int(vbCancel)) != set.end())
        box->setEscapeButton(QMessageBox::Cancel);
    // The desktop's title bar shows the whole title: the box is at least
    // that wide (it sizes itself on every layout pass, so through its layout).
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout())) {
        const int title = uistyle::titleBarWidth(box.get(), request.title);
        // A spacer without height in a new row across all columns: it sets a minimum width and
        // adds no visible content.
        grid->addItem(new QSpacerItem(title, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}

int ZTBox::present(const ZTBoxRequest &request) {
    const int buttons = request.buttons;
    // The hook's button is returned as it is, without a check against the button set.
    if (testHook())
        return testHook()(request).button;

    const std::unique_ptr<QMessageBox> box = makeBox(request, ownerWindow());
    box->exec();
    const std::vector<int> set = buttonSet(buttons);
    // Without a clicked button this is NoButton, which matches no answer, so the loop ends and the
    // fallbacks below decide.
    const QMessageBox::StandardButton pressed = box->standardButton(box->clickedButton());
    for (int answer : set)
        if (standardButton(answer) == pressed)
            return answer;
    // Closed without a button: what Escape would have chosen.
    for (int fallback : {int(vbCancel), int(vbNo)})
        if (std::find(set.begin(), set.end(), fallback) != set.end())
            return fallback;
    // Reached by sets with neither Cancel nor No: vbOK for a lone OK, vbAbort for Abort, Retry and
    // Ignore.
    return set.front();
}

QString ZTBox::Dialog(const QString &prompt, const QString &title, const QString &Default) const {
    ZTBoxRequest request;
    request.kind = ZTBoxRequest::Kind::Input;
    request.title = translated(title);
    request.text = translated(prompt);
    // The preset is data the user may edit, so it is not translated.
    request.defaultText = Default;
    return ask(request);
}

QString ZTBox::DialogPlain(const QString &prompt, const QString &title,
                           const QString &Default) const {
    ZTBoxRequest request;
    request.kind = ZTBoxRequest::Kind::Input;
    request.title = title;
    request.text = prompt;
    request.translated = false;
    request.defaultText = Default;
    return ask(request);
}

// A cancelled box gives a null text. From a hook, a given text wins even over vbCancel; without
// one, vbCancel gives the null text and any other button the preset.
QString ZTBox::ask(const ZTBoxRequest &request) {
    if (testHook()) {
        const ZTBoxAnswer answer = testHook()(request);
        if (answer.text)
            return *answer.text;
        return answer.button == vbCancel ? QString() : request.defaultText;
    }

    const std::unique_ptr<QInputDialog> dialog = makeInputBox(request, ownerWindow());
    if (dialog->exec() != QDialog::Accepted)
        return QString();
    return dialog->textValue();
}

std::unique_ptr<QInputDialog> ZTBox::makeInputBox(const ZTBoxRequest &request, QWidget *owner) {
    auto dialog = std::make_unique<QInputDialog>(owner);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setWindowTitle(request.title);
    dialog->setLabelText(request.text);
    dialog->setTextValue(request.defaultText);
    // Its layout, made when it is first measured, sets its size on every
    // pass: the title's room goes into it.
    dialog->sizeHint();
    if (QLayout *layout = dialog->layout())
        layout->addItem(new QSpacerItem(uistyle::titleBarWidth(dialog.get(), request.title), 0,
                                        QSizePolicy::Minimum, QSizePolicy::Fixed));
    return dialog;
}

ZTBoxAnswers::ZTBoxAnswers() {
    // The hook keeps this object's address, so the object must stay in place until the destructor
    // puts the former hook back. Nested guards must end in reverse order, or an outer one's hook
    // would be restored after its end.
    previous_ = ZTBox::setTestHook([this](const ZTBoxRequest &r) { return answer(r); });
}

ZTBoxAnswers::~ZTBoxAnswers() {
    ZTBox::setTestHook(std::move(previous_));
}

// The texts are as the box would get them: translated where that applies, with any hint attached.
std::vector<QString> ZTBoxAnswers::texts() const {
    std::vector<QString> out;
    out.reserve(asked_.size());
    for (const ZTBoxRequest &r : asked_)
        out.push_back(r.text);
    return out;
}

// Each request is recorded before it is answered. With an empty queue it counts as unanswered and
// gets what plain Enter would give: the default button, or OK with the preset text.
ZTBoxAnswer ZTBoxAnswers::answer(const ZTBoxRequest &request) {
    asked_.push_back(request);
    if (queue_.empty()) {
        ++unanswered_;
        if (request.kind == ZTBoxRequest::Kind::Input)
            return {ZTBox::vbOK, request.defaultText};
        return {ZTBox::defaultAnswer(request.buttons), std::nullopt};
    }
    ZTBoxAnswer a;
    a.button = queue_.front().button;
    // An entry without a text leaves the choice to ask, which then goes by the button.
    if (queue_.front().text)
        a.text = *queue_.front().text;
    queue_.pop_front();
    return a;
}
