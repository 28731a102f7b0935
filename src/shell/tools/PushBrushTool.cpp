/*
 * Press picks up a color and Move drags it along, both painting through Step. The context and
 * PushColor stored at the press hold for the whole drag.
 */
#include "shell/tools/PushBrushTool.h"

#include "shell/tools/ToolTable.h"

void TPushBrushTool::Press(TToolHost& host, const TToolContext& context, const TToolEvent& event) {
  if (!(event.Held & Qt::LeftButton)) return;
  Context = context;
  host.BeginEdit(ToolRow(context.Tool).Undo);
  Trail.Restart();
  const QPoint p = host.PixelAt(event.Control);
  TPaintSurface* surface = host.Surface();
  // Sampled after BeginEdit has withdrawn any pending figure, whose pixels could otherwise be
  // picked up, and before the first Step paints over the spot.
  PushColor =
      surface ? PickColor(*surface, p.x(), p.y()) : PickColor(host.Document(), p.x(), p.y());
  Step(host, p);
  host.ConfineCursor();
}

void TPushBrushTool::Move(TToolHost& host, const TToolEvent& event) {
  if (!(event.Held & Qt::LeftButton)) return;
  host.AutoScroll(event.Control);
  Step(host, host.PixelAt(event.Control));
}

void TPushBrushTool::Step(TToolHost& host, QPoint pixel) {
  TBrushParams params;
  params.Size = Context.Options.PushBrushSize;
  params.Shape = TBrushShape(Context.Options.PushBrushStyle);
  params.Color = PushColor;
  params.Priority = TPaintPriority(Context.Options.PaintPriority);
  // The last argument selects painting with the brush's footprint and priority.
  Trail.PaintTo(host.Document(), host.Surface(), pixel, params, true);
  host.Changed();
}
