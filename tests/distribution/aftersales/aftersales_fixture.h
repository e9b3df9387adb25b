#pragma once

// The edition's session of the sales tests with the after-sales windows
// registered, and a few ways to work their controls as a user does.

#include "distribution/aftersales/registration.h"
#include "distribution/sales/sales_fixture.h"

#include <QAction>
#include <QTreeWidget>

class AfterSalesTest : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        aftersales::registerWindows();
    }

    // Opens a window by its registry name and returns the newest one of W.
    template <class W> W *open(const char *name) {
        EXPECT_TRUE(windows::open(QString::fromLatin1(name)));
        const auto all = haupt->findChildren<W *>();
        return all.isEmpty() ? nullptr : all.last();
    }
    static void clickTool(QWidget *w, const char *key) {
        QAction *a = w->findChild<QAction *>(QString::fromLatin1(key));
        ASSERT_NE(a, nullptr) << key;
        a->trigger();
    }
    static QStringList column(QTreeWidget *list, int c) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(c);
        return out;
    }
    // A double-click on a row as the mouse gives it.
    static void doubleClickRow(QTreeWidget *list, int row) {
        QTreeWidgetItem *item = list->topLevelItem(row);
        ASSERT_NE(item, nullptr);
        list->scrollToItem(item);
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // The values of one query parameter of every request to the path.
    std::vector<QString> sent(const std::string &path, const QString &name) const {
        std::vector<QString> out;
        for (const RecordedRequest &r : requestsTo(path))
            for (const auto &[n, v] : query(r))
                if (n == name)
                    out.push_back(v);
        return out;
    }
};
