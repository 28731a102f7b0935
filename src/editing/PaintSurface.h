#pragma once
// What the painting primitives, the shapes and the flood fill paint on: a rectangle of pixels in
// character cells, each pixel stored in some character of a document. The charset's 32 x 8 display
// is one such surface (TCharsetSurface); another view of the same characters (a screen, a tile) is
// another, and a pixel drawn in it lands in the character it shows, so every view follows.
//
// A surface answers where each of its pixels lives (the stored position of its bit), which color
// RAM value its cell has (the document's ColorRAM for the display, a screen cell's own color for
// a screen), which look its cells follow and which display row's line colors it shows. Pixels are
// read and written in their cell's kind by PaintBit and PickColor (Painting.h), under the C64
// color RAM rule as render/CellLook.h decides it from the cell's color RAM value.
//
// The surface lives here rather than in src/document because the kind of a cell is the render
// layer's rule, which sits above the document.
//
// A surface's cells are 8 x 8 pixels at multiples of 8 on the surface, and each shows one whole
// character with its pixels in order, so the two pixels of a multicolor pair (even x and x + 1)
// are stored side by side. A surface may be as large as a screen of kScreenMaxSide cells each way
// (8192 x 8192 pixels); the flood fill sizes its work areas to the surface it fills.

#include <cstddef>
#include <cstdint>

#include "document/CharsetDocument.h"
#include "render/CellLook.h"

// Where one surface pixel is kept in the document.
struct TSurfacePixel {
  TStoredPos Stored;  // its bit in the pixel planes (stored coordinates)
  // Where the default CellColor finds its color RAM value: ColorRAM[Cell]. A surface whose cells
  // keep their color elsewhere overrides CellColor and SetCellColor and may leave it 0.
  uint8_t Cell;
  // The screen code its cell shows: in ECM its top two bits choose the cell's background (the
  // image, code & 63, is where Stored points).
  uint8_t Code = 0;
};

class TPaintSurface {
 public:
  TPaintSurface(TCharsetDocument& doc, int width, int height)
      : Doc(doc), FWidth(width), FHeight(height) {}
  virtual ~TPaintSurface() = default;
  TPaintSurface(const TPaintSurface&) = delete;
  TPaintSurface& operator=(const TPaintSurface&) = delete;

  TCharsetDocument& Document() const { return Doc; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Contains(int x, int y) const {
    return static_cast<unsigned>(x) < static_cast<unsigned>(FWidth) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(FHeight);
  }

  // Pixel (x, y) inside the surface: where it is stored.
  virtual TSurfacePixel Locate(int x, int y) const = 0;
  // The display row (0..63) whose line colors surface row y (inside the surface) shows; -1 on a
  // surface whose cells have no line colors (a screen): a color-only paint of slots 0..2 then
  // changes nothing.
  virtual int LineRow(int y) const = 0;

  // The settings its cells are shown and painted under: the document's own by default.
  virtual TCellLook Look() const { return LookOf(Doc); }
  // The color RAM value of the cell holding pixel (x, y) inside the surface: it decides the
  // cell's kind, and a paint of the cell's own color (slot 3 with OverrideColor) writes it.
  virtual uint8_t CellColor(int x, int y) const { return Doc.ColorRAM[Locate(x, y).Cell]; }
  virtual void SetCellColor(int x, int y, uint8_t color) {
    Doc.ColorRAM[Locate(x, y).Cell] = color;
  }
  // The state a figure is drawn over (Shapes.h): the document's backup plane and color RAM, and
  // whatever else of its cells the surface keeps (a screen's colors).
  virtual void SaveBackup() { Doc.SaveBackup(); }
  virtual void RestoreBackup() { Doc.RestoreBackup(); }
  // A stage inside a figure (the polygon's accepted edges): Mark names what the surface keeps
  // beside the document's characters and color RAM as it is now, RollBackTo puts back what
  // changed of it since. The document's own cells keep nothing beside them.
  virtual size_t Mark() const { return 0; }
  virtual void RollBackTo(size_t) {}

  // The character (0..255) pixel (x, y) belongs to.
  int CharacterAt(int x, int y) const {
    const TStoredPos p = Locate(x, y).Stored;
    return CharacterAtCell(csvm1x1, p.sx / 8, p.sy / 8);
  }
  // The stored bit of a pixel inside the surface.
  uint8_t Bit(int x, int y) const {
    const TStoredPos p = Locate(x, y).Stored;
    return Doc.PixelPlane[PlaneIndex(p.sx, p.sy)];
  }
  // Whether the cell holding a pixel inside the surface is painted in pairs.
  bool IsPairs(int x, int y) const { return CellIsPairs(Look(), CellColor(x, y)); }
  // The palette index the surface shows at a pixel inside it.
  uint8_t ShownColor(int x, int y) const;

 protected:
  TCharsetDocument& Doc;

 private:
  int FWidth, FHeight;
};

// The document's own 32 x 8 display, through the view map of its view mode. It hides the base's
// pixel helpers with the document's inline ones, so code written as a template over the surface
// type runs on it without a virtual call per pixel.
class TCharsetSurface final : public TPaintSurface {
 public:
  explicit TCharsetSurface(TCharsetDocument& doc)
      : TPaintSurface(doc, kDisplayWidth, kDisplayHeight) {}

  TSurfacePixel Locate(int x, int y) const override {
    return {Doc.MapPixel(x, y), uint8_t(CellIndex(x / 8, y / 8)),
            uint8_t(CharacterAtCell(Doc.ViewMode(), x / 8, y / 8))};
  }
  int LineRow(int y) const override { return y; }
  TCellLook Look() const override { return LookOf(Doc); }
  uint8_t CellColor(int x, int y) const override { return Doc.ColorRAM[CellIndex(x / 8, y / 8)]; }
  void SetCellColor(int x, int y, uint8_t color) override {
    Doc.ColorRAM[CellIndex(x / 8, y / 8)] = color;
  }

  static constexpr int Width() { return kDisplayWidth; }
  static constexpr int Height() { return kDisplayHeight; }
  bool Contains(int x, int y) const { return InDisplay(x, y); }
  uint8_t Bit(int x, int y) const { return Doc.GetBit(x, y); }
  bool IsPairs(int x, int y) const { return CellIsMulticolor(Doc, x, y); }
  uint8_t ShownColor(int x, int y) const { return DisplayColor(Doc, x, y); }
};
