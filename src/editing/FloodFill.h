#pragma once
// The Flood Fill tool's operation: replaces the 4-connected area of equal pixels (hi-res) or equal
// pixel pairs at even x (multicolor) around a display point with a color slot. Under the C64 color
// RAM rule (multicolor documents) it fills what the display shows instead: the 4-connected pixels
// of the seed's display color, across cells of both kinds, each painted in its own cell's kind.

#include <array>
#include <cstdint>

#include "document/CharsetDocument.h"
#include "editing/Painting.h"

class TPaintSurface;

// A scan-line seed fill over the display, through the view map, so in the 1x2, 2x1 and 2x2 modes
// it follows the characters as shown. Pixels are painted by PaintPoint in pixel mode with
// params.Color and Normal priority (so OverrideColor with slot 3 colors every filled cell); the
// other fields of params are not used. Nothing happens when the area already has the fill value
// (under the rule: when every pixel or pair of the area already holds what the fill would write).
//
// The spans still to be spread from are kept on an explicit stack owned by this object, sized once
// for the worst case: each entry stands for a span painted at the moment it is pushed, and no
// pixel is painted twice, so there are never more entries than display pixels. No input can
// overflow it or the call stack.
class TFloodFill {
 public:
  void FloodFill(TCharsetDocument& doc, int x, int y, const TBrushParams& params);
  // The same on any surface (in its own coordinates), painting into the characters it shows.
  // A surface larger than the work areas (wider or taller than 256, or more pixels than the
  // display) is left as it is.
  void FloodFill(TPaintSurface& surface, int x, int y, const TBrushParams& params);

 private:
  struct TSpan {
    uint8_t Y;
    int8_t Dy;                 // the direction spreading continues in
    uint8_t L, R;              // the painted span, display x
    uint8_t ParentL, ParentR;  // the span at Y - Dy it grew from
  };
  template <class TMatch, class TPaint>
  void Fill(int width, int height, int x, int y, int step, TMatch match, TPaint paint);
  template <class S>
  void FloodFillOn(S& surface, int x, int y, const TBrushParams& params);
  template <class S>
  void FillShown(S& surface, int x, int y, uint8_t color);

  std::array<TSpan, kPlaneSize> Stack;
  // The rule's fill: the display colors before it, and the pixels found to belong to the area,
  // both indexed x * height + y.
  std::array<uint8_t, kPlaneSize> Shown;
  std::array<uint8_t, kPlaneSize> Taken;
  int Count = 0;
};

// The same, with one work stack kept for the program's user-interface thread.
void FloodFill(TCharsetDocument& doc, int x, int y, const TBrushParams& params);
void FloodFill(TPaintSurface& surface, int x, int y, const TBrushParams& params);
