#include "transfer/ExactImport.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <vector>

namespace {

// The picture's importable area as palette indices, one per hi-res pixel or multicolor pair.
struct TPaletteArea {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Index;                 // row after row
  std::array<uint16_t, kCellCount> Colors{};  // per cell (CellIndex), a bit per palette index
  std::array<int, 16> Usage{};                // how many pixels or pairs show each color

  uint8_t At(int x, int y) const { return Index[size_t(y) * size_t(Width) + size_t(x)]; }
};

std::optional<TPaletteArea> PaletteArea(const TRgbImage& picture, bool multicolor) {
  TPaletteArea area;
  const int pixels = std::min(picture.Width, kDisplayWidth);
  // An odd last column has no partner; the brightness conversion drops it too.
  area.Width = multicolor ? pixels / 2 : pixels;
  area.Height = std::min(picture.Height, kDisplayHeight);
  area.Index.resize(size_t(area.Width) * size_t(area.Height));
  const int step = multicolor ? 2 : 1, perCell = multicolor ? 4 : 8;
  for (int y = 0; y < area.Height; ++y)
    for (int x = 0; x < area.Width; ++x) {
      const TRgb c = picture.At(step * x, y);
      if (multicolor && picture.At(step * x + 1, y) != c) return std::nullopt;
      const std::optional<uint8_t> index = ExactPaletteIndex(c);
      if (!index) return std::nullopt;
      area.Index[size_t(y) * size_t(area.Width) + size_t(x)] = *index;
      area.Colors[CellIndex(x / perCell, y / 8)] |= uint16_t(1u << *index);
      ++area.Usage[*index];
    }
  return area;
}

uint16_t SharedMask(const std::array<uint8_t, 3>& slots, int count) {
  uint16_t mask = 0;
  for (int k = 0; k < count; ++k) mask |= uint16_t(1u << (slots[k] & 15));
  return mask;
}

// Every cell has at most one color outside the shared ones.
bool EveryCellFits(const TPaletteArea& area, uint16_t shared) {
  return std::all_of(area.Colors.begin(), area.Colors.end(), [&](uint16_t colors) {
    return std::popcount(uint16_t(colors & ~shared)) <= 1;
  });
}

std::optional<std::array<uint8_t, 3>> ChooseSlots(const TPaletteArea& area, bool multicolor,
                                                  std::array<uint8_t, 3> preferred) {
  const int count = multicolor ? 3 : 1;
  for (uint8_t& p : preferred) p &= 15;
  // Colors by use, most used first; unused ones last, by index.
  std::array<uint8_t, 16> byUse;
  std::iota(byUse.begin(), byUse.end(), uint8_t(0));
  std::stable_sort(byUse.begin(), byUse.end(),
                   [&](uint8_t a, uint8_t b) { return area.Usage[a] > area.Usage[b]; });
  std::array<int, 16> rank{};
  for (int k = 0; k < 16; ++k) rank[byUse[k]] = k;

  // Best first: the most preferred colors kept, then the background kept before the other slots,
  // then the most used colors in the slots, in slot order.
  std::optional<std::array<uint8_t, 3>> best;
  std::array<int, 4> bestKey{};
  std::array<uint8_t, 3> slots = preferred;
  auto consider = [&] {
    std::array<int, 4> key{};
    for (int k = 0; k < count; ++k) {
      const bool kept = slots[k] == preferred[k];
      if (!kept)  // a slot that gives up its color takes one no other slot has
        for (int j = 0; j < count; ++j)
          if (j != k && slots[j] == slots[k]) return;
      key[0] -= kept;
      key[size_t(k) + 1] = kept ? -1 : rank[slots[k]];
    }
    if (best && key >= bestKey) return;
    if (!EveryCellFits(area, SharedMask(slots, count))) return;
    best = slots;
    bestKey = key;
  };
  for (int a = 0; a < 16; ++a) {
    slots[0] = uint8_t(a);
    if (!multicolor) {
      consider();
      continue;
    }
    for (int b = 0; b < 16; ++b)
      for (int c = 0; c < 16; ++c) {
        slots[1] = uint8_t(b);
        slots[2] = uint8_t(c);
        consider();
      }
  }
  return best;
}

}  // namespace

std::optional<uint8_t> ExactPaletteIndex(TRgb c) {
  for (int i = 0; i < 16; ++i)
    if (kC64Palette[size_t(i)] == c) return uint8_t(i);
  return std::nullopt;
}

std::optional<std::array<uint8_t, 3>> ChooseExactSlotColors(const TRgbImage& picture,
                                                            bool multicolor,
                                                            std::array<uint8_t, 3> preferred) {
  const std::optional<TPaletteArea> area = PaletteArea(picture, multicolor);
  if (!area) return std::nullopt;
  return ChooseSlots(*area, multicolor, preferred);
}

bool ImportExactPicture(TCharsetDocument& doc, const TRgbImage& picture, bool multicolor) {
  const std::optional<TPaletteArea> area = PaletteArea(picture, multicolor);
  if (!area) return false;
  const std::optional<std::array<uint8_t, 3>> slots = ChooseSlots(
      *area, multicolor, {doc.GlobalBackgroundColor, doc.GlobalColor1, doc.GlobalColor2});
  if (!slots) return false;

  const int count = multicolor ? 3 : 1;
  doc.Multicolor = multicolor;
  doc.SetViewMode(csvm1x1);
  for (int k = 0; k < count; ++k) {
    doc.SetSlotColor(k, (*slots)[size_t(k)]);
    // A document that shows line colors shows these instead of the slots.
    if (doc.LineBasedColor) doc.LineColors[size_t(k)].fill((*slots)[size_t(k)]);
  }
  const uint16_t shared = SharedMask(*slots, count);
  for (int cell = 0; cell < kCellCount; ++cell)
    if (const uint16_t own = uint16_t(area->Colors[size_t(cell)] & ~shared))
      doc.ColorRAM[size_t(cell)] = uint8_t(std::countr_zero(own));

  for (int y = 0; y < area->Height; ++y)
    for (int x = 0; x < area->Width; ++x) {
      const uint8_t color = area->At(x, y);
      int value = 3;  // the cell's own color
      for (int k = count - 1; k >= 0; --k)
        if ((*slots)[size_t(k)] == color) value = k;
      if (multicolor) {
        doc.PixelPlane[PlaneIndex(2 * x, y)] = uint8_t(value >> 1);
        doc.PixelPlane[PlaneIndex(2 * x + 1, y)] = uint8_t(value & 1);
      } else {
        doc.PixelPlane[PlaneIndex(x, y)] = value == 0 ? 0 : 1;
      }
    }
  return true;
}
