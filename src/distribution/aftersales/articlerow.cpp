#include "distribution/aftersales/articlerow.h"

#include "platform/widgets/numberedit.h"
#include "workflow/workflowform.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

ArticleRow::ArticleRow(int index, QWidget *parent)
    : QWidget(parent)
    , index_(index) {
    setObjectName(QStringLiteral("articleRow(%1)").arg(index));
    const auto named = [index](QWidget *w, const char *name) {
        w->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index));
    };
    article = new QLineEdit(this);
    named(article, "article");
    article->setGeometry(8, 0, 97, 17);
    warehouse = new QComboBox(this);
    named(warehouse, "article_warehouse");
    warehouse->setGeometry(120, 0, 97, 21);
    orderNumber = new QLineEdit(this);
    named(orderNumber, "article_ordernumber");
    orderNumber->setGeometry(224, 0, 73, 17);
    shipment = new QLineEdit(this);
    named(shipment, "article_shipment");
    shipment->setGeometry(312, 0, 73, 17);
    quantity = new NumberEdit(this);
    named(quantity, "articleNumber");
    quantity->setGeometry(400, 0, 57, 17);
    saveButton = new QToolButton(this);
    named(saveButton, "saveArticle");
    saveButton->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    saveButton->setToolTip(QStringLiteral("Artikel übernehmen"));
    saveButton->setGeometry(464, 0, 25, 17);
    deleteButton = new QToolButton(this);
    named(deleteButton, "deleteArticle");
    deleteButton->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    deleteButton->setToolTip(QStringLiteral("Artikel entfernen"));
    deleteButton->setGeometry(496, 0, 25, 17);
    description = new QLineEdit(this);
    named(description, "articleDescription");
    description->setGeometry(8, 25, 377, 17);
    workflowform::setLocked(description, true);
    article->installEventFilter(this);
    quantity->installEventFilter(this);
    resize(537, kHeight);
}

bool ArticleRow::eventFilter(QObject *watched, QEvent *event) {
    if ((watched == article || watched == quantity) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit confirmKey(false);
            return true;
        }
        if (key->text() == u"+") {
            emit confirmKey(true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
