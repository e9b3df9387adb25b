#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The per-user program settings of the application "Zantor", by section and
// key, as the original keeps them in the registry.
QString getSetting(const QString &section, const QString &key, const QString &defaultValue = {});
void saveSetting(const QString &section, const QString &key, const QString &value);
// Without a key the whole section goes.
void deleteSetting(const QString &section, const QString &key = {});
// Every key of a section with its value, in the stored order.
QList<QPair<QString, QString>> getAllSettings(const QString &section);
