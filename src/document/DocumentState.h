#pragma once
// Everything of a document that an edit can change and a view shows, as a value: the state the
// views last heard of (what the next change notice is measured against), and what an edit that
// fails puts back.

#include <bitset>
#include <optional>

#include "document/CharScreen.h"
#include "document/CharsetDocument.h"
#include "document/DocumentChange.h"

// The characters (0..255) whose pixels differ between two planes. Every change notice and every
// repaint of a grid asks this, mostly of planes that differ in one character or none, so it
// compares a column of eight characters (512 bytes) at once and only looks closer where one
// differs.
std::bitset<256> ChangedCharacters(const TPixelPlane& a, const TPixelPlane& b);
// Copies the pixels of the given characters from `from` into `to`.
void CopyCharacters(TPixelPlane& to, const TPixelPlane& from, const std::bitset<256>& characters);

struct TDocumentState {
  TPixelPlane PixelPlane{};
  TColorRAM ColorRAM{};
  TLineColors LineColors{};
  TCharsetSettings Settings;
  std::optional<TCharScreen> Screen;
  bool Modified = false;

  static TDocumentState Of(const TCharsetDocument& doc);
  // Puts this state back into doc (the Modified flag too, with its callback).
  void RestoreTo(TCharsetDocument& doc) const;
  // What differs in `now` from this state.
  TDocumentChange ChangeTo(const TCharsetDocument& now) const;
  // Takes over from `now` what `change` (its ChangeTo) names, and only that: a stroke's step
  // copies its few characters' worth of comparing, not a screen.
  void Take(const TCharsetDocument& now, const TDocumentChange& change);
};
