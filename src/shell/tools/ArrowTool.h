#pragma once
// Arrow: a left press or drag moves the character focus to the block under the pointer; dragging
// at an edge scrolls.

#include "shell/tools/Tool.h"

class TArrowTool : public TTool {
 public:
  void Press(TToolHost& host, const TToolContext& context, const TToolEvent& event) override;
  void Move(TToolHost& host, const TToolEvent& event) override;
};
