/*
 * Creates, resizes, clears and removes the document's screen, and converts a screen to and from
 * its file bytes. The editing functions mark the document modified only when they get past their
 * early returns. A new or resized screen is built completely before it replaces the old one, so a
 * refused size leaves the document as it was.
 */
#include "document/ScreenEdit.h"

#include <algorithm>
#include <string>

#include "document/CharsetDocument.h"

namespace {
constexpr size_t kScreenPartHeader = 5;
}

void CheckScreenSize(int width, int height) {
  if (width < 1 || height < 1 || width > kScreenMaxSide || height > kScreenMaxSide)
    throw EScreenSize("A screen is 1 to " + std::to_string(kScreenMaxSide) +
                      " cells wide and high; " + std::to_string(width) + " x " +
                      std::to_string(height) + " is not possible");
}

void NewScreen(TCharsetDocument& doc, int width, int height, TScreenCell fill) {
  CheckScreenSize(width, height);
  auto screen = std::make_unique<TCharScreen>(width, height, fill);
  // The border color outlives the replaced screen; the tile grid does not.
  if (doc.Screen) screen->Border = doc.Screen->Border;
  doc.Screen = std::move(screen);
  doc.SetModified();
}

void ResizeScreen(TCharsetDocument& doc, int width, int height, TScreenCell fill) {
  CheckScreenSize(width, height);
  if (!doc.Screen) return NewScreen(doc, width, height, fill);
  const TCharScreen& old = *doc.Screen;
  // The same size returns before SetModified, so it does not count as a change.
  if (old.Width() == width && old.Height() == height) return;
  auto screen = std::make_unique<TCharScreen>(width, height, fill);
  screen->Border = old.Border;
  screen->TileGrid = old.TileGrid;  // the cells stay where they were, and so does the grid
  // Rows are copied one at a time because the two widths may differ. Going from 3 x 2 to 2 x 3
  // copies 2 cells from each of 2 rows, and row 2 keeps the fill.
  const int keepW = std::min(width, old.Width()), keepH = std::min(height, old.Height());
  for (int y = 0; y < keepH; ++y)
    std::copy_n(&old.At(0, y), keepW, &screen->At(0, y));
  // This destroys the screen that old refers to, so old must not be used below.
  doc.Screen = std::move(screen);
  doc.SetModified();
}

void ClearScreen(TCharsetDocument& doc, TScreenCell fill) {
  if (!doc.Screen) return;
  TCharScreen& screen = *doc.Screen;
  for (int y = 0; y < screen.Height(); ++y)
    for (int x = 0; x < screen.Width(); ++x) screen.At(x, y) = fill;
  doc.SetModified();
}

void RemoveScreen(TCharsetDocument& doc) {
  if (!doc.Screen) return;
  doc.Screen.reset();
  doc.SetModified();
}

std::vector<uint8_t> EncodeScreenPart(const TCharScreen& screen) {
  const size_t cells = screen.Cells().size();
  std::vector<uint8_t> out(kScreenPartHeader + 2 * cells);
  out[0] = uint8_t(screen.Width());
  out[1] = uint8_t(screen.Width() >> 8);
  out[2] = uint8_t(screen.Height());
  out[3] = uint8_t(screen.Height() >> 8);
  // Only the low four bits are written, here and for the cell colors, since DecodeScreenPart
  // refuses values above 15.
  out[4] = screen.Border & 15;
  for (size_t i = 0; i < cells; ++i) {
    out[kScreenPartHeader + i] = screen.Cells()[i].Code;
    out[kScreenPartHeader + cells + i] = screen.Cells()[i].Color & 15;
  }
  return out;
}

TCharScreen DecodeScreenPart(const std::vector<uint8_t>& data) {
  if (data.size() < kScreenPartHeader)
    throw std::runtime_error("The screen of this file is cut short");
  const int width = data[0] | data[1] << 8, height = data[2] | data[3] << 8;
  // Checked before the cell count is computed, which bounds both the product and the screen
  // allocated below.
  CheckScreenSize(width, height);
  const size_t cells = size_t(width) * size_t(height);
  // The exact length keeps the indexes below in range: 2 x 1 needs 5 + 2 * 2 = 9 bytes, with codes
  // at 5 and 6 and colors at 7 and 8.
  if (data.size() != kScreenPartHeader + 2 * cells)
    throw std::runtime_error("The screen of this file does not have " + std::to_string(width) +
                             " x " + std::to_string(height) + " cells");
  if (data[4] > 15) throw std::runtime_error("The border color of this file's screen is not a C64 color");
  TCharScreen screen(width, height);
  screen.Border = data[4];
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const size_t i = size_t(y) * width + x;
      const uint8_t color = data[kScreenPartHeader + cells + i];
      if (color > 15)
        throw std::runtime_error("A color RAM value of this file's screen is not a C64 color");
      screen.At(x, y) = {data[kScreenPartHeader + i], color};
    }
  return screen;
}
