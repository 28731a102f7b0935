#pragma once
// The sixteen C64 colors as shown everywhere in the program (grid, colors window, options,
// bitmaps). A palette index above 15 (only a foreign file can hold one) shows as index mod 16.

#include <array>
#include <cstdint>

struct TRgb {
  uint8_t r, g, b;
  bool operator==(const TRgb&) const = default;
};

inline constexpr std::array<TRgb, 16> kC64Palette = {{
    {0, 0, 0},       {255, 255, 255}, {104, 55, 43},   {112, 164, 178},
    {111, 61, 134},  {88, 141, 67},   {53, 40, 121},   {184, 199, 111},
    {111, 79, 37},   {67, 57, 0},     {154, 103, 89},  {68, 68, 68},
    {108, 108, 108}, {154, 210, 132}, {108, 94, 181},  {149, 149, 149},
}};

inline constexpr TRgb PaletteColor(uint8_t index) { return kC64Palette[index & 15]; }

// The 32-bit $00BBGGRR form of a palette color.
inline constexpr uint32_t PaletteTColor(uint8_t index) {
  const TRgb c = PaletteColor(index);
  return uint32_t(c.b) << 16 | uint32_t(c.g) << 8 | c.r;
}
