#pragma once

// Round trips of the editors: typing as a user types (into the box that has
// the focus, one key per character; umlauts and "ß" arrive as the text of a
// key, as a keyboard layout delivers them), what a window shows before the
// save and after the reopening, and a row opened by a double-click.

#include "platform/widgets/formcontrols.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTreeWidget>

#include <utility>
#include <vector>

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

using Shown = std::vector<std::pair<QString, QString>>;

// Every named control of the window with what it shows, but those left out
// (and the lists, which are no fields).
inline Shown snapshot(QWidget *w, const QStringList &leftOut = {}) {
    Shown out;
    for (QWidget *c : formControls(w)) {
        const QString name = c->objectName();
        if (!name.isEmpty() && !leftOut.contains(name) && !qobject_cast<QAbstractItemView *>(c))
            out.emplace_back(name, shown(c));
    }
    return out;
}

// The window shows what it showed before, control by control.
inline void expectSame(QWidget *w, const Shown &before) {
    for (const auto &[name, text] : before) {
        QWidget *c = w->findChild<QWidget *>(name);
        ASSERT_NE(c, nullptr) << qPrintable(name);
        EXPECT_EQ(shown(c).toStdString(), text.toStdString()) << qPrintable(name);
    }
}

// Double-clicks the row that shows `key` in its first column.
inline void openRow(QTreeWidget *rows, const QString &key) {
    const QList<QTreeWidgetItem *> hits = rows->findItems(key, Qt::MatchExactly);
    ASSERT_EQ(hits.size(), 1) << qPrintable(key);
    rows->scrollToItem(hits[0]);
    const QPoint at(10, rows->visualItemRect(hits[0]).center().y());
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, at);
}

} // namespace typing
