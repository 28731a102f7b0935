#include "editing/FloodFill.h"

template <class TMatch>
void TFloodFill::Fill(TCharsetDocument& doc, int x, int y, int step, TMatch match, uint8_t color) {
  const int lastX = kDisplayWidth - step;  // the last position a span may reach
  Count = 0;

  // Extends the run of matching positions through (sx, sy) left and right, paints it and pushes
  // it for spreading; returns its right end. (sx, sy) itself is known to match.
  const auto span = [&](int sx, int sy, int dy, int parentL, int parentR) {
    int l = sx, r = sx;
    while (l - step >= 0 && match(l - step, sy)) l -= step;
    while (r + step <= lastX && match(r + step, sy)) r += step;
    for (int i = l; i <= r; i += step) PaintPoint(doc, i, sy, color, ppNormal, true);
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
    if (y2 >= 0 && y2 < kDisplayHeight)
      for (int i = l; i <= r; i += step)
        if (match(i, y2)) i = span(i, y2, s.Dy, l, r);
    // Back, only where the span reaches beyond the one it grew from.
    const int y3 = s.Y - s.Dy;
    if (y3 >= 0 && y3 < kDisplayHeight) {
      for (int i = l; i <= s.ParentL; i += step)
        if (match(i, y3)) span(i, y3, -s.Dy, l, r);
      for (int i = s.ParentR; i <= r; i += step)
        if (match(i, y3)) span(i, y3, -s.Dy, l, r);
    }
  }
}

void TFloodFill::FloodFill(TCharsetDocument& doc, int x, int y, const TBrushParams& params) {
  if (!InDisplay(x, y)) return;
  const uint8_t color = params.Color;
  if (!doc.Multicolor) {
    const uint8_t t = doc.GetBit(x, y);
    if (t == (color & 1)) return;
    Fill(
        doc, x, y, 1, [&](int i, int j) { return doc.GetBit(i, j) == t; }, color);
  } else {
    x -= x % 2;
    const uint8_t t1 = doc.GetBit(x, y), t2 = doc.GetBit(x + 1, y);
    if (t1 == ((color >> 1) & 1) && t2 == (color & 1)) return;
    Fill(
        doc, x, y, 2,
        [&](int i, int j) { return doc.GetBit(i, j) == t1 && doc.GetBit(i + 1, j) == t2; }, color);
  }
}

void FloodFill(TCharsetDocument& doc, int x, int y, const TBrushParams& params) {
  static TFloodFill work;  // about 100 KB: static storage rather than the call stack
  work.FloodFill(doc, x, y, params);
}
