// Glyphorix, the desktop program: start-up and shut-down.
#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <memory>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "shell/DesktopIntegration.h"
#include "shell/FirstStart.h"
#include "shell/MainForm.h"
#include "shell/MainFormPrefs.h"
#include "shell/StartUp.h"

namespace {

// Nothing a command throws may cross the event loop: what the command boundary did not catch
// is shown here, in the program's one error box.
class TGlyphorixApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
      QMessageBox::critical(activeWindow(), "Glyphorix", QString::fromLocal8Bit(e.what()));
    } catch (...) {
      QMessageBox::critical(activeWindow(), "Glyphorix", "Unknown error");
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  // --help and --version answer before any window system is touched, so they work without a
  // display.
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  if (const auto text = CommandLineInformation(arguments)) {
    std::fputs(text->c_str(), stdout);
    return 0;
  }
  TGlyphorixApplication app(argc, argv);
  PrepareGlyphorixApplication();

  TMainForm mainForm;
  if (StartGlyphorix(mainForm, QApplication::arguments())) StartFirstTime(mainForm);
  const TExitPreferences atExit(mainForm);
  const int result = app.exec();
  // The preferences are written here, while every window still exists, as they were when the
  // main window closed. Only a normal exit writes them, so a run that failed leaves the last
  // good settings.
  if (result == 0) {
    const std::unique_ptr<QSettings> store = OpenPreferenceStore();
    SavePreferences(*store, atExit.Values());
  }
  return result;
}
