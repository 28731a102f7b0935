#include "clipboard/C64CharSetClipBoard.h"

#include <algorithm>
#include <memory>
#include <string>

#include "render/CellLook.h"
#include "transfer/BitmapImport.h"
#include "transfer/BitmapRender.h"
#include "transfer/EcmImport.h"
#include "transfer/ExactImport.h"

namespace {

constexpr char kSizeKey[] = "size";
constexpr char kBitsKey[] = "bits";
constexpr char kCellsKey[] = "cells";

void WriteInt32(TMemoryStream& s, int value) {
  const auto v = static_cast<uint32_t>(value);
  const uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  s.Write(bytes, 4);
}

int ReadInt32(TMemoryStream& s) {
  uint8_t b[4];
  s.ReadBuffer(b, 4);
  return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                              uint32_t(b[3]) << 24);
}

[[noreturn]] void Refuse(const std::string& why) {
  throw EClipboardPayload(why);
}

// Selects the key's node and checks that it holds exactly the bytes its value needs.
TMemoryStream& SelectSized(TCompoundReader& reader, const char* key, size_t bytes) {
  const std::string part = "\"" + std::string(key) + "\"";
  if (!reader.FindNode(key)) Refuse("its character data has no " + part + " part");
  reader.Select(key);
  TMemoryStream& s = *reader.CurrentStream();
  if (s.Size() != bytes)
    Refuse("its character data's " + part + " part holds " + std::to_string(s.Size()) +
           " bytes instead of " + std::to_string(bytes));
  s.Seek(0);
  return s;
}

}  // namespace

void TC64CharSetClipBoard::Reset() {
  SpanX = SpanY = 0;
  Bits.fill(0);
}

TC64CharSetClipBoard::TRect TC64CharSetClipBoard::ClampRect(TRect r) {
  r.Left = std::clamp(r.Left, 0, kDisplayWidth - 1);
  r.Right = std::clamp(r.Right, 0, kDisplayWidth - 1);
  r.Top = std::clamp(r.Top, 0, kDisplayHeight - 1);
  r.Bottom = std::clamp(r.Bottom, 0, kDisplayHeight - 1);
  if (r.Right < r.Left) r.Left = r.Right;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

void TC64CharSetClipBoard::CopyPixels(const TCharsetDocument& doc, TRect rect) {
  const TRect r = ClampRect(rect);
  SourceRect = r;
  SpanX = r.Right - r.Left;
  SpanY = r.Bottom - r.Top;
  CellsWide = std::min(SpanX / 8 + 1, kCellColumns);
  CellsHigh = std::min(SpanY / 8 + 1, kCellRows);
  const int col0 = r.Left / 8, row0 = r.Top / 8;
  for (int i = 0; i < CellsHigh && row0 + i < kCellRows; ++i)
    for (int j = 0; j < CellsWide && col0 + j < kCellColumns; ++j)
      Cells[CellIndex(j, i)] = doc.ColorRAM[CellIndex(col0 + j, row0 + i)];
  for (int i = 0; i <= SpanX; ++i)
    for (int j = 0; j <= SpanY; ++j) Bits[PlaneIndex(i, j)] = doc.GetBit(r.Left + i, r.Top + j);
}

void TC64CharSetClipBoard::CopyFrom(const TCharsetDocument& doc, TRect rect) {
  CopyPixels(doc, rect);
  TRenderGridScope scope(*this, &doc);
  PutOnClipboard();
}

void TC64CharSetClipBoard::CutFrom(TCharsetDocument& doc, TRect rect) {
  CopyPixels(doc, rect);
  {
    // The picture is rendered from the document, so it is taken before the pixels go.
    TRenderGridScope scope(*this, &doc);
    PutOnClipboard();
  }
  for (int x = SourceRect.Left; x <= SourceRect.Right; ++x)
    for (int y = SourceRect.Top; y <= SourceRect.Bottom; ++y) doc.SetBit(x, y, 0);
}

bool TC64CharSetClipBoard::ClipPaste(int& x, int& y, int& lastColumn, int& lastRow) const {
  x = std::max(x, 0);
  y = std::max(y, 0);
  if (x >= kDisplayWidth || y >= kDisplayHeight) return false;
  // SpanX <= 255 - x and SpanY <= 63 - y also keep every index inside Bits.
  lastColumn = std::min(SpanX, kDisplayWidth - 1 - x);
  lastRow = std::min(SpanY, kDisplayHeight - 1 - y);
  return lastColumn >= 0 && lastRow >= 0;
}

void TC64CharSetClipBoard::PasteAt(TCharsetDocument& doc, int x, int y) const {
  int lastE, lastI;
  if (!ClipPaste(x, y, lastE, lastI)) return;
  for (int e = 0; e <= lastE; ++e)
    for (int i = 0; i <= lastI; ++i) doc.SetBit(x + e, y + i, Bits[PlaneIndex(e, i)]);
  const int col0 = x / 8, row0 = y / 8;
  const int high = std::min(CellsHigh, kCellRows - row0);
  const int wide = std::min(CellsWide, kCellColumns - col0);
  for (int i = 0; i < high; ++i)
    for (int j = 0; j < wide; ++j)
      doc.ColorRAM[CellIndex(col0 + j, row0 + i)] = Cells[CellIndex(j, i)];
}

void TC64CharSetClipBoard::PasteOver(TCharsetDocument& doc, int x, int y, int pixelWidth) const {
  int lastE, lastI;
  if (!ClipPaste(x, y, lastE, lastI)) return;
  if (pixelWidth == 2) {
    // Pair e covers content columns 2e and 2e + 1 <= 255, inside Bits.
    for (int e = 0; e <= lastE / 2; ++e)
      for (int i = 0; i <= lastI; ++i) {
        const uint8_t a = Bits[PlaneIndex(2 * e, i)], b = Bits[PlaneIndex(2 * e + 1, i)];
        if (a == 0 && b == 0) continue;
        const int dx = x + 2 * e, dy = y + i;
        if (!CellIsMulticolor(doc, dx, dy)) {
          // A hi-res cell under the C64 color RAM rule: its set pixels are what shows.
          if (a) doc.SetBit(dx, dy, 1);
          if (b) doc.SetBit(dx + 1, dy, 1);
          continue;
        }
        doc.SetBit(dx, dy, a);
        doc.SetBit(dx + 1, dy, b);
      }
    return;
  }
  for (int e = 0; e <= lastE; ++e)
    for (int i = 0; i <= lastI; ++i)
      if (Bits[PlaneIndex(e, i)]) doc.SetBit(x + e, y + i, 1);
}

void TC64CharSetClipBoard::PasteUnder(TCharsetDocument& doc, int x, int y, int pixelWidth) const {
  int lastE, lastI;
  if (!ClipPaste(x, y, lastE, lastI)) return;
  if (pixelWidth == 2) {
    for (int e = 0; e <= lastE / 2; ++e)
      for (int i = 0; i <= lastI; ++i) {
        const int dx = x + 2 * e, dy = y + i;
        if (!CellIsMulticolor(doc, dx, dy)) {
          // A hi-res cell under the C64 color RAM rule takes the content where its pixel is clear.
          if (!doc.GetBit(dx, dy)) doc.SetBit(dx, dy, Bits[PlaneIndex(2 * e, i)]);
          if (!doc.GetBit(dx + 1, dy)) doc.SetBit(dx + 1, dy, Bits[PlaneIndex(2 * e + 1, i)]);
          continue;
        }
        if (doc.GetBit(dx, dy) || doc.GetBit(dx + 1, dy)) continue;
        doc.SetBit(dx, dy, Bits[PlaneIndex(2 * e, i)]);
        doc.SetBit(dx + 1, dy, Bits[PlaneIndex(2 * e + 1, i)]);
      }
    return;
  }
  for (int e = 0; e <= lastE; ++e)
    for (int i = 0; i <= lastI; ++i)
      if (!doc.GetBit(x + e, y + i)) doc.SetBit(x + e, y + i, Bits[PlaneIndex(e, i)]);
}

void TC64CharSetClipBoard::PasteXOR(TCharsetDocument& doc, int x, int y) const {
  int lastE, lastI;
  if (!ClipPaste(x, y, lastE, lastI)) return;
  for (int e = 0; e <= lastE; ++e)
    for (int i = 0; i <= lastI; ++i)
      doc.SetBit(x + e, y + i, doc.GetBit(x + e, y + i) ^ Bits[PlaneIndex(e, i)]);
}

bool TC64CharSetClipBoard::HasData() const {
  return SystemClipboard && (SystemClipboard->HasFormat() || SystemClipboard->HasPicture());
}

void TC64CharSetClipBoard::PutOnClipboard() {
  if (SystemClipboard) SystemClipboard->WriteContent(*this);
}

bool TC64CharSetClipBoard::GetFromClipboard() {
  return SystemClipboard && SystemClipboard->ReadContent(*this);
}

bool TC64CharSetClipBoard::Fetch(const TCharsetDocument& doc) {
  {
    TRenderGridScope scope(*this, &doc);
    if (GetFromClipboard()) return true;
  }
  // Our own content wins; a picture counts only when the clipboard holds none.
  if (!SystemClipboard || SystemClipboard->HasFormat() || !SystemClipboard->HasPicture())
    return false;
  const TRgbImage picture = SystemClipboard->ReadPicture(kDisplayWidth, kDisplayHeight);
  // Offered but not there (data that does not decode, an owner that went away): the paste must
  // say so rather than do nothing, or go on with what the content held before.
  if (picture.Width <= 0 || picture.Height <= 0) Refuse("its picture cannot be read");
  if (doc.Multicolor && picture.Width < 2)
    Refuse("its picture is 1 pixel wide, narrower than a multicolor pixel");
  return TakePicture(doc, picture);
}

// In ECM the picture is taken as ECM shows it when the document's four backgrounds do, in its view
// mode; any other picture is converted by brightness as for hi-res, into a scratch document
// outside ECM so that its pixels keep their places.
void TC64CharSetClipBoard::TakeEcmPicture(const TCharsetDocument& doc, const TRgbImage& picture,
                                          std::unique_ptr<TCharsetDocument>& scratch) const {
  scratch->D024 = doc.D024;
  scratch->SetViewMode(doc.ViewMode());
  scratch->SetEcm(true);
  const TCharsetSettings before = scratch->Settings();
  if (ImportEcmPicture(*scratch, picture) && scratch->Settings() == before) return;
  const TColorRAM colorRAM = doc.ColorRAM;
  scratch = std::make_unique<TCharsetDocument>();
  scratch->ColorRAM = colorRAM;
  ConvertPicture(*scratch, picture, false, DitherPictures);
}

bool TC64CharSetClipBoard::TakePicture(const TCharsetDocument& doc, const TRgbImage& picture) {
  const int width = std::min(picture.Width, kDisplayWidth);
  const int height = std::min(picture.Height, kDisplayHeight);
  // Multicolor pixels are pairs; an odd last column has no partner and is dropped.
  const int pixels = doc.Multicolor ? width / 2 * 2 : width;
  if (pixels <= 0 || height <= 0) return false;
  // The picture goes into a new document of doc's colors, as a picture file would. A paste keeps
  // the document's shared colors, so the picture is taken exactly only when they show it; else
  // it is converted by brightness.
  auto scratch = std::make_unique<TCharsetDocument>();
  const std::array<uint8_t, 3> shared = {doc.GlobalBackgroundColor, doc.GlobalColor1,
                                         doc.GlobalColor2};
  for (int slot = 0; slot < 3; ++slot) scratch->SetSlotColor(slot, shared[size_t(slot)]);
  scratch->ColorRAM = doc.ColorRAM;
  // Under the C64 color RAM rule each cell comes in as the kind that shows it.
  scratch->C64ColorRule = doc.C64ColorRule;
  if (doc.Settings().Ecm) {
    TakeEcmPicture(doc, picture, scratch);
  } else {
    const auto slots = ChooseExactSlotColors(picture, doc.Multicolor, shared, doc.C64ColorRule);
    if (slots && *slots == shared)
      ImportExactPicture(*scratch, picture, doc.Multicolor);
    else
      ConvertPicture(*scratch, picture, doc.Multicolor, DitherPictures);
  }

  SourceRect = {0, 0, pixels - 1, height - 1};
  SpanX = pixels - 1;
  SpanY = height - 1;
  CellsWide = SpanX / 8 + 1;
  CellsHigh = SpanY / 8 + 1;
  Bits.fill(0);
  for (int x = 0; x < pixels; ++x)
    for (int y = 0; y < height; ++y) Bits[PlaneIndex(x, y)] = scratch->GetBit(x, y);
  Cells = scratch->ColorRAM;
  return true;
}

void TC64CharSetClipBoard::ReadPayload(TCompoundReader& reader) {
  // Everything is read and checked before the content changes, so a refused payload leaves the
  // content as it was.
  TMemoryStream& size = SelectSized(reader, kSizeKey, kSizeNodeBytes);
  const int spanX = ReadInt32(size);
  const int spanY = ReadInt32(size);
  TPixelPlane bits;
  SelectSized(reader, kBitsKey, kBitsNodeBytes).ReadBuffer(bits.data(), bits.size());
  TMemoryStream& cellsNode = SelectSized(reader, kCellsKey, kCellsNodeBytes);
  const int cellsWide = ReadInt32(cellsNode);
  const int cellsHigh = ReadInt32(cellsNode);
  TColorRAM cells;
  cellsNode.ReadBuffer(cells.data(), cells.size());

  if (spanX < 0 || spanX >= kDisplayWidth)
    Refuse("its character data has a width span of " + std::to_string(spanX) + ", outside 0..255");
  if (spanY < 0 || spanY >= kDisplayHeight)
    Refuse("its character data has a height span of " + std::to_string(spanY) + ", outside 0..63");
  if (cellsWide != spanX / 8 + 1 || cellsHigh != spanY / 8 + 1)
    Refuse("its character data has " + std::to_string(cellsWide) + " x " +
           std::to_string(cellsHigh) + " cells, which do not match " + std::to_string(spanX + 1) +
           " x " + std::to_string(spanY + 1) + " pixels");
  // The document's planes hold only 0 and 1; anything else would show and save differently.
  if (std::any_of(bits.begin(), bits.end(), [](uint8_t b) { return b > 1; }))
    Refuse("its character data has pixel values other than 0 and 1");

  SpanX = spanX;
  SpanY = spanY;
  Bits = bits;
  CellsWide = cellsWide;
  CellsHigh = cellsHigh;
  Cells = cells;
}

void TC64CharSetClipBoard::WritePayload(TCompoundWriter& writer) const {
  writer.Select(kSizeKey);
  WriteInt32(*writer.CurrentStream(), SpanX);
  WriteInt32(*writer.CurrentStream(), SpanY);
  writer.Select(kBitsKey);
  writer.CurrentStream()->Write(Bits.data(), Bits.size());
  writer.Select(kCellsKey);
  WriteInt32(*writer.CurrentStream(), CellsWide);
  WriteInt32(*writer.CurrentStream(), CellsHigh);
  writer.CurrentStream()->Write(Cells.data(), Cells.size());
}

TRgbImage TC64CharSetClipBoard::RenderBitmap() const {
  if (!RenderGrid) return {};
  if (FromText)
    return RenderPixelBuffer(*RenderGrid, Bits.data(), Cells.data(), 0, 0, kCellColumns, kCellRows,
                             false);
  const TRect r = ClampRect(SourceRect);
  return RenderDisplayRect(*RenderGrid, r.Left, r.Top, r.Right, r.Bottom);
}
