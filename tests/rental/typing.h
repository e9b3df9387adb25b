#pragma once

// Typing as a user types: into the box with the focus, over what it held.
// QTest's key clicks know ASCII only; other characters ("ü", "ß") go as key
// events that carry just their text, as a keyboard layout sends them.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QTest>
#include <QWidget>

inline void typeInto(QWidget *box, const QString &text) {
    box->setFocus();
    if (auto *e = qobject_cast<QLineEdit *>(box))
        e->selectAll();
    else if (auto *p = qobject_cast<QPlainTextEdit *>(box))
        p->selectAll();
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(box, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
