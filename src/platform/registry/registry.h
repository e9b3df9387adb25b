#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The per-user program settings of the application "Zantor", by section and
// key, as the original keeps them in the registry. Section and key names
// compare without regard to letter case, as registry names do; a new entry
// keeps the spelling it was first written with.
QString getSetting(const QString &section, const QString &key, const QString &defaultValue = {});
void saveSetting(const QString &section, const QString &key, const QString &value);
// Without a key the whole section goes.
void deleteSetting(const QString &section, const QString &key = {});
// Every key of a section with its value, keys in alphabetical order.
QList<QPair<QString, QString>> getAllSettings(const QString &section);

// Keys outside the program's own settings ("Software\...\FeatureControl").
// Linux has no registry: they are kept per user in a settings file of their
// own ("Zantor/ForeignKeys.conf"), texts and 32-bit numbers kept apart as
// REG_SZ and REG_DWORD are. Sub-keys are separated by "\".
enum class RegistryHive : quint32 {
    ClassesRoot = 0x80000000,
    CurrentUser = 0x80000001,
    LocalMachine = 0x80000002,
    Users = 0x80000003,
    CurrentConfig = 0x80000005,
};

// Error codes of the registry calls that these functions can give.
enum RegistryError : qint32 {
    RegistryOk = 0,
    RegistryWrongType = -1,    // asString false and value not a 16/32-bit integer
    RegistryAccessDenied = 5,  // the settings file could not be written
    RegistryInvalidHandle = 6, // not a predefined hive
};

// Writes value under hive\subKey as valueName. asString counts as true when it
// is missing (invalid) or not a Boolean: the value is written as text. With
// asString false a 16- or 32-bit integer is written as a 32-bit number; any
// other value writes nothing and gives RegistryWrongType.
qint32 setRegistryValue(RegistryHive hive, const QString &subKey, const QString &valueName,
                        const QVariant &value, const QVariant &asString = {});

// The value as written: a QString for a text, a quint32 for a number; an
// invalid QVariant when the key or value is missing.
QVariant registryValue(RegistryHive hive, const QString &subKey, const QString &valueName);
