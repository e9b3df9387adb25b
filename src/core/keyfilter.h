#pragma once

// Key filters of the text boxes: a box accepts only the characters of its
// field kind ("numeric", "waehrung", "mmyy", "reifenlayout", "skl",
// "prozent"; "0" and "1" are the old names of the first two). A kind that matches none accepts
// every key. The filter holds for pasted, dropped and composed text as well:
// such text goes in only when every character of it would have been taken as
// typed; otherwise the box keeps its text and the user is told what it takes.

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QLineEdit;

namespace Module4 {

// Decides on one typed key before the box inserts it: returns the key code
// that remains (0 swallows the key) and may replace the box's whole text.
int keyFilter(const QString &kind, int &keyCode, QLineEdit *box);

// True for the kinds that filter at all.
bool isFilteredKind(const QString &kind);

// The box's text after the text was typed into it key by key (replacing its
// selection), or nothing when the filter refuses one of its characters.
std::optional<QString> typedThrough(const QString &kind, const QLineEdit &box,
                                    const QString &inserted);

// What a box of the kind takes, as the user is told.
QString kindDescription(const QString &kind);

} // namespace Module4

// Holds a line edit to Module4::keyFilter for every way text gets in: each
// typed character, and pasted, dropped or composed text typed through it
// character by character. What it refuses leaves the box as it was and shows
// the kind's description at the box. Control keys other than backspace
// (Enter, Escape, Ctrl+C/V) are no typed characters and reach the box.
class KeyFilter : public QObject {
public:
    // A window's own rule for one typed key (8 for backspace): the key code
    // that remains, 0 to swallow it.
    using Rule = std::function<int(int keyCode, QLineEdit *box)>;

    // Installs a filter owned by the box.
    static KeyFilter *install(QLineEdit *box, const QString &kind);
    // The same with the window's own rule; the description tells the user
    // what the box takes.
    static KeyFilter *install(QLineEdit *box, Rule rule, const QString &description);

    const QString &kind() const { return kind_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyFilter(const QString &kind, Rule rule, QString description, QLineEdit *box);

    QString kind_;
    Rule rule_;
    QString description_;
    QLineEdit *box_;
};
