/*
 * Press and Move both end in Burst, which sprays once around the pointer. The tool has no timer,
 * so each burst needs a call. The context stored at the press serves the whole drag.
 */
#include "shell/tools/SprayTool.h"

#include "shell/tools/ToolTable.h"

void TSprayTool::Press(TToolHost& host, const TToolContext& context, const TToolEvent& event) {
  Context = context;
  host.BeginEdit(ToolRow(context.Tool).Undo);
  host.ConfineCursor();
  Burst(host, event);
}

void TSprayTool::Move(TToolHost& host, const TToolEvent& event) {
  host.AutoScroll(event.Control);
  Burst(host, event);
}

void TSprayTool::Burst(TToolHost& host, const TToolEvent& event) {
  // Tested for each burst, so releasing the left button while another stays down stops the spray.
  if (!(event.Held & Qt::LeftButton)) return;
  TBrushParams params;
  params.Size = Context.Options.SprayPaintSize;
  params.Flow = Context.Options.SprayPaintFlow;
  params.Priority = TPaintPriority(Context.Options.PaintPriority);
  params.Color = Context.ColorSlot;
  const QPoint p = host.PixelAt(event.Control);
  if (TPaintSurface* surface = host.Surface())
    SprayBurst(*surface, p.x(), p.y(), params, host.SprayRandom());
  else
    SprayBurst(host.Document(), p.x(), p.y(), params, host.SprayRandom());
  host.ChangedNow();
}
