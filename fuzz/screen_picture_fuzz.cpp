// The screen picture import on arbitrary pictures: size, kind, fixed colors and transparency from
// the first bytes, the pixels (palette colors, a few off-palette ones) from the rest, repeated to
// fill up to 320 x 200. The result must hold together: codes within the set, at most 256
// characters, a picture with no inexact cell and no merge shown exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "render/CellLook.h"
#include "transfer/ScreenPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const int width = 8 * (1 + data[0] % 40), height = 8 * (1 + data[1] % 25);
  TScreenPictureOptions options;
  options.Kind = TScreenPictureKind(data[2] % 3);
  if (data[2] & 0x10) options.Background = data[3] & 15;
  if (data[2] & 0x20) options.D022 = data[3] >> 4;
  if (data[2] & 0x40) options.D023 = data[4] & 15;
  const bool withTransparency = data[2] & 0x80;
  const uint8_t* pixels = data + 5;
  const size_t count = size - 5;
  if (count == 0) return 0;

  TRgbImage picture(width, height);
  std::vector<uint8_t> transparent(size_t(width) * size_t(height), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const size_t i = size_t(y) * size_t(width) + size_t(x);
      const uint8_t b = pixels[i % count];
      TRgb c = PaletteColor(b & 15);
      if ((b & 0xF0) == 0xF0) c.r = uint8_t(c.r ^ 3);  // off the palette
      if (withTransparency && (b & 0xF0) == 0xE0) transparent[i] = 1;
      picture.Set(x, y, c);
    }
  const TScreenPicture r = ConvertScreenPicture(IndexPicture(picture, &transparent), options);
  if (r.Screen.Width() != width / 8 || r.Screen.Height() != height / 8) std::abort();
  if (r.Report.Characters > 256 || r.Report.Characters > r.Report.DistinctCells) std::abort();
  if ((r.Report.MergedCells > 0) != (r.Report.DistinctCells > 256)) std::abort();
  for (const TScreenCell& cell : r.Screen.Cells())
    if (cell.Color > 15) std::abort();
  if (r.Report.InexactCells == 0 && r.Report.MergedCells == 0 && r.Report.PaletteExact) {
    // Shown through the program's one cell rule, the screen is the picture.
    TCellLook look;
    look.Multicolor = r.Kind != TScreenPictureKind::Hires;
    look.C64ColorRule = r.Kind == TScreenPictureKind::C64Rule;
    for (int k = 0; k < 3; ++k) look.Globals[k] = r.Slots[size_t(k)];
    uint8_t rowSlots[3];
    RowSlotColors(look, 0, rowSlots);
    for (int row = 0; row < r.Screen.Height(); ++row)
      for (int col = 0; col < r.Screen.Width(); ++col) {
        const TScreenCell cell = r.Screen.At(col, row);
        const TCellRowColors colors = CellRowColors(look, rowSlots, cell.Color);
        for (int y = 0; y < 8; ++y) {
          const uint8_t byte = r.Characters[size_t(8 * cell.Code + y)];
          for (int x = 0; x < 8; ++x) {
            const size_t i = size_t(8 * row + y) * size_t(width) + size_t(8 * col + x);
            const uint8_t shown = CellRowPixel(
                colors, [&](int k) { return (byte >> (7 - k)) & 1; }, x);
            const uint8_t wanted = transparent[i] ? r.Slots[0] : uint8_t(pixels[i % count] & 15);
            if (shown != wanted) std::abort();
          }
        }
      }
  }
  return 0;
}
