/*
 * Runs a whole fill within the press, keeping no state for a later move.
 */
#include "shell/tools/FloodFillTool.h"

#include "editing/FloodFill.h"
#include "shell/tools/ToolTable.h"

void TFloodFillTool::Press(TToolHost& host, const TToolContext& context, const TToolEvent& event) {
  // Comes before the fill, so no pending figure is left to be filled around.
  host.BeginEdit(ToolRow(context.Tool).Undo);
  TBrushParams params;
  params.Color = context.ColorSlot;
  const QPoint p = host.PixelAt(event.Control);
  if (TPaintSurface* surface = host.Surface())
    FloodFill(*surface, p.x(), p.y(), params);
  else
    FloodFill(host.Document(), p.x(), p.y(), params);
  host.Changed();
}
