#pragma once
// The drawing tools of a document window as objects. The window turns grid mouse events into
// calls on the tool the button was pressed with; each tool keeps the state of its own stroke or
// figure and reaches the window only through TToolHost. Tool ids are the tool window's pages
// (ToolIds.h); the tool table (ToolTable.h) says which object runs each.

#include <QPoint>
#include <QRect>
#include <Qt>
#include <cstdint>

#include "editing/ActionBuffer.h"
#include "editing/Painting.h"
#include "shell/palettes/ToolOptions.h"
#include "shell/tools/ToolIds.h"

class TCharsetDocument;
class TPaintSurface;
class TShapes;
class TSprayRandom;

// One mouse event as a tool sees it: the control point (already held inside the visible display
// while the pointer is confined) and the buttons. The display pixel under the point is asked of
// the host when needed, after any scroll the tool makes.
struct TToolEvent {
  QPoint Control;
  Qt::MouseButton Button = Qt::NoButton;  // a press: the button that went down
  Qt::MouseButtons Held;  // at a press: every button down, the one that went down included
};

// Made once per press and kept by the tool for the rest of the drag.
struct TToolContext {
  // The tool id pressed with: one object serves related ids (Box, Filled Box).
  TToolId Tool = kToolArrow;
  TToolOptions Options;
  uint8_t ColorSlot = 1;
  // The options dialog's choice: ellipses dragged from corner to corner instead of the centre.
  bool EllipseFromCorner = false;
};

// What a tool may ask of the document window it draws in.
class TToolHost {
 public:
  virtual ~TToolHost() = default;
  virtual TCharsetDocument& Document() = 0;
  // What the tools paint on, in the coordinates PixelAt gives: null for the document's own 32 x 8
  // display (painted through the primitives' document forms, the inline route), else another view
  // of the characters (a screen), whose pixels land in the characters it shows.
  virtual TPaintSurface* Surface() { return nullptr; }
  // The figures, drawn on that same surface.
  virtual TShapes& Shapes() = 0;
  virtual TSprayRandom& SprayRandom() = 0;
  virtual QPoint PixelAt(QPoint control) const = 0;
  // An edit step: withdraws whatever figure is pending, then records the undo step.
  virtual void BeginEdit(TUndoAction actionId) = 0;
  // Records the undo step of a figure accepted now (its before-state is its own backup).
  virtual void RecordUndo(TUndoAction actionId) = 0;
  // Withdraws a pending figure or paste placement, if any.
  virtual void CancelPending() = 0;
  // The document's pixels may have changed: repaint what now looks different when the event
  // loop next runs, or at once. Nothing is repainted when nothing changed.
  virtual void Changed() = 0;
  virtual void ChangedNow() = 0;
  // Holds the pointer inside the visible display until the buttons are released.
  virtual void ConfineCursor() = 0;
  // Scrolls one cell toward the edge that the control point touches.
  virtual void AutoScroll(QPoint control) = 0;
  // The grid's focus, selection and paste placement.
  virtual void FocusAt(QPoint control) = 0;
  virtual void RefreshStatus() = 0;
  virtual void StartSelection(int column, int row) = 0;
  virtual void DragSelection(int column, int row) = 0;
  virtual void MovePastePlacement(QPoint control) = 0;
  virtual void CommitPastePlacement() = 0;
  virtual void CancelPastePlacement() = 0;
  // Makes the color source that display pixel `pixel` shows the Colors window's choice (and,
  // for the cell's own color, that color the paint color). A host without a Colors window
  // ignores it.
  virtual void PickColorSource(QPoint) {}
};

class TTool {
 public:
  virtual ~TTool() = default;
  virtual void Press(TToolHost& host, const TToolContext& context, const TToolEvent& event) = 0;
  // A move of the drag this tool was pressed for.
  virtual void Move(TToolHost&, const TToolEvent&) {}
  // The release that ends a drag, sent to the tool whose figure is pending.
  virtual void Release(TToolHost&, const TToolEvent&) {}
  // A move with no button held while this tool's figure is pending (a polygon between clicks).
  virtual void Hover(TToolHost&, const TToolEvent&) {}
  // A double click with this tool chosen; the press that follows it comes as Press.
  virtual void DoubleClick() {}
  // A figure waiting for more input: a rubber band being dragged, a polygon between clicks, a
  // paste placement. Cancel withdraws it and leaves the document as before it began.
  virtual bool Pending() const { return false; }
  virtual void Cancel(TToolHost&) {}
};
