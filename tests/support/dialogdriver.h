#pragma once

// Test driver of the selection dialog: the next dialogs shown pick a row as a
// user does, with a click and a double-click.

#include "core/dialog.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>

// Double-clicks visible row n of each selection dialog shown from now on, or
// closes it for n < 0. Dialog::setShowHook({}) ends it.
inline void chooseDialogRow(int n) {
    Dialog::setShowHook([n](Dialog &d) {
        if (n < 0) {
            d.close();
            return;
        }
        auto *list = d.findChild<QListWidget *>(QStringLiteral("List1"));
        ASSERT_LT(n, list->count());
        const QPoint at = list->visualItemRect(list->item(n)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    });
}
