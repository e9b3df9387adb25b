#pragma once

// Toolbar buttons by key: each button's objectName is its key, and one
// handler takes every click with the key, as the designs' ButtonClick does.
//
//   forms::addButton(bar, "speichern", "Speichern", imageListIcon("save"));
//   forms::dispatchKeys(bar, [this](const QString &key) { onButton(key); });

#include <QIcon>
#include <QString>

#include <functional>

class QAction;
class QToolBar;

namespace forms {

QAction *addButton(QToolBar *toolbar, const QString &key, const QString &caption,
                   const QIcon &icon = QIcon(), const QString &tooltip = QString());

// Every button of the toolbar that has a key calls click with its key.
void dispatchKeys(QToolBar *toolbar, std::function<void(const QString &key)> click);

} // namespace forms
