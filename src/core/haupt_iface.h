#pragma once

#include <QString>

class QWidget;

// What the foundation and network layers need of the main window. The shell's
// Haupt implements it and registers itself through setMainWindow().
class HauptInterface {
public:
    virtual ~HauptInterface() = default;

    virtual QWidget *widget() = 0;
    // Panels are counted from 1, as the status bar's designers count them.
    // The new text shows at once, also during a blocking request.
    virtual void setStatusPanel(int panel, const QString &text) = 0;
    virtual QString statusPanel(int panel) const = 0;
    // The free text "Tag": the mailbox of the modal pickers.
    virtual QString tag() const = 0;
    virtual void setTag(const QString &text) = 0;
};
