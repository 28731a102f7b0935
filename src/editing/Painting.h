#pragma once
// The painting primitives every tool and the Fill effect go through: one pixel (or multicolor
// pair) under a paint priority, one point with a color slot, brush footprints, Bresenham lines of
// stamps or points, spray bursts and the color picker.
//
// Each primitive paints on a surface (PaintSurface.h); the form taking a document paints on its
// 32 x 8 display (TCharsetSurface). On the display the coordinates are display coordinates
// (x 0..255, y 0..63), on another surface its own; "the display" below stands for the surface
// painted on, and a line color row for the display row the surface's row shows. Points outside it
// are skipped silently, so callers may pass unclipped coordinates. Nothing here allocates or
// repaints; the callers repaint once per mouse event.
//
// Color slots: 0 = $D021 background, 1 = $D022, 2 = $D023, 3 = color RAM. When pixels are
// painted the slot number is the pixel value: its low bit in hi-res, its two bits in multicolor
// (left, even pixel = high bit).
//
// With the C64 color RAM rule on in a multicolor document each cell has its own kind
// (CellIsMulticolor of the point painted): a multicolor cell takes pairs as above, a hi-res cell
// single pixels, cleared by slot 0 and set by slots 1, 2 and 3 (such a cell shows no $D022/$D023
// pixels). A stroke or brush crossing cells of both kinds paints each in its own kind. Only a
// color RAM write (OverrideColor with slot 3) can change a cell's kind.
//
// In ECM every cell is hi-res and shows one of the 64 images: slot 3 sets a pixel (the color
// RAM), the background slots (0, 1, 2 and kD024Slot) clear it, and painting in any of the four
// banks edits the one image all of them show. The picker gives 3 for a set pixel and the slot of
// the cell's background for a clear one.

#include <cstdint>
#include <string_view>

#include "document/CharsetDocument.h"

class TPaintSurface;

// How a paint write treats what is already there. The priorities compare against the reference
// plane (a copy of the pixel plane taken at the start of a stroke segment, burst or shape preview),
// so painting a pixel several times before the next SaveReference ends as if painted once.
enum TPaintPriority : int32_t {
  ppNormal = 0,      // write the value
  ppBackground = 1,  // write only where the reference value is 0
  ppForeground = 2,  // write only where the reference value is not 0
  ppXOR = 3,         // write value XOR reference value
};

enum TBrushShape : int32_t {
  bsRound = 0,
  bsSquare = 1,
  bsLeftSlash = 2,   // lower right to upper left
  bsRightSlash = 3,  // lower left to upper right
  bsHorizontalLine = 4,
  bsVerticalLine = 5,
};

// The names the tool window lists; "" for values outside the enumeration.
std::string_view PaintPriorityName(int priority);
std::string_view BrushShapeName(int shape);

// The parameters of one paint operation. A field a caller does not fill in stays 0.
struct TBrushParams {
  int32_t Size = 0;                    // 1..8 for the brush tools, 1..20 for the spray
  TBrushShape Shape = bsRound;         // any other value makes StampBrush paint nothing
  int32_t Flow = 0;                    // 1..100, used by the spray only
  TPaintPriority Priority = ppNormal;  // any other value makes PaintBit write nothing
  uint8_t Color = 0;                   // color slot 0..3
};

// One pixel (hi-res cell) or the pair at even x containing x (multicolor cell), through the view
// map. The priorities compare the bit or the pair value with the reference plane's.
// Marks the document modified whenever it writes, even when the stored value stays the same.
void PaintBit(TCharsetDocument& doc, int x, int y, TPaintPriority priority, uint8_t value);
// The bit PaintBit stores for slot `value` in a cell of single pixels. A hi-res cell inside a
// multicolor document (the C64 color RAM rule) has no $D022/$D023 pixels: only the background
// slot clears, the three others set the pixel. A hi-res document takes the slot's low bit. In ECM
// a pixel is either the foreground (the color RAM, slot 3) or the cell's background, which any
// of the four background slots stands for.
inline int SinglePixelBit(const TCharsetDocument& doc, uint8_t value) {
  return doc.Settings().Ecm ? value == 3 : doc.Multicolor ? (value & 3) != 0 : value & 1;
}

// One point with color slot `color`.
// Pixel mode: PaintBit with the slot as value; then, with OverrideColor on and slot 3, the color
// RAM cell under the point takes PaintColor (even when the priority kept the pixel).
// Color only (pixelMode false, priority unused): slot 0..2 sets the $D021/$D022/$D023 line color
// of row y (x is not examined), slot 3 the color RAM cell under the point.
// A changed color RAM or line color value marks the document modified: both are saved with the
// file, so such an edit must not be lost silently when the window closes.
void PaintPoint(TCharsetDocument& doc, int x, int y, uint8_t color, TPaintPriority priority,
                bool pixelMode);

// The footprint of params.Size and params.Shape around (x, y), each point painted by PaintPoint
// in pixel mode with params.Color and params.Priority. With r = Size - 1 the footprint is
// 2 * Size - 1 pixels across; Size <= 1 paints the single point whatever the shape.
void StampBrush(TCharsetDocument& doc, int x, int y, const TBrushParams& params);

// Bresenham stepping shared by the line primitives: calls plot(x, y) for every point of the line
// from (x0, y0) to (x1, y1), both ends included, in order from the start. The longer axis steps
// every time; ties (|dx| = |dy|) step along y. A line from a point to itself plots it once.
template <class TPlot>
void ForEachLinePoint(int x0, int y0, int x1, int y1, TPlot&& plot) {
  const int sx = (x1 > x0) - (x1 < x0), sy = (y1 > y0) - (y1 < y0);
  const int dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = y1 > y0 ? y1 - y0 : y0 - y1;
  int x = x0, y = y0;
  plot(x, y);
  if (dx > dy) {
    int e = -(dx / 2);
    while (x != x1) {
      e += dy;
      x += sx;
      if (e > 0) {
        y += sy;
        e -= dx;
      }
      plot(x, y);
    }
  } else {
    int e = -(dy / 2);
    while (y != y1) {
      e += dx;
      y += sy;
      if (e > 0) {
        x += sx;
        e -= dy;
      }
      plot(x, y);
    }
  }
}

// A line of StampBrush calls, one at every point of the stepping above.
void DrawBrushLine(TCharsetDocument& doc, int x0, int y0, int x1, int y1,
                   const TBrushParams& params);

// A line of PaintPoint calls with priority Normal.
void DrawColorLine(TCharsetDocument& doc, int x0, int y0, int x1, int y1, uint8_t color,
                   bool pixelMode);

// StampBrush / DrawBrushLine of a freehand stroke, renewing the reference plane first when the
// priority is not Normal, so each dot or segment compares against the state left by the one
// before it.
void FreehandDot(TCharsetDocument& doc, int x, int y, const TBrushParams& params);
void FreehandSegment(TCharsetDocument& doc, int x0, int y0, int x1, int y1,
                     const TBrushParams& params);

// The spray's pseudo-random source: a small 64-bit generator (splitmix64), the same sequence on
// every platform for a given seed, so tests can seed it and the document window can own one.
class TSprayRandom {
 public:
  explicit TSprayRandom(uint64_t seed = 0x2545F4914F6CDD1Dull) : State(seed) {}
  uint64_t Next();
  int NextInt(int n);  // uniform 0..n-1 for n >= 1; 0 for n < 1
  double NextReal();   // uniform in [0, 1)

 private:
  uint64_t State;
};

// The number of points one burst paints: Size * pi * Size * Flow / 200, rounded to nearest with
// halves to even; 0 when Size < 1.
int SprayPointCount(int size, int flow);

// One burst of the spray: SaveReference (whatever the priority), then SprayPointCount points at
// a random distance 0..Size-1 and a random angle around (x, y), each painted by PaintPoint in
// pixel mode with params.Color and params.Priority. Returns the number of points painted
// (including those that fell outside the display and were skipped).
int SprayBurst(TCharsetDocument& doc, int x, int y, const TBrushParams& params,
               TSprayRandom& random);

// The color slot value at a display pixel: the bit in a hi-res document; in a multicolor cell the
// pair at even x, 2 * left bit + right bit; in a hi-res cell under the rule 3 for a set pixel and
// 0 for a clear one. 0 outside the display.
uint8_t PickColor(const TCharsetDocument& doc, int x, int y);

// The point on a screen (ScreenSurface.h), for the flood fill, which paints every pixel of its
// area: the screen's surface is a final class, so its pixel access is inline here.
class TScreenSurface;
void PaintPoint(TScreenSurface& surface, int x, int y, uint8_t color, TPaintPriority priority,
                bool pixelMode);

// The same primitives on any surface, painting into the characters it shows.
void PaintBit(TPaintSurface& surface, int x, int y, TPaintPriority priority, uint8_t value);
void PaintPoint(TPaintSurface& surface, int x, int y, uint8_t color, TPaintPriority priority,
                bool pixelMode);
void StampBrush(TPaintSurface& surface, int x, int y, const TBrushParams& params);
void DrawBrushLine(TPaintSurface& surface, int x0, int y0, int x1, int y1,
                   const TBrushParams& params);
void DrawColorLine(TPaintSurface& surface, int x0, int y0, int x1, int y1, uint8_t color,
                   bool pixelMode);
void FreehandDot(TPaintSurface& surface, int x, int y, const TBrushParams& params);
void FreehandSegment(TPaintSurface& surface, int x0, int y0, int x1, int y1,
                     const TBrushParams& params);
int SprayBurst(TPaintSurface& surface, int x, int y, const TBrushParams& params,
               TSprayRandom& random);
uint8_t PickColor(const TPaintSurface& surface, int x, int y);
