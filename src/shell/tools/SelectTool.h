#pragma once
// Select: a left drag spans a selection of whole cells from the press cell to the cell under the
// pointer; dragging at an edge scrolls.

#include "shell/tools/Tool.h"

class TSelectTool : public TTool {
 public:
  void Press(TToolHost& host, const TToolContext& context, const TToolEvent& event) override;
  void Move(TToolHost& host, const TToolEvent& event) override;
};
