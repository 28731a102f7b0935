#pragma once
// The clipboard content for a screen's cells: a block of cells (character and color RAM each)
// copied from one document's screen and pasted into any screen. Its payload names the block's
// size and its cells under the key "screencells"; the picture other programs receive is the
// block as the C64 shows it in the copying document's characters and colors.

#include <cstdint>

#include "clipboard/GlyphorixClipboard.h"
#include "document/CharsetDocument.h"

// The largest block of cells the clipboard carries: a whole screen of the largest size.
constexpr size_t kMaxScreenCellsPayloadBytes = 2 * size_t(kScreenMaxSide) * kScreenMaxSide + 64;

class TScreenCellsClipBoard : public IGlyphorixClipboard {
 public:
  // Cells, inclusive on all sides.
  struct TCellRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
  };

  // The block copied last; 1 x 1 before any copy.
  const TCharScreen& Block() const { return FBlock; }

  // The cells of the rectangle (clipped to the screen) become the block. False (nothing
  // changes) when the document has no screen or the rectangle misses it.
  bool CopyFrom(const TCharsetDocument& doc, TCellRect rect);
  // Copies, then sets the cells to `fill` and marks the document modified.
  bool CutFrom(TCharsetDocument& doc, TCellRect rect, TScreenCell fill = {});
  // The block with its top-left cell at (x, y), clipped to the screen; false without a screen.
  bool PasteAt(TCharsetDocument& doc, int x, int y) const;

  // Checked before anything is taken over: the size 1..1024 each way and exactly two bytes a
  // cell, colors 0..15. Throws EClipboardPayload naming what is wrong.
  void ReadPayload(TCompoundReader& reader) override;
  void WritePayload(TCompoundWriter& writer) const override;
  TRgbImage RenderBitmap() const override { return FPicture; }
  size_t MaxPayloadBytes() const override { return kMaxScreenCellsPayloadBytes; }

 private:
  TCharScreen FBlock{1, 1};
  TRgbImage FPicture;
};
