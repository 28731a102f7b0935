/*
 * Moves rectangular blocks of cells between screens and through a compound stream. A copy clips
 * the rectangle, fills a new block and draws its picture; a cut is a copy followed by a fill. A
 * paste uses only the block, so it works the same whether the block came from a copy or from a
 * payload.
 */
#include "clipboard/ScreenCellsClipBoard.h"

#include <algorithm>
#include <string>

#include "document/ScreenEdit.h"
#include "render/ScreenRender.h"

namespace {

constexpr char kCellsKey[] = "screencells";

// The rectangle clipped to the screen; false when nothing of it is on the screen.
bool Clip(const TCharScreen& screen, TScreenCellsClipBoard::TCellRect& r) {
  // Corners may come in any order: 4,3,1,2 becomes 1,2,4,3. The swap must precede the clipping,
  // which relies on Left and Top being the smaller sides.
  if (r.Right < r.Left) std::swap(r.Left, r.Right);
  if (r.Bottom < r.Top) std::swap(r.Top, r.Bottom);
  r.Left = std::max(r.Left, 0);
  r.Top = std::max(r.Top, 0);
  r.Right = std::min(r.Right, screen.Width() - 1);
  r.Bottom = std::min(r.Bottom, screen.Height() - 1);
  return r.Left <= r.Right && r.Top <= r.Bottom;
}

// Other programs get the block's picture up to this many cells each way (2048 pixels): a block
// of a large map would otherwise make a picture of hundreds of megabytes.
constexpr int kPictureCells = 256;

TRgbImage Picture(const TCharsetDocument& doc, const TCharScreen& block) {
  const TIndexImage indices = RenderScreenCells(doc.PackCharset(), block,
                                                ScreenLookOf(doc.Settings()), 0, 0, kPictureCells,
                                                kPictureCells);
  TRgbImage picture(indices.Width, indices.Height);
  for (int y = 0; y < indices.Height; ++y)
    for (int x = 0; x < indices.Width; ++x) picture.Set(x, y, PaletteColor(indices.At(x, y)));
  return picture;
}

}  // namespace

bool TScreenCellsClipBoard::CopyFrom(const TCharsetDocument& doc, TCellRect r) {
  if (!doc.Screen || !Clip(*doc.Screen, r)) return false;
  TCharScreen block(r.Right - r.Left + 1, r.Bottom - r.Top + 1);
  for (int y = r.Top; y <= r.Bottom; ++y)
    for (int x = r.Left; x <= r.Right; ++x) block.At(x - r.Left, y - r.Top) = doc.Screen->At(x, y);
  block.Border = doc.Screen->Border;
  // Drawn before the block is moved from. If drawing throws, the previous block and picture both
  // stay.
  FPicture = Picture(doc, block);
  FBlock = std::move(block);
  return true;
}

bool TScreenCellsClipBoard::CutFrom(TCharsetDocument& doc, TCellRect r, TScreenCell fill) {
  if (!CopyFrom(doc, r)) return false;
  // CopyFrom clipped its own copy of the rectangle, so it is clipped again here to keep the fill
  // on the screen.
  Clip(*doc.Screen, r);
  for (int y = r.Top; y <= r.Bottom; ++y)
    for (int x = r.Left; x <= r.Right; ++x) doc.Screen->At(x, y) = fill;
  doc.SetModified();
  return true;
}

bool TScreenCellsClipBoard::PasteAt(TCharsetDocument& doc, int x0, int y0) const {
  if (!doc.Screen) return false;
  TCharScreen& screen = *doc.Screen;
  bool changed = false;
  for (int y = 0; y < FBlock.Height(); ++y)
    for (int x = 0; x < FBlock.Width(); ++x)
      if (screen.Contains(x0 + x, y0 + y) && screen.At(x0 + x, y0 + y) != FBlock.At(x, y)) {
        screen.At(x0 + x, y0 + y) = FBlock.At(x, y);
        changed = true;
      }
  // A paste that alters no cell, or lands wholly off the screen, leaves the document unmodified
  // but still returns true.
  if (changed) doc.SetModified();
  return true;
}

void TScreenCellsClipBoard::WritePayload(TCompoundWriter& writer) const {
  writer.Select(kCellsKey);
  const std::vector<uint8_t> bytes = EncodeScreenPart(FBlock);
  writer.CurrentStream()->Write(bytes.data(), bytes.size());
}

void TScreenCellsClipBoard::ReadPayload(TCompoundReader& reader) {
  if (!reader.FindNode(kCellsKey)) throw EClipboardPayload("it holds no screen cells");
  reader.Select(kCellsKey);
  TMemoryStream& s = *reader.CurrentStream();
  std::vector<uint8_t> bytes(s.Size());
  s.Seek(0);
  s.ReadBuffer(bytes.data(), bytes.size());
  try {
    // If decoding throws, the assignment does not happen and the old block stays.
    FBlock = DecodeScreenPart(bytes);
  } catch (const std::runtime_error& e) {
    throw EClipboardPayload(std::string("its screen cells are damaged (") + e.what() + ")");
  }
  // The old picture showed the previous block, and a payload brings no characters to draw a new
  // one.
  FPicture = {};
}
