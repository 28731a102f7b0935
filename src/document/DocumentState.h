#pragma once
// Everything of a document that an edit can change and a view shows, as a value: the state the
// views last heard of (what the next change notice is measured against), and what an edit that
// fails puts back.

#include <optional>

#include "document/CharScreen.h"
#include "document/CharsetDocument.h"
#include "document/DocumentChange.h"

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
  // Takes from doc what `change` (its ChangeTo) says differs; the rest is equal already. A
  // large map is copied only when the screen changed.
  void Follow(const TCharsetDocument& doc, const TDocumentChange& change);
};
