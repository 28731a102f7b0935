#pragma once
// The picture grid without a toolkit: a 320 x 200 buffer of palette indices shown magnified by
// PixelSize, with minor and major grid lines, in hi-res or multicolor (every shown pixel two
// picture columns wide). A hi-res picture may also join column pairs one by one (SetPairRun), for
// pictures that mix both kinds, as the C64 does cell by cell. It renders into a buffer of 24-bit (bytes blue, green, red) or 32-bit
// pixels (words $FFRRGGBB), keeps track of the pixels changed since the last paint and renders
// only their bounding rectangle when asked.
//
// The widget (PictureGrid.h) owns one renderer and only feeds it and copies its output to the
// screen, so the whole repaint path can be tested and measured without a display.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A 32-bit color $00BBGGRR.
using TColor = uint32_t;

enum TC64GridStyle : uint8_t { gsNone = 0, gsNormal = 1, gsMajorMinor = 2 };

struct TGridPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TGridPoint&) const = default;
};

// A rectangle by its four edges. Whether Right/Bottom are inclusive is said where one is used.
struct TGridRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool operator==(const TGridRect&) const = default;
};

// How a render target stores a pixel.
enum TPixelFormat : uint8_t {
  pfBgr24,   // 3 bytes: blue, green, red (QImage::Format_BGR888)
  pfXrgb32,  // a 32-bit word $FFRRGGBB in the machine's byte order (QImage::Format_RGB32; with
             // its alpha all ones it is also valid ARGB32 and ARGB32_Premultiplied)
};
constexpr int BytesPerPixel(TPixelFormat format) {
  return format == pfXrgb32 ? 4 : 3;
}

// Where rendering writes: Width x Height pixels of Format, rows BytesPerLine apart (a QImage pads
// its rows, so this is not always Width times the pixel's size).
struct TRenderTarget {
  uint8_t* Bits = nullptr;
  int Width = 0;
  int Height = 0;
  std::ptrdiff_t BytesPerLine = 0;
  TPixelFormat Format = pfBgr24;
};

class TC64PictureRenderer {
 public:
  static constexpr int kPictureWidth = 320;
  static constexpr int kPictureHeight = 200;

  // Construction values are stored as they are (MajorGridLineWidth 2 with PixelSize 2 although
  // the setter would allow only 1); the buffer holds the test pattern pixel (x, y) = y mod 16.
  // Only the rows shown (BitsHigh) or written are kept in memory: a character set's picture has
  // 64 of the 200, and every open document has a renderer.
  TC64PictureRenderer();

  // --- properties. Each setter brings the value into range first and returns true only when
  // the stored value changed; a change also requests a full redraw. ---
  int BitsHigh() const { return FBitsHigh; }
  int BitsWide() const { return FBitsWide; }
  bool SetBitsHigh(int value) { return SetBitsSize(FBitsWide, value); }
  bool SetBitsWide(int value) { return SetBitsSize(value, FBitsHigh); }
  // Wide: odd raised by one, then 2..320; high: 1..200.
  bool SetBitsSize(int wide, int high);

  TColor GridLineColor() const { return FGridLineColor; }
  bool SetGridLineColor(TColor value);
  int GridLineWidth() const { return FGridLineWidth; }
  bool SetGridLineWidth(int value);  // 0..2, then at most PixelSize - 1
  TC64GridStyle GridStyle() const { return FGridStyle; }
  bool SetGridStyle(TC64GridStyle value);
  TColor MajorGridLineColor() const { return FMajorGridLineColor; }
  bool SetMajorGridLineColor(TColor value);
  int MajorGridLineWidth() const { return FMajorGridLineWidth; }
  bool SetMajorGridLineWidth(int value);  // 0..2, then at most PixelSize - 1
  int MajorGridStep() const { return FMajorGridStep; }
  bool SetMajorGridStep(int value);  // at least 2, odd raised by one
  bool Multicolor() const { return FMulticolor; }
  bool SetMulticolor(bool value);  // raises an odd ViewX by one
  int PixelSize() const { return FPixelSize; }
  bool SetPixelSize(int value);  // at least 1; lowers both line widths to PixelSize - 1
  int ViewX() const { return FViewX; }
  int ViewY() const { return FViewY; }
  bool SetViewX(int value) { return SetViewOrigin(value, FViewY); }
  bool SetViewY(int value) { return SetViewOrigin(FViewX, value); }
  // Below 0 becomes 0; while Multicolor an odd x is raised by one.
  bool SetViewOrigin(int x, int y);
  TColor VoidColor() const { return FVoidColor; }
  bool SetVoidColor(TColor value);

  TColor Palette(int index) const { return FPalette[index & 15]; }

  // --- the picture ---
  // 0 outside 0..319 x 0..199.
  uint8_t GetPixel(int x, int y) const {
    if (static_cast<unsigned>(x) >= kPictureWidth || static_cast<unsigned>(y) >= kPictureHeight)
      return 0;
    if (y >= FRows) return uint8_t(y % 16);  // never written: still the test pattern
    return FPixels[size_t(y) * kPictureWidth + x];
  }
  // Stores index mod 16; returns true and grows the dirty rectangle only when the value changed.
  // Asks nobody to repaint: callers write before (or during) the paint that shows the change.
  bool SetPixel(int x, int y, int index) {
    if (static_cast<unsigned>(x) >= kPictureWidth || static_cast<unsigned>(y) >= kPictureHeight)
      return false;
    if (y >= FRows) KeepRows(y + 1);
    uint8_t& stored = FPixels[size_t(y) * kPictureWidth + x];
    const uint8_t value = static_cast<uint8_t>(index & 15);
    if (stored == value) return false;
    stored = value;
    AddDirtyPixel(x, y);
    return true;
  }

  // SetPixel(x0 + i * xStep, y, values[i]) for i in 0..count-1, in one pass: the display writes
  // every pixel before each paint, so this is its hot loop.
  void SetPixelRun(int y, int x0, int xStep, const uint8_t* values, int count);

  // Joined pairs, for a hi-res picture only (multicolor joins every pair anyway): columns 2p and
  // 2p + 1 of row y show as one pixel twice as wide, without the minor line between them. Each
  // column keeps its own color; whoever joins a pair writes both alike. Initially none.
  bool PairJoined(int pair, int y) const {
    if (static_cast<unsigned>(pair) >= kPictureWidth / 2 ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(FRows))
      return false;
    return FPairs[size_t(y) * (kPictureWidth / 2) + pair] != 0;
  }
  // Pairs firstPair.. firstPair + count - 1 of row y joined where joined[i] is nonzero; a change
  // grows the dirty rectangle by the pair's left column, where the line was or will be.
  void SetPairRun(int y, int firstPair, const uint8_t* joined, int count);

  // The picture pixels changed (by SetPixel, SetPixelRun or a pair joined or parted) since the
  // last call, as an inclusive rectangle of picture pixels, and forgotten: for whoever mirrors
  // the picture elsewhere. A multicolor or joined pixel counts by its first column. Empty
  // (Right < Left) when nothing changed.
  TGridRect TakeChangedPixels() {
    const TGridRect changed = FChanged;
    FChanged = {0, 0, -1, -1};
    return changed;
  }

  // --- coordinates (divisions truncate toward zero) ---
  // Control point to picture pixel; in multicolor it may name the second column of a pixel.
  TGridPoint ScreenToPixel(int x, int y) const {
    return {x / FPixelSize + FViewX, y / FPixelSize + FViewY};
  }
  TGridRect ScreenRectToPixelRect(const TGridRect& rect) const;
  // Inclusive picture pixels to the inclusive control pixels that show them.
  TGridRect PixelRectToScreenRect(const TGridRect& rect) const {
    const int ps = FPixelSize;
    return {(rect.Left - FViewX) * ps, (rect.Top - FViewY) * ps,
            (rect.Right - FViewX + 1) * ps - 1, (rect.Bottom - FViewY + 1) * ps - 1};
  }

  // --- repaint state: clean, dirty (a rectangle pending) or stale (full redraw pending) ---
  bool Dirty() const { return FDirty; }
  // Control pixels, Right and Bottom exclusive; may lie partly or wholly outside the control.
  TGridRect DirtyRect() const { return FDirtyRect; }
  bool FullRedrawPending() const { return FFullRedraw; }
  void RequestFullRedraw() { FFullRedraw = true; }
  void ClearRepaintState() {
    FDirty = false;
    FFullRedraw = false;
  }
  // The dirty rectangle as a paint uses it: left and top moved down to multiples of PixelSize,
  // then clipped to 0..width x 0..height (exclusive). Empty (Right <= Left) when nothing is left.
  TGridRect PaintDirtyRect(int width, int height) const;

  // --- rendering; allocates nothing ---
  void Render(const TRenderTarget& target) const;
  // Renders the control pixels Left..Right-1 x Top..Bottom-1 (clipped to the target); each gets
  // exactly the color a full render gives it.
  void RenderRect(const TRenderTarget& target, const TGridRect& rect) const;
  // The color the render rule gives control pixel (sx, sy): a slow reference for tests.
  TColor ColorAt(int sx, int sy) const;

 private:
  void AddDirtyPixel(int x, int y);
  // Makes rows 0..rows-1 (at most kPictureHeight) stored, new ones with the test pattern.
  void KeepRows(int rows);
  // A color as the render stores it: 16 pixels of it in the target's byte order, so a run is
  // written a pattern (48 or 64 bytes) at a time. One set of patterns per pixel format.
  using TFillPattern = std::array<uint8_t, 64>;
  struct TPatterns {
    TFillPattern Void{}, Grid{}, Major{};
    std::array<TFillPattern, 16> Palette{};
  };
  enum TCachedColor { ccVoid, ccGrid, ccMajor, ccPalette };
  void SetCachedColor(TCachedColor which, int index, TColor color);
  // One control row sy, columns x0..x1-1, by the row rules; the picture row of a pixel row.
  template <int Bpp>
  void RenderRow(const TPatterns& patterns, uint8_t* out, int sy, int x0, int x1) const;
  int RowKind(int sy) const;

  int FBitsHigh = 63;
  int FBitsWide = 256;
  bool FDirty = false;
  TGridRect FDirtyRect;
  bool FFullRedraw = true;
  TGridRect FChanged{0, 0, -1, -1};  // picture pixels, inclusive; see TakeChangedPixels
  // Rows 0..FRows-1 of the picture: kPictureWidth pixels and kPictureWidth / 2 pairs (0 or 1)
  // a row. Rows below are the untouched test pattern.
  int FRows = 0;
  std::vector<uint8_t> FPixels;
  std::vector<uint8_t> FPairs;
  TColor FGridLineColor = 0xC0C0C0;
  int FGridLineWidth = 1;
  TC64GridStyle FGridStyle = gsNormal;
  TColor FMajorGridLineColor = 0xC0C0C0;
  int FMajorGridLineWidth = 2;
  int FMajorGridStep = 8;
  bool FMulticolor = false;
  int FPixelSize = 2;
  int FViewX = 0;
  int FViewY = 0;
  TColor FVoidColor = 0xFFFFFF;
  std::array<TColor, 16> FPalette{};
  std::array<TPatterns, 2> FPatterns{};  // by TPixelFormat
};
