#pragma once

// Test guard: while it lives, the error window and the warning page are not
// shown but recorded, so a test reads what the user would have seen.

#include "net/errorhandle.h"
#include "net/warningpage.h"

#include <QColor>
#include <QString>

#include <vector>

class ShownWindows {
public:
    struct Error {
        QString caption;
        QString text;
        QColor background;
    };
    struct Warning {
        QString title;
        QString html;
    };

    ShownWindows() {
        Errorhandle::setTestHook([this](Errorhandle &w) {
            errors.push_back({w.windowTitle(), w.text(), w.textBackground()});
        });
        WarningPage::setTestHook([this](const QString &title, const QString &html) {
            warnings.push_back({title, html});
        });
    }
    ~ShownWindows() {
        Errorhandle::setTestHook({});
        WarningPage::setTestHook({});
    }
    ShownWindows(const ShownWindows &) = delete;
    ShownWindows &operator=(const ShownWindows &) = delete;

    std::vector<Error> errors;
    std::vector<Warning> warnings;
};
