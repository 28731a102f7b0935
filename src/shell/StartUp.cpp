#include "shell/StartUp.h"

#include <QApplication>
#include <QSettings>
#include <memory>

#include "shell/DesktopIntegration.h"
#include "shell/GlyphorixStyle.h"
#include "shell/MainForm.h"
#include "shell/MainFormPrefs.h"

void PrepareGlyphorixApplication() {
  // No display name is set: Qt appends one set explicitly to every window title on X11
  // (" — Glyphorix"), and every window here has its own full caption. Unset, the display name
  // still reads "Glyphorix", taken from the application name.
  QApplication::setApplicationName("Glyphorix");
  QApplication::setOrganizationName("Fennoway");
  UseGlyphorixStyle();
}

bool StartGlyphorix(TMainForm& main, const QStringList& arguments) {
  main.CreateForms(/*floatingWindowsLater=*/true);
  SetGlyphorixIcons(main);
  bool firstRun = false;
  {
    const std::unique_ptr<QSettings> store = OpenPreferenceStore();
    firstRun = store->allKeys().isEmpty();
    LoadMainFormPreferences(main, *store);
  }
  main.ProcessCommandLine(arguments);
  // Floating windows left closed are made once the main window is on screen; whatever needs
  // one before then makes them itself.
  main.MakeFloatingWindowsAfterFirstPaint();
  main.show();
  return firstRun && main.Children().isEmpty();
}
