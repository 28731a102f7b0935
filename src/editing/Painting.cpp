#include "editing/Painting.h"

#include <cmath>
#include <numbers>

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

void PaintCellColor(TCharsetDocument& doc, int x, int y) {
  if (!InDisplay(x, y)) return;
  SetColorValue(doc, doc.ColorRAM[CellIndex(x / 8, y / 8)], doc.PaintColor);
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

void PaintBit(TCharsetDocument& doc, int x, int y, TPaintPriority priority, uint8_t value) {
  if (!InDisplay(x, y)) return;
  if (!CellIsMulticolor(doc, x, y)) {
    const TStoredPos p = doc.MapPixel(x, y);
    const int i = PlaneIndex(p.sx, p.sy);
    // A hi-res cell inside a multicolor document (the C64 color RAM rule) has no $D022/$D023
    // pixels: only the background slot clears, the three others set the pixel. A hi-res document
    // keeps taking the slot's low bit.
    const int bit = doc.Multicolor ? (value & 3) != 0 : value & 1;
    const int v =
        priority == ppNormal ? bit : Resolve(priority, bit, doc.ReferencePlane[i] & 1);
    if (v < 0) return;
    doc.PixelPlane[i] = uint8_t(v & 1);
  } else {
    // A pair never straddles a cell, so its right pixel is stored right beside the left one.
    const TStoredPos p = doc.MapPixel(x - x % 2, y);
    const int left = PlaneIndex(p.sx, p.sy), right = PlaneIndex(p.sx + 1, p.sy);
    const int v =
        priority == ppNormal
            ? (value & 3)
            : Resolve(priority, value & 3,
                      2 * (doc.ReferencePlane[left] & 1) + (doc.ReferencePlane[right] & 1));
    if (v < 0) return;
    doc.PixelPlane[left] = uint8_t((v >> 1) & 1);
    doc.PixelPlane[right] = uint8_t(v & 1);
  }
  doc.SetModified();
}

void PaintPoint(TCharsetDocument& doc, int x, int y, uint8_t color, TPaintPriority priority,
                bool pixelMode) {
  if (pixelMode) {
    PaintBit(doc, x, y, priority, color);
    if (doc.OverrideColor && color == 3) PaintCellColor(doc, x, y);
    return;
  }
  if (color <= 2) {
    if (y >= 0 && y < kDisplayHeight)
      SetColorValue(doc, doc.LineColors[color][y], doc.SlotColor(color));
  } else if (color == 3) {
    PaintCellColor(doc, x, y);
  }
}

void StampBrush(TCharsetDocument& doc, int x, int y, const TBrushParams& params) {
  const auto paint = [&](int px, int py) {
    PaintPoint(doc, px, py, params.Color, params.Priority, true);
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

void DrawBrushLine(TCharsetDocument& doc, int x0, int y0, int x1, int y1,
                   const TBrushParams& params) {
  ForEachLinePoint(x0, y0, x1, y1, [&](int x, int y) { StampBrush(doc, x, y, params); });
}

void DrawColorLine(TCharsetDocument& doc, int x0, int y0, int x1, int y1, uint8_t color,
                   bool pixelMode) {
  ForEachLinePoint(x0, y0, x1, y1,
                   [&](int x, int y) { PaintPoint(doc, x, y, color, ppNormal, pixelMode); });
}

void FreehandDot(TCharsetDocument& doc, int x, int y, const TBrushParams& params) {
  if (params.Priority > ppNormal) doc.SaveReference();
  StampBrush(doc, x, y, params);
}

void FreehandSegment(TCharsetDocument& doc, int x0, int y0, int x1, int y1,
                     const TBrushParams& params) {
  if (params.Priority > ppNormal) doc.SaveReference();
  DrawBrushLine(doc, x0, y0, x1, y1, params);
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

int SprayBurst(TCharsetDocument& doc, int x, int y, const TBrushParams& params,
               TSprayRandom& random) {
  doc.SaveReference();
  const int n = SprayPointCount(params.Size, params.Flow);
  for (int i = 0; i < n; ++i) {
    const int d = random.NextInt(params.Size);
    const double theta = random.NextReal() * 2 * std::numbers::pi;
    const int px = x + int(std::nearbyint(std::sin(theta) * d));
    const int py = y + int(std::nearbyint(std::cos(theta) * d));
    PaintPoint(doc, px, py, params.Color, params.Priority, true);
  }
  return n;
}

uint8_t PickColor(const TCharsetDocument& doc, int x, int y) {
  if (!InDisplay(x, y)) return 0;
  if (!CellIsMulticolor(doc, x, y)) {
    const uint8_t bit = doc.GetBit(x, y);
    // In a hi-res cell under the rule a set pixel shows the color RAM, which is slot 3.
    return doc.Multicolor && bit ? 3 : bit;
  }
  const int left = x - x % 2;
  return uint8_t(2 * doc.GetBit(left, y) + doc.GetBit(left + 1, y));
}
