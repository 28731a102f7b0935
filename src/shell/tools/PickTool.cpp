/*
 * Picks at the press and again at each move, recording no undo step.
 */
#include "shell/tools/PickTool.h"

void TPickTool::Press(TToolHost& host, const TToolContext&, const TToolEvent& event) {
  host.PickColorSource(host.PixelAt(event.Control));
}

void TPickTool::Move(TToolHost& host, const TToolEvent& event) {
  host.PickColorSource(host.PixelAt(event.Control));
}
