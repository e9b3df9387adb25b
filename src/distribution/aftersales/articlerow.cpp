/*
 * Builds one fixed-size article line: entry fields and two buttons side by side, with a locked
 * description below. Every child gets an object name carrying the row's index. The row stores
 * nothing itself; its event filter on the article and quantity fields turns Enter and plus into
 * the confirmKey signal.
 */
#include "distribution/aftersales/articlerow.h"

#include "platform/widgets/forms.h"
#include "platform/widgets/numberedit.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

#include <tuple>

namespace {
// Left margin of both lines, and the position from which the column gaps are counted.
constexpr int kLeft = 8;
}

ArticleRow::ArticleRow(int index, QWidget *parent)
    : QWidget(parent)
    , index_(index) {
    setObjectName(QStringLiteral("articleRow(%1)").arg(index));
    // Row 3 names its article field "article(3)", so children of different rows stay
    // distinguishable by name.
    const auto named = [index](QWidget *w, const char *name) {
        w->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index));
    };
    article = new QLineEdit(this);
    named(article, "article");
    warehouse = new QComboBox(this);
    named(warehouse, "article_warehouse");
    orderNumber = new QLineEdit(this);
    named(orderNumber, "article_ordernumber");
    shipment = new QLineEdit(this);
    named(shipment, "article_shipment");
    quantity = new NumberEdit(this);
    named(quantity, "articleNumber");
    saveButton = new QToolButton(this);
    named(saveButton, "saveArticle");
    saveButton->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    saveButton->setToolTip(QStringLiteral("Artikel übernehmen"));
    deleteButton = new QToolButton(this);
    named(deleteButton, "deleteArticle");
    deleteButton->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    deleteButton->setToolTip(QStringLiteral("Artikel entfernen"));
    description = new QLineEdit(this);
    named(description, "articleDescription");
    forms::setLocked(description, true);
    article->installEventFilter(this);
    quantity->installEventFilter(this);

    // The columns keep their designed lefts and widths, so they stand under the column labels;
    // the heights are the controls' own, so no text is cut.
    auto *line = new QHBoxLayout;
    // The gaps come from addSpacing alone; any layout spacing would shift every column after the
    // first.
    line->setSpacing(0);
    // Right edge of what is placed so far: article ends at 8 + 97 = 105, so the warehouse at 120
    // gets a gap of 15.
    int x = kLeft;
    for (const auto &[w, left, width] : {std::tuple<QWidget *, int, int>{article, 8, 97},
                                         {warehouse, 120, 97},
                                         {orderNumber, 224, 73},
                                         {shipment, 312, 73},
                                         {quantity, 400, 57},
                                         {saveButton, 464, 25},
                                         {deleteButton, 496, 25}}) {
        line->addSpacing(left - x);
        w->setFixedWidth(width);
        line->addWidget(w);
        x = left + width;
    }
    line->addStretch(1);
    auto *below = new QHBoxLayout;
    // From 8 this ends at 385, flush with the right edge of the shipment field (312 + 73).
    description->setFixedWidth(377);
    below->addWidget(description);
    below->addStretch(1);
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(kLeft, 0, 0, 0);
    rows->setSpacing(2);
    rows->addLayout(line);
    rows->addLayout(below);
    rows->addStretch(1);
    setFixedSize(kWidth, kHeight);
}

bool ArticleRow::eventFilter(QObject *watched, QEvent *event) {
    if ((watched == article || watched == quantity) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit confirmKey(false);
            return true;
        }
        // Compared by text, so the plus of the main keys and of the number pad both count. The key
        // is consumed: a typed plus never lands in either field.
        if (key->text() == u"+") {
            emit confirmKey(true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
