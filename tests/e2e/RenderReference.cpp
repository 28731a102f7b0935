// What the charset grid shows for a native file, as the document window sets the grid up for a
// zoom and the Grid switch: the real renderer's full picture, written as a binary PPM (P6) for
// the real-display tests to compare their screenshots with.
//
//   glyphorix-render-reference IN.gcs OUT.ppm ZOOM GRID(0|1) MULTICOLOR(0|1|file)
#include <QApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "view/CharsetGrid.h"
#include "view/EditorLook.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s IN.gcs OUT.ppm ZOOM GRID MULTICOLOR\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int zoom = std::atoi(argv[3]);
  const bool grid = std::string(argv[4]) == "1";
  const std::string multicolor = argv[5];
  TC64CharsetGrid charsetGrid;
  ApplyEditorLook(charsetGrid);
  try {
    charsetGrid.Document().LoadFromFile(argv[1]);
    charsetGrid.SyncFromDocument();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  if (multicolor != "file") charsetGrid.SetMulticolor(multicolor == "1");
  // As the document window does it (TMDIChild::SetZoom).
  charsetGrid.SetZoom(zoom);
  if (grid) {
    charsetGrid.SetGridStyle(gsMajorMinor);
    charsetGrid.SetGridLineWidth(zoom <= 5 ? 0 : 1);
    charsetGrid.SetMajorGridLineWidth(zoom <= 5 ? 1 : 2);
  } else {
    charsetGrid.SetGridStyle(gsNone);
  }
  charsetGrid.ComputeDisplayColors();
  QImage image(kDisplayWidth * zoom, kDisplayHeight * zoom, QImage::Format_BGR888);
  charsetGrid.Renderer().Render({image.bits(), image.width(), image.height(), image.bytesPerLine()});
  if (!image.convertToFormat(QImage::Format_RGB888).save(QString::fromLocal8Bit(argv[2]), "PPM")) {
    std::fprintf(stderr, "%s: cannot write\n", argv[2]);
    return 1;
  }
  return 0;
}
