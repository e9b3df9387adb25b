/*
 * Puts a text into a line edit by sending the events a user's action would cause, so the box's own
 * handling of key, menu and drop runs. The three clipboard ways first replace the clipboard's text
 * and leave it there afterwards. The drop carries its text in the events and does not touch the
 * clipboard.
 */
#include "support/pasting.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace pasting {

void ctrlV(QLineEdit &box, const QString &text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
}

void shiftInsert(QLineEdit &box, const QString &text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
}

void contextMenu(QLineEdit &box, const QString &text) {
    QGuiApplication::clipboard()->setText(text);
    QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(2, 2), box.mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(&box, &open);
    // The box makes its menu as its own child, which is how it is found here.
    QMenu *menu = box.findChild<QMenu *>();
    ASSERT_NE(menu, nullptr) << "no context menu";
    // The entry carries the line edit's own (translated) text.
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    QAction *entry = nullptr;
    for (QAction *a : menu->actions())
        if (a->text().section(u'\t', 0, 0) == paste)
            entry = a;
    if (!entry) {
        delete menu;
        FAIL() << "the context menu has no paste entry";
    }
    entry->trigger();
    // The entry belongs to the menu, so it is triggered first. Deleting the menu at once keeps the
    // next call from finding this old one.
    delete menu;
}

void drop(QLineEdit &box, const QString &text) {
    QMimeData data;
    data.setText(text);
    // Two pixels from the right edge at half height: a box of 100 by 20 gets the drop at (98, 10).
    const QPoint at(box.width() - 2, box.height() / 2);
    // Enter, move and drop follow in the order of a real drag. sendEvent returns only after the
    // event is handled, so the data on the stack lives long enough.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &move);
    QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &event);
}

} // namespace pasting
