#pragma once
// Effects on the working area of a document: shift and wrap, flips, rotation, scaling, justify,
// invert, clear, fill, and insertion and deletion of blocks. All of them work in display
// coordinates, so in the 1x2, 2x1 and 2x2 view modes they act on the characters as shown. In
// multicolor mode everything that moves pixels moves whole pairs (even x and x + 1).
//
// The moving effects build their result in a scratch plane owned by TEffects, never in the
// document's backup plane: a polygon waiting between clicks keeps its before-state there, and an
// effect must not overwrite it. The result is written back with SetBit, so Modified is set only
// where a pixel really changed.

#include <array>
#include <cstdint>

#include "document/CharsetDocument.h"

class TPaintSurface;

// An inclusive rectangle of display pixels.
struct TPixelArea {
  int Left = 0;
  int Top = 0;
  int Right = -1;
  int Bottom = -1;
  bool operator==(const TPixelArea&) const = default;
};

// The working area of a cell selection (c0, r0)-(c1, r1), corners in any order.
TPixelArea WorkingAreaPixels(int c0, int r0, int c1, int r1);
// The working area without a selection: the focus block at cell (focusCol, focusRow), which is
// the top-left cell of its block.
TPixelArea WorkingAreaPixels(TCharsetViewMode mode, int focusCol, int focusRow);

// Modes of InsertBlock and DeleteBlock, in the order of the effects window's list.
enum TInsertMode : int {
  imInSet = 0,
  imRow = 1,
  imInRow = 2,
  imColumn = 3,
  imInCol = 4,
};

// Holds the scratch plane; keeps nothing between calls, so one object can serve every document.
// Areas are clipped to the display first; an empty area does nothing.
class TEffects {
 public:
  // dx, dy: steps in positions (pixels in hi-res, pairs in multicolor; dy is always rows).
  void ShiftArea(TCharsetDocument& doc, const TPixelArea& area, int dx, int dy, bool wrap);
  void FlipAreaHorizontal(TCharsetDocument& doc, const TPixelArea& area);
  void FlipAreaVertical(TCharsetDocument& doc, const TPixelArea& area);
  // Positive degrees turn clockwise on screen.
  void RotateArea(TCharsetDocument& doc, const TPixelArea& area, double degrees);
  void ScaleArea(TCharsetDocument& doc, const TPixelArea& area, bool upperLeftOrigin, bool scaleX,
                 bool scaleY, double factor);
  // where: -1 left/top, 0 center, +1 right/bottom.
  void JustifyArea(TCharsetDocument& doc, const TPixelArea& area, bool horizontal, int where);
  void InvertArea(TCharsetDocument& doc, const TPixelArea& area);
  void ClearArea(TCharsetDocument& doc, const TPixelArea& area);
  // Paints the whole area with a color slot 0..3, priority Normal.
  void FillArea(TCharsetDocument& doc, const TPixelArea& area, uint8_t colorSlot);

  // The same on any surface (PaintSurface.h), the area in surface pixels and clipped to the
  // surface: drawn in another view of the characters, the pixels land in the characters it
  // shows. The document's own display is the surface the overloads above use.
  void ShiftArea(TPaintSurface& surface, const TPixelArea& area, int dx, int dy, bool wrap);
  void FlipAreaHorizontal(TPaintSurface& surface, const TPixelArea& area);
  void FlipAreaVertical(TPaintSurface& surface, const TPixelArea& area);
  void JustifyArea(TPaintSurface& surface, const TPixelArea& area, bool horizontal, int where);
  void InvertArea(TPaintSurface& surface, const TPixelArea& area);
  void ClearArea(TPaintSurface& surface, const TPixelArea& area);
  void FillArea(TPaintSurface& surface, const TPixelArea& area, uint8_t colorSlot);

  // (cellCol, cellRow): the selection's top-left cell or the focus cell; it is rounded down to
  // the block grid of the current view mode. A mode outside 0..4 does nothing.
  void InsertBlock(TCharsetDocument& doc, int mode, int cellCol, int cellRow);
  void DeleteBlock(TCharsetDocument& doc, int mode, int cellCol, int cellRow);

 private:
  // Scratch in display coordinates, index dx * 64 + dy.
  uint8_t& Scratch(int dx, int dy) { return FScratch[dx * kDisplayHeight + dy]; }
  void ClearScratch(const TPixelArea& a);
  void CopyScratchBack(TCharsetDocument& doc, const TPixelArea& a);
  // Shared by rotation and scaling: scratch(x, y) := pixel(sourceOf(x, y)) where it lies inside.
  template <typename SourceFn>
  void Resample(TCharsetDocument& doc, const TPixelArea& a, SourceFn sourceOf);

  std::array<uint8_t, kPlaneSize> FScratch{};
};

// The area clipped to the display; Right < Left or Bottom < Top when nothing is left.
TPixelArea ClipToDisplay(const TPixelArea& area);
