#pragma once

#include "platform/registry/registry.h"

#include <QDialog>

#include <functional>

// The about box: title, version, purpose and the support address.
class Information : public QDialog {
    Q_OBJECT
public:
    // The shared instance, created on first use and deleted on close.
    static Information *instance(QWidget *parent);
    void showToFront();

    // Starts the system-information tool named in the machine's registry
    // keys, or says why it cannot.
    void StartSysInfo();
    // The text value SubKeyRef of KeyName under KeyRoot; false with an empty
    // KeyVal when the key or the value is missing.
    static bool GetKeyValue(RegistryHive KeyRoot, const QString &KeyName, const QString &SubKeyRef,
                            QString &KeyVal);

    // Tests see the program instead of starting it; the hook answers
    // whether it started.
    using Starter = std::function<bool(const QString &program)>;
    static Starter setStarterForTests(Starter starter);

private:
    explicit Information(QWidget *parent);
};
