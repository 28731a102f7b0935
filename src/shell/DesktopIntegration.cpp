#include "shell/DesktopIntegration.h"

#include <QApplication>
#include <QWidget>

#include "shell/MainForm.h"
#include "shell/palettes/ColorForm.h"
#include "shell/palettes/EffectsForm.h"
#include "shell/palettes/ToolForm.h"

namespace {

constexpr const char* kUsage =
    "Usage: glyphorix [OPTION] [FILE...]\n"
    "Glyphorix, the C64 character set editor.\n"
    "\n"
    "Opens each FILE in a window of its own: a Glyphorix character set (.gcs), or C64 data\n"
    "(.prg, .p00, .c64, ...) imported from its start. A name that is not absolute is looked for\n"
    "in the working folder of the last run. Files that cannot be opened are passed over.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "The standard Qt options (-platform, -style, ...) are accepted as well.\n"
    "Conversions between formats without a window: see glyphorix-cli --help.\n";

}  // namespace

QIcon GlyphorixIcon() {
  QIcon icon;
  icon.addFile(QStringLiteral(":/icons/glyphorix-48.png"), QSize(48, 48));
  icon.addFile(QStringLiteral(":/icons/glyphorix-256.png"), QSize(256, 256));
  return icon;
}

void SetGlyphorixIcons(TMainForm& main) {
  const QIcon icon = GlyphorixIcon();
  QApplication::setWindowIcon(icon);
  // Set on each window as well: the floating windows are separate top-level windows, and a
  // window manager shows their own icon rather than the application's.
  for (QWidget* window :
       std::initializer_list<QWidget*>{&main, main.ToolForm, main.ColorForm, main.EffectsForm}) {
    if (window) window->setWindowIcon(icon);
  }
}

std::optional<std::string> CommandLineInformation(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--") break;
    if (argument == "--help" || argument == "-h") return std::string(kUsage);
    if (argument == "--version") return std::string("glyphorix ") + kGlyphorixVersion + "\n";
  }
  return std::nullopt;
}
