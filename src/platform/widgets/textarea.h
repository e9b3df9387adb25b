#pragma once

#include <QPlainTextEdit>

// The multi-line text box of the forms: a plain-text edit that can hold at
// most a given number of characters (0: no limit), as a one-line box's
// maximum length does. Longer text, typed, pasted or set, is cut there.
class TextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextArea(QWidget *parent = nullptr);

    int maxLength() const { return maxLength_; }
    void setMaxLength(int length);

private:
    void enforceLimit();

    int maxLength_ = 0;
    bool cutting_ = false;
};
