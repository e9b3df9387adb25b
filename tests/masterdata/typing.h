#pragma once

// Typing as a user types: into the box that has the focus, one key per
// character; umlauts and "ß" arrive as the text of a key, as a keyboard
// layout delivers them.

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QTest>

namespace typing {

// Clicks into the box, selects what it holds and types over it.
inline void typeInto(QWidget *box, const QString &text) {
    box->setFocus();
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        plain->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(box); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    QWidget *target = box;
    if (auto *combo = qobject_cast<QComboBox *>(box); combo && combo->lineEdit())
        target = combo->lineEdit();
    QTest::keyClick(target, Qt::Key_Delete);
    for (const QChar c : text) {
        if (c == u'\n')
            QTest::keyClick(target, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, c, Qt::NoModifier);
    }
}

// What a control shows, as one text for comparing before and after.
inline QString shown(const QWidget *w) {
    if (auto *line = qobject_cast<const QLineEdit *>(w))
        return line->text();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return plain->toPlainText();
    if (auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->currentText();
    if (auto *check = qobject_cast<const QAbstractButton *>(w))
        return check->isChecked() ? QStringLiteral("ticked") : QStringLiteral("unticked");
    return QStringLiteral("?");
}

// A click on a check box or option button where the user clicks: on its mark.
inline void clickMark(QAbstractButton *b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->height() / 2, b->height() / 2));
}

} // namespace typing
