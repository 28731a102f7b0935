#include "shell/DesktopIntegration.h"

#include <QApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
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

// The application icon's pictures are read from the resources only when a window system asks for
// one, as PNG by name: an icon made with QIcon::addFile inspects its files at once, which loads
// every image format plugin before the first window is up, and many platforms never ask.
class TGlyphorixIconEngine : public QIconEngine {
 public:
  QIconEngine* clone() const override { return new TGlyphorixIconEngine(*this); }
  bool isNull() override { return false; }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    return {QSize(48, 48), QSize(256, 256)};
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    return size.boundedTo(QSize(256, 256));
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const QSize actual = actualSize(size, mode, state);
    if (actual.isEmpty()) return {};
    // The 48-pixel picture is drawn for small sizes; anything larger comes from the 256 one.
    const int file = actual.width() <= 48 && actual.height() <= 48 ? 0 : 1;
    if (FPictures[file].isNull()) {
      FPictures[file] = QPixmap::fromImage(
          QImageReader(file == 0 ? QStringLiteral(":/icons/glyphorix-48.png")
                                 : QStringLiteral(":/icons/glyphorix-256.png"),
                       "png")
              .read());
    }
    const QPixmap& picture = FPictures[file];
    if (picture.isNull() || picture.size() == actual) return picture;
    return picture.scaled(actual, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    QPixmap picture = pixmap(rect.size() * ratio, mode, state);
    picture.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect.topLeft(), picture);
  }

 private:
  QPixmap FPictures[2];
};

}  // namespace

QIcon GlyphorixIcon() { return QIcon(new TGlyphorixIconEngine); }

void SetGlyphorixIcons(TMainForm& main) {
  const QIcon icon = GlyphorixIcon();
  QApplication::setWindowIcon(icon);
  // Set on each window as well: the floating windows are separate top-level windows, and a
  // window manager shows their own icon rather than the application's.
  main.setWindowIcon(icon);
  if (main.FloatingWindowsMade()) {
    for (QWidget* window : std::initializer_list<QWidget*>{
             &main.EnsureToolForm(), &main.EnsureColorForm(), &main.EnsureEffectsForm()}) {
      window->setWindowIcon(icon);
    }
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
