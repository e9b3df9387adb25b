#pragma once

#include <QObject>
#include <QString>

// The object the page's isolated script world reaches through the web
// channel. Page scripts of the main world cannot see it.
class WebBridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE void clicked(const QString &tag, int index, const QString &snapshotJson);

signals:
    void elementClicked(const QString &tag, int index, const QString &snapshotJson);
};
