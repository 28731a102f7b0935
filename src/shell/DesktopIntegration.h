#pragma once
// What makes Glyphorix a well-behaved desktop program beyond its windows: the application icon on
// every window the user can see in a task bar or switcher, and the informational command-line
// options, which answer without opening a window or needing a display.

#include <QIcon>
#include <optional>
#include <string>
#include <vector>

#include "document/Version.h"

class TMainForm;

// The application icon, 48 and 256 pixels, from the program's resources.
QIcon GlyphorixIcon();

// Makes the icon the application's and gives it to the main window and the tool, colors and
// effects windows (which are windows of their own). Call after CreateForms.
void SetGlyphorixIcons(TMainForm& main);

// The text to print for "--help" / "-h" or "--version" among the arguments (program name
// excluded, nothing after "--" counts), or nullopt when the program should start normally. The
// first of them wins.
std::optional<std::string> CommandLineInformation(const std::vector<std::string>& arguments);
