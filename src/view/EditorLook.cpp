/*
 * Puts the editor's colors and outline style on a grid, leaving line widths and zoom alone.
 */
#include "view/EditorLook.h"

#include "view/CharsetGrid.h"

void ApplyEditorLook(TC64CharsetGrid& grid) {
  grid.SetVoidColor(kSurroundColor);
  grid.SetGridLineColor(kPixelLineColor);
  grid.SetMajorGridLineColor(kCellLineColor);
  grid.SetOverlayStyle(TC64CharsetGrid::osTwoTone);
}
