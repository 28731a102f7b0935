#pragma once
// The start of a run, from an empty main window to the window on screen: shared by main() and
// the start-up benchmark, so the time measured is the time the program takes.

#include <QStringList>
#include <thread>

class TMainForm;

// Reads the system's font configuration on a thread of its own. Reading it (dozens of small XML
// files, parsed again on every start) is the largest single cost before the first text can be
// measured; started before the QApplication, it overlaps loading the window system instead of
// delaying the main window. Qt later finds the configuration read and uses it.
class TFontConfigurationReader {
 public:
  TFontConfigurationReader();
  ~TFontConfigurationReader();  // waits
  TFontConfigurationReader(const TFontConfigurationReader&) = delete;
  TFontConfigurationReader& operator=(const TFontConfigurationReader&) = delete;

  // Returns once the configuration is read. Called before any text is measured: Qt would
  // otherwise read it a second time on its own.
  void Wait();

 private:
  std::thread FThread;
};

// What the application needs before its main window is made: its names (which also name the
// preferences store), the style's drawn toolbar arrows and the font configuration (waits for
// fonts). Call right after the QApplication is constructed.
void PrepareGlyphorixApplication(TFontConfigurationReader& fonts);

// Creates what the main window needs, puts the application icon on it, applies the stored
// preferences (before the command line, so relative names resolve in the working folder of the
// last run; visible floating windows are made and come on screen here, before the main window),
// opens the files named in arguments (argument 0 is the program) and shows the main window.
// Floating windows left closed are made from the event loop, after the main window's first paint.
void StartGlyphorix(TMainForm& main, const QStringList& arguments);
