#pragma once
// The start of a run, from an empty main window to the window on screen: shared by main() and
// the start-up benchmark, so the time measured is the time the program takes.

#include <QStringList>

class TMainForm;

// Creates the single-instance windows, puts the application icon on them, applies the stored
// preferences (before the command line, so relative names resolve in the working folder of the
// last run; visible floating windows come on screen here, before the main window), opens the
// files named in arguments (argument 0 is the program) and shows the main window.
void StartGlyphorix(TMainForm& main, const QStringList& arguments);
