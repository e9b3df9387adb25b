#pragma once

// Text put into a line edit the ways a user does besides typing: the
// clipboard with Ctrl+V, Shift+Insert or the context menu's "Einfügen", and
// a drop dragged from elsewhere near the right end of the box.
//
//     for (const pasting::Way &way : pasting::kWays) {
//         way.put(*box, "12a");
//         ... the box and the message ...
//     }

#include <QString>

class QLineEdit;

namespace pasting {

void ctrlV(QLineEdit &box, const QString &text);
void shiftInsert(QLineEdit &box, const QString &text);
// Opens the box's context menu and triggers its paste entry; fails the
// test when there is none.
void contextMenu(QLineEdit &box, const QString &text);
void drop(QLineEdit &box, const QString &text);

struct Way {
    const char *name;
    void (*put)(QLineEdit &, const QString &);
};

inline constexpr Way kWays[] = {{"Ctrl+V", ctrlV},
                                {"Shift+Insert", shiftInsert},
                                {"context menu", contextMenu},
                                {"drop", drop}};

} // namespace pasting
