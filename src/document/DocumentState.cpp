#include "document/DocumentState.h"

#include <cstring>

namespace {
// A map's cells are two bytes each without padding: compared as bytes, which is many times
// faster than cell by cell on a large map, and every notice pays it.
static_assert(sizeof(TScreenCell) == 2);
bool SameScreen(const TCharScreen& a, const TCharScreen& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() && a.Border == b.Border &&
         a.TileGrid == b.TileGrid &&
         std::memcmp(a.Cells().data(), b.Cells().data(), a.Cells().size() * 2) == 0;
}
}  // namespace

TDocumentState TDocumentState::Of(const TCharsetDocument& doc) {
  TDocumentState s;
  s.PixelPlane = doc.PixelPlane;
  s.ColorRAM = doc.ColorRAM;
  s.LineColors = doc.LineColors;
  s.Settings = doc.Settings();
  if (doc.Screen) s.Screen = *doc.Screen;
  s.Modified = doc.Modified();
  return s;
}

void TDocumentState::RestoreTo(TCharsetDocument& doc) const {
  doc.PixelPlane = PixelPlane;
  doc.ColorRAM = ColorRAM;
  doc.LineColors = LineColors;
  doc.SetSettings(Settings);
  if (Screen)
    doc.Screen = std::make_unique<TCharScreen>(*Screen);
  else
    doc.Screen.reset();
  if (Modified)
    doc.SetModified();
  else
    doc.ClearModified();
}

TDocumentChange TDocumentState::ChangeTo(const TCharsetDocument& now) const {
  TDocumentChange change;
  // Stored column by column, 64 pixels a column: a character is 8 columns of 8 bytes, compared
  // 8 bytes at a time.
  for (int sx = 0; sx < kDisplayWidth; ++sx)
    for (int charRow = 0; charRow < kCellRows; ++charRow) {
      const int i = PlaneIndex(sx, 8 * charRow);
      if (std::memcmp(&PixelPlane[i], &now.PixelPlane[i], 8) != 0)
        change.Characters.set(size_t(32 * charRow + sx / 8));
    }
  for (int i = 0; i < kCellCount; ++i)
    if (ColorRAM[i] != now.ColorRAM[i]) change.Cells.set(size_t(i));
  change.LineColors = LineColors != now.LineColors;
  change.Settings = !(Settings == now.Settings());
  change.Screen = now.Screen ? !Screen || !SameScreen(*Screen, *now.Screen) : Screen.has_value();
  change.Modified = Modified != now.Modified();
  return change;
}

void TDocumentState::Take(const TCharsetDocument& now, const TDocumentChange& change) {
  if (change.Characters.any()) PixelPlane = now.PixelPlane;
  if (change.Cells.any()) ColorRAM = now.ColorRAM;
  if (change.LineColors) LineColors = now.LineColors;
  if (change.Settings) Settings = now.Settings();
  if (change.Screen) {
    if (now.Screen)
      Screen = *now.Screen;
    else
      Screen.reset();
  }
  Modified = now.Modified();
}
