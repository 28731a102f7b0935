#pragma once
// One 8 x 8 cell of a picture fitted to what a C64 character cell can show: the character's bits
// and the color RAM value, and how many pixels then show another color. Shared by the screen
// picture import (its own characters) and the mapping onto an existing set.

#include <array>
#include <cstddef>
#include <cstdint>

// A character as 64 bits: byte y (top row first) at bits 8y..8y+7, its leftmost pixel highest.
using TCellBits = uint64_t;

inline int CellBit(TCellBits bits, int x, int y) { return int(bits >> (8 * y + 7 - x)) & 1; }

// The palette indices of a cell's pixels, row after row (no transparent pixel left).
using TCellPixels = std::array<uint8_t, 64>;

struct TCellFit {
  TCellBits Bits = 0;
  uint8_t Ram = 14;
  uint8_t Ink = 14;  // the color a set pixel or a %11 pair shows
  bool Pairs = false;
  int Wrong = 0;  // pixels showing another color than the picture's
};

// What a cell may show: the kind, the shared colors, and the colors its color RAM may give.
struct TCellChoices {
  bool Hires = true, Pairs = false;  // the kinds allowed (both under the C64 rule)
  bool Rule = false;                 // the C64 rule: color RAM 0..7, bit 3 the kind
  std::array<uint8_t, 3> Slots{};
};

// The best fit of the cell's pixels with bits of its own.
TCellFit FitCell(const TCellPixels& px, const TCellChoices& choices);

// The best fit of the cell onto a given character (its bits fixed): the kind and color RAM
// showing it with the fewest wrong pixels.
TCellFit FitCellOnto(const TCellPixels& px, const TCellChoices& choices, TCellBits character);

// The 64 colors a cell shows.
TCellPixels ShowCell(TCellBits bits, bool pairs, uint8_t ink, const std::array<uint8_t, 3>& slots);
