/*
 * Writes cell colors into the document's screen and logs what they replace. Once SaveBackup has
 * started the log, each change adds the cell's index, row times width plus column, and its old
 * color; rollback pops entries to undo them, while ChangedColors looks up the current colors of
 * the same cells.
 */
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
  // Noting stays on, so the next redraw is logged against the same backup.
  RollBackTo(0);
}

void TScreenSurface::RollBackTo(size_t mark) {
  // Latest first, so a cell changed twice ends with the color it had at the mark.
  const size_t w = size_t(Screen.Width());
  while (Noted.size() > mark) {
    const auto [cell, color] = Noted.back();
    Screen.At(int(cell % w), int(cell / w)).Color = color;
    Noted.pop_back();
  }
}

std::vector<std::pair<size_t, uint8_t>> TScreenSurface::ChangedColors() const {
  std::vector<std::pair<size_t, uint8_t>> now;
  const size_t w = size_t(Screen.Width());
  // A cell noted twice is listed twice, both times with its current color.
  for (const auto& [cell, before] : Noted)
    now.emplace_back(cell, Screen.At(int(cell % w), int(cell / w)).Color);
  return now;
}

void TScreenSurface::SetColors(const std::vector<std::pair<size_t, uint8_t>>& colors) {
  const size_t w = size_t(Screen.Width());
  for (const auto& [cell, color] : colors) {
    TScreenCell& c = Screen.At(int(cell % w), int(cell / w));
    if (Noting && c.Color != color) Noted.emplace_back(cell, c.Color);
    c.Color = color;
  }
}
