#include "shell/StartUp.h"

#include <QSettings>

#include "shell/DesktopIntegration.h"
#include "shell/MainForm.h"
#include "shell/MainFormPrefs.h"

void StartGlyphorix(TMainForm& main, const QStringList& arguments) {
  main.CreateForms();
  SetGlyphorixIcons(main);
  {
    QSettings store(kPreferencesOrganization, kPreferencesApplication);
    LoadMainFormPreferences(main, store);
  }
  main.ProcessCommandLine(arguments);
  main.show();
}
