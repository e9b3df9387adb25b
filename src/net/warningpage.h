#pragma once

// The page of a code-25 reply: a title and a server-made HTML body, shown in
// a fresh web-module window without waiting.

#include <QString>

#include <functional>

class WarningPage {
public:
    // Opens a fresh window (width and height in twips) and returns at once.
    static void displayWarning(const QString &title, const QString &html, int width = 4000,
                               int height = 4000);

    // Tests read what would be shown; an empty function restores windows.
    using TestHook = std::function<void(const QString &title, const QString &html)>;
    static void setTestHook(TestHook hook);
};
