#pragma once
// The settings of a character set as one value: what a document holds besides its data, what the
// native file stores of it, what a paste preview takes over, a window's settings and the defaults
// for new documents kept in the preferences. Each place that needs the record embeds
// this type, so copying it is one assignment, comparing it one ==, and a new setting is declared
// here once.

#include <cstdint>

// How the 256 characters are arranged into blocks of display cells.
enum TCharsetViewMode : uint8_t { csvm1x1 = 0, csvm1x2 = 1, csvm2x1 = 2, csvm2x2 = 3 };

// The slot number of the fourth background, $D024 (slots 0..3 being $D021, $D022, $D023 and the
// paint color).
constexpr int kD024Slot = 4;

// The settings of a set and of the window that shows it. A document keeps the whole record but
// only the window reads Zoom and Grid; the native file stores neither, nor OverrideColor. The
// order is the one the preferences have always listed them in.
struct TCharsetSettings {
  bool Multicolor = false;
  TCharsetViewMode ViewMode = csvm1x1;
  bool LineBasedColor = false;
  bool OverrideColor = false;
  uint8_t PaintColor = 3;       // color slot 3, written into color RAM by painting
  uint8_t BackgroundColor = 0;  // color slot 0, $D021
  uint8_t D022 = 1;             // color slot 1
  uint8_t D023 = 2;             // color slot 2
  int32_t Zoom = 1;             // the window's picture pixels per display pixel
  bool Grid = false;            // the window draws the cell grid
  // Multicolor sets only: each cell's color RAM value decides its kind, as on the C64 (bit 3
  // clear: hi-res, set pixels in that color; bit 3 set: pairs, %11 in the value's low three bits).
  bool C64ColorRule = false;
  // Extended color mode, the VIC-II's third text mode ($D011 bit 6): a screen code c shows
  // character c & 63 on background c >> 6 ($D021..$D024), set pixels in its color RAM. It excludes
  // Multicolor as on the C64: whoever turns one on turns the other off (SetMode).
  bool Ecm = false;
  uint8_t D024 = 3;  // color slot 4, the fourth background, shown in ECM only

  // Color of slot 0..3 and of slot 4 ($D024); any other slot number is the paint color.
  uint8_t SlotColor(int slot) const {
    switch (slot) {
      case 0: return BackgroundColor;
      case 1: return D022;
      case 2: return D023;
      case kD024Slot: return D024;
      default: return PaintColor;
    }
  }
  // Stores into slot 0..4 (any other number: the paint color) and returns the slot written.
  int SetSlotColor(int slot, uint8_t color) {
    switch (slot) {
      case 0: BackgroundColor = color; return 0;
      case 1: D022 = color; return 1;
      case 2: D023 = color; return 2;
      case kD024Slot: D024 = color; return kD024Slot;
      default: PaintColor = color; return 3;
    }
  }

  // The three text modes exclude each other: hi-res is neither flag.
  void SetMode(bool multicolor, bool ecm) {
    Ecm = ecm;
    Multicolor = multicolor && !ecm;
  }

  bool operator==(const TCharsetSettings&) const = default;
};
