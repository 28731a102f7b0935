// The rubber-band figures of the document window: Line, Box, Filled Box, Ellipse, Filled Ellipse
// (pending from press to release, PendingOperation 2, 3 and 4) and Polygon/Polyline (pending from
// its first press until a double click finishes it, PendingOperation 5). The figure is drawn live
// into the document by TShapes; the undo step is recorded only when the figure is accepted, and
// takes its before-state from the backup plane TShapes filled at the figure's start.
#include "shell/ChildWin.h"
#include "shell/MainForm.h"
#include "shell/ToolIds.h"
#include "shell/palettes/ToolForm.h"
#include "view/CharsetGrid.h"

namespace {

// The PendingOperation a shape tool's figure has.
int PendingOf(int tool) {
  switch (tool) {
    case kToolLine:
      return 2;
    case kToolBox:
    case kToolFilledBox:
      return 3;
    case kToolEllipse:
    case kToolFilledEllipse:
      return 4;
    case kToolPolygon:
      return 5;
    default:
      return -1;
  }
}

}  // namespace

void TMDIChild::ShapeMouseDown(int tool, Qt::MouseButtons held, QPoint p) {
  if (tool == kToolPolygon) {
    PolygonMouseDown(held, p);
    return;
  }
  if (!(held & Qt::LeftButton)) return;
  const TToolForm& tools = MainForm->EnsureToolForm();
  TBrushParams params;
  params.Shape = bsSquare;
  params.Priority = tools.PaintPriority();
  params.Color = CurrentColorSlot();
  CancelPendingOperation();
  ConfineCursor();
  switch (tool) {
    case kToolLine:
      params.Size = tools.LineSize();
      params.Shape = tools.LineStyle();
      PendingOperation = 2;
      Shapes->BeginLine(p.x(), p.y(), params);
      break;
    case kToolBox:
    case kToolFilledBox: {
      const bool filled = tool == kToolFilledBox;
      params.Size = filled ? 1 : tools.BoxSize();
      PendingOperation = 3;
      Shapes->BeginBox(p.x(), p.y(), filled, filled ? tools.FilledSquare() : tools.Square(),
                       params);
      ShapeFilled = filled;
      break;
    }
    case kToolEllipse:
    case kToolFilledEllipse: {
      const bool filled = tool == kToolFilledEllipse;
      params.Size = filled ? 1 : tools.EllipseSize();
      PendingOperation = 4;
      Shapes->BeginEllipse(p.x(), p.y(), filled, filled ? tools.FilledCircle() : tools.Circle(),
                           params);
      ShapeFilled = filled;
      break;
    }
    default:
      break;
  }
  CharsetGrid->update();
}

void TMDIChild::PolygonMouseDown(Qt::MouseButtons held, QPoint p) {
  if (held & Qt::RightButton) {
    if (PendingOperation == 5) {
      PendingOperation = 0;
      Shapes->CancelPolygon();
    }
  } else if ((held & Qt::LeftButton) && PolygonDoubleClick) {
    // The press of a double click: its first click already added the last edge.
    if (PendingOperation == 5) {
      RecordUndo(Shapes->Polygon().Closed ? uaPolygon : uaPolyline);
      Shapes->FinishPolygon();
      PendingOperation = 0;
    }
  } else if (held & Qt::LeftButton) {
    const TToolForm& tools = MainForm->EnsureToolForm();
    if (PendingOperation == 5) {
      Shapes->AddPolygonPoint(p.x(), p.y());
    } else {
      TBrushParams params;
      params.Size = tools.PolygonSize();
      params.Shape = bsSquare;
      params.Priority = tools.PaintPriority();
      params.Color = CurrentColorSlot();
      CancelPendingOperation();
      PendingOperation = 5;
      Shapes->BeginPolygon(p.x(), p.y(), tools.PolygonClosed(), params);
    }
    ConfineCursor();
  }
  PolygonDoubleClick = false;
  CharsetGrid->update();
}

void TMDIChild::ShapeMouseMove(int tool, Qt::MouseButtons held, int x, int y) {
  // Only the figure this tool draws reacts; a figure another tool left pending stays as it is.
  const int pending = PendingOf(tool);
  if (PendingOperation != pending) return;
  if (held & Qt::RightButton) {
    CancelShape();
    PendingOperation = 0;
  } else if (held & Qt::LeftButton) {
    AutoScroll(x, y);
    const QPoint p = CharsetGrid->ScreenToPixel({x, y});
    switch (pending) {
      case 2:
        Shapes->UpdateLine(p.x(), p.y());
        break;
      case 3:
        Shapes->UpdateBox(p.x(), p.y());
        break;
      case 4:
        Shapes->UpdateEllipse(p.x(), p.y());
        break;
      case 5:
        Shapes->PreviewPolygonSegment(p.x(), p.y());
        break;
    }
  } else {
    return;
  }
  CharsetGrid->update();
}

void TMDIChild::ShapeMouseUp(QPoint p) {
  switch (PendingOperation) {
    case 2:
      RecordUndo(uaLine);
      Shapes->EndLine(p.x(), p.y());
      PendingOperation = 0;
      break;
    case 3:
      RecordUndo(ShapeFilled ? uaFilledBox : uaBox);
      Shapes->EndBox(p.x(), p.y());
      PendingOperation = 0;
      break;
    case 4:
      RecordUndo(ShapeFilled ? uaFilledEllipse : uaEllipse);
      Shapes->EndEllipse(p.x(), p.y());
      PendingOperation = 0;
      break;
    case 5:
      // Each release accepts the edge to the release point; the polygon stays pending.
      Shapes->CommitPolygonSegment(p.x(), p.y());
      break;
    default:
      return;
  }
  CharsetGrid->update();
}

void TMDIChild::CancelShape() {
  switch (PendingOperation) {
    case 2:
      Shapes->CancelLine();
      break;
    case 3:
      Shapes->CancelBox();
      break;
    case 4:
      Shapes->CancelEllipse();
      break;
    case 5:
      Shapes->CancelPolygon();
      PolygonDoubleClick = false;
      break;
    default:
      return;
  }
  CharsetGrid->update();
}
