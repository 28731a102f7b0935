#include "editing/ScreenSurface.h"

TScreenSurface::TScreenSurface(TCharsetDocument& doc)
    : TPaintSurface(doc, doc.Screen->Width() * 8, doc.Screen->Height() * 8), Screen(*doc.Screen) {}

void TScreenSurface::SetCellColor(int x, int y, uint8_t color) {
  TScreenCell& cell = Screen.At(x / 8, y / 8);
  color &= 15;
  if (cell.Color == color) return;
  if (Noting)
    Noted.emplace_back(size_t(y / 8) * size_t(Screen.Width()) + size_t(x / 8), cell.Color);
  cell.Color = color;
}

void TScreenSurface::SaveBackup() {
  Doc.SaveBackup();
  Noted.clear();
  Noting = true;
}

void TScreenSurface::RestoreBackup() {
  Doc.RestoreBackup();
  // Latest first, so a cell changed twice ends with the color it had at SaveBackup.
  const size_t w = size_t(Screen.Width());
  for (auto at = Noted.rbegin(); at != Noted.rend(); ++at)
    Screen.At(int(at->first % w), int(at->first / w)).Color = at->second;
  Noted.clear();
}
