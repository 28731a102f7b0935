#pragma once
// The paste placement: after Paste (without Quick Paste) or one of the mixing pastes, the target
// follows the pointer by pixels (by whole cells with "Snap Paste to Cells"), buttons held or not,
// and the picture shows the paste done there, until a left press pastes there and a press of
// another button withdraws it. It is not a tool of the tool window: while it is pending it takes
// the presses whatever tool is chosen.

#include "shell/tools/Tool.h"

class TPastePlacement : public TTool {
 public:
  // A placement in mode (0 paste, 1 Over, 2 Under, 3 XOR) was asked for; active says whether
  // the clipboard offered content, so that a placement really began.
  void Started(int mode, bool active) {
    Mode = mode;
    IsPending = active;
  }
  int Mode = 0;

  void Press(TToolHost& host, const TToolContext& context, const TToolEvent& event) override;
  void Move(TToolHost& host, const TToolEvent& event) override;
  bool Pending() const override { return IsPending; }
  void Cancel(TToolHost& host) override;

 private:
  bool IsPending = false;
};
