#pragma once

// The modal window that shows a failed server exchange: one read-only text
// and an "OK" button. Its texts are never translated.

#include "core/variant.h"

#include <QDialog>

#include <functional>

class QPlainTextEdit;
class QPushButton;

class Errorhandle : public QDialog {
    Q_OBJECT
public:
    // Shows the message modally and returns when the window is closed. Code
    // 100 (compared as a number) gives the caption "Fehler", anything else,
    // also a missing code, "Transaktionsfehler". "**ERROR**;" is left out.
    static void show_error(const QString &message, const Variant &code = Variant());

    // Tests answer the window through this hook: it gets the prepared window
    // instead of the modal wait. An empty function restores the normal path.
    using TestHook = std::function<void(Errorhandle &window)>;
    static void setTestHook(TestHook hook);

    // The message as shown, with its own line breaks.
    QString text() const { return shown_; }
    bool isErrorCaption() const; // caption "Fehler"
    QColor textBackground() const;

private:
    explicit Errorhandle(QWidget *parent);
    void setUp(const QString &message, const Variant &code);

    QPlainTextEdit *text1_ = nullptr;
    QPushButton *command1_ = nullptr;
    QString shown_;
};
