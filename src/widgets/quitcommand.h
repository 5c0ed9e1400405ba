#pragma once

#include <functional>

// Every way of ending the program (the menu, closing the main window, a language error, the reset
// of the settings, the end of a download) runs the one quit command that the running program installs.
void SetQuitCommand(std::function<void()> command);
// Runs the installed command; nothing when none is installed.
void RunQuitCommand();
