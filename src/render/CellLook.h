#pragma once
// How a character cell looks: the one rule that turns a cell's pixel bits, its color RAM value,
// its display row and the settings into palette indices. The grid's picture, the picture export,
// copied pictures and the Preview (which mirrors the grid) all ask here, so a new kind of cell is
// taught to the program in this file alone.

#include <cstdint>

#include "document/CharsetDocument.h"

// The settings that decide how cells look, as one value: taken from a document with LookOf, or
// changed by the caller for content drawn in a document's colors (a clipboard's own cells).
struct TCellLook {
  bool Multicolor = false;
  bool LineBased = false;          // slot colors 0..2 per display row, from *LineColors
  bool C64ColorRule = false;       // multicolor only: bit 3 of the color RAM value decides the kind
  uint8_t Globals[3] = {0, 1, 2};  // $D021, $D022, $D023
  const TLineColors* LineColors = nullptr;  // not owned; read only while LineBased
  // Extended color mode (never together with Multicolor): a cell's screen code chooses its image
  // (code & 63) and its background (code >> 6: slot colors 0..2 of its row, or D024).
  bool Ecm = false;
  uint8_t D024 = 3;
};

// The look is built from the settings record alone (with the line colors when they are used),
// so a setting that changes how cells look is read here and nowhere else.
inline TCellLook LookOf(const TCharsetSettings& s, const TLineColors* lineColors) {
  return {s.Multicolor && !s.Ecm,
          s.LineBasedColor,
          s.C64ColorRule,
          {s.BackgroundColor, s.D022, s.D023},
          lineColors,
          s.Ecm,
          s.D024};
}

inline TCellLook LookOf(const TCharsetDocument& doc) {
  return LookOf(doc.Settings(), &doc.LineColors);
}

// Whether a cell holding color RAM value `ram` shows (and is painted in) pixel pairs. Without the
// C64 color RAM rule every cell of a multicolor set does; with it, as on the VIC-II, only the
// cells whose value has bit 3 set, the others being hi-res. A hi-res set has no pair cell.
inline bool CellIsPairs(const TCellLook& look, uint8_t ram) {
  return look.Multicolor && (!look.C64ColorRule || (ram & 8));
}

// The color a set hi-res pixel or a %11 pair of such a cell shows. Under the rule a multicolor
// cell's bit 3 only gives its kind, so three bits are left for the color.
inline uint8_t CellInkColor(const TCellLook& look, uint8_t ram) {
  return look.C64ColorRule && CellIsPairs(look, ram) ? ram & 7 : ram;
}

// The colors of rowSlots 0..2 in display row dy: one lookup per row, shared by its 32 cells.
inline void RowSlotColors(const TCellLook& look, int dy, uint8_t rowSlots[3]) {
  for (int slot = 0; slot < 3; ++slot)
    rowSlots[slot] = look.LineBased ? (*look.LineColors)[slot][dy] : look.Globals[slot];
}

// One row of one cell: its kind and the color of each pixel value. A pair of value v shows
// Choice[v]; a hi-res pixel shows Choice[0] when clear and Choice[3] when set, so a set hi-res
// pixel looks like a %11 pair.
struct TCellRowColors {
  bool Pairs;
  uint8_t Choice[4];
};

inline TCellRowColors CellRowColors(const TCellLook& look, const uint8_t rowSlots[3], uint8_t ram) {
  return {CellIsPairs(look, ram), {rowSlots[0], rowSlots[1], rowSlots[2], CellInkColor(look, ram)}};
}

// --- extended color mode: a cell's screen code takes part ---

// The character whose image a cell holding screen `code` shows.
inline int CellImage(const TCellLook& look, int code) { return look.Ecm ? code & 63 : code; }

// The background of a cell holding screen `code` in ECM: $D021..$D023 (as its row has them) or
// $D024, by the code's top two bits.
inline uint8_t EcmBackground(const TCellLook& look, const uint8_t rowSlots[3], int code) {
  const int bank = (code >> 6) & 3;
  return bank == 3 ? look.D024 : rowSlots[bank];
}

// The color slot of that background: 0..2, or kD024Slot.
inline int EcmBackgroundSlot(int code) {
  const int bank = (code >> 6) & 3;
  return bank == 3 ? kD024Slot : bank;
}

// One row of a cell holding screen `code`: in ECM hi-res, clear pixels on the code's background
// and set ones in the color RAM value; in the other modes the code takes no part.
inline TCellRowColors CellRowColors(const TCellLook& look, const uint8_t rowSlots[3], uint8_t ram,
                                    int code) {
  if (!look.Ecm) return CellRowColors(look, rowSlots, ram);
  const uint8_t background = EcmBackground(look, rowSlots, code);
  return {false, {background, background, background, ram}};
}

// Pixel i (0..7) of a cell row whose bits bit(0..7) gives (left first; only bit 0 counts).
template <class TBit>
inline uint8_t CellRowPixel(const TCellRowColors& c, TBit bit, int i) {
  const int value = c.Pairs ? 2 * (bit(i & 6) & 1) + (bit(i | 1) & 1) : 3 * (bit(i) & 1);
  return c.Choice[value];
}

// All 8 pixels of a row of a hi-res cell into out[0..7]: no branch on the bits, which are as
// good as random in a drawing.
template <class TBit>
inline void CellRowHiresPixels(const TCellRowColors& c, TBit bit, uint8_t* out) {
  const uint8_t clear = c.Choice[0];
  const uint8_t flip = clear ^ c.Choice[3];
  // Unrolled: a loop of eight around five instructions costs as much as they do.
#pragma GCC unroll 8
  for (int i = 0; i < 8; ++i) out[i] = uint8_t(clear ^ (flip & -(bit(i) & 1)));
}

// The same for a pair cell, a pair's two pixels alike.
template <class TBit>
inline void CellRowPairPixels(const TCellRowColors& c, TBit bit, uint8_t* out) {
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i)
    out[2 * i] = out[2 * i + 1] = c.Choice[2 * (bit(2 * i) & 1) + (bit(2 * i + 1) & 1)];
}

// The row in its cell's kind: the kind is one choice per cell, the pixels take no branch.
template <class TBit>
inline void CellRowPixels(const TCellRowColors& c, TBit bit, uint8_t* out) {
  if (c.Pairs)
    CellRowPairPixels(c, bit, out);
  else
    CellRowHiresPixels(c, bit, out);
}

// The 4 pair colors of a row of a pair cell into out[0..3], one per pair.
template <class TBit>
inline void CellRowPairs(const TCellRowColors& c, TBit bit, uint8_t* out) {
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) out[i] = c.Choice[2 * (bit(2 * i) & 1) + (bit(2 * i + 1) & 1)];
}

// --- the same for a document's own display ---

// Whether the display cell holding (dx, dy) is drawn and painted in pixel pairs.
inline bool CellIsMulticolor(const TCharsetDocument& doc, int dx, int dy) {
  return CellIsPairs(LookOf(doc), doc.ColorRAM[CellIndex(dx / 8, dy / 8)]);
}

// The palette index the display shows at (dx, dy) in the document's view mode and settings; 0
// outside the display.
uint8_t DisplayColor(const TCharsetDocument& doc, int dx, int dy);

// --- a screen's cells ---

// The look of a document's screen: its settings without row colors, which belong to the rows of
// the charset's own 32 x 8 display and have no row of a screen to follow; $D021..$D023 hold for
// every cell, as on the C64. A screen is what the C64 will show, so a multicolor one always
// follows the color RAM rule, cell by cell, whether the charset's display uses it or not.
inline TCellLook ScreenLookOf(const TCharsetSettings& s) {
  TCellLook look = LookOf(s, nullptr);
  look.LineBased = false;
  look.C64ColorRule = s.Multicolor;
  return look;
}

// The 8 x 8 palette indices of a screen cell showing the character whose packed bytes (8, the
// C64's layout: bit 7 leftmost) are `glyph`, in color RAM `ram`: out[8 * row + column].
// In ECM the cell's screen `code` gives its background (its image, code & 63, is the caller's
// glyph: CellImage); in the other modes it takes no part.
inline void ScreenCellPixels(const TCellLook& look, const uint8_t* glyph, uint8_t ram, int code,
                             uint8_t* out) {
  uint8_t rowSlots[3];
  RowSlotColors(look, 0, rowSlots);
  const TCellRowColors colors = CellRowColors(look, rowSlots, ram, code);
  for (int row = 0; row < 8; ++row) {
    const uint8_t byte = glyph[row];
    CellRowPixels(colors, [byte](int i) { return byte >> (7 - i); }, out + 8 * row);
  }
}
// The same for a cell whose code takes no part (outside ECM, or bank 0).
inline void ScreenCellPixels(const TCellLook& look, const uint8_t* glyph, uint8_t ram,
                             uint8_t* out) {
  ScreenCellPixels(look, glyph, ram, 0, out);
}
