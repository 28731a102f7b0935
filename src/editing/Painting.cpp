#include "editing/Painting.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "editing/PaintSurface.h"
#include "editing/ScreenSurface.h"
#include "render/CellLook.h"

namespace {

// The value a priority lets through for a pixel or pair about to receive `value` over reference
// `ref`, or -1 when nothing is to be written. Normal is decided by the callers without reading the
// reference plane: fills and lines paint in Normal and the plane is one more cache line a pixel.
int Resolve(TPaintPriority priority, int value, int ref) {
  switch (priority) {
    case ppNormal:
      return value;
    case ppBackground:
      return ref == 0 ? value : -1;
    case ppForeground:
      return ref != 0 ? value : -1;
    case ppXOR:
      return value ^ ref;
  }
  return -1;
}

void SetColorValue(TCharsetDocument& doc, uint8_t& stored, uint8_t color) {
  if (stored == color) return;
  stored = color;
  doc.SetModified();
}

}  // namespace

std::string_view PaintPriorityName(int priority) {
  switch (priority) {
    case ppNormal:
      return "Normal";
    case ppBackground:
      return "Background";
    case ppForeground:
      return "Foreground";
    case ppXOR:
      return "XOR";
  }
  return "";
}

std::string_view BrushShapeName(int shape) {
  switch (shape) {
    case bsRound:
      return "Round";
    case bsSquare:
      return "Square";
    case bsLeftSlash:
      return "Left-Slash";
    case bsRightSlash:
      return "Right-Slash";
    case bsHorizontalLine:
      return "Horizontal Line";
    case bsVerticalLine:
      return "Vertical Line";
  }
  return "";
}

uint64_t TSprayRandom::Next() {
  uint64_t z = (State += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int TSprayRandom::NextInt(int n) {
  if (n < 1) return 0;
  // The high 32 bits scaled to 0..n-1: uniform enough for any n a spray uses.
  return int(((Next() >> 32) * uint64_t(n)) >> 32);
}

double TSprayRandom::NextReal() {
  return double(Next() >> 11) * 0x1.0p-53;
}

int SprayPointCount(int size, int flow) {
  if (size < 1) return 0;
  const double n = std::nearbyint(double(size) * std::numbers::pi * double(size) * flow / 200.0);
  return n > 0 ? int(n) : 0;
}

namespace {

// The primitives once, as templates over the surface type: on the document's own display
// (TCharsetSurface, final, with inline pixel helpers) they compile to what a loop over the
// document's planes would, and on any other surface they go through its Locate. The per-pixel
// steps are forced inline: a fill calls PaintPoint for every pixel, and a call more per pixel
// costs a fifth of its time.

template <class S>
[[gnu::always_inline]] inline void PaintCellColor(S& s, int x, int y) {
  if (!s.Contains(x, y)) return;
  TCharsetDocument& doc = s.Document();
  if (s.CellColor(x, y) == doc.PaintColor) return;
  s.SetCellColor(x, y, doc.PaintColor);
  doc.SetModified();
}

template <class S>
[[gnu::always_inline]] inline void PaintBitOn(S& s, int x, int y, TPaintPriority priority,
                                              uint8_t value) {
  if (!s.Contains(x, y)) return;
  TCharsetDocument& doc = s.Document();
  if (!s.IsPairs(x, y)) {
    const TStoredPos p = s.Locate(x, y).Stored;
    const int i = PlaneIndex(p.sx, p.sy);
    const int bit = SinglePixelBit(doc, value);
    const int v = priority == ppNormal
                      ? bit
                      : Resolve(priority, bit, std::as_const(doc.ReferencePlane)[i] & 1);
    if (v < 0) return;
    doc.PixelPlane[i] = uint8_t(v & 1);
  } else {
    // A pair never straddles a cell, so its right pixel is stored right beside the left one.
    const TStoredPos p = s.Locate(x - x % 2, y).Stored;
    const int left = PlaneIndex(p.sx, p.sy), right = PlaneIndex(p.sx + 1, p.sy);
    const int v = priority == ppNormal
                      ? (value & 3)
                      : Resolve(priority, value & 3,
                                2 * (std::as_const(doc.ReferencePlane)[left] & 1) +
                                    (std::as_const(doc.ReferencePlane)[right] & 1));
    if (v < 0) return;
    doc.PixelPlane[left] = uint8_t((v >> 1) & 1);
    doc.PixelPlane[right] = uint8_t(v & 1);
  }
  doc.SetModified();
}

template <class S>
[[gnu::always_inline]] inline void PaintPointOn(S& s, int x, int y, uint8_t color,
                                                TPaintPriority priority, bool pixelMode) {
  TCharsetDocument& doc = s.Document();
  if (pixelMode) {
    PaintBitOn(s, x, y, priority, color);
    if (doc.OverrideColor && color == 3) PaintCellColor(s, x, y);
    return;
  }
  if (color <= 2) {
    if (y < 0 || y >= s.Height()) return;
    if (const int row = s.LineRow(y); row >= 0)
      SetColorValue(doc, doc.LineColors[color][row], doc.SlotColor(color));
  } else if (color == 3) {
    PaintCellColor(s, x, y);
  }
}

template <class S>
void StampBrushOn(S& s, int x, int y, const TBrushParams& params) {
  const auto paint = [&](int px, int py) {
    PaintPointOn(s, px, py, params.Color, params.Priority, true);
  };
  if (params.Size <= 1) {
    paint(x, y);
    return;
  }
  const int r = params.Size - 1;
  switch (params.Shape) {
    case bsRound:
      for (int dx = -r; dx <= r; ++dx)
        for (int dy = -r; dy <= r; ++dy)
          if (dx * dx + dy * dy <= r * r) paint(x + dx, y + dy);
      break;
    case bsSquare:
      for (int dx = -r; dx <= r; ++dx)
        for (int dy = -r; dy <= r; ++dy) paint(x + dx, y + dy);
      break;
    case bsLeftSlash:
      for (int k = -r; k <= r; ++k) paint(x - k, y - k);
      break;
    case bsRightSlash:
      for (int k = -r; k <= r; ++k) paint(x + k, y - k);
      break;
    case bsHorizontalLine:
      for (int k = -r; k <= r; ++k) paint(x + k, y);
      break;
    case bsVerticalLine:
      for (int k = -r; k <= r; ++k) paint(x, y + k);
      break;
  }
}

template <class S>
void DrawBrushLineOn(S& s, int x0, int y0, int x1, int y1, const TBrushParams& params) {
  ForEachLinePoint(x0, y0, x1, y1, [&](int x, int y) { StampBrushOn(s, x, y, params); });
}

template <class S>
void DrawColorLineOn(S& s, int x0, int y0, int x1, int y1, uint8_t color, bool pixelMode) {
  ForEachLinePoint(x0, y0, x1, y1,
                   [&](int x, int y) { PaintPointOn(s, x, y, color, ppNormal, pixelMode); });
}

template <class S>
void FreehandDotOn(S& s, int x, int y, const TBrushParams& params) {
  if (params.Priority > ppNormal) s.Document().SaveReference();
  StampBrushOn(s, x, y, params);
}

template <class S>
void FreehandSegmentOn(S& s, int x0, int y0, int x1, int y1, const TBrushParams& params) {
  if (params.Priority > ppNormal) s.Document().SaveReference();
  DrawBrushLineOn(s, x0, y0, x1, y1, params);
}

template <class S>
int SprayBurstOn(S& s, int x, int y, const TBrushParams& params, TSprayRandom& random) {
  s.Document().SaveReference();
  const int n = SprayPointCount(params.Size, params.Flow);
  for (int i = 0; i < n; ++i) {
    const int d = random.NextInt(params.Size);
    const double theta = random.NextReal() * 2 * std::numbers::pi;
    const int px = x + int(std::nearbyint(std::sin(theta) * d));
    const int py = y + int(std::nearbyint(std::cos(theta) * d));
    PaintPointOn(s, px, py, params.Color, params.Priority, true);
  }
  return n;
}

template <class S>
uint8_t PickColorOn(const S& s, int x, int y) {
  if (!s.Contains(x, y)) return 0;
  if (!s.IsPairs(x, y)) {
    const uint8_t bit = s.Bit(x, y);
    // In a hi-res cell under the rule a set pixel shows the color RAM, which is slot 3.
    if (s.Document().Multicolor && bit) return 3;
    if (s.Document().Settings().Ecm) return bit ? 3 : EcmBackgroundSlot(s.Locate(x, y).Code);
    return bit;
  }
  const int left = x - x % 2;
  return uint8_t(2 * s.Bit(left, y) + s.Bit(left + 1, y));
}

}  // namespace

// The document's own display: a surface made on the spot costs a reference and a vtable pointer.

void PaintBit(TCharsetDocument& doc, int x, int y, TPaintPriority priority, uint8_t value) {
  TCharsetSurface s(doc);
  PaintBitOn(s, x, y, priority, value);
}

void PaintPoint(TCharsetDocument& doc, int x, int y, uint8_t color, TPaintPriority priority,
                bool pixelMode) {
  TCharsetSurface s(doc);
  PaintPointOn(s, x, y, color, priority, pixelMode);
}

void StampBrush(TCharsetDocument& doc, int x, int y, const TBrushParams& params) {
  TCharsetSurface s(doc);
  StampBrushOn(s, x, y, params);
}

void DrawBrushLine(TCharsetDocument& doc, int x0, int y0, int x1, int y1,
                   const TBrushParams& params) {
  TCharsetSurface s(doc);
  DrawBrushLineOn(s, x0, y0, x1, y1, params);
}

void DrawColorLine(TCharsetDocument& doc, int x0, int y0, int x1, int y1, uint8_t color,
                   bool pixelMode) {
  TCharsetSurface s(doc);
  DrawColorLineOn(s, x0, y0, x1, y1, color, pixelMode);
}

void FreehandDot(TCharsetDocument& doc, int x, int y, const TBrushParams& params) {
  TCharsetSurface s(doc);
  FreehandDotOn(s, x, y, params);
}

void FreehandSegment(TCharsetDocument& doc, int x0, int y0, int x1, int y1,
                     const TBrushParams& params) {
  TCharsetSurface s(doc);
  FreehandSegmentOn(s, x0, y0, x1, y1, params);
}

int SprayBurst(TCharsetDocument& doc, int x, int y, const TBrushParams& params,
               TSprayRandom& random) {
  TCharsetSurface s(doc);
  return SprayBurstOn(s, x, y, params, random);
}

uint8_t PickColor(const TCharsetDocument& doc, int x, int y) {
  // The surface only reads here; it needs a writable document because it can also paint.
  const TCharsetSurface s(const_cast<TCharsetDocument&>(doc));
  return PickColorOn(s, x, y);
}

void PaintPoint(TScreenSurface& s, int x, int y, uint8_t color, TPaintPriority priority,
                bool pixelMode) {
  PaintPointOn(s, x, y, color, priority, pixelMode);
}

// Any other surface.

void PaintBit(TPaintSurface& s, int x, int y, TPaintPriority priority, uint8_t value) {
  PaintBitOn(s, x, y, priority, value);
}

void PaintPoint(TPaintSurface& s, int x, int y, uint8_t color, TPaintPriority priority,
                bool pixelMode) {
  PaintPointOn(s, x, y, color, priority, pixelMode);
}

void StampBrush(TPaintSurface& s, int x, int y, const TBrushParams& params) {
  StampBrushOn(s, x, y, params);
}

void DrawBrushLine(TPaintSurface& s, int x0, int y0, int x1, int y1, const TBrushParams& params) {
  DrawBrushLineOn(s, x0, y0, x1, y1, params);
}

void DrawColorLine(TPaintSurface& s, int x0, int y0, int x1, int y1, uint8_t color,
                   bool pixelMode) {
  DrawColorLineOn(s, x0, y0, x1, y1, color, pixelMode);
}

void FreehandDot(TPaintSurface& s, int x, int y, const TBrushParams& params) {
  FreehandDotOn(s, x, y, params);
}

void FreehandSegment(TPaintSurface& s, int x0, int y0, int x1, int y1, const TBrushParams& params) {
  FreehandSegmentOn(s, x0, y0, x1, y1, params);
}

int SprayBurst(TPaintSurface& s, int x, int y, const TBrushParams& params, TSprayRandom& random) {
  return SprayBurstOn(s, x, y, params, random);
}

uint8_t PickColor(const TPaintSurface& s, int x, int y) {
  return PickColorOn(s, x, y);
}
