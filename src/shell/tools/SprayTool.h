#pragma once
// Spray Paint: while the left button is held, every press and move sprays a burst of random
// points around the pointer (size = radius, flow = points per burst) in the color slot, under
// the paint priority. Each burst is shown at once, so the spray is seen building up.

#include "shell/tools/Tool.h"

class TSprayTool : public TTool {
 public:
  void Press(TToolHost& host, const TToolContext& context, const TToolEvent& event) override;
  void Move(TToolHost& host, const TToolEvent& event) override;

 private:
  void Burst(TToolHost& host, const TToolEvent& event);
  TToolContext Context;
};
