#pragma once

// Small pieces the rental planning windows share: dates as the server writes
// them, id boxes, option arrays that may hold no choice, the logged-in user
// and toolbar buttons by key.

#include <QColor>
#include <QDate>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QAbstractButton;
class QAction;
class QButtonGroup;
class QLineEdit;
class QToolBar;
class QTreeWidget;
class QEvent;
class QWidget;

namespace rentalforms {

// "YYYY-MM-DD".
QString isoDate(const QDate &date);
QString today();
// A date the server or the user wrote ("YYYY-MM-DD…" or "dd.MM.yyyy");
// "0000-00-00", blanks and anything else are no date.
std::optional<QDate> readDate(const QString &text);

// The id box shows the label and keeps the id in its tag.
void setIdBox(QLineEdit *box, const QString &id, const QString &label);

// The index of the chosen button of an option array, none when none is.
std::optional<int> chosen(const QButtonGroup *group);
// Chooses the button with that id; the group's handlers run as on a click.
void choose(QButtonGroup *group, int id);
// No button chosen.
void clearChoice(QButtonGroup *group);

// The logged-in user's employee id and display name, from the settings the
// login stored ("user:id" / "User:mitarbeiterid", "user:name").
QString userId();
QString userName();

// Background of a box (the original's BackColor, given as 0xBBGGRR).
QColor fromBgr(unsigned bgr);
void setBackground(QWidget *box, const QColor &colour);

// A toolbar button whose objectName is its key, with the shared icon.
QAction *addButton(QToolBar *toolbar, const char *key, const QString &caption,
                   const char *icon = nullptr, const QString &tooltip = {});

// Every button of the toolbar that has a key calls click with its key.
void dispatchKeys(QToolBar *toolbar, std::function<void(const QString &key)> click);

// A report-style result list "ListView1": whole rows, no tree, columns that
// stay in place, and with sortRule the header rule of the sortable lists.
QTreeWidget *resultList(QWidget *parent, bool sortRule = true);

// Opens a record through the window registry with an id from a list or a
// reply: only a positive whole number goes (anything else does nothing); a
// window not built yet says so.
void openById(const QString &window, const QString &operation, const QString &id);

// A plain number as the user or the server wrote it ("12", "12,5", "0.25").
bool isNumber(const QString &text);

} // namespace rentalforms

// Limits what the user types into a line edit; text set by code stays whole
// (a customer's postcode may be longer than the limit for typing, and
// QLineEdit::setMaxLength would cut it). Multi-line boxes: PlainTextEdit.
class TypingLimit : public QObject {
public:
    static void install(QLineEdit *box, int maxLength);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TypingLimit(QLineEdit *box, int maxLength);
    int max_;
};
