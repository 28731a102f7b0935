// What the screen window shows for a native file's screen at a zoom: the Qt-free screen
// renderer's picture (every cell through the one cell rule, without the border), each pixel
// zoom x zoom, written as a binary PPM (P6) for the real-display tests to compare their
// screenshots with.
//
//   glyphorix-screen-reference IN.gcs OUT.ppm ZOOM
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include "document/C64Palette.h"
#include "document/CharsetDocument.h"
#include "render/ScreenRender.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s IN.gcs OUT.ppm ZOOM\n", argv[0]);
    return 2;
  }
  const int zoom = std::atoi(argv[3]);
  if (zoom < 1 || zoom > 8) {
    std::fprintf(stderr, "zoom must be 1..8\n");
    return 2;
  }
  TCharsetDocument doc;
  try {
    doc.LoadFromFile(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  if (!doc.Screen) {
    std::fprintf(stderr, "%s: no screen\n", argv[1]);
    return 1;
  }
  const TIndexImage picture =
      RenderScreen(doc.PackCharset(), *doc.Screen, ScreenLookOf(doc.Settings()));
  const int width = picture.Width * zoom, height = picture.Height * zoom;
  std::vector<unsigned char> rgb(size_t(width) * size_t(height) * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const TRgb c = PaletteColor(picture.At(x / zoom, y / zoom));
      unsigned char* out = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
      out[0] = c.r, out[1] = c.g, out[2] = c.b;
    }
  FILE* f = std::fopen(argv[2], "wb");
  if (!f || std::fprintf(f, "P6\n%d %d\n255\n", width, height) < 0 ||
      std::fwrite(rgb.data(), 1, rgb.size(), f) != rgb.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "%s: cannot write\n", argv[2]);
    return 1;
  }
  return 0;
}
