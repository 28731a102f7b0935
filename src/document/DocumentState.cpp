/*
 * Copies the parts of a document that views show into a value, finds what differs between that
 * value and the document later, and brings either one up to the other. ChangeTo measures the
 * difference, Take then moves the named parts into the state, and RestoreTo goes the other way and
 * overwrites the document. Take relies on a change that ChangeTo computed for the same pair, with
 * no edit in between.
 */
#include "document/DocumentState.h"

#include <cstring>

namespace {
// A map's cells are two bytes each without padding: compared as bytes, which is many times
// faster than cell by cell on a large map, and every notice pays it.
static_assert(sizeof(TScreenCell) == 2);
// The sides are compared first because the byte compare takes its length from a alone: with b
// smaller it would read past the end of b.
bool SameScreen(const TCharScreen& a, const TCharScreen& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() && a.Border == b.Border &&
         a.TileGrid == b.TileGrid &&
         std::memcmp(a.Cells().data(), b.Cells().data(), a.Cells().size() * 2) == 0;
}
}  // namespace

// A character is 8 stored columns of 64 bytes at 8 bytes of each (see PlaneIndex): the eight
// characters of one character column are 512 bytes in a row.
std::bitset<256> ChangedCharacters(const TPixelPlane& a, const TPixelPlane& b) {
  constexpr int kGroup = 8 * kDisplayHeight;
  std::bitset<256> changed;
  for (int column = 0; column < kCellColumns; ++column) {
    const int first = column * kGroup;
    if (std::memcmp(&a[first], &b[first], kGroup) == 0) continue;
    for (int row = 0; row < kCellRows; ++row)
      for (int x = 0; x < 8; ++x) {
        // Character 255 sits in column 31, row 7: its first stored column starts at 31 * 512 + 7 *
        // 8 = 15928, the next one 64 bytes on.
        const int i = first + x * kDisplayHeight + row * 8;
        if (std::memcmp(&a[i], &b[i], 8) != 0) {
          changed.set(size_t(kCellColumns * row + column));
          break;
        }
      }
  }
  return changed;
}

void CopyCharacters(TPixelPlane& to, const TPixelPlane& from, const std::bitset<256>& characters) {
  for (int c = 0; c < 256; ++c)
    if (characters[size_t(c)])
      for (int x = 0; x < 8; ++x) {
        const int i = PlaneIndex(8 * (c % kCellColumns) + x, 8 * (c / kCellColumns));
        std::memcpy(&to[i], &from[i], 8);
      }
}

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
  // The flag goes last, so it ends as saved whatever the steps above did to it.
  if (Modified)
    doc.SetModified();
  else
    doc.ClearModified();
}

TDocumentChange TDocumentState::ChangeTo(const TCharsetDocument& now) const {
  TDocumentChange change;
  change.Characters = ChangedCharacters(PixelPlane, now.PixelPlane);
  if (ColorRAM != now.ColorRAM)
    for (int i = 0; i < kCellCount; ++i)
      if (ColorRAM[i] != now.ColorRAM[i]) change.Cells.set(size_t(i));
  change.LineColors = LineColors != now.LineColors;
  change.Settings = !(Settings == now.Settings());
  // With a screen now, it differs if there was none before or the two are unequal; with none now,
  // it differs if there was one.
  change.Screen = now.Screen ? !Screen || !SameScreen(*Screen, *now.Screen) : Screen.has_value();
  change.Modified = Modified != now.Modified();
  return change;
}

void TDocumentState::Take(const TCharsetDocument& now, const TDocumentChange& change) {
  CopyCharacters(PixelPlane, now.PixelPlane, change.Characters);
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
