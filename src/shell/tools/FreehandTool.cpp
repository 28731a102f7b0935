/*
 * Turns a press and its drag into painted points and joined segments. Press stores the context and
 * the stroke's button, and Move reads both through StrokeParams, so options changed during a drag
 * do not reach the stroke already begun.
 */
#include "shell/tools/FreehandTool.h"

#include "shell/tools/ToolTable.h"

bool TFreehandTool::PixelMode() const { return Context.Tool != kToolColorReplacer; }

TBrushParams TFreehandTool::StrokeParams() const {
  TBrushParams params;
  // Only the Brush takes the size option: with FreeDrawSize at 5, the Pen still gets 1.
  params.Size = Context.Tool == kToolBrush ? Context.Options.FreeDrawSize : 1;
  params.Shape = TBrushShape(Context.Options.FreeDrawStyle);
  if (StrokeButton == Qt::LeftButton) {
    params.Color = Context.ColorSlot;
    params.Priority = TPaintPriority(Context.Options.PaintPriority);
  } else {
    params.Color = 0;
    params.Priority = ppNormal;
  }
  return params;
}

void TFreehandTool::Press(TToolHost& host, const TToolContext& context, const TToolEvent& event) {
  Context = context;
  host.BeginEdit(ToolRow(context.Tool).Undo);
  // Forgets where the previous stroke ended, or a line would join it to this press.
  Trail.Restart();
  // With both buttons down the left one wins.
  if (event.Held & (Qt::LeftButton | Qt::RightButton)) {
    StrokeButton = event.Held & Qt::LeftButton ? Qt::LeftButton : Qt::RightButton;
    Trail.PaintTo(host.Document(), host.Surface(), host.PixelAt(event.Control), StrokeParams(),
                  PixelMode());
    host.Changed();
  }
  host.ConfineCursor();
}

void TFreehandTool::Move(TToolHost& host, const TToolEvent& event) {
  if (!(event.Held & StrokeButton)) {
    // The stroke's button went up under another: the next point starts afresh.
    Trail.Restart();
    return;
  }
  // Scrolls before PixelAt is asked, so the segment ends at the pixel now under the pointer.
  host.AutoScroll(event.Control);
  Trail.PaintTo(host.Document(), host.Surface(), host.PixelAt(event.Control), StrokeParams(),
                PixelMode());
  host.Changed();
}
