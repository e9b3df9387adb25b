#pragma once

// Every window of the window registry as the walk opens it: each opener, and
// each operation that shows a record (with a record of the demo fixtures) or
// a new one; the pickers and dialogs the registry reaches through its
// callers; the file dialog.

#include <QString>

#include <functional>
#include <vector>

struct WindowCase {
    QString name; // "Fahrzeugverwaltung loadFahrzeug 1"
    std::function<void()> open;
};

std::vector<WindowCase> everyWindow(const QString &scratchFolder);
