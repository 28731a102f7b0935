#pragma once
// What the VIC-II shows in multicolor text mode, for tests that check the C64 color RAM rule
// against the machine rather than against the program's own code: written from the character
// bytes and the color RAM alone.

#include <array>
#include <cstdint>

#include "document/CharsetDocument.h"

// The palette index at column dx (only dx % 8 counts) of a cell whose character row is `row` and
// whose color RAM value is `cell`: bit 3 set makes the cell multicolor (pairs, %11 showing the
// value's low three bits), clear makes it hi-res (set pixels showing the value). `shared` holds
// $D021, $D022 and $D023.
inline uint8_t VicPixel(uint8_t row, uint8_t cell, const std::array<uint8_t, 3>& shared, int dx) {
  if (cell & 8) {
    const int pair = (row >> (6 - 2 * ((dx % 8) / 2))) & 3;
    return pair == 3 ? cell & 7 : shared[pair];
  }
  return (row >> (7 - dx % 8)) & 1 ? cell : shared[0];
}

// The same at display pixel (dx, dy) of a whole set: the character the view mode shows in that
// cell, its row dy % 8 in the packed bytes, and the display cell's color RAM.
inline uint8_t VicDisplayPixel(const TCharsetBytes& bytes, const TColorRAM& ram,
                               TCharsetViewMode mode, const std::array<uint8_t, 3>& shared, int dx,
                               int dy) {
  const uint8_t row = bytes[8 * CharacterAtCell(mode, dx / 8, dy / 8) + dy % 8];
  return VicPixel(row, ram[CellIndex(dx / 8, dy / 8)], shared, dx);
}

// Extended background color mode ($D011 bit 6 set, $D016 bit 4 clear): the VIC-II fetches the
// character at (code & 63) * 8 and draws it hi-res; a clear pixel shows background register
// $D021 + (code >> 6), a set one the cell's color RAM value (all four bits). `backgrounds` holds
// $D021..$D024.
inline uint8_t VicEcmPixel(const TCharsetBytes& bytes, uint8_t code, uint8_t cell,
                           const std::array<uint8_t, 4>& backgrounds, int dx, int dy) {
  const uint8_t row = bytes[8 * (code & 0x3F) + dy % 8];
  return (row >> (7 - dx % 8)) & 1 ? cell & 15 : backgrounds[code >> 6];
}

// The same at display pixel (dx, dy) of a whole set shown as screen codes: the code the view mode
// puts in that display cell, and the display cell's color RAM.
inline uint8_t VicEcmDisplayPixel(const TCharsetBytes& bytes, const TColorRAM& ram,
                                  TCharsetViewMode mode, const std::array<uint8_t, 4>& backgrounds,
                                  int dx, int dy) {
  const auto code = uint8_t(CharacterAtCell(mode, dx / 8, dy / 8));
  return VicEcmPixel(bytes, code, ram[CellIndex(dx / 8, dy / 8)], backgrounds, dx, dy);
}

// Standard (hi-res) text mode: a set bit shows the cell's color RAM value, a clear one $D021.
inline uint8_t VicHiresPixel(uint8_t row, uint8_t cell, uint8_t d021, int dx) {
  return (row >> (7 - dx % 8)) & 1 ? cell & 15 : d021;
}

// Pixel (x, y) of a text screen `width` cells wide, from the bytes the VIC-II reads: the
// character set (8 bytes a character), the screen memory (a screen code a cell, row by row) and
// the color RAM (a value a cell, only the low nibble wired), in multicolor mode or not.
inline uint8_t VicScreenPixel(const uint8_t* charset, const uint8_t* screenCodes,
                              const uint8_t* colorRam, int width, bool multicolorMode,
                              const std::array<uint8_t, 3>& shared, int x, int y) {
  const size_t cell = size_t(y / 8) * size_t(width) + size_t(x / 8);
  const uint8_t row = charset[8 * size_t(screenCodes[cell]) + y % 8];
  const uint8_t color = colorRam[cell] & 15;
  return multicolorMode ? VicPixel(row, color, shared, x) : VicHiresPixel(row, color, shared[0], x);
}
