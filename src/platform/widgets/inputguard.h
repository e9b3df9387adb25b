#pragma once

// Holds a line edit's input rule for every way text gets in: a typed key,
// Ctrl+V and Shift+Insert, "Einfügen" of the context menu, a drop, the
// middle-button paste and a composed input-method text.
//
//     InputGuard::install(box, rule, QStringLiteral("Dieses Feld nimmt nur Ziffern an."));
//
// The rule sees the box as it is and the text about to go in; it returns the
// box's new text, or nothing to refuse it. The box's own length limit
// (maxLength) is held the same way. A refused text leaves the box as it was
// and is reported with the description through the reporter, which the
// message layer sets (this layer shows nothing itself). A box has one guard:
// a second rule installed on it must accept a text as well.

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QWidget;

// What a box with a length limit takes.
QString tooLong(int maxLength);

// Refuses with a hint a typed, pasted or dropped text that the box's
// validator (set now or later) or its length limit would drop silently.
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

    // How a typed key the rule accepts goes in: as the box itself inserts
    // it, or as the text the rule made (a filter that turns "." into ",").
    enum class Keys { AsTyped, AsRuled };

    // The box's guard, made and owned by the box on first use; a rule adds
    // to the rules it already holds.
    static InputGuard *install(QLineEdit *box, Rule rule, QString description,
                               Keys keys = Keys::AsTyped);
    // Only the box's length limit (QLineEdit::maxLength).
    static InputGuard *ensure(QLineEdit *box);
    static InputGuard *of(const QLineEdit *box);

    static void setReporter(Reporter reporter);
    // Tells the user that the text was refused: the reporter's job.
    static void report(QWidget *box, const QString &refused, const QString &description);

    // The box's text with its selection (or nothing at the cursor) replaced
    // by the text, as a plain insert makes it, and the cursor after it.
    static Result plainInsert(const QLineEdit &box, const QString &inserted);
    // Gives a scratch box (its mask already set) the box's text and its
    // selection or cursor, so that an insert can be typed into the copy.
    static void copyEditState(const QLineEdit &box, QLineEdit &scratch);

    // The box's text once the text went in, or nothing (and why) when a
    // rule or the length limit refuses it.
    struct Judgement {
        std::optional<Result> result;
        QString refusedBecause;
    };
    Judgement judge(const QString &inserted) const;

    // Puts the text in through the rules: true when it went in.
    bool offer(const QString &inserted);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry {
        Rule rule;
        QString description;
        Keys keys;
    };
    explicit InputGuard(QLineEdit *box);
    bool typed(const QString &text);
    void showMenu(const QPoint &globalPos);
    bool drop(class QDropEvent *event);

    QLineEdit *box_;
    std::vector<Entry> rules_;
};
