#include "shell/tools/FigureTool.h"

#include "editing/Shapes.h"
#include "shell/tools/ToolTable.h"

void TFigureTool::Press(TToolHost& host, const TToolContext& context, const TToolEvent& event) {
  // The right button pressed during the drag withdraws the figure; the left button still held
  // must not start another one, or its release would record an edit the user cancelled.
  if (IsPending && event.Button == Qt::RightButton) {
    host.CancelPending();
    return;
  }
  if (!(event.Held & Qt::LeftButton)) return;
  const TToolOptions& o = context.Options;
  TBrushParams params;
  params.Shape = bsSquare;
  params.Priority = TPaintPriority(o.PaintPriority);
  params.Color = context.ColorSlot;
  host.CancelPending();
  host.ConfineCursor();
  const QPoint p = host.PixelAt(event.Control);
  WasModified = host.Document().Modified();
  Step = ToolRow(context.Tool).Undo;
  TShapes& shapes = host.Shapes();
  switch (Kind) {
    case fkLine:
      params.Size = o.LineSize;
      params.Shape = TBrushShape(o.LineStyle);
      shapes.BeginLine(p.x(), p.y(), params);
      break;
    case fkBox:
      Filled = context.Tool == kToolFilledBox;
      params.Size = Filled ? 1 : o.BoxSize;
      shapes.BeginBox(p.x(), p.y(), Filled, Filled ? o.FilledSquare : o.Square, params);
      break;
    case fkEllipse:
      Filled = context.Tool == kToolFilledEllipse;
      params.Size = Filled ? 1 : o.EllipseSize;
      shapes.BeginEllipse(p.x(), p.y(), Filled, Filled ? o.FilledCircle : o.Circle, params,
                          context.EllipseFromCorner);
      break;
  }
  IsPending = true;
  host.Changed();
}

void TFigureTool::Move(TToolHost& host, const TToolEvent& event) {
  // Only this tool's own figure reacts; one that another press left pending stays as it is.
  if (!IsPending) return;
  if (event.Held & Qt::RightButton) {
    Cancel(host);
    return;
  }
  if (!(event.Held & Qt::LeftButton)) return;
  host.AutoScroll(event.Control);
  const QPoint p = host.PixelAt(event.Control);
  TShapes& shapes = host.Shapes();
  switch (Kind) {
    case fkLine:
      shapes.UpdateLine(p.x(), p.y());
      break;
    case fkBox:
      shapes.UpdateBox(p.x(), p.y());
      break;
    case fkEllipse:
      shapes.UpdateEllipse(p.x(), p.y());
      break;
  }
  host.Changed();
}

void TFigureTool::Release(TToolHost& host, const TToolEvent& event) {
  if (!IsPending) return;
  const QPoint p = host.PixelAt(event.Control);
  TShapes& shapes = host.Shapes();
  switch (Kind) {
    case fkLine:
      host.RecordUndo(Step);
      shapes.EndLine(p.x(), p.y());
      break;
    case fkBox:
      host.RecordUndo(Step);
      shapes.EndBox(p.x(), p.y());
      break;
    case fkEllipse:
      host.RecordUndo(Step);
      shapes.EndEllipse(p.x(), p.y());
      break;
  }
  IsPending = false;
  host.Changed();
}

void TFigureTool::Cancel(TToolHost& host) {
  if (!IsPending) return;
  IsPending = false;
  TShapes& shapes = host.Shapes();
  switch (Kind) {
    case fkLine:
      shapes.CancelLine();
      break;
    case fkBox:
      shapes.CancelBox();
      break;
    case fkEllipse:
      shapes.CancelEllipse();
      break;
  }
  // The rubber band marked the document modified as it drew; withdrawn, it was never changed.
  if (!WasModified) host.Document().ClearModified();
  host.Changed();
}
