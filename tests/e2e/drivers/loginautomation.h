#pragma once

// The end-to-end run's program (zantor-e2e, which "./dev run" starts without a
// display): with ZANTOR_E2E_LOGIN set to "user:password" the login dialog
// logs in by itself through its own controls; message boxes are then
// answered with their default button and written to standard error. With
// ZANTOR_E2E_SCREENSHOT=<file.png> the screen under the main window is saved once every server page
// has loaded; with ZANTOR_E2E_MENU=<menu entry name> that entry is chosen next and the screen saved
// again as <file>-<entry>.png. With ZANTOR_E2E_SCENARIO=<name> the scenario a window folder
// registered under that name runs next (it goes a user's way through its windows and reports on
// standard error), and the screen is saved as <file>-<name>.png; several names separated by "," run
// in that order, each with its picture. The program then ends (exit code 0; 2 when the login
// failed, 3 when a picture could not be saved or a scenario failed), unless ZANTOR_E2E_STAY=1 keeps
// it running; ZANTOR_E2E_REPORTS names the report folder when none is set. Without these variables
// nothing changes.

#include <QString>

#include <functional>

class LoginAutomation {
public:
    static bool active();
    // When active: every login dialog the program opens is worked as above.
    static void install();

    // A scenario calls done once, with false when its way was blocked.
    using Scenario = std::function<void(std::function<void(bool ok)> done)>;
    static void registerScenario(const QString &name, Scenario scenario);
    // One "zantor: <text>" line on standard error.
    static void say(const QString &text);
};
