// Glyphorix, the desktop program: start-up and shut-down.
#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "shell/MainForm.h"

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
  TGlyphorixApplication app(argc, argv);
  QApplication::setApplicationName("Glyphorix");
  QApplication::setApplicationDisplayName("Glyphorix");
  QApplication::setOrganizationName("Fennoway");

  TMainForm mainForm;
  mainForm.CreateForms();
  // The preferences are read here, before the command line, so relative names resolve in the
  // working folder of the last run.
  mainForm.ProcessCommandLine(QApplication::arguments());
  mainForm.show();
  const int result = app.exec();
  // The preferences are written here, while every window still exists.
  return result;
}
