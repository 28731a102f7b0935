#include "editing/FloodFill.h"

#include "render/CellLook.h"

template <class TMatch, class TPaint>
void TFloodFill::Fill(int x, int y, int step, TMatch match, TPaint paint) {
  const int lastX = kDisplayWidth - step;  // the last position a span may reach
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
  const auto paint = [&](int i, int j) { PaintPoint(doc, i, j, color, ppNormal, true); };
  if (doc.Multicolor && doc.C64ColorRule) {
    FillShown(doc, x, y, color);
  } else if (!doc.Multicolor) {
    const uint8_t t = doc.GetBit(x, y);
    if (t == (color & 1)) return;
    Fill(x, y, 1, [&](int i, int j) { return doc.GetBit(i, j) == t; }, paint);
  } else {
    x -= x % 2;
    const uint8_t t1 = doc.GetBit(x, y), t2 = doc.GetBit(x + 1, y);
    if (t1 == ((color >> 1) & 1) && t2 == (color & 1)) return;
    Fill(
        x, y, 2,
        [&](int i, int j) { return doc.GetBit(i, j) == t1 && doc.GetBit(i + 1, j) == t2; }, paint);
  }
}

void TFloodFill::FillShown(TCharsetDocument& doc, int x, int y, uint8_t color) {
  // Cells may change kind while the fill paints (slot 3 with OverrideColor writes color RAM), so
  // the area is found first on the display as it was, and painted afterwards.
  for (int i = 0; i < kDisplayWidth; ++i)
    for (int j = 0; j < kDisplayHeight; ++j) Shown[i * kDisplayHeight + j] = DisplayColor(doc, i, j);
  Taken.fill(0);
  const uint8_t target = Shown[x * kDisplayHeight + y];
  Fill(
      x, y, 1,
      [&](int i, int j) {
        const int k = i * kDisplayHeight + j;
        return !Taken[k] && Shown[k] == target;
      },
      [&](int i, int j) { Taken[i * kDisplayHeight + j] = 1; });

  // Each pixel or pair already holding what the fill would write there, in its own cell's kind:
  // then nothing is painted and the document stays unmodified.
  const bool cellColor = doc.OverrideColor && color == 3;
  bool changes = false;
  for (int k = 0; k < kPlaneSize && !changes; ++k) {
    if (!Taken[k]) continue;
    const int i = k / kDisplayHeight, j = k % kDisplayHeight;
    if (CellIsMulticolor(doc, i, j)) {
      const int left = i - i % 2;
      changes = 2 * doc.GetBit(left, j) + doc.GetBit(left + 1, j) != (color & 3);
    } else {
      changes = doc.GetBit(i, j) != ((color & 3) != 0);
    }
    changes = changes || (cellColor && doc.ColorRAM[CellIndex(i / 8, j / 8)] != doc.PaintColor);
  }
  if (!changes) return;
  // Both pixels of a pair show one color, so a pair is in the area whole; painting it twice
  // writes the same value.
  for (int k = 0; k < kPlaneSize; ++k)
    if (Taken[k]) PaintPoint(doc, k / kDisplayHeight, k % kDisplayHeight, color, ppNormal, true);
}

void FloodFill(TCharsetDocument& doc, int x, int y, const TBrushParams& params) {
  static TFloodFill work;  // about 100 KB: static storage rather than the call stack
  work.FloodFill(doc, x, y, params);
}
