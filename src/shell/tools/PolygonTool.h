#pragma once
// Polygon and Polyline: the first left press begins the figure, each release accepts the edge
// to the release point, each later press adds a vertex, and a double click finishes it (closed
// back to the first vertex for a Polygon). The figure stays pending between clicks, with its
// before-state in the document's backup plane; the right button withdraws it. The undo step is
// recorded only when it is finished.

#include "shell/tools/Tool.h"

class TPolygonTool : public TTool {
 public:
  void Press(TToolHost& host, const TToolContext& context, const TToolEvent& event) override;
  void Move(TToolHost& host, const TToolEvent& event) override;
  void Release(TToolHost& host, const TToolEvent& event) override;
  // Between clicks the edge from the last vertex follows the pointer, as a rubber band.
  void Hover(TToolHost& host, const TToolEvent& event) override;
  void DoubleClick() override { DoubleClicked = true; }
  bool Pending() const override { return IsPending; }
  void Cancel(TToolHost& host) override;

 private:
  bool IsPending = false;
  // The next press is the second press of a double click; its first click already added the
  // last edge.
  bool DoubleClicked = false;
};
