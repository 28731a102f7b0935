/*
 * Keeps the flag file-local, so only its two accessors reach it.
 */
#include "shell/dialogs/GlyphorixGlobals.h"

namespace {
bool gDitherOnPaste = false;
}  // namespace

bool DitherOnPasteFlag() {
  return gDitherOnPaste;
}
void SetDitherOnPasteFlag(bool value) {
  gDitherOnPaste = value;
}
