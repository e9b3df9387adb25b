#pragma once

// Holds a line edit's input rule for every way text gets in besides a single
// typed key: Ctrl+V and Shift+Insert, "Einfügen" of the context menu, a drop,
// the middle-button paste and a composed input-method text.
//
//     InputGuard::install(box, rule, QStringLiteral("Dieses Feld nimmt nur Ziffern an."));
//
// The rule sees the box as it is and the text about to go in; it returns the
// box's new text, or nothing to refuse it. A refused text leaves the box as it
// was and is reported with the description through the reporter, which the
// message layer sets (this layer shows no boxes itself).

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

// The message of a box that took only the first characters of a paste.
QString tooLong(int maxLength);

// Refuses with a message a pasted or dropped text that the box's validator
// (set now or later) or its length limit would drop silently.
void guardValidator(QLineEdit *box, const QString &description);

class InputGuard : public QObject {
public:
    struct Result {
        QString text;
        int cursor = 0;
    };
    using Rule =
        std::function<std::optional<Result>(const QLineEdit &box, const QString &inserted)>;
    using Reporter =
        std::function<void(QWidget *box, const QString &refused, const QString &description)>;

    // A guard owned by the box.
    static InputGuard *install(QLineEdit *box, Rule rule, QString description);

    static void setReporter(Reporter reporter);
    // Tells the user that the text was refused (or shortened): the reporter's job.
    static void report(QWidget *box, const QString &refused, const QString &description);

    // The box's text with its selection (or nothing at the cursor) replaced
    // by the text, as a plain insert makes it, and the cursor after it.
    static Result plainInsert(const QLineEdit &box, const QString &inserted);
    // Gives a scratch box (its mask already set) the box's text and its
    // selection or cursor, so that an insert can be typed into the copy.
    static void copyEditState(const QLineEdit &box, QLineEdit &scratch);

    // Puts the text in through the rule: true when it went in.
    bool offer(const QString &inserted);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    InputGuard(QLineEdit *box, Rule rule, QString description);
    void showMenu(const QPoint &globalPos);
    bool drop(class QDropEvent *event);

    QLineEdit *box_;
    Rule rule_;
    QString description_;
};
