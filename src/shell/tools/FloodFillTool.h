#pragma once
// Flood Fill: a press with any button fills the area of the display color under the pointer
// with the color slot (the right button does not erase here).

#include "shell/tools/Tool.h"

class TFloodFillTool : public TTool {
 public:
  void Press(TToolHost& host, const TToolContext& context, const TToolEvent& event) override;
};
