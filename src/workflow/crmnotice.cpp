/*
 * Lets the user write a note about a business object in a modal box and hands the result back to
 * the caller. noticeDialog() reuses one shared dialog and sends the note to the server itself,
 * while Dialog() builds a fresh one and only returns note and title. Both call prepare() first,
 * then fill in their arguments, then call runModal(), because prepare() resets the fields and
 * flags that the later steps rely on. The outcome travels through confirmed_, which accept() sets
 * and which reject() and the close box clear. The close box also marks the shared dialog for
 * deletion, so the next call builds a new one.
 */
#include "workflow/crmnotice.h"

#include "core/childplacement.h"
#include "core/session.h"
#include "core/ztbox.h"
#include "net/module4_pickers.h"
#include "net/module4_rights.h"
#include "net/ztconsumer.h"
#include "platform/widgets/forms.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The maximum is enforced while typing, by cutting the text; the minimum only when OK is pressed.
constexpr int kMaxNoteLength = 10000;
constexpr int kMinNoteLength = 20;

// A function-local static is built on first use, and the reference lets setShowHook() replace it
// in place.
crmNotice::ShowHook &showHook() {
    static crmNotice::ShowHook hook;
    return hook;
}

// The QPointer turns null when the dialog is deleted, by noticeDialog() or along with its parent,
// so shared() notices and builds another.
QPointer<crmNotice> &sharedSlot() {
    static QPointer<crmNotice> slot;
    return slot;
}

} // namespace

crmNotice::ShowHook crmNotice::setShowHook(ShowHook hook) {
    // The previous hook is returned, so a caller can put it back afterwards.
    return std::exchange(showHook(), std::move(hook));
}

crmNotice::crmNotice(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("crmNotice"));
    setWindowTitle(QStringLiteral("CRM - Anmerkung"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *subjectRow = new QGridLayout;
    subject_ = forms::lineBox(this, QStringLiteral("subject"));
    forms::addRow(subjectRow, QStringLiteral("Betreff"), subject_);
    subjectRow->setColumnStretch(1, 1);
    layout->addLayout(subjectRow);

    auto *noteLabel = new QLabel(QStringLiteral("Ihre Anmerkung zum Vorgang"), this);
    QFont bold = noteLabel->font();
    bold.setBold(true);
    noteLabel->setFont(bold);
    textBlock_ = new QToolButton(this);
    textBlock_->setObjectName(QStringLiteral("Picture1"));
    textBlock_->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    textBlock_->setToolTip(QStringLiteral("Textbaustein verwenden"));
    textBlock_->setAutoRaise(true);
    auto *noteHead = new QHBoxLayout;
    noteHead->addWidget(noteLabel);
    noteHead->addStretch();
    noteHead->addWidget(textBlock_);
    layout->addLayout(noteHead);
    note_ = new QPlainTextEdit(this);
    note_->setObjectName(QStringLiteral("crmnote"));
    // Tab moves on to the next control instead of writing a tab into the note.
    note_->setTabChangesFocus(true);
    noteLabel->setBuddy(note_);
    layout->addWidget(note_, 1);

    mailFrame_ = new QGroupBox(QStringLiteral("Anmerkung als E-Mail versenden"), this);
    auto *mailLayout = new QGridLayout(mailFrame_);
    sendMail_ =
        forms::checkBox(mailFrame_, QStringLiteral("send_mail"), QStringLiteral("E-Mail senden"));
    reciever_ = forms::lineBox(mailFrame_, QStringLiteral("reciever"));
    mailLayout->addWidget(sendMail_, 0, 0, 1, 2);
    forms::addRow(mailLayout, QStringLiteral("Empfänger"), reciever_);
    mailLayout->setColumnStretch(1, 1);
    layout->addWidget(mailFrame_);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    ok_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"),
                          this);
    ok_->setObjectName(QStringLiteral("Command1"));
    // Push buttons in a QDialog are auto-default, so without this Enter in the subject line could
    // press OK.
    ok_->setAutoDefault(false);
    cancel_ = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel_->setObjectName(QStringLiteral("Command2"));
    cancel_->setAutoDefault(false);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &crmNotice::accept);
    connect(cancel_, &QPushButton::clicked, this, &crmNotice::reject);
    connect(textBlock_, &QToolButton::clicked, this, &crmNotice::takeTextBlock);
    connect(note_, &QPlainTextEdit::textChanged, this, [this] {
        // characterCount() includes the final paragraph separator and is 1 for an empty document,
        // hence the -1. A text of exactly 10000 characters stays; one of 10001 is cut.
        if (note_->document()->characterCount() - 1 <= kMaxNoteLength)
            return;
        // setPlainText() emits textChanged again; the blocker keeps this handler from being
        // entered a second time.
        const QSignalBlocker block(note_);
        note_->setPlainText(note_->toPlainText().left(kMaxNoteLength));
        // setPlainText() puts the cursor at the start, so it is moved back to the end for further
        // typing.
        note_->moveCursor(QTextCursor::End);
    });
}

crmNotice *crmNotice::shared() {
    QPointer<crmNotice> &slot = sharedSlot();
    if (!slot)
        slot = new crmNotice(childplacement::mainWidget());
    return slot.data();
}

// The state every call starts from.
void crmNotice::prepare(bool withMailFrame, int noteTwips) {
    note_->clear();
    reciever_->clear();
    subject_->clear();
    subject_->setReadOnly(false);
    // An empty palette returns the field to its inherited colours. The object and the CRM status
    // are not reset here; each caller sets what it uses.
    subject_->setPalette(QPalette());
    subject_->setAutoFillBackground(false);
    mailFrame_->setVisible(withMailFrame);
    note_->setFixedHeight(Module4::twipsToPixelY(noteTwips));
    sendMail_->setChecked(false);
    confirmed_ = false;
    optionalNote_ = false;
    unloaded_ = false;
}

void crmNotice::runModal() {
    // The size is computed on every run, because prepare() changes the note height and shows or
    // hides the mail frame.
    adjustSize();
    setFixedSize(sizeHint());
    childplacement::centreOnMainScreen(this);
    note_->setFocus();
    if (showHook()) {
        // open() returns at once, so the hook can work the controls. The hook may also cause the
        // dialog to be deleted, hence the guarded pointer before it is touched again.
        QPointer<crmNotice> self = this;
        open();
        showHook()(*this);
        if (self && self->isVisible())
            self->reject();
    } else {
        exec();
    }
}

void crmNotice::accept() {
    // 19 characters are refused and 20 accepted, counted as typed with blanks included. The early
    // return skips QDialog::accept(), so the dialog stays open with its text.
    if (!optionalNote_ && note_->toPlainText().size() < kMinNoteLength) {
        ZTBox().show(sendMail_->isChecked() ? QStringLiteral("Bitte geben Sie eine Nachricht ein")
                                            : QStringLiteral("Bitte geben Sie eine Anmerkung ein"),
                     ZTBox::vbOKOnly, QStringLiteral("Fehler"));
        return;
    }
    confirmed_ = true;
    QDialog::accept();
}

void crmNotice::reject() {
    confirmed_ = false;
    QDialog::reject();
}

void crmNotice::closeEvent(QCloseEvent *event) {
    // The close box unloads the dialog; the wait ends as cancelled.
    confirmed_ = false;
    // QDialog::closeEvent() calls reject() on a visible dialog, which ends the modal wait. Cancel
    // and Escape reach reject() without setting this flag, so the shared dialog survives them.
    unloaded_ = true;
    QDialog::closeEvent(event);
}

void crmNotice::takeTextBlock() {
    const QString text = Module4::selectTextbaustein(Variant(object_));
    // A chosen text block replaces the whole note; an empty result leaves what was typed.
    if (!text.isEmpty())
        note_->setPlainText(text);
}

Variant crmNotice::noticeDialog(const Variant &ztObject, const Variant &ztObjectId,
                                const Variant &note, const Variant &with_mail,
                                const Variant &strReciever, const Variant &strSubject,
                                const Variant &newCrmState) {
    // Guarded because the dialog can be destroyed while the modal loop runs; the call then counts
    // as cancelled.
    QPointer<crmNotice> d = shared();
    d->prepare(true, 2175);
    if (!note.isEmpty())
        d->note_->setPlainText(note.toString());
    // Set on every call, since the shared dialog would otherwise still hold the status of the
    // previous one.
    d->crmState_ = newCrmState.isEmpty() ? QStringLiteral("16") : newCrmState.toString();
    d->sendMail_->setChecked(!with_mail.isEmpty() && with_mail.toBool());
    if (!strReciever.isEmpty())
        d->reciever_->setText(strReciever.toString());
    if (!strSubject.isEmpty())
        d->subject_->setText(strSubject.toString());
    d->object_ = ztObject.toString();
    d->runModal();
    if (!d)
        return Variant(false);

    // Everything needed later is copied out here, because the dialog may be deleted before the
    // request is built.
    const bool confirmed = d->confirmed_;
    const QString text = d->note_->toPlainText();
    const QString asMail = d->sendMail_->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    const QString subject = d->subject_->text();
    const QString reciever = d->reciever_->text();
    const QString state = d->crmState_;
    if (d->unloaded_)
        delete d.data();
    if (!confirmed)
        return Variant(false);

    auto c = sharedConsumer().getInstance();
    c->initializeAction(session().serverHost, QStringLiteral("NoticesController"),
                        QStringLiteral("addCrmNotice"));
    c->addParameter(QStringLiteral("object"), ztObject.toString());
    c->addParameter(QStringLiteral("object_id"), ztObjectId.toString());
    // The note is sent either way; this value only says whether the mail box was ticked.
    c->addParameter(QStringLiteral("as_mail"), asMail);
    c->addParameter(QStringLiteral("notice"), text);
    c->addParameter(QStringLiteral("subject"), subject);
    c->addParameter(QStringLiteral("reciever"), reciever);
    c->addParameter(QStringLiteral("crm_status"), state);
    c->process();
    // The caller gets false both for a cancel and for an answer without data, and cannot tell them
    // apart.
    return c->hasData ? Variant(text) : Variant(false);
}

std::shared_ptr<BigArray> crmNotice::Dialog(const Variant &ztObject, const Variant &strSubject,
                                            const Variant &note, const Variant &lockSubject,
                                            const Variant & /*strRecieve*/,
                                            const Variant &optionalNote) {
    // The constructor is private, so std::make_unique could not call it. The pointer deletes the
    // dialog on return, and Qt then takes it off its parent.
    std::unique_ptr<crmNotice> d(new crmNotice(childplacement::mainWidget()));
    d->prepare(false, 3000);
    d->object_ = ztObject.toString();
    if (!note.isEmpty())
        d->note_->setPlainText(note.toString());
    if (!strSubject.isEmpty())
        d->subject_->setText(strSubject.toString());
    if (!lockSubject.isEmpty() && lockSubject.toBool()) {
        d->subject_->setReadOnly(true);
        QPalette yellow = d->subject_->palette();
        yellow.setColor(QPalette::Base, QColor(255, 255, 128));
        d->subject_->setPalette(yellow);
    }
    // Must come after prepare(), which sets the flag to false.
    d->optionalNote_ = !optionalNote.isEmpty() && optionalNote.toBool();
    d->runModal();

    auto answer = std::make_shared<BigArray>();
    // No request is sent from here. The text is read while d still exists, since the dialog goes
    // when the function returns.
    if (d->confirmed_) {
        answer->set(QStringLiteral("note"), Variant(d->note_->toPlainText()));
        answer->set(QStringLiteral("title"), Variant(d->subject_->text()));
    } else {
        answer->set(QStringLiteral("note"), Variant(false));
    }
    return answer;
}
