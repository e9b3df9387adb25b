#pragma once

// The one door for messages and the free-text question. Prompt and title pass
// the session translator; the hint (an error text, a server message) does not.
//
// Tests never see a modal box: while a ZTBoxAnswers guard lives, every box is
// answered from its queue and recorded instead of shown.
//
//     ZTBoxAnswers answers;
//     answers.push(ZTBox::vbYes);           // answer for the next show()
//     answers.pushText("WVW123");           // confirm the next Dialog() with this text
//     answers.pushCancel();                 // cancel the next Dialog()
//     ... code under test ...
//     ASSERT_EQ(answers.asked().size(), 1u);
//     EXPECT_EQ(answers.asked()[0].title, "Hinweis");
//
// A box asked while the queue is empty gets the answer of its default button
// (Dialog: its preset text) and counts in unanswered().

#include "core/variant.h"

#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QInputDialog;
class QMessageBox;
class QWidget;

// One box as it would have been shown.
struct ZTBoxRequest {
    enum class Kind { Message, Input };
    Kind kind = Kind::Message;
    QString title; // translated (unless shown through showPlain)
    QString text;  // translated prompt, then CR LF and the hint when one was given
    bool translated = true;
    int buttons = 0;     // the style flags as passed (Message only)
    QString defaultText; // the preset answer (Input only)
};

// What a hook answers: the button number for a message, the text (or nullopt
// for Cancel) for an input box.
struct ZTBoxAnswer {
    int button = 1;
    std::optional<QString> text;
};

class ZTBox {
public:
    // Style flags: button set in the low bits, icon, default button.
    enum Style {
        vbOKOnly = 0,
        vbOKCancel = 1,
        vbAbortRetryIgnore = 2,
        vbYesNoCancel = 3,
        vbYesNo = 4,
        vbRetryCancel = 5,
        vbCritical = 16,
        vbQuestion = 32,
        vbExclamation = 48,
        vbInformation = 64,
        vbDefaultButton1 = 0,
        vbDefaultButton2 = 256,
        vbDefaultButton3 = 512
    };
    // The numbers show() returns.
    enum Answer {
        vbOK = 1,
        vbCancel = 2,
        vbAbort = 3,
        vbRetry = 4,
        vbIgnore = 5,
        vbYes = 6,
        vbNo = 7
    };

    static QString defaultTitle() { return QStringLiteral("Hinweis"); }

    // A hint that is given, even an empty one, adds a line break and itself.
    int show(const Variant &prompt, int buttons = 0, const QString &title = defaultTitle(),
             const std::optional<QString> &hint = std::nullopt) const;
    // The platform's plain box: prompt and title exactly as given, never
    // translated (transport failures, which must read the same in every
    // language and even without a translator).
    int showPlain(const QString &prompt, int buttons, const QString &title) const;
    // The typed text; the empty text when the user cancels.
    QString Dialog(const QString &prompt, const QString &title, const QString &Default) const;
    // The same input box with prompt and title exactly as given, never translated.
    QString DialogPlain(const QString &prompt, const QString &title, const QString &Default) const;

    // The buttons of a style's set, in the order the box shows them.
    static std::vector<int> buttonSet(int buttons);
    // The answer of the style's default button.
    static int defaultAnswer(int buttons);

    // The window a box is centred on: the one the user works in (the login
    // dialog while the main window is still hidden), else the main window.
    static QWidget *ownerWindow();

    // The message box a request shows, made but not shown (a test hook can
    // show and measure it).
    static std::unique_ptr<QMessageBox> makeBox(const ZTBoxRequest &request, QWidget *owner);
    // The same for the input box of an input request.
    static std::unique_ptr<QInputDialog> makeInputBox(const ZTBoxRequest &request, QWidget *owner);

    using TestHook = std::function<ZTBoxAnswer(const ZTBoxRequest &)>;
    // Replaces the modal boxes by the hook (an empty hook restores them) and
    // returns the hook it replaced. ZTBoxAnswers is the usual way in tests.
    static TestHook setTestHook(TestHook hook);

private:
    static int present(const ZTBoxRequest &request);
    static QString ask(const ZTBoxRequest &request);
};

// Test guard: installs a queue-answering hook for its lifetime and restores
// the previous hook afterwards.
class ZTBoxAnswers {
public:
    ZTBoxAnswers();
    ~ZTBoxAnswers();
    ZTBoxAnswers(const ZTBoxAnswers &) = delete;
    ZTBoxAnswers &operator=(const ZTBoxAnswers &) = delete;

    void push(int button) { queue_.push_back({button, std::nullopt}); }
    void pushText(const QString &text) { queue_.push_back({ZTBox::vbOK, text}); }
    void pushCancel() { queue_.push_back({ZTBox::vbCancel, std::nullopt}); }

    const std::vector<ZTBoxRequest> &asked() const { return asked_; }
    // Texts of the boxes asked so far, in order.
    std::vector<QString> texts() const;
    void clear() { asked_.clear(); }
    size_t pending() const { return queue_.size(); }
    int unanswered() const { return unanswered_; }

private:
    ZTBoxAnswer answer(const ZTBoxRequest &request);

    std::deque<ZTBoxAnswer> queue_;
    std::vector<ZTBoxRequest> asked_;
    int unanswered_ = 0;
    ZTBox::TestHook previous_;
};
