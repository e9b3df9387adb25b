#pragma once

// The CRM note dialog: a modal box in which the user writes a note about a
// business object. Two ways to use it:
//
//     // The dialog stores the note itself (a CRM note of the object).
//     Variant r = crmNotice::noticeDialog("kaufanfragen", id, {}, false, {}, {}, 128);
//     if (r == Variant(false)) ... cancelled or not stored ...
//
//     // The caller sends note and title with its own request.
//     auto answer = crmNotice::Dialog("qfleet_order", "Bestätigung");
//     if (answer->value("note") != Variant(false)) send(answer->text("note"),
//                                                       answer->text("title"));
//
// Easy to get wrong: after a cancel "note" is the Boolean false, not an empty
// text, and there is no "title"; an empty note is a valid answer only with
// optionalNote. A note must have 20 characters unless it is optional.
// Tests drive the dialog through setShowHook (it is shown, not executed).

#include "core/bigarray.h"
#include "core/variant.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class crmNotice : public QDialog {
    Q_OBJECT
public:
    // On the shared dialog: asks for the note, then sends it as
    // "NoticesController"/"addCrmNotice". The note text when the server
    // answered with data, else the Boolean false. newCrmState missing: 16.
    static Variant noticeDialog(const Variant &ztObject, const Variant &ztObjectId,
                                const Variant &note = {}, const Variant &with_mail = {},
                                const Variant &strReciever = {}, const Variant &strSubject = {},
                                const Variant &newCrmState = {});
    // On a fresh dialog: "note" and "title" after OK, "note" false after a
    // cancel. strRecieve is accepted and not used.
    static std::shared_ptr<BigArray> Dialog(const Variant &ztObject, const Variant &strSubject = {},
                                            const Variant &note = {},
                                            const Variant &lockSubject = {},
                                            const Variant &strRecieve = {},
                                            const Variant &optionalNote = {});

    // Tests: the hook gets the dialog shown (not blocking) and works its
    // controls; a dialog still open when the hook returns is cancelled.
    using ShowHook = std::function<void(crmNotice &)>;
    static ShowHook setShowHook(ShowHook hook);

    bool confirmed() const { return confirmed_; }

    void accept() override; // OK
    void reject() override; // "Abbrechen", Escape

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    explicit crmNotice(QWidget *parent = nullptr);
    static crmNotice *shared();
    void prepare(bool withMailFrame, int noteTwips);
    void runModal();
    void takeTextBlock();

    QLineEdit *subject_{}, *reciever_{};
    QPlainTextEdit *note_{};
    QGroupBox *mailFrame_{};
    QCheckBox *sendMail_{};
    QPushButton *ok_{}, *cancel_{};
    QToolButton *textBlock_{};

    QString object_;
    QString crmState_ = QStringLiteral("16");
    bool confirmed_ = false;
    bool optionalNote_ = false;
    bool unloaded_ = false; // closed by its close box: the shared one is made anew
};
