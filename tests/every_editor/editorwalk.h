#pragma once

// One walk over every editor, as a new user goes through it against the demo
// server: open a new record, fill every field a user can fill with a value of
// its kind (typed, chosen, ticked, picked), save, close, find it again the way
// a user does and reopen it, compare field by field; then "Neu" on the
// reopened record and save again: that save must send what a save of a new
// window sends, nothing of the record shown before.
//
//   EditorWalk walk(world.demo().wire(), picturesFolder);
//   for (const EditorRow &row : everyEditor())
//       walk.run(row);
//   walk.findings   // per editor, what was lost, changed or carried over

#include "demowire.h"

#include "core/ztbox.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QDate;
class QWidget;

// One editor: how a user works it. Every step but openNew may be left out
// when the default fits (the toolbar keys "Neu" and "Speichern").
struct EditorRow {
    QString name; // the window, as the registry names it
    // The editor with a new record, shown.
    std::function<QWidget *()> openNew;
    // Before the walk's own filling: what the rest of the form waits for
    // (the customer and vehicle of a contract).
    std::function<void(QWidget *)> first;
    // After the walk's own filling: the pickers and lists a user fills
    // through their dialogs, choices that need an order.
    std::function<void(QWidget *)> fill;
    // What the save needs and nothing more, for the check of "Neu".
    std::function<void(QWidget *)> minimal;
    // Presses the save; false when the window says it did not save.
    std::function<bool(QWidget *)> save;
    // The saved record's number or id, as the window shows it.
    std::function<QString(QWidget *)> savedId;
    // Finds the record through the list or search a user uses and opens it.
    std::function<QWidget *(const QString &id)> reopen;
    // "Neu" on the reopened record.
    std::function<void(QWidget *)> pressNew;
    // Why the window has no "Neu" of its own (a new record always comes in
    // a window of its own): then that check is not made.
    QString noNew;
    // "Neu" is pressed on the window that saved the record, not on the one
    // that reopened it (a contract is reopened in its management window).
    bool newOnSaved = false;
    // The save request ("KundenController/saveKunde", "POST qfleet/trucks").
    QString saveRequest;
    // Controls the walk's filling leaves to the user's steps (search
    // criteria, boxes a lookup fills, what the server numbers).
    QStringList leftAlone;
    // Values of their own kind for boxes that take any text but mean one
    // kind (a date typed into a plain box): typed instead of the walk's.
    QMap<QString, QString> typed;
    // Controls that do not come back as typed, each with the reason.
    QMap<QString, QString> notCompared;
    // Parameters in which a new record may differ from another new one
    // (today's time, a running number).
    QStringList varies;
};

// A window with a save command that the walk does not go through, and why.
struct EditorSkip {
    QString window;
    QString why;
};

std::vector<EditorRow> everyEditor();
std::vector<EditorRow> editorsInProgress();
std::vector<EditorSkip> editorsNotWalked();

// The usual steps, for rows to build on.
namespace editorsteps {
// The window's toolbar key (an action of that objectName), clicked where
// the user clicks it; false when there is none or it is off.
bool clickKey(QWidget *window, const QString &key);
// A push or tool button of that name, clicked.
bool clickButton(QWidget *window, const QString &name);
// A line box's text.
QString box(QWidget *window, const QString &name);
// Types over the box's text as a user does.
void type(QWidget *window, const QString &name, const QString &text);
// Types over the box's text, one key per character.
void typeText(QWidget *box, const QString &text);
// Types each value into the box of that name.
void typeAll(QWidget *window, std::initializer_list<std::pair<const char *, const char *>> values);
// Double-clicks the row of the list whose first column (or column) shows key.
bool openRow(QWidget *window, const QString &list, const QString &key, int column = 0);
// Gives the calendar control of that name the date.
void setDate(QWidget *window, const QString &name, const QDate &date);
// Chooses the entry of that index in the list box, with the keyboard.
void choose(QWidget *window, const QString &name, int index);
// Double-clicks the first row of any list of the window whose id (the
// row's tag) or one of whose cells is key.
bool openRowWithKey(QWidget *window, const QString &key);
// Runs the step and returns the window of that registry name it opened (or
// the one it showed again).
QWidget *opens(const QString &name, const std::function<void()> &step);
// The save or "Neu" key as the window names it: a toolbar key, else a button.
bool pressSave(QWidget *window);
bool pressNew(QWidget *window);
// Closes the window as its close box does, answering what it asks with OK.
void close(QWidget *window);
// The shared (or last opened) child window of that registry name.
QWidget *window(const QString &name);
} // namespace editorsteps

class EditorWalk {
public:
    EditorWalk(DemoWire &wire, QString pictures);
    ~EditorWalk();

    void run(const EditorRow &row);

    // By editor: each line one thing found.
    std::map<QString, QStringList> findings;
    // By editor: what the walk did (fields filled, compared, the request).
    std::map<QString, QStringList> notes;

private:
    using Shown = std::vector<std::pair<QString, QString>>;
    void fillEveryField(QWidget *editor, const EditorRow &row);
    Shown snapshot(QWidget *editor, const EditorRow &row) const;
    // The save, with the parameters of its request; none when it was not sent.
    std::optional<std::vector<std::pair<QString, QString>>>
    saveAndListen(QWidget *editor, const EditorRow &row, const QString &step);
    void checkNew(QWidget *shown, const EditorRow &row);
    void picture(QWidget *editor, const QString &step);
    void find(const QString &what);
    ZTBoxAnswer answer(const ZTBoxRequest &request);
    void modalTick();

    DemoWire &wire_;
    QString pictures_;
    QString editor_;
    QStringList messages_; // boxes shown during the step
    QTimer modalTimer_;
    ZTBox::TestHook previousHook_;
};
