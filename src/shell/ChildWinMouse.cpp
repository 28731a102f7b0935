// Mouse events of the charset grid, routed to the drawing tools. Every event asks the tool window
// for its options and the paint priority, and the colors window for the color slot, so a change
// made there takes effect with the next event. The tool itself is read at each press; the moves
// of a drag keep the tool it was pressed with, since only that press recorded the undo step the
// drag paints under (a drag after a press that placed or withdrew a paste paints nothing). The
// editing engine paints; this file only decides what to call and when to record the undo step.
//
// Freehand tools, the spray, the push brush, flood fill and the paste placement are here; the
// rubber-band figures are in ChildWinShapes.cpp.
//
// A figure waiting between clicks (the polygon) keeps its before-state in the document's backup
// plane. Every tool that changes the document therefore first withdraws whatever is pending, so a
// later cancel of that figure cannot take other work with it.
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <algorithm>

#include "editing/FloodFill.h"
#include "shell/ChildWin.h"
#include "shell/GridClipboard.h"
#include "shell/MainForm.h"
#include "shell/ToolIds.h"
#include "shell/palettes/ColorForm.h"
#include "shell/palettes/ToolForm.h"
#include "view/CharsetGrid.h"

// The grid's press signals carry only the button that went down; the tools also need the buttons
// held with it (the left button wins when both are down). This filter notes them from the event
// before the grid turns it into its signal.
class TGridPressWatcher : public QObject {
 public:
  explicit TGridPressWatcher(TMDIChild& child) : QObject(&child), Child(child) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      Child.PressButtons = static_cast<QMouseEvent*>(event)->buttons();
    }
    return false;
  }

 private:
  TMDIChild& Child;
};

void TMDIChild::InitTools() {
  Shapes = std::make_unique<TShapes>(Document());
  // Moving the pointer is possible only where a real pointer exists and the window system lets
  // programs move it; elsewhere the event's point alone is held inside.
  const QString platform = QGuiApplication::platformName();
  if (platform != "offscreen" && platform != "minimal" && !platform.startsWith("wayland")) {
    MovePointer = [](QPoint global) { QCursor::setPos(global); };
  }
  CharsetGrid->installEventFilter(new TGridPressWatcher(*this));
  connect(CharsetGrid, &TC64CharsetGrid::OnViewChange, this, [this] {
    if (CursorConfined) ConfineCursor();
  });
}

int TMDIChild::CurrentTool() const {
  return MainForm->EnsureToolForm().CurrentTool();
}

uint8_t TMDIChild::CurrentColorSlot() const {
  return uint8_t(MainForm->EnsureColorForm().CurrentColorSlot());
}

void TMDIChild::CharsetGridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
  const Qt::MouseButtons held = PressButtons | button;
  PressButtons = {};
  MouseDown = true;
  PointerPutAt.reset();
  CharsetGrid->setFocus(Qt::MouseFocusReason);
  if (PendingOperation == 1) {
    PressTool = -1;
    PlacementMouseDown(button, x, y);
    return;
  }
  const int tool = CurrentTool();
  PressTool = tool;
  const QPoint p = CharsetGrid->ScreenToPixel({x, y});
  TCharsetDocument& doc = Document();
  switch (tool) {
    case kToolArrow:
      ConfineCursor();
      CharsetGrid->FocusAtPoint(x, y);
      MainForm->UpdateStatus();
      break;
    case kToolSelect:
      if (held & Qt::LeftButton) {
        ConfineCursor();
        CharsetGrid->StartSelection(std::clamp(p.x() / 8, 0, kCellColumns - 1),
                                    std::clamp(p.y() / 8, 0, kCellRows - 1));
      }
      break;
    case kToolPen:
    case kToolBrush:
    case kToolColorReplacer:
      FreehandMouseDown(tool, held, p);
      break;
    case kToolSprayPaint:
      CancelPendingOperation();
      ConfineCursor();
      RecordUndo(uaSprayPaint);
      SprayStep(held, p);
      break;
    case kToolFloodFill: {
      // Any button fills with the current slot; the right button does not erase here.
      CancelPendingOperation();
      RecordUndo(uaFloodFill);
      TBrushParams params;
      params.Color = CurrentColorSlot();
      FloodFill(doc, p.x(), p.y(), params);
      CharsetGrid->update();
      break;
    }
    case kToolPushBrush:
      if (held & Qt::LeftButton) {
        CancelPendingOperation();
        RecordUndo(uaPushBrush);
        HasLastPoint = false;
        StrokeButton = 0;
        PushColor = PickColor(doc, p.x(), p.y());
        PushStep(p);
        ConfineCursor();
      }
      break;
    default:
      ShapeMouseDown(tool, held, p);
      break;
  }
}

void TMDIChild::CharsetGridMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, int x,
                                     int y) {
  if (PendingOperation == 1) {
    // The paste target follows the pointer whether or not a button is held.
    MovePastePlacement(*CharsetGrid, x, y);
    return;
  }
  if (!MouseDown || PressTool < 0) return;
  if (PointerPutAt && CharsetGrid->mapToGlobal(QPoint(x, y)) == *PointerPutAt) {
    // The echo of the pointer put back: this point was handled with the move that went past
    // the edge.
    PointerPutAt.reset();
    return;
  }
  const QPoint at = KeepPointerConfined(x, y);
  x = at.x();
  y = at.y();
  const int tool = PressTool;
  const bool left = buttons & Qt::LeftButton;
  switch (tool) {
    case kToolArrow:
      if (left) {
        AutoScroll(x, y);
        CharsetGrid->FocusAtPoint(x, y);
      }
      break;
    case kToolSelect:
      if (left) {
        AutoScroll(x, y);
        const QPoint p = CharsetGrid->ScreenToPixel({x, y});
        CharsetGrid->DragSelection(std::clamp(p.x() / 8, 0, kCellColumns - 1),
                                   std::clamp(p.y() / 8, 0, kCellRows - 1));
      }
      break;
    case kToolPen:
    case kToolBrush:
    case kToolColorReplacer:
      FreehandMouseMove(tool, buttons, x, y);
      break;
    case kToolSprayPaint:
      AutoScroll(x, y);
      SprayStep(buttons, CharsetGrid->ScreenToPixel({x, y}));
      break;
    case kToolFloodFill:
      break;
    case kToolPushBrush:
      if (left) {
        AutoScroll(x, y);
        PushStep(CharsetGrid->ScreenToPixel({x, y}));
      }
      break;
    default:
      ShapeMouseMove(tool, buttons, x, y);
      break;
  }
}

void TMDIChild::CharsetGridMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
  MouseDown = false;
  const QPoint at = KeepPointerConfined(x, y);
  if (PendingOperation >= 2 && PendingOperation <= 5) {
    ShapeMouseUp(CharsetGrid->ScreenToPixel(at));
  }
  ReleaseCursor();
}

void TMDIChild::CharsetGridDblClick(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
  // The press that follows finishes the polygon.
  if (CurrentTool() == kToolPolygon) PolygonDoubleClick = true;
}

// --- freehand tools ---

TBrushParams TMDIChild::StrokeParams(int tool) const {
  const TToolForm& tools = MainForm->EnsureToolForm();
  TBrushParams params;
  params.Size = tool == kToolBrush ? tools.FreeDrawSize() : 1;
  params.Shape = tools.FreeDrawStyle();
  if (StrokeButton == 0) {
    params.Color = CurrentColorSlot();
    params.Priority = tools.PaintPriority();
  } else {
    // The right button erases to the background whatever priority is chosen.
    params.Color = 0;
    params.Priority = ppNormal;
  }
  return params;
}

void TMDIChild::FreehandMouseDown(int tool, Qt::MouseButtons held, QPoint p) {
  CancelPendingOperation();
  RecordUndo(tool == kToolPen ? uaPen : tool == kToolBrush ? uaBrush : uaReplaceColor);
  HasLastPoint = false;
  const bool pixelMode = tool != kToolColorReplacer;
  if (held & Qt::LeftButton) {
    StrokeButton = 0;
    PaintAt(p, StrokeParams(tool), pixelMode);
  } else if (held & Qt::RightButton) {
    StrokeButton = 1;
    PaintAt(p, StrokeParams(tool), pixelMode);
  }
  ConfineCursor();
}

void TMDIChild::FreehandMouseMove(int tool, Qt::MouseButtons held, int x, int y) {
  const Qt::MouseButton strokeButton = StrokeButton == 0 ? Qt::LeftButton : Qt::RightButton;
  if (!(held & strokeButton)) {
    HasLastPoint = false;
    return;
  }
  AutoScroll(x, y);
  PaintAt(CharsetGrid->ScreenToPixel({x, y}), StrokeParams(tool), tool != kToolColorReplacer);
}

void TMDIChild::PaintAt(QPoint p, const TBrushParams& params, bool pixelMode) {
  TCharsetDocument& doc = Document();
  if (HasLastPoint) {
    if (pixelMode) {
      FreehandSegment(doc, LastPoint.x(), LastPoint.y(), p.x(), p.y(), params);
    } else {
      DrawColorLine(doc, LastPoint.x(), LastPoint.y(), p.x(), p.y(), params.Color, false);
    }
  } else if (pixelMode) {
    FreehandDot(doc, p.x(), p.y(), params);
  } else {
    PaintPoint(doc, p.x(), p.y(), params.Color, ppNormal, false);
  }
  HasLastPoint = true;
  LastPoint = p;
  CharsetGrid->update();
}

void TMDIChild::SprayStep(Qt::MouseButtons held, QPoint p) {
  if (!(held & Qt::LeftButton)) return;
  const TToolForm& tools = MainForm->EnsureToolForm();
  TBrushParams params;
  params.Size = tools.SprayPaintSize();
  params.Flow = tools.SprayPaintFlow();
  params.Priority = tools.PaintPriority();
  params.Color = CurrentColorSlot();
  SprayBurst(Document(), p.x(), p.y(), params, SprayRandom);
  CharsetGrid->repaint();
}

void TMDIChild::PushStep(QPoint p) {
  const TToolForm& tools = MainForm->EnsureToolForm();
  TBrushParams params;
  params.Size = tools.PushBrushSize();
  params.Shape = tools.PushBrushStyle();
  params.Color = PushColor;
  params.Priority = tools.PaintPriority();
  PaintAt(p, params, true);
}

// --- paste placement ---

void TMDIChild::PlacementMouseDown(Qt::MouseButton button, int x, int y) {
  if (button == Qt::LeftButton) {
    RecordUndo(PasteMode == 0 ? uaPaste : uaMix);
    MovePastePlacement(*CharsetGrid, x, y);
    CommitPastePlacement(*CharsetGrid);
  } else {
    CancelPastePlacement(*CharsetGrid);
  }
  PendingOperation = 0;
}

// --- pointer confinement and scrolling at the edges ---

QRect TMDIChild::VisibleDisplayRect() const {
  const QPoint end =
      CharsetGrid->PixelRectToScreenRect(QRect(kDisplayWidth - 1, kDisplayHeight - 1, 1, 1))
          .bottomRight();
  return QRect(QPoint(0, 0), QPoint(std::min(end.x(), CharsetGrid->width() - 1),
                                    std::min(end.y(), CharsetGrid->height() - 1)));
}

void TMDIChild::ConfineCursor() {
  const QRect local = VisibleDisplayRect();
  ConfineRect = QRect(CharsetGrid->mapToGlobal(local.topLeft()), local.size());
  CursorConfined = true;
}

void TMDIChild::ReleaseCursor() {
  CursorConfined = false;
  ConfineRect = QRect();
  PointerPutAt.reset();
}

QPoint TMDIChild::KeepPointerConfined(int x, int y) {
  if (!CursorConfined) return {x, y};
  const QRect local = VisibleDisplayRect();
  const QPoint kept(std::clamp(x, local.left(), std::max(local.left(), local.right())),
                    std::clamp(y, local.top(), std::max(local.top(), local.bottom())));
  if (kept != QPoint(x, y) && MovePointer) {
    PointerPutAt = CharsetGrid->mapToGlobal(kept);
    MovePointer(*PointerPutAt);
  }
  return kept;
}

void TMDIChild::AutoScroll(int x, int y) {
  const int h = x >= CharsetGrid->width() - 1 ? 1 : x <= 0 ? -1 : 0;
  const int v = y >= CharsetGrid->height() - 1 ? 1 : y <= 0 ? -1 : 0;
  if (h != 0 || v != 0) CharsetGrid->ScrollBy(h, v);
}
