#pragma once
// The picture of a screen as the C64 shows it: every cell through the one cell rule
// (ScreenCellPixels), optionally inside its border. Palette indices only; turning them into
// colors is for whoever shows or writes the picture.

#include <cstdint>
#include <vector>

#include "document/CharScreen.h"
#include "render/CellLook.h"

// The border drawn around a screen's picture when asked for, in pixels on each side.
constexpr int kScreenBorderPixels = 32;

struct TIndexImage {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;  // palette index per pixel, row after row
  uint8_t At(int x, int y) const { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
};

// Cells [col0, col0 + cols) x [row0, row0 + rows) of the screen (clipped to it), 8 x 8 pixels
// each, in `set`'s characters; with `border`, kScreenBorderPixels of the border color around.
TIndexImage RenderScreenCells(const TCharsetBytes& set, const TCharScreen& screen,
                              const TCellLook& look, int col0, int row0, int cols, int rows,
                              bool border = false);
// The whole screen.
inline TIndexImage RenderScreen(const TCharsetBytes& set, const TCharScreen& screen,
                                const TCellLook& look, bool border = false) {
  return RenderScreenCells(set, screen, look, 0, 0, screen.Width(), screen.Height(), border);
}
