/*
 * Turns a picture back into ECM characters in two passes over its whole 8 x 8 cells. The first
 * reads palette indices and counts colors per bank, which settles the four backgrounds. The second
 * splits each cell into background and ink and requires cells that share an image to agree.
 * Results gather in local copies, so a failure in either pass can simply return.
 */
#include "transfer/EcmImport.h"

#include <array>
#include <optional>

#include "render/CellLook.h"
#include "transfer/ExactImport.h"

namespace {

// The palette index of each picture pixel of the cell at (col, row); nothing when one is not a
// palette color.
std::optional<std::array<uint8_t, 64>> CellColors(const TRgbImage& picture, int col, int row) {
  std::array<uint8_t, 64> colors{};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const std::optional<uint8_t> index = ExactPaletteIndex(picture.At(8 * col + x, 8 * row + y));
      if (!index) return std::nullopt;
      colors[size_t(8 * y + x)] = *index;
    }
  return colors;
}

}  // namespace

bool ImportEcmPicture(TCharsetDocument& doc, const TRgbImage& picture) {
  // Partial cells are dropped: a picture 100 pixels wide gives 12 columns, and its last 4 pixels
  // are not looked at.
  const int columns = std::min(picture.Width / 8, kCellColumns);
  const int rows = std::min(picture.Height / 8, kCellRows);
  std::array<std::array<uint8_t, 64>, kCellCount> cells{};
  std::array<std::array<int, 16>, 4> counts{};  // per bank, how many pixels show each color
  for (int col = 0; col < columns; ++col)
    for (int row = 0; row < rows; ++row) {
      const auto colors = CellColors(picture, col, row);
      if (!colors) return false;
      cells[size_t(CellIndex(col, row))] = *colors;
      // The top two bits of the code select the background, the low six the image: code 130 is
      // bank 2, image 2.
      const int bank = CharacterAtCell(doc.ViewMode(), col, row) >> 6;
      for (uint8_t c : *colors) ++counts[size_t(bank)][c];
    }
  std::array<uint8_t, 4> backgrounds{};
  for (int bank = 0; bank < 4; ++bank) {
    uint8_t best = doc.SlotColor(EcmBackgroundSlot(64 * bank));
    // Only a strictly higher count replaces the slot's color, so it wins ties, and a bank with no
    // cells in the picture keeps it.
    for (uint8_t c = 0; c < 16; ++c)
      if (counts[size_t(bank)][c] > counts[size_t(bank)][best]) best = c;
    backgrounds[size_t(bank)] = best;
  }

  // The images and colors, checked in full before the document is touched.
  std::array<std::array<uint8_t, 64>, 64> images{};
  std::array<bool, 64> imageSeen{};
  TColorRAM colorRAM = doc.ColorRAM;
  for (int col = 0; col < columns; ++col)
    for (int row = 0; row < rows; ++row) {
      const int code = CharacterAtCell(doc.ViewMode(), col, row);
      const uint8_t background = backgrounds[size_t(code >> 6)];
      std::optional<uint8_t> ink;
      std::array<uint8_t, 64> bits{};
      for (int i = 0; i < 64; ++i) {
        const uint8_t c = cells[size_t(CellIndex(col, row))][size_t(i)];
        if (c == background) continue;
        if (ink && *ink != c) return false;  // two colors besides the background
        ink = c;
        bits[size_t(i)] = 1;
      }
      const size_t image = size_t(code & 63);
      // Codes 5 and 69 share image 5. A cell showing only background counts as an empty image, so
      // it also clashes with a drawn one.
      if (imageSeen[image] && images[image] != bits) return false;  // the banks disagree
      imageSeen[image] = true;
      images[image] = bits;
      if (ink) colorRAM[size_t(CellIndex(col, row))] = *ink;
    }

  for (int bank = 0; bank < 4; ++bank)
    doc.SetSlotColor(EcmBackgroundSlot(64 * bank), backgrounds[size_t(bank)]);
  doc.ColorRAM = colorRAM;
  // The plane holds 32 characters a row: for character 33, pixel 10 goes to x 10, y 9.
  for (int c = 0; c < 64; ++c) {
    if (!imageSeen[size_t(c)]) continue;
    for (int i = 0; i < 64; ++i)
      doc.PixelPlane[PlaneIndex(8 * (c % 32) + i % 8, 8 * (c / 32) + i / 8)] =
          images[size_t(c)][size_t(i)];
  }
  return true;
}
