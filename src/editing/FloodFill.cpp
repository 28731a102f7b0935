#include "editing/FloodFill.h"

#include "editing/PaintSurface.h"
#include "render/CellLook.h"

namespace {

// The point painter for each kind of surface: the display keeps its document form, whose pixel
// helpers are inline.
void PaintAt(TCharsetSurface& s, int x, int y, uint8_t color) {
  PaintPoint(s.Document(), x, y, color, ppNormal, true);
}
void PaintAt(TPaintSurface& s, int x, int y, uint8_t color) {
  PaintPoint(s, x, y, color, ppNormal, true);
}

}  // namespace

template <class TMatch, class TPaint>
void TFloodFill::Fill(int width, int height, int x, int y, int step, TMatch match, TPaint paint) {
  const int lastX = width - step;  // the last position a span may reach
  Count = 0;

  // Extends the run of matching positions through (sx, sy) left and right, paints it and pushes
  // it for spreading; returns its right end. (sx, sy) itself is known to match, and a painted
  // position matches no more.
  const auto span = [&](int sx, int sy, int dy, int parentL, int parentR) {
    int l = sx, r = sx;
    while (l - step >= 0 && match(l - step, sy)) l -= step;
    while (r + step <= lastX && match(r + step, sy)) r += step;
    for (int i = l; i <= r; i += step) paint(i, sy);
    Stack[Count++] = {uint8_t(sy), int8_t(dy),       uint8_t(l),
                      uint8_t(r),  uint8_t(parentL), uint8_t(parentR)};
    return r;
  };

  span(x, y, +1, x, x);
  while (Count > 0) {
    const TSpan s = Stack[--Count];
    const int l = s.L, r = s.R;
    // Onward, under the whole span.
    const int y2 = s.Y + s.Dy;
    if (y2 >= 0 && y2 < height)
      for (int i = l; i <= r; i += step)
        if (match(i, y2)) i = span(i, y2, s.Dy, l, r);
    // Back, only where the span reaches beyond the one it grew from.
    const int y3 = s.Y - s.Dy;
    if (y3 >= 0 && y3 < height) {
      for (int i = l; i <= s.ParentL; i += step)
        if (match(i, y3)) span(i, y3, -s.Dy, l, r);
      for (int i = s.ParentR; i <= r; i += step)
        if (match(i, y3)) span(i, y3, -s.Dy, l, r);
    }
  }
}

void TFloodFill::FloodFill(TCharsetDocument& doc, int x, int y, const TBrushParams& params) {
  TCharsetSurface s(doc);
  FloodFillOn(s, x, y, params);
}

void TFloodFill::FloodFill(TPaintSurface& surface, int x, int y, const TBrushParams& params) {
  // The work areas hold one entry per pixel and spans keep their x in a byte.
  if (surface.Width() > 256 || surface.Height() > 256 ||
      surface.Width() * surface.Height() > kPlaneSize)
    return;
  FloodFillOn(surface, x, y, params);
}

template <class S>
void TFloodFill::FloodFillOn(S& s, int x, int y, const TBrushParams& params) {
  if (!s.Contains(x, y)) return;
  const TCharsetDocument& doc = s.Document();
  const int w = s.Width(), h = s.Height();
  const uint8_t color = params.Color;
  const auto paint = [&](int i, int j) { PaintAt(s, i, j, color); };
  if (doc.Multicolor && doc.C64ColorRule) {
    FillShown(s, x, y, color);
  } else if (!doc.Multicolor) {
    const uint8_t t = s.Bit(x, y);
    if (t == (color & 1)) return;
    Fill(
        w, h, x, y, 1, [&](int i, int j) { return s.Bit(i, j) == t; }, paint);
  } else {
    x -= x % 2;
    const uint8_t t1 = s.Bit(x, y), t2 = s.Bit(x + 1, y);
    if (t1 == ((color >> 1) & 1) && t2 == (color & 1)) return;
    Fill(
        w, h, x, y, 2, [&](int i, int j) { return s.Bit(i, j) == t1 && s.Bit(i + 1, j) == t2; },
        paint);
  }
}

template <class S>
void TFloodFill::FillShown(S& s, int x, int y, uint8_t color) {
  // Cells may change kind while the fill paints (slot 3 with OverrideColor writes color RAM), so
  // the area is found first on the display as it was, and painted afterwards.
  const TCharsetDocument& doc = s.Document();
  const int w = s.Width(), h = s.Height(), n = w * h;
  for (int i = 0; i < w; ++i)
    for (int j = 0; j < h; ++j) Shown[i * h + j] = s.ShownColor(i, j);
  Taken.fill(0);
  const uint8_t target = Shown[x * h + y];
  Fill(
      w, h, x, y, 1,
      [&](int i, int j) {
        const int k = i * h + j;
        return !Taken[k] && Shown[k] == target;
      },
      [&](int i, int j) { Taken[i * h + j] = 1; });

  // Each pixel or pair already holding what the fill would write there, in its own cell's kind:
  // then nothing is painted and the document stays unmodified.
  const bool cellColor = doc.OverrideColor && color == 3;
  bool changes = false;
  for (int k = 0; k < n && !changes; ++k) {
    if (!Taken[k]) continue;
    const int i = k / h, j = k % h;
    if (s.IsPairs(i, j)) {
      const int left = i - i % 2;
      changes = 2 * s.Bit(left, j) + s.Bit(left + 1, j) != (color & 3);
    } else {
      changes = s.Bit(i, j) != ((color & 3) != 0);
    }
    changes = changes || (cellColor && doc.ColorRAM[s.Locate(i, j).Cell] != doc.PaintColor);
  }
  if (!changes) return;
  // Both pixels of a pair show one color, so a pair is in the area whole; painting it twice
  // writes the same value.
  for (int k = 0; k < n; ++k)
    if (Taken[k]) PaintAt(s, k / h, k % h, color);
}

namespace {
TFloodFill& UiFill() {
  static TFloodFill work;  // about 100 KB: static storage rather than the call stack
  return work;
}
}  // namespace

void FloodFill(TCharsetDocument& doc, int x, int y, const TBrushParams& params) {
  UiFill().FloodFill(doc, x, y, params);
}

void FloodFill(TPaintSurface& surface, int x, int y, const TBrushParams& params) {
  UiFill().FloodFill(surface, x, y, params);
}
