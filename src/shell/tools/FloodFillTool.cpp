#include "shell/tools/FloodFillTool.h"

#include "editing/ActionBuffer.h"
#include "editing/FloodFill.h"

void TFloodFillTool::Press(TToolHost& host, const TToolContext& context, const TToolEvent& event) {
  host.BeginEdit(uaFloodFill);
  TBrushParams params;
  params.Color = context.ColorSlot;
  const QPoint p = host.PixelAt(event.Control);
  FloodFill(host.Document(), p.x(), p.y(), params);
  host.Changed();
}
