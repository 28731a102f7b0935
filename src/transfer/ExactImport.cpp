#include "transfer/ExactImport.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <vector>

namespace {

// The picture's importable area as palette indices, one per hi-res pixel or multicolor pair, or,
// under the C64 color RAM rule, one per pixel, since each cell may turn out to be either kind.
struct TPaletteArea {
  int Width = 0, Height = 0;
  bool PerPixel = false;                      // the rule's area: pixels, pairs checked per cell
  std::vector<uint8_t> Index;                 // row after row
  std::array<uint16_t, kCellCount> Colors{};  // per cell (CellIndex), a bit per palette index
  std::array<bool, kCellCount> UnequalPair{};  // per cell: some pair shows two colors
  std::array<int, 16> Usage{};                // how many pixels or pairs show each color

  uint8_t At(int x, int y) const { return Index[size_t(y) * size_t(Width) + size_t(x)]; }
};

std::optional<TPaletteArea> PaletteArea(const TRgbImage& picture, bool multicolor, bool rule) {
  TPaletteArea area;
  const int pixels = std::min(picture.Width, kDisplayWidth);
  area.PerPixel = multicolor && rule;
  // An odd last column has no partner; the brightness conversion drops it too.
  area.Width = area.PerPixel ? pixels / 2 * 2 : multicolor ? pixels / 2 : pixels;
  area.Height = std::min(picture.Height, kDisplayHeight);
  area.Index.resize(size_t(area.Width) * size_t(area.Height));
  const int step = multicolor && !rule ? 2 : 1, perCell = 8 / step;
  for (int y = 0; y < area.Height; ++y)
    for (int x = 0; x < area.Width; ++x) {
      const TRgb c = picture.At(step * x, y);
      const int cell = CellIndex(x / perCell, y / 8);
      if (step == 2 && picture.At(step * x + 1, y) != c) return std::nullopt;
      if (area.PerPixel && x % 2 == 1 && picture.At(x - 1, y) != c) area.UnequalPair[cell] = true;
      const std::optional<uint8_t> index = ExactPaletteIndex(c);
      if (!index) return std::nullopt;
      area.Index[size_t(y) * size_t(area.Width) + size_t(x)] = *index;
      area.Colors[cell] |= uint16_t(1u << *index);
      ++area.Usage[*index];
    }
  return area;
}

uint16_t SharedMask(const std::array<uint8_t, 3>& slots, int count) {
  uint16_t mask = 0;
  for (int k = 0; k < count; ++k) mask |= uint16_t(1u << (slots[k] & 15));
  return mask;
}

// At most one color in `colors`, and (for the rule) one that color RAM bits 0..2 can give.
bool OneColorAtMost(uint16_t colors, bool belowEight) {
  return std::popcount(colors) <= 1 && (!belowEight || colors < (1u << 8));
}

// How a cell under the rule can show its colors: as a hi-res cell (the background and one color
// 0..7) and as a multicolor cell (equal pairs, the three shared colors and one color 0..7).
struct TCellFit {
  bool Hires, Multicolor;
};

TCellFit FitUnderRule(const TPaletteArea& area, int cell, const std::array<uint8_t, 3>& slots) {
  const uint16_t colors = area.Colors[size_t(cell)];
  return {OneColorAtMost(uint16_t(colors & ~SharedMask(slots, 1)), true),
          !area.UnequalPair[size_t(cell)] &&
              OneColorAtMost(uint16_t(colors & ~SharedMask(slots, 3)), true)};
}

// Every cell can show its colors: at most one color outside the shared ones, or under the rule
// one of the two kinds fits.
bool EveryCellFits(const TPaletteArea& area, const std::array<uint8_t, 3>& slots, int count) {
  const uint16_t shared = SharedMask(slots, count);
  for (int cell = 0; cell < kCellCount; ++cell) {
    if (area.PerPixel) {
      const TCellFit fit = FitUnderRule(area, cell, slots);
      if (!fit.Hires && !fit.Multicolor) return false;
    } else if (!OneColorAtMost(uint16_t(area.Colors[size_t(cell)] & ~shared), false)) {
      return false;
    }
  }
  return true;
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
    if (!EveryCellFits(area, slots, count)) return;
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

// The pixel value (slot number, 3 = the cell's own color) of `color` among the shared colors.
int SlotValue(const std::array<uint8_t, 3>& slots, int count, uint8_t color) {
  int value = 3;
  for (int k = count - 1; k >= 0; --k)
    if (slots[size_t(k)] == color) value = k;
  return value;
}

// The rule's import of the pixels and color RAM, cell by cell, each in a kind that shows it.
// Where both kinds show a cell the kind its color RAM already has wins, so a set exported as a
// picture comes back as it was; a cell drawn only in shared colors is otherwise taken as
// multicolor, one with a color of its own as hi-res.
void WriteCellsUnderRule(TCharsetDocument& doc, const TPaletteArea& area,
                         const std::array<uint8_t, 3>& slots) {
  const int cellsWide = (area.Width + 7) / 8, cellsHigh = (area.Height + 7) / 8;
  for (int col = 0; col < cellsWide; ++col)
    for (int row = 0; row < cellsHigh; ++row) {
      const int cell = CellIndex(col, row);
      uint8_t& ram = doc.ColorRAM[size_t(cell)];
      const uint16_t colors = area.Colors[size_t(cell)];
      const uint16_t beyondBackground = uint16_t(colors & ~SharedMask(slots, 1));
      const uint16_t own = uint16_t(colors & ~SharedMask(slots, 3));
      const TCellFit fit = FitUnderRule(area, cell, slots);
      bool pairs;
      if (beyondBackground == 0) {
        pairs = ram & 8;  // only the background: either kind shows it, the color RAM stays
      } else if (fit.Hires && fit.Multicolor) {
        const uint8_t hiresColor = uint8_t(std::countr_zero(beyondBackground));
        pairs = own ? (ram & 8) != 0 : !(!(ram & 8) && ram == hiresColor);
      } else {
        pairs = fit.Multicolor;
      }
      if (beyondBackground != 0) {
        if (!pairs)
          ram = uint8_t(std::countr_zero(beyondBackground));
        else if (own)
          ram = uint8_t(std::countr_zero(own) | 8);
        else
          ram = uint8_t(ram | 8);  // the %11 color does not show; bits 0..2 stay
      }
      for (int y = 8 * row; y < std::min(8 * row + 8, area.Height); ++y)
        for (int x = 8 * col; x < std::min(8 * col + 8, area.Width); ++x) {
          const uint8_t color = area.At(x, y);
          const int value = pairs ? SlotValue(slots, 3, color) : color == slots[0] ? 0 : 3;
          // In a pair the left pixel holds the high bit.
          const int bit = pairs ? (x % 2 ? value & 1 : value >> 1) : value != 0;
          doc.PixelPlane[PlaneIndex(x, y)] = uint8_t(bit);
        }
    }
}

}  // namespace

std::optional<uint8_t> ExactPaletteIndex(TRgb c) {
  for (int i = 0; i < 16; ++i)
    if (kC64Palette[size_t(i)] == c) return uint8_t(i);
  return std::nullopt;
}

std::optional<std::array<uint8_t, 3>> ChooseExactSlotColors(const TRgbImage& picture,
                                                            bool multicolor,
                                                            std::array<uint8_t, 3> preferred,
                                                            bool c64Rule) {
  const std::optional<TPaletteArea> area = PaletteArea(picture, multicolor, c64Rule);
  if (!area) return std::nullopt;
  return ChooseSlots(*area, multicolor, preferred);
}

bool ImportExactPicture(TCharsetDocument& doc, const TRgbImage& picture, bool multicolor) {
  const std::optional<TPaletteArea> area = PaletteArea(picture, multicolor, doc.C64ColorRule);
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
  if (area->PerPixel) {
    WriteCellsUnderRule(doc, *area, *slots);
    return true;
  }
  const uint16_t shared = SharedMask(*slots, count);
  for (int cell = 0; cell < kCellCount; ++cell)
    if (const uint16_t own = uint16_t(area->Colors[size_t(cell)] & ~shared))
      doc.ColorRAM[size_t(cell)] = uint8_t(std::countr_zero(own));

  for (int y = 0; y < area->Height; ++y)
    for (int x = 0; x < area->Width; ++x) {
      const int value = SlotValue(*slots, count, area->At(x, y));
      if (multicolor) {
        doc.PixelPlane[PlaneIndex(2 * x, y)] = uint8_t(value >> 1);
        doc.PixelPlane[PlaneIndex(2 * x + 1, y)] = uint8_t(value & 1);
      } else {
        doc.PixelPlane[PlaneIndex(x, y)] = value == 0 ? 0 : 1;
      }
    }
  return true;
}
