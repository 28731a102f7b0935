// The charset grid's properties, layout, scrolling, display colors, overlay and paint. Focus and
// selection are in CharsetGridFocus.cpp.
#include "view/CharsetGrid.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <cstring>
#include <memory>

#include "document/DocumentState.h"
#include "render/CellLook.h"

TC64CharsetGrid::TC64CharsetGrid(QWidget* parent)
    : TC64PictureGrid(parent), FDocument(std::make_shared<TCharsetDocument>()) {
  SetBitsSize(kDisplayWidth, kDisplayHeight);
  Listen();
}

TC64CharsetGrid::~TC64CharsetGrid() = default;

void TC64CharsetGrid::Listen() {
  FListener = {FDocument->Listeners(), [this](const TDocumentChange&) { ShowChanges(); }};
  FModifiedListener = {FDocument->ModifiedListeners(),
                       [this](const TDocumentChange&) { emit OnModifiedChanged(this); }};
}

void TC64CharsetGrid::SetDocument(std::shared_ptr<TCharsetDocument> document) {
  if (!document || document == FDocument) return;
  FListener.Reset();
  FModifiedListener.Reset();
  FPlacement.End();
  FDocument = std::move(document);
  FShown.Known = false;  // another document: compute every color anew
  Listen();
  SyncFromDocument();
}

void TC64CharsetGrid::SyncFromDocument() {
  TC64PictureGrid::SetMulticolor(PictureMulticolor());
  if (FBlockWidth != BlockCellsWide(FDocument->ViewMode()) ||
      FBlockHeight != BlockCellsHigh(FDocument->ViewMode()))
    UpdateBlockSize();
  Repaint();
}

void TC64CharsetGrid::ShowChanges(bool now) {
  if (PictureMulticolor() != TC64PictureGrid::Multicolor() ||
      FBlockWidth != BlockCellsWide(FDocument->ViewMode()) ||
      FBlockHeight != BlockCellsHigh(FDocument->ViewMode())) {
    // Flags replaced from outside: everything moves.
    SyncFromDocument();
    if (now) repaint();
    return;
  }
  ComputeDisplayColors();
  DrawOverlay();
  const TC64PictureRenderer& r = Renderer();
  if (r.FullRedrawPending()) {
    // Whoever made it stale asked for the whole control already; a paint is due anyway.
    if (now) repaint();
    return;
  }
  if (!r.Dirty()) {
    if (now && !FAskedRect.isEmpty()) repaint(FAskedRect);
    return;
  }
  const TGridRect d = r.PaintDirtyRect(width(), height());
  const QRect dirty(d.Left, d.Top, d.Right - d.Left, d.Bottom - d.Top);
  if (dirty.isEmpty()) return;  // changes outside the view
  // The paint renders and copies the whole dirty rectangle, which grows as changes come in
  // before it: the part asked for already needs no second request.
  if (now) {
    FAskedRect |= dirty;
    repaint(FAskedRect);
  } else if (!FAskedRect.contains(dirty)) {
    FAskedRect |= dirty;
    update(FAskedRect);
  }
}

// --- properties ---

void TC64CharsetGrid::SetGlobalBackgroundColor(uint8_t value) {
  const bool changed = value != FDocument->GlobalBackgroundColor;
  FDocument->GlobalBackgroundColor = value;
  // With line based color the rows' own colors are shown, so the global value is not visible.
  if (changed && !FDocument->LineBasedColor) Repaint();
}

void TC64CharsetGrid::SetGlobalColor1(uint8_t value) {
  const bool changed = value != FDocument->GlobalColor1;
  FDocument->GlobalColor1 = value;
  if (changed && !FDocument->LineBasedColor) Repaint();
}

void TC64CharsetGrid::SetGlobalColor2(uint8_t value) {
  const bool changed = value != FDocument->GlobalColor2;
  FDocument->GlobalColor2 = value;
  if (changed && !FDocument->LineBasedColor) Repaint();
}

void TC64CharsetGrid::SetPaintColor(uint8_t value) {
  FDocument->PaintColor = value;
}

void TC64CharsetGrid::SetD024(uint8_t value) {
  const bool changed = value != FDocument->D024;
  FDocument->D024 = value;
  if (changed && Ecm()) Repaint();
}

void TC64CharsetGrid::SetSlotColor(int slot, uint8_t value) {
  switch (slot) {
    case kD024Slot:
      SetD024(value);
      break;
    case 0:
      SetGlobalBackgroundColor(value);
      break;
    case 1:
      SetGlobalColor1(value);
      break;
    case 2:
      SetGlobalColor2(value);
      break;
    default:
      SetPaintColor(value);
      break;
  }
}

void TC64CharsetGrid::SetLineBasedColor(bool value) {
  if (value == FDocument->LineBasedColor) return;
  FDocument->LineBasedColor = value;
  Repaint();
}

void TC64CharsetGrid::SetOverrideColor(bool value) {
  FDocument->OverrideColor = value;
}

void TC64CharsetGrid::SetMulticolor(bool value) {
  const bool changed = value != FDocument->Multicolor || (value && Ecm());
  if (value) FDocument->SetEcm(false);
  FDocument->Multicolor = value;
  TC64PictureGrid::SetMulticolor(PictureMulticolor());
  if (changed) Repaint();
}

void TC64CharsetGrid::SetC64ColorRule(bool value) {
  const bool changed = value != FDocument->C64ColorRule;
  FDocument->C64ColorRule = value;
  TC64PictureGrid::SetMulticolor(PictureMulticolor());
  if (changed) Repaint();
}

void TC64CharsetGrid::SetEcm(bool value) {
  if (value == Ecm()) return;
  FDocument->SetEcm(value);
  TC64PictureGrid::SetMulticolor(PictureMulticolor());
  Repaint();
}

void TC64CharsetGrid::SetViewMode(TCharsetViewMode value) {
  if (value == FDocument->ViewMode()) return;
  FDocument->SetViewMode(value);
  UpdateBlockSize();
  Repaint();
}

void TC64CharsetGrid::SetFocusEnabled(bool value) {
  if (value == FFocusEnabled) return;
  FFocusEnabled = value;
  DrawOverlay();
}

void TC64CharsetGrid::SetZoom(int value) {
  value = std::clamp(value, 1, 16);
  if (value == FZoom) return;
  FZoom = value;
  SetPixelSize(value);
  UpdateScrollBars();
}

void TC64CharsetGrid::SetScrollerH(QScrollBar* bar) {
  FScrollerH = bar;
  UpdateScrollBars();
}

void TC64CharsetGrid::SetScrollerV(QScrollBar* bar) {
  FScrollerV = bar;
  UpdateScrollBars();
}

// --- scrolling ---

void TC64CharsetGrid::ScrollTo(int column, int row) {
  column = std::clamp(column, 0, kCellColumns - FBlockWidth);
  row = std::clamp(row, 0, kCellRows - FBlockHeight);
  if (column == FFirstColumn && row == FFirstRow && CellOffset().isNull()) return;
  FFirstColumn = column;
  FFirstRow = row;
  SetViewOrigin(8 * column, 8 * row);
  UpdateScrollBars();
  DoViewChange();
}

void TC64CharsetGrid::UpdateScrollBars() {
  // Zoom reads 0 until its owner sets it; the picture's pixel size stands in until then.
  const int z = FZoom > 0 ? FZoom : PixelSize();
  int column = FFirstColumn, row = FFirstRow;
  // A cell offset may stay while the first cell does, unless the bar's end leaves no room for it.
  bool offsetFits = true;
  auto range = [z, &offsetFits](QScrollBar* bar, int extent, int size, int& first, int offset) {
    const QSignalBlocker blocker(bar);
    if (extent < size * z - 1) {
      const int maximum = BarMaximum(extent, size, z);
      if (first >= maximum && offset > 0) offsetFits = false;
      bar->setMinimum(0);
      bar->setMaximum(maximum);
      first = std::min(first, maximum);
      bar->setValue(first);
      bar->show();
    } else {
      bar->hide();
      first = 0;
      if (offset > 0) offsetFits = false;
    }
  };
  const QPoint offset = CellOffset();
  if (FScrollerH) range(FScrollerH, width(), kDisplayWidth, column, offset.x());
  if (FScrollerV) range(FScrollerV, height(), kDisplayHeight, row, offset.y());
  if (column != FFirstColumn || row != FFirstRow || !offsetFits) ScrollTo(column, row);
}

QRect TC64CharsetGrid::VisiblePictureRect() const {
  QRect r =
      PixelRectToScreenRect(QRect(QPoint(0, 0), QPoint(kDisplayWidth - 1, kDisplayHeight - 1)));
  if (r.right() > width()) r.setRight(width());
  if (r.bottom() > height()) r.setBottom(height());
  return r;
}

void TC64CharsetGrid::DoViewChange() {
  emit OnViewChange(this);
}

void TC64CharsetGrid::resizeEvent(QResizeEvent* event) {
  TC64PictureGrid::resizeEvent(event);
  UpdateScrollBars();
}

// --- display colors ---

const uint16_t* TC64CharsetGrid::RowMajorPlaneIndex() const {
  // The index depends on the view mode and ECM alone: one table per mode for every grid, built
  // once (4..7 those of ECM, whose banks share the 64 images).
  using TRowIndex = std::array<uint16_t, kPlaneSize>;
  static const auto tables = [] {
    auto built = std::make_unique<std::array<TRowIndex, 8>>();
    for (int m = 0; m < 8; ++m) {
      const TViewMap& map =
          TCharsetDocument::SharedViewMap(static_cast<TCharsetViewMode>(m & 3), m >= 4);
      for (int dx = 0; dx < kDisplayWidth; ++dx)
        for (int dy = 0; dy < kDisplayHeight; ++dy) {
          const TStoredPos p = map[dx * kDisplayHeight + dy];
          (*built)[m][dy * kDisplayWidth + dx] = uint16_t(PlaneIndex(p.sx, p.sy));
        }
    }
    return built;
  }();
  return (*tables)[(FDocument->ViewMode() & 3) + (FDocument->Settings().Ecm ? 4 : 0)].data();
}

namespace {

// The settings as far as the display colors go. The paint color, the override flag and a window's
// zoom and grid leave every color as it is, so changing them keeps what was computed; any other
// setting, a new one too, counts.
TCharsetSettings ShownSettings(TCharsetSettings s) {
  s.PaintColor = 0;
  s.OverrideColor = false;
  s.Zoom = 1;
  s.Grid = false;
  return s;
}

}  // namespace

void TC64CharsetGrid::ComputeDisplayColors() {
  // The colors of the cell rule (render/CellLook.h), read straight from the planes in display
  // order into a row of values (local pointers, so the stores do not make the compiler reload
  // them). A cell's colors depend on its character's pixels, its color RAM and the settings
  // alone, so when the settings and line colors are as last shown only the cells that show a
  // changed character or whose color RAM changed are computed: a pen step is a cell or two, not
  // all 16384 pixels.
  const TCharsetDocument& d = FPlacement.Preview ? *FPlacement.Preview : *FDocument;
  const TCharsetSettings settings = ShownSettings(d.Settings());
  // Per cell row, the columns to compute (bit = column).
  uint32_t due[kCellRows];
  if (FShown.Known && FShown.Settings == settings && FShown.LineColors == d.LineColors) {
    const std::bitset<256> characters = ChangedCharacters(FShown.Plane, d.PixelPlane);
    const bool colorRAM = FShown.ColorRAM != d.ColorRAM;
    if (characters.none() && !colorRAM) return;
    // The same settings show the same view map: the character of each cell is as noted then.
    const uint8_t* character = FShown.CellCharacter.data();
    for (int row = 0; row < kCellRows; ++row) {
      due[row] = 0;
      for (int column = 0; column < kCellColumns; ++column) {
        const int cell = column * kCellRows + row;
        if (characters[character[cell]] || FShown.ColorRAM[cell] != d.ColorRAM[cell])
          due[row] |= 1u << column;
      }
    }
    CopyCharacters(FShown.Plane, d.PixelPlane, characters);
  } else {
    std::fill(std::begin(due), std::end(due), ~0u);
    for (int column = 0; column < kCellColumns; ++column) {
      for (int row = 0; row < kCellRows; ++row) {
        const TStoredPos p = d.MapPixel(8 * column, 8 * row);
        FShown.CellCharacter[size_t(CellIndex(column, row))] =
            uint8_t(CharacterAtCell(csvm1x1, p.sx / 8, p.sy / 8));
      }
    }
    FShown.Plane = d.PixelPlane;
    FShown.LineColors = d.LineColors;
    FShown.Settings = settings;
    FShown.Known = true;
  }
  FShown.ColorRAM = d.ColorRAM;
  const uint16_t* index = RowMajorPlaneIndex();
  const uint8_t* plane = d.PixelPlane.data();
  const uint8_t* colorRAM = d.ColorRAM.data();
  const TCellLook look = LookOf(d);
  TC64PictureRenderer& r = Renderer();
  // Under the rule the picture is hi-res (SyncFromDocument, at the paint that follows a change):
  // every column is written, and the pairs of multicolor cells are joined. A hi-res set takes the
  // same way, its cells never joined.
  const bool pictureMulticolor = look.Multicolor && !d.C64ColorRule;
  const bool mixed = look.Multicolor && d.C64ColorRule;  // ECM is a hi-res picture
  uint8_t values[kDisplayWidth];
  uint8_t joined[kDisplayWidth / 2] = {};
  // The cell rule gives the colors; they are masked to 0..15 here, the form the renderer stores.
  for (int dy = 0; dy < kDisplayHeight; ++dy) {
    const uint32_t columns = due[dy / 8];
    if (columns == 0) continue;
    const uint16_t* rowIndex = index + dy * kDisplayWidth;
    uint8_t rowSlots[3];
    RowSlotColors(look, dy, rowSlots);
    for (uint8_t& slot : rowSlots) slot &= 15;
    const uint8_t* cells = colorRAM + dy / 8;  // + column * 8
    // Masking the color RAM value first gives the masked ink: the kind reads bit 3 only.
    auto cellRow = [&](int column) {
      return CellRowColors(look, rowSlots, uint8_t(cells[column * kCellRows] & 15),
                           CharacterAtCell(d.ViewMode(), column, dy / 8));
    };
    auto bits = [rowIndex, plane](int column) {
      return [cellIndex = rowIndex + column * 8, plane](int i) { return plane[cellIndex[i]]; };
    };
    // Each run of due columns [first, end) at once; the kind of picture is one choice per row,
    // not per cell.
    for (int first = 0; first < kCellColumns;) {
      if (!(columns >> first & 1)) {
        ++first;
        continue;
      }
      int end = first;
      while (end < kCellColumns && (columns >> end & 1)) ++end;
      if (pictureMulticolor) {
        for (int column = first; column < end; ++column)
          CellRowPairs(cellRow(column), bits(column), values + column * 4);
        r.SetPixelRun(dy, first * 8, 2, values + first * 4, (end - first) * 4);
      } else {
        for (int column = first; column < end; ++column) {
          if (mixed) {
            const TCellRowColors c = cellRow(column);
            CellRowPixels(c, bits(column), values + column * 8);
            std::memset(joined + column * 4, c.Pairs ? 1 : 0, 4);
          } else {  // a hi-res set: no cell has pairs
            CellRowHiresPixels(cellRow(column), bits(column), values + column * 8);
          }
        }
        r.SetPixelRun(dy, first * 8, 1, values + first * 8, (end - first) * 8);
        // None joined in a hi-res set, also after the rule was on.
        r.SetPairRun(dy, first * 4, joined + first * 4, (end - first) * 4);
      }
      first = end;
    }
  }
  const TGridRect changed = r.TakeChangedPixels();
  emit OnPictureChange(
      this, changed.Right < changed.Left
                ? QRect()
                : QRect(QPoint(changed.Left, changed.Top), QPoint(changed.Right, changed.Bottom)));
}

// --- overlay ---

TC64CharsetGrid::TOverlay TC64CharsetGrid::WantedOverlay() const {
  TOverlay overlay;
  QRect cells;
  QRect pixels;
  if (FPlacement.Active) {
    // A paste without a target yet hides every mark, so the pointer's place is not mistaken.
    if (!FPlacement.Known) return overlay;
    // A placement by pixels outlines the content's pixels, one by cells the cells it reaches.
    if (FPlacement.Frame.isValid())
      pixels = FPlacement.Frame;
    else
      cells = QRect(FPlacement.Cell, FPlacement.EndCell);
    overlay.Color = 0x00FFFF;
    overlay.Kind = okPaste;
  } else if (FSelectionActive) {
    cells = FSelection;
    overlay.Color = 0xFF0000;
    overlay.Kind = okSelection;
  } else if (FFocusEnabled) {
    cells = WorkingCells();
    overlay.Color = 0x0000FF;
  } else {
    return overlay;
  }
  overlay.Visible = true;
  if (pixels.isNull())
    pixels = QRect(QPoint(8 * cells.left(), 8 * cells.top()),
                   QPoint(8 * cells.right() + 7, 8 * cells.bottom() + 7));
  overlay.Rect = PixelRectToScreenRect(pixels);
  overlay.PenWidth = OverlayPenWidth();
  return overlay;
}

QRegion TC64CharsetGrid::OutlineRegion(const TOverlay& overlay) {
  if (!overlay.Visible) return {};
  const int w = std::max(1, overlay.PenWidth), off = w / 2;
  const QRect& r = overlay.Rect;
  const QRect outer(QPoint(r.left() - off, r.top() - off),
                    QPoint(r.right() - off + w - 1, r.bottom() - off + w - 1));
  const QRect inner(QPoint(r.left() - off + w, r.top() - off + w),
                    QPoint(r.right() - off - 1, r.bottom() - off - 1));
  QRegion region(outer);
  if (inner.isValid()) region -= QRegion(inner);
  return region;
}

void TC64CharsetGrid::DrawOverlay() {
  const TOverlay wanted = WantedOverlay();
  if (wanted == FOverlay) return;
  update(OutlineRegion(FOverlay) | OutlineRegion(wanted));
  FOverlay = wanted;
}

void TC64CharsetGrid::EraseOverlay() {
  if (!FOverlay.Visible) return;
  update(OutlineRegion(FOverlay));
  FOverlay = TOverlay();
}

// --- paint ---

void TC64CharsetGrid::paintEvent(QPaintEvent* event) {
  if (PictureMulticolor() != TC64PictureGrid::Multicolor()) SyncFromDocument();
  ComputeDisplayColors();
  QPainter painter(this);
  const bool retained = IsRetainedTarget();
  QRegion fresh = PaintPicture(painter, event->region(), retained);
  fresh |= PaintMarks(painter, fresh, event->region(), retained);
  const TOverlay wanted = WantedOverlay();
  FOverlay = wanted;
  if (retained && !(wanted == FScreenOverlay)) {
    // The old outline is still on the screen where nothing was copied: copy its region (and the
    // new one's) from the image, which removes the old outline, then draw the new one over it.
    const QRegion outlines = (OutlineRegion(FScreenOverlay) | OutlineRegion(wanted)) - fresh;
    const QRegion now = outlines & event->region();
    CopyToScreen(painter, now);
    fresh |= now;
    const QRegion later = outlines - event->region();
    if (!later.isEmpty()) update(later);
  }
  if (wanted.Visible && FOverlayStyle == osTwoTone) {
    // Drawn over the picture as it is: every paint copies the outline's region from the image
    // first, so nothing of an older outline stays below.
    painter.setClipRegion(fresh);
    PaintTwoToneOutline(painter, wanted);
  } else if (wanted.Visible) {
    painter.setClipRegion(fresh);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QColor color(int(wanted.Color & 0xFF), int(wanted.Color >> 8 & 0xFF),
                       int(wanted.Color >> 16 & 0xFF));
    for (const QRect& r : OutlineRegion(wanted)) painter.fillRect(r, color);
  }
  FScreenOverlay = wanted;
  FAskedRect = QRect();
  painter.end();
  DoAfterPaint(rect());
}
