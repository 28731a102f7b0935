/*
 * Turns an RGB picture into C64 color indices by finding the known palette that fits it best.
 * IndexPicture first counts the opaque pixels of each distinct color, then scores every palette by
 * the pixels it holds exactly. The winner gives each color one index, which a last pass writes to
 * the pixels. Working by color keeps the palette searches independent of the picture's size.
 */
#include "transfer/PicturePalette.h"

#include <unordered_map>

namespace {

// An entry's position is the index a pixel receives, so reordering entries would change the
// meaning of every picture matched against this palette.
constexpr std::array<TRgb, 16> kColodore = {{
    {0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}, {0x81, 0x33, 0x38}, {0x75, 0xCE, 0xC8},
    {0x8E, 0x3C, 0x97}, {0x56, 0xAC, 0x4D}, {0x2E, 0x2C, 0x9B}, {0xED, 0xF1, 0x71},
    {0x8E, 0x50, 0x29}, {0x55, 0x38, 0x00}, {0xC4, 0x6C, 0x71}, {0x4A, 0x4A, 0x4A},
    {0x7B, 0x7B, 0x7B}, {0xA9, 0xFF, 0x9F}, {0x70, 0x6D, 0xEB}, {0xB2, 0xB2, 0xB2},
}};

constexpr std::array<TRgb, 16> kViceClassic = {{
    {0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}, {0x89, 0x40, 0x36}, {0x7A, 0xBF, 0xC7},
    {0x8A, 0x46, 0xAE}, {0x68, 0xA9, 0x41}, {0x3E, 0x31, 0xA2}, {0xD0, 0xDC, 0x71},
    {0x90, 0x5F, 0x25}, {0x5C, 0x47, 0x00}, {0xBB, 0x77, 0x6D}, {0x55, 0x55, 0x55},
    {0x80, 0x80, 0x80}, {0xAE, 0xEA, 0x88}, {0x7C, 0x70, 0xDA}, {0xAB, 0xAB, 0xAB},
}};

// Packs a color as 0xRRGGBB, so {0x81, 0x33, 0x38} becomes 0x813338. Distinct colors get distinct
// keys, and IndexPicture unpacks them with the same shifts.
uint32_t Key(TRgb c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

// The squared distance orders colors as the true one would, without a root; its maximum, 3 * 255 *
// 255 = 195075, fits an int.
int Distance(TRgb a, TRgb b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

int ExactIndex(const std::array<TRgb, 16>& palette, TRgb c) {
  for (int i = 0; i < 16; ++i)
    if (palette[size_t(i)] == c) return i;
  return -1;
}

// The strict comparison gives a tie to the lower index.
uint8_t NearestIndex(const std::array<TRgb, 16>& palette, TRgb c) {
  int best = 0;
  for (int i = 1; i < 16; ++i)
    if (Distance(palette[size_t(i)], c) < Distance(palette[size_t(best)], c)) best = i;
  return uint8_t(best);
}

}  // namespace

// The order matters: IndexPicture settles equal scores in favor of the earlier entry.
const std::array<TKnownPalette, 3>& KnownPalettes() {
  static const std::array<TKnownPalette, 3> palettes = {{
      {"Pepto (Glyphorix's own)", kC64Palette},
      {"Colodore", kColodore},
      {"VICE classic", kViceClassic},
  }};
  return palettes;
}

TIndexedPicture IndexPicture(const TRgbImage& picture, const std::vector<uint8_t>* transparent) {
  TIndexedPicture out;
  out.Width = picture.Width;
  out.Height = picture.Height;
  const size_t count = size_t(picture.Width) * size_t(picture.Height);
  out.Index.assign(count, kTransparentIndex);
  // Pixels beyond the end of a short mask count as opaque.
  auto opaque = [&](size_t i) { return !transparent || i >= transparent->size() || !(*transparent)[i]; };

  // Pictures hold few distinct colors: each is looked up once.
  std::unordered_map<uint32_t, int64_t> colors;
  // With a width of 0 the count is 0 too, so the division by the width is never reached.
  for (size_t i = 0; i < count; ++i)
    if (opaque(i)) ++colors[Key(picture.At(int(i % size_t(picture.Width)), int(i / size_t(picture.Width))))];

  const auto& palettes = KnownPalettes();
  size_t chosen = 0;
  // Starting below zero lets the first palette win even when nothing matches or no pixel is
  // opaque.
  int64_t bestExact = -1;
  for (size_t p = 0; p < palettes.size(); ++p) {
    // The score counts pixels, not colors: one matching color on 900 pixels outweighs three that
    // cover 50 each.
    int64_t exact = 0;
    for (const auto& [key, n] : colors)
      if (ExactIndex(palettes[p].Colors, TRgb{uint8_t(key >> 16), uint8_t(key >> 8), uint8_t(key)}) >= 0)
        exact += n;
    if (exact > bestExact) {
      bestExact = exact;
      chosen = p;
    }
  }
  const std::array<TRgb, 16>& palette = palettes[chosen].Colors;
  out.Palette = palettes[chosen].Name;
  std::unordered_map<uint32_t, uint8_t> index;
  for (const auto& [key, n] : colors) {
    const TRgb c{uint8_t(key >> 16), uint8_t(key >> 8), uint8_t(key)};
    const int exact = ExactIndex(palette, c);
    index[key] = exact >= 0 ? uint8_t(exact) : NearestIndex(palette, c);
    if (exact < 0) out.InexactPixels += n;
  }
  out.Exact = out.InexactPixels == 0;
  // Transparent pixels keep the kTransparentIndex they were filled with. Every key looked up here
  // was entered above, because both passes use the same opaque test.
  for (size_t i = 0; i < count; ++i)
    if (opaque(i))
      out.Index[i] =
          index[Key(picture.At(int(i % size_t(picture.Width)), int(i / size_t(picture.Width))))];
  return out;
}
