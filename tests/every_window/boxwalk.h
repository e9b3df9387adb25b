#pragma once

// Types and pastes a table of inputs, as a German user writes them, into
// every box of a window a user can type into: line edits, the text of
// editable combo boxes, spin and date edits, the editors of a grid's cells
// (those of its last row). After each typed key and after
// each paste the box must hold what went in as it was typed, or a text its
// kind reads as the same value, or what it held before together with a hint
// at the box or a message. Anything else is a finding.
//
//   BoxWalk boxes;
//   windowWalk.visit = [&](QWidget *frame, QWidget *) { boxes.walk(caseName, frame); };
//   boxes.findings   // by window, box and input

#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

struct BoxFinding {
    QString caseName; // what was opened
    QString window;   // the window's name
    QString box;      // the box's name, or its class and label
    QString input;    // the input, shortened when long
    QString how;      // "typed" or "pasted"
    QString detail;   // what the box held instead
};

struct Box;

class BoxWalk {
public:
    // The inputs of the table, the long one last.
    static QStringList inputs();

    // Walks every box of the window that a user can type into.
    void walk(const QString &caseName, QWidget *window);

    std::vector<BoxFinding> findings;
    int boxesSeen = 0;
    int withoutFocus = 0; // boxes that would not take the focus
    QStringList notes;

private:
    void walkBox(const Box &box);
    // Hints at the box and messages shown so far.
    int signsAt(const Box &box) const;
    void note(const Box &box, const QString &input, const char *how, const QString &detail);

    QString case_;
    QString window_;
    int messages_ = 0;
};
