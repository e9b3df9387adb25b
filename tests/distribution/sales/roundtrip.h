#pragma once

// A round trip of an editor: each field filled as a user fills it, then read
// back from the window opened again on the saved record.
//
//   const Field fields[] = {{"orderDetails__city", "Lübeck"}, {"isLeasing", "1"}};
//   for (const Field &f : fields) fill(window, f);
//   ... save, close, open again ...
//   for (const Field &f : fields) EXPECT_EQ(shownIn(again, f.name), f.expected());

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

struct Field {
    const char *name;
    QString typed;
    QString shown = {}; // empty: shown as typed
    QString expected() const { return shown.isNull() ? typed : shown; }
};

// Types text as keys; letters outside ASCII ("ü", "ß") arrive as the key
// events a German keyboard gives them.
inline void typeText(QWidget *target, const QString &text) {
    for (const QChar c : text) {
        if (c == u'\n') {
            QTest::keyClick(target, Qt::Key_Return);
            continue;
        }
        if (c.unicode() < 128) {
            QTest::keyClick(target, char(c.unicode()));
            continue;
        }
        QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Types, ticks or chooses the field's value in the control of that name:
// a text box gets its text typed, a drop-down the entry of that text, a
// check box "1" or "0".
inline void fill(QWidget *window, const Field &f) {
    QWidget *control = window->findChild<QWidget *>(QLatin1String(f.name));
    ASSERT_NE(control, nullptr) << f.name;
    // The user's keys go to the active window's focused box.
    QApplication::setActiveWindow(control->window());
    if (auto *box = qobject_cast<QLineEdit *>(control)) {
        ASSERT_FALSE(box->isReadOnly()) << f.name;
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        typeText(box, f.typed);
        // A masked input shows its separators between the typed digits.
        if (box->inputMask().isEmpty())
            EXPECT_EQ(box->text(), f.typed) << f.name << " takes what is typed";
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(control)) {
        text->setFocus();
        text->selectAll();
        QTest::keyClick(text, Qt::Key_Delete);
        typeText(text, f.typed);
    } else if (auto *check = qobject_cast<QCheckBox *>(control)) {
        if (check->isChecked() != (f.typed == u"1"))
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
        EXPECT_EQ(check->isChecked(), f.typed == u"1") << f.name;
    } else if (auto *choice = qobject_cast<QComboBox *>(control)) {
        const int index = choice->findText(f.typed);
        ASSERT_GE(index, 0) << f.name << " offers " << f.typed.toStdString();
        choice->setCurrentIndex(index);
    } else {
        FAIL() << f.name << " is no field";
    }
}

// What the control of that name shows, as fill() writes it.
inline QString shownIn(QWidget *window, const char *name) {
    QWidget *control = window->findChild<QWidget *>(QLatin1String(name));
    if (!control)
        return QStringLiteral("<no control>");
    if (auto *box = qobject_cast<QLineEdit *>(control))
        return box->text();
    if (auto *text = qobject_cast<QPlainTextEdit *>(control))
        return text->toPlainText();
    if (auto *check = qobject_cast<QCheckBox *>(control))
        return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *choice = qobject_cast<QComboBox *>(control))
        return choice->currentText();
    return QStringLiteral("<no field>");
}
