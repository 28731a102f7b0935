/*
 * Turns an indexed picture into screen codes, color RAM and character bytes in passes that depend
 * on their order. The first pass gathers which colors each cell shows; from that the shared colors
 * are settled, and with them each cell is fitted on its own. The fits, kept row by row, then
 * either name characters of a given set or are shared and merged into a new one and numbered. The
 * finished result stands by itself, so describing it or applying it to a document are separate
 * later steps. Reading a file checks the size before the picture is handed on.
 */
#include "transfer/ScreenPicture.h"

#include <algorithm>
#include <bit>
#include <map>
#include <unordered_map>

#include "document/FileIO.h"
#include "transfer/BitmapReader.h"
#include "transfer/CellFit.h"
#include "transfer/PngFile.h"
#include "transfer/ScreenPictureMerge.h"

namespace {

using TSlots = std::array<uint8_t, 3>;

// What the choice of shared colors needs to know of a cell: the colors it shows and whether a
// pair of its pixels shows two (so that it can only be a hi-res cell).
struct TCellColors {
  // One bit per palette index 0 to 15. Transparent pixels set no bit, so a wholly transparent cell
  // has mask 0.
  uint16_t Mask = 0;
  bool UnequalPair = false;
  // Cells equal in both fields fall on one map key, so ChooseSlots tests each combination once and
  // adds its count.
  bool operator<(const TCellColors& o) const {
    return Mask != o.Mask ? Mask < o.Mask : UnequalPair < o.UnequalPair;
  }
};

// True also for no color at all. Under the rule the color must be 0 to 7, as bit 3 of color RAM
// tells the cell's kind: mask 0x80 (color 7) passes, 0x100 (color 8) does not.
bool OneColorAtMost(uint16_t colors, bool rule) {
  return std::popcount(colors) <= 1 && (!rule || colors < 0x100);
}

// Takes away the colors a cell gets for free and asks whether at most one is left. With slots 0,
// 2, 4 a cell of colors 0, 2, 4 and 7 has mask 0x95: as pairs 0x80 remains, one color, so it fits;
// as hi-res 0x94 remains, three colors, so it does not.
bool CellIsExact(const TCellColors& cell, TScreenPictureKind kind, const TSlots& s) {
  const uint16_t background = uint16_t(1u << s[0]);
  const uint16_t shared = uint16_t(background | 1u << s[1] | 1u << s[2]);
  const bool rule = kind == TScreenPictureKind::C64Rule;
  const bool hires = OneColorAtMost(uint16_t(cell.Mask & ~background), rule);
  const bool pairs = !cell.UnequalPair && OneColorAtMost(uint16_t(cell.Mask & ~shared), rule);
  switch (kind) {
    case TScreenPictureKind::Hires: return hires;
    case TScreenPictureKind::Multicolor: return pairs;
    case TScreenPictureKind::C64Rule: return hires || pairs;
  }
  return false;
}

// The shared colors: those given, the others chosen so that the most cells are exact; among
// equally good choices the most used background, then the most used other two.
TSlots ChooseSlots(const std::map<TCellColors, int>& cells, const std::array<int64_t, 16>& usage,
                   const TScreenPictureOptions& options) {
  // The first maximum wins, so a tie goes to the lower index, and a picture with no opaque pixel
  // gives 0.
  const uint8_t mostUsed =
      uint8_t(std::max_element(usage.begin(), usage.end()) - usage.begin());
  // A hi-res cell shows no shared color but the background, so there is nothing to search; the
  // other two slots get fixed values.
  if (options.Kind == TScreenPictureKind::Hires)
    return {uint8_t(options.Background.value_or(mostUsed) & 15), 1, 2};
  // A given color becomes a half-open range of one value, so the loops below run over it without a
  // special case.
  auto range = [](const std::optional<uint8_t>& given) {
    return given ? std::pair<int, int>(*given & 15, (*given & 15) + 1) : std::pair<int, int>(0, 16);
  };
  const auto [b0, b1] = range(options.Background);
  const auto [c0, c1] = range(options.D022);
  const auto [d0, d1] = range(options.D023);
  // True only when both are free. If one is given, its place matters and the two must not be
  // swapped.
  const bool symmetric = !options.D022 && !options.D023;
  TSlots best{uint8_t(b0), uint8_t(c0), uint8_t(d0)};
  // Lower than a real key, so the first candidate is always taken.
  std::array<int64_t, 3> bestKey{-1, -1, -1};
  for (int b = b0; b < b1; ++b)
    for (int c = c0; c < c1; ++c)
      for (int d = d0; d < d1; ++d) {
        // With nothing given this leaves 16 x 120 = 1920 candidates.
        if (symmetric && d <= c) continue;  // either order fits the same cells
        const TSlots s{uint8_t(b), uint8_t(c), uint8_t(d)};
        int64_t exact = 0;
        for (const auto& [colors, count] : cells)
          if (CellIsExact(colors, options.Kind, s)) exact += count;
        // Arrays compare from the front: usage decides only between equal counts of exact cells,
        // and on a full tie the earlier candidate stays.
        const std::array<int64_t, 3> key{exact, usage[size_t(b)], usage[size_t(c)] + usage[size_t(d)]};
        if (key > bestKey) {
          bestKey = key;
          best = s;
        }
      }
  // The key uses the sum of both usages and so says nothing of their order; the more used color is
  // put in slot 1 here.
  if (symmetric && usage[best[2]] > usage[best[1]]) std::swap(best[1], best[2]);
  return best;
}

// Needs the chosen background, so it can run only after ChooseSlots.
TCellPixels CellPixelsAt(const TIndexedPicture& picture, int col, int row, uint8_t background) {
  TCellPixels px{};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint8_t c = picture.At(8 * col + x, 8 * row + y);
      px[size_t(8 * y + x)] = c == kTransparentIndex ? background : c;
    }
  return px;
}

// Row 0 goes into the lowest byte and row 7 into the highest. ConvertScreenPicture unpacks its
// patterns in the same order; the two must agree.
TCellBits BitsOfCharacter(const TCharsetBytes& set, int code) {
  TCellBits bits = 0;
  for (int y = 0; y < 8; ++y) bits |= TCellBits(set[size_t(8 * code + y)]) << (8 * y);
  return bits;
}

}  // namespace

void CheckScreenPictureSize(int width, int height) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  // Zero passes the remainder test, so it is refused by the comparison before it.
  if (width <= 0 || height <= 0 || width % 8 || height % 8)
    throw EScreenPicture("the picture is " + size +
                         " pixels; a screen picture's width and height must be multiples of 8");
  if (width > kScreenPictureMaxSide || height > kScreenPictureMaxSide)
    throw EScreenPicture("the picture is larger than " + std::to_string(kScreenPictureMaxSide) +
                         " pixels on a side; a screen holds at most " +
                         std::to_string(kScreenMaxSide) + " x " + std::to_string(kScreenMaxSide) +
                         " cells");
}

TScreenPicture ConvertScreenPicture(const TIndexedPicture& picture,
                                    const TScreenPictureOptions& options) {
  // Comes first because the cell counts and buffers below rely on whole cells and bounded sides.
  CheckScreenPictureSize(picture.Width, picture.Height);
  const int cols = picture.Width / 8, rows = picture.Height / 8;
  TScreenPicture out;
  out.Kind = options.Kind;
  out.Report.Palette = picture.Palette;
  out.Report.PaletteExact = picture.Exact;
  out.Report.OffPalettePixels = picture.InexactPixels;

  std::array<int64_t, 16> usage{};
  std::map<TCellColors, int> cellColors;
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < cols; ++col) {
      TCellColors cell;
      for (int y = 8 * row; y < 8 * row + 8; ++y)
        for (int x = 8 * col; x < 8 * col + 8; ++x) {
          const uint8_t c = picture.At(x, y);
          // An odd x always has its neighbor in the same cell. The test stands before the skip of
          // transparent pixels, so a pair with one transparent and one drawn pixel counts as
          // unequal.
          if (x % 2 == 1 && c != picture.At(x - 1, y)) cell.UnequalPair = true;
          if (c == kTransparentIndex) continue;
          cell.Mask |= uint16_t(1u << c);
          ++usage[c];
        }
      ++cellColors[cell];
    }
  out.Slots = ChooseSlots(cellColors, usage, options);

  TCellChoices choices;
  // The rule allows both ways of showing a cell; the other kinds allow one each.
  choices.Hires = options.Kind != TScreenPictureKind::Multicolor;
  choices.Pairs = options.Kind != TScreenPictureKind::Hires;
  choices.Rule = options.Kind == TScreenPictureKind::C64Rule;
  choices.Slots = out.Slots;

  std::vector<TCellFit> fits(size_t(cols) * size_t(rows));
  // The 256 characters are unpacked once here rather than again for each cell.
  std::vector<TCellBits> onto;
  if (options.OntoSet)
    for (int code = 0; code < 256; ++code) onto.push_back(BitsOfCharacter(*options.OntoSet, code));
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < cols; ++col) {
      const TCellPixels px = CellPixelsAt(picture, col, row, out.Slots[0]);
      TCellFit& fit = fits[size_t(row) * size_t(cols) + size_t(col)];
      if (options.OntoSet) {
        // Code 0 is taken unconditionally to give fit a first value. The strict comparison then
        // keeps the lowest code among equally close ones, and an exact match ends the search.
        int bestCode = 0;
        for (int code = 0; code < 256; ++code) {
          const TCellFit f = FitCellOnto(px, choices, onto[size_t(code)]);
          if (code == 0 || f.Wrong < fit.Wrong) {
            fit = f;
            bestCode = code;
          }
          if (fit.Wrong == 0) break;
        }
        fit.Bits = TCellBits(bestCode);  // the code, for the screen below
      } else {
        fit = FitCell(px, choices);
      }
      if (fit.Wrong > 0) {
        ++out.Report.InexactCells;
        out.Report.InexactPixels += fit.Wrong;
      }
    }

  out.Screen = TCharScreen(cols, rows);
  out.Screen.Border = out.Slots[0];
  // Relies on being called in cell order for the first cell's color to win. The test is whether a
  // color is present, so a stored color 0 counts. Onto a given set the colors stay empty.
  auto place = [&](int cell, int code) {
    TScreenCell& sc = out.Screen.At(cell % cols, cell / cols);
    sc.Code = uint8_t(code);
    sc.Color = fits[size_t(cell)].Ram;
    if (!options.OntoSet && !out.CharacterColors[size_t(code)]) out.CharacterColors[size_t(code)] = sc.Color;
  };
  // Here Bits holds a code from 0 to 255, not a pattern, so these fits must not reach
  // MergeCharacters.
  if (options.OntoSet) {
    out.Characters = *options.OntoSet;
    std::vector<bool> used(256);
    for (size_t cell = 0; cell < fits.size(); ++cell) {
      place(int(cell), int(fits[cell].Bits));
      used[size_t(fits[cell].Bits)] = true;
    }
    out.Report.DistinctCells = out.Report.Characters = int(std::count(used.begin(), used.end(), true));
    return out;
  }

  // The limit is 256 because a screen code is one byte.
  const TMergedCharacters merged = MergeCharacters(fits, out.Slots, 256);
  out.Report.DistinctCells = merged.Distinct;
  out.Report.Characters = int(merged.Patterns.size());
  out.Report.MergedCells = merged.ChangedCells;
  out.Report.MergedPixels = merged.ChangedPixels;
  // Codes in the order the characters first appear, the empty one at 32 (the C64's space).
  const auto empty = std::find(merged.Patterns.begin(), merged.Patterns.end(), TCellBits(0));
  std::vector<int> code(merged.Patterns.size());
  int next = 0;
  for (size_t p = 0; p < merged.Patterns.size(); ++p) {
    if (merged.Patterns.begin() + long(p) == empty) {
      code[p] = 32;
      continue;
    }
    // Code 32 is left out only when an empty pattern will take it. With 256 patterns, one of them
    // empty, the other 255 take 0 to 31 and 33 to 255, which just fits.
    if (next == 32 && empty != merged.Patterns.end()) ++next;
    code[p] = next++;
  }
  // Codes without a pattern keep the zero bytes they were initialized with.
  for (size_t p = 0; p < merged.Patterns.size(); ++p)
    for (int y = 0; y < 8; ++y)
      out.Characters[size_t(8 * code[p] + y)] = uint8_t(merged.Patterns[p] >> (8 * y));
  for (size_t cell = 0; cell < fits.size(); ++cell) place(int(cell), code[size_t(merged.PatternOfCell[cell])]);
  return out;
}

void ApplyScreenPicture(TCharsetDocument& doc, const TScreenPicture& result) {
  doc.SetViewMode(csvm1x1);
  doc.UnpackCharset(result.Characters);
  // A code without a color leaves its cell's color RAM as it is; for a result mapped onto a set
  // that is true of every code.
  for (int code = 0; code < 256; ++code)
    if (result.CharacterColors[size_t(code)])
      doc.ColorRAM[size_t(CellIndex(code % kCellColumns, code / kCellColumns))] =
          *result.CharacterColors[size_t(code)];
  // The rule needs both flags, since its cells may be multicolor.
  doc.Multicolor = result.Kind != TScreenPictureKind::Hires;
  doc.C64ColorRule = result.Kind == TScreenPictureKind::C64Rule;
  for (int k = 0; k < 3; ++k) {
    doc.SetSlotColor(k, result.Slots[size_t(k)]);
    // With colors kept per line, each line's entry for this slot is overwritten too, so the whole
    // document shows the result's color.
    if (doc.LineBasedColor) doc.LineColors[size_t(k)].fill(result.Slots[size_t(k)]);
  }
  doc.Screen = std::make_unique<TCharScreen>(result.Screen);
  doc.SetModified();
}

// The inexact and merged lines appear only when their cell counts are above zero.
std::vector<std::string> DescribeScreenPicture(const TScreenPictureReport& r) {
  std::vector<std::string> lines;
  if (r.PaletteExact)
    lines.push_back("palette: " + r.Palette);
  else
    lines.push_back("palette: nearest colors of " + r.Palette + ", " +
                    std::to_string(r.OffPalettePixels) + " pixels not exact");
  lines.push_back("characters: " + std::to_string(r.Characters) + " (" +
                  std::to_string(r.DistinctCells) + " distinct cells)");
  if (r.InexactCells > 0)
    lines.push_back("inexact cells: " + std::to_string(r.InexactCells) + ", " +
                    std::to_string(r.InexactPixels) + " pixels show another color");
  if (r.MergedCells > 0)
    lines.push_back("merged: " + std::to_string(r.MergedCells) + " cells changed, " +
                    std::to_string(r.MergedPixels) + " pixels");
  return lines;
}

TRgbImage ReadScreenPictureFile(const std::string& fileName, std::vector<uint8_t>* transparent) {
  // One cell more than a screen holds is read, so that a longer side is seen and refused.
  const int most = kScreenPictureMaxSide + 8;
  static constexpr std::array<uint8_t, 8> kPngSignature = {137, 'P', 'N', 'G', 13, 10, 26, 10};
  const std::vector<uint8_t> head = ReadFileBytes(fileName, kPngSignature.size());
  TRgbImage picture;
  // Lengths are compared too, so a head shorter than the signature does not match and is not read
  // past its end.
  if (std::equal(kPngSignature.begin(), kPngSignature.end(), head.begin(), head.end()))
    picture = ReadPngCorner(fileName, most, most, transparent);
  else
    picture = ReadBitmapCorner(fileName, most, most);
  // Only missing entries are added, as zeros: flags set by the PNG reader stay, and an empty
  // vector comes back all opaque for a bitmap.
  if (transparent) transparent->resize(size_t(picture.Width) * size_t(picture.Height), 0);
  // A side cut at the reading limit is still a multiple of 8, so it is its length that gets it
  // refused.
  CheckScreenPictureSize(picture.Width, picture.Height);
  return picture;
}
