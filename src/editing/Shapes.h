#pragma once
// The shape tools' side of the document: Line, Box, Filled Box, Ellipse, Filled Ellipse, Polygon
// and Polyline drawn as a rubber band. Beginning a figure saves the document into its backup
// plane; each update restores that state and draws the figure anew, so the figure is shown live in
// the document itself. Ending leaves the figure drawn; cancelling restores the state from before
// it. The undo step of a figure is recorded by the caller just before the End (or Finish) call,
// and takes its before-state from the backup plane, so nothing may use that plane as scratch while
// a figure is active.
//
// A polygon is built edge by edge over several presses; between them it keeps the figure as far
// as it has been accepted in the polygon save area (SavePolygonState / RestorePolygonState).
//
// Points are display (or surface) pixels, unclipped: the painting primitives skip what lies off it.
// Every figure paints in pixel mode with its own brush parameters, copied at its Begin call.

#include <cstdint>

#include "document/CharsetDocument.h"
#include "editing/Painting.h"

struct TLineShape {
  int X0 = 0, Y0 = 0;  // start
  int X1 = 0, Y1 = 0;  // end
  TBrushParams Params;
  bool Active = false;
};

struct TBoxShape {
  int X0 = 0, Y0 = 0;  // first corner, where the drag began
  int X1 = 0, Y1 = 0;  // second corner, after the square constraint
  TBrushParams Params;
  bool Filled = false;
  bool Square = false;
  bool Active = false;
};

struct TEllipseShape {
  int CX = 0, CY = 0;  // center, where the drag began
  int RX = 0, RY = 0;  // radii; the figure spans 2 * RX + 1 by 2 * RY + 1 pixels
  TBrushParams Params;
  bool Filled = false;
  bool Circle = false;
  bool Active = false;
  // Dragged from corner to corner: the press point is one corner of the figure's box, which
  // the ellipse fills (an even side one pixel short, since the figure's sides are odd).
  bool FromCorner = false;
  int AX = 0, AY = 0;  // the press point
};

struct TPolygonShape {
  int FirstX = 0, FirstY = 0;
  int LastX = 0, LastY = 0;  // the vertex the next edge starts from
  TBrushParams Params;
  bool Closed = false;  // Polygon (an edge back to the first vertex when finished) or Polyline
  bool Active = false;
};

class TPaintSurface;

// One per document window, bound to its document for life; allocates nothing after construction.
// Made from a document it draws on the document's display; made from a surface, on that surface
// (which must outlive it), in the surface's coordinates. Either way the before-state it keeps is
// the whole document's, and a surface's own (SaveBackup) beside it. The polygon's save area holds
// the document's characters and color RAM only: a surface whose cells keep colors of their own
// draws no polygons that write them.
class TShapes {
 public:
  explicit TShapes(TCharsetDocument& doc) : Doc(doc) {}
  explicit TShapes(TPaintSurface& surface);
  TShapes(const TShapes&) = delete;
  TShapes& operator=(const TShapes&) = delete;

  // Line: params.Size and params.Shape are the tool's line width and style.
  void BeginLine(int x, int y, const TBrushParams& params);
  void UpdateLine(int x, int y);
  void EndLine(int x, int y);
  void CancelLine();

  // Box: the brush shape becomes "Square", and a filled box always paints 1-pixel stamps.
  // With square set the second corner is moved to make the sides equal.
  void BeginBox(int x, int y, bool filled, bool square, const TBrushParams& params);
  void UpdateBox(int x, int y);
  void EndBox(int x, int y);
  void CancelBox();
  void DrawBox();  // the current box, over whatever the document shows

  // Ellipse around the press point; the drag sets the radii, both the larger with circle set.
  // With fromCorner the press point is a corner of the ellipse's box and the drag the other.
  void BeginEllipse(int x, int y, bool filled, bool circle, const TBrushParams& params,
                    bool fromCorner = false);
  void UpdateEllipse(int x, int y);
  void EndEllipse(int x, int y);
  void CancelEllipse();
  void DrawEllipse();  // the current ellipse, over whatever the document shows

  // Polygon: BeginPolygon at the first press; then each press AddPolygonPoint, each move
  // PreviewPolygonSegment and each release CommitPolygonSegment, which accepts the edge from the
  // last vertex to the release point. FinishPolygon closes a Polygon back to its first vertex.
  void BeginPolygon(int x, int y, bool closed, const TBrushParams& params);
  void AddPolygonPoint(int x, int y);
  void PreviewPolygonSegment(int x, int y);
  void CommitPolygonSegment(int x, int y);
  void FinishPolygon();
  void CancelPolygon();
  void SavePolygonState();
  void RestorePolygonState();

  // Cancels whichever figure is active, restoring the document to its state before it.
  void CancelActive();
  bool AnyActive() const {
    return FLine.Active || FBox.Active || FEllipse.Active || FPolygon.Active;
  }

  const TLineShape& Line() const { return FLine; }
  const TBoxShape& Box() const { return FBox; }
  const TEllipseShape& Ellipse() const { return FEllipse; }
  const TPolygonShape& Polygon() const { return FPolygon; }
  const TCharsetBytes& PolygonSaveCharset() const { return FPolygonCharset; }
  const TColorRAM& PolygonSaveColorRAM() const { return FPolygonColorRAM; }

 private:
  void SetBoxCorner(int x, int y);
  void SaveBackup();
  void RestoreBackup();
  void Line(int x0, int y0, int x1, int y1, const TBrushParams& params);
  void Stamp(int x, int y, const TBrushParams& params);
  void Segment(int x0, int y0, int x1, int y1, const TBrushParams& params);

  TCharsetDocument& Doc;
  TPaintSurface* Surface = nullptr;  // null: the document's display
  TLineShape FLine;
  TBoxShape FBox;
  TEllipseShape FEllipse;
  TPolygonShape FPolygon;
  // The polygon as far as it has been accepted: packed characters and color RAM.
  TCharsetBytes FPolygonCharset{};
  TColorRAM FPolygonColorRAM{};
  size_t FPolygonMark = 0;  // the surface's own part of the save area (a screen's colors)
};
