/*
 * Draws a rectangle of screen cells as palette indices: the request is clipped to the screen, the
 * image is filled with the border color, and each cell's 64 pixels are then copied over it.
 */
#include "render/ScreenRender.h"

#include <algorithm>

TIndexImage RenderScreenCells(const TCharsetBytes& set, const TCharScreen& screen,
                              const TCellLook& look, int col0, int row0, int cols, int rows,
                              bool border) {
  const int left = std::clamp(col0, 0, screen.Width()), top = std::clamp(row0, 0, screen.Height());
  // Clamping from left rather than 0 keeps the width from going negative. On a screen 3 wide, col0
  // 2 and cols 5 leave one column.
  const int right = std::clamp(col0 + cols, left, screen.Width());
  const int bottom = std::clamp(row0 + rows, top, screen.Height());
  const int margin = border ? kScreenBorderPixels : 0;
  TIndexImage image;
  image.Width = 8 * (right - left) + 2 * margin;
  image.Height = 8 * (bottom - top) + 2 * margin;
  image.Pixels.assign(size_t(image.Width) * size_t(image.Height), screen.Border & 15);
  uint8_t cell[64];
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const TScreenCell& c = screen.At(x, y);
      ScreenCellPixels(look, &set[8 * size_t(CellImage(look, c.Code))], c.Color, c.Code, cell);
      // Offsets count from the clipped corner, so the first drawn cell lands just inside the
      // margin.
      uint8_t* out = &image.Pixels[size_t(margin + 8 * (y - top)) * image.Width + margin +
                                   8 * (x - left)];
      for (int row = 0; row < 8; ++row)
        for (int i = 0; i < 8; ++i) out[size_t(row) * image.Width + i] = cell[8 * row + i] & 15;
    }
  return image;
}
