#pragma once
// The Flood Fill tool's operation: replaces the 4-connected area of equal pixels (hi-res) or equal
// pixel pairs at even x (multicolor) around a display point with a color slot. Under the C64 color
// RAM rule (multicolor documents) it fills what the display shows instead: the 4-connected pixels
// of the seed's display color, across cells of both kinds, each painted in its own cell's kind.

#include <cstdint>
#include <vector>

#include "document/CharsetDocument.h"
#include "editing/Painting.h"

class TPaintSurface;

// A scan-line seed fill over the display, through the view map, so in the 1x2, 2x1 and 2x2 modes
// it follows the characters as shown. Pixels are painted by PaintPoint in pixel mode with
// params.Color and Normal priority (so OverrideColor with slot 3 colors every filled cell); the
// other fields of params are not used. Nothing happens when the area already has the fill value
// (under the rule: when every pixel or pair of the area already holds what the fill would write).
//
// The spans still to be spread from are kept on an explicit stack owned by this object: each
// entry stands for a span painted at the moment it is pushed, and no pixel is painted twice, so
// there are never more entries than the surface has pixels, and no input can overflow it or the
// call stack. The work areas are made once for the display's size, so a fill of the display
// allocates nothing; a larger surface (a screen of up to 1024 x 1024 cells, 8192 x 8192 pixels)
// gets work areas of its own size for that fill, given back at its end.
class TFloodFill {
 public:
  TFloodFill();
  void FloodFill(TCharsetDocument& doc, int x, int y, const TBrushParams& params);
  // The same on any surface (in its own coordinates), painting into the characters it shows.
  void FloodFill(TPaintSurface& surface, int x, int y, const TBrushParams& params);

 private:
  struct TSpan {
    uint16_t Y;
    int8_t Dy;                  // the direction spreading continues in
    uint16_t L, R;              // the painted span, surface x
    uint16_t ParentL, ParentR;  // the span at Y - Dy it grew from
  };
  template <class TMatch, class TPaint>
  void Fill(int width, int height, int x, int y, int step, TMatch match, TPaint paint);
  template <class S>
  void FloodFillOn(S& surface, int x, int y, const TBrushParams& params);
  template <class S>
  void FillShown(S& surface, int x, int y, uint8_t color);
  void ReserveForDisplay();

  std::vector<TSpan> Stack;
  // The rule's fill: the colors the surface showed before it, and the pixels found to belong to
  // the area, both indexed x * height + y on the display, y * width + x on another surface. On the display every color is read first; on another
  // surface each one when the fill first looks at it (kNotRead until then), so a fill in a
  // corner of a large map reads no more of it than it spreads over.
  std::vector<uint8_t> Shown;
  std::vector<uint8_t> Taken;
  static constexpr uint8_t kNotRead = 0xFF;
};

// The same, with one work stack kept for the program's user-interface thread.
void FloodFill(TCharsetDocument& doc, int x, int y, const TBrushParams& params);
void FloodFill(TPaintSurface& surface, int x, int y, const TBrushParams& params);
