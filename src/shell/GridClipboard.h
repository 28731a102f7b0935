#pragma once
// The clipboard operations of one charset grid: cut and copy of its working area, the quick paste
// at the working area, and the paste placement, where the target follows the pointer (by pixels,
// or by whole cells) until a click places it or the user withdraws it. The placement state is
// the grid's Placement() (view/PasteTarget.h), which its overlay and picture show; the paste
// placement tool (tools/PastePlacement.h) drives these while it is pending.

class QPoint;
class TC64CharsetGrid;
class TC64CharSetClipBoard;

// Copies the working area to the clipboard (nothing in the document changes).
void CopyToClipboard(TC64CharsetGrid& grid, TC64CharSetClipBoard& clipboard);
// Copies the working area, clears its pixels (its color RAM stays) and repaints at once.
void CutToClipboard(TC64CharsetGrid& grid, TC64CharSetClipBoard& clipboard);
// Reads the system clipboard afresh and pastes at the working area's top-left pixel in mode
// (0 plain, 1 Over, 2 Under, 3 XOR). Nothing changes when the clipboard holds no content of ours.
void QuickPaste(TC64CharsetGrid& grid, TC64CharSetClipBoard& clipboard, int mode);
// Starts a placement in mode when the clipboard offers our content; the target is not known until
// the first MovePastePlacement.
void BeginPastePlacement(TC64CharsetGrid& grid, TC64CharSetClipBoard& clipboard, int mode);
// Moves the target to control point (x, y), only while a placement is active: to the cell under
// it when snapToCells, else to the display pixel under it (in multicolor the pair's left one).
// The picture then shows the document with the paste done there (PlacementPreview).
void MovePastePlacement(TC64CharsetGrid& grid, int x, int y, bool snapToCells = true);
// Pastes at the target in the placement's mode and ends the placement; only while active.
void CommitPastePlacement(TC64CharsetGrid& grid);
// Ends the placement without pasting; the picture shows the document again.
void CancelPastePlacement(TC64CharsetGrid& grid);
