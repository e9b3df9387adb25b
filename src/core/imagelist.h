#pragma once

#include <QIcon>
#include <QString>

// A picture of the main window's image list by key; empty while there is no
// main window.
QIcon imageListIcon(const QString &key);
