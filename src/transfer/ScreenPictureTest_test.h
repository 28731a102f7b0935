#pragma once
// What the screen picture tests share: a screen drawn as the C64 shows it (through the program's
// one cell rule) and pictures written as rows of palette digits.

#include <string>
#include <vector>

#include "render/CellLook.h"
#include "transfer/ScreenPicture.h"

inline TRgbImage RenderScreen(const TCharsetBytes& set, const TCharScreen& screen,
                              const TCellLook& look, const std::array<TRgb, 16>& palette = kC64Palette) {
  TRgbImage out(8 * screen.Width(), 8 * screen.Height());
  uint8_t slots[3];
  RowSlotColors(look, 0, slots);
  for (int row = 0; row < screen.Height(); ++row)
    for (int col = 0; col < screen.Width(); ++col) {
      const TScreenCell cell = screen.At(col, row);
      const TCellRowColors colors = CellRowColors(look, slots, cell.Color);
      for (int y = 0; y < 8; ++y) {
        const uint8_t byte = set[size_t(8 * cell.Code + y)];
        for (int x = 0; x < 8; ++x)
          out.Set(8 * col + x, 8 * row + y,
                  palette[CellRowPixel(colors, [&](int i) { return (byte >> (7 - i)) & 1; }, x) & 15]);
      }
    }
  return out;
}

inline TCellLook LookOfResult(const TScreenPicture& r) {
  TCellLook look;
  look.Multicolor = r.Kind != TScreenPictureKind::Hires;
  look.C64ColorRule = r.Kind == TScreenPictureKind::C64Rule;
  for (int k = 0; k < 3; ++k) look.Globals[k] = r.Slots[size_t(k)];
  return look;
}

// Rows of hex digits (palette indices; '.' transparent) as a picture in `palette`.
inline TRgbImage PictureOfRows(const std::vector<std::string>& rows,
                               std::vector<uint8_t>* transparent = nullptr,
                               const std::array<TRgb, 16>& palette = kC64Palette) {
  TRgbImage out(int(rows[0].size()), int(rows.size()));
  if (transparent) transparent->assign(size_t(out.Width) * size_t(out.Height), 0);
  for (int y = 0; y < out.Height; ++y)
    for (int x = 0; x < out.Width; ++x) {
      const char c = rows[size_t(y)][size_t(x)];
      if (c == '.') {
        if (transparent) (*transparent)[size_t(y) * size_t(out.Width) + size_t(x)] = 1;
        continue;
      }
      out.Set(x, y, palette[size_t(std::stoi(std::string(1, c), nullptr, 16))]);
    }
  return out;
}
