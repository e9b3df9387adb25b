#include "platform/registry/registry.h"

#include <QSettings>

namespace {

QSettings programSettings() {
    return QSettings(QStringLiteral("Zantor"), QStringLiteral("Zantor"));
}

QSettings foreignKeys() {
    return QSettings(QStringLiteral("Zantor"), QStringLiteral("ForeignKeys"));
}

// The stored spelling of name among names, or name itself when none matches.
QString storedName(const QStringList &names, const QString &name) {
    for (const QString &n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    return name;
}

void enterGroup(QSettings &s, const QString &group) {
    s.beginGroup(storedName(s.childGroups(), group));
}

QString storedKey(QSettings &s, const QString &key) {
    return storedName(s.childKeys(), key);
}

QString hiveName(RegistryHive hive) {
    switch (hive) {
    case RegistryHive::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case RegistryHive::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case RegistryHive::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RegistryHive::Users:
        return QStringLiteral("HKEY_USERS");
    case RegistryHive::CurrentConfig:
        return QStringLiteral("HKEY_CURRENT_CONFIG");
    }
    return {};
}

// Enters hive\subKey level by level, each name matched without letter case.
void enterKey(QSettings &s, const QString &hive, const QString &subKey) {
    enterGroup(s, hive);
    for (const QString &part : subKey.split(u'\\', Qt::SkipEmptyParts))
        enterGroup(s, part);
}

// The type travels with the value so that "9999" as text and 9999 as a
// number stay different things.
const QLatin1String kText("sz:");
const QLatin1String kNumber("dword:");

} // namespace

QString getSetting(const QString &section, const QString &key, const QString &defaultValue) {
    QSettings s = programSettings();
    enterGroup(s, section);
    return s.value(storedKey(s, key), defaultValue).toString();
}

void saveSetting(const QString &section, const QString &key, const QString &value) {
    QSettings s = programSettings();
    enterGroup(s, section);
    const QString name = storedKey(s, key);
    // The value it already holds: the file is not written again (each write
    // replaces the file and waits for the disk). Only the program's own file
    // counts: a value a shared file holds must still be written to it.
    s.setFallbacksEnabled(false);
    if (s.contains(name) && s.value(name).toString() == value)
        return;
    s.setValue(name, value);
}

void deleteSetting(const QString &section, const QString &key) {
    QSettings s = programSettings();
    if (key.isEmpty()) {
        s.remove(storedName(s.childGroups(), section));
        return;
    }
    enterGroup(s, section);
    s.remove(storedKey(s, key));
}

QList<QPair<QString, QString>> getAllSettings(const QString &section) {
    QSettings s = programSettings();
    enterGroup(s, section);
    QList<QPair<QString, QString>> out;
    for (const QString &key : s.childKeys())
        out.append({key, s.value(key).toString()});
    return out;
}

qint32 setRegistryValue(RegistryHive hive, const QString &subKey, const QString &valueName,
                        const QVariant &value, const QVariant &asString) {
    const QString root = hiveName(hive);
    if (root.isEmpty())
        return RegistryInvalidHandle;
    const bool text = asString.typeId() != QMetaType::Bool || asString.toBool();

    QString stored;
    if (text) {
        // Booleans read as the original's texts do.
        stored = kText + (value.typeId() == QMetaType::Bool
                              ? (value.toBool() ? QStringLiteral("True") : QStringLiteral("False"))
                              : value.toString());
    } else if (value.typeId() == QMetaType::Short || value.typeId() == QMetaType::Int) {
        stored =
            kNumber + QStringLiteral("%1").arg(quint32(value.toInt()), 8, 16, QLatin1Char('0'));
    } else {
        return RegistryWrongType;
    }

    QSettings s = foreignKeys();
    enterKey(s, root, subKey);
    const QString name = storedKey(s, valueName);
    s.setFallbacksEnabled(false);
    if (s.contains(name) && s.value(name).toString() == stored)
        return RegistryOk;
    s.setValue(name, stored);
    s.sync();
    return s.status() == QSettings::NoError ? RegistryOk : RegistryAccessDenied;
}

QVariant registryValue(RegistryHive hive, const QString &subKey, const QString &valueName) {
    const QString root = hiveName(hive);
    if (root.isEmpty())
        return {};
    QSettings s = foreignKeys();
    enterKey(s, root, subKey);
    const QString stored = s.value(storedKey(s, valueName)).toString();
    if (stored.startsWith(kText))
        return stored.mid(kText.size());
    if (stored.startsWith(kNumber)) {
        bool ok = false;
        const quint32 number = stored.mid(kNumber.size()).toUInt(&ok, 16);
        if (ok)
            return QVariant::fromValue(number);
    }
    return {};
}
