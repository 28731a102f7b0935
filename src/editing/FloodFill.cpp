#include "editing/FloodFill.h"

#include <type_traits>

#include "editing/PaintSurface.h"
#include "editing/ScreenSurface.h"
#include "render/CellLook.h"

namespace {

// The point painter for each kind of surface: the display keeps its document form, whose pixel
// helpers are inline.
void PaintAt(TCharsetSurface& s, int x, int y, uint8_t color) {
  PaintPoint(s.Document(), x, y, color, ppNormal, true);
}
void PaintAt(TScreenSurface& s, int x, int y, uint8_t color) {
  PaintPoint(s, x, y, color, ppNormal, true);
}
void PaintAt(TPaintSurface& s, int x, int y, uint8_t color) {
  PaintPoint(s, x, y, color, ppNormal, true);
}

}  // namespace

TFloodFill::TFloodFill() {
  ReserveForDisplay();
}

void TFloodFill::ReserveForDisplay() {
  Stack = {};
  Shown = {};
  Taken = {};
  Stack.reserve(kPlaneSize);
  Shown.reserve(kPlaneSize);
  Taken.reserve(kPlaneSize);
}

template <class TMatch, class TPaint>
void TFloodFill::Fill(int width, int height, int x, int y, int step, TMatch match, TPaint paint) {
  const int lastX = width - step;  // the last position a span may reach
  Stack.clear();

  // Extends the run of matching positions through (sx, sy) left and right, paints it and pushes
  // it for spreading; returns its right end. (sx, sy) itself is known to match, and a painted
  // position matches no more.
  const auto span = [&](int sx, int sy, int dy, int parentL, int parentR) {
    int l = sx, r = sx;
    while (l - step >= 0 && match(l - step, sy)) l -= step;
    while (r + step <= lastX && match(r + step, sy)) r += step;
    for (int i = l; i <= r; i += step) paint(i, sy);
    Stack.push_back(
        {uint16_t(sy), int8_t(dy), uint16_t(l), uint16_t(r), uint16_t(parentL), uint16_t(parentR)});
    return r;
  };

  span(x, y, +1, x, x);
  while (!Stack.empty()) {
    const TSpan s = Stack.back();
    Stack.pop_back();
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
  // A span keeps its x and y in 16 bits, the work areas index pixels with an int: far beyond any
  // screen a document holds (kScreenMaxSide cells, 8192 pixels, each way).
  if (surface.Width() > 65536 || surface.Height() > 65536 ||
      int64_t(surface.Width()) * surface.Height() > INT32_MAX)
    return;
  // A screen, the largest surface, takes the inline route as the display does.
  if (auto* screen = dynamic_cast<TScreenSurface*>(&surface))
    FloodFillOn(*screen, x, y, params);
  else
    FloodFillOn(surface, x, y, params);
  if (Stack.capacity() > size_t(kPlaneSize) || Shown.capacity() > size_t(kPlaneSize) ||
      Taken.capacity() > size_t(kPlaneSize))
    ReserveForDisplay();
}

template <class S>
void TFloodFill::FloodFillOn(S& s, int x, int y, const TBrushParams& params) {
  if (!s.Contains(x, y)) return;
  const TCharsetDocument& doc = s.Document();
  const int w = s.Width(), h = s.Height();
  const uint8_t color = params.Color;
  const auto paint = [&](int i, int j) { PaintAt(s, i, j, color); };
  // The surface's look, not the document's: a screen follows the rule whenever it is multicolor.
  const TCellLook look = s.Look();
  if (look.Multicolor && look.C64ColorRule) {
    FillShown(s, x, y, color);
  } else if (!doc.Multicolor) {
    // An area that already holds the bit the fill writes is left alone, or the fill would find
    // its own pixels again forever (in ECM only slot 3 sets a pixel).
    const uint8_t t = s.Bit(x, y);
    if (t == SinglePixelBit(doc, color)) return;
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
  // the area is found first on the surface as it was, and painted afterwards.
  const TCharsetDocument& doc = s.Document();
  const int w = s.Width(), h = s.Height(), n = w * h;
  constexpr bool display = std::is_same_v<S, TCharsetSurface>;
  // The work areas follow the surface's rows, which the spans run along; the display keeps its
  // columns (64 pixels: a span's next pixel is one cache line on).
  const auto index = [w, h](int i, int j) { return display ? i * h + j : j * w + i; };
  const auto column = [w, h](int k) { return display ? k / h : k % w; };
  const auto row = [w, h](int k) { return display ? k % h : k / w; };
  if constexpr (display) {
    Shown.resize(size_t(n));
    for (int i = 0; i < w; ++i)
      for (int j = 0; j < h; ++j) Shown[size_t(index(i, j))] = s.ShownColor(i, j);
  } else {
    Shown.assign(size_t(n), kNotRead);
  }
  Taken.assign(size_t(n), 0);
  const auto shown = [&](int i, int j) {
    uint8_t& c = Shown[size_t(index(i, j))];
    if constexpr (!display)
      if (c == kNotRead) c = s.ShownColor(i, j);
    return c;
  };
  const uint8_t target = shown(x, y);
  Fill(
      w, h, x, y, 1,
      [&](int i, int j) { return !Taken[size_t(index(i, j))] && shown(i, j) == target; },
      [&](int i, int j) { Taken[size_t(index(i, j))] = 1; });

  // Each pixel or pair already holding what the fill would write there, in its own cell's kind:
  // then nothing is painted and the document stays unmodified.
  const bool cellColor = doc.OverrideColor && color == 3;
  bool changes = false;
  for (int k = 0; k < n && !changes; ++k) {
    if (!Taken[size_t(k)]) continue;
    const int i = column(k), j = row(k);
    if (s.IsPairs(i, j)) {
      const int left = i - i % 2;
      changes = 2 * s.Bit(left, j) + s.Bit(left + 1, j) != (color & 3);
    } else {
      changes = s.Bit(i, j) != ((color & 3) != 0);
    }
    changes = changes || (cellColor && s.CellColor(i, j) != doc.PaintColor);
  }
  if (!changes) return;
  // Both pixels of a pair show one color, so a pair is in the area whole; painting it twice
  // writes the same value.
  for (int k = 0; k < n; ++k)
    if (Taken[size_t(k)]) PaintAt(s, column(k), row(k), color);
}

namespace {
TFloodFill& UiFill() {
  static TFloodFill work;  // about 200 KB of work areas, made once
  return work;
}
}  // namespace

void FloodFill(TCharsetDocument& doc, int x, int y, const TBrushParams& params) {
  UiFill().FloodFill(doc, x, y, params);
}

void FloodFill(TPaintSurface& surface, int x, int y, const TBrushParams& params) {
  UiFill().FloodFill(surface, x, y, params);
}
