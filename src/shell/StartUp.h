#pragma once
// The start of a run, from an empty main window to the window on screen: shared by main() and
// the start-up benchmark, so the time measured is the time the program takes.

#include <QStringList>

class TMainForm;

// What the application needs before its main window is made: its names (which also name the
// preferences store) and its style. Call right after the QApplication is constructed.
void PrepareGlyphorixApplication();

// Creates what the main window needs, puts the application icon on it, applies the stored
// preferences (before the command line, so relative names resolve in the working folder of the
// last run; visible floating windows are made and come on screen here, before the main window),
// opens the files named in arguments (argument 0 is the program) and shows the main window.
// Floating windows left closed are made from the event loop, after the main window's first paint.
// True when the store held nothing and no file was opened: the program's first run, which
// main() goes on to start as FirstStart.h says (the benchmarks measure a usual start).
bool StartGlyphorix(TMainForm& main, const QStringList& arguments);
