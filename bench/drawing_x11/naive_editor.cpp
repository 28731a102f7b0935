// The baselines of the drawing benchmark: a pixel editor as simple editors are written. It keeps
// the 256 x 64 display pixels in an array; every motion event with the left button held sets
// the pixel under the pointer and repaints the whole window, one QPainter::fillRect per display
// pixel, whether or not the pixel changed. Any key clears the picture, so the benchmark can undo
// a gesture here as it does in Glyphorix.
// - naive (the default): Qt's merging of queued motion events is off and each event repaints at
//   once, so it really handles (and paints for) every event it is sent;
// - plain: Qt's own event handling, as a straightforward Qt editor has it: motion events merged
//   while it is busy, and each change asks for an update that Qt paints when it gets to it.
//
//   naive-editor ZOOM WIDTH HEIGHT [plain]
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kColumns = 256;
constexpr int kRows = 64;

class TNaiveEditor : public QWidget {
 public:
  TNaiveEditor(int zoom, bool plain) : Zoom(zoom), Plain(plain) {
    setWindowTitle(plain ? "Plain Qt pixel editor" : "Naive pixel editor");
    Pixels.fill(0);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override { Paint(event); }

  void mouseMoveEvent(QMouseEvent* event) override {
    if (event->buttons() & Qt::LeftButton) Paint(event);
  }

  void keyPressEvent(QKeyEvent*) override {
    Pixels.fill(0);
    Show();
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int columns = std::min(kColumns, (width() + Zoom - 1) / Zoom);
    const int rows = std::min(kRows, (height() + Zoom - 1) / Zoom);
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < columns; ++x) {
        painter.fillRect(x * Zoom, y * Zoom, Zoom, Zoom,
                         Pixels[size_t(y * kColumns + x)] ? Qt::white : Qt::black);
      }
    }
  }

 private:
  void Paint(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int x = at.x() / Zoom, y = at.y() / Zoom;
    if (at.x() >= 0 && at.y() >= 0 && x < kColumns && y < kRows)
      Pixels[size_t(y * kColumns + x)] = 1;
    Show();
  }

  void Show() {
    if (Plain)
      update();
    else
      repaint();
  }

  const int Zoom;
  const bool Plain;
  std::array<uint8_t, kColumns * kRows> Pixels;
};

}  // namespace

int main(int argc, char** argv) {
  const bool plain = argc == 5 && std::strcmp(argv[4], "plain") == 0;
  if (argc != 4 && !plain) {
    std::fprintf(stderr, "usage: naive-editor ZOOM WIDTH HEIGHT [plain]\n");
    return 2;
  }
  QApplication app(argc, argv);
  // Only after the application is made: the xcb platform switches the merging on as it starts.
  if (!plain) QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
  TNaiveEditor editor(std::atoi(argv[1]), plain);
  editor.setGeometry(0, 0, std::atoi(argv[2]), std::atoi(argv[3]));
  editor.show();
  return app.exec();
}
