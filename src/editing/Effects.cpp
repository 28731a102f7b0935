// The working area, the scratch plane, and the effects that shift, mirror, justify or overwrite
// the area. Rotation and scaling are in EffectsTransform.cpp, blocks in EffectsBlocks.cpp.
#include "editing/Effects.h"

#include <algorithm>

#include "editing/PaintSurface.h"
#include "editing/Painting.h"

TPixelArea WorkingAreaPixels(int c0, int r0, int c1, int r1) {
  return {8 * std::min(c0, c1), 8 * std::min(r0, r1), 8 * std::max(c0, c1) + 7,
          8 * std::max(r0, r1) + 7};
}

TPixelArea WorkingAreaPixels(TCharsetViewMode mode, int focusCol, int focusRow) {
  return {8 * focusCol, 8 * focusRow, 8 * focusCol + 8 * BlockCellsWide(mode) - 1,
          8 * focusRow + 8 * BlockCellsHigh(mode) - 1};
}

TPixelArea ClipToDisplay(const TPixelArea& area) {
  return {std::max(area.Left, 0), std::max(area.Top, 0), std::min(area.Right, kDisplayWidth - 1),
          std::min(area.Bottom, kDisplayHeight - 1)};
}

namespace {

bool IsEmpty(const TPixelArea& a) {
  return a.Right < a.Left || a.Bottom < a.Top;
}

// Non-negative remainder, for wrapping.
int Wrap(int value, int size) {
  const int r = value % size;
  return r < 0 ? r + size : r;
}

// The area clipped to a surface.
TPixelArea ClipTo(const TPixelArea& area, int width, int height) {
  return {std::max(area.Left, 0), std::max(area.Top, 0), std::min(area.Right, width - 1),
          std::min(area.Bottom, height - 1)};
}

// A pixel written as the document's SetBit writes one: Modified only where it really changed.
// The display has its own inline SetBit.
inline void WriteBit(TCharsetSurface& s, int x, int y, uint8_t value) {
  s.Document().SetBit(x, y, value);
}
inline void WriteBit(TPaintSurface& s, int x, int y, uint8_t value) {
  const TStoredPos p = s.Locate(x, y).Stored;
  uint8_t& stored = s.Document().PixelPlane[PlaneIndex(p.sx, p.sy)];
  if (stored == value) return;
  stored = value;
  s.Document().SetModified();
}

// The area effects on any surface: written once as templates, so the display (TCharsetSurface,
// whose pixel access is inline) runs without a virtual call per pixel. The scratch holds the
// result at x * height + y, which is the display's own index for the display.
template <class S>
class TAreaEffects {
 public:
  TAreaEffects(S& surface, uint8_t* scratch) : Surf(surface), FScratch(scratch) {}

  TPixelArea Clip(const TPixelArea& area) const {
    return ClipTo(area, Surf.Width(), Surf.Height());
  }
  bool Pairs() const { return Surf.Document().Multicolor; }

  void Shift(const TPixelArea& area, int dx, int dy, bool wrap) {
    if (dx == 0 && dy == 0) return;
    const TPixelArea a = Clip(area);
    if (IsEmpty(a)) return;
    const int w = a.Right - a.Left + 1, h = a.Bottom - a.Top + 1;
    if (Pairs()) dx *= 2;  // one step is one pair
    ClearScratch(a);
    for (int i = 0; i < w; ++i) {
      for (int j = 0; j < h; ++j) {
        int tx = i + dx, ty = j + dy;
        if (wrap) {
          tx = Wrap(tx, w);
          ty = Wrap(ty, h);
        } else if (tx < 0 || tx >= w || ty < 0 || ty >= h) {
          continue;
        }
        Scratch(a.Left + tx, a.Top + ty) = Surf.Bit(a.Left + i, a.Top + j);
      }
    }
    CopyBack(a);
  }

  void FlipHorizontal(const TPixelArea& area) {
    const TPixelArea a = Clip(area);
    if (IsEmpty(a)) return;
    ClearScratch(a);
    const int w = a.Right - a.Left;
    for (int y = a.Top; y <= a.Bottom; ++y) {
      if (Pairs()) {
        // Pairs change places but keep their own bit order.
        for (int s = 0; s + 1 <= w; s += 2) {
          Scratch(a.Left + s, y) = Surf.Bit(a.Right - 1 - s, y);
          Scratch(a.Left + s + 1, y) = Surf.Bit(a.Right - s, y);
        }
      } else {
        for (int s = 0; s <= w; ++s) Scratch(a.Left + s, y) = Surf.Bit(a.Right - s, y);
      }
    }
    CopyBack(a);
  }

  void FlipVertical(const TPixelArea& area) {
    const TPixelArea a = Clip(area);
    if (IsEmpty(a)) return;
    for (int x = a.Left; x <= a.Right; ++x)
      for (int c = 0; c <= a.Bottom - a.Top; ++c)
        Scratch(x, a.Top + c) = Surf.Bit(x, a.Bottom - c);
    CopyBack(a);
  }

  void Justify(const TPixelArea& area, bool horizontal, int where) {
    const TPixelArea a = Clip(area);
    if (IsEmpty(a)) return;
    // Positions are pixels in hi-res and pairs in multicolor; a pair counts when it is not %00.
    const int step = Pairs() ? 2 : 1;
    const int positions = (a.Right - a.Left + 1) / step;
    const int rows = a.Bottom - a.Top + 1;
    auto isSet = [&](int p, int y) {
      const int x = a.Left + p * step;
      return Surf.Bit(x, y) != 0 || (step == 2 && BitOrZero(x + 1, y) != 0);
    };
    // Unset positions before the first set one, scanning from one edge; an empty line counts as
    // the full length, so it never limits the minimum.
    auto gapOfLine = [&](int length, auto setAt) {
      int n = 0;
      while (n < length && !setAt(n)) ++n;
      return n;
    };
    int gapLow = 256, gapHigh = 256;  // from the left/top and from the right/bottom edge
    if (horizontal) {
      for (int y = a.Top; y <= a.Bottom; ++y) {
        gapLow = std::min(gapLow, gapOfLine(positions, [&](int n) { return isSet(n, y); }));
        gapHigh = std::min(
            gapHigh, gapOfLine(positions, [&](int n) { return isSet(positions - 1 - n, y); }));
      }
    } else {
      for (int p = 0; p < positions; ++p) {
        gapLow = std::min(gapLow, gapOfLine(rows, [&](int n) { return isSet(p, a.Top + n); }));
        gapHigh =
            std::min(gapHigh, gapOfLine(rows, [&](int n) { return isSet(p, a.Bottom - n); }));
      }
    }
    int shift = 0;
    if (where < 0) {
      shift = -gapLow;
    } else if (where > 0) {
      shift = gapHigh;
    } else {
      shift = (gapHigh - gapLow) / 2;
    }
    if (horizontal) {
      Shift(a, shift, 0, false);
    } else {
      Shift(a, 0, shift, false);
    }
  }

  void Invert(const TPixelArea& area) {
    const TPixelArea a = Clip(area);
    for (int x = a.Left; x <= a.Right; ++x)
      for (int y = a.Top; y <= a.Bottom; ++y) WriteBit(Surf, x, y, uint8_t(1 - Surf.Bit(x, y)));
  }

  void Clear(const TPixelArea& area) {
    const TPixelArea a = Clip(area);
    for (int x = a.Left; x <= a.Right; ++x)
      for (int y = a.Top; y <= a.Bottom; ++y) WriteBit(Surf, x, y, 0);
  }

 private:
  // A pair's right pixel may lie past an area of odd width, even past the surface's edge.
  uint8_t BitOrZero(int x, int y) const { return Surf.Contains(x, y) ? Surf.Bit(x, y) : 0; }
  uint8_t& Scratch(int x, int y) { return FScratch[x * Surf.Height() + y]; }
  void ClearScratch(const TPixelArea& a) {
    for (int x = a.Left; x <= a.Right; ++x)
      std::fill_n(&Scratch(x, a.Top), a.Bottom - a.Top + 1, uint8_t(0));
  }
  void CopyBack(const TPixelArea& a) {
    for (int x = a.Left; x <= a.Right; ++x)
      for (int y = a.Top; y <= a.Bottom; ++y) WriteBit(Surf, x, y, Scratch(x, y));
  }

  S& Surf;
  uint8_t* FScratch;
};

}  // namespace

void TEffects::ClearScratch(const TPixelArea& a) {
  for (int x = a.Left; x <= a.Right; ++x)
    std::fill_n(&Scratch(x, a.Top), a.Bottom - a.Top + 1, uint8_t(0));
}

void TEffects::CopyScratchBack(TCharsetDocument& doc, const TPixelArea& a) {
  for (int x = a.Left; x <= a.Right; ++x)
    for (int y = a.Top; y <= a.Bottom; ++y) doc.SetBit(x, y, Scratch(x, y));
}

void TEffects::ShiftArea(TCharsetDocument& doc, const TPixelArea& area, int dx, int dy, bool wrap) {
  TCharsetSurface display(doc);
  TAreaEffects(display, FScratch.data()).Shift(area, dx, dy, wrap);
}
void TEffects::ShiftArea(TPaintSurface& surface, const TPixelArea& area, int dx, int dy,
                         bool wrap) {
  TAreaEffects(surface, FScratch.data()).Shift(area, dx, dy, wrap);
}

void TEffects::FlipAreaHorizontal(TCharsetDocument& doc, const TPixelArea& area) {
  TCharsetSurface display(doc);
  TAreaEffects(display, FScratch.data()).FlipHorizontal(area);
}
void TEffects::FlipAreaHorizontal(TPaintSurface& surface, const TPixelArea& area) {
  TAreaEffects(surface, FScratch.data()).FlipHorizontal(area);
}

void TEffects::FlipAreaVertical(TCharsetDocument& doc, const TPixelArea& area) {
  TCharsetSurface display(doc);
  TAreaEffects(display, FScratch.data()).FlipVertical(area);
}
void TEffects::FlipAreaVertical(TPaintSurface& surface, const TPixelArea& area) {
  TAreaEffects(surface, FScratch.data()).FlipVertical(area);
}

void TEffects::JustifyArea(TCharsetDocument& doc, const TPixelArea& area, bool horizontal,
                           int where) {
  TCharsetSurface display(doc);
  TAreaEffects(display, FScratch.data()).Justify(area, horizontal, where);
}
void TEffects::JustifyArea(TPaintSurface& surface, const TPixelArea& area, bool horizontal,
                           int where) {
  TAreaEffects(surface, FScratch.data()).Justify(area, horizontal, where);
}

void TEffects::InvertArea(TCharsetDocument& doc, const TPixelArea& area) {
  TCharsetSurface display(doc);
  TAreaEffects(display, FScratch.data()).Invert(area);
}
void TEffects::InvertArea(TPaintSurface& surface, const TPixelArea& area) {
  TAreaEffects(surface, FScratch.data()).Invert(area);
}

void TEffects::ClearArea(TCharsetDocument& doc, const TPixelArea& area) {
  TCharsetSurface display(doc);
  TAreaEffects(display, FScratch.data()).Clear(area);
}
void TEffects::ClearArea(TPaintSurface& surface, const TPixelArea& area) {
  TAreaEffects(surface, FScratch.data()).Clear(area);
}

namespace {

// Paints the whole area with a color slot, each point by paint(x, y, color).
template <class Paint>
void FillOn(const TPixelArea& a, bool multicolor, uint8_t colorSlot, Paint paint) {
  // Hi-res passes only the slot's low bit, so the color RAM is written only in multicolor (when
  // OverrideColor is on and the slot is 3).
  if (multicolor) {
    for (int x = a.Left; x <= a.Right; x += 2)
      for (int y = a.Top; y <= a.Bottom; ++y) paint(x, y, colorSlot);
  } else {
    const uint8_t bit = colorSlot & 1;
    for (int x = a.Left; x <= a.Right; ++x)
      for (int y = a.Top; y <= a.Bottom; ++y) paint(x, y, bit);
  }
}

}  // namespace

void TEffects::FillArea(TCharsetDocument& doc, const TPixelArea& area, uint8_t colorSlot) {
  FillOn(ClipToDisplay(area), doc.Multicolor, colorSlot, [&](int x, int y, uint8_t color) {
    PaintPoint(doc, x, y, color, ppNormal, true);
  });
}

void TEffects::FillArea(TPaintSurface& surface, const TPixelArea& area, uint8_t colorSlot) {
  FillOn(ClipTo(area, surface.Width(), surface.Height()), surface.Document().Multicolor, colorSlot,
         [&](int x, int y, uint8_t color) { PaintPoint(surface, x, y, color, ppNormal, true); });
}
