#pragma once

#include <QPlainTextEdit>

// A multi-line text box that takes at most maxLength characters from the
// keyboard and the clipboard (0: no limit), as a line edit does with its
// own; what does not fit is refused with a hint. Text set by the program is kept whole. Its height
// fits the given number of lines.
class LimitedTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LimitedTextEdit(QWidget *parent = nullptr);

    int maxLength() const { return maxLength_; }
    void setMaxLength(int length) { maxLength_ = length; }
    void setVisibleLines(int lines);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // How many more characters fit in place of the selection.
    int room() const;

    int maxLength_ = 0;
    int lines_ = 2;
};
