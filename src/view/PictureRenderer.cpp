#include "view/PictureRenderer.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define GLYPHORIX_AVX_COPY 1
#endif

#include "document/C64Palette.h"

namespace {

// Kinds of control rows: every row of one kind looks the same (for the same picture row), so a
// render draws the first and copies it to the others.
enum TRowKind { rkVoid = 0, rkMajor = 1, rkMinor = 2, rkPixels = 3 };

// Fills n pixels of Bpp bytes with one color, given as 16 pixels of it (16 * Bpp bytes), storing
// whole patterns 16 bytes at a time. A run's last pattern may reach past the run into what the
// row writes next; only within one pattern of limit (the row's end) is a run's tail stored
// exactly.
template <int Bpp>
void FillRun(uint8_t* out, int n, const std::array<uint8_t, 64>& pattern, const uint8_t* limit) {
  constexpr int kBytes = 16 * Bpp;
  const uint8_t* c = pattern.data();
  for (; n > 0; n -= 16, out += kBytes) {
    if (limit - out < kBytes) {
      std::memcpy(out, c, size_t(Bpp) * size_t(std::min(n, 16)));
    } else {
      std::memcpy(out, c, 16);
      std::memcpy(out + 16, c + 16, 16);
      std::memcpy(out + 32, c + 32, 16);
      if constexpr (Bpp == 4) std::memcpy(out + 48, c + 48, 16);
    }
    if (n < 16) return;
  }
}

// Copies one rendered row to a row that repeats it. When a render writes more than the caches
// hold, long rows go to memory with streaming stores: ordinary stores would first read every
// destination line in, doubling the memory traffic. A render that fits is better left in the
// cache, where the next step (the window's flush) reads it.
#if GLYPHORIX_AVX_COPY
// The same with 32-byte stores where the processor has them (chosen once at run time).
__attribute__((target("avx"))) void StreamCopyAvx(uint8_t* out, const uint8_t* in, size_t bytes) {
  const size_t head = (32 - (reinterpret_cast<uintptr_t>(out) & 31)) & 31;
  std::memcpy(out, in, head);
  size_t i = head;
  for (; i + 64 <= bytes; i += 64) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 32));
    _mm256_stream_si256(reinterpret_cast<__m256i*>(out + i), a);
    _mm256_stream_si256(reinterpret_cast<__m256i*>(out + i + 32), b);
  }
  std::memcpy(out + i, in + i, bytes - i);
}
const bool kHasAvx = __builtin_cpu_supports("avx");
#endif

void CopyRow(uint8_t* out, const uint8_t* in, size_t bytes, bool stream) {
  if (!stream) {
    std::memcpy(out, in, bytes);
    return;
  }
#if GLYPHORIX_AVX_COPY
  if (bytes >= 4096 && kHasAvx) {
    StreamCopyAvx(out, in, bytes);
    return;
  }
#endif
#if defined(__SSE2__)
  if (bytes >= 4096) {
    const size_t head = (16 - (reinterpret_cast<uintptr_t>(out) & 15)) & 15;
    std::memcpy(out, in, head);
    size_t i = head;
    for (; i + 64 <= bytes; i += 64) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 16));
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 32));
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 48));
      _mm_stream_si128(reinterpret_cast<__m128i*>(out + i), a);
      _mm_stream_si128(reinterpret_cast<__m128i*>(out + i + 16), b);
      _mm_stream_si128(reinterpret_cast<__m128i*>(out + i + 32), c);
      _mm_stream_si128(reinterpret_cast<__m128i*>(out + i + 48), d);
    }
    std::memcpy(out + i, in + i, bytes - i);
    return;
  }
#endif
  std::memcpy(out, in, bytes);
}

void FinishCopies(bool streamed) {
#if defined(__SSE2__)
  if (streamed) _mm_sfence();
#else
  (void)streamed;
#endif
}

// How many bytes a render may write and still be in the cache afterwards: half the last-level
// cache where the system tells its size (the other half is everyone else's), else a size most
// processors of the last decade exceed.
size_t CacheBudget() {
  static const size_t budget = [] {
#if defined(_SC_LEVEL3_CACHE_SIZE)
    const long l3 = sysconf(_SC_LEVEL3_CACHE_SIZE);
    if (l3 > 0) return size_t(l3) / 2;
#endif
    return size_t(4) << 20;
  }();
  return budget;
}

}  // namespace

TC64PictureRenderer::TC64PictureRenderer() {
  for (int i = 0; i < 16; ++i) {
    FPalette[i] = PaletteTColor(static_cast<uint8_t>(i));
    SetCachedColor(ccPalette, i, FPalette[i]);
  }
  SetCachedColor(ccVoid, 0, FVoidColor);
  SetCachedColor(ccGrid, 0, FGridLineColor);
  SetCachedColor(ccMajor, 0, FMajorGridLineColor);
  KeepRows(FBitsHigh);
}

void TC64PictureRenderer::KeepRows(int rows) {
  rows = std::min(rows, kPictureHeight);
  if (rows <= FRows) return;
  // Exactly the rows asked for: growing by doubling would keep room for rows never shown.
  FPixels.reserve(size_t(rows) * kPictureWidth);
  FPairs.reserve(size_t(rows) * (kPictureWidth / 2));
  FPixels.resize(size_t(rows) * kPictureWidth);
  FPairs.resize(size_t(rows) * (kPictureWidth / 2), 0);
  for (int y = FRows; y < rows; ++y)
    std::memset(&FPixels[size_t(y) * kPictureWidth], y % 16, kPictureWidth);
  FRows = rows;
}

void TC64PictureRenderer::SetCachedColor(TCachedColor which, int index, TColor color) {
  for (int format : {pfBgr24, pfXrgb32}) {
    TPatterns& patterns = FPatterns[size_t(format)];
    TFillPattern& cached = which == ccVoid    ? patterns.Void
                           : which == ccGrid  ? patterns.Grid
                           : which == ccMajor ? patterns.Major
                                              : patterns.Palette[size_t(index)];
    // TColor is $00BBGGRR.
    const uint8_t red = uint8_t(color), green = uint8_t(color >> 8), blue = uint8_t(color >> 16);
    if (format == pfBgr24) {
      for (size_t i = 0; i + 3 <= cached.size(); i += 3) {
        cached[i] = blue;
        cached[i + 1] = green;
        cached[i + 2] = red;
      }
    } else {
      const uint32_t word = 0xFF000000u | uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
      for (size_t i = 0; i < cached.size(); i += 4) std::memcpy(&cached[i], &word, 4);
    }
  }
}

bool TC64PictureRenderer::SetBitsSize(int wide, int high) {
  if (wide % 2 != 0) ++wide;
  wide = std::clamp(wide, 2, kPictureWidth);
  high = std::clamp(high, 1, kPictureHeight);
  if (wide == FBitsWide && high == FBitsHigh) return false;
  KeepRows(high);  // rendering reads every row shown
  FBitsWide = wide;
  FBitsHigh = high;
  FFullRedraw = true;
  return true;
}

bool TC64PictureRenderer::SetGridLineColor(TColor value) {
  if (value == FGridLineColor) return false;
  FGridLineColor = value;
  SetCachedColor(ccGrid, 0, value);
  FFullRedraw = true;
  return true;
}

bool TC64PictureRenderer::SetGridLineWidth(int value) {
  value = std::min(std::clamp(value, 0, 2), FPixelSize - 1);
  if (value == FGridLineWidth) return false;
  FGridLineWidth = value;
  FFullRedraw = true;
  return true;
}

bool TC64PictureRenderer::SetGridStyle(TC64GridStyle value) {
  if (value == FGridStyle) return false;
  FGridStyle = value;
  FFullRedraw = true;
  return true;
}

bool TC64PictureRenderer::SetMajorGridLineColor(TColor value) {
  if (value == FMajorGridLineColor) return false;
  FMajorGridLineColor = value;
  SetCachedColor(ccMajor, 0, value);
  FFullRedraw = true;
  return true;
}

bool TC64PictureRenderer::SetMajorGridLineWidth(int value) {
  value = std::min(std::clamp(value, 0, 2), FPixelSize - 1);
  if (value == FMajorGridLineWidth) return false;
  FMajorGridLineWidth = value;
  FFullRedraw = true;
  return true;
}

bool TC64PictureRenderer::SetMajorGridStep(int value) {
  if (value < 2) value = 2;
  if (value % 2 != 0) ++value;
  if (value == FMajorGridStep) return false;
  FMajorGridStep = value;
  FFullRedraw = true;
  return true;
}

bool TC64PictureRenderer::SetMulticolor(bool value) {
  if (value == FMulticolor) return false;
  FMulticolor = value;
  if (FViewX % 2 != 0) ++FViewX;
  FFullRedraw = true;
  return true;
}

bool TC64PictureRenderer::SetPixelSize(int value) {
  if (value <= 0) value = 1;
  if (value == FPixelSize) return false;
  FPixelSize = value;
  FGridLineWidth = std::min(FGridLineWidth, value - 1);
  FMajorGridLineWidth = std::min(FMajorGridLineWidth, value - 1);
  FFullRedraw = true;
  return true;
}

bool TC64PictureRenderer::SetViewOrigin(int x, int y) {
  x = std::max(x, 0);
  y = std::max(y, 0);
  if (FMulticolor && x % 2 != 0) ++x;
  if (x == FViewX && y == FViewY) return false;
  FViewX = x;
  FViewY = y;
  FFullRedraw = true;
  return true;
}

bool TC64PictureRenderer::SetVoidColor(TColor value) {
  if (value == FVoidColor) return false;
  FVoidColor = value;
  SetCachedColor(ccVoid, 0, value);
  FFullRedraw = true;
  return true;
}

void TC64PictureRenderer::AddDirtyPixel(int x, int y) {
  if (FChanged.Right < FChanged.Left) {
    FChanged = {x, y, x, y};
  } else {
    FChanged.Left = std::min(FChanged.Left, x);
    FChanged.Top = std::min(FChanged.Top, y);
    FChanged.Right = std::max(FChanged.Right, x);
    FChanged.Bottom = std::max(FChanged.Bottom, y);
  }
  const int ps = FPixelSize;
  TGridRect r;
  r.Left = (x - FViewX) * ps;
  r.Top = (y - FViewY) * ps;
  r.Right = r.Left + (FMulticolor ? 2 : 1) * ps;
  r.Bottom = r.Top + ps;
  if (!FDirty) {
    FDirtyRect = r;
    FDirty = true;
    return;
  }
  FDirtyRect.Left = std::min(FDirtyRect.Left, r.Left);
  FDirtyRect.Top = std::min(FDirtyRect.Top, r.Top);
  FDirtyRect.Right = std::max(FDirtyRect.Right, r.Right);
  FDirtyRect.Bottom = std::max(FDirtyRect.Bottom, r.Bottom);
}

void TC64PictureRenderer::SetPixelRun(int y, int x0, int xStep, const uint8_t* values, int count) {
  if (static_cast<unsigned>(y) >= kPictureHeight) return;
  if (y >= FRows) KeepRows(y + 1);
  uint8_t* row = &FPixels[size_t(y) * kPictureWidth];
  // Most rows are as they were (a pen step changes one pixel): values equal to the stored row
  // (which holds only 0..15, so they need no masking either) are done with one comparison.
  if (xStep == 1 && x0 >= 0 && count <= kPictureWidth - x0 &&
      std::memcmp(row + x0, values, size_t(count)) == 0)
    return;
  int first = -1, last = -1;
  for (int i = 0, x = x0; i < count; ++i, x += xStep) {
    if (static_cast<unsigned>(x) >= kPictureWidth) continue;
    const uint8_t value = values[i] & 15;
    if (row[x] == value) continue;
    row[x] = value;
    if (first < 0 || x < first) first = x;
    if (x > last) last = x;
  }
  if (first < 0) return;
  // The union of the changed pixels' cells is that of the leftmost and the rightmost.
  AddDirtyPixel(first, y);
  AddDirtyPixel(last, y);
}

void TC64PictureRenderer::SetPairRun(int y, int firstPair, const uint8_t* joined, int count) {
  if (static_cast<unsigned>(y) >= kPictureHeight) return;
  if (y >= FRows) KeepRows(y + 1);
  uint8_t* row = &FPairs[size_t(y) * (kPictureWidth / 2)];
  // The display sets every row before each paint, mostly as it was.
  if (firstPair >= 0 && count <= kPictureWidth / 2 - firstPair &&
      std::memcmp(row + firstPair, joined, size_t(count)) == 0)
    return;
  for (int i = 0, p = firstPair; i < count; ++i, ++p) {
    if (static_cast<unsigned>(p) >= kPictureWidth / 2) continue;
    const uint8_t value = joined[i] != 0;
    if (row[p] == value) continue;
    row[p] = value;
    AddDirtyPixel(2 * p, y);
  }
}

TGridRect TC64PictureRenderer::ScreenRectToPixelRect(const TGridRect& rect) const {
  TGridRect r;
  r.Left = rect.Left / FPixelSize + FViewX;
  r.Right = r.Left + (rect.Right - rect.Left) / FPixelSize;
  r.Top = rect.Top / FPixelSize + FViewY;
  r.Bottom = r.Top + (rect.Bottom - rect.Top) / FPixelSize;
  return r;
}

TGridRect TC64PictureRenderer::PaintDirtyRect(int width, int height) const {
  const int ps = FPixelSize;
  TGridRect r = FDirtyRect;
  // Move down to a multiple of ps (floor, also for negative edges).
  auto floorTo = [ps](int v) { return v >= 0 ? v - v % ps : v - (ps + v % ps) % ps; };
  r.Left = floorTo(r.Left);
  r.Top = floorTo(r.Top);
  r.Left = std::max(r.Left, 0);
  r.Top = std::max(r.Top, 0);
  r.Right = std::min(r.Right, width);
  r.Bottom = std::min(r.Bottom, height);
  if (r.Right <= r.Left || r.Bottom <= r.Top) return {0, 0, 0, 0};
  return r;
}

int TC64PictureRenderer::RowKind(int sy) const {
  const int ps = FPixelSize;
  const int py = FViewY + sy / ps;
  if (py >= FBitsHigh) return rkVoid;
  const int ry = sy % ps;
  const int gw = FGridStyle != gsNone ? FGridLineWidth : 0;
  if (FGridStyle == gsMajorMinor) {
    const int vp = (py % FMajorGridStep) * ps + ry;
    if (vp >= FMajorGridStep * ps - FMajorGridLineWidth) return rkMajor;
  }
  if (ry >= ps - gw) return rkMinor;
  return rkPixels;
}

TColor TC64PictureRenderer::ColorAt(int sx, int sy) const {
  const int ps = FPixelSize;
  const int h = FMulticolor ? 2 : 1;
  const int cw = h * ps;
  const int gw = FGridStyle != gsNone ? FGridLineWidth : 0;
  const bool major = FGridStyle == gsMajorMinor;
  const int mw = FMajorGridLineWidth, step = FMajorGridStep, period = step * ps;
  const int py = FViewY + sy / ps, ry = sy % ps, vp = (py % step) * ps + ry;
  int bx = FViewX + h * (sx / cw), rx = sx % cw, cellWidth = cw;
  // A joined pair of a hi-res picture: the left column's minor line is not drawn.
  if (!FMulticolor && bx % 2 == 0 && PairJoined(bx / 2, py)) cellWidth = 2 * ps;
  const int hp = ((FViewX + sx / ps) % step) * ps + sx % ps;
  const int lastX = (FBitsWide - FViewX) * ps - 1;
  if (py >= FBitsHigh) return FVoidColor;
  if (major && vp >= period - mw) return sx <= lastX ? FMajorGridLineColor : FVoidColor;
  if (ry >= ps - gw) return sx <= lastX ? FGridLineColor : FVoidColor;
  if (bx >= FBitsWide) return FVoidColor;
  if (major && hp >= period - mw) return FMajorGridLineColor;
  if (rx >= cellWidth - gw) return FGridLineColor;
  return FPalette[FPixels[py * kPictureWidth + bx] & 15];
}

template <int Bpp>
void TC64PictureRenderer::RenderRow(const TPatterns& patterns, uint8_t* out, int sy, int x0,
                                    int x1) const {
  const int kind = RowKind(sy);
  const int ps = FPixelSize;
  // Control columns 0..lastX show the picture; lastX + 1 on is void in every row. (Rule 4, a
  // shown column beyond BitsWide, is the same boundary since ViewX and BitsWide are both even in
  // multicolor.)
  const int showEnd = std::max(0, (FBitsWide - FViewX) * ps);
  const int shownEnd = std::clamp(showEnd, x0, x1);
  uint8_t* p = out;
  const uint8_t* const end = out + Bpp * (x1 - x0);
  if (kind == rkVoid) {
    FillRun<Bpp>(p, x1 - x0, patterns.Void, end);
    return;
  }
  if (kind == rkMajor || kind == rkMinor) {
    FillRun<Bpp>(p, shownEnd - x0, kind == rkMajor ? patterns.Major : patterns.Grid, end);
    FillRun<Bpp>(p + Bpp * (shownEnd - x0), x1 - shownEnd, patterns.Void, end);
    return;
  }
  const int py = FViewY + sy / ps;
  const uint8_t* row = &FPixels[py * kPictureWidth];
  const uint8_t* pairs = &FPairs[py * (kPictureWidth / 2)];
  const bool multicolor = FMulticolor;
  const int gw = FGridStyle != gsNone ? FGridLineWidth : 0;
  const int step = FMajorGridStep;
  // Offset within a picture column where its major line starts, for the column whose index
  // leaves remainder step - 1 (the only one a line of at most PixelSize columns can reach).
  const int majorOffset = FGridStyle == gsMajorMinor ? ps - FMajorGridLineWidth : ps;
  // Walk the picture columns that the range touches; in each, the pixel's color runs until a
  // minor line (the last gw columns of every shown cell) or a major line begins. Counters
  // instead of divisions: this loop runs for every control column of every rendered row.
  int pc = x0 / ps;  // picture column index relative to ViewX
  int phase = (FViewX + pc) % step;
  for (int colStart = pc * ps; colStart < shownEnd; colStart += ps, ++pc) {
    const int from = std::max(colStart, x0);
    const int colEnd = std::min(colStart + ps, shownEnd);
    const int bx = FViewX + (multicolor ? (pc & ~1) : pc);
    // In hi-res the left column of a joined pair runs on into the right one: no line between.
    const int joined = multicolor ? 0 : pairs[bx >> 1] & ~bx & 1;
    const int cellEnd = (multicolor ? (pc | 1) + 1 : pc + 1 + joined) * ps;
    const int minorStart = cellEnd - gw;
    const int majorStart = phase == step - 1 ? colStart + majorOffset : colEnd;
    const int lineStart = std::min(minorStart, majorStart);
    const int pixelEnd = std::clamp(lineStart, from, colEnd);
    FillRun<Bpp>(p, pixelEnd - from, patterns.Palette[row[bx] & 15], end);
    p += Bpp * (pixelEnd - from);
    // Minor part, up to the major line; the major line wins where both meet.
    const int minorEnd = std::clamp(majorStart, pixelEnd, colEnd);
    FillRun<Bpp>(p, minorEnd - pixelEnd, patterns.Grid, end);
    p += Bpp * (minorEnd - pixelEnd);
    FillRun<Bpp>(p, colEnd - minorEnd, patterns.Major, end);
    p += Bpp * (colEnd - minorEnd);
    if (++phase == step) phase = 0;
  }
  FillRun<Bpp>(p, x1 - shownEnd, patterns.Void, end);
}

void TC64PictureRenderer::Render(const TRenderTarget& target) const {
  RenderRect(target, {0, 0, target.Width, target.Height});
}

void TC64PictureRenderer::RenderRect(const TRenderTarget& target, const TGridRect& rect) const {
  const int x0 = std::max(rect.Left, 0), y0 = std::max(rect.Top, 0);
  const int x1 = std::min(rect.Right, target.Width), y1 = std::min(rect.Bottom, target.Height);
  if (x1 <= x0 || y1 <= y0 || target.Bits == nullptr) return;
  const int bpp = BytesPerPixel(target.Format);
  const TPatterns& patterns = FPatterns[size_t(target.Format)];
  const size_t bytes = size_t(bpp) * size_t(x1 - x0);
  const bool stream = bytes * size_t(y1 - y0) > CacheBudget();
  // The last rendered row of each kind; a pixel row is reused only for the same picture row.
  const uint8_t* lastOfKind[4] = {nullptr, nullptr, nullptr, nullptr};
  int lastPixelRow = -1;
  for (int sy = y0; sy < y1; ++sy) {
    uint8_t* out = target.Bits + sy * target.BytesPerLine + bpp * x0;
    const int kind = RowKind(sy);
    const int py = FViewY + sy / FPixelSize;
    const uint8_t* same = lastOfKind[kind];
    if (kind == rkPixels && py != lastPixelRow) same = nullptr;
    if (same != nullptr) {
      CopyRow(out, same, bytes, stream);
    } else {
      if (bpp == 4)
        RenderRow<4>(patterns, out, sy, x0, x1);
      else
        RenderRow<3>(patterns, out, sy, x0, x1);
      lastOfKind[kind] = out;
      if (kind == rkPixels) lastPixelRow = py;
    }
  }
  FinishCopies(stream);
}
