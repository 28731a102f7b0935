#include "shell/StartUp.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QSettings>
#include <system_error>

#include "shell/DesktopIntegration.h"
#include "shell/MainForm.h"
#include "shell/MainFormPrefs.h"
#include "shell/ToolbarIcons.h"

TFontConfigurationReader::TFontConfigurationReader() {
  try {
    FThread = std::thread([] { FcInit(); });
  } catch (const std::system_error&) {
    // No thread to be had: Qt reads the configuration itself when it first needs a font.
  }
}

TFontConfigurationReader::~TFontConfigurationReader() { Wait(); }

void TFontConfigurationReader::Wait() {
  if (FThread.joinable()) FThread.join();
}

void PrepareGlyphorixApplication(TFontConfigurationReader& fonts) {
  QApplication::setApplicationName("Glyphorix");
  QApplication::setApplicationDisplayName("Glyphorix");
  QApplication::setOrganizationName("Fennoway");
  UseDrawnToolbarArrows();
  fonts.Wait();
}

void StartGlyphorix(TMainForm& main, const QStringList& arguments) {
  main.CreateForms(/*floatingWindowsLater=*/true);
  SetGlyphorixIcons(main);
  {
    QSettings store(kPreferencesOrganization, kPreferencesApplication);
    LoadMainFormPreferences(main, store);
  }
  main.ProcessCommandLine(arguments);
  // Floating windows left closed are made once the main window is on screen; whatever needs
  // one before then makes them itself.
  main.MakeFloatingWindowsAfterFirstPaint();
  main.show();
}
