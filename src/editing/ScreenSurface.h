#pragma once
// A document's screen as a paint surface: its W x H cells side by side, 8 x 8 pixels each, every
// cell showing the character its screen code names. A pixel painted here lands in that character,
// so the charset's display and every other cell showing the character follow at once.
//
// A cell's own color RAM value (the screen cell's Color) decides its kind under the screen's look
// (render/CellLook.h ScreenLookOf: a multicolor screen always follows the C64 color RAM rule), and
// is what a paint of the cell's own color (slot 3 with OverrideColor) writes. In ECM the code's
// top two bits choose the cell's background and its low six bits the image painted on.
//
// Made for one stroke or figure: it keeps the screen it was made on and its size, so it must not
// outlive a change of the document's screen (an undo, a resize). The colors a figure writes are
// noted from SaveBackup on, so RestoreBackup puts them back with the document's planes without a
// copy of the whole screen.

#include <utility>
#include <vector>

#include "document/CharScreen.h"
#include "editing/PaintSurface.h"

class TScreenSurface final : public TPaintSurface {
 public:
  // The document must hold a screen.
  explicit TScreenSurface(TCharsetDocument& doc);

  TSurfacePixel Locate(int x, int y) const override {
    const int code = Screen.At(x / 8, y / 8).Code;
    const int image = Doc.Settings().Ecm ? code & 63 : code;
    return {{uint8_t(image % 32 * 8 + x % 8), uint8_t(image / 32 * 8 + y % 8)}, 0, uint8_t(code)};
  }
  // A screen's rows have no line colors of their own.
  int LineRow(int) const override { return -1; }
  TCellLook Look() const override { return ScreenLookOf(Doc.Settings()); }
  uint8_t CellColor(int x, int y) const override { return Screen.At(x / 8, y / 8).Color; }
  void SetCellColor(int x, int y, uint8_t color) override;
  void SaveBackup() override;
  void RestoreBackup() override;
  size_t Mark() const override { return Noted.size(); }
  void RollBackTo(size_t mark) override;
  // Each cell whose color changed since SaveBackup, with its color now (a figure's result, put
  // back after its undo step recorded the state before it).
  std::vector<std::pair<size_t, uint8_t>> ChangedColors() const;
  void SetColors(const std::vector<std::pair<size_t, uint8_t>>& colors);

  // The base's pixel helpers once more, inline: the flood fill reads and paints every pixel of
  // its area, on a large map millions of them, through these (a final class: no virtual call).
  uint8_t Bit(int x, int y) const {
    const TStoredPos p = Locate(x, y).Stored;
    return Doc.PixelPlane[PlaneIndex(p.sx, p.sy)];
  }
  bool IsPairs(int x, int y) const { return CellIsPairs(Look(), CellColor(x, y)); }
  uint8_t ShownColor(int x, int y) const {
    const TCellLook look = Look();
    uint8_t rowSlots[3];
    RowSlotColors(look, 0, rowSlots);
    const TScreenCell& cell = Screen.At(x / 8, y / 8);
    const TCellRowColors c = CellRowColors(look, rowSlots, cell.Color, cell.Code);
    const int left = x - x % 8;
    return CellRowPixel(
        c, [&](int i) { return Bit(left + i, y); }, x % 8);
  }

 private:
  TCharScreen& Screen;
  // Since SaveBackup: each cell whose color was changed, with its color before, in order.
  std::vector<std::pair<size_t, uint8_t>> Noted;
  bool Noting = false;
};
