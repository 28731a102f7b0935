/*
 * Builds one figure over several clicks, with IsPending as the state that spans them. Press begins
 * the figure, adds a point or ends it; Move and Hover preview the edge to the pointer, and Release
 * commits that edge. The figure itself is held by the host's TShapes, so each change of IsPending
 * here goes with a begin, finish or cancel there.
 */
#include "shell/tools/PolygonTool.h"

#include "editing/ActionBuffer.h"
#include "editing/Shapes.h"

void TPolygonTool::Press(TToolHost& host, const TToolContext& context, const TToolEvent& event) {
  TShapes& shapes = host.Shapes();
  const QPoint p = host.PixelAt(event.Control);
  if (event.Held & Qt::RightButton) {
    if (IsPending) {
      IsPending = false;
      shapes.CancelPolygon();
    }
  } else if ((event.Held & Qt::LeftButton) && DoubleClicked) {
    // A double click with no figure pending draws nothing and records no undo step.
    if (IsPending) {
      shapes.RestorePolygonState();  // without the rubber band
      host.RecordUndo(shapes.Polygon().Closed ? uaPolygon : uaPolyline);
      shapes.FinishPolygon();
      IsPending = false;
    }
  } else if (event.Held & Qt::LeftButton) {
    if (IsPending) {
      shapes.RestorePolygonState();  // the rubber band goes; the press draws the edge itself
      shapes.AddPolygonPoint(p.x(), p.y());
    } else {
      TBrushParams params;
      params.Size = context.Options.PolygonSize;
      params.Shape = bsSquare;
      params.Priority = TPaintPriority(context.Options.PaintPriority);
      params.Color = context.ColorSlot;
      // Withdraws any other pending figure while IsPending is still false; after the next line,
      // this tool would itself count as pending.
      host.CancelPending();
      IsPending = true;
      shapes.BeginPolygon(p.x(), p.y(), context.Options.PolygonClosed, params);
    }
    host.ConfineCursor();
  }
  // Cleared by every press, so a double click affects one press only.
  DoubleClicked = false;
  host.Changed();
}

void TPolygonTool::Move(TToolHost& host, const TToolEvent& event) {
  if (!IsPending) return;
  if (event.Held & Qt::RightButton) {
    Cancel(host);
    return;
  }
  if (!(event.Held & Qt::LeftButton)) return;
  host.AutoScroll(event.Control);
  const QPoint p = host.PixelAt(event.Control);
  host.Shapes().PreviewPolygonSegment(p.x(), p.y());
  host.Changed();
}

void TPolygonTool::Hover(TToolHost& host, const TToolEvent& event) {
  if (!IsPending) return;
  const QPoint p = host.PixelAt(event.Control);
  host.Shapes().PreviewPolygonSegment(p.x(), p.y());
  host.Changed();
}

void TPolygonTool::Release(TToolHost& host, const TToolEvent& event) {
  // The release that follows a finishing double click or a withdrawal stops here.
  if (!IsPending) return;
  // Each release accepts the edge to the release point; the polygon stays pending.
  const QPoint p = host.PixelAt(event.Control);
  host.Shapes().CommitPolygonSegment(p.x(), p.y());
  host.Changed();
}

void TPolygonTool::Cancel(TToolHost& host) {
  if (!IsPending) return;
  IsPending = false;
  DoubleClicked = false;
  host.Shapes().CancelPolygon();
  host.Changed();
}
