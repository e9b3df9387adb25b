#pragma once

// For the end-to-end test only: with ZANTOR_E2E_LOGIN="user:password" the
// login dialog logs in by itself through its own controls; with
// ZANTOR_E2E_SCREENSHOT=<file.png> the main window is saved as a picture
// once the login is through and the program ends (exit code 0; 2 when the
// login failed). Message boxes are then answered with their default button
// and written to standard error. Without these variables nothing changes.

class login;

class LoginAutomation {
public:
    static bool active();
    static void attach(login *dialog);
};
