#pragma once
// Pick: a press with any button takes the color source of the pixel under the pointer, in the
// kind of its cell, as the Colors window's choice; dragging keeps picking. It changes nothing in
// the document. Alt + click does the same with any tool.

#include "shell/tools/Tool.h"

class TPickTool : public TTool {
 public:
  void Press(TToolHost& host, const TToolContext& context, const TToolEvent& event) override;
  void Move(TToolHost& host, const TToolEvent& event) override;
};
