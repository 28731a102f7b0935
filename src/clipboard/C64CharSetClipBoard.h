#pragma once
// The clipboard content for character sets: a rectangle of display pixels with the color RAM of
// its cells, copied from one document and pasted into any other. One object serves every
// document; it reaches the system clipboard through the ISystemClipboard it is given.
//
// Every paste is clipped to the display and to Bits and Cells, whatever the fields hold, so no
// paste reads or writes outside them or the document.

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "clipboard/GlyphorixClipboard.h"
#include "document/CharsetDocument.h"

class TC64CharSetClipBoard : public IGlyphorixClipboard {
 public:
  // Display pixels, inclusive on all sides.
  struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TRect&) const = default;
  };

  // Exact node sizes of the payload.
  static constexpr size_t kSizeNodeBytes = 8;
  static constexpr size_t kBitsNodeBytes = kPlaneSize;
  static constexpr size_t kCellsNodeBytes = 8 + kCellCount;

  explicit TC64CharSetClipBoard(ISystemClipboard* systemClipboard = nullptr)
      : SystemClipboard(systemClipboard) {}
  TC64CharSetClipBoard(const TC64CharSetClipBoard&) = delete;
  TC64CharSetClipBoard& operator=(const TC64CharSetClipBoard&) = delete;

  void SetSystemClipboard(ISystemClipboard* systemClipboard) { SystemClipboard = systemClipboard; }

  // Spans 0 and Bits zeroed; Cells and the cell counts stay.
  void Reset();
  // Left and right into 0..255, top and bottom into 0..63, then right >= left, bottom >= top.
  static TRect ClampRect(TRect rect);

  // Both put the content on the system clipboard. A cut clears the pixels only after that
  // succeeded, so the picture shows what was cut and a failed cut loses nothing; its color RAM
  // stays.
  void CopyFrom(const TCharsetDocument& doc, TRect rect);
  void CutFrom(TCharsetDocument& doc, TRect rect);

  // Plain paste with the top-left pixel at (x, y): pixels and the cells' color RAM.
  void PasteAt(TCharsetDocument& doc, int x, int y) const;
  // Mixing pastes; pixelWidth is 2 in multicolor (pairs), else 1. They never touch color RAM.
  // Under the C64 color RAM rule the hi-res cells of a multicolor document mix pixel by pixel.
  void PasteOver(TCharsetDocument& doc, int x, int y, int pixelWidth) const;
  void PasteUnder(TCharsetDocument& doc, int x, int y, int pixelWidth) const;
  void PasteXOR(TCharsetDocument& doc, int x, int y) const;

  // The system clipboard, through SystemClipboard; without one there is no data and a put does
  // nothing. Data is our content or, from another program, a picture.
  bool HasData() const;
  void PutOnClipboard();
  bool GetFromClipboard();
  // Reads the system clipboard afresh: our content, or else a picture taken as Import BMP takes
  // it (TakePicture, in doc's mode). False when it holds neither; EClipboardPayload, the content
  // unchanged, when what it offers cannot be used (a damaged payload, a picture that does not
  // read).
  bool Fetch(const TCharsetDocument& doc);
  // Becomes the picture's top-left 256 x 64 pixels (multicolor: whole pairs) in doc's mode, with
  // the color RAM of its cells: taken exactly (ImportExactPicture) when doc's own shared colors
  // show the picture, else converted by brightness (ConvertPicture, dithered when
  // DitherPictures is set). Nothing (false) for an empty picture.
  // In ECM: ImportEcmPicture when the document's four backgrounds show the picture.
  bool TakePicture(const TCharsetDocument& doc, const TRgbImage& picture);
  // Error diffusion for pictures taken by TakePicture (the "Dither on Paste" option).
  bool DitherPictures = false;

  // Checked before anything is taken over: nodes of exactly 8, 16384 and 264 bytes, SpanX 0..255,
  // SpanY 0..63, cell counts that match the spans, and pixels 0 or 1. Throws EClipboardPayload,
  // naming what is wrong.
  void ReadPayload(TCompoundReader& reader) override;
  // The copied rectangle as the render document shows it, or for copied text the 256 x 64 picture
  // of Bits and Cells; empty without a render document.
  TRgbImage RenderBitmap() const override;
  void WritePayload(TCompoundWriter& writer) const override;

  // Pixels 0/1 of the content, index column * 64 + row from its top-left pixel.
  TPixelPlane Bits{};
  // Color RAM of its cells, index cell column * 8 + cell row from its top-left cell.
  TColorRAM Cells{};
  int SpanX = 0;      // width - 1, in pixels
  int SpanY = 0;      // height - 1
  int CellsWide = 0;  // 1..32 once something was copied
  int CellsHigh = 0;  // 1..8
  // The document being rendered or written; set only during those calls.
  const TCharsetDocument* RenderGrid = nullptr;
  TRect SourceRect;
  // Made by copying text: the picture comes from Bits and Cells, not the document.
  bool FromText = false;

 private:
  void TakeEcmPicture(const TCharsetDocument& doc, const TRgbImage& picture,
                      std::unique_ptr<TCharsetDocument>& scratch) const;
  // Brings (x, y) into the display and yields the last content column and row that fit; false
  // when nothing does.
  bool ClipPaste(int& x, int& y, int& lastColumn, int& lastRow) const;
  void CopyPixels(const TCharsetDocument& doc, TRect rect);

  ISystemClipboard* SystemClipboard;
};

// Sets RenderGrid (and FromText) for the length of one clipboard call, also when it throws.
class TRenderGridScope {
 public:
  TRenderGridScope(TC64CharSetClipBoard& clipboard, const TCharsetDocument* doc,
                   bool fromText = false)
      : Clipboard(clipboard) {
    Clipboard.RenderGrid = doc;
    Clipboard.FromText = fromText;
  }
  ~TRenderGridScope() {
    Clipboard.RenderGrid = nullptr;
    Clipboard.FromText = false;
  }
  TRenderGridScope(const TRenderGridScope&) = delete;
  TRenderGridScope& operator=(const TRenderGridScope&) = delete;

 private:
  TC64CharSetClipBoard& Clipboard;
};
