#pragma once

#include <QPlainTextEdit>

// The multi-line text box of the forms, with the forms' length limit: typing
// and pasting stop at maxLength characters (what does not fit is refused with a hint), but text set
// by code is kept whole (QLineEdit::setMaxLength would cut it). With a line break of
// "\r\n" text() gives every line break as CR LF, as the original's boxes
// held them (the document itself keeps only LF).
class PlainTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PlainTextEdit(QWidget *parent = nullptr);

    // 0: no limit.
    void setMaxLength(int length) { maxLength_ = length; }
    int maxLength() const { return maxLength_; }
    void setLineBreak(const QString &lineBreak) { lineBreak_ = lineBreak; }

    QString text() const;
    void setText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // Characters that typing may still add in place of the selection.
    qsizetype room() const;

    int maxLength_ = 0;
    QString lineBreak_ = QStringLiteral("\n");
};
