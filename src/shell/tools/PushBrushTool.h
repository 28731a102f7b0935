#pragma once
// Push Brush: the left press picks up the color value under the pointer and the drag smears it
// with the brush's size and shape, under the paint priority.

#include "shell/tools/StrokeTrail.h"
#include "shell/tools/Tool.h"

class TPushBrushTool : public TTool {
 public:
  void Press(TToolHost& host, const TToolContext& context, const TToolEvent& event) override;
  void Move(TToolHost& host, const TToolEvent& event) override;

 private:
  void Step(TToolHost& host, QPoint pixel);

  TToolContext Context;
  uint8_t PushColor = 0;  // the color value picked up at the press
  TStrokeTrail Trail;
};
