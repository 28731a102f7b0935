#pragma once
// Rearranging the characters for another view mode so that the display looks the same in it.

#include "document/CharsetDocument.h"

// Moves every pixel to the stored position that `target` shows at the display position where the
// current view mode shows it, so that after SetViewMode(target) every display pixel reads as
// before. Goes through the backup plane, which is left holding a copy of the new pixel plane.
// Colors belong to display positions and stay untouched. Does not change ViewMode (the caller sets
// it next) and does nothing at all when target is the current mode. Marks the document modified
// when any stored byte changed, since the file keeps the stored arrangement.
void RemapTo(TCharsetDocument& doc, TCharsetViewMode target);
