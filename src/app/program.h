#pragma once

// The whole program behind main(): the application object, every window
// registration, the login and the event loop. beforeLoad runs after the
// registrations, before the main window loads (the end-to-end run's
// program adds its drivers there).

#include <functional>

// Every folder's windows and page operations in the window registry (tests
// and benchmarks that build the program's world without its main()).
void registerEveryWindow();

int runProgram(int argc, char *argv[], const std::function<void()> &beforeLoad = {});
