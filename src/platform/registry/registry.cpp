#include "platform/registry/registry.h"

#include <QSettings>

QString getSetting(const QString &section, const QString &key, const QString &defaultValue) {
    QSettings s(QStringLiteral("Zantor"), QStringLiteral("Zantor"));
    s.beginGroup(section);
    return s.value(key, defaultValue).toString();
}

void saveSetting(const QString &section, const QString &key, const QString &value) {
    QSettings s(QStringLiteral("Zantor"), QStringLiteral("Zantor"));
    s.beginGroup(section);
    s.setValue(key, value);
}

void deleteSetting(const QString &section, const QString &key) {
    QSettings s(QStringLiteral("Zantor"), QStringLiteral("Zantor"));
    if (key.isEmpty()) {
        s.remove(section);
        return;
    }
    s.beginGroup(section);
    s.remove(key);
}

QList<QPair<QString, QString>> getAllSettings(const QString &section) {
    QSettings s(QStringLiteral("Zantor"), QStringLiteral("Zantor"));
    s.beginGroup(section);
    QList<QPair<QString, QString>> out;
    for (const QString &key : s.childKeys())
        out.append({key, s.value(key).toString()});
    return out;
}
