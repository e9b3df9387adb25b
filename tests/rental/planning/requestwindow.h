#pragma once

#include <QLineEdit>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

// Stands in for an open rental request window: the name and the id box the
// offer save looks for, and the operation it calls by name.
class RequestWindow : public QWidget {
    Q_OBJECT
public:
    explicit RequestWindow(const QString &id) {
        setObjectName(QStringLiteral("mietanfrage"));
        auto *box = new QLineEdit(id, this);
        box->setObjectName(QStringLiteral("id"));
        (new QVBoxLayout(this))->addWidget(box);
    }
    Q_INVOKABLE void showAnfrage(const QString &id) { shown << id; }

    QStringList shown;
};
