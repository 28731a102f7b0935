#pragma once
// Pictures drawn for the C64 come in the colors of whichever palette their paint program or
// emulator used. To take such a picture exactly its colors are matched against the palettes in
// common use first; only a picture that none of them holds is matched by nearest color.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "transfer/RgbImage.h"

struct TKnownPalette {
  const char* Name;
  std::array<TRgb, 16> Colors;
};

// The program's own colors (which are Pepto's), Colodore's and VICE's classic default, in the
// order a picture is tried against them.
const std::array<TKnownPalette, 3>& KnownPalettes();

// The index of a pixel that counts as the background, whatever color that turns out to be.
inline constexpr uint8_t kTransparentIndex = 16;

// A picture as C64 palette indices.
struct TIndexedPicture {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Index;  // 0..15 or kTransparentIndex per pixel, row after row
  // The palette that holds every opaque pixel, or the one nearest colors were taken from.
  std::string Palette;
  bool Exact = true;          // every opaque pixel is a color of Palette
  int64_t InexactPixels = 0;  // pixels that became their nearest color

  uint8_t At(int x, int y) const { return Index[size_t(y) * size_t(Width) + size_t(x)]; }
};

// The picture's pixels as palette indices: by the first known palette that holds every opaque
// pixel, else each pixel the nearest color of the palette that holds most of them exactly.
// `transparent`, when given, has one byte per pixel (non-zero: transparent), row after row.
TIndexedPicture IndexPicture(const TRgbImage& picture,
                             const std::vector<uint8_t>* transparent = nullptr);
