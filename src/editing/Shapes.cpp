#include "editing/Shapes.h"

#include <algorithm>
#include <cstdlib>

#include "editing/PaintSurface.h"

namespace {

int Sign(int v) {
  return (v > 0) - (v < 0);
}

// Box and ellipse outlines are stamped with a square brush; filled figures with single pixels.
TBrushParams FigureParams(TBrushParams params, bool filled) {
  params.Shape = bsSquare;
  if (filled) params.Size = 1;
  return params;
}

}  // namespace

TShapes::TShapes(TPaintSurface& surface) : Doc(surface.Document()), Surface(&surface) {}

// One test per call rather than per pixel: the document's own display keeps the primitives'
// document forms, any other surface takes its own.

// A surface keeps more of the before-state than the document's backup plane (a screen, its
// cells' colors), so the figures save and restore through it.
void TShapes::SaveBackup() {
  if (Surface)
    Surface->SaveBackup();
  else
    Doc.SaveBackup();
}

void TShapes::RestoreBackup() {
  if (Surface)
    Surface->RestoreBackup();
  else
    Doc.RestoreBackup();
}

void TShapes::Line(int x0, int y0, int x1, int y1, const TBrushParams& params) {
  if (Surface)
    DrawBrushLine(*Surface, x0, y0, x1, y1, params);
  else
    DrawBrushLine(Doc, x0, y0, x1, y1, params);
}

void TShapes::Stamp(int x, int y, const TBrushParams& params) {
  if (Surface)
    StampBrush(*Surface, x, y, params);
  else
    StampBrush(Doc, x, y, params);
}

void TShapes::Segment(int x0, int y0, int x1, int y1, const TBrushParams& params) {
  if (Surface)
    FreehandSegment(*Surface, x0, y0, x1, y1, params);
  else
    FreehandSegment(Doc, x0, y0, x1, y1, params);
}

// --- Line ---

void TShapes::BeginLine(int x, int y, const TBrushParams& params) {
  SaveBackup();
  FLine.X0 = FLine.X1 = x;
  FLine.Y0 = FLine.Y1 = y;
  FLine.Params = params;
  FLine.Active = true;
  Doc.SaveReference();
  Line(FLine.X0, FLine.Y0, FLine.X1, FLine.Y1, FLine.Params);
}

void TShapes::UpdateLine(int x, int y) {
  if (!FLine.Active) return;
  RestoreBackup();
  Doc.SaveReference();
  FLine.X1 = x;
  FLine.Y1 = y;
  Line(FLine.X0, FLine.Y0, FLine.X1, FLine.Y1, FLine.Params);
}

void TShapes::EndLine(int x, int y) {
  UpdateLine(x, y);
  FLine.Active = false;
}

void TShapes::CancelLine() {
  if (FLine.Active) RestoreBackup();
  FLine.Active = false;
}

// --- Box ---

void TShapes::BeginBox(int x, int y, bool filled, bool square, const TBrushParams& params) {
  SaveBackup();
  FBox.Params = FigureParams(params, filled);
  FBox.Filled = filled;
  FBox.Square = square;
  FBox.X0 = FBox.X1 = x;
  FBox.Y0 = FBox.Y1 = y;
  FBox.Active = true;
  DrawBox();
}

void TShapes::SetBoxCorner(int x, int y) {
  FBox.X1 = x;
  FBox.Y1 = y;
  if (!FBox.Square) return;
  // The shorter side grows to the longer one; a drag along one axis stays a line.
  const int dx = FBox.X1 - FBox.X0, dy = FBox.Y1 - FBox.Y0;
  if (std::abs(dy) < std::abs(dx)) {
    FBox.Y1 = FBox.Y0 + std::abs(dx) * Sign(dy);
  } else {
    FBox.X1 = FBox.X0 + std::abs(dy) * Sign(dx);
  }
}

void TShapes::UpdateBox(int x, int y) {
  if (!FBox.Active) return;
  RestoreBackup();
  SetBoxCorner(x, y);
  DrawBox();
}

void TShapes::EndBox(int x, int y) {
  UpdateBox(x, y);
  FBox.Active = false;
}

void TShapes::CancelBox() {
  if (FBox.Active) RestoreBackup();
  FBox.Active = false;
}

void TShapes::DrawBox() {
  Doc.SaveReference();
  const int left = std::min(FBox.X0, FBox.X1), right = std::max(FBox.X0, FBox.X1);
  const int top = std::min(FBox.Y0, FBox.Y1), bottom = std::max(FBox.Y0, FBox.Y1);
  const TBrushParams& p = FBox.Params;
  if (FBox.Filled) {
    TBrushParams dot = p;
    dot.Size = 1;
    // Only what lies on the surface: a box dragged far beyond a large one stays quick.
    const int width = Surface ? Surface->Width() : kDisplayWidth;
    const int height = Surface ? Surface->Height() : kDisplayHeight;
    for (int x = std::max(left, 0); x <= std::min(right, width - 1); ++x)
      for (int y = std::max(top, 0); y <= std::min(bottom, height - 1); ++y) Stamp(x, y, dot);
    return;
  }
  // Top and bottom span the corners; the sides fill in between, and only where there is room.
  Line(left, top, right, top, p);
  if (top < bottom) Line(left, bottom, right, bottom, p);
  if (top + 1 < bottom) {
    Line(left, top + 1, left, bottom - 1, p);
    if (left < right) Line(right, top + 1, right, bottom - 1, p);
  }
}

// --- Ellipse ---

void TShapes::BeginEllipse(int x, int y, bool filled, bool circle, const TBrushParams& params,
                           bool fromCorner) {
  SaveBackup();
  FEllipse.FromCorner = fromCorner;
  FEllipse.AX = x;
  FEllipse.AY = y;
  FEllipse.Params = FigureParams(params, filled);
  FEllipse.Filled = filled;
  FEllipse.Circle = circle;
  FEllipse.CX = x;
  FEllipse.CY = y;
  FEllipse.RX = FEllipse.RY = 0;
  FEllipse.Active = true;
  DrawEllipse();
}

void TShapes::UpdateEllipse(int x, int y) {
  if (!FEllipse.Active) return;
  if (FEllipse.FromCorner) {
    int dx = x - FEllipse.AX, dy = y - FEllipse.AY;
    if (FEllipse.Circle) {
      // The square box of the larger side, grown from the press point towards the pointer.
      const int side = std::max(std::abs(dx), std::abs(dy));
      dx = dx < 0 ? -side : side;
      dy = dy < 0 ? -side : side;
    }
    FEllipse.RX = std::abs(dx) / 2;
    FEllipse.RY = std::abs(dy) / 2;
    FEllipse.CX = std::min(FEllipse.AX, FEllipse.AX + dx) + FEllipse.RX;
    FEllipse.CY = std::min(FEllipse.AY, FEllipse.AY + dy) + FEllipse.RY;
  } else {
    FEllipse.RX = std::abs(x - FEllipse.CX);
    FEllipse.RY = std::abs(y - FEllipse.CY);
    if (FEllipse.Circle) FEllipse.RX = FEllipse.RY = std::max(FEllipse.RX, FEllipse.RY);
  }
  RestoreBackup();
  DrawEllipse();
}

void TShapes::EndEllipse(int x, int y) {
  UpdateEllipse(x, y);
  FEllipse.Active = false;
}

void TShapes::CancelEllipse() {
  if (FEllipse.Active) RestoreBackup();
  FEllipse.Active = false;
}

void TShapes::DrawEllipse() {
  // Integer midpoint stepping from the horizontal ends towards the top and bottom: each step
  // moves one row out or one column in, whichever keeps the error smaller. 64-bit terms, because
  // rx * ry^2 outgrows 32 bits for radii of a few thousand pixels.
  Doc.SaveReference();
  const TBrushParams& p = FEllipse.Params;
  const int cx = FEllipse.CX, cy = FEllipse.CY;
  const int64_t rx = FEllipse.RX, ry = FEllipse.RY;
  int xl = cx - FEllipse.RX, xr = cx + FEllipse.RX, yd = cy, yu = cy;
  const int64_t a = 2 * rx * rx, b = 2 * ry * ry;
  int64_t t = 2 * rx * ry * ry, s = 0, e = rx * ry * ry;
  int64_t x = rx;
  if (FEllipse.Filled) {
    Line(xl, cy, xr, cy, p);
  } else {
    Stamp(xl, cy, p);
    Stamp(xr, cy, p);
  }
  while (x > 0) {
    if (e > 0) {
      ++yd;
      --yu;
      s += a;
      e -= s;
    }
    if (e <= 0) {
      --x;
      ++xl;
      --xr;
      t -= b;
      e += t;
    }
    if (FEllipse.Filled) {
      Line(xl, yd, xr, yd, p);
      Line(xl, yu, xr, yu, p);
    } else {
      Stamp(xl, yd, p);
      Stamp(xl, yu, p);
      Stamp(xr, yd, p);
      Stamp(xr, yu, p);
    }
  }
}

// --- Polygon ---

void TShapes::BeginPolygon(int x, int y, bool closed, const TBrushParams& params) {
  SaveBackup();
  SavePolygonState();
  FPolygon.Params = params;
  FPolygon.Params.Shape = bsSquare;
  FPolygon.Closed = closed;
  FPolygon.FirstX = FPolygon.LastX = x;
  FPolygon.FirstY = FPolygon.LastY = y;
  FPolygon.Active = true;
  Segment(x, y, x, y, FPolygon.Params);
}

void TShapes::AddPolygonPoint(int x, int y) {
  if (!FPolygon.Active) return;
  SavePolygonState();
  Segment(FPolygon.LastX, FPolygon.LastY, x, y, FPolygon.Params);
}

void TShapes::PreviewPolygonSegment(int x, int y) {
  if (!FPolygon.Active) return;
  RestorePolygonState();
  Segment(FPolygon.LastX, FPolygon.LastY, x, y, FPolygon.Params);
}

void TShapes::CommitPolygonSegment(int x, int y) {
  if (!FPolygon.Active) return;
  RestorePolygonState();
  Segment(FPolygon.LastX, FPolygon.LastY, x, y, FPolygon.Params);
  SavePolygonState();
  FPolygon.LastX = x;
  FPolygon.LastY = y;
}

void TShapes::FinishPolygon() {
  if (FPolygon.Active && FPolygon.Closed)
    Segment(FPolygon.LastX, FPolygon.LastY, FPolygon.FirstX, FPolygon.FirstY, FPolygon.Params);
  FPolygon.Active = false;
}

void TShapes::CancelPolygon() {
  if (FPolygon.Active) RestoreBackup();
  FPolygon.Active = false;
}

void TShapes::SavePolygonState() {
  FPolygonCharset = Doc.PackCharset();
  FPolygonColorRAM = Doc.ColorRAM;
  if (Surface) FPolygonMark = Surface->Mark();
}

void TShapes::RestorePolygonState() {
  Doc.UnpackCharset(FPolygonCharset);
  Doc.ColorRAM = FPolygonColorRAM;
  if (Surface) Surface->RollBackTo(FPolygonMark);
}

void TShapes::CancelActive() {
  CancelLine();
  CancelBox();
  CancelEllipse();
  CancelPolygon();
}
