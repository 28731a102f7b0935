#pragma once
// The rubber-band figures: Line, Box, Filled Box, Ellipse and Filled Ellipse. A left press
// begins the figure at the pointer, each move redraws it to the pointer (drawn live into the
// document by TShapes, which keeps the before-state in the backup plane), the release accepts it
// and only then records the undo step. The right button during the drag (pressed or held in a
// move) withdraws it and leaves the document as it was, Modified flag included.
//
// One object serves one kind of figure; Box and Filled Box share the box object, Ellipse and
// Filled Ellipse the ellipse object, and the tool id pressed with says which is drawn.

#include "shell/tools/Tool.h"

class TFigureTool : public TTool {
 public:
  enum TKind { fkLine, fkBox, fkEllipse };
  explicit TFigureTool(TKind kind) : Kind(kind) {}

  void Press(TToolHost& host, const TToolContext& context, const TToolEvent& event) override;
  void Move(TToolHost& host, const TToolEvent& event) override;
  void Release(TToolHost& host, const TToolEvent& event) override;
  bool Pending() const override { return IsPending; }
  void Cancel(TToolHost& host) override;

 private:
  const TKind Kind;
  bool IsPending = false;
  bool Filled = false;
  TUndoAction Step{};        // what the accepted figure records: its tool's row's step
  bool WasModified = false;  // the document's flag at the press
};
